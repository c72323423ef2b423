#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/driver.h"

namespace korva::db {

// The type in which the program sees a result column.
enum class FieldType {
  Int8,
  Int16,
  Int32,
  Int64,
  Float,       // 64-bit floating point
  FixedPoint,  // a NUMBER no rule maps: values keep their own numeric type (integer or float)
  Text,
  Memo,       // character large object: text, but a large object for change tracking
  DateTime,   // date-time stamp chosen by a mapping rule
  TimeStamp,  // a DATE column no rule maps; values are date-times as well
  Blob,
};

std::string fieldTypeName(FieldType type);
bool isIntegerType(FieldType type);
bool isNumericType(FieldType type);
bool isDateType(FieldType type);

// One row of a connection's mapping table: a column of `kind` whose precision and scale lie
// in the inclusive ranges is presented as `type`. The default ranges match any value.
struct TypeMappingRule {
  ColumnKind kind = ColumnKind::Unknown;
  int minPrecision = INT_MIN;
  int maxPrecision = INT_MAX;
  int minScale = INT_MIN;
  int maxScale = INT_MAX;
  FieldType type = FieldType::Text;
};

// The session rules of the ERP connection: NUMBER with a scale of 1..38 (precision 0..38) is a
// float; NUMBER with scale 0 is an 8-bit integer up to precision 2, 16-bit up to 4 and 32-bit up
// to 8; DATE is a date-time.
std::vector<TypeMappingRule> oracleSessionTypeRules();

// The type of a column under `rules`: the first matching rule wins; without a match the layer's
// default: Number -> FixedPoint, Text -> Text, Clob -> Memo, Blob -> Blob, Date -> TimeStamp.
// An Unknown column (an expression) that no rule maps gives nullopt: the query types it by the
// values it fetched (integers -> Int64, any float -> Float, texts -> Text, dates -> DateTime,
// blobs -> Blob, only nulls -> Text).
std::optional<FieldType> mapColumnType(const std::vector<TypeMappingRule>& rules,
                                       const ColumnInfo& column);

}  // namespace korva::db
