/*
 * A Param holds a value and an optional fixed type, and every assignment passes through convertTo,
 * so a fixed type is applied to each later value. The typed setters fix the type first and then
 * assign. Params keeps the parameters in order, finds them by name without regard to case, and
 * rebuilds the list from new names while keeping the values bound so far. parseParameterNames
 * scans statement text, skips quoted texts, quoted names, q-quotes and comments, and collects each
 * :name once.
 */
#include "platform/db/params.h"

#include "platform/core/errors.h"
#include "platform/db/names.h"

namespace korva::db {

namespace {

// Null stays Null under every type, and a target of ValueType::Null means no fixed type, so the
// value keeps its own type. Example: a fixed Float type turns 5 into 5.0.
Value convertTo(const Value& value, ValueType type) {
  if (value.isNull()) return value;
  switch (type) {
    case ValueType::Null:
      return value;
    case ValueType::Float:
      return Value(value.asFloat());
    case ValueType::Integer:
      return Value(value.asInteger());
    case ValueType::Text:
      return Value(value.asText());
    case ValueType::DateTime:
      return Value(value.asDateTime());
    case ValueType::Blob:
      if (value.type() == ValueType::Blob) return value;
      {
        std::string text = value.asText();
        return Value(Blob(text.begin(), text.end()));
      }
  }
  return value;
}

}  // namespace

// A Null assignment also counts as assigned; only a parameter never assigned fails at binding.
Param& Param::operator=(const Value& value) {
  value_ = convertTo(value, dataType_);
  assigned_ = true;
  return *this;
}

void Param::setAsFloat(double value) {
  // The type is fixed before assigning, so this value and every later plain assignment are
  // converted to Float.
  dataType_ = ValueType::Float;
  *this = Value(value);
}

void Param::setAsInteger(std::int64_t value) {
  dataType_ = ValueType::Integer;
  *this = Value(value);
}

void Param::setAsText(std::string value) {
  dataType_ = ValueType::Text;
  *this = Value(std::move(value));
}

void Param::setAsDateTime(DateTime value) {
  dataType_ = ValueType::DateTime;
  *this = Value(value);
}

void Param::setAsBlob(Blob value) {
  dataType_ = ValueType::Blob;
  *this = Value(std::move(value));
}

void Param::clear() {
  // Bypasses conversion and keeps the fixed type; the parameter counts as assigned.
  value_ = Value();
  assigned_ = true;
}

void Param::setDataType(ValueType type) {
  dataType_ = type;
  // With ValueType::Null convertTo returns the value unchanged, so unfixing the type keeps the
  // current value.
  value_ = convertTo(value_, type);
}

Param* Params::findParam(std::string_view name) {
  // A linear search in order; the first name that matches wins.
  for (auto& p : items_) {
    if (detail::sameName(p.name(), name)) return &p;
  }
  return nullptr;
}

const Param* Params::findParam(std::string_view name) const {
  // Shares the non-const search; it does not modify the list.
  return const_cast<Params*>(this)->findParam(name);
}

Param& Params::paramByName(std::string_view name) {
  if (auto* p = findParam(name)) return *p;
  throw Error("Parâmetro '" + std::string(name) + "' não encontrado");
}

const Param& Params::paramByName(std::string_view name) const {
  return const_cast<Params*>(this)->paramByName(name);
}

// Each new name copies an existing parameter of the same name (value, type and assigned flag), and
// names not in `names` are dropped. Example: [A=1, B=2] reset with [B, C] gives [B=2, C
// unassigned].
void Params::reset(const std::vector<std::string>& names) {
  std::vector<Param> next;
  next.reserve(names.size());
  for (const auto& name : names) {
    if (auto* old = findParam(name)) {
      next.push_back(*old);
    } else {
      next.emplace_back(name);
    }
  }
  items_ = std::move(next);
}

std::vector<std::string> parseParameterNames(std::string_view sql) {
  std::vector<std::string> names;
  // Duplicates compare with sameName, so ":Id" and ":ID" give one parameter under the first
  // spelling seen.
  auto add = [&](std::string_view name) {
    for (const auto& n : names) {
      if (detail::sameName(n, name)) return;
    }
    names.emplace_back(name);
  };
  const std::size_t n = sql.size();
  std::size_t i = 0;
  // Starts on the opening quote; an unterminated quote runs to the end of the text.
  auto skipQuoted = [&](char quote) {
    // Doubled quotes stay inside the text.
    ++i;
    while (i < n) {
      if (sql[i] == quote) {
        if (i + 1 < n && sql[i + 1] == quote) {
          i += 2;
          continue;
        }
        ++i;
        return;
      }
      ++i;
    }
  };
  while (i < n) {
    char c = sql[i];
    // The q must begin a token: if a name character comes before it, the q ends an identifier and
    // is not a quote prefix.
    if ((c == 'q' || c == 'Q') && i + 2 < n && sql[i + 1] == '\'' &&
        (i == 0 || !detail::isNameChar(sql[i - 1]))) {
      // Oracle's alternative quoting q'[...]'.
      char open = sql[i + 2];
      // Bracket openers close with their partner; any other character closes with itself.
      char close = open == '['   ? ']'
                   : open == '{' ? '}'
                   : open == '(' ? ')'
                   : open == '<' ? '>'
                                 : open;
      std::size_t end = i + 3;
      while (end + 1 < n && !(sql[end] == close && sql[end + 1] == '\'')) ++end;
      // Without a closing pair, end stops at n-1, so i passes n and the scan ends.
      i = end + 2;
    } else if (c == '\'' || c == '"') {
      skipQuoted(c);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      auto end = sql.find("*/", i + 2);
      // An unterminated block comment runs to the end of the text.
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == ':' && i + 1 < n && detail::isNameChar(sql[i + 1])) {
      std::size_t start = ++i;
      while (i < n && detail::isNameChar(sql[i])) ++i;
      add(sql.substr(start, i - start));
    } else {
      ++i;
    }
  }
  return names;
}

}  // namespace korva::db
