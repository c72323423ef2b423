#pragma once

// A small deterministic random generator: the same seed gives the same demo database on every
// platform (the standard distributions are not portable, so the mapping to ranges is ours).

#include <cstdint>
#include <span>
#include <string_view>

namespace korva::erp::demo {

class Random {
 public:
  // `stream` separates independent sequences drawn from one seed (one per table or section),
  // so that adding rows to one table does not change the others.
  explicit Random(std::uint64_t seed, std::uint64_t stream = 0)
      : state_(seed * 0x9E3779B97F4A7C15ull + stream * 0xD1B54A32D192ED03ull +
               0x2545F4914F6CDD1Dull) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [low, high].
  std::int64_t between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next() % span);
  }

  // True with the given chance in percent.
  bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(next() % items.size())];
  }

 private:
  std::uint64_t state_;
};

}  // namespace korva::erp::demo
