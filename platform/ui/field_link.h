#pragma once

#include <functional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/cause.h"

namespace korva::ui {

// A link that hears everything the data source says (grids, list controls). As FieldLink, it
// shows a whole record (opened, moved, reset) as the record's doing, not the user's.
class SourceLink : public db::DataLink {
 public:
  std::function<void()> onActiveChange;
  std::function<void()> onDataSetChange;
  std::function<void(db::Field* field)> onRecordChange;
  std::function<void()> onEditingChange;
  std::function<void()> onUpdateData;

 protected:
  void activeChanged() override {
    CauseScope byRecord(Cause::Record);
    if (onActiveChange) onActiveChange();
  }
  void dataSetChanged() override {
    CauseScope byRecord(Cause::Record);
    if (onDataSetChange) onDataSetChange();
  }
  void recordChanged(db::Field* field) override {
    if (!onRecordChange) return;
    if (field) {
      onRecordChange(field);
      return;
    }
    CauseScope byRecord(Cause::Record);
    onRecordChange(field);
  }
  void editingChanged() override {
    if (onEditingChange) onEditingChange();
  }
  void updateData() override {
    if (onUpdateData) onUpdateData();
  }
};

// The link of a data-aware control to one field of a data source's dataset. It resolves the
// field by name when the dataset opens, tells the control when the field's value or the
// dataset's state changed, and asks it for its text when the record is about to be posted.
// Showing a whole record (opened, moved, reset, inserted) runs with the record's cause, so a
// data-bound box clicking then sets off looks only; a single field written keeps the cause of
// whoever wrote it.
class FieldLink : public db::DataLink {
 public:
  FieldLink() = default;

  const std::string& fieldName() const { return fieldName_; }
  void setFieldName(std::string name);
  // The bound field, or nullptr (no source, dataset closed, or no such column).
  db::Field* field() const { return dataSource() ? field_ : nullptr; }

  // The control may change the field now: the link is active, the field is writable and the
  // dataset is editing (or can be put into edit state by the data source).
  bool canModify() const;
  // Puts the dataset into edit state when it is browsing (the user starts typing). Returns
  // whether the dataset is editing now.
  bool edit();
  // The control's text differs from the field; updateRecord will write it.
  void modified() { modified_ = true; }
  bool isModified() const { return modified_; }
  // Writes the control's pending text into the field (on exit and before a post).
  void updateRecord();
  // Discards the control's pending text and shows the field again (Esc).
  void reset();
  // Resolves the field again and shows it (after the data source was changed).
  void refresh();

  // Control callbacks.
  std::function<void()> onDataChange;     // show the field's value
  std::function<void()> onUpdateData;     // write the control's value into the field
  std::function<void()> onEditingChange;  // the dataset entered or left edit/insert state
  std::function<void()> onActiveChange;   // opened, closed or rebound

 protected:
  void activeChanged() override;
  void dataSetChanged() override;
  void recordChanged(db::Field* field) override;
  void editingChanged() override;
  void updateData() override;

 private:
  void resolveField();
  void dataChange();

  std::string fieldName_;
  db::Field* field_ = nullptr;
  bool modified_ = false;
};

}  // namespace korva::ui
