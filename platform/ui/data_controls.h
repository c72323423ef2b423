#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/field_link.h"

namespace korva::db {
class DataSource;
class Field;
}  // namespace korva::db

namespace korva::ui {

// What every data-aware control offers: its data source and field.
class DataAware {
 public:
  virtual ~DataAware() = default;
  db::DataSource* dataSource() const { return link_.dataSource(); }
  void setDataSource(db::DataSource* source) {
    link_.setDataSource(source);
    link_.refresh();
  }
  const std::string& dataField() const { return link_.fieldName(); }
  void setDataField(std::string name) { link_.setFieldName(std::move(name)); }
  db::Field* field() const { return link_.field(); }
  FieldLink& dataLink() { return link_; }

 protected:
  FieldLink link_;
};

// A read-only label showing the field's display text.
class DBText : public Label, public DataAware {
 public:
  DBText(Component* owner, std::string name = {});
};

// A text box bound to a field. Typing puts the dataset into edit state and marks the link
// modified; the text is written into the field when the control is left (before the exit
// handler runs) or when the record is posted. A record change shows the field again: its
// display text, or its edit text while focused. Esc discards what was typed.
class DBEdit : public Edit, public DataAware {
 public:
  DBEdit(Component* owner, std::string name = {});
  void doEnter() override;
  void doExit() override;
  void defaultKeyPress(char32_t& key) override;

 protected:
  bool insertChar(char32_t key) override;
  void userChangedText(std::string text) override;

 private:
  void showField(bool editText);
};

// A multi-line text box bound to a field; as DBEdit.
class DBMemo : public Memo, public DataAware {
 public:
  DBMemo(Component* owner, std::string name = {});
  void doExit() override;
  void defaultKeyPress(char32_t& key) override;

 protected:
  bool insertChar(char32_t key) override;
  void userChangedText(std::string text) override;

 private:
  void showField();
};

// A check box storing one value when checked and another when unchecked ("1"/"0", "S"/"N").
// A value matching neither (or Null) shows the grayed state. When the record's value changes
// the box's state, its click handler runs, as in the toolkit. A user click writes the new
// value into the field at once, then runs the click handler.
class DBCheckBox : public CheckBox, public DataAware {
 public:
  DBCheckBox(Component* owner, std::string name = {});
  // Stored values; compared with the field's text, not case sensitive.
  const std::string& valueChecked() const { return valueChecked_; }
  void setValueChecked(std::string value) {
    valueChecked_ = std::move(value);
    showField();
  }
  const std::string& valueUnchecked() const { return valueUnchecked_; }
  void setValueUnchecked(std::string value) {
    valueUnchecked_ = std::move(value);
    showField();
  }
  void toggle() override;

 private:
  void showField();
  std::string valueChecked_ = "1";
  std::string valueUnchecked_ = "0";
};

// A radio group whose items store values (the captions themselves when no values are
// given). A user click writes the item's value into the field at once.
class DBRadioGroup : public RadioGroup, public DataAware {
 public:
  DBRadioGroup(Component* owner, std::string name = {});
  const std::vector<std::string>& values() const { return values_; }
  void setValues(std::vector<std::string> values);
  // The stored value of an item.
  std::string valueOf(int index) const;
  void userSelect(int index) override;
  // Runs the click handler and, while the record is being edited, stores the item's value.
  void click() override;

 private:
  void showField();
  std::vector<std::string> values_;
  bool inSetValue_ = false;
};

// A drop-down list fed by a second data source (the list): shows the list field of the list
// row whose key field equals the bound field; picking a row writes its key into the field.
class DBLookupComboBox : public Control, public DataAware {
 public:
  DBLookupComboBox(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }

  db::DataSource* listSource() const { return listLink_.dataSource(); }
  void setListSource(db::DataSource* source);
  const std::string& keyField() const { return keyField_; }
  void setKeyField(std::string name);
  // One field, or several separated by ';' (the first is the shown text).
  const std::string& listField() const { return listField_; }
  void setListField(std::string names);

  // The shown text of each list row, in list order.
  std::vector<std::string> listItems() const;
  // The key of the list row with this shown text; nullopt when none.
  std::optional<Value> keyOf(std::string_view shownText) const;
  // The key currently selected (the bound field's value when bound).
  Value keyValue() const { return keyValue_; }
  void setKeyValue(const Value& key);
  // The user picked list row `index`: the field takes its key, then the close-up handler.
  void userSelect(int index);

  NotifyEvent onCloseUp;
  NotifyEvent onDropDown;

 private:
  void showField();
  void refreshText();

  FieldLink listLink_;
  std::string keyField_;
  std::string listField_;
  Value keyValue_;
};

}  // namespace korva::ui
