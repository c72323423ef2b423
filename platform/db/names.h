#pragma once

// Small helpers for SQL names, private to the data-access layer.

#include <string>
#include <string_view>

namespace korva::db::detail {

// Names of columns and parameters are ASCII identifiers; the server ignores their case.
inline char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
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
