/*
 * Binds the toolkit's text, memo, check, radio and lookup controls to a field through a data link
 * (`link_`). Each constructor points the link's data-change callback at the control's `showField`
 * or text refresh, and the edit and memo also write their text back on update-data. User input
 * first calls `link_.edit()` and is refused when that returns false; then the control marks the
 * record modified or writes the field itself. The check box and radio group map field text to
 * states through value lists, and the lookup combo maps a key value to a row of a second list
 * source.
 */
#include "platform/ui/data_controls.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/cell_editor.h"

namespace korva::ui {

namespace {

// Characters a field of this type can hold, as the toolkit filters typing.
bool validChar(const db::Field& field, char32_t c) {
  // Control characters such as backspace always pass, so editing keys are never filtered by field
  // type.
  if (c < U' ') return true;
  // Numeric fields take digits, signs, both decimal separators and an exponent letter; 'a' is
  // refused. Every other field type takes any character.
  if (db::isNumericType(field.type())) {
    return (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U',' || c == U'.' ||
           c == U'e' || c == U'E';
  }
  return true;
}

// "1;S;Sim" holds three accepted values; the first one is stored.
bool valueMatches(const std::string& values, const std::string& text) {
  // Splits on ';' and compares each piece with sameText. For "1;S;Sim" and "S": the piece "1"
  // fails, start moves to 2, and "S" matches. An empty list yields one empty piece, so it matches
  // only empty text.
  std::size_t start = 0;
  while (start <= values.size()) {
    const auto semi = values.find(';', start);
    const auto one =
        values.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (sameText(one, text)) return true;
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return false;
}

// The text before the first ';', or the whole string when there is none: "1;S;Sim" gives "1".
std::string firstValue(const std::string& values) {
  return values.substr(0, values.find(';'));
}

}  // namespace

// ---- DBText -------------------------------------------------------------------------------

DBText::DBText(Component* owner, std::string name) : Label(owner, std::move(name)) {
  setClassName("TDBText");
  // The caption follows the field's display text and is empty when there is no field.
  link_.onDataChange = [this] { setCaption(field() ? field()->displayText() : std::string()); };
}

// ---- DBEdit -------------------------------------------------------------------------------

DBEdit::DBEdit(Component* owner, std::string name) : Edit(owner, std::move(name)) {
  setClassName("TDBEdit");
  // A focused edit shows the editable form (`asText`), an unfocused one the display form.
  link_.onDataChange = [this] { showField(focused()); };
  link_.onUpdateData = [this] { field()->setAsText(text()); };
}

// `setModified(false)` comes after `setText`, so text set from the field never counts as a user
// change.
void DBEdit::showField(bool editText) {
  db::Field* f = field();
  std::string shown;
  if (f) shown = editText ? f->asText() : f->displayText();
  // What the field says replaces what was typed.
  setText(std::move(shown));
  setModified(false);
}

// Switches to the editable form and selects it all, so typing replaces the whole value.
void DBEdit::doEnter() {
  if (field()) showField(true);
  selectAll();
  Edit::doEnter();
}

void DBEdit::doExit() {
  // The typed text goes into the field before the exit handler runs; a refused value keeps
  // the focus here (the exception propagates to whoever moved it).
  link_.updateRecord();
  if (field()) showField(false);
  Edit::doExit();
}

void DBEdit::defaultKeyPress(char32_t& key) {
  // Escape discards the pending change through the link, and zeroing the key keeps the base
  // handling from seeing it.
  if (key == keys::Escape) {
    link_.reset();
    selectAll();
    key = 0;
    return;
  }
  Edit::defaultKeyPress(key);
}

bool DBEdit::insertChar(char32_t key) {
  db::Field* f = field();
  // The field-type filter runs before `link_.edit()`, so a refused character never puts the record
  // into edit mode.
  if (!f || !validChar(*f, key)) return false;
  if (!link_.edit()) return false;
  return Edit::insertChar(key);
}

void DBEdit::userChangedText(std::string text) {
  // When the record cannot be edited, the base handling is skipped and the change is dropped.
  if (!link_.edit()) return;
  link_.modified();
  Edit::userChangedText(std::move(text));
}

// ---- DBMemo -------------------------------------------------------------------------------

DBMemo::DBMemo(Component* owner, std::string name) : Memo(owner, std::move(name)) {
  setClassName("TDBMemo");
  link_.onDataChange = [this] { showField(); };
  link_.onUpdateData = [this] { field()->setAsText(text()); };
}

void DBMemo::showField() {
  // A memo always shows `asText`; unlike the edit, it has no separate display form.
  setText(field() ? field()->asText() : std::string());
  setModified(false);
}

void DBMemo::doExit() {
  link_.updateRecord();
  Memo::doExit();
}

void DBMemo::defaultKeyPress(char32_t& key) {
  if (key == keys::Escape) {
    link_.reset();
    key = 0;
    return;
  }
  Memo::defaultKeyPress(key);
}

// Unlike the edit, a memo applies no character filter by field type.
bool DBMemo::insertChar(char32_t key) {
  if (!field() || !link_.edit()) return false;
  return Memo::insertChar(key);
}

void DBMemo::userChangedText(std::string text) {
  if (!link_.edit()) return;
  link_.modified();
  Memo::userChangedText(std::move(text));
}

// ---- DBCheckBox ---------------------------------------------------------------------------

DBCheckBox::DBCheckBox(Component* owner, std::string name) : CheckBox(owner, std::move(name)) {
  setClassName("TDBCheckBox");
  link_.onDataChange = [this] { showField(); };
}

// No field gives Unchecked, a null value gives Grayed, and text in neither list also gives Grayed.
// The checked list is tried first, so a value in both lists shows Checked.
void DBCheckBox::showField() {
  db::Field* f = field();
  CheckState state = CheckState::Grayed;
  if (f && !f->isNull()) {
    const std::string text = f->asText();
    if (valueMatches(valueChecked_, text)) {
      state = CheckState::Checked;
    } else if (valueMatches(valueUnchecked_, text)) {
      state = CheckState::Unchecked;
    }
  } else if (!f) {
    state = CheckState::Unchecked;
  }
  // A changed state runs the click handler, as the toolkit's data-bound check box does.
  setState(state);
}

void DBCheckBox::toggle() {
  db::Field* f = field();
  // With no field, the box toggles as a plain check box only when it has no data source either; a
  // source whose field is missing ignores the click.
  if (!f) {
    if (!dataSource()) CheckBox::toggle();
    return;
  }
  if (!link_.edit()) return;
  CheckState next = CheckState::Checked;
  // Cycle: Unchecked goes to Grayed when allowed, otherwise to Checked; Checked goes to Unchecked;
  // Grayed goes to Checked.
  switch (state()) {
    case CheckState::Unchecked:
      next = allowGrayed() ? CheckState::Grayed : CheckState::Checked;
      break;
    case CheckState::Checked:
      next = CheckState::Unchecked;
      break;
    case CheckState::Grayed:
      next = CheckState::Checked;
      break;
  }
  // The value is stored at once; the record change then sets the state and runs the click
  // handler, so the handler sees the new value in the record.
  if (next == CheckState::Grayed) {
    // Grayed stores null, which `showField` reads back as Grayed.
    f->clear();
  } else {
    // Only the first accepted value is stored: with "1;S;Sim" the field gets "1".
    f->setAsText(firstValue(next == CheckState::Checked ? valueChecked_ : valueUnchecked_));
  }
  setState(next);
}

// ---- DBRadioGroup -------------------------------------------------------------------------

DBRadioGroup::DBRadioGroup(Component* owner, std::string name)
    : RadioGroup(owner, std::move(name)) {
  setClassName("TDBRadioGroup");
  link_.onDataChange = [this] { showField(); };
}

// Re-reads the field so the selection follows the new value list.
void DBRadioGroup::setValues(std::vector<std::string> values) {
  values_ = std::move(values);
  showField();
}

// A value-list entry wins, then the item caption. With items {"Yes","No"} and values {"Y"}: 0
// gives "Y", 1 gives "No", 5 gives "".
std::string DBRadioGroup::valueOf(int index) const {
  if (index < 0) return {};
  if (index < static_cast<int>(values_.size())) return values_[index];
  if (index < static_cast<int>(items().size())) return items()[index];
  return {};
}

void DBRadioGroup::showField() {
  int index = -1;
  if (db::Field* f = field(); f && !f->isNull()) {
    const std::string text = f->asText();
    // Searches from the end, so when two items share a value, the later item is selected.
    for (int i = static_cast<int>(items().size()) - 1; i >= 0; --i) {
      if (valueOf(i) == text) {
        index = i;
        break;
      }
    }
  }
  if (index == itemIndex()) return;
  // The record moves the selection without a click; the change handler still runs.
  inSetValue_ = true;
  try {
    setItemIndex(index);
  } catch (...) {
    inSetValue_ = false;
    throw;
  }
  inSetValue_ = false;
  if (onChange) onChange(*this);
}

void DBRadioGroup::userSelect(int index) {
  // A bound group refuses the pick when the record cannot be edited; an unbound group selects
  // freely.
  if (field() && !link_.edit()) return;
  if (index == itemIndex()) return;
  setItemIndex(index);
}

void DBRadioGroup::click() {
  // Runs the click handler, then writes the selected item's value only while the record is
  // editing. `onChange` runs even without a field.
  if (inSetValue_) return;
  Control::click();
  db::Field* f = field();
  if (f && itemIndex() >= 0 && link_.editing()) {
    // The flag blocks re-entry into this method while the field write is in progress.
    inSetValue_ = true;
    try {
      f->setAsText(valueOf(itemIndex()));
    } catch (...) {
      inSetValue_ = false;
      throw;
    }
    inSetValue_ = false;
  }
  if (onChange) onChange(*this);
}

// ---- DBLookupComboBox ---------------------------------------------------------------------

DBLookupComboBox::DBLookupComboBox(Component* owner, std::string name)
    : Control(owner, std::move(name)) {
  setClassName("TDBLookupComboBox");
  setColor(Color::Window);
  link_.onDataChange = [this] { showField(); };
  // A change in the list source rebuilds the items and re-resolves the shown text for the current
  // key.
  listLink_.onDataChange = [this] {
    changed(Property::Items);
    refreshText();
  };
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
  listLink_.setDataSource(source);
  listLink_.refresh();
}

void DBLookupComboBox::setKeyField(std::string name) {
  keyField_ = std::move(name);
  refreshText();
}

void DBLookupComboBox::setListField(std::string names) {
  listField_ = std::move(names);
  changed(Property::Items);
  refreshText();
}

namespace {
// The list field may name several fields separated by ';'; only the first is shown.
std::string firstName(const std::string& names) {
  return names.substr(0, names.find(';'));
}
}  // namespace

std::vector<std::string> DBLookupComboBox::listItems() const {
  std::vector<std::string> out;
  const int n = rowCount(listSource());
  const std::string shown = firstName(listField_);
  for (int i = 0; i < n; ++i) out.push_back(rowDisplayText(listSource(), i, shown));
  return out;
}

// Returns the key of the first row whose shown text matches, so duplicate texts resolve to the
// earliest row; nullopt when none match.
std::optional<Value> DBLookupComboBox::keyOf(std::string_view shownText) const {
  const auto items = listItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == shownText) return rowValue(listSource(), static_cast<int>(i), keyField_);
  }
  return std::nullopt;
}

void DBLookupComboBox::setKeyValue(const Value& key) {
  // A bound combo writes the key into the field and leaves `keyValue_` alone; an unbound combo
  // keeps the key itself.
  if (db::Field* f = field()) {
    if (!link_.edit()) return;
    f->setValue(key);
    return;
  }
  keyValue_ = key;
  refreshText();
}

void DBLookupComboBox::showField() {
  db::Field* f = field();
  keyValue_ = f ? f->value() : Value();
  refreshText();
}

// Shows the first list field of the first row whose key equals `keyValue_`. A null key, an empty
// key field or no matching row leaves the text empty.
void DBLookupComboBox::refreshText() {
  std::string shown;
  if (!keyValue_.isNull() && !keyField_.empty()) {
    const int n = rowCount(listSource());
    for (int i = 0; i < n; ++i) {
      if (rowValue(listSource(), i, keyField_) == keyValue_) {
        shown = rowDisplayText(listSource(), i, firstName(listField_));
        break;
      }
    }
  }
  setText(std::move(shown));
}

void DBLookupComboBox::userSelect(int index) {
  // An out-of-range index skips selection but still runs close-up; a refused edit returns before
  // click and close-up.
  if (onDropDown) onDropDown(*this);
  if (index >= 0 && index < rowCount(listSource())) {
    const Value key = rowValue(listSource(), index, keyField_);
    if (field()) {
      if (!link_.edit()) return;
      field()->setValue(key);
    } else {
      keyValue_ = key;
      refreshText();
    }
    click();
  }
  if (onCloseUp) onCloseUp(*this);
}

}  // namespace korva::ui
