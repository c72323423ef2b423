/*
 * Columns keep their settings and report a property change only when a setter really changes a
 * value; each column and its view hold pointers to each other, and either destructor unlinks the
 * pair. The view reaches the dataset through its source link, whose callbacks turn dataset events
 * into change notifications. Editing, choosing and toggling a cell all focus the column, derive a
 * value and pass it to writeCell, which validates it, puts the dataset into edit state and writes
 * the field.
 */
#include "platform/ui/table_view.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

namespace korva::ui {

// ---- TableColumn --------------------------------------------------------------------------

TableColumn::TableColumn(Component* owner, std::string name) : Component(owner, std::move(name)) {
  setClassName("TDBTableColumn");
}

TableColumn::~TableColumn() {
  // Leaving the view here keeps its column list from holding a pointer to a destroyed column.
  beginDestroy();
  if (view_) view_->removeColumn(*this);
}

namespace {
template <class T>
bool assign(T& target, T value) {
  if (target == value) return false;
  target = std::move(value);
  return true;
}
}  // namespace

void TableColumn::setFieldName(std::string name) {
  if (assign(fieldName_, std::move(name))) changed(Property::Columns);
}

void TableColumn::setCaption(std::string caption) {
  if (assign(caption_, std::move(caption))) changed(Property::Caption);
}

void TableColumn::setEditor(CellEditor editor) {
  // Unlike the other setters, this one notifies on every call, even with an equal editor.
  editor_ = std::move(editor);
  changed(Property::Columns);
}

void TableColumn::setVisible(bool on) {
  if (assign(visible_, on)) changed(Property::Visible);
}

void TableColumn::setEditing(bool on) {
  if (assign(editing_, on)) changed(Property::ReadOnly);
}

void TableColumn::setWidthChars(int width) {
  if (assign(widthChars_, width)) changed(Property::Layout);
}

void TableColumn::setColor(Color color) {
  if (assign(color_, color)) changed(Property::Color);
}

void TableColumn::setHeaderAlignment(TextAlignment alignment) {
  if (assign(headerAlignment_, alignment)) changed(Property::Layout);
}

std::string TableColumn::cellText(int row) const {
  const db::DataSource* source = view_ ? view_->dataSource() : nullptr;
  // Text and memo columns show the field's own display text; other editor kinds turn the row's raw
  // value into text through the editor, for example a list caption.
  std::string text = editor_.kind == EditorKind::Text || editor_.kind == EditorKind::Memo
                         ? rowDisplayText(source, row, fieldName_)
                         : editor_.displayText(rowValue(source, row, fieldName_));
  // The handler gets the last word on the text; the cast is there because the handler takes a
  // non-const sender.
  if (onGetDisplayText) onGetDisplayText(const_cast<TableColumn&>(*this), row, text);
  return text;
}

// ---- DBTableView --------------------------------------------------------------------------

DBTableView::DBTableView(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TDBTableView");
  setColor(Color::Window);
  link_.onActiveChange = [this] { changed(Property::Data); };
  // A dataset-level change can move the current record, so the row position and the focused-record
  // handler are refreshed along with the data.
  link_.onDataSetChange = [this] {
    changed(Property::Data);
    changed(Property::CurrentRow);
    if (onFocusedRecordChanged) onFocusedRecordChanged(*this);
  };
  link_.onRecordChange = [this](db::Field*) { changed(Property::Data); };
}

DBTableView::~DBTableView() {
  beginDestroy();
  // Clearing the back pointers keeps the columns' destructors from calling back into this
  // destroyed view.
  for (TableColumn* column : columns_) column->view_ = nullptr;
  columns_.clear();
}

bool DBTableView::wantsKey(KeyCode key) const {
  switch (key) {
    case keys::Up:
    case keys::Down:
    case keys::Left:
    case keys::Right:
      return true;
    case keys::Tab:
    case keys::Return:
      // The cell editor takes Tab and Enter while the grid is editable.
      return editing_ && !readOnly();
    default:
      return false;
  }
}

void DBTableView::setDataSource(db::DataSource* source) {
  link_.setDataSource(source);
  changed(Property::Data);
}

void DBTableView::addColumn(TableColumn& column) {
  // Adding twice does nothing, a column moved from another view leaves it first, and the first
  // column added takes the focus.
  if (column.view_ == this) return;
  if (column.view_) column.view_->removeColumn(column);
  column.view_ = this;
  columns_.push_back(&column);
  if (!focusedColumn_) focusedColumn_ = &column;
  changed(Property::Columns);
}

void DBTableView::removeColumn(TableColumn& column) {
  if (column.view_ != this) return;
  column.view_ = nullptr;
  std::erase(columns_, &column);
  // When the focused column goes, focus falls back to the first remaining column, or to null when
  // none is left.
  if (focusedColumn_ == &column) focusedColumn_ = columns_.empty() ? nullptr : columns_.front();
  if (!destroying()) changed(Property::Columns);
}

TableColumn* DBTableView::columnByField(std::string_view fieldName) const {
  for (TableColumn* column : columns_) {
    if (sameText(column->fieldName(), fieldName)) return column;
  }
  return nullptr;
}

void DBTableView::setEditing(bool on) {
  if (on == editing_) return;
  editing_ = on;
  changed(Property::ReadOnly);
}

int DBTableView::rowCount() const {
  return ui::rowCount(dataSource());
}

int DBTableView::currentRow() const {
  return ui::currentRow(dataSource());
}

void DBTableView::setCurrentRow(int row) {
  db::Dataset* ds = link_.dataset();
  if (!ds || !ds->active() || row < 0 || row >= ds->recordCount()) return;
  // Rows are 0-based here and record numbers 1-based: row 0 becomes record 1. An out-of-range row
  // or an inactive dataset is ignored.
  ds->setRecNo(row + 1);
}

void DBTableView::setFocusedColumn(TableColumn* column) {
  // A column of another view is refused; null clears the focus.
  if (column && column->view_ != this) return;
  if (column == focusedColumn_) return;
  focusedColumn_ = column;
  changed(Property::CurrentColumn);
}

void DBTableView::writeCell(TableColumn& column, Value value) {
  std::string errorText;
  bool error = false;
  // The handler may change the value before it is written.
  if (column.onValidate) column.onValidate(column, value, errorText, error);
  // A refusal with no text still throws, with a default message.
  if (error) throw Error(errorText.empty() ? "Valor inválido" : errorText);
  db::Dataset* ds = link_.dataset();
  // An inactive dataset drops the value without any error, after validation already ran.
  if (!ds || !ds->active()) return;
  db::Field& field = ds->fieldByName(column.fieldName());
  // In browse state the data source is asked to edit; if that fails, nothing is written and the
  // changed handler does not run.
  if (ds->state() == db::DatasetState::Browse && !dataSource()->edit()) return;
  // Text goes through setAsText so the field does its own conversion; other values are set as they
  // are.
  if (value.isText()) {
    field.setAsText(value.textValue());
  } else {
    field.setValue(value);
  }
  if (column.onEditValueChanged) column.onEditValueChanged(column);
}

void DBTableView::editCell(TableColumn& column, std::string_view text) {
  setFocusedColumn(&column);
  writeCell(column, column.editor().parseTyped(text));
}

void DBTableView::chooseCell(TableColumn& column, std::string_view caption) {
  setFocusedColumn(&column);
  const auto value = column.editor().valueForCaption(caption);
  // An unknown caption throws and leaves the field unchanged.
  if (!value) throw Error("'" + std::string(caption) + "' não é um item da lista");
  writeCell(column, *value);
}

void DBTableView::toggleCell(TableColumn& column) {
  setFocusedColumn(&column);
  const CellEditor& editor = column.editor();
  const bool checked = editor.isChecked(rowValue(dataSource(), currentRow(), column.fieldName()));
  // The stored value of the current row is read; when the editor reports it checked,
  // uncheckedValue is written, otherwise checkedValue.
  writeCell(column, Value(checked ? editor.uncheckedValue : editor.checkedValue));
}

void DBTableView::defaultKeyDown(KeyCode& key, ShiftState shift) {
  if (focusedColumn_ && onEditKeyDown) {
    // The handler consumes a key by setting it to zero, which skips all default handling.
    onEditKeyDown(*this, focusedColumn_, key, shift);
    if (key == 0) return;
  }
  // A button editor's click key fires its first button.
  if (focusedColumn_ && focusedColumn_->editor().kind == EditorKind::Button &&
      ShortCut{key, shift} == focusedColumn_->editor().clickKey) {
    if (focusedColumn_->onButtonClick) focusedColumn_->onButtonClick(*focusedColumn_, 0);
    key = 0;
    return;
  }
  db::Dataset* ds = link_.dataset();
  std::vector<TableColumn*> visible;
  for (TableColumn* c : columns_) {
    if (c->visible()) visible.push_back(c);
  }
  const auto it = std::find(visible.begin(), visible.end(), focusedColumn_);
  // A focused column that is hidden or null counts as index 0.
  const auto index = it == visible.end() ? 0 : it - visible.begin();
  switch (key) {
    case keys::Up:
      if (ds && ds->active()) ds->prior();
      break;
    case keys::Down:
      if (ds && ds->active()) ds->next();
      break;
    case keys::Left:
      if (index > 0) setFocusedColumn(visible[index - 1]);
      break;
    case keys::Right:
    case keys::Tab:
      if (!visible.empty()) {
        if (index + 1 < static_cast<long>(visible.size())) {
          setFocusedColumn(visible[index + 1]);
        } else if (key == keys::Tab) {
          setFocusedColumn(visible.front());
        }
      }
      break;
    default:
      // Unhandled keys keep their code so that others still see them; handled keys are zeroed even
      // when nothing moved.
      return;
  }
  key = 0;
}

}  // namespace korva::ui
