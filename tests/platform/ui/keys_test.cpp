// Key names as scripts and menus write them.

#include <gtest/gtest.h>

#include "platform/ui/keys.h"

namespace korva::ui {
namespace {

// Each case gives the key text and the expected key code and shift state. Names match in any case
// ("f12"), "Enter" and "esc" give Return and Escape, and a letter gives its upper-case code ("a"
// gives 'A').
TEST(Keys, ParsesNamesWithModifiers) {
  struct Case {
    const char* text;
    KeyCode key;
    ShiftState shift;
  };
  const Case cases[] = {
      {"F3", keys::F3, ShiftState::None},
      {"f12", keys::F12, ShiftState::None},
      {"Enter", keys::Return, ShiftState::None},
      {"esc", keys::Escape, ShiftState::None},
      {"Ctrl+F4", keys::F4, ShiftState::Ctrl},
      {"Ctrl+Enter", keys::Return, ShiftState::Ctrl},
      {"Ctrl+Del", keys::Delete, ShiftState::Ctrl},
      {"Shift+Tab", keys::Tab, ShiftState::Shift},
      {"Ins", keys::Insert, ShiftState::None},
      {"a", 'A', ShiftState::None},
      {"7", '7', ShiftState::None},
  };
  for (const auto& c : cases) {
    const auto parsed = parseShortCut(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->key, c.key) << c.text;
    EXPECT_EQ(parsed->shift, c.shift) << c.text;
  }
}

TEST(Keys, RefusesUnknownNames) {
  // Each of these fails: empty text, F0 and F13, an unknown modifier, a name that only begins with
  // a known one, and a modifier with no key after it.
  for (const char* text : {"", "F13", "F0", "Hyper+F3", "Enterprise", "Ctrl+"}) {
    EXPECT_FALSE(parseShortCut(text)) << text;
  }
}

TEST(Keys, DisplayFormRoundTrips) {
  // shortCutText must give back exactly the text that was parsed, so each input is already in
  // display form ("Enter" rather than "Return", "Ins", "Del").
  for (const char* text : {"F9", "Ctrl+F4", "Ctrl+Enter", "Ins", "Ctrl+Del", "Ctrl+P"}) {
    const auto parsed = parseShortCut(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(shortCutText(*parsed), text);
  }
}

TEST(Keys, CharactersOfKeys) {
  EXPECT_EQ(keyChar({keys::Return, ShiftState::None}), U'\r');
  EXPECT_EQ(keyChar({keys::Escape, ShiftState::None}), 27U);
  // Without Shift a letter key types its lower-case character; with Shift it types the upper-case
  // one.
  EXPECT_EQ(keyChar({'A', ShiftState::None}), U'a');
  EXPECT_EQ(keyChar({'A', ShiftState::Shift}), U'A');
  // Function keys, and keys with Ctrl, type nothing.
  EXPECT_EQ(keyChar({keys::F3, ShiftState::None}), 0U);
  EXPECT_EQ(keyChar({keys::Return, ShiftState::Ctrl}), 0U);
}

}  // namespace
}  // namespace korva::ui
