#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/component.h"
#include "platform/ui/control.h"
#include "platform/ui/field_link.h"

namespace korva::ui {

class DBTableView;

// A column of a table-view grid: a component with its designed name, bound to a field, with
// an in-place editor.
class TableColumn : public Component {
 public:
  TableColumn(Component* owner, std::string name = {});
  ~TableColumn() override;

  DBTableView* view() const { return view_; }
  const std::string& fieldName() const { return fieldName_; }
  void setFieldName(std::string name);
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  const CellEditor& editor() const { return editor_; }
  void setEditor(CellEditor editor);
  bool visible() const { return visible_; }
  void setVisible(bool on);
  // Cells of this column accept typing (also needs the view's editing option).
  bool editing() const { return editing_; }
  void setEditing(bool on);
  int widthChars() const { return widthChars_; }
  void setWidthChars(int width);
  Color color() const { return color_; }
  void setColor(Color color);
  TextAlignment headerAlignment() const { return headerAlignment_; }
  void setHeaderAlignment(TextAlignment alignment);

  // The text of the cell in row `row` (0-based), after onGetDisplayText.
  std::string cellText(int row) const;

  // A typed or picked value is checked here before it is written: set `error` (and
  // `errorText`) to refuse it; the handler may also change the value.
  std::function<void(TableColumn& sender, Value& value, std::string& errorText, bool& error)>
      onValidate;
  std::function<void(TableColumn& sender, int row, std::string& text)> onGetDisplayText;
  std::function<void(TableColumn& sender)> onEditValueChanged;
  std::function<void(TableColumn& sender, int buttonIndex)> onButtonClick;

 private:
  friend class DBTableView;
  DBTableView* view_ = nullptr;
  std::string fieldName_;
  std::string caption_;
  CellEditor editor_;
  bool visible_ = true;
  bool editing_ = true;
  int widthChars_ = 0;
  Color color_ = Color::Default;
  TextAlignment headerAlignment_ = TextAlignment::Left;
};

// A table-view grid: rows of a dataset, columns with in-place editors. A value typed into a
// cell is validated by its column and written into the field at once (the dataset enters
// edit state); the row is posted when another row is chosen (by the dataset).
class DBTableView : public Control {
 public:
  DBTableView(Component* owner, std::string name = {});
  ~DBTableView() override;
  bool acceptsFocus() const override { return true; }
  bool wantsKey(KeyCode key) const override;

  db::DataSource* dataSource() const { return link_.dataSource(); }
  void setDataSource(db::DataSource* source);

  // Columns in display order.
  void addColumn(TableColumn& column);
  void removeColumn(TableColumn& column);
  const std::vector<TableColumn*>& columns() const { return columns_; }
  TableColumn* columnByField(std::string_view fieldName) const;

  bool editing() const { return editing_; }
  void setEditing(bool on);
  bool inserting() const { return inserting_; }
  void setInserting(bool on) { inserting_ = on; }
  bool deleting() const { return deleting_; }
  void setDeleting(bool on) { deleting_ = on; }
  bool showGroupBox() const { return groupBox_; }
  void setShowGroupBox(bool on) { groupBox_ = on; }

  int rowCount() const;
  int currentRow() const;
  void setCurrentRow(int row);
  TableColumn* focusedColumn() const { return focusedColumn_; }
  void setFocusedColumn(TableColumn* column);

  // Puts `text` into the focused row's cell of `column`: validation, then the field.
  // Returns false when the column refused it (its error text is shown as an error box by
  // the caller's user action).
  void editCell(TableColumn& column, std::string_view text);
  // Picks an item of the column's list editor by caption.
  void chooseCell(TableColumn& column, std::string_view caption);
  // Toggles a check cell.
  void toggleCell(TableColumn& column);

  // Keys pressed while a cell editor is active (Tab or Enter post the row in some grids).
  std::function<void(DBTableView& sender, TableColumn* column, KeyCode& key, ShiftState shift)>
      onEditKeyDown;
  NotifyEvent onFocusedRecordChanged;
  NotifyEvent onCellDblClick;

  void defaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  friend class TableColumn;
  void writeCell(TableColumn& column, Value value);
  SourceLink link_;
  std::vector<TableColumn*> columns_;
  TableColumn* focusedColumn_ = nullptr;
  bool editing_ = true;
  bool inserting_ = true;
  bool deleting_ = true;
  bool groupBox_ = true;
};

}  // namespace korva::ui
