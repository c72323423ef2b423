// The automation script parser with any text: each line is parsed or refused with a syntax
// error naming a line of the script; no crash, no hang.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/ui/headless/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A lone carriage return may end a line too.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                     std::count(text.begin(), text.end(), '\r')) +
                    1;
  try {
    for (const auto& line : ui::headless::parseScript(text)) {
      fuzz::require(line.number >= 1 && line.number <= lines, "a parsed line has its number");
    }
  } catch (const ui::headless::ScriptSyntaxError& e) {
    fuzz::require(e.line() >= 1 && e.line() <= lines, "a syntax error names a line");
  }
  return 0;
}
