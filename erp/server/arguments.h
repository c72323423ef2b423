#pragma once

// Actual arguments of a server routine matched to its formal parameters, by position or by
// name (`p_cliente => 0`), as PL/SQL does.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/sqlite/registry.h"

namespace korva::erp::server {

enum class ArgumentKind { Number, Text, Date };

struct FormalParameter {
  std::string_view name;  // upper case
  ArgumentKind kind = ArgumentKind::Number;
};

class RoutineArguments {
 public:
  // Throws DatabaseError (as PLS-00306) when the count or a name does not match.
  RoutineArguments(std::string_view routine, std::span<const FormalParameter> formals,
                   const std::vector<db::sqlite::ProcedureArgument>& actuals);
  RoutineArguments(std::string_view routine, std::span<const FormalParameter> formals,
                   std::span<const Value> actuals);

  const Value& operator[](std::size_t index) const { return values_.at(index); }
  std::size_t size() const { return values_.size(); }

  // "P_CLIENTE => 0, P_DATA_INICIO => 14/12/2025 00:00:00": what the call log records.
  std::string describe() const;

 private:
  std::string routine_;
  std::span<const FormalParameter> formals_;
  std::vector<Value> values_;
};

[[noreturn]] void throwWrongArguments(std::string_view routine);

// A value as the call log shows it: NULL, 12, 0.25, 'text', 14/12/2025 00:00:00.
std::string describeValue(const Value& value, ArgumentKind kind);

// A whole, non-negative number (a job or company number); throws DatabaseError naming `what`.
std::int64_t wholeNumber(const Value& value, std::string_view what);

}  // namespace korva::erp::server
