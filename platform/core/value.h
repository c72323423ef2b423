#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/datetime.h"

namespace korva {

enum class ValueType { Null, Float, Integer, Text, DateTime, Blob };

using Blob = std::vector<std::uint8_t>;

// A database or control value: Null, 64-bit float, 64-bit integer, UTF-8 text, date-time, blob.
// Conversions follow the process-wide format settings (decimal comma, "dd/mm/yyyy").
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(double v) : data_(v) {}
  Value(float v) : data_(static_cast<double>(v)) {}
  template <std::integral T>
  requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) Value(T v)
      : data_(static_cast<std::int64_t>(v)) {}
  Value(bool) = delete;  // use fromBool: a flag is stored as the number 1 or 0
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(DateTime v) : data_(v) {}
  Value(Blob v) : data_(std::move(v)) {}
  static Value fromBool(bool v) { return Value(static_cast<std::int64_t>(v ? 1 : 0)); }

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool isNull() const { return type() == ValueType::Null; }
  bool isNumber() const { return type() == ValueType::Float || type() == ValueType::Integer; }
  bool isText() const { return type() == ValueType::Text; }

  // Conversions. Null gives 0 / "" / day 0. A text that is not a number (in the process
  // format, or with a '.' decimal point) throws korva::Error "'<text>' não é um número válido."
  // (parseNumber in format.h reads it).
  double asFloat() const;
  // Floats are rounded half away from zero; a whole number in a text is read exactly; a
  // number beyond the 64-bit range throws korva::Error.
  std::int64_t asInteger() const;
  bool asBool() const;  // non-zero number, or a text that parses to non-zero
  // Numbers in the process format with up to 15 significant digits and no thousands
  // separators ("1,5", "12", "-0,25"); dates as the short date format, with " hh:mm:ss"
  // when there is a time of day; blobs as their bytes.
  std::string asText() const;
  // A number is taken as days; a text is parsed by the short date format, with an optional
  // time (parseDateTime), else korva::Error "'<text>' não é uma data válida.".
  DateTime asDateTime() const;
  const Blob& asBlob() const;  // throws korva::Error unless the value is a blob

  // Raw access without conversion (throws std::bad_variant_access on a wrong type).
  double floatValue() const { return std::get<double>(data_); }
  std::int64_t integerValue() const { return std::get<std::int64_t>(data_); }
  const std::string& textValue() const { return std::get<std::string>(data_); }
  DateTime dateTimeValue() const { return std::get<DateTime>(data_); }

  // Ordering used by sorting and Locate: Null first; numbers and date-times compare
  // numerically with each other; texts by bytes; a number against a text compares
  // the number with the text converted to a number when it is one, else as texts.
  static int compare(const Value& a, const Value& b);
  // Equality: both Null, or compare() == 0 with neither Null.
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, double, std::int64_t, std::string, DateTime, Blob> data_;
};

}  // namespace korva
