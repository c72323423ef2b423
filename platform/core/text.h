#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// Windows Latin 1 (code page 1252) <-> UTF-8. The five bytes the code page leaves undefined
// travel as the matching control characters, so that a round trip loses nothing; a character
// the code page cannot hold becomes '?' (also for malformed UTF-8).
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view text);

// Unicode-aware case mapping with Portuguese rules: upperCase("ação") == "AÇÃO".
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);
// The text as a search compares it: case folded and accents dropped, so that "Padrão",
// "PADRAO" and "padrao" give the same key.
std::string searchKey(std::string_view text);
// Case-insensitive equality, Unicode-aware ("AÇÃO" and "ação" are the same text).
bool sameText(std::string_view a, std::string_view b);

// Remove blanks and control characters (every byte <= ' ') at the ends.
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// Non-overlapping occurrences, left to right; an empty `find` leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Lines separated by CR LF, LF or CR; a final line break does not add an empty line.
std::vector<std::string> splitLines(std::string_view text);

// Length in characters (code points) of UTF-8 text, and its first `count` characters
// (never splitting a character).
std::size_t utf8Length(std::string_view text);
std::string utf8Left(std::string_view text, std::size_t count);

}  // namespace korva
