#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/value.h"

namespace korva::db {

// A named parameter of a statement (":name", or ":1" whose name is "1"). Values are always
// bound to the statement, never pasted into its text.
//
// A parameter's type: a typed setter (setAsFloat, ...) or setDataType fixes it, and later
// plain assignments are converted to it (binding 5 to a float parameter binds 5.0). Without a
// fixed type a plain assignment binds the value with its own type. A parameter that was never
// assigned makes open/exec fail, so a forgotten binding is not mistaken for Null.
class Param {
 public:
  explicit Param(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const Value& value() const { return value_; }
  // The fixed type, or ValueType::Null when none is fixed.
  ValueType dataType() const { return dataType_; }
  bool assigned() const { return assigned_; }

  Param& operator=(const Value& value);
  void setValue(const Value& value) { *this = value; }
  void setAsFloat(double value);
  void setAsInteger(std::int64_t value);
  void setAsText(std::string value);
  void setAsDateTime(DateTime value);
  void setAsBlob(Blob value);
  // Null, keeping the fixed type; counts as assigned.
  void clear();
  // Fixes the type and converts the current value to it (ValueType::Null unfixes it).
  void setDataType(ValueType type);

  bool isNull() const { return value_.isNull(); }
  double asFloat() const { return value_.asFloat(); }
  std::int64_t asInteger() const { return value_.asInteger(); }
  std::string asText() const { return value_.asText(); }
  DateTime asDateTime() const { return value_.asDateTime(); }

 private:
  std::string name_;
  Value value_;
  ValueType dataType_ = ValueType::Null;
  bool assigned_ = false;
};

// A value bound by name into a statement that the program assembles (a company in a lookup's
// condition, say): the name appears in the text as :NAME, the value never does.
struct BoundValue {
  std::string name;
  Value value;
};
using BoundValues = std::vector<BoundValue>;

// The parameters of a statement in order of first appearance. Names are matched without
// regard to case, as the server does.
class Params {
 public:
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Param& operator[](std::size_t index) { return items_.at(index); }
  const Param& operator[](std::size_t index) const { return items_.at(index); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Throws korva::Error "Parâmetro '<name>' não encontrado" for an unknown name.
  Param& paramByName(std::string_view name);
  const Param& paramByName(std::string_view name) const;
  Param* findParam(std::string_view name);
  const Param* findParam(std::string_view name) const;

  // Replaces the list by `names`, keeping value and type of the names already present (a
  // statement whose text changes keeps the values bound so far).
  void reset(const std::vector<std::string>& names);
  void clear() { items_.clear(); }

 private:
  std::vector<Param> items_;
};

// The parameter names of a statement text in order of first appearance, without the colon.
// Texts in quotes, quoted names and comments are skipped; ":=" is not a parameter.
std::vector<std::string> parseParameterNames(std::string_view sql);

}  // namespace korva::db
