/*
 * Maps the declared type of each result column to a ColumnInfo kind, with a size or a precision
 * and scale. parseDeclaredType trims and upper-cases the declaration, splits it into a base name
 * and up to two arguments in parentheses, and picks the kind from a fixed list of base names.
 * describeColumns runs it over every column of a prepared statement. For a column whose
 * declaration gives Unknown, it uses the caller's date marks.
 */
#include "platform/db/sqlite/column_types.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// Strips only spaces and tabs. Line breaks and other whitespace stay.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Accepts only text that is wholly a decimal integer once trimmed. "*" gives 38, and an empty
// string gives `fallback`, as does any trailing non-digit. For example, " 10 " gives 10 and "10x"
// gives the fallback.
int parseInt(std::string_view s, int fallback) {
  s = trim(s);
  if (s == "*") return 38;
  if (s.empty()) return fallback;
  const std::string copy(s);
  char* end = nullptr;
  const long v = std::strtol(copy.c_str(), &end, 10);
  return end == copy.c_str() + copy.size() ? static_cast<int>(v) : fallback;
}

}  // namespace

// declaredType keeps the text as written. All matching below uses the trimmed, upper-cased copy.
ColumnInfo parseDeclaredType(std::string_view declared) {
  ColumnInfo info;
  info.declaredType = std::string(declared);
  const std::string upper = asciiUpper(trim(declared));
  const std::size_t open = upper.find('(');
  // With no "(", open is npos and substr keeps the whole string, so "VARCHAR2" and "VARCHAR2(30)"
  // share the base VARCHAR2.
  const std::string_view base = trim(std::string_view(upper).substr(0, open));
  std::string_view first, second;
  bool hasArgs = false;
  if (open != std::string::npos) {
    const std::size_t close = upper.find(')', open);
    // A missing ")" runs the arguments to the end of the text. "NUMBER(10, 2)" gives first "10"
    // and second " 2", which parseInt trims.
    std::string_view args = std::string_view(upper).substr(
        open + 1, (close == std::string::npos ? upper.size() : close) - open - 1);
    hasArgs = true;
    const std::size_t comma = args.find(',');
    first = args.substr(0, comma);
    if (comma != std::string_view::npos) second = args.substr(comma + 1);
  }
  // "NUMBER(10)" leaves second empty, so the precision is 10 and the scale is 0. A bare "NUMBER"
  // takes the 0,-127 pair used for the other numeric bases.
  if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "DEC") {
    info.kind = ColumnKind::Number;
    if (hasArgs) {
      info.precision = parseInt(first, 0);
      info.scale = parseInt(second, 0);
    } else {
      info.precision = 0;
      info.scale = -127;
    }
  } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT" || base == "FLOAT" ||
             base == "REAL" || base == "DOUBLE" || base == "DOUBLE PRECISION" ||
             base == "BINARY_DOUBLE" || base == "BINARY_FLOAT") {
    info.kind = ColumnKind::Number;
    info.precision = 0;
    info.scale = -127;
  } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR2" ||
             base == "NCHAR" || base == "TEXT" || base == "CHARACTER") {
    info.kind = ColumnKind::Text;
    info.size = hasArgs ? parseInt(first, 0) : 0;
  } else if (base == "DATE" || base.substr(0, 9) == "TIMESTAMP") {
    info.kind = ColumnKind::Date;
  } else if (base == "CLOB" || base == "NCLOB" || base == "LONG") {
    info.kind = ColumnKind::Clob;
  } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
    info.kind = ColumnKind::Blob;
  }
  // A base not listed, an empty declaration included, leaves kind, size, precision and scale as
  // ColumnInfo initialises them.
  return info;
}

std::vector<ColumnInfo> describeColumns(sqlite3_stmt* stmt, const std::vector<bool>& dateColumns) {
  const int count = sqlite3_column_count(stmt);
  std::vector<ColumnInfo> columns;
  columns.reserve(static_cast<std::size_t>(count));
  // The date marks are used only when there is exactly one per result column. A list of any other
  // length is ignored rather than applied out of line.
  const bool datesLineUp = static_cast<int>(dateColumns.size()) == count;
  for (int i = 0; i < count; ++i) {
    // sqlite3_column_decltype gives null for a column with no declared type, such as an
    // expression. That parses as an empty declaration.
    const char* declared = sqlite3_column_decltype(stmt, i);
    ColumnInfo info = parseDeclaredType(declared ? declared : "");
    if (info.kind == ColumnKind::Unknown && datesLineUp &&
        dateColumns[static_cast<std::size_t>(i)]) {
      info.kind = ColumnKind::Date;
    }
    const char* name = sqlite3_column_name(stmt, i);
    info.name = name ? name : "";
    columns.push_back(std::move(info));
  }
  return columns;
}

}  // namespace korva::db::sqlite
