/*
 * Backs a data-aware property grid with a tree of rows. Top-level rows live in rows_ and children
 * in their parent's children_; each row points back through grid_ and parentRow_. A row's value is
 * either its own ownValue_ or, when it names a field, that field of the data source's dataset.
 * Typing, choosing and toggling each focus the row, then go through writeRow: validate, store,
 * then call onEditValueChanged. defaultKeyDown clicks button editors by their key and moves the
 * focus with Up and Down.
 */
#include "platform/ui/property_grid.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

namespace korva::ui {

// ---- rows ---------------------------------------------------------------------------------

PropertyRow::PropertyRow(Component* owner, std::string name) : Component(owner, std::move(name)) {
  setClassName("TPropertyRow");
}

PropertyRow::~PropertyRow() {
  beginDestroy();
  // The row leaves the grid when it dies; its children are detached, not deleted.
  if (grid_) grid_->rowRemoved(*this);
}

void PropertyRow::rowChanged(Property property) {
  changed(property);
  // The grid repaints the row as well.
  if (grid_) grid_->changed(Property::Data);
}

void PropertyRow::setCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  rowChanged(Property::Caption);
}

void PropertyRow::setVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  rowChanged(Property::Visible);
}

bool PropertyRow::effectivelyVisible() const {
  // A row is hidden when it or any of its ancestors is hidden.
  for (const PropertyRow* r = this; r; r = r->parentRow_) {
    if (!r->visible_) return false;
  }
  return true;
}

void PropertyRow::setExpanded(bool on) {
  if (on == expanded_) return;
  expanded_ = on;
  rowChanged(Property::Expanded);
}

void PropertyRow::setHeaderFontColor(Color color) {
  if (color == headerFontColor_) return;
  headerFontColor_ = color;
  rowChanged(Property::Font);
}

CategoryRow::CategoryRow(Component* owner, std::string name) : PropertyRow(owner, std::move(name)) {
  setClassName("TPropertyCategoryRow");
}

EditorRow::EditorRow(Component* owner, std::string name) : PropertyRow(owner, std::move(name)) {
  setClassName("TPropertyEditorRow");
}

void EditorRow::setFieldName(std::string name) {
  if (name == fieldName_) return;
  fieldName_ = std::move(name);
  rowChanged(Property::Data);
}

void EditorRow::setEditor(CellEditor editor) {
  editor_ = std::move(editor);
  // resize keeps the existing flags. Added buttons start enabled, and flags past the new count are
  // dropped.
  buttonEnabled_.resize(editor_.buttons.size(), true);
  rowChanged(Property::Data);
}

void EditorRow::setEditing(bool on) {
  if (on == editing_) return;
  editing_ = on;
  rowChanged(Property::Enabled);
}

void EditorRow::setReadOnly(bool on) {
  if (on == readOnly_) return;
  readOnly_ = on;
  rowChanged(Property::ReadOnly);
}

void EditorRow::setFontColor(Color color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  rowChanged(Property::Font);
}

bool EditorRow::buttonEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(buttonEnabled_.size()) && buttonEnabled_[index];
}

void EditorRow::setButtonEnabled(int index, bool on) {
  if (index < 0) return;
  // Growing fills with true, so setting index 3 on an empty list leaves 0 to 2 enabled.
  if (index >= static_cast<int>(buttonEnabled_.size())) buttonEnabled_.resize(index + 1, true);
  if (buttonEnabled_[index] == on) return;
  buttonEnabled_[index] = on;
  rowChanged(Property::Enabled);
}

void EditorRow::setButtonsEnabled(bool on) {
  // Gives a row with no listed buttons one flag, for button 0.
  if (buttonEnabled_.empty())
    buttonEnabled_.resize(std::max<std::size_t>(1, editor_.buttons.size()), true);
  for (std::size_t i = 0; i < buttonEnabled_.size(); ++i) setButtonEnabled(static_cast<int>(i), on);
}

Value EditorRow::value() const {
  // Bound rows read their field on every call and give an empty Value when there is no source, no
  // active dataset, or no such field.
  if (fieldName_.empty()) return ownValue_;
  const DBPropertyGrid* g = grid();
  if (!g || !g->dataSource()) return {};
  db::Dataset* ds = g->dataSource()->dataset();
  if (!ds || !ds->active()) return {};
  db::Field* field = ds->findField(fieldName_);
  return field ? field->value() : Value();
}

std::string EditorRow::displayText() const {
  std::string text;
  const Value v = value();
  // Text editors on bound rows show the field's own display text; all other rows let the editor
  // format the value. onGetDisplayText may then rewrite either one.
  if (editor_.kind == EditorKind::Text && !fieldName_.empty() && grid() && grid()->dataSource()) {
    db::Dataset* ds = grid()->dataSource()->dataset();
    db::Field* field = ds && ds->active() ? ds->findField(fieldName_) : nullptr;
    text = field ? field->displayText() : std::string();
  } else {
    text = editor_.displayText(v);
  }
  if (onGetDisplayText) onGetDisplayText(const_cast<EditorRow&>(*this), text);
  return text;
}

// ---- grid ---------------------------------------------------------------------------------

DBPropertyGrid::DBPropertyGrid(Component* owner, std::string name)
    : Control(owner, std::move(name)) {
  setClassName("TDBPropertyGrid");
  setColor(Color::Window);
  link_.onActiveChange = [this] { changed(Property::Data); };
  link_.onDataSetChange = [this] { changed(Property::Data); };
  link_.onRecordChange = [this](db::Field*) { changed(Property::Data); };
}

DBPropertyGrid::~DBPropertyGrid() {
  beginDestroy();
  // Every row at any depth loses its grid pointer; parent links between rows stay.
  for (PropertyRow* row : allRows()) {
    row->grid_ = nullptr;
  }
  rows_.clear();
}

bool DBPropertyGrid::wantsKey(KeyCode key) const {
  return key == keys::Up || key == keys::Down || key == keys::Left || key == keys::Right;
}

void DBPropertyGrid::setDataSource(db::DataSource* source) {
  link_.setDataSource(source);
  changed(Property::Data);
}

void DBPropertyGrid::addRow(PropertyRow& row, PropertyRow* parent) {
  // A row already in this grid is removed first, so adding it again moves it to the end instead of
  // listing it twice.
  if (row.grid_) row.grid_->removeRow(row);
  row.grid_ = this;
  row.parentRow_ = parent;
  if (parent) {
    parent->children_.push_back(&row);
  } else {
    rows_.push_back(&row);
  }
  changed(Property::Items);
}

void DBPropertyGrid::rowRemoved(PropertyRow& row) {
  // Children are detached from the grid and their parent, so they drop out of allRows.
  for (PropertyRow* child : row.children_) {
    child->parentRow_ = nullptr;
    child->grid_ = nullptr;
  }
  row.children_.clear();
  if (row.parentRow_) {
    std::erase(row.parentRow_->children_, &row);
  } else {
    std::erase(rows_, &row);
  }
  // Clears the focus so it never points at a row that has left the grid.
  if (focusedRow_ == &row) focusedRow_ = nullptr;
  row.grid_ = nullptr;
  row.parentRow_ = nullptr;
  if (!destroying()) changed(Property::Items);
}

void DBPropertyGrid::removeRow(PropertyRow& row) {
  if (row.grid_ == this) rowRemoved(row);
}

namespace {
// Pre-order, parents before children, which is the order the rows appear in.
void collectRows(const std::vector<PropertyRow*>& rows, std::vector<PropertyRow*>& out) {
  for (PropertyRow* row : rows) {
    out.push_back(row);
    collectRows(row->children(), out);
  }
}
}  // namespace

std::vector<PropertyRow*> DBPropertyGrid::allRows() const {
  std::vector<PropertyRow*> out;
  collectRows(rows_, out);
  return out;
}

EditorRow* DBPropertyGrid::rowByField(std::string_view fieldName) const {
  for (PropertyRow* row : allRows()) {
    auto* editor = dynamic_cast<EditorRow*>(row);
    if (editor && sameText(editor->fieldName(), fieldName)) return editor;
  }
  return nullptr;
}

void DBPropertyGrid::setFocusedRow(PropertyRow* row) {
  // Rows of another grid are ignored; nullptr clears the focus.
  if (row && row->grid_ != this) return;
  if (row == focusedRow_) return;
  focusedRow_ = row;
  changed(Property::CurrentRow);
}

void DBPropertyGrid::fullExpand() {
  for (PropertyRow* row : allRows()) row->setExpanded(true);
}

void DBPropertyGrid::fullCollapse() {
  for (PropertyRow* row : allRows()) {
    // Only rows with children are collapsed, while fullExpand also marks leaf rows expanded.
    if (!row->children().empty()) row->setExpanded(false);
  }
}

void DBPropertyGrid::writeRow(EditorRow& row, Value value) {
  std::string errorText;
  bool error = false;
  // The validator can refuse the value: an Error is thrown before anything is written, with a
  // default text when it gave none.
  if (row.onValidate) row.onValidate(row, value, errorText, error);
  if (error) throw Error(errorText.empty() ? "Valor inválido" : errorText);
  if (row.fieldName().empty()) {
    row.ownValue_ = value;
    row.rowChanged(Property::Data);
  } else {
    db::Dataset* ds = dataSource() ? dataSource()->dataset() : nullptr;
    // With no active dataset the value is dropped without notice and onEditValueChanged does not
    // run.
    if (!ds || !ds->active()) return;
    db::Field& field = ds->fieldByName(row.fieldName());
    // A dataset in Browse state must enter edit first; if edit() fails, the write is abandoned the
    // same way.
    if (ds->state() == db::DatasetState::Browse && !dataSource()->edit()) return;
    // Every change in a cell is written into the record before the row's handler runs.
    if (value.isText()) {
      // Text goes through setAsText so the field converts it; other values are set as they are.
      field.setAsText(value.textValue());
    } else {
      field.setValue(value);
    }
  }
  if (row.onEditValueChanged) row.onEditValueChanged(row);
}

void DBPropertyGrid::editRow(EditorRow& row, std::string_view text) {
  setFocusedRow(&row);
  writeRow(row, row.editor().parseTyped(text));
}

void DBPropertyGrid::chooseRow(EditorRow& row, std::string_view caption) {
  setFocusedRow(&row);
  const auto value = row.editor().valueForCaption(caption);
  // An unknown caption throws after the focus has already moved to the row, but before any write.
  if (!value) throw Error("'" + std::string(caption) + "' não é um item da lista");
  writeRow(row, *value);
}

void DBPropertyGrid::toggleRow(EditorRow& row) {
  setFocusedRow(&row);
  const CellEditor& editor = row.editor();
  // Flips the state: a checked value writes uncheckedValue, anything else writes checkedValue.
  writeRow(row, Value(editor.isChecked(row.value()) ? editor.uncheckedValue : editor.checkedValue));
}

void DBPropertyGrid::clickRowButton(EditorRow& row, int buttonIndex) {
  setFocusedRow(&row);
  // A disabled button still takes the focus but does not call the handler.
  if (!row.buttonEnabled(buttonIndex)) return;
  if (row.onButtonClick) row.onButtonClick(row, buttonIndex);
}

void DBPropertyGrid::defaultKeyDown(KeyCode& key, ShiftState shift) {
  auto* editor = dynamic_cast<EditorRow*>(focusedRow_);
  // When the key matches a button editor's clickKey, button 0 is clicked and the key is consumed.
  if (editor && editor->editor().kind == EditorKind::Button &&
      ShortCut{key, shift} == editor->editor().clickKey) {
    clickRowButton(*editor, 0);
    key = 0;
    return;
  }
  if (key != keys::Up && key != keys::Down) return;
  std::vector<PropertyRow*> shown;
  // Shown rows are those visible with every ancestor visible and expanded.
  for (PropertyRow* row : allRows()) {
    bool open = row->effectivelyVisible();
    for (PropertyRow* p = row->parentRow(); open && p; p = p->parentRow()) open = p->expanded();
    if (open) shown.push_back(row);
  }
  if (shown.empty()) return;
  const auto it = std::find(shown.begin(), shown.end(), focusedRow_);
  // With no focused row the index is -1: Down gives 0, and Up gives max(-2, 0) = 0. Down on the
  // last row stays there.
  long index = it == shown.end() ? -1 : it - shown.begin();
  index = key == keys::Down ? std::min<long>(index + 1, static_cast<long>(shown.size()) - 1)
                            : std::max<long>(index - 1, 0);
  setFocusedRow(shown[index]);
  // Up and Down are consumed even when the focus could not move.
  key = 0;
}

}  // namespace korva::ui
