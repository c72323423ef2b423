#pragma once

// UTF-8 helpers for typing character by character (private to the presentation model).

#include <string>
#include <string_view>

namespace korva::ui::utf8 {

// Code points of a UTF-8 text; a malformed byte is taken as U+FFFD.
std::u32string decode(std::string_view text);
void append(std::string& out, char32_t c);
std::string encode(char32_t c);
// Removes the last code point.
void popBack(std::string& text);
// Number of code points.
std::size_t length(std::string_view text);

}  // namespace korva::ui::utf8
