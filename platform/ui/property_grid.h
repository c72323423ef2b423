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

class DBPropertyGrid;

// A row of a vertical property grid: a component with its designed name. Rows nest: a
// category row groups rows, and an editor row may have child rows (shown indented).
class PropertyRow : public Component {
 public:
  PropertyRow(Component* owner, std::string name = {});
  ~PropertyRow() override;

  DBPropertyGrid* grid() const { return grid_; }
  PropertyRow* parentRow() const { return parentRow_; }
  const std::vector<PropertyRow*>& children() const { return children_; }
  virtual bool isCategory() const { return false; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  bool visible() const { return visible_; }
  void setVisible(bool on);
  // Visible and every parent row visible.
  bool effectivelyVisible() const;
  bool expanded() const { return expanded_; }
  void setExpanded(bool on);
  // Header text colour (grey for a locked row).
  Color headerFontColor() const { return headerFontColor_; }
  void setHeaderFontColor(Color color);

 protected:
  void rowChanged(Property property);

 private:
  friend class DBPropertyGrid;
  DBPropertyGrid* grid_ = nullptr;
  PropertyRow* parentRow_ = nullptr;
  std::vector<PropertyRow*> children_;
  std::string caption_;
  bool visible_ = true;
  bool expanded_ = true;
  Color headerFontColor_ = Color::Default;
};

class CategoryRow : public PropertyRow {
 public:
  CategoryRow(Component* owner, std::string name = {});
  bool isCategory() const override { return true; }
};

// A row bound to a field of the grid's data source (or to none: a row whose text comes from
// its display-text handler).
class EditorRow : public PropertyRow {
 public:
  EditorRow(Component* owner, std::string name = {});

  const std::string& fieldName() const { return fieldName_; }
  void setFieldName(std::string name);
  const CellEditor& editor() const { return editor_; }
  void setEditor(CellEditor editor);

  // The editing option: off, the value cannot be changed at all.
  bool editing() const { return editing_; }
  void setEditing(bool on);
  // The editor is read-only (the buttons of a button editor still work).
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on);
  // Content text colour (grey for a locked row).
  Color fontColor() const { return fontColor_; }
  void setFontColor(Color color);
  // Buttons of a button editor.
  bool buttonEnabled(int index = 0) const;
  void setButtonEnabled(int index, bool on);
  void setButtonsEnabled(bool on);

  // The stored value (the field's, or the unbound row's own).
  Value value() const;
  // The text the cell shows: the editor's text for the value, then onGetDisplayText.
  std::string displayText() const;

  // The value is about to change: set `error` to refuse it (with `errorText`).
  std::function<void(EditorRow& sender, Value& value, std::string& errorText, bool& error)>
      onValidate;
  // The value changed (after it was written into the field).
  std::function<void(EditorRow& sender)> onEditValueChanged;
  std::function<void(EditorRow& sender, int buttonIndex)> onButtonClick;
  std::function<void(EditorRow& sender, std::string& text)> onGetDisplayText;

 private:
  friend class DBPropertyGrid;
  std::string fieldName_;
  CellEditor editor_;
  bool editing_ = true;
  bool readOnly_ = false;
  Color fontColor_ = Color::Default;
  std::vector<bool> buttonEnabled_;
  Value ownValue_;
};

// A vertical property grid over the current record of a data source: one row per setting,
// grouped under category rows that expand and collapse.
class DBPropertyGrid : public Control {
 public:
  DBPropertyGrid(Component* owner, std::string name = {});
  ~DBPropertyGrid() override;
  bool acceptsFocus() const override { return true; }
  bool wantsKey(KeyCode key) const override;

  db::DataSource* dataSource() const { return link_.dataSource(); }
  void setDataSource(db::DataSource* source);

  // Adds a row at the top level, or under `parent`.
  void addRow(PropertyRow& row, PropertyRow* parent = nullptr);
  void removeRow(PropertyRow& row);
  const std::vector<PropertyRow*>& rows() const { return rows_; }
  // Every row, depth first in display order.
  std::vector<PropertyRow*> allRows() const;
  EditorRow* rowByField(std::string_view fieldName) const;

  PropertyRow* focusedRow() const { return focusedRow_; }
  void setFocusedRow(PropertyRow* row);
  void fullExpand();
  void fullCollapse();

  // Changes a row's value as the user does: validation, the field, then the changed handler.
  void editRow(EditorRow& row, std::string_view text);
  void chooseRow(EditorRow& row, std::string_view caption);
  void toggleRow(EditorRow& row);
  void clickRowButton(EditorRow& row, int buttonIndex = 0);

  void defaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  friend class PropertyRow;
  friend class EditorRow;
  void writeRow(EditorRow& row, Value value);
  void rowRemoved(PropertyRow& row);
  SourceLink link_;
  std::vector<PropertyRow*> rows_;
  PropertyRow* focusedRow_ = nullptr;
};

}  // namespace korva::ui
