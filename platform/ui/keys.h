#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva::ui {

// Virtual key codes as the toolkit reports them to key-down handlers (F3 is 114).
using KeyCode = std::uint16_t;

namespace keys {
inline constexpr KeyCode None = 0;
inline constexpr KeyCode Back = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Shift = 16;
inline constexpr KeyCode Control = 17;
inline constexpr KeyCode Alt = 18;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Space = 32;
inline constexpr KeyCode PageUp = 33;
inline constexpr KeyCode PageDown = 34;
inline constexpr KeyCode End = 35;
inline constexpr KeyCode Home = 36;
inline constexpr KeyCode Left = 37;
inline constexpr KeyCode Up = 38;
inline constexpr KeyCode Right = 39;
inline constexpr KeyCode Down = 40;
inline constexpr KeyCode Insert = 45;
inline constexpr KeyCode Delete = 46;
inline constexpr KeyCode F1 = 112;
inline constexpr KeyCode F2 = 113;
inline constexpr KeyCode F3 = 114;
inline constexpr KeyCode F4 = 115;
inline constexpr KeyCode F5 = 116;
inline constexpr KeyCode F6 = 117;
inline constexpr KeyCode F7 = 118;
inline constexpr KeyCode F8 = 119;
inline constexpr KeyCode F9 = 120;
inline constexpr KeyCode F10 = 121;
inline constexpr KeyCode F11 = 122;
inline constexpr KeyCode F12 = 123;
}  // namespace keys

// Modifier keys held with a key.
enum class ShiftState : std::uint8_t { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };
constexpr ShiftState operator|(ShiftState a, ShiftState b) {
  return static_cast<ShiftState>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(ShiftState set, ShiftState flag) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

// A key with modifiers: menu shortcuts and the keys a script presses.
struct ShortCut {
  KeyCode key = keys::None;
  ShiftState shift = ShiftState::None;
  bool empty() const { return key == keys::None; }
  friend bool operator==(const ShortCut&, const ShortCut&) = default;
};

// "F3", "Enter", "Esc", "Ctrl+F4", "Ctrl+Enter", "Ins", "Ctrl+Del", "Shift+Tab", "A", "5".
// Names are not case sensitive; nullopt for an unknown name.
std::optional<ShortCut> parseShortCut(std::string_view text);
// The display form used in menus and transcripts: "Ctrl+F4", "Enter", "F3".
std::string shortCutText(ShortCut shortCut);

// The character a key produces in the key-press stage (Enter 13, Esc 27, Tab 9, Backspace 8,
// letters and digits as themselves); 0 for keys that produce none (F3, arrows).
char32_t keyChar(ShortCut shortCut);

}  // namespace korva::ui
