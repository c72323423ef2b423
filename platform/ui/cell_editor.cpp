/*
 * Reads the rows of a grid's data source and turns field values into cell text and back. rowCount,
 * currentRow, rowValue and rowDisplayText read any row without moving the dataset's cursor. The
 * current row comes from its live fields, the other rows from the query's stored rows, fetched on
 * demand. CellEditor turns a value into the text a cell shows for its kind, lists the captions a
 * list editor offers, finds the value behind a caption and parses typed text, throwing Error on
 * text the kind rejects. Lookup editors go through the same row reader on their list source.
 */
#include "platform/ui/cell_editor.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/control.h"

namespace korva::ui {

namespace {

// Grids show every row while the dataset stays where it is; moving its cursor would run its
// scroll events and post a pending edit. The rows are protected members of the query, read
// here through a member pointer formed in a derived class (plain C++, no cast).
struct RowReader : db::Query {
  // Returns a reference into the query, so reading the rows copies nothing.
  static const auto& rows(const db::Query& q) { return q.*(&RowReader::rows_); }
};

db::Dataset* datasetOf(const db::DataSource* source) {
  if (!source) return nullptr;
  db::Dataset* ds = source->dataset();
  // A missing source, a missing dataset or a closed one all read as no data. That gives 0 rows,
  // current row -1, null values and empty text.
  return ds && ds->active() ? ds : nullptr;
}

std::string formatValue(const db::Field& field, const Value& value) {
  if (value.isNull()) return {};
  const std::string& format = field.displayFormat();
  if (!format.empty()) {
    // A number format is used only outside date fields. Date fields and DateTime values take the
    // format as a date format, and anything else, or no format, shows the value's own text.
    if (value.isNumber() && !db::isDateType(field.type()))
      return formatNumber(value.asFloat(), format);
    if (value.type() == ValueType::DateTime || db::isDateType(field.type()))
      return formatDateTime(format, value.asDateTime());
  }
  return value.asText();
}

}  // namespace

int rowCount(const db::DataSource* source) {
  db::Dataset* ds = datasetOf(source);
  return ds ? ds->recordCount() : 0;
}

int currentRow(const db::DataSource* source) {
  db::Dataset* ds = datasetOf(source);
  // recNo counts from 1: recNo 3 gives row 2, and recNo 0 or less gives -1.
  return ds && ds->recNo() > 0 ? ds->recNo() - 1 : -1;
}

Value rowValue(const db::DataSource* source, int row, std::string_view fieldName) {
  db::Dataset* ds = datasetOf(source);
  // A row not fetched yet is fetched now: the grid shows it.
  if (!ds || !ds->fetchThrough(row)) return {};
  db::Field* field = ds->findField(fieldName);
  if (!field) return {};
  // The current row is read from the field itself rather than from the stored rows, so it shows
  // what the field holds now.
  if (row == ds->recNo() - 1) return field->value();
  const auto& rows = RowReader::rows(*ds);
  const auto& values = rows.at(static_cast<std::size_t>(row)).values;
  // A stored row with fewer values than the field's index gives null.
  return field->index() < static_cast<int>(values.size()) ? values[field->index()] : Value();
}

std::string rowDisplayText(const db::DataSource* source, int row, std::string_view fieldName) {
  db::Dataset* ds = datasetOf(source);
  if (!ds || !ds->fetchThrough(row)) return {};
  db::Field* field = ds->findField(fieldName);
  if (!field) return {};
  // Same split as rowValue: the field formats its own current value, and other rows go through
  // formatValue with the field's display format.
  if (row == ds->recNo() - 1) return field->displayText();
  return formatValue(*field, rowValue(source, row, fieldName));
}

// ---- CellEditor ---------------------------------------------------------------------------

namespace {
std::string firstName(const std::string& names) {
  // "Name;Code" gives "Name". A list without ';' is returned whole, since find gives npos.
  return names.substr(0, names.find(';'));
}

std::string formatHours(double dayFraction) {
  // The day fraction is rounded to whole minutes and the hours wrap at a day. 0.5 gives 720 and
  // "12:00"; 0.9999 gives 1439.856, which rounds to 1440 and shows "00:00".
  const long minutes = std::lround(dayFraction * 1440.0);
  const long h = (minutes / 60) % 24;
  const long m = minutes % 60;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", h, m);
  return buffer;
}
}  // namespace

bool CellEditor::isChecked(const Value& value) const {
  // Null never counts as checked, whatever checkedValue holds.
  return !value.isNull() && sameText(value.asText(), checkedValue);
}

std::string CellEditor::displayText(const Value& value) const {
  switch (kind) {
    case EditorKind::Check:
      return isChecked(value) ? checkedText : uncheckedText;
    case EditorKind::RadioGroup:
    case EditorKind::Combo: {
      if (value.isNull()) return {};
      const std::string text = value.asText();
      for (const auto& item : items) {
        // Items match on the exact value text. A value with no item is shown as its raw text.
        if (item.value == text) return item.caption;
      }
      return text;
    }
    case EditorKind::Lookup: {
      if (value.isNull()) return {};
      // Scans the list source row by row for the key. Unlike a combo, a key that is not found
      // shows empty.
      const int n = rowCount(listSource);
      for (int i = 0; i < n; ++i) {
        if (rowValue(listSource, i, keyField) == value)
          return rowDisplayText(listSource, i, firstName(listFields));
      }
      return {};
    }
    case EditorKind::Number:
      if (value.isNull()) return {};
      if (!displayFormat.empty()) return formatNumber(value.asFloat(), displayFormat);
      return value.asText();
    case EditorKind::Date:
      if (value.isNull()) return {};
      if (!displayFormat.empty()) return formatDateTime(displayFormat, value.asDateTime());
      return formatDate(value.asDateTime());
    case EditorKind::Time:
      if (value.isNull()) return {};
      if (value.isText()) return value.asText();
      // Only the fraction is kept, so any date part is dropped: 45000.75 gives 0.75, which shows
      // "18:00".
      return formatHours(value.asFloat() - std::floor(value.asFloat()));
    default:
      return value.isNull() ? std::string() : value.asText();
  }
}

std::vector<std::string> CellEditor::captions() const {
  std::vector<std::string> out;
  switch (kind) {
    case EditorKind::Check:
      out = {checkedText, uncheckedText};
      break;
    case EditorKind::RadioGroup:
    case EditorKind::Combo:
      for (const auto& item : items) out.push_back(item.caption);
      break;
    case EditorKind::Lookup: {
      const int n = rowCount(listSource);
      for (int i = 0; i < n; ++i)
        out.push_back(rowDisplayText(listSource, i, firstName(listFields)));
      break;
    }
    default:
      break;
  }
  return out;
}

std::optional<Value> CellEditor::valueForCaption(std::string_view caption) const {
  const std::string wanted = stripAccelerators(caption);
  switch (kind) {
    case EditorKind::Check:
      if (sameText(wanted, checkedText)) return Value(checkedValue);
      if (sameText(wanted, uncheckedText)) return Value(uncheckedValue);
      return std::nullopt;
    case EditorKind::RadioGroup:
    case EditorKind::Combo:
      for (const auto& item : items) {
        // An item matches when its caption equals the caption as given, or when both sides are
        // equal once accelerators are stripped.
        if (item.caption == caption || stripAccelerators(item.caption) == wanted)
          return Value(item.value);
      }
      return std::nullopt;
    case EditorKind::Lookup: {
      const int n = rowCount(listSource);
      for (int i = 0; i < n; ++i) {
        // Lookup rows are compared with the caption as given, not with the stripped one.
        if (rowDisplayText(listSource, i, firstName(listFields)) == caption)
          return rowValue(listSource, i, keyField);
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

Value CellEditor::parseTyped(std::string_view text) const {
  const std::string trimmed = trim(text);
  switch (kind) {
    case EditorKind::Spin:
    case EditorKind::Number: {
      if (trimmed.empty()) return Value();
      const auto number = parseNumber(trimmed);
      if (!number) throw Error("'" + trimmed + "' não é um valor numérico válido");
      // Bounds are inclusive and checked before rounding. With maxValue 10, "10.4" is refused even
      // though a whole-number spin would store 10.
      if ((minValue && *number < *minValue) || (maxValue && *number > *maxValue))
        throw Error("O valor " + trimmed + " está fora dos limites permitidos");
      if (kind == EditorKind::Spin && decimals == 0)
        return Value(static_cast<std::int64_t>(std::llround(*number)));
      return Value(*number);
    }
    case EditorKind::Date: {
      if (trimmed.empty()) return Value();
      const auto date = parseDate(trimmed);
      if (!date) throw Error("'" + trimmed + "' não é uma data válida");
      return Value(*date);
    }
    case EditorKind::Time: {
      if (trimmed.empty()) return Value();
      const auto colon = trimmed.find(':');
      const auto h = parseNumber(trimmed.substr(0, colon));
      // Without a colon the minutes are 0: "8" gives 8/24 ≈ 0.333, and "8:30" gives 8/24 + 30/1440
      // ≈ 0.354. Hours must be whole and within 0–23, minutes whole and within 0–59.
      const auto m = colon == std::string::npos ? std::optional<double>(0)
                                                : parseNumber(trimmed.substr(colon + 1));
      if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59 || *h != std::floor(*h) ||
          *m != std::floor(*m))
        throw Error("'" + trimmed + "' não é uma hora válida");
      return Value(*h / 24.0 + *m / 1440.0);
    }
    case EditorKind::Check:
    case EditorKind::RadioGroup:
    case EditorKind::Lookup: {
      // These kinds accept only a listed caption. Empty text is an error unless some caption
      // matches it.
      if (auto v = valueForCaption(text)) return *v;
      throw Error("'" + std::string(text) + "' não é um item da lista");
    }
    case EditorKind::Combo:
      if (auto v = valueForCaption(text)) return *v;
      // A combo also takes free text that is not among its items; empty text gives null.
      return text.empty() ? Value() : Value(std::string(text));
    default:
      // Other kinds keep the text untrimmed.
      return text.empty() ? Value() : Value(std::string(text));
  }
}

}  // namespace korva::ui
