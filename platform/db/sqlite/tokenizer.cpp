/*
 * Splits SQL text into a flat list of tokens that keeps every character, spaces and comments
 * included. Each token is a view into the input with its start offset, so the tokens are valid
 * only while the caller's text lives. tokenize() scans left to right and picks the token kind from
 * the first one or two characters. A block comment or quoted text with no end throws
 * DatabaseError. The case-insensitive helpers fold ASCII letters only.
 */
#include "platform/db/sqlite/tokenizer.h"

#include "platform/core/errors.h"

namespace korva::db::sqlite {

namespace {

bool isIdentStart(unsigned char c) {
  // Bytes from 0x80 up count as letters, so a UTF-8 identifier stays one word.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool isIdentChar(unsigned char c) {
  // $ and # count only after the first character, as in KORVA$SEQUENCES.
  return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool Token::isWord(std::string_view upperWord) const {
  return kind == TokenKind::Word && equalsIgnoreCase(text, upperWord);
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only a to z change; every other byte is copied as is.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::vector<Token> tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  // A rough capacity guess; the vector still grows as needed.
  tokens.reserve(sql.size() / 3 + 4);
  std::size_t i = 0;
  const std::size_t n = sql.size();
  auto push = [&](TokenKind kind, std::size_t start, std::size_t end) {
    tokens.push_back(Token{kind, sql.substr(start, end - start), start});
  };
  while (i < n) {
    const std::size_t start = i;
    const char c = sql[i];
    if (isSpace(c)) {
      while (i < n && isSpace(sql[i])) ++i;
      push(TokenKind::Space, start, i);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      push(TokenKind::Comment, start, i);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const std::size_t close = sql.find("*/", i + 2);
      if (close == std::string_view::npos) throw DatabaseError("Comentário sem fim no comando SQL");
      i = close + 2;
      push(TokenKind::Comment, start, i);
    } else if (c == '\'' || c == '"') {
      // A doubled quote inside is part of the text.
      ++i;
      for (;;) {
        if (i >= n) {
          throw DatabaseError(c == '\'' ? "Texto entre aspas simples sem fim no comando SQL"
                                        : "Nome entre aspas duplas sem fim no comando SQL");
        }
        // In 'it''s' the doubled quote continues the text, giving one String token that keeps the
        // quotes as written.
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(c == '\'' ? TokenKind::String : TokenKind::QuotedName, start, i);
    } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(sql[i + 1]))) {
      while (i < n && isDigit(sql[i])) ++i;
      // In "1..5" the scan stops before "..", so 1 becomes a Number and the two dots become
      // Symbols.
      if (i < n && sql[i] == '.' && !(i + 1 < n && sql[i + 1] == '.')) {
        ++i;
        while (i < n && isDigit(sql[i])) ++i;
      }
      if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
        // An exponent is taken only when digits follow. In "1e" the number ends at 1, and e
        // becomes a Word of its own.
        if (j < n && isDigit(sql[j])) {
          i = j;
          while (i < n && isDigit(sql[i])) ++i;
        }
      }
      push(TokenKind::Number, start, i);
    } else if (isIdentStart(static_cast<unsigned char>(c))) {
      while (i < n && isIdentChar(static_cast<unsigned char>(sql[i]))) ++i;
      push(TokenKind::Word, start, i);
    } else if (c == ':' && i + 1 < n && (isIdentChar(static_cast<unsigned char>(sql[i + 1])))) {
      i += 1;
      while (i < n && isIdentChar(static_cast<unsigned char>(sql[i]))) ++i;
      push(TokenKind::Bind, start, i);
    } else {
      static constexpr std::string_view kTwoChar[] = {"||", "<=", ">=", "<>",
                                                      "!=", "^=", ":=", "=>"};
      // Two-character operators become one token; any other character is a one-character Symbol.
      std::size_t len = 1;
      if (i + 1 < n) {
        const std::string_view two = sql.substr(i, 2);
        for (std::string_view op : kTwoChar) {
          if (two == op) {
            len = 2;
            break;
          }
        }
      }
      i += len;
      push(TokenKind::Symbol, start, i);
    }
  }
  return tokens;
}

}  // namespace korva::db::sqlite
