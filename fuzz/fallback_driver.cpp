// Runs a fuzz target without libFuzzer: every file named (or found in a folder named) on the
// command line, then random inputs for -max_total_time=SECONDS (or -runs=N). It finds far less
// than a guided fuzzer, but keeps the targets building and running on any compiler.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runFile(const std::filesystem::path& path, long& executions) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ++executions;
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 0;
  long runs = -1;
  long executions = 0;
  std::vector<std::vector<std::uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      seconds = std::atol(arg.c_str() + 16);
    } else if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (arg.rfind("-", 0) == 0) {
      continue;  // other libFuzzer options mean nothing here
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (!entry.is_regular_file()) continue;
        runFile(entry.path(), executions);
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    } else {
      runFile(arg, executions);
    }
  }
  std::mt19937_64 random(20261216);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (long n = 0; runs < 0 ? std::chrono::steady_clock::now() < until : n < runs; ++n) {
    // A seed with a few bytes changed, or plain random bytes.
    std::vector<std::uint8_t> input;
    if (!seeds.empty() && random() % 4 != 0) {
      input = seeds[random() % seeds.size()];
      const int changes = 1 + static_cast<int>(random() % 8);
      for (int c = 0; c < changes; ++c) {
        if (!input.empty() && random() % 2) {
          input[random() % input.size()] = static_cast<std::uint8_t>(random());
        } else {
          input.insert(
              input.begin() + static_cast<long>(input.empty() ? 0 : random() % input.size()),
              static_cast<std::uint8_t>(random()));
        }
      }
    } else {
      input.resize(random() % 256);
      for (auto& b : input) b = static_cast<std::uint8_t>(random());
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++executions;
  }
  std::printf("Done %ld runs (fallback driver, no coverage guidance)\n", executions);
  return 0;
}
