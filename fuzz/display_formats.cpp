// Display masks and number and date formats of the platform core, with any mask or format text
// and any value: no crash, no hang, and every text produced is well-formed UTF-8.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva;
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string_view text(reinterpret_cast<const char*>(data + sizeof value),
                              size - sizeof value);

  // A mask or format that is not UTF-8 itself may give its bytes back; the program's are.
  const bool utf8 = fuzz::validUtf8(text);
  fuzz::require(fuzz::validUtf8(formatFloat(value)), "a number's text is UTF-8");
  const std::string masked = formatNumber(value, text);
  fuzz::require(!utf8 || fuzz::validUtf8(masked), "a masked number is UTF-8");
  if (std::isfinite(value) && value >= -693593.0 && value < 2958466.0) {
    // Days since 1899-12-30 within the years 1 to 9999.
    const DateTime when(value);
    const std::string formatted = formatDateTime(text, when);
    fuzz::require(!utf8 || fuzz::validUtf8(formatted), "a formatted date is UTF-8");
    formatDate(when);
    formatDateAndTime(when);
  }
  if (const auto n = parseNumber(text)) {
    fuzz::require(!std::isnan(*n), "a number read from text is a number");
  }
  if (const auto d = parseDate(text)) {
    const auto again = parseDate(formatDate(*d));
    fuzz::require(again && *again == *d, "a date read from text reads back from its own text");
  }
  parseDateTime(text);
  return 0;
}
