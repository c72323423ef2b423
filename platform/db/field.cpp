/*
 * Field objects describe one column of a Query and reach the current record through their owner.
 * value, oldValue and blobModified ask the query by column index, and setValue hands every write
 * to the query's writeValue. convert turns an incoming value into the field's type: it checks the
 * integer range of 8, 16 and 32-bit fields, and it rewords core conversion errors so that they
 * name the field. displayWidth and displayText give a grid its default width and the text it
 * shows. describe replaces only the type and column description, so the query can reuse the same
 * object with a changed type.
 */
#include "platform/db/field.h"

#include <cstdint>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"

namespace korva::db {

namespace {

// The message names both the refused value, as text, and the field, so the caller can tell which
// column rejected what.
[[noreturn]] void throwInvalid(const Value& value, const std::string& field) {
  throw Error("'" + value.asText() + "' não é um valor válido para o campo '" + field + "'");
}

// Int64 and any other type keep the full int64 range, so only 8, 16 and 32-bit fields can refuse
// here. Example: 300 into an Int8 field gives lo -128 and hi 127, so it throws with "de -128 a
// 127" in the message.
void checkRange(std::int64_t v, FieldType type, const std::string& field) {
  std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  if (type == FieldType::Int8) {
    lo = std::numeric_limits<std::int8_t>::min();
    hi = std::numeric_limits<std::int8_t>::max();
  } else if (type == FieldType::Int16) {
    lo = std::numeric_limits<std::int16_t>::min();
    hi = std::numeric_limits<std::int16_t>::max();
  } else if (type == FieldType::Int32) {
    lo = std::numeric_limits<std::int32_t>::min();
    hi = std::numeric_limits<std::int32_t>::max();
  }
  if (v < lo || v > hi) {
    throw Error(std::to_string(v) + " não é um valor válido para o campo '" + field +
                "'. O intervalo permitido é de " + std::to_string(lo) + " a " + std::to_string(hi));
  }
}

}  // namespace

// Stores the identity (owner, index, names) and leaves the column description to describe, the
// same path the query uses when it retypes a field.
Field::Field(Query& owner, int index, std::string name, std::string origin, FieldType type,
             const ColumnInfo& column)
    : owner_(&owner),
      index_(index),
      name_(std::move(name)),
      origin_(std::move(origin)),
      type_(type) {
  describe(type, column);
}

// Only type and column description are replaced; the display format, label, width, visibility,
// required and read-only settings and the provider flags survive a retype.
void Field::describe(FieldType type, const ColumnInfo& column) {
  type_ = type;
  kind_ = column.kind;
  size_ = column.size;
  precision_ = column.precision;
  scale_ = column.scale;
}

// The field holds no value of its own; the query answers by column index.
Value Field::value() const {
  return owner_->currentValue(index_);
}
Value Field::oldValue() const {
  return owner_->oldValueOf(index_);
}
bool Field::blobModified() const {
  // Non-blob fields answer false without asking the query.
  return isBlob() && owner_->blobModifiedOf(index_);
}

void Field::setValue(const Value& value) {
  // State, read-only and conversion checks are all left to the query's writeValue.
  owner_->writeValue(*this, value);
}

void Field::setAsText(std::string_view text) {
  // Only a truly empty text becomes Null; a text of spaces is stored as that text.
  if (text.empty()) {
    setValue(Value());
  } else {
    setValue(Value(text));
  }
}

Value Field::convert(const Value& value) const {
  // Null passes through for every type, so clearing a field never fails conversion.
  if (value.isNull()) return value;
  try {
    switch (type_) {
      case FieldType::Int8:
      case FieldType::Int16:
      case FieldType::Int32:
      case FieldType::Int64: {
        // Blobs are refused before asInteger is tried, so the error names this field.
        if (value.type() == ValueType::Blob) throwInvalid(value, name_);
        const std::int64_t v = value.asInteger();
        checkRange(v, type_, name_);
        return Value(v);
      }
      case FieldType::Float:
        if (value.type() == ValueType::Float) return value;
        if (value.type() == ValueType::Blob) throwInvalid(value, name_);
        return Value(value.asFloat());
      case FieldType::FixedPoint:
        // Exact integers stay integers; anything else is read as a number.
        if (value.type() == ValueType::Integer || value.type() == ValueType::Float) return value;
        if (value.type() == ValueType::Blob) throwInvalid(value, name_);
        return Value(value.asFloat());
      case FieldType::Text:
      case FieldType::Memo:
        // Any non-text value, a blob included, is stored as its text form.
        if (value.type() == ValueType::Text) return value;
        return Value(value.asText());
      case FieldType::DateTime:
      case FieldType::TimeStamp:
        if (value.type() == ValueType::DateTime) return value;
        if (value.type() == ValueType::Blob) throwInvalid(value, name_);
        return Value(value.asDateTime());
      case FieldType::Blob:
        // Any other value becomes a blob holding the bytes of its text form.
        if (value.type() == ValueType::Blob) return value;
        {
          const std::string bytes = value.asText();
          return Value(korva::Blob(bytes.begin(), bytes.end()));
        }
    }
  } catch (const DatabaseError&) {
    // Database errors keep their own message.
    throw;
  } catch (const Error& e) {
    // The core's conversion message does not say which field refused the value.
    const std::string what = e.what();
    // A message that already names the field, such as the range error from checkRange, is rethrown
    // as it is; any other core error is replaced by the invalid-value message.
    if (what.find(name_) != std::string::npos) throw;
    throwInvalid(value, name_);
  }
  // Reached only when type_ matches none of the cases.
  return value;
}

int Field::displayWidth() const {
  // An explicit width wins; 0, the default, means a width by type.
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case FieldType::Text:
      return size_ > 0 ? size_ : 20;
    case FieldType::Int8:
    case FieldType::Int16:
      return 6;
    case FieldType::Int32:
      return 11;
    case FieldType::Int64:
    case FieldType::FixedPoint:
      // Two characters beyond the declared precision. Example: NUMBER(10) gives 12; precision 0,
      // as an unconstrained NUMBER reports, gives 20.
      return precision_ > 0 ? precision_ + 2 : 20;
    case FieldType::Float:
      return 10;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
      return 18;
    case FieldType::Memo:
    case FieldType::Blob:
      return 10;
  }
  return 10;
}

std::string Field::displayText() const {
  const Value v = value();
  if (v.isNull()) return {};
  // Blobs show a placeholder instead of their bytes; memos fall through to their text.
  if (type_ == FieldType::Blob) return "(BLOB)";
  if (!displayFormat_.empty()) {
    // Numbers pass through asFloat, and dates take the format as the first argument of
    // formatDateTime.
    if (isNumericType(type_)) return formatNumber(v.asFloat(), displayFormat_);
    if (isDateType(type_)) return formatDateTime(displayFormat_, v.asDateTime());
  }
  // Reached without a format, and also for text fields that have one, since a format applies only
  // to numbers and dates.
  return v.asText();
}

}  // namespace korva::db
