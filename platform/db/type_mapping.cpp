/*
 * Decides the FieldType in which a result column is presented. mapColumnType walks a rule list,
 * such as the one oracleSessionTypeRules builds, in order. It returns the type of the first rule
 * whose kind matches and whose inclusive precision and scale ranges hold the column's, or else a
 * default chosen by the kind alone. The other helpers name a FieldType or classify it as integer,
 * numeric or date.
 */
#include "platform/db/type_mapping.h"

namespace korva::db {

std::string fieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Int8:
      return "Int8";
    case FieldType::Int16:
      return "Int16";
    case FieldType::Int32:
      return "Int32";
    case FieldType::Int64:
      return "Int64";
    case FieldType::Float:
      return "Float";
    case FieldType::FixedPoint:
      return "FixedPoint";
    case FieldType::Text:
      return "Text";
    case FieldType::Memo:
      return "Memo";
    case FieldType::DateTime:
      return "DateTime";
    case FieldType::TimeStamp:
      return "TimeStamp";
    case FieldType::Blob:
      return "Blob";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

bool isIntegerType(FieldType type) {
  return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32 ||
         type == FieldType::Int64;
}

bool isNumericType(FieldType type) {
  return isIntegerType(type) || type == FieldType::Float || type == FieldType::FixedPoint;
}

bool isDateType(FieldType type) {
  return type == FieldType::DateTime || type == FieldType::TimeStamp;
}

std::vector<TypeMappingRule> oracleSessionTypeRules() {
  // Order matters. NUMBER(5,2) hits the first rule and becomes Float. NUMBER(4,0) skips that rule
  // (scale 0) and lands on Int16. NUMBER(10,0) matches no rule and falls back to FixedPoint.
  return {
      {ColumnKind::Number, 0, 38, 1, 38, FieldType::Float},
      {ColumnKind::Number, 0, 2, 0, 0, FieldType::Int8},
      {ColumnKind::Number, 3, 4, 0, 0, FieldType::Int16},
      {ColumnKind::Number, 5, 8, 0, 0, FieldType::Int32},
      {ColumnKind::Date, INT_MIN, INT_MAX, INT_MIN, INT_MAX, FieldType::DateTime},
  };
}

std::optional<FieldType> mapColumnType(const std::vector<TypeMappingRule>& rules,
                                       const ColumnInfo& column) {
  for (const auto& rule : rules) {
    if (rule.kind == column.kind && column.precision >= rule.minPrecision &&
        column.precision <= rule.maxPrecision && column.scale >= rule.minScale &&
        column.scale <= rule.maxScale) {
      return rule.type;
    }
  }
  // Without a match, for example a Date column under a list with no Date rule, the kind alone
  // decides the type.
  switch (column.kind) {
    case ColumnKind::Number:
      return FieldType::FixedPoint;
    case ColumnKind::Text:
      return FieldType::Text;
    case ColumnKind::Date:
      return FieldType::TimeStamp;
    case ColumnKind::Clob:
      return FieldType::Memo;
    case ColumnKind::Blob:
      return FieldType::Blob;
    case ColumnKind::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace korva::db
