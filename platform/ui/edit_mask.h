#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

// An edit mask as the toolkit writes it: "mask;saveLiterals;blank" ("!90:00;1;_").
// Mask characters: 0 digit, 9 optional digit, # digit or sign, L letter, l optional letter,
// A letter or digit, a optional letter or digit, C any character, c optional character;
// \ makes the next character literal; ! > < are flags; everything else is a literal.
class EditMask {
 public:
  explicit EditMask(std::string_view mask);

  bool empty() const { return slots_.empty(); }
  bool saveLiterals() const { return saveLiterals_; }
  char32_t blank() const { return blank_; }

  // The text with nothing typed: literals and blanks ("__:__").
  std::string emptyText() const;
  // The text after typing `typed` from the first position: each character fills the next
  // free position it fits; a character equal to the next literal skips that literal; others
  // are refused. Characters beyond the mask are ignored.
  std::string apply(std::u32string_view typed) const;
  // Whether `c` may go into the next position after `typedSoFar` characters were accepted.
  bool accepts(std::u32string_view typedSoFar, char32_t c) const;
  // The text stored for a shown text: literals dropped unless saveLiterals.
  std::string stored(std::string_view shown) const;

 private:
  struct Slot {
    char32_t literal = 0;  // non-zero: a literal character
    char kind = 0;         // mask character for an input position
  };
  static bool fits(char kind, char32_t c);
  // Fills positions; returns the code points of the result and how many typed characters
  // were accepted.
  std::u32string fill(std::u32string_view typed, std::size_t* accepted) const;

  std::vector<Slot> slots_;
  bool saveLiterals_ = true;
  char32_t blank_ = U'_';
};

}  // namespace korva::ui
