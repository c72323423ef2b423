#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/keys.h"

namespace korva::db {
class DataSource;
class Field;
}  // namespace korva::db

namespace korva::ui {

// The in-place editor of a table-view column or a property-grid row.
enum class EditorKind {
  Text,        // free text (with an optional edit mask)
  Check,       // a switch: checked and unchecked values, shown as "Sim"/"Não" in a cell
  RadioGroup,  // items with stored values
  Combo,       // drop-down of items with stored values
  Lookup,      // drop-down fed by a list data source (key field stored, list field shown)
  Spin,        // integer (or decimal) with bounds
  Number,      // decimal number with a display format
  Date,
  Time,    // hours and minutes
  Button,  // a read-only text with buttons beside it
  Memo,
};

struct EditorItem {
  std::string caption{};
  std::string value{};  // stored as text; the field converts it to its type
};

struct CellEditor {
  EditorKind kind = EditorKind::Text;

  // Check
  std::string checkedValue = "1";
  std::string uncheckedValue = "0";
  std::string checkedText = "Sim";
  std::string uncheckedText = "Não";

  // RadioGroup, Combo
  std::vector<EditorItem> items{};

  // Lookup: the list rows of `listSource`; `listFields` are shown (';'-separated, the first
  // one is the text of the cell), `keyField` is stored.
  db::DataSource* listSource = nullptr;
  std::string keyField{};
  std::string listFields{};

  // Spin, Number
  std::optional<double> minValue{};
  std::optional<double> maxValue{};
  int decimals = 0;

  // Text, Time: an edit mask ("!90:00;1;_"); Number, Date: a display format (",0.00")
  std::string editMask{};
  std::string displayFormat{};

  // Button: the captions of the buttons beside the text, and whether the text is read-only.
  std::vector<std::string> buttons{};
  bool textReadOnly = true;
  // The key that clicks the first button while the cell has the focus.
  ShortCut clickKey{keys::Return, ShiftState::Ctrl};

  // The text a cell shows for a stored value.
  std::string displayText(const Value& value) const;
  // The stored value for an item caption (RadioGroup, Combo, Lookup, Check with the
  // Sim/Não captions); nullopt when none matches.
  std::optional<Value> valueForCaption(std::string_view caption) const;
  // The captions a person can pick from (items, list rows, Sim/Não).
  std::vector<std::string> captions() const;
  // Checks a typed text and turns it into the value to store; throws korva::Error with the
  // editor's message when it does not fit (not a number, outside the bounds, a bad time).
  Value parseTyped(std::string_view text) const;
  bool isChecked(const Value& value) const;
};

// The value of field `fieldName` in row `row` (0-based) of the data source's dataset without
// moving its cursor (the current row gives the record being edited); Null when out of range.
Value rowValue(const db::DataSource* source, int row, std::string_view fieldName);
// The display text of that value as the field formats it.
std::string rowDisplayText(const db::DataSource* source, int row, std::string_view fieldName);
int rowCount(const db::DataSource* source);
// 0-based current row; -1 when none.
int currentRow(const db::DataSource* source);

}  // namespace korva::ui
