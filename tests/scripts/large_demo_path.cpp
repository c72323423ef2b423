// Prints the path of the large demo database (1,000 companies, 1,000,000 clients) kept in the
// demo cache, making it first when no earlier run did. run-large-script.sh copies it for each
// script, so that the cached file is never written.

#include <exception>
#include <iostream>

#include "bench/support/large_demo.h"
#include "tests/support/demo_session.h"

int main() {
  try {
    const auto file = korva::testing::DemoFile::cached(korva::bench::largeDemoOptions());
    std::cout << file.path().string() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "large demo: " << e.what() << '\n';
    return 1;
  }
}
