#include "editor/dependent_controls.h"

#include "platform/db/dataset.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

namespace {

// Input controls show their state by colour; buttons and labels do not.
bool painted(const ui::Control& control) {
  return dynamic_cast<const ui::Edit*>(&control) || dynamic_cast<const ui::ComboBox*>(&control) ||
         dynamic_cast<const ui::DBLookupComboBox*>(&control);
}

}  // namespace

DependentControls::DependentControls(Definition definition) : definition_(std::move(definition)) {}

void DependentControls::apply(bool on) {
  for (ui::Control* control : definition_.controls) {
    switch (definition_.mode) {
      case Mode::Enable:
        control->setEnabled(on);
        break;
      case Mode::Write:
        control->setReadOnly(!on);
        break;
      case Mode::Show:
        control->setVisible(on);
        break;
    }
    if (painted(*control)) control->setColor(on ? ui::Color::Window : definition_.offColor);
  }
  if (on || definition_.clearColumns.empty() || !definition_.record) return;
  db::Dataset* record = definition_.record->dataset();
  if (!record ||
      (record->state() != db::DatasetState::Edit && record->state() != db::DatasetState::Insert)) {
    return;
  }
  for (const auto& column : definition_.clearColumns) {
    db::Field& field = record->fieldByName(column);
    if (!field.isNull()) field.clear();
  }
}

void DependentControls::follow(ui::CheckBox& box, std::function<void(bool on)> more) {
  box.onClick = [this, &box, more = std::move(more)](ui::Component&) {
    apply(box.checked());
    if (more) more(box.checked());
  };
}

}  // namespace korva::editor
