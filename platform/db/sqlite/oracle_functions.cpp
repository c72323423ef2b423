/*
 * Implements Oracle-style scalar SQL functions as engine functions and registers them on a
 * connection. Each fnXxx reads its arguments through shared helpers (isNullish, numberArg,
 * oracleText, charOffsets) that treat NULL and the empty text alike, and writes text through
 * resultText, which turns an empty result back into NULL. Errors are raised by fail() as
 * FunctionFailure, and the guarded template wraps every registered function so that no C++
 * exception crosses into the engine's C callbacks. registerOracleFunctions turns a table of
 * Definitions into one registration per allowed argument count, or a single variadic registration.
 */
#include "platform/db/sqlite/oracle_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/sqlite/format_model.h"
#include "platform/db/sqlite/tokenizer.h"
#include "platform/db/sqlite/translator.h"

namespace korva::db::sqlite {

namespace {

using Args = sqlite3_value**;

// The server's words for a text that does not convert to a number.
constexpr std::string_view kInvalidNumber = "ORA-01722: número inválido";

// Thrown only by fail(); guarded catches it and hands the message to sqlite3_result_error.
struct FunctionFailure {
  std::string message;
};

[[noreturn]] void fail(std::string message) {
  throw FunctionFailure{std::move(message)};
}

// Oracle has no empty text, so a zero-byte TEXT counts as NULL just like SQL NULL; other types,
// numbers included, never do.
bool isNullish(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// sqlite3_value_text is called before sqlite3_value_bytes so the byte count is that of the UTF-8
// form; the view points into the value's own buffer and is only valid while the value is.
std::string_view textView(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

// Strips every byte at or below ' ' (blanks and control characters); UTF-8 lead and continuation
// bytes are above it as unsigned, so they are never stripped.
std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Oracle's implicit text -> number: blanks around, optional sign, '.' decimal point.
std::optional<double> parseOracleNumber(std::string_view text) {
  // Example: " -1.5e3 " trims to "-1.5e3", strtod consumes all six characters and the character
  // check passes, giving -1500.
  const std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  const char* begin = t.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // strtod must consume the whole trimmed text; "12abc" stops after "12" and is rejected.
  if (end != begin + t.size()) return std::nullopt;
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::nullopt;  // strtod would accept "inf", "nan", hex
    }
  }
  return v;
}

// Numeric argument; nullopt for NULL. A text that is not a number fails as in Oracle.
std::optional<double> numberArg(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return sqlite3_value_double(v);
    default: {
      // This branch covers TEXT and BLOB; an empty one is NULL, and anything else must parse fully
      // or the call fails with the ORA-01722 message.
      if (sqlite3_value_bytes(v) == 0) return std::nullopt;
      auto n = parseOracleNumber(textView(v));
      if (!n) fail(std::string(kInvalidNumber));
      return n;
    }
  }
}

// Character (code point) start offsets of UTF-8 text, plus the end.
std::vector<std::size_t> charOffsets(std::string_view s) {
  std::vector<std::size_t> offsets;
  offsets.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) offsets.push_back(i);
  }
  offsets.push_back(s.size());
  return offsets;
}

// SQLITE_TRANSIENT makes the engine copy the bytes, so the local string may be destroyed as soon
// as this returns.
void resultText(sqlite3_context* ctx, const std::string& s) {
  if (s.empty()) {
    sqlite3_result_null(ctx);  // Oracle: the empty text is NULL
  } else {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

void resultDouble(sqlite3_context* ctx, double v) {
  sqlite3_result_double(ctx, v);
}

// Clamping before the cast keeps out-of-range doubles from an undefined conversion; in range it
// truncates toward zero, so -2.7 gives -2.
std::int64_t toIntegerTrunc(double v) {
  if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(v));
}

// ---- the functions --------------------------------------------------------------------

void fnNvl(sqlite3_context* ctx, int, Args a) {
  // The chosen argument is passed on as is, keeping its storage type.
  sqlite3_result_value(ctx, isNullish(a[0]) ? a[1] : a[0]);
}

void fnNvl2(sqlite3_context* ctx, int, Args a) {
  sqlite3_result_value(ctx, isNullish(a[0]) ? a[2] : a[1]);
}

// When either side is stored as a number, the match is numeric: the other side must also read as a
// number, and both are compared as doubles, so DECODE(1, '1', ...) matches. Otherwise the two
// texts must be byte-equal.
bool decodeMatches(sqlite3_value* e, sqlite3_value* s) {
  const bool en = isNullish(e), sn = isNullish(s);
  if (en || sn) return en && sn;  // DECODE, unlike '=', finds NULL
  const int et = sqlite3_value_numeric_type(e), st = sqlite3_value_numeric_type(s);
  const bool eNum =
      sqlite3_value_type(e) == SQLITE_INTEGER || sqlite3_value_type(e) == SQLITE_FLOAT;
  const bool sNum =
      sqlite3_value_type(s) == SQLITE_INTEGER || sqlite3_value_type(s) == SQLITE_FLOAT;
  if (eNum || sNum) {
    if ((et == SQLITE_INTEGER || et == SQLITE_FLOAT) &&
        (st == SQLITE_INTEGER || st == SQLITE_FLOAT)) {
      return sqlite3_value_double(e) == sqlite3_value_double(s);
    }
    return false;
  }
  return textView(e) == textView(s);
}

// Search/result pairs start at index 1, and an odd argument left over is the default. With argc 6
// the pairs are (1,2) and (3,4), the loop stops at i = 5 and a[5] is returned; with argc 5, i
// reaches 5 = argc and the result is NULL.
void fnDecode(sqlite3_context* ctx, int argc, Args a) {
  if (argc < 3) fail("DECODE exige ao menos 3 argumentos");
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    if (decodeMatches(a[0], a[i])) {
      sqlite3_result_value(ctx, a[i + 1]);
      return;
    }
  }
  if (i < argc) {
    sqlite3_result_value(ctx, a[i]);
  } else {
    sqlite3_result_null(ctx);
  }
}

// The model is trimmed and upper-cased before matching. For Q, month 8 gives (8 - 1) / 3 * 3 + 1 =
// 7, the first day of July; an unknown model fails, naming it as written.
DateTime truncDate(DateTime value, std::string_view model) {
  const std::string m = asciiUpper(trimmed(model));
  DateParts p = decodeDateTime(value);
  if (m == "DD" || m == "DDD" || m == "J") return dateOnly(value);
  if (m == "MM" || m == "MON" || m == "MONTH" || m == "RM") return encodeDate(p.year, p.month, 1);
  if (m == "YYYY" || m == "SYYYY" || m == "YEAR" || m == "SYEAR" || m == "YYY" || m == "YY" ||
      m == "Y") {
    return encodeDate(p.year, 1, 1);
  }
  if (m == "Q") return encodeDate(p.year, (p.month - 1) / 3 * 3 + 1, 1);
  if (m == "HH" || m == "HH12" || m == "HH24") {
    p.minute = p.second = p.millisecond = 0;
    return encodeDateTime(p);
  }
  if (m == "MI") {
    p.second = p.millisecond = 0;
    return encodeDateTime(p);
  }
  fail("Formato não suportado em TRUNC: '" + std::string(model) + "'");
}

// A TEXT second argument selects the date form: the first argument is read as a day number and
// truncated by the model. Otherwise it is numeric TRUNC with an optional number of decimal places.
void fnTrunc(sqlite3_context* ctx, int argc, Args a) {
  if (isNullish(a[0]) || (argc == 2 && sqlite3_value_type(a[1]) == SQLITE_NULL)) {
    sqlite3_result_null(ctx);
    return;
  }
  if (argc == 2 && sqlite3_value_type(a[1]) == SQLITE_TEXT) {
    const auto v = numberArg(a[0]);
    resultDouble(ctx, truncDate(DateTime(*v), textView(a[1])).days);
    return;
  }
  // Integers with no places, or with places >= 0, come back unchanged and keep their integer type.
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && argc == 1) {
    sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
    return;
  }
  const double v = *numberArg(a[0]);
  const int places = argc == 2 ? static_cast<int>(toIntegerTrunc(*numberArg(a[1]))) : 0;
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && places >= 0) {
    sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
    return;
  }
  if (places == 0) {
    resultDouble(ctx, std::trunc(v));
    return;
  }
  // Negative places work through the same path: TRUNC(1234.5, -2) has scale 0.01, scaled 12.345, t
  // 12, result 1200.
  const double scale = std::pow(10.0, places);
  const double scaled = v * scale;
  double t = std::trunc(scaled);
  // 1.15 * 100 is 114.999...: a product that only misses an integer by binary noise is it.
  const double nearest = std::round(scaled);
  // For TRUNC(1.15, 2) scaled is 114.99999999999999; it lies within 1e-9 * 114.99 of 115, so t
  // becomes 115 and the result is 1.15 instead of 1.14.
  if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled))) t = nearest;
  resultDouble(ctx, t / scale);
}

// Only a true NULL returns at once; an empty text reaches oracleText, which yields nullopt and so
// NULL. A NULL model also gives NULL.
void fnToChar(sqlite3_context* ctx, int argc, Args a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  if (argc == 1 || sqlite3_value_type(a[1]) == SQLITE_NULL) {
    if (argc == 2) {
      sqlite3_result_null(ctx);
      return;
    }
    auto t = oracleText(a[0]);
    if (t) {
      resultText(ctx, *t);
    } else {
      sqlite3_result_null(ctx);
    }
    return;
  }
  const std::string_view model = textView(a[1]);
  // With a model the first argument must read as a number (dates are day numbers); a non-numeric
  // text fails with ORA-01722, and isDateModel then picks date or number formatting.
  const auto v = numberArg(a[0]);
  if (!v) {
    sqlite3_result_null(ctx);
    return;
  }
  if (isDateModel(model)) {
    resultText(ctx, formatDateModel(DateTime(*v), model));
  } else {
    resultText(ctx, formatNumberModel(*v, model));
  }
}

// Numbers are returned untouched; text is cleaned according to the model and then parsed.
void fnToNumber(sqlite3_context* ctx, int argc, Args a) {
  if (isNullish(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  const int type = sqlite3_value_type(a[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    sqlite3_result_value(ctx, a[0]);
    return;
  }
  std::string text(textView(a[0]));
  if (argc == 2 && !isNullish(a[1])) {
    // A model with group separators: drop them from the text.
    const std::string_view model = textView(a[1]);
    // Any ',', 'G' or 'g' in the model removes every comma from the text: TO_NUMBER('1,234.5',
    // '9G999D9') parses "1234.5".
    if (model.find_first_of(",Gg") != std::string_view::npos) {
      std::string cleaned;
      for (char c : text) {
        if (c != ',') cleaned += c;
      }
      text = std::move(cleaned);
    }
    if (model.find_first_of("$") != std::string_view::npos) {
      std::string cleaned;
      for (char c : text) {
        if (c != '$') cleaned += c;
      }
      text = std::move(cleaned);
    }
  }
  const std::string t = trimmed(text);
  auto n = parseOracleNumber(t);
  if (!n) fail(std::string(kInvalidNumber));
  // A text with no '.', 'e' or 'E' whose value is under 9e18 comes back as an integer ("42" gives
  // 42); "4.0" stays the double 4.0.
  if (t.find_first_of(".eE") == std::string::npos && std::fabs(*n) < 9.0e18) {
    sqlite3_result_int64(ctx, std::strtoll(t.c_str(), nullptr, 10));
  } else {
    resultDouble(ctx, *n);
  }
}

// Numbers are taken as day numbers already; text is parsed with the model given or the default
// one.
void fnToDate(sqlite3_context* ctx, int argc, Args a) {
  if (isNullish(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  const int type = sqlite3_value_type(a[0]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    // Already a date: the engine keeps dates as day numbers (a bound DateTime arrives so).
    sqlite3_result_value(ctx, a[0]);
    return;
  }
  const auto text = oracleText(a[0]);
  const std::string_view model = argc == 2 && !isNullish(a[1]) ? textView(a[1]) : kDefaultDateModel;
  // parseDateModel fills missing elements from the current month, which fits TO_DATE being
  // registered without SQLITE_DETERMINISTIC.
  resultDouble(ctx, parseDateModel(*text, model).days);
}

// Widths count characters, not bytes. A text at or beyond the width is cut to its first width
// characters for both LPAD and RPAD, so LPAD('abcdef', 3) is 'abc'; a width below 1 and any NULL
// or empty argument give NULL.
void pad(sqlite3_context* ctx, int argc, Args a, bool left) {
  if (isNullish(a[0]) || sqlite3_value_type(a[1]) == SQLITE_NULL ||
      (argc == 3 && isNullish(a[2]))) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::int64_t width = toIntegerTrunc(*numberArg(a[1]));
  if (width < 1) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string s = *oracleText(a[0]);
  const std::string fill = argc == 3 ? *oracleText(a[2]) : std::string(" ");
  const auto offsets = charOffsets(s);
  const auto length = static_cast<std::int64_t>(offsets.size() - 1);
  if (length >= width) {
    resultText(ctx, s.substr(0, offsets[static_cast<std::size_t>(width)]));
    return;
  }
  const auto fillOffsets = charOffsets(fill);
  const auto fillLength = fillOffsets.size() - 1;
  std::string padding;
  // The fill is repeated and its last copy cut at a character boundary: LPAD('7', 4, 'ab') misses
  // 3, takes "ab" then "a", and gives "aba7".
  auto missing = static_cast<std::size_t>(width - length);
  while (missing > 0) {
    const std::size_t take = std::min(missing, fillLength);
    padding.append(fill, 0, fillOffsets[take]);
    missing -= take;
  }
  resultText(ctx, left ? padding + s : s + padding);
}

void fnLpad(sqlite3_context* ctx, int argc, Args a) {
  pad(ctx, argc, a, true);
}
void fnRpad(sqlite3_context* ctx, int argc, Args a) {
  pad(ctx, argc, a, false);
}

// Searching is done on bytes and each match is mapped back to a 1-based character position; an
// occurrence below 1 fails, and position 0 or no match gives 0.
void fnInstr(sqlite3_context* ctx, int argc, Args a) {
  for (int i = 0; i < argc; ++i) {
    if (isNullish(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
  }
  const std::string s = *oracleText(a[0]);
  const std::string sub = *oracleText(a[1]);
  const std::int64_t position = argc >= 3 ? toIntegerTrunc(*numberArg(a[2])) : 1;
  const std::int64_t occurrence = argc >= 4 ? toIntegerTrunc(*numberArg(a[3])) : 1;
  if (occurrence < 1) fail("INSTR: ocorrência fora do intervalo: " + std::to_string(occurrence));
  if (position == 0) {
    sqlite3_result_int64(ctx, 0);
    return;
  }
  const auto offsets = charOffsets(s);
  const auto length = static_cast<std::int64_t>(offsets.size() - 1);
  // Maps a byte offset to the index of the character that starts there through a binary search
  // over the offsets.
  auto charIndex = [&](std::size_t byte) {
    return static_cast<std::int64_t>(std::lower_bound(offsets.begin(), offsets.end(), byte) -
                                     offsets.begin());
  };
  std::int64_t found = 0;
  if (position > 0) {
    if (position > length) {
      sqlite3_result_int64(ctx, 0);
      return;
    }
    std::size_t from = offsets[static_cast<std::size_t>(position - 1)];
    for (std::int64_t n = 0; n < occurrence; ++n) {
      const std::size_t at = s.find(sub, from);
      if (at == std::string::npos) {
        sqlite3_result_int64(ctx, 0);
        return;
      }
      found = charIndex(at) + 1;
      // The next search starts one character after the match, not after its end, so overlapping
      // matches count: INSTR('aaa', 'aa', 1, 2) is 2.
      from = at + 1;
      while (from < s.size() && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80) ++from;
    }
  } else {
    // Backwards from the character `position` counts from the end.
    const std::int64_t start = length + position;  // 0-based char where a match may begin
    if (start < 0) {
      sqlite3_result_int64(ctx, 0);
      return;
    }
    std::size_t from = offsets[static_cast<std::size_t>(start)];
    for (std::int64_t n = 0; n < occurrence; ++n) {
      // rfind returns the last match starting at or before `from`. INSTR('abcabc', 'bc', -1):
      // start 5, the match at byte 4 gives 5.
      const std::size_t at = s.rfind(sub, from);
      if (at == std::string::npos) {
        sqlite3_result_int64(ctx, 0);
        return;
      }
      found = charIndex(at) + 1;
      // A match at byte 0 leaves nothing to search before it; if more occurrences were wanted, the
      // result is 0.
      if (at == 0) {
        if (n + 1 < occurrence) found = 0;
        break;
      }
      from = at - 1;
    }
  }
  sqlite3_result_int64(ctx, found);
}

// NULL and empty text give NULL; the case mapping itself is upperCase's, and lowerCase's in
// fnLower.
void fnUpper(sqlite3_context* ctx, int, Args a) {
  const auto t = oracleText(a[0]);
  if (!t) {
    sqlite3_result_null(ctx);
    return;
  }
  resultText(ctx, upperCase(*t));
}

void fnLower(sqlite3_context* ctx, int, Args a) {
  const auto t = oracleText(a[0]);
  if (!t) {
    sqlite3_result_null(ctx);
    return;
  }
  resultText(ctx, lowerCase(*t));
}

// Positions and lengths are in characters. SUBSTR('abcdef', -2) becomes position 5 and gives 'ef';
// a position outside the text or a length below 1 gives NULL, and the length is capped at what
// remains.
void fnSubstr(sqlite3_context* ctx, int argc, Args a) {
  if (isNullish(a[0]) || sqlite3_value_type(a[1]) == SQLITE_NULL ||
      (argc == 3 && sqlite3_value_type(a[2]) == SQLITE_NULL)) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string s = *oracleText(a[0]);
  const auto offsets = charOffsets(s);
  const auto length = static_cast<std::int64_t>(offsets.size() - 1);
  std::int64_t position = toIntegerTrunc(*numberArg(a[1]));
  if (position == 0) position = 1;  // Oracle counts position 0 as 1
  if (position < 0) position = length + position + 1;
  if (position < 1 || position > length) {
    sqlite3_result_null(ctx);
    return;
  }
  std::int64_t count = length - position + 1;
  if (argc == 3) {
    const std::int64_t wanted = toIntegerTrunc(*numberArg(a[2]));
    if (wanted < 1) {
      sqlite3_result_null(ctx);
      return;
    }
    count = std::min(count, wanted);
  }
  const std::size_t b = offsets[static_cast<std::size_t>(position - 1)];
  const std::size_t e = offsets[static_cast<std::size_t>(position - 1 + count)];
  resultText(ctx, s.substr(b, e - b));
}

// A NULL or empty search text returns the source unchanged; a missing or NULL replacement deletes
// the matches, so REPLACE('a-b', '-') is 'ab'.
void fnReplace(sqlite3_context* ctx, int argc, Args a) {
  const auto s = oracleText(a[0]);
  if (!s) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto from = oracleText(a[1]);
  if (!from) {
    resultText(ctx, *s);
    return;
  }
  const std::string to = argc == 3 ? oracleText(a[2]).value_or(std::string()) : std::string();
  resultText(ctx, replaceAll(*s, *from, to));
}

// TRIM, LTRIM and RTRIM: blanks (or the characters of the set) off one or both ends; a text
// trimmed to nothing is NULL, like every other empty text.
void trimEnds(sqlite3_context* ctx, int argc, Args a, bool left, bool right) {
  // Each character is taken whole and counts as in the set when its bytes occur in the set text.
  // RTRIM('xxaxx', 'x') is 'xxa'; TRIM is registered with one argument, so it only ever trims
  // blanks.
  const auto s = oracleText(a[0]);
  const auto set = argc == 2 ? oracleText(a[1]) : std::optional<std::string>(" ");
  if (!s || !set) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto offsets = charOffsets(*s);
  const auto inSet = [&](std::size_t k) {
    const std::string_view c = std::string_view(*s).substr(offsets[k], offsets[k + 1] - offsets[k]);
    return set->find(c) != std::string::npos;
  };
  std::size_t b = 0, e = offsets.size() - 1;
  while (left && b < e && inSet(b)) ++b;
  while (right && e > b && inSet(e - 1)) --e;
  resultText(ctx, s->substr(offsets[b], offsets[e] - offsets[b]));
}

void fnTrim(sqlite3_context* ctx, int argc, Args a) {
  trimEnds(ctx, argc, a, true, true);
}
void fnLtrim(sqlite3_context* ctx, int argc, Args a) {
  trimEnds(ctx, argc, a, true, false);
}
void fnRtrim(sqlite3_context* ctx, int argc, Args a) {
  trimEnds(ctx, argc, a, false, true);
}

// Any NULL or empty argument makes the result NULL. Comparisons are strict, so on ties the
// earliest argument wins.
void extreme(sqlite3_context* ctx, int argc, Args a, bool greatest) {
  if (argc == 0) fail("LEAST/GREATEST exigem argumentos");
  for (int i = 0; i < argc; ++i) {
    if (isNullish(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
  }
  const int firstType = sqlite3_value_type(a[0]);
  // Oracle compares in the type of the first argument.
  if (firstType == SQLITE_INTEGER || firstType == SQLITE_FLOAT) {
    int best = 0;
    // In numeric mode every argument goes through numberArg, so a non-numeric text fails with
    // ORA-01722. LEAST(2, '1.5') picks the text and returns it as the double 1.5, while a winning
    // number is returned as stored.
    double bestValue = *numberArg(a[0]);
    for (int i = 1; i < argc; ++i) {
      const double v = *numberArg(a[i]);
      if (greatest ? v > bestValue : v < bestValue) {
        best = i;
        bestValue = v;
      }
    }
    const int t = sqlite3_value_type(a[best]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
      sqlite3_result_value(ctx, a[best]);
    } else {
      resultDouble(ctx, bestValue);
    }
    return;
  }
  // Text mode compares bytes, with numbers turned into Oracle text first (0.5 as ".5").
  std::string bestText = *oracleText(a[0]);
  for (int i = 1; i < argc; ++i) {
    std::string v = *oracleText(a[i]);
    if (greatest ? v > bestText : v < bestText) bestText = std::move(v);
  }
  resultText(ctx, bestText);
}

void fnLeast(sqlite3_context* ctx, int argc, Args a) {
  extreme(ctx, argc, a, false);
}
void fnGreatest(sqlite3_context* ctx, int argc, Args a) {
  extreme(ctx, argc, a, true);
}

// NULL and empty arguments are skipped, as Oracle's || does; if all are, the result is NULL.
void fnConcat(sqlite3_context* ctx, int argc, Args a) {
  std::string out;
  for (int i = 0; i < argc; ++i) {
    if (auto t = oracleText(a[i])) out += *t;
  }
  resultText(ctx, out);
}

// Engine callbacks are C code, so every exception has to be turned into an engine error here.
// bad_alloc must be caught before std::exception, from which it derives, to report out-of-memory
// instead of a message.
template <void (*F)(sqlite3_context*, int, Args)>
void guarded(sqlite3_context* ctx, int argc, Args a) {
  try {
    F(ctx, argc, a);
  } catch (const FunctionFailure& f) {
    sqlite3_result_error(ctx, f.message.c_str(), static_cast<int>(f.message.size()));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// One entry per SQL function: the argument count range drives registration, and deterministic adds
// SQLITE_DETERMINISTIC.
struct Definition {
  const char* name;
  int minArgs;
  int maxArgs;  // -1: any number
  void (*function)(sqlite3_context*, int, Args);
  bool deterministic;
};

}  // namespace

// Integers and doubles are formatted by oracleNumberText; a BLOB's bytes are returned as they are;
// NULL, an empty BLOB and empty text give nullopt.
std::optional<std::string> oracleText(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER:
      return oracleNumberText(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return oracleNumberText(sqlite3_value_double(value));
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
      const int n = sqlite3_value_bytes(value);
      if (n == 0) return std::nullopt;
      return std::string(p, static_cast<std::size_t>(n));
    }
    default: {
      std::string_view t = textView(value);
      if (t.empty()) return std::nullopt;
      return std::string(t);
    }
  }
}

// The concatenation helper's name is kept in a static string so its c_str() stays valid for every
// call.
void registerOracleFunctions(sqlite3* db) {
  static const std::string concatName(kConcatFunction);
  const Definition definitions[] = {
      {"NVL", 2, 2, guarded<fnNvl>, true},
      {"NVL2", 3, 3, guarded<fnNvl2>, true},
      {"DECODE", 3, -1, guarded<fnDecode>, true},
      {"TRUNC", 1, 2, guarded<fnTrunc>, true},
      {"TO_CHAR", 1, 2, guarded<fnToChar>, true},
      {"TO_NUMBER", 1, 2, guarded<fnToNumber>, true},
      {"TO_DATE", 1, 2, guarded<fnToDate>, false},
      {"LPAD", 2, 3, guarded<fnLpad>, true},
      {"RPAD", 2, 3, guarded<fnRpad>, true},
      {"INSTR", 2, 4, guarded<fnInstr>, true},
      {"UPPER", 1, 1, guarded<fnUpper>, true},
      {"LOWER", 1, 1, guarded<fnLower>, true},
      {"SUBSTR", 2, 3, guarded<fnSubstr>, true},
      {"REPLACE", 2, 3, guarded<fnReplace>, true},
      {"TRIM", 1, 1, guarded<fnTrim>, true},
      {"LTRIM", 1, 2, guarded<fnLtrim>, true},
      {"RTRIM", 1, 2, guarded<fnRtrim>, true},
      {"LEAST", 1, -1, guarded<fnLeast>, true},
      {"GREATEST", 1, -1, guarded<fnGreatest>, true},
      {concatName.c_str(), 0, -1, guarded<fnConcat>, true},
  };
  for (const Definition& d : definitions) {
    // SQLITE_INNOCUOUS lets the functions run from views and triggers even when the schema is not
    // trusted; SQLITE_DETERMINISTIC lets the engine treat repeated calls with equal arguments as
    // equal.
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    auto add = [&](int nArg) {
      const int rc = sqlite3_create_function_v2(db, d.name, nArg, flags, nullptr, d.function,
                                                nullptr, nullptr, nullptr);
      // A failure throws at once; functions registered before it stay registered.
      if (rc != SQLITE_OK) {
        throw DatabaseError(
            std::string("Falha ao registrar a função ") + d.name + ": " + sqlite3_errmsg(db), rc);
      }
    };
    // Variadic entries register once with -1, so their minimum is not checked by the engine;
    // fnDecode and extreme check their own counts.
    if (d.maxArgs < 0) {
      add(-1);
    } else {
      // Registering each arity keeps the engine's own check of the argument count.
      for (int n = d.minArgs; n <= d.maxArgs; ++n) add(n);
    }
  }
}

}  // namespace korva::db::sqlite
