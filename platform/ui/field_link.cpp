/*
 * Keeps a control's bound field pointer and pending-edit flag in step with the data source's
 * notifications, and turns those notifications into the control's callbacks. Every path that shows
 * the field goes through dataChange, which clears the pending flag first. So a refresh, reset or
 * record change drops typed text that updateRecord has not yet written.
 */
#include "platform/ui/field_link.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/cause.h"

namespace korva::ui {

void FieldLink::setFieldName(std::string name) {
  // The same name again neither resolves nor reshows the field.
  if (name == fieldName_) return;
  fieldName_ = std::move(name);
  resolveField();
  dataChange();
}

void FieldLink::resolveField() {
  field_ = nullptr;
  db::Dataset* ds = dataset();
  // The pointer stays nullptr while the dataset is closed or the name is empty, so each call
  // resolves the field from scratch.
  if (ds && ds->active() && !fieldName_.empty()) field_ = ds->findField(fieldName_);
}

bool FieldLink::canModify() const {
  return field_ && !field_->readOnly() && dataset() &&
         dataset()->state() != db::DatasetState::Inactive;
}

bool FieldLink::edit() {
  if (!canModify()) return false;
  if (editing()) return true;
  return dataSource()->edit();
}

void FieldLink::updateRecord() {
  if (!modified_) return;
  // The flag is cleared even when no field is bound, so the pending text is dropped.
  if (field_ && onUpdateData) onUpdateData();
  modified_ = false;
}

void FieldLink::reset() {
  dataChange();
}

void FieldLink::refresh() {
  resolveField();
  dataChange();
}

void FieldLink::dataChange() {
  modified_ = false;
  if (onDataChange) onDataChange();
}

void FieldLink::activeChanged() {
  CauseScope byRecord(Cause::Record);
  resolveField();
  if (onActiveChange) onActiveChange();
  dataChange();
}

void FieldLink::dataSetChanged() {
  CauseScope byRecord(Cause::Record);
  // A reopen with another statement may bring other field objects.
  resolveField();
  dataChange();
}

void FieldLink::recordChanged(db::Field* field) {
  // nullptr means the whole record changed; a change to a different field is ignored.
  if (field == nullptr) {
    CauseScope byRecord(Cause::Record);
    dataChange();
  } else if (field == field_) {
    // One field written: by whoever wrote it (a user's click, a rule the user set off).
    dataChange();
  }
}

void FieldLink::editingChanged() {
  if (onEditingChange) onEditingChange();
}

void FieldLink::updateData() {
  updateRecord();
}

}  // namespace korva::ui
