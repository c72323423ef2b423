/*
 * Converts numbers and DateTime values to and from text using the process-wide FormatSettings. A
 * number is first reduced to a Decimal of up to 15 significant digits and rounded on those digits.
 * It is then laid out by a mask that is split into positive, negative and zero sections: analyse
 * measures a section and applySection writes it. Dates are decoded to DateParts and written one
 * letter run at a time by appendDateTime, while parseDatePart reads a date in the order of the
 * short date format and the parse functions return nullopt on bad text.
 */
#include "platform/core/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korva {
namespace {

// |value| as up to 15 significant decimal digits (trailing zeros dropped), the precision a
// double holds reliably: 1.005 is "1005" with exponent 0, so masks round it as a person would.
struct Decimal {
  // ASCII digit characters, most significant first.
  std::array<char, 24> digits{};
  int count = 0;     // 0 for zero
  int exponent = 0;  // value = d0.d1d2... * 10^exponent
};

Decimal toDecimal(double value) {
  Decimal d;
  if (value == 0.0) return d;
  char buf[40];
  // Precision 14 in scientific form puts one digit before the point and 14 after it, 15
  // significant digits, as in "1.00500000000000e+00".
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  }
  // Skips the 'e' and any '+', which from_chars does not accept for integers; a '-' is read as
  // part of the exponent.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, d.exponent);
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// Rounds half away from zero to `decimals` places (the value is an absolute value).
void roundDecimal(Decimal& d, int decimals) {
  // keep is the number of leading digits that survive: 1005 with exponent 0 and 2 decimals keeps
  // 3, and the fourth digit '5' rounds up to 101, which is 1.01.
  const int keep = d.exponent + decimals + 1;
  if (keep >= d.count) return;
  // The value is below a tenth of the last kept place, so it becomes zero: 0.0009 with 2 decimals
  // has keep -1.
  if (keep < 0) {
    d.count = 0;
    return;
  }
  // When keep is 0 the first digit still decides: with 2 decimals, 0.004 becomes zero and 0.005
  // becomes the digit 1 with exponent -2, which is 0.01.
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
      // 9.99 -> 10 (or 0.5 -> 1 when nothing was kept): one digit, one order of magnitude up.
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    } else {
      ++d.digits[i];
      d.count = i + 1;
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

void appendInt(std::string& out, long long v, int width = 0) {
  char buf[24];
  // The sign is written before the zero padding, so -5 with width 3 gives "-005".
  const auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
  if (v < 0) out += '-';
  for (int n = static_cast<int>(r.ptr - buf); n < width; ++n) out += '0';
  out.append(buf, r.ptr);
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

// Index just past the quoted literal starting at `i` (an unclosed quote runs to the end).
std::size_t skipQuoted(std::string_view s, std::size_t i) {
  // Only the same quote character closes the literal, so an apostrophe inside double quotes stays
  // literal text.
  const std::size_t close = s.find(s[i], i + 1);
  return close == std::string_view::npos ? s.size() : close + 1;
}

// --- number masks ---

struct MaskLayout {
  int integerPlaceholders = 0;
  int minIntegerDigits = 0;
  int decimalPlaceholders = 0;
  int minDecimals = 0;
  bool hasDecimalPoint = false;
  bool thousands = false;
};

MaskLayout analyse(std::string_view section) {
  MaskLayout m;
  // Position among the integer placeholders of the first '0'; every placeholder from there to the
  // point must show a digit.
  int firstZero = -1;
  for (std::size_t i = 0; i < section.size();) {
    const char c = section[i];
    if (isQuote(c)) {
      i = skipQuoted(section, i);
      continue;
    }
    if (c == '0' || c == '#') {
      if (m.hasDecimalPoint) {
        ++m.decimalPlaceholders;
        if (c == '0') m.minDecimals = m.decimalPlaceholders;
      } else {
        if (c == '0' && firstZero < 0) firstZero = m.integerPlaceholders;
        ++m.integerPlaceholders;
      }
    } else if (c == '.') {
      m.hasDecimalPoint = true;
    } else if (c == ',' && !m.hasDecimalPoint) {
      m.thousands = true;
    }
    ++i;
  }
  // Example "#,##0.00": four integer placeholders with the first '0' at index 3 give
  // minIntegerDigits 1; minDecimals is 2 here, and "0.0#" would give 1.
  m.minIntegerDigits = firstZero < 0 ? 0 : m.integerPlaceholders - firstZero;
  return m;
}

std::string applySection(std::string_view section, const MaskLayout& m, const Decimal& d,
                         bool negative) {
  const FormatSettings& fs = formatSettings();
  std::string intDigits;
  // The digits up to the exponent form the integer part, padded with '0' past the significant
  // digits: 1.2E3 gives "1200", and a value below 1 gives an empty string.
  for (int i = 0; i <= d.exponent && d.count > 0; ++i) {
    intDigits += i < d.count ? d.digits[i] : '0';
  }
  if (static_cast<int>(intDigits.size()) < m.minIntegerDigits) {
    intDigits.insert(0, m.minIntegerDigits - intDigits.size(), '0');
  }
  std::string fraction;
  for (int place = 1; place <= m.decimalPlaceholders; ++place) {
    const int i = d.exponent + place;  // digit index of the place 10^-place
    fraction += (d.count > 0 && i >= 0 && i < d.count) ? d.digits[i] : '0';
  }
  // Only trailing zeros in the optional '#' places after the mask's last decimal '0' are dropped.
  while (static_cast<int>(fraction.size()) > m.minDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }

  std::string out;
  out.reserve(section.size() + intDigits.size() + intDigits.size() / 3 + 2);
  // The sign comes before any literal text of the section, so the result is "-R$5" and not "R$-5".
  if (negative) out += '-';
  const int total = static_cast<int>(intDigits.size());
  auto emitDigit = [&](int fromRight) {
    out += intDigits[total - 1 - fromRight];
    // A separator follows each digit whose place from the right is a positive multiple of three,
    // so it falls just before the hundreds digit of each group.
    if (m.thousands && fromRight > 0 && fromRight % 3 == 0) out += fs.thousandSeparator;
  };
  int intSeen = 0, decSeen = 0;
  bool pointSeen = false;
  for (std::size_t i = 0; i < section.size();) {
    const char c = section[i];
    if (isQuote(c)) {
      const std::size_t end = skipQuoted(section, i);
      const std::size_t close = end > i + 1 && section[end - 1] == c ? end - 1 : end;
      out.append(section.substr(i + 1, close - i - 1));
      i = end;
      continue;
    }
    ++i;
    if ((c == '0' || c == '#') && !pointSeen) {
      const int fromRight = m.integerPlaceholders - 1 - intSeen;
      // The leftmost placeholder takes every digit the mask has no room for.
      const int from = intSeen == 0 ? total - 1 : fromRight;
      for (int p = from; p >= fromRight; --p) {
        if (p < total) emitDigit(p);
      }
      ++intSeen;
    } else if (c == '0' || c == '#') {
      if (decSeen < static_cast<int>(fraction.size())) out += fraction[decSeen];
      ++decSeen;
    } else if (c == '.') {
      // Only the first point counts, and any later point is left out of the result.
      if (pointSeen) continue;
      pointSeen = true;
      // With no integer placeholders the whole integer part is written at the point, so ".00"
      // shows 12.5 as "12,50".
      if (m.integerPlaceholders == 0) {
        for (int p = total - 1; p >= 0; --p) emitDigit(p);
      }
      // The separator is left out when no decimal digit remains: 3 with "0.##" gives "3".
      if (!fraction.empty()) out += fs.decimalSeparator;
    } else if (c != ',') {
      out += c;
    }
  }
  return out;
}

// Fixed room for three sections; splitSections stops at the second ';', so push_back never writes
// past the array.
struct Sections {
  std::array<std::string_view, 3> items;
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const { return items[i]; }
  void push_back(std::string_view s) { items[count++] = s; }
};

Sections splitSections(std::string_view mask) {
  Sections sections;
  std::size_t start = 0;
  for (std::size_t i = 0; i < mask.size();) {
    if (isQuote(mask[i])) {
      i = skipQuoted(mask, i);
    } else if (mask[i] == ';') {
      sections.push_back(mask.substr(start, i - start));
      start = ++i;
      if (sections.size() == 2) break;  // the third section runs to the end
    } else {
      ++i;
    }
  }
  // A mask without ';' gives one section, and a trailing ';' gives an empty last section.
  sections.push_back(mask.substr(start));
  return sections;
}

// --- dates ---

constexpr const char* kShortDayNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr const char* kLongDayNames[] = {"domingo",      "segunda-feira", "terça-feira",
                                         "quarta-feira", "quinta-feira",  "sexta-feira",
                                         "sábado"};
constexpr const char* kShortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                            "jul", "ago", "set", "out", "nov", "dez"};
constexpr const char* kLongMonthNames[] = {"janeiro",  "fevereiro", "março",    "abril",
                                           "maio",     "junho",     "julho",    "agosto",
                                           "setembro", "outubro",   "novembro", "dezembro"};

char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

void appendDateTime(std::string& out, std::string_view format, const DateParts& p, int depth) {
  char lastLetter = 0;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (isQuote(c)) {
      const std::size_t end = skipQuoted(format, i);
      const std::size_t close = end > i + 1 && format[end - 1] == c ? end - 1 : end;
      out.append(format.substr(i + 1, close - i - 1));
      i = end;
      continue;
    }
    char token = upperAscii(c);
    std::size_t run = 1;
    if (token >= 'A' && token <= 'Z') {
      while (i + run < format.size() && upperAscii(format[i + run]) == token) ++run;
      // An m run after an h run means minutes, so "hh:mm" shows minutes while "mm/yyyy" shows the
      // month; only letter runs update lastLetter.
      if (token == 'M' && lastLetter == 'H') token = 'N';
      lastLetter = token;
    }
    i += run;
    switch (token) {
      case 'D':
        if (run <= 2) {
          appendInt(out, p.day, static_cast<int>(run));
        } else if (run <= 4) {
          const int weekDay = static_cast<int>(
              ((static_cast<long long>(encodeDate(p.year, p.month, p.day).days) % 7) + 13) % 7);
          out += (run == 3 ? kShortDayNames : kLongDayNames)[weekDay];
        } else if (depth == 0) {
          appendDateTime(out, formatSettings().shortDateFormat, p, depth + 1);
        }
        break;
      case 'M':
        if (run <= 2) {
          appendInt(out, p.month, static_cast<int>(run));
        } else {
          out += (run == 3 ? kShortMonthNames : kLongMonthNames)[p.month - 1];
        }
        break;
      case 'Y':
        if (run <= 2) {
          // Two-digit years use the last two digits with padding, so year 5 writes "05".
          appendInt(out, p.year % 100, 2);
        } else {
          appendInt(out, p.year, 4);
        }
        break;
      case 'H':
        appendInt(out, p.hour, run >= 2 ? 2 : 1);
        break;
      case 'N':
        appendInt(out, p.minute, run >= 2 ? 2 : 1);
        break;
      case 'S':
        appendInt(out, p.second, run >= 2 ? 2 : 1);
        break;
      case 'Z':
        appendInt(out, p.millisecond, run >= 2 ? 3 : 1);
        break;
      // Non-letters and unknown letters are copied as typed, the whole run at once.
      default:
        out.append(run, c);
        break;
    }
  }
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Reads 1 to maxDigits digits at `pos`; returns false when there is none.
bool readNumber(std::string_view s, std::size_t& pos, int maxDigits, int& value,
                int* digitCount = nullptr) {
  int n = 0;
  value = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  if (digitCount) *digitCount = n;
  return n > 0;
}

// Parses the date at the start of `s` by the order of the short date format; `pos` ends
// just after it.
bool parseDatePart(std::string_view s, std::size_t& pos, DateParts& parts) {
  const FormatSettings& fs = formatSettings();
  char order[3] = {0, 0, 0};
  int found = 0;
  char separator = 0;
  for (std::size_t i = 0; i < fs.shortDateFormat.size();) {
    const char c = fs.shortDateFormat[i];
    if (isQuote(c)) {
      i = skipQuoted(fs.shortDateFormat, i);
      continue;
    }
    const char u = upperAscii(c);
    if (u == 'D' || u == 'M' || u == 'Y') {
      // Only the first D, M and Y of the format decide the order, so repeats as in "dd" add
      // nothing.
      if (std::memchr(order, u, found) == nullptr && found < 3) order[found++] = u;
    } else if (separator == 0 && !(u >= 'A' && u <= 'Z') && c != ' ') {
      separator = c;
    }
    ++i;
  }
  // Falls back to day-month-year and '/' when the format lacks one of the three parts.
  if (found != 3) std::memcpy(order, "DMY", 3);
  if (separator == 0) separator = '/';

  int day = 0, month = 0, year = 0;
  for (int f = 0; f < 3; ++f) {
    if (f > 0) {
      if (pos >= s.size() || s[pos] != separator) return false;
      ++pos;
    }
    int value = 0, digits = 0;
    if (!readNumber(s, pos, order[f] == 'Y' ? 4 : 2, value, &digits)) return false;
    if (order[f] == 'D') {
      day = value;
    } else if (order[f] == 'M') {
      month = value;
    } else {
      year = value;
      if (digits <= 2) {
        const int base = fs.twoDigitYearBase;
        // With base 1950, "24" first becomes 1924, which is below the base, so it moves to 2024,
        // and "75" becomes 1975. A year typed with three or four digits is used as typed.
        year += base - base % 100;
        if (year < base) year += 100;
      }
    }
  }
  // A digit beyond the year's limit rejects the text, so "31/12/20245" fails.
  if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') return false;
  if (!isValidDate(year, month, day)) return false;
  parts.year = year;
  parts.month = month;
  parts.day = day;
  return true;
}

}  // namespace

FormatSettings& formatSettings() {
  static FormatSettings settings;
  return settings;
}

std::string formatFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const Decimal d = toDecimal(value);
  if (d.count == 0) return "0";
  const char sep = formatSettings().decimalSeparator;
  std::string out;
  if (value < 0) out += '-';
  // Scientific form is used from 15 integer digits up and below 0.00001: 0.000123 has exponent -4
  // and gives "0,000123", while 0.000001 gives "1E-6".
  if (d.exponent >= 15 || d.exponent < -5) {
    out += d.digits[0];
    if (d.count > 1) {
      out += sep;
      out.append(d.digits.data() + 1, d.count - 1);
    }
    out += 'E';
    appendInt(out, d.exponent);
  } else if (d.exponent >= 0) {
    for (int i = 0; i <= d.exponent; ++i) out += i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent + 1) {
      out += sep;
      out.append(d.digits.data() + d.exponent + 1, d.count - d.exponent - 1);
    }
  } else {
    out += '0';
    out += sep;
    out.append(-d.exponent - 1, '0');
    out.append(d.digits.data(), d.count);
  }
  return out;
}

std::string formatNumber(double value, std::string_view mask) {
  if (!std::isfinite(value)) return formatFloat(value);
  const auto sections = splitSections(mask);
  const bool negative = value < 0;
  std::string_view section = sections[0];
  // A non-empty negative section is written without a '-'; an empty one falls back to the first
  // section, which then gets the '-'.
  bool useNegativeSection = negative && sections.size() >= 2 && !sections[1].empty();
  if (useNegativeSection) section = sections[1];
  // A blank section falls back to formatFloat only when the mask has no ';'.
  if (trimBlanks(section).empty() && sections.size() == 1) return formatFloat(value);

  MaskLayout layout = analyse(section);
  Decimal d = toDecimal(value);
  roundDecimal(d, layout.decimalPlaceholders);
  // Example: -0.001 with "0.00" rounds to no digits, so the first section writes "0,00" with no
  // sign.
  if (d.count == 0) {
    // Zero after rounding: the zero section when there is one, never a "-0".
    section = sections.size() >= 3 && !sections[2].empty() ? sections[2] : sections[0];
    layout = analyse(section);
    return applySection(section, layout, d, false);
  }
  return applySection(section, layout, d, negative && !useNegativeSection);
}

std::optional<double> parseNumber(std::string_view text) {
  text = trimBlanks(text);
  const char processSep = formatSettings().decimalSeparator;
  // The process separator is used only when the text contains it: with ',' set, "1.5" reads as
  // 1.5, but "1.234,5" is rejected at the '.'.
  const char sep = text.find(processSep) != std::string_view::npos ? processSep : '.';

  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int mantissaDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == sep) {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int expDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // from_chars rejects a leading '+', so it is removed after the shape has been checked.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  char small[64];
  std::string large;
  char* buf = small;
  // Text longer than the stack buffer is copied into a heap string instead.
  if (text.size() > sizeof small) {
    large.resize(text.size());
    buf = large.data();
  }
  // Turns the separator into '.', the only decimal point from_chars reads.
  for (std::size_t k = 0; k < text.size(); ++k) buf[k] = text[k] == sep ? '.' : text[k];
  double value = 0;
  const auto r = std::from_chars(buf, buf + text.size(), value, std::chars_format::general);
  // A value beyond double range comes back as result_out_of_range and also gives nullopt.
  if (r.ec != std::errc() || r.ptr != buf + text.size()) return std::nullopt;
  return value;
}

std::string formatDateTime(std::string_view format, DateTime value) {
  // decodeDateTime throws korva::Error for values outside years 1 to 9999, and each formatting
  // function below passes that on.
  const DateParts parts = decodeDateTime(value);
  std::string out;
  out.reserve(format.size() + 8);
  appendDateTime(out, format, parts, 0);
  return out;
}

std::string formatDate(DateTime value) {
  return formatDateTime(formatSettings().shortDateFormat, value);
}

std::string formatDateAndTime(DateTime value) {
  const FormatSettings& fs = formatSettings();
  const DateParts parts = decodeDateTime(value);
  std::string out;
  appendDateTime(out, fs.shortDateFormat, parts, 0);
  // At exactly midnight only the date is written.
  if (parts.hour || parts.minute || parts.second || parts.millisecond) {
    out += ' ';
    appendDateTime(out, fs.longTimeFormat, parts, 0);
  }
  return out;
}

std::optional<DateTime> parseDate(std::string_view text) {
  text = trimBlanks(text);
  std::size_t pos = 0;
  DateParts parts;
  // Any text after the date, a time included, makes parseDate fail.
  if (!parseDatePart(text, pos, parts) || pos != text.size()) return std::nullopt;
  return encodeDate(parts.year, parts.month, parts.day);
}

std::optional<DateTime> parseDateTime(std::string_view text) {
  text = trimBlanks(text);
  std::size_t pos = 0;
  DateParts parts;
  if (!parseDatePart(text, pos, parts)) return std::nullopt;
  if (pos == text.size()) return encodeDate(parts.year, parts.month, parts.day);
  // Date and time need at least one space between them, and extra spaces are skipped.
  if (text[pos] != ' ') return std::nullopt;
  while (pos < text.size() && text[pos] == ' ') ++pos;

  if (!readNumber(text, pos, 2, parts.hour)) return std::nullopt;
  if (pos >= text.size() || text[pos] != ':') return std::nullopt;
  ++pos;
  int digits = 0;
  // The hour takes one or two digits, but minutes and seconds take exactly two, so "13:5" fails.
  if (!readNumber(text, pos, 2, parts.minute, &digits) || digits != 2) return std::nullopt;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!readNumber(text, pos, 2, parts.second, &digits) || digits != 2) return std::nullopt;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == formatSettings().decimalSeparator)) {
      ++pos;
      if (!readNumber(text, pos, 3, parts.millisecond, &digits)) return std::nullopt;
      // A fraction of one or two digits is scaled to milliseconds: ".25" gives 250.
      for (; digits < 3; ++digits) parts.millisecond *= 10;
    }
  }
  if (pos != text.size()) return std::nullopt;
  // Checking the ranges here makes a bad time give nullopt instead of the Error that
  // encodeDateTime would throw.
  if (parts.hour > 23 || parts.minute > 59 || parts.second > 59) return std::nullopt;
  return encodeDateTime(parts);
}

}  // namespace korva
