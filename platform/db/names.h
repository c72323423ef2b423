#pragma once

// Small helpers for SQL names, private to the data-access layer.

#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace korva::db::detail {

// Names of columns and parameters are ASCII identifiers; the server ignores their case.
inline char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Aliases may be quoted and accented ("Código"): those compare as Unicode text.
inline bool sameName(std::string_view a, std::string_view b) {
  bool ascii = true;
  if (a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (static_cast<unsigned char>(a[i]) >= 0x80 || static_cast<unsigned char>(b[i]) >= 0x80) {
        ascii = false;
        break;
      }
      if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    }
    if (ascii) return true;
  }
  for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  return !ascii && sameText(a, b);
}

inline std::string upperName(std::string_view name) {
  std::string out(name);
  for (auto& c : out) c = asciiUpper(c);
  return out;
}

inline bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '#';
}

}  // namespace korva::db::detail
