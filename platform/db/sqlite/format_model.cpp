/*
 * Converts numbers and dates to text and back using TO_CHAR-style format models, with every
 * failure raised as a DatabaseError carrying a Portuguese message. Numbers go through toDecimal,
 * which turns a double into rounded decimal digit strings that oracleNumberText and
 * formatNumberModel then lay out. formatNumberModel peels the FM, S, MI and $ elements off the
 * model and fills the remaining 9, 0, G and D positions from those digits. Date models are split
 * into Element lists by parseDateModelElements, which is shared by formatDateModel and
 * parseDateModel. The names a model spells are taken from the Portuguese month and day tables, in
 * the case the model writes them.
 */
#include "platform/db/sqlite/format_model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// ---- numbers ---------------------------------------------------------------------------

// |value| as decimal digits, rounded half away from zero to `fraction` digits (or, with
// fraction < 0, all 15 significant digits kept).
struct Decimal {
  std::string integer;   // no leading zeros; "" for 0
  std::string fraction;  // exactly `fraction` digits when rounded
};

// Works from the %.14e form of |value|, which gives 15 significant digits; the exponent places the
// decimal point. Example: 1234.5 gives digits "123450000000000" and exponent 3, so point is 4,
// integer is "1234" and fraction is "50000000000"; with fraction 1, the cut digit '0' does not
// round up, so the fraction is "5".
Decimal toDecimal(double value, int fraction) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits;
  // buf[0] is the single digit before the point, and buf + 2 skips that point to reach the
  // remaining 14 digits.
  digits += buf[0];
  const char* p = buf + 2;
  while (*p >= '0' && *p <= '9') digits += *p++;
  // p now stands on the 'e', and atoi reads the signed exponent after it.
  const int exponent = std::atoi(p + 1);
  const int point = exponent + 1;  // digits before the decimal point
  Decimal d;
  if (point > 0) {
    // A point beyond the 15 digits pads the integer part with zeros, e.g. 1e20 has point 21 and
    // gets six zeros appended.
    if (point >= static_cast<int>(digits.size())) {
      d.integer = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
      d.integer = digits.substr(0, static_cast<std::size_t>(point));
      d.fraction = digits.substr(static_cast<std::size_t>(point));
    }
  } else {
    // A magnitude below 1 has no integer digits; 0.05 has exponent -2 and point -1, so the
    // fraction becomes "0" followed by the digits.
    d.fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  }
  if (fraction >= 0) {
    const auto want = static_cast<std::size_t>(fraction);
    if (d.fraction.size() > want) {
      // Only the first dropped digit decides the rounding; because the magnitude is used, a '5'
      // there rounds away from zero for either sign.
      const bool up = d.fraction[want] >= '5';
      d.fraction.resize(want);
      if (up) {
        // The carry runs through the integer and fraction digits together. Example: 9.96 to one
        // digit keeps "9" and rounds up, "99" becomes "00", and the inserted '1' gives integer
        // "10", fraction "0".
        std::string all = d.integer + d.fraction;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9')
          all[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
          all.insert(all.begin(), '1');
        } else {
          ++all[static_cast<std::size_t>(i)];
        }
        d.integer = all.substr(0, all.size() - want);
        d.fraction = all.substr(all.size() - want);
      }
    } else {
      // A fraction shorter than requested is padded with zeros, so it always has exactly
      // `fraction` digits.
      d.fraction.append(want - d.fraction.size(), '0');
    }
  } else {
    while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  }
  // Zero comes out of %.14e as digit "0" with exponent 0, and stripping leaves integer "" as the
  // Decimal contract says.
  std::size_t z = 0;
  while (z < d.integer.size() && d.integer[z] == '0') ++z;
  d.integer.erase(0, z);
  return d;
}

[[noreturn]] void badModel(std::string_view model, std::string_view element) {
  throw DatabaseError("Formato não suportado em \"" + std::string(model) +
                      "\": " + std::string(element));
}

// ---- dates -----------------------------------------------------------------------------

constexpr std::array<std::string_view, 12> kMonths = {
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Used only when parsing, as the fallback for MON after the Portuguese abbreviations.
constexpr std::array<std::string_view, 12> kMonthsShort = {
    "jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::array<std::string_view, 12> kMonthsShortEnglish = {
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
// Sunday first.
constexpr std::array<std::string_view, 7> kDays = {"domingo",      "segunda-feira", "terça-feira",
                                                   "quarta-feira", "quinta-feira",  "sexta-feira",
                                                   "sábado"};
// Indexed by dayOfWeek minus one, like kDays.
constexpr std::array<std::string_view, 7> kDaysShort = {"dom", "seg", "ter", "qua",
                                                        "qui", "sex", "sáb"};

enum class El {
  Yyyy,
  Yyy,
  Yy,
  Y,
  Rrrr,
  Rr,
  Mm,
  Mon,
  Month,
  Dd,
  Ddd,
  D,
  Dy,
  Day,
  Q,
  Hh,
  Hh12,
  Hh24,
  Mi,
  Ss,
  Sssss,
  Am,
  Pm,
  AmDots,
  PmDots,
  Fm,
  Fx,
  Literal
};

struct Element {
  El kind;
  std::string text;  // Literal: the text; names: the model's spelling (for its case)
};

// parseDateModelElements takes the first entry that matches, so every name comes before the
// shorter names that are its prefix: SSSSS before SS, MONTH before MON, HH24 and HH12 before HH,
// DDD, DAY, DD and DY before D, and YYYY before YYY, YY and Y.
constexpr std::pair<std::string_view, El> kDateElements[] = {
    {"SSSSS", El::Sssss}, {"MONTH", El::Month}, {"HH24", El::Hh24},   {"HH12", El::Hh12},
    {"YYYY", El::Yyyy},   {"RRRR", El::Rrrr},   {"A.M.", El::AmDots}, {"P.M.", El::PmDots},
    {"YYY", El::Yyy},     {"MON", El::Mon},     {"DDD", El::Ddd},     {"DAY", El::Day},
    {"YY", El::Yy},       {"RR", El::Rr},       {"MM", El::Mm},       {"DD", El::Dd},
    {"DY", El::Dy},       {"HH", El::Hh},       {"MI", El::Mi},       {"SS", El::Ss},
    {"AM", El::Am},       {"PM", El::Pm},       {"FM", El::Fm},       {"FX", El::Fx},
    {"Y", El::Y},         {"D", El::D},         {"Q", El::Q},
};

// Only ASCII letters can start an element; any other byte, including each byte of a UTF-8
// character, becomes a one-character literal.
bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Splits a model such as "DD/MM/YYYY" into Dd, "/", Mm, "/", Yyyy. Quoted text is kept as one
// literal, letters are matched without regard to case, and an unknown run of letters is reported
// whole.
std::vector<Element> parseDateModelElements(std::string_view model) {
  std::vector<Element> out;
  std::size_t i = 0;
  while (i < model.size()) {
    const char c = model[i];
    if (c == '"') {
      const std::size_t close = model.find('"', i + 1);
      if (close == std::string_view::npos) badModel(model, "aspas sem fim");
      out.push_back({El::Literal, std::string(model.substr(i + 1, close - i - 1))});
      i = close + 1;
      continue;
    }
    if (!isAsciiLetter(c)) {
      out.push_back({El::Literal, std::string(1, c)});
      ++i;
      continue;
    }
    bool found = false;
    for (const auto& [name, kind] : kDateElements) {
      if (i + name.size() <= model.size() && equalsIgnoreCase(model.substr(i, name.size()), name)) {
        // The model's own spelling is kept because the case of its letters decides the case of
        // names and AM/PM in the output.
        out.push_back({kind, std::string(model.substr(i, name.size()))});
        i += name.size();
        found = true;
        break;
      }
    }
    if (!found) {
      std::size_t j = i;
      while (j < model.size() && isAsciiLetter(model[j])) ++j;
      badModel(model, model.substr(i, j - i));
    }
  }
  return out;
}

// Oracle spells a name in the case of the model: "MONTH" upper, "Month" capitalised,
// "month" lower.
std::string nameInCase(std::string_view lower, std::string_view spelling) {
  // Example: "Month" has an upper first letter and a lower second, so "janeiro" becomes "Janeiro".
  // Every name in the tables starts with an ASCII lower-case letter, so shifting s[0] is valid.
  const bool firstUpper = !spelling.empty() && spelling[0] >= 'A' && spelling[0] <= 'Z';
  const bool secondUpper = spelling.size() > 1 && spelling[1] >= 'A' && spelling[1] <= 'Z';
  if (!firstUpper) return std::string(lower);
  if (secondUpper) return upperCase(lower);
  std::string s(lower);
  s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// Zero-fills to `width` only while FM padding is on: 7 gives "07" with fill and "7" without.
std::string padded(int value, int width, bool fill) {
  std::string s = std::to_string(value);
  if (fill && static_cast<int>(s.size()) < width) {
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  }
  return s;
}

// Width is counted in UTF-8 characters, so "março" counts 5. The widths used, 9 and 13, are the
// longest month name ("fevereiro") and the longest day name ("segunda-feira").
std::string padName(std::string name, std::size_t width, bool fill) {
  if (!fill) return name;
  const std::size_t len = utf8Length(name);
  if (len < width) name.append(width - len, ' ');
  return name;
}

// Day 0 is a Saturday, and (0 + 6) % 7 + 1 gives 7, Saturday in the Sunday-first order. The second
// modulo keeps earlier days in range: day -1 gives 6, Friday. floor drops the time of day.
int dayOfWeek(DateTime value) {  // 1 = Sunday; 1899-12-30 was a Saturday
  const auto day = static_cast<long long>(std::floor(value.days));
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// The day number of the date minus that of the first of January, plus one; the first of February
// gives 32.
int dayOfYear(const DateParts& p) {
  return static_cast<int>(dateOnly(encodeDate(p.year, p.month, p.day)).days -
                          encodeDate(p.year, 1, 1).days) +
         1;
}

[[noreturn]] void badDate(std::string_view text, std::string_view model) {
  throw DatabaseError("Data \"" + std::string(text) + "\" não corresponde ao formato \"" +
                      std::string(model) + "\"");
}

}  // namespace

std::string oracleNumberText(std::int64_t value) {
  return std::to_string(value);
}

std::string oracleNumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "~" : "-~";
  const Decimal d = toDecimal(value, -1);
  // Zero, including negative zero, is printed as "0" with no sign.
  if (d.integer.empty() && d.fraction.empty()) return "0";
  std::string out;
  if (value < 0) out += '-';
  out += d.integer;
  if (!d.fraction.empty()) {
    out += '.';
    out += d.fraction;
  }
  return out;
}

// Decides by characters alone. "FM990D00" is a number model, because M is followed by '9' and D by
// '0'. "DD/MM" is a date model, because D is followed by D.
bool isDateModel(std::string_view model) {
  // Number models use only 9 0 , . $ and the letters of D G S MI FM B L V; a date model has a
  // date or time element.
  for (std::size_t i = 0; i < model.size(); ++i) {
    // ASCII upper-casing, so that the single-letter tests below see either case.
    const char c = static_cast<char>(model[i] >= 'a' && model[i] <= 'z' ? model[i] - 32 : model[i]);
    if (c == '"') return true;
    if (c == 'Y' || c == 'H' || c == 'R' || c == 'Q' || c == 'A' || c == 'P') return true;
    // Only MM and MON mark a date here; MI stays a number element.
    if (c == 'M' && i + 1 < model.size() &&
        (model[i + 1] == 'M' || model[i + 1] == 'm' || model[i + 1] == 'O' ||
         model[i + 1] == 'o')) {
      return true;
    }
    // DD, DY and DAY mark a date; a lone D is the number model's decimal point.
    if (c == 'D' && i + 1 < model.size() &&
        (model[i + 1] == 'D' || model[i + 1] == 'd' || model[i + 1] == 'Y' || model[i + 1] == 'y' ||
         model[i + 1] == 'A' || model[i + 1] == 'a')) {
      return true;
    }
    if (c == 'S' && i + 1 < model.size() && (model[i + 1] == 'S' || model[i + 1] == 's'))
      return true;
    if (c == '/' || c == ':') return true;
  }
  return false;
}

// Example: -1234.5 with "9,999.99" gives intModel "9,999" and fracModel "99" with digits "1234"
// and "50". That yields intOut "1,234" and body "1,234.50", and the blank before it becomes '-',
// giving "-1,234.50".
std::string formatNumberModel(double value, std::string_view model) {
  std::string_view m = model;
  bool fm = false;
  if (m.size() >= 2 && equalsIgnoreCase(m.substr(0, 2), "FM")) {
    fm = true;
    m.remove_prefix(2);
  }
  bool leadingS = false, trailingS = false, trailingMi = false, dollar = false;
  if (!m.empty() && (m[0] == 'S' || m[0] == 's')) {
    leadingS = true;
    m.remove_prefix(1);
  }
  // A trailing S counts only when there is no leading S; otherwise a trailing MI is looked for.
  if (!m.empty() && (m.back() == 'S' || m.back() == 's') && !leadingS) {
    trailingS = true;
    m.remove_suffix(1);
  } else if (m.size() >= 2 && equalsIgnoreCase(m.substr(m.size() - 2), "MI")) {
    trailingMi = true;
    m.remove_suffix(2);
  }
  // $ is recognised only right after any leading S.
  if (!m.empty() && m[0] == '$') {
    dollar = true;
    m.remove_prefix(1);
  }
  // The digit positions.
  std::string intModel, fracModel;  // '9', '0' and separators ',' (integer part)
  bool point = false;
  // Once the decimal point has been seen, a second point or a group separator falls through to the
  // unsupported-element error, as does every other character.
  for (char c : m) {
    if (c == '9' || c == '0') {
      (point ? fracModel : intModel) += c;
    } else if ((c == ',' || c == 'G' || c == 'g') && !point) {
      intModel += ',';
    } else if ((c == '.' || c == 'D' || c == 'd') && !point) {
      point = true;
    } else {
      badModel(model, std::string(1, c));
    }
  }
  int intDigits = 0;
  for (char c : intModel) intDigits += c != ',';
  const int fracDigits = static_cast<int>(fracModel.size());
  if (intDigits == 0 && fracDigits == 0) badModel(model, "sem dígitos");

  Decimal d = toDecimal(value, fracDigits);
  // A value that rounds to zero gets no minus sign: -0.004 with "9.99" prints as zero.
  const bool negative =
      value < 0 && !(d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos);
  // The overflow text is as wide as the model plus one place for the sign, not counting FM's two
  // letters: 1234 with "999" gives "####".
  const std::size_t width = model.size() + 1 - (fm ? 2 : 0);
  if (static_cast<int>(d.integer.size()) > intDigits) {
    return std::string(width, '#');
  }
  // Position of the first '0' of the integer model: zeros are printed from there on.
  int firstZero = intDigits;
  {
    // Example: "9099" gives firstZero 1, so 5 prints as " 005", a blank on the leading '9' and
    // zeros from the '0' on.
    int pos = 0;
    for (char c : intModel) {
      if (c == ',') continue;
      if (c == '0') {
        firstZero = pos;
        break;
      }
      ++pos;
    }
  }
  // A zero integer part prints one '0' when there is no fraction to show.
  std::string digits = d.integer;
  if (digits.empty() && fracDigits == 0) digits = "0";
  std::string intOut;
  {
    const int shown = static_cast<int>(digits.size());
    int pos = 0;
    bool printed = false;
    for (char c : intModel) {
      if (c == ',') {
        // A separator is printed only after some digit; before that it is a blank, or nothing with
        // FM. So 5 with "9,999" gives "    5".
        intOut += printed ? "," : (fm ? "" : " ");
        continue;
      }
      const int fromRight = intDigits - pos;  // 1 = units
      if (fromRight <= shown) {
        // Digits are taken from the right end of the integer digits, so the units digit always
        // lands on the last position.
        intOut += digits[static_cast<std::size_t>(shown - fromRight)];
        printed = true;
      } else if (pos >= firstZero) {
        intOut += '0';
        printed = true;
      } else if (!fm) {
        intOut += ' ';
      }
      ++pos;
    }
  }
  std::string fracOut = d.fraction;
  if (fm) {
    // FM drops the trailing zeros that stand on '9' positions.
    while (!fracOut.empty() && fracOut.back() == '0' && fracModel[fracOut.size() - 1] == '9') {
      fracOut.pop_back();
    }
  }
  std::string body = intOut + (point ? "." + fracOut : "");
  // The $ is put just before the first non-blank character, so it sits against the digits rather
  // than at the left edge.
  if (dollar) body.insert(body.find_first_not_of(' '), "$");  // floats next to the digits
  // A trailing S always prints a sign, '+' or '-'; a trailing MI prints '-' or a blank, and with
  // FM nothing.
  if (trailingS) return body + (negative ? "-" : "+");
  if (trailingMi) return body + (negative ? "-" : (fm ? "" : " "));
  // The sign takes the blank right before the first printed character; without S a positive
  // number keeps that blank (unless FM).
  std::string out = " " + body;
  const std::size_t first = out.find_first_not_of(' ');
  if (leadingS) {
    // This is always a valid index, because `out` begins with the blank added just above.
    out[first - 1] = negative ? '-' : '+';
  } else if (negative) {
    out[first - 1] = '-';
  }
  // FM drops the blank kept for the sign along with any leading blanks.
  if (fm) out.erase(0, out.find_first_not_of(' '));
  return out;
}

// Each element writes its part in model order. fill starts on and every FM flips it, so a second
// FM turns zero and blank padding back on: "FMDD/MM" prints day 5 of month 3 as "5/3".
std::string formatDateModel(DateTime value, std::string_view model) {
  const std::vector<Element> elements = parseDateModelElements(model);
  const DateParts p = decodeDateTime(value);
  std::string out;
  bool fill = true;  // FM toggles
  for (const Element& e : elements) {
    switch (e.kind) {
      case El::Literal:
        out += e.text;
        break;
      case El::Fm:
        fill = !fill;
        break;
      case El::Fx:
        break;
      case El::Yyyy:
      case El::Rrrr:
        out += padded(p.year, 4, fill);
        break;
      case El::Yyy:
        out += padded(p.year % 1000, 3, fill);
        break;
      case El::Yy:
      case El::Rr:
        out += padded(p.year % 100, 2, fill);
        break;
      case El::Y:
        out += padded(p.year % 10, 1, fill);
        break;
      case El::Mm:
        out += padded(p.month, 2, fill);
        break;
      case El::Mon:
        out += nameInCase(kMonthsShort[static_cast<std::size_t>(p.month - 1)], e.text);
        break;
      case El::Month:
        out += padName(nameInCase(kMonths[static_cast<std::size_t>(p.month - 1)], e.text), 9, fill);
        break;
      case El::Dd:
        out += padded(p.day, 2, fill);
        break;
      case El::Ddd:
        out += padded(dayOfYear(p), 3, fill);
        break;
      case El::D:
        out += std::to_string(dayOfWeek(value));
        break;
      case El::Dy:
        out += nameInCase(kDaysShort[static_cast<std::size_t>(dayOfWeek(value) - 1)], e.text);
        break;
      case El::Day:
        out += padName(nameInCase(kDays[static_cast<std::size_t>(dayOfWeek(value) - 1)], e.text),
                       13, fill);
        break;
      case El::Q:
        out += std::to_string((p.month - 1) / 3 + 1);
        break;
      case El::Hh:
      case El::Hh12:
        // Twelve-hour clock: hour 0 prints 12 and hour 13 prints 1.
        out += padded(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fill);
        break;
      case El::Hh24:
        out += padded(p.hour, 2, fill);
        break;
      case El::Mi:
        out += padded(p.minute, 2, fill);
        break;
      case El::Ss:
        out += padded(p.second, 2, fill);
        break;
      case El::Sssss:
        // Seconds since midnight, zero-filled to five digits.
        out += padded(p.hour * 3600 + p.minute * 60 + p.second, 5, fill);
        break;
      case El::Am:
      case El::Pm: {
        // The hour alone chooses AM or PM, whichever of the two the model wrote; the case of its
        // first letter sets the case of the output.
        const bool upper = e.text[0] >= 'A' && e.text[0] <= 'Z';
        out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
        break;
      }
      case El::AmDots:
      case El::PmDots: {
        const bool upper = e.text[0] >= 'A' && e.text[0] <= 'Z';
        out += p.hour < 12 ? (upper ? "A.M." : "a.m.") : (upper ? "P.M." : "p.m.");
        break;
      }
    }
  }
  return out;
}

// Year and month default to the current local date and day to 1. Elements consume the text left to
// right, text left over is an error, and the 12-hour conversion and the range checks come last.
DateTime parseDateModel(std::string_view text, std::string_view model) {
  const std::vector<Element> elements = parseDateModelElements(model);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = 1;
  bool pm = false, meridian = false;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  // Skips blanks and an optional sign, then reads up to maxDigits digits; "5/3" read with DD takes
  // "5" and stops at '/'. No digit at all is an error.
  auto readNumber = [&](int maxDigits) {
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int v = 0, n = 0;
    while (i < text.size() && n < maxDigits && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + (text[i++] - '0');
      ++n;
    }
    if (n == 0) badDate(text, model);
    return negative ? -v : v;
  };
  // Returns the 1-based position of the first table name the text starts with, or 0, without
  // consuming anything when nothing matches.
  auto readName = [&](auto const& names, std::size_t count) -> int {
    skipBlanks();
    for (std::size_t k = 0; k < count; ++k) {
      const std::string_view name = names[k];
      if (i + name.size() <= text.size() && sameText(text.substr(i, name.size()), name)) {
        i += name.size();
        return static_cast<int>(k) + 1;
      }
    }
    return 0;
  };
  for (const Element& e : elements) {
    // Elements past the end of the text keep their defaults, so "05/03" read with "DD/MM/YYYY"
    // keeps the current year.
    if (i >= text.size()) break;  // the text may end before the model
    switch (e.kind) {
      case El::Fm:
      case El::Fx:
        break;
      case El::Literal:
        // Punctuation in the model matches any punctuation or blank in the text.
        if (e.text.size() == 1 && !isAsciiLetter(text[i]) && !(text[i] >= '0' && text[i] <= '9')) {
          ++i;
        } else if (text.substr(i, e.text.size()) == e.text) {
          i += e.text.size();
        } else if (e.text != " ") {
          badDate(text, model);
        }
        break;
      case El::Yyyy:
      case El::Rrrr: {
        const std::size_t start = i;
        p.year = readNumber(4);
        // A year of at most two characters (blanks and sign included) is placed with a pivot at
        // 50: "49" gives 2049 and "50" gives 1950.
        if (e.kind == El::Rrrr && i - start <= 2) p.year += p.year < 50 ? 2000 : 1900;
        break;
      }
      case El::Yyy:
        // YYY, YY and Y replace only the low digits of the year held so far, the current year
        // unless an earlier element set it.
        p.year = (p.year / 1000) * 1000 + readNumber(3);
        break;
      case El::Yy:
        p.year = (p.year / 100) * 100 + readNumber(2);
        break;
      case El::Rr: {
        const int yy = readNumber(2);
        p.year = yy < 50 ? 2000 + yy : 1900 + yy;
        break;
      }
      case El::Y:
        p.year = (p.year / 10) * 10 + readNumber(1);
        break;
      case El::Mm:
        p.month = readNumber(2);
        break;
      case El::Mon: {
        int m = readName(kMonthsShort, 12);
        // Portuguese abbreviations are tried first, then the English ones.
        if (!m) m = readName(kMonthsShortEnglish, 12);
        if (!m) badDate(text, model);
        p.month = m;
        break;
      }
      case El::Month: {
        int m = readName(kMonths, 12);
        // Full names are tried before abbreviations, so "março" is not taken as "mar" with "ço"
        // left over.
        if (!m) m = readName(kMonthsShort, 12);
        if (!m) badDate(text, model);
        p.month = m;
        break;
      }
      case El::Dd:
        p.day = readNumber(2);
        break;
      case El::Hh:
      case El::Hh12:
        p.hour = readNumber(2);
        // HH and HH12 take hours 1 to 12 and make the AM/PM word decide the final hour.
        meridian = true;
        if (p.hour < 1 || p.hour > 12) badDate(text, model);
        break;
      case El::Hh24:
        p.hour = readNumber(2);
        break;
      case El::Mi:
        p.minute = readNumber(2);
        break;
      case El::Ss:
        p.second = readNumber(2);
        break;
      case El::Sssss: {
        const int s = readNumber(5);
        // Splits seconds since midnight: 3661 gives 1:01:01.
        p.hour = s / 3600;
        p.minute = s / 60 % 60;
        p.second = s % 60;
        break;
      }
      case El::Am:
      case El::Pm:
      case El::AmDots:
      case El::PmDots: {
        skipBlanks();
        const std::string_view rest = text.substr(i);
        auto starts = [&](std::string_view w) {
          return rest.size() >= w.size() && equalsIgnoreCase(rest.substr(0, w.size()), w);
        };
        // Either AM or PM in the model accepts both words, dotted or not; the word read matters
        // only when a 12-hour element was seen.
        if (starts("A.M.") || starts("P.M.")) {
          pm = starts("P.M.");
          i += 4;
        } else if (starts("AM") || starts("PM")) {
          pm = starts("PM");
          i += 2;
        } else {
          badDate(text, model);
        }
        break;
      }
      case El::Ddd:
      case El::D:
      case El::Dy:
      case El::Day:
      case El::Q:
        // Day of week, day of year and quarter cannot set a date and are refused as unsupported
        // elements.
        badModel(model, e.text);
    }
  }
  skipBlanks();
  if (i < text.size()) {
    throw DatabaseError("O formato \"" + std::string(model) +
                        "\" termina antes de converter todo o texto \"" + std::string(text) + "\"");
  }
  if (meridian) {
    // 12 PM stays 12, 12 AM becomes 0 and 1 PM becomes 13.
    if (pm && p.hour < 12) p.hour += 12;
    if (!pm && p.hour == 12) p.hour = 0;
  }
  // The sign accepted by readNumber can make a field negative, so the lower bounds are checked as
  // well as the upper ones.
  if (!isValidDate(p.year, p.month, p.day) || p.hour > 23 || p.minute > 59 || p.second > 59 ||
      p.hour < 0 || p.minute < 0 || p.second < 0) {
    badDate(text, model);
  }
  return encodeDateTime(p);
}

}  // namespace korva::db::sqlite
