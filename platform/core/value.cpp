/*
 * Implements Value's conversions and its ordering. Each conversion switches on the stored
 * alternative: text is read through the format helpers parseNumber and parseDateTime, while a
 * whole number in a text is read exactly with from_chars so that it keeps all 64 bits. compare
 * sorts types into four kinds (null, number, text, blob): Null comes first, integers are compared
 * with doubles exactly, a number against a text tries the text as a date or a number before
 * falling back to text, and blobs compare by bytes. operator== builds on compare.
 */
#include "platform/core/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace korva {
namespace {

// 2^63 as a double: every double below it in magnitude converts to int64 without overflow.
constexpr double kInt64Limit = 9'223'372'036'854'775'808.0;

// Same blank rule as trim in text.h (every byte at or below ' '), but returns a view instead of a
// copy.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void throwNotANumber(std::string_view text) {
  throw Error("'" + std::string(text) + "' não é um número válido.");
}

[[noreturn]] void throwBlobConversion() {
  throw Error("Um valor binário não pode ser convertido.");
}

std::int64_t roundToInteger(double v) {
  // The negated test also rejects NaN, because every comparison with NaN is false. Subtracting 1.0
  // does not change -2^63 in double precision, so only values strictly between -2^63 and 2^63
  // pass.
  if (!(v > -kInt64Limit - 1.0 && v < kInt64Limit)) {
    throw Error("O número " + formatFloat(v) + " não cabe em um inteiro.");
  }
  // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
  return std::llround(v);
}

// A whole number written without a decimal part, read exactly (beyond 2^53 a double would
// lose digits).
std::optional<std::int64_t> parseWholeNumber(std::string_view s) {
  s = trimBlanks(s);
  // from_chars does not accept a leading '+', so it is removed first and "+12" reads as 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Trailing characters such as the ",5" of "12,5", an out-of-range value, or a blank text all
  // give nullopt, so the caller falls back to parseNumber.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

template <typename T>
int sign(T a, T b) {
  // Uses only operator<, so it also works on bools; compare relies on that for Null ordering.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN sorts before every other number and equals itself, so that sorting stays a strict order.
int compareDoubles(double a, double b) {
  const bool aNan = std::isnan(a), bNan = std::isnan(b);
  // Two NaNs are equal, and a NaN sorts before any other number.
  if (aNan || bNan) return aNan == bNan ? 0 : (aNan ? -1 : 1);
  return sign(a, b);
}

// Exact comparison of an integer with a double (converting the integer could round it).
int compareIntegerWithDouble(std::int64_t i, double d) {
  // NaN sorts before every number, so the integer is the greater one.
  if (std::isnan(d)) return 1;
  // No int64 reaches 2^63, and no int64 lies below -2^63; -2^63 itself goes on and converts
  // exactly.
  if (d >= kInt64Limit) return -1;
  if (d < -kInt64Limit) return 1;
  // The integer parts are compared first; if they are equal, the fraction decides. For example,
  // with 3 and 3.5 the whole part is 3 and sign(0.0, 0.5) is -1, so 3 < 3.5; with -3 and -3.5,
  // sign(0.0, -0.5) is 1, so -3 > -3.5.
  const double whole = std::trunc(d);
  const auto wholeInt = static_cast<std::int64_t>(whole);
  if (i != wholeInt) return sign(i, wholeInt);
  return sign(0.0, d - whole);
}

// Date-times count as numbers, so they order by their day value among floats and integers.
enum class Kind { Null, Number, Text, Blob };

Kind kindOf(ValueType t) {
  switch (t) {
    case ValueType::Null:
      return Kind::Null;
    case ValueType::Float:
    case ValueType::Integer:
    case ValueType::DateTime:
      return Kind::Number;
    case ValueType::Text:
      return Kind::Text;
    case ValueType::Blob:
      return Kind::Blob;
  }
  // Reached only by a ValueType outside the enumerators, which is treated as Null.
  return Kind::Null;
}

std::string_view bytesOf(const Blob& b) {
  // A view of the blob's bytes, with no copy.
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

int compareBytes(std::string_view a, std::string_view b) {
  // Reduces string_view::compare to -1, 0 or 1.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

double Value::asFloat() const {
  switch (type()) {
    case ValueType::Null:
      return 0.0;
    case ValueType::Float:
      return std::get<double>(data_);
    case ValueType::Integer:
      return static_cast<double>(std::get<std::int64_t>(data_));
    case ValueType::DateTime:
      return std::get<DateTime>(data_).days;
    case ValueType::Text: {
      const std::string& text = std::get<std::string>(data_);
      if (const auto v = parseNumber(text)) return *v;
      // A text that parseNumber cannot read throws; throwNotANumber never returns, so the Text
      // case does not fall into the Blob case.
      throwNotANumber(text);
    }
    case ValueType::Blob:
      throwBlobConversion();
  }
  return 0.0;
}

std::int64_t Value::asInteger() const {
  switch (type()) {
    case ValueType::Null:
      return 0;
    case ValueType::Integer:
      return std::get<std::int64_t>(data_);
    case ValueType::Text:
      // Tries the exact path first, so "9007199254740993" keeps its last digit. A text with a
      // decimal part goes through asFloat and is rounded.
      if (const auto v = parseWholeNumber(std::get<std::string>(data_))) return *v;
      return roundToInteger(asFloat());
    default:
      // Float and DateTime are rounded; a Blob reaches asFloat, which throws.
      return roundToInteger(asFloat());
  }
}

bool Value::asBool() const {
  switch (type()) {
    case ValueType::Null:
      return false;
    case ValueType::Float:
      return std::get<double>(data_) != 0.0;
    case ValueType::Integer:
      return std::get<std::int64_t>(data_) != 0;
    case ValueType::DateTime:
      return std::get<DateTime>(data_).days != 0.0;
    case ValueType::Text: {
      // Unlike asFloat, a text that is not a number gives false instead of throwing.
      const auto v = parseNumber(std::get<std::string>(data_));
      return v && *v != 0.0;
    }
    case ValueType::Blob:
      throwBlobConversion();
  }
  return false;
}

std::string Value::asText() const {
  switch (type()) {
    case ValueType::Null:
      return {};
    case ValueType::Float:
      return formatFloat(std::get<double>(data_));
    case ValueType::Integer: {
      // 24 bytes hold the 20 characters of -9223372036854775808.
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(data_));
      return std::string(buf, r.ptr);
    }
    case ValueType::Text:
      return std::get<std::string>(data_);
    case ValueType::DateTime:
      return formatDateAndTime(std::get<DateTime>(data_));
    case ValueType::Blob:
      // The blob's bytes become the text as they are, with no check that they are UTF-8.
      return std::string(bytesOf(std::get<Blob>(data_)));
  }
  return {};
}

DateTime Value::asDateTime() const {
  switch (type()) {
    case ValueType::Null:
      return DateTime();
    case ValueType::DateTime:
      return std::get<DateTime>(data_);
    case ValueType::Text: {
      const std::string& text = std::get<std::string>(data_);
      if (const auto d = parseDateTime(text)) return *d;
      throw Error("'" + text + "' não é uma data válida.");
    }
    default:
      // Float and Integer are taken as a day count; a Blob throws through asFloat.
      return DateTime(asFloat());
  }
}

const Blob& Value::asBlob() const {
  if (type() != ValueType::Blob) throw Error("O valor não é binário.");
  return std::get<Blob>(data_);
}

int Value::compare(const Value& a, const Value& b) {
  const Kind ka = kindOf(a.type()), kb = kindOf(b.type());
  // With sign on two bools, two Nulls compare equal and a Null sorts before any non-Null.
  if (ka == Kind::Null || kb == Kind::Null) return sign(ka != Kind::Null, kb != Kind::Null);

  if (ka == Kind::Number && kb == Kind::Number) {
    const bool ai = a.type() == ValueType::Integer, bi = b.type() == ValueType::Integer;
    // Two integers, or an integer against a double, compare exactly; only float and date-time
    // pairs go through doubles.
    if (ai && bi) return sign(a.integerValue(), b.integerValue());
    if (ai) return compareIntegerWithDouble(a.integerValue(), b.asFloat());
    // Negated because the arguments were swapped to put the integer first.
    if (bi) return -compareIntegerWithDouble(b.integerValue(), a.asFloat());
    return compareDoubles(a.asFloat(), b.asFloat());
  }
  if (ka == Kind::Text && kb == Kind::Text) return compareBytes(a.textValue(), b.textValue());

  if (ka == Kind::Number && kb == Kind::Text) {
    const std::string& text = b.textValue();
    if (a.type() == ValueType::DateTime) {
      // Against a date-time, a text is first tried as a date and compared by days. If it is not a
      // date, it is tried as a number.
      if (const auto d = parseDateTime(text)) return compareDoubles(a.asFloat(), d->days);
    }
    if (a.type() == ValueType::Integer) {
      if (const auto i = parseWholeNumber(text)) return sign(a.integerValue(), *i);
    }
    // A numeric text is compared as a Value holding a double; the recursion stops at once because
    // both sides are then numbers.
    if (const auto v = parseNumber(text)) return compare(a, Value(*v));
    // The number, formatted by asText, is compared by bytes with the text.
    return compareBytes(a.asText(), text);
  }
  if (ka == Kind::Text && kb == Kind::Number) return -compare(b, a);

  // A blob against anything else: its bytes against the other's text.
  const std::string textA = ka == Kind::Blob ? std::string() : a.asText();
  const std::string textB = kb == Kind::Blob ? std::string() : b.asText();
  return compareBytes(ka == Kind::Blob ? bytesOf(std::get<Blob>(a.data_)) : textA,
                      kb == Kind::Blob ? bytesOf(std::get<Blob>(b.data_)) : textB);
}

bool operator==(const Value& a, const Value& b) {
  // Null equals only Null.
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return Value::compare(a, b) == 0;
}

}  // namespace korva
