#pragma once

// Lexer for the Oracle SQL and PL/SQL the module writes. Every byte of the input belongs to
// exactly one token, so joining the token texts gives the input back: the translation copies
// strings, quoted names and comments untouched.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva::db::sqlite {

enum class TokenKind {
  Space,       // blanks and line breaks
  Comment,     // -- to end of line, /* ... */
  Word,        // identifier or keyword: letters, digits, '_', '$', '#', and non-ASCII bytes
  QuotedName,  // "name" ("" inside)
  String,      // 'text' ('' inside)
  Number,      // 12, 1.5, .5, 1e-3
  Bind,        // :name or :1
  Symbol,      // operators and punctuation: ( ) , ; . || <= >= <> != := => and single chars
};

struct Token {
  TokenKind kind;
  std::string_view text;  // a view into the tokenized input
  std::size_t offset = 0;

  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool is(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  // Case-insensitive keyword test on a Word.
  bool isWord(std::string_view upperWord) const;
};

// Throws DatabaseError on an unterminated string, quoted name or comment.
std::vector<Token> tokenize(std::string_view sql);

// ASCII upper case (identifiers are ASCII; other bytes stay as they are).
std::string asciiUpper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace korva::db::sqlite
