/*
 * Converts between key text typed in scripts and ShortCut values, and back to display text.
 * parseShortCut strips "Modifier+" prefixes one at a time, then hands the rest to keyFromName.
 * keyFromName tries the named-key table, then the F1 to F12 pattern, then a single letter or
 * digit. shortCutText rebuilds the text with keyName, and keyChar gives the character a shortcut
 * yields in the key-press stage. Every name comparison goes through sameAscii, so case never
 * matters.
 */
#include "platform/ui/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace korva::ui {
namespace {

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// The first name of a key is its display form.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Enter", keys::Return},      {"Return", keys::Return}, {"Esc", keys::Escape},
    {"Escape", keys::Escape},     {"Tab", keys::Tab},       {"BkSp", keys::Back},
    {"Backspace", keys::Back},    {"Space", keys::Space},   {"PgUp", keys::PageUp},
    {"PgDn", keys::PageDown},     {"End", keys::End},       {"Home", keys::Home},
    {"Left", keys::Left},         {"Up", keys::Up},         {"Right", keys::Right},
    {"Down", keys::Down},         {"Ins", keys::Insert},    {"Insert", keys::Insert},
    {"Del", keys::Delete},        {"Delete", keys::Delete}, {"PageUp", keys::PageUp},
    {"PageDown", keys::PageDown}, {"Shift", keys::Shift},   {"Ctrl", keys::Control},
    {"Alt", keys::Alt},
}};

// Strings of different lengths fail at once; otherwise bytes are compared after std::tolower on
// unsigned char, so negative chars stay valid arguments.
bool sameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::optional<KeyCode> keyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const auto& k : kNamedKeys) {
    if (sameAscii(k.name, name)) return k.key;
  }
  // The table is checked first, so this only sees unnamed keys. "F10" gives n = 1, then 10, and
  // returns F1 + 9 = 121. "F0", "F13" and "Fx" give nullopt, while a lone "F" fails the size test
  // and becomes letter key 70 below.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && name.size() <= 3) {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(keys::F1 + n - 1);
    return std::nullopt;
  }
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // A letter's virtual key code is its uppercase ASCII code, so "a" and "A" both give 65.
    if (std::isalpha(c)) return static_cast<KeyCode>(std::toupper(c));
    if (std::isdigit(c)) return static_cast<KeyCode>(c);
  }
  return std::nullopt;
}

// Function keys are formatted before the table. For other keys the first table entry with the code
// wins, so Return prints "Enter" and PageUp prints "PgUp". Codes with no name print as "#" and the
// number, for example "#190".
std::string keyName(KeyCode key) {
  if (key >= keys::F1 && key <= keys::F12) return "F" + std::to_string(key - keys::F1 + 1);
  for (const auto& k : kNamedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(key));
  return "#" + std::to_string(key);
}

}  // namespace

// "Ctrl+Shift+F4" takes Ctrl, then Shift, and leaves "F4", giving key 115 with Ctrl|Shift. A
// repeated modifier is OR'd in again, which changes nothing. Empty text and any unknown modifier
// give nullopt.
std::optional<ShortCut> parseShortCut(std::string_view text) {
  ShortCut result;
  while (true) {
    const auto plus = text.find('+');
    // A lone "+" at the end would be the plus key, which no one presses in a script.
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    const auto modifier = text.substr(0, plus);
    if (sameAscii(modifier, "Ctrl") || sameAscii(modifier, "Control")) {
      result.shift = result.shift | ShiftState::Ctrl;
    } else if (sameAscii(modifier, "Shift")) {
      result.shift = result.shift | ShiftState::Shift;
    } else if (sameAscii(modifier, "Alt")) {
      result.shift = result.shift | ShiftState::Alt;
    } else {
      return std::nullopt;
    }
    text.remove_prefix(plus + 1);
  }
  const auto key = keyFromName(text);
  if (!key) return std::nullopt;
  result.key = *key;
  return result;
}

// Modifiers are always written in the order Shift, Ctrl, Alt, so parsing "Ctrl+Shift+F4" displays
// as "Shift+Ctrl+F4". A shortcut with modifiers but no key prints empty.
std::string shortCutText(ShortCut shortCut) {
  if (shortCut.empty()) return {};
  std::string text;
  if (has(shortCut.shift, ShiftState::Shift)) text += "Shift+";
  if (has(shortCut.shift, ShiftState::Ctrl)) text += "Ctrl+";
  if (has(shortCut.shift, ShiftState::Alt)) text += "Alt+";
  return text + keyName(shortCut.key);
}

// Any Ctrl or Alt combination produces no character.
char32_t keyChar(ShortCut shortCut) {
  if (has(shortCut.shift, ShiftState::Ctrl) || has(shortCut.shift, ShiftState::Alt)) return 0;
  switch (shortCut.key) {
    case keys::Return:
    case keys::Escape:
    case keys::Tab:
    case keys::Back:
    case keys::Space:
      return shortCut.key;
    default:
      break;
  }
  if (shortCut.key >= 'A' && shortCut.key <= 'Z') {
    // Unshifted letters become lowercase: 'A' (65) + 32 = 97, which is 'a'. With Shift, digits
    // still yield the digit itself.
    return has(shortCut.shift, ShiftState::Shift) ? shortCut.key : shortCut.key + ('a' - 'A');
  }
  if (shortCut.key >= '0' && shortCut.key <= '9') return shortCut.key;
  return 0;
}

}  // namespace korva::ui
