/*
 * Binds a routine's actual arguments to its formal parameters, by position or by name, and renders
 * them as the text the call log keeps; wholeNumber turns one argument into a non-negative integer.
 * RoutineArguments holds only a span over the formals, so the formal array must outlive it, as the
 * routines' static arrays do.
 */
#include "erp/server/arguments.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"

namespace korva::erp::server {

void throwWrongArguments(std::string_view routine) {
  // Every mismatch of count, name or repetition ends here: the routine is named in the text, and
  // 6550 is the error code.
  throw DatabaseError("PLS-00306: número ou tipos de argumentos incorretos na chamada para '" +
                          std::string(routine) + "'",
                      6550);
}

RoutineArguments::RoutineArguments(std::string_view routine,
                                   std::span<const FormalParameter> formals,
                                   const std::vector<db::sqlite::ProcedureArgument>& actuals)
    : routine_(routine), formals_(formals), values_(formals.size()) {
  // No parameter has a default, so the counts must be equal. With equal counts and no slot given
  // twice, every slot ends up filled.
  if (actuals.size() != formals.size()) throwWrongArguments(routine);
  std::vector<bool> given(formals.size(), false);
  bool named = false;
  for (std::size_t i = 0; i < actuals.size(); ++i) {
    const auto& actual = actuals[i];
    std::size_t slot = i;
    if (actual.name.empty()) {
      // PL/SQL refuses a positional argument after a named one.
      if (named) throwWrongArguments(routine);
    } else {
      named = true;
      // Names are compared as they are, so an actual name must match the upper-case formal
      // exactly; formals.size() marks no match. Example: (0, P_DATA_FIM => b, P_DATA_INICIO => a)
      // fills slots 0, 2 and 1.
      slot = formals.size();
      for (std::size_t f = 0; f < formals.size(); ++f) {
        if (formals[f].name == actual.name) slot = f;
      }
      if (slot == formals.size()) throwWrongArguments(routine);
    }
    if (given[slot]) throwWrongArguments(routine);
    given[slot] = true;
    values_[slot] = actual.value;
  }
}

// Positional only: the values are copied in order, and only the count is checked.
RoutineArguments::RoutineArguments(std::string_view routine,
                                   std::span<const FormalParameter> formals,
                                   std::span<const Value> actuals)
    : routine_(routine), formals_(formals), values_(actuals.begin(), actuals.end()) {
  if (actuals.size() != formals.size()) throwWrongArguments(routine);
}

std::string RoutineArguments::describe() const {
  std::string text;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i) text += ", ";
    text += formals_[i].name;
    text += " => ";
    text += describeValue(values_[i], formals_[i].kind);
  }
  return text;
}

namespace {

std::string describeNumber(double number) {
  // A whole value below 1e15 prints without a decimal part, so 3.0 prints as 3. Any other value
  // takes the shortest to_chars form, so 0.25 prints as 0.25.
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string describeDate(DateTime value) {
  const DateParts p = decodeDateTime(value);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year,
                p.hour, p.minute, p.second);
  return buffer;
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // A quote is doubled as in an SQL literal, so it's becomes 'it''s'.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace

std::string describeValue(const Value& value, ArgumentKind kind) {
  switch (value.type()) {
    case ValueType::Null:
      return "NULL";
    case ValueType::Integer:
      // A number passed for a date is taken as days and shown as a date.
      if (kind == ArgumentKind::Date) return describeDate(DateTime(value.asFloat()));
      return std::to_string(value.integerValue());
    case ValueType::Float:
      if (kind == ArgumentKind::Date) return describeDate(DateTime(value.floatValue()));
      return describeNumber(value.floatValue());
    case ValueType::DateTime:
      return describeDate(value.dateTimeValue());
    case ValueType::Text:
      return quoted(value.textValue());
    case ValueType::Blob:
      return "<blob>";
  }
  return "?";
}

std::int64_t wholeNumber(const Value& value, std::string_view what) {
  if (value.isNumber() || value.isText()) {
    double number = NAN;
    try {
      number = value.asFloat();
    } catch (const Error&) {
      // not a number: refused below
    }
    // Negative, fractional, non-finite and 1e15-or-larger values fall through to the throw. So
    // does text that asFloat cannot read, because the NaN left in number fails isfinite.
    if (std::isfinite(number) && number >= 0 && number == std::trunc(number) && number < 1e15) {
      return static_cast<std::int64_t>(number);
    }
  }
  throw DatabaseError(std::string(what) +
                      " inválido: " + describeValue(value, ArgumentKind::Number));
}

}  // namespace korva::erp::server
