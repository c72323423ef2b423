/*
 * Implements the data grid on top of a SourceLink to a data source. The link's callbacks turn
 * dataset events into property-change notifications that views react to. The column list is
 * rebuilt on every call, from the designed columns or else from the active dataset's fields, so
 * every column lookup works on a fresh copy. Rows are never stored here: counts, the current row,
 * fetching and cell text all go to the dataset through its data source. Key handling either moves
 * the selected column or moves the dataset's current record.
 */
#include "platform/ui/grids.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/cell_editor.h"

namespace korva::ui {

DBGrid::DBGrid(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TDBGrid");
  setColor(Color::Window);
  // Activating or closing the dataset changes which fields exist, so both the column set and the
  // data are reported as changed.
  link_.onActiveChange = [this] {
    changed(Property::Columns);
    changed(Property::Data);
  };
  // A dataset-wide change such as a scroll or a refresh changes both the shown contents and which
  // row is current.
  link_.onDataSetChange = [this] {
    changed(Property::Data);
    changed(Property::CurrentRow);
  };
  // A change to one record only invalidates the shown data; the field pointer passed in is
  // ignored.
  link_.onRecordChange = [this](db::Field*) { changed(Property::Data); };
}

// Claiming these keys keeps them with the grid's own defaultKeyDown; Tab, Enter and Esc are not
// claimed, so the form's dialog-key handling still gets them.
bool DBGrid::wantsKey(KeyCode key) const {
  return key == keys::Up || key == keys::Down || key == keys::Left || key == keys::Right ||
         key == keys::Home || key == keys::End;
}

void DBGrid::setDataSource(db::DataSource* source) {
  link_.setDataSource(source);
  changed(Property::Columns);
  changed(Property::Data);
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
  designed_ = std::move(columns);
  // An index past the new list is reset to 0, not clamped to the last column: index 4 with three
  // new columns becomes 0. Setting an empty list always resets to 0.
  if (selectedIndex_ >= static_cast<int>(designed_.size())) selectedIndex_ = 0;
  changed(Property::Columns);
}

// The result is a new vector on each call. A synthesized column takes the field name as its title
// and keeps every other GridColumn default. With no active dataset it is empty.
std::vector<GridColumn> DBGrid::columns() const {
  if (!designed_.empty()) return designed_;
  std::vector<GridColumn> out;
  db::Dataset* ds = link_.dataset();
  if (!ds || !ds->active()) return out;
  for (const auto& field : ds->fields()) {
    GridColumn column;
    column.fieldName = field->name();
    column.title = field->name();
    out.push_back(std::move(column));
  }
  return out;
}

int DBGrid::columnOf(std::string_view fieldName) const {
  const auto list = columns();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (sameText(list[i].fieldName, fieldName)) return static_cast<int>(i);
  }
  return -1;
}

void DBGrid::setSelectedIndex(int index) {
  // With no columns (none designed and no active dataset) the request is ignored. Clamping makes
  // moves past either end no-ops: index -1 becomes 0, so Left on the first column changes nothing
  // and fires no events. onColExit runs before the index changes, so it still sees the old column.
  const int count = columnCount();
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  if (index == selectedIndex_) return;
  if (onColExit) onColExit(*this);
  selectedIndex_ = index;
  changed(Property::CurrentColumn);
  if (onColEnter) onColEnter(*this);
}

std::string DBGrid::selectedField() const {
  const auto list = columns();
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(list.size())) return {};
  return list[selectedIndex_].fieldName;
}

int DBGrid::rowCount() const {
  return ui::rowCount(dataSource());
}

int DBGrid::fetchedRowCount() const {
  db::Dataset* ds = link_.dataset();
  return ds && ds->active() ? ds->fetchedCount() : 0;
}

bool DBGrid::canFetchMore() const {
  db::Dataset* ds = link_.dataset();
  return ds && ds->active() && !ds->allFetched();
}

void DBGrid::fetchMore() {
  db::Dataset* ds = link_.dataset();
  // fetchThrough takes a 0-based row index. With N rows in memory (0..N-1), N is the first missing
  // row, so this asks the dataset to fetch at least one more.
  if (ds && ds->active()) ds->fetchThrough(ds->fetchedCount());
}

int DBGrid::currentRow() const {
  return ui::currentRow(dataSource());
}

void DBGrid::setCurrentRow(int row) {
  db::Dataset* ds = link_.dataset();
  // fetchThrough fails when the row lies past the end; the current record then stays where it is.
  // setRecNo is 1-based, so row 0 becomes record 1.
  if (!ds || !ds->active() || !ds->fetchThrough(row)) return;
  ds->setRecNo(row + 1);
}

std::string DBGrid::cellText(int row, int column) const {
  const auto list = columns();
  if (column < 0 || column >= static_cast<int>(list.size())) return {};
  return rowDisplayText(dataSource(), row, list[column].fieldName);
}

void DBGrid::setRowSelect(bool on) {
  if (on == rowSelect_) return;
  rowSelect_ = on;
  changed(Property::Layout);
}

// Nothing happens without an active dataset or a field for the selected column. In Browse state
// the data source must first enter edit; if that is refused, the text is dropped. In any other
// state the field is written directly.
void DBGrid::editCell(std::string_view text) {
  db::Dataset* ds = link_.dataset();
  if (!ds || !ds->active()) return;
  db::Field* field = ds->findField(selectedField());
  if (!field) return;
  if (ds->state() == db::DatasetState::Browse && !dataSource()->edit()) return;
  field->setAsText(text);
}

void DBGrid::userTitleClick(int column) {
  const auto list = columns();
  if (column < 0 || column >= static_cast<int>(list.size())) return;
  if (onTitleClick) onTitleClick(*this, list[column]);
}

void DBGrid::defaultKeyDown(KeyCode& key, ShiftState shift) {
  db::Dataset* ds = link_.dataset();
  // Ctrl+Home/End (or Home/End on a grid that selects whole rows) go to the first/last record;
  // Home/End otherwise go to the first/last column.
  const bool toRecord = rowSelect_ || has(shift, ShiftState::Ctrl);
  // Handled keys fall through to the reset of key below; any other key returns untouched so the
  // caller's handling goes on.
  switch (key) {
    case keys::Home:
      if (!toRecord)
        setSelectedIndex(0);
      else if (ds && ds->active())
        ds->first();
      break;
    case keys::End:
      if (!toRecord)
        setSelectedIndex(columnCount() - 1);
      else if (ds && ds->active())
        ds->last();
      break;
    case keys::Up:
      if (ds && ds->active()) ds->prior();
      break;
    case keys::Down:
      if (ds && ds->active()) ds->next();
      break;
    case keys::Left:
      // Clamping in setSelectedIndex makes Left on column 0 a no-op and Right on the last column a
      // no-op.
      setSelectedIndex(selectedIndex_ - 1);
      break;
    case keys::Right:
      setSelectedIndex(selectedIndex_ + 1);
      break;
    default:
      return;
  }
  // The key counts as consumed even when nothing moved, for example Up with no dataset.
  key = 0;
}

}  // namespace korva::ui
