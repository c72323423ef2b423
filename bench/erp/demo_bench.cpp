// Time and peak memory of writing a demo database of 1,000 companies and 1,000,000 clients.
// One iteration: the point is the whole load, files included, not a steady state.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "bench/support/peak_memory.h"
#include "erp/demo/demo.h"

namespace {

void removeDatabase(const std::string& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path + suffix, ignored);
  }
}

void BM_CreateDemo(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("korva-bench-demo-" + std::to_string(::getpid()) + ".db"))
                               .string();
  korva::erp::DemoOptions options;
  options.companies = static_cast<int>(state.range(0));
  options.clients = static_cast<int>(state.range(1));
  options.seed = 1;
  options.replace = true;
  korva::erp::DemoSummary summary;
  for (auto _ : state) {
    summary = korva::erp::createDemo(path, options);
  }
  state.counters["peak_rss_MiB"] = korva::bench::peakResidentMiB();
  state.counters["file_MiB"] =
      static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  state.counters["clients"] = static_cast<double>(summary.at("KORVA_FIN.CLIENTE"));
  removeDatabase(path);
}

BENCHMARK(BM_CreateDemo)
    ->Args({1000, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
