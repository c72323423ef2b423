#pragma once

// The process's peak resident memory so far, as every benchmark reports it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace korva::bench {

inline double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

inline void reportPeakMemory(benchmark::State& state) {
  state.counters["peak_rss_MiB"] = peakResidentMiB();
}

}  // namespace korva::bench
