// The edit-mask parser with any mask, and typing any text into it: no crash, no hang, and the
// texts shown and stored are well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The mask, a line break, then what is typed.
  const std::size_t cut = input.find('\n');
  const std::string_view mask = input.substr(0, cut);
  const std::string_view typed =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  // A mask that is not UTF-8 itself may give its bytes back; the program's masks are UTF-8.
  const bool utf8 = fuzz::validUtf8(mask);
  const ui::EditMask m(mask);
  const std::string empty = m.emptyText();
  fuzz::require(!utf8 || fuzz::validUtf8(empty), "the empty text is UTF-8");
  const std::u32string keys = ui::utf8::decode(typed);
  const std::string shown = m.apply(keys);
  fuzz::require(!utf8 || fuzz::validUtf8(shown), "the shown text is UTF-8");
  if (!m.empty()) {
    fuzz::require(ui::utf8::length(shown) == ui::utf8::length(empty),
                  "typing fills the mask's positions, never more or fewer");
  }
  const std::string stored = m.stored(shown);
  fuzz::require(!utf8 || fuzz::validUtf8(stored), "the stored text is UTF-8");
  std::u32string so_far;
  for (char32_t c : keys) {
    if (m.accepts(so_far, c)) so_far += c;
  }
  return 0;
}
