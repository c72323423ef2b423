#pragma once

// The demo database of a large ERP that every benchmark measures on: 1,000 companies and
// 1,000,000 clients, made once into the demo cache (DemoFile::cached) and reused by later runs.
// KORVA_BENCH_COMPANIES and KORVA_BENCH_CLIENTS change the size (for a quick run). The
// acceptance scripts of tests/scripts/speed_large run on the same file (KORVA_LARGE_SCRIPTS).

#include <cstdlib>

#include "erp/demo/demo.h"

namespace korva::bench {

inline int sizeFromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : otherwise;
}

inline erp::DemoOptions largeDemoOptions() {
  erp::DemoOptions options;
  options.companies = sizeFromEnvironment("KORVA_BENCH_COMPANIES", 1000);
  options.clients = sizeFromEnvironment("KORVA_BENCH_CLIENTS", 1000000);
  options.seed = 1;
  // Company 1000 by its number, as the large-demo scripts open it, with a record of its own.
  if (options.companies >= 1000) options.companiesWithRecord = {1000};
  return options;
}

}  // namespace korva::bench
