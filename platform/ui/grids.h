#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/field_link.h"

namespace korva::ui {

struct GridColumn {
  std::string fieldName{};
  std::string title{};  // the field name when empty
  int widthChars = 0;
  bool visible = true;
  bool readOnly = false;
  TextAlignment alignment = TextAlignment::Left;
  TextAlignment titleAlignment = TextAlignment::Left;
  Color color = Color::Default;
};

// The classic data grid: a row per record, a column per field, the current row following
// the dataset's current record. Without columns it shows every field of the dataset.
class DBGrid : public Control {
 public:
  DBGrid(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  bool wantsKey(KeyCode key) const override;

  db::DataSource* dataSource() const { return link_.dataSource(); }
  void setDataSource(db::DataSource* source);

  // The designed columns; empty: every field of the dataset.
  void setColumns(std::vector<GridColumn> columns);
  // The columns shown now (designed, or built from the dataset's fields).
  std::vector<GridColumn> columns() const;
  int columnCount() const { return static_cast<int>(columns().size()); }
  // Index of the column bound to this field (not case sensitive); -1 when none.
  int columnOf(std::string_view fieldName) const;

  // The current column (the toolkit's SelectedIndex).
  int selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int index);
  std::string selectedField() const;

  // Every row of the dataset, counted (not fetched) while it fetches on demand.
  int rowCount() const;
  // The rows in memory: fewer than rowCount() while rows are still to be fetched. Views that
  // scroll show these and ask for more as they reach the end.
  int fetchedRowCount() const;
  bool canFetchMore() const;
  // Fetches the next packet of rows; tells nobody (the view asking adds the rows itself).
  void fetchMore();
  // 0-based current row (the dataset's current record); -1 when none.
  int currentRow() const;
  // Moves the dataset to row `row` (0-based), with its scroll events.
  void setCurrentRow(int row);
  std::string cellText(int row, int column) const;

  // Read-only: no typing into cells (the editing option off has the same effect).
  bool editing() const { return editing_; }
  void setEditing(bool on) { editing_ = on; }
  bool rowSelect() const { return rowSelect_; }
  void setRowSelect(bool on);
  bool showTitles() const { return titles_; }
  void setShowTitles(bool on) { titles_ = on; }
  bool showIndicator() const { return indicator_; }
  void setShowIndicator(bool on) { indicator_ = on; }

  // Types into the current cell: puts the dataset into edit state and writes the field.
  void editCell(std::string_view text);
  // The user clicked a column title.
  void userTitleClick(int column);

  std::function<void(Component& sender, const GridColumn& column)> onTitleClick;
  std::function<void(Component& sender, const GridColumn& column)> onCellClick;
  NotifyEvent onColEnter;
  NotifyEvent onColExit;

  void defaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  SourceLink link_;
  std::vector<GridColumn> designed_;
  int selectedIndex_ = 0;
  bool editing_ = true;
  bool rowSelect_ = false;
  bool titles_ = true;
  bool indicator_ = true;
};

}  // namespace korva::ui
