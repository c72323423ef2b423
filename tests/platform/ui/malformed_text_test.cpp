// Bytes that are not UTF-8 (found by fuzzing the edit mask): each malformed sequence is read as
// one replacement character, so whatever is typed from them is written back as UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/edit_mask.h"
#include "platform/ui/utf8.h"

namespace korva::ui {
namespace {

TEST(MalformedText, EachMalformedSequenceIsOneReplacementCharacter) {
  const struct {
    const char* name;
    std::string bytes;
    std::u32string read;
  } cases[] = {
      {"past U+10FFFF",
       "a\xF7\xAB\xAC\xAC"
       "b",
       U"a\uFFFD\uFFFD\uFFFD\uFFFDb"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"cut short", "\xE2\x82", U"\uFFFD\uFFFD"},
      {"well-formed", "ação 漢 😀", U"ação 漢 😀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8::decode(c.bytes), c.read);
  }
  std::string out;
  utf8::append(out, char32_t{0x1EBB2C});
  utf8::append(out, char32_t{0xD800});
  EXPECT_EQ(out, "\uFFFD\uFFFD");
}

TEST(MalformedText, TypingMalformedBytesIntoAMaskGivesUtf8) {
  // The fuzzer's input: a mask of control characters and digits, typed bytes past U+10FFFF.
  const EditMask mask(
      std::string("\0"
                  "334%%-4\0\0\0"
                  "67_\0\0",
                  15));
  const std::string shown =
      mask.apply(utf8::decode("\xF7\xAB\xAC\xAC"
                              "C\xAC\xAC\xFF"));
  EXPECT_EQ(utf8::decode(shown).find(char32_t{0x1EBB2C}), std::u32string::npos);
  std::string again;
  for (char32_t c : utf8::decode(shown)) utf8::append(again, c);
  EXPECT_EQ(again, shown);  // reads back to the same bytes: well-formed
}

}  // namespace
}  // namespace korva::ui
