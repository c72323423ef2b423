/*
 * Parses a toolkit edit mask into a list of slots, each either a literal character or an input
 * position holding its mask character, and answers every query from that list. fill walks the
 * typed characters over the slots, and apply, emptyText and accepts are all built on it. stored
 * maps a shown text back to the saved text. The slots are fixed at construction, so the other
 * methods only read them.
 */
#include "platform/ui/edit_mask.h"

#include "platform/ui/utf8.h"

namespace korva::ui {

EditMask::EditMask(std::string_view mask) {
  const std::u32string all = utf8::decode(mask);
  // The last two ';' sections are the save-literals flag and the blank character.
  std::u32string body = all;
  const auto last = all.rfind(U';');
  // A ';' at index 0 is not taken as a separator. With one ';', only the flag follows it and the
  // blank stays '_'. For "!90:00;1;_", last is 8 and prev is 6, so the body is "!90:00", the flag
  // "1" and the blank '_'.
  if (last != std::u32string::npos && last > 0) {
    const auto prev = all.rfind(U';', last - 1);
    if (prev != std::u32string::npos) {
      body = all.substr(0, prev);
      const auto flag = all.substr(prev + 1, last - prev - 1);
      // Only the exact flag "0" turns literal saving off; any other text, the empty one included,
      // keeps it on.
      saveLiterals_ = !(flag == U"0");
      const auto blank = all.substr(last + 1);
      if (!blank.empty()) blank_ = blank[0];
    } else {
      body = all.substr(0, last);
      saveLiterals_ = !(all.substr(last + 1) == U"0");
    }
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char32_t c = body[i];
    switch (c) {
      case U'!':
      case U'>':
      case U'<':
        continue;
      case U'\\':
        // A trailing backslash with nothing after it adds no slot.
        if (i + 1 < body.size()) slots_.push_back({body[++i], 0});
        continue;
      case U'0':
      case U'9':
      case U'#':
      case U'L':
      case U'l':
      case U'A':
      case U'a':
      case U'C':
      case U'c':
        slots_.push_back({0, static_cast<char>(c)});
        continue;
      case U'_':
        // An underscore in the body becomes a literal space, not an input position.
        slots_.push_back({U' ', 0});
        continue;
      default:
        slots_.push_back({c, 0});
    }
  }
}

bool EditMask::fits(char kind, char32_t c) {
  const bool digit = c >= U'0' && c <= U'9';
  const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0;
  switch (kind) {
    case '0':
    case '9':
      return digit;
    case '#':
      return digit || c == U'+' || c == U'-';
    case 'L':
    case 'l':
      return letter;
    case 'A':
    case 'a':
      return letter || digit;
    default:
      return c >= U' ';
  }
}

std::u32string EditMask::fill(std::u32string_view typed, std::size_t* accepted) const {
  std::u32string out;
  std::size_t pos = 0;
  std::size_t taken = 0;
  for (char32_t c : typed) {
    // Literals before the next input position are written as they come; typing the literal
    // itself just steps over it.
    bool placed = false;
    while (pos < slots_.size()) {
      const Slot& slot = slots_[pos];
      if (slot.literal) {
        out += slot.literal;
        ++pos;
        if (c == slot.literal) {
          placed = true;
          break;
        }
        continue;
      }
      // A character that does not fit leaves pos at this input position, so the next typed
      // character tries the same position. The literals before it were already written. For mask
      // "90:00" and typed "123", '3' writes ':' and fills the next position, and the tail makes
      // "12:3_".
      if (fits(slot.kind, c)) {
        out += c;
        ++pos;
        placed = true;
      }
      break;
    }
    if (placed) ++taken;
    // Once every slot is used, the remaining typed characters are neither placed nor counted.
    if (pos >= slots_.size()) break;
  }
  // Unfilled input positions show the blank character, and literals show themselves.
  for (; pos < slots_.size(); ++pos) out += slots_[pos].literal ? slots_[pos].literal : blank_;
  if (accepted) *accepted = taken;
  return out;
}

std::string EditMask::emptyText() const {
  return apply({});
}

std::string EditMask::apply(std::u32string_view typed) const {
  std::string out;
  for (char32_t c : fill(typed, nullptr)) utf8::append(out, c);
  return out;
}

bool EditMask::accepts(std::u32string_view typedSoFar, char32_t c) const {
  std::u32string all(typedSoFar);
  std::size_t before = 0;
  std::size_t after = 0;
  // c is accepted when adding it raises the count of placed characters. A refused c, or one beyond
  // the mask, leaves the count unchanged.
  fill(all, &before);
  all += c;
  fill(all, &after);
  return after > before;
}

std::string EditMask::stored(std::string_view shown) const {
  if (saveLiterals_) return std::string(shown);
  const std::u32string text = utf8::decode(shown);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Literals are dropped by position: code point i is skipped when slot i is a literal, and code
    // points past the last slot are kept.
    if (i < slots_.size() && slots_[i].literal) continue;
    utf8::append(out, text[i]);
  }
  return out;
}

}  // namespace korva::ui
