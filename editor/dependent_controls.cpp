/*
 * Runs a DependentControls rule. apply always sets the looks of the listed controls and
 * property-grid rows, then asks writableRecord whether columns may be written, and only then
 * clears columns and calls the rule's own writes. The follow variants each install a handler on
 * the switch that works out the on state, calls apply with it, and then calls the optional extra
 * rule with the same state. Installing a handler replaces the one the switch had.
 */
#include "editor/dependent_controls.h"

#include "platform/db/dataset.h"
#include "platform/ui/cause.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

namespace {

// Input controls show their state by colour; buttons and labels do not.
bool painted(const ui::Control& control) {
  return dynamic_cast<const ui::Edit*>(&control) || dynamic_cast<const ui::ComboBox*>(&control) ||
         dynamic_cast<const ui::DBLookupComboBox*>(&control);
}

}  // namespace

DependentControls::DependentControls(Definition definition) : definition_(std::move(definition)) {}

db::Dataset* DependentControls::writableRecord() const {
  // The tests run in order: the user's cause, a bound data source, the named window on screen
  // (when one is named), then a dataset that is editing or inserting. Any failing test gives
  // nullptr, and apply then stops after the looks.
  if (!ui::causedByUser() || !definition_.record) return nullptr;
  if (definition_.writesWhileShown && !definition_.writesWhileShown->isShown()) return nullptr;
  db::Dataset* record = definition_.record->dataset();
  if (!record ||
      (record->state() != db::DatasetState::Edit && record->state() != db::DatasetState::Insert)) {
    return nullptr;
  }
  return record;
}

void DependentControls::apply(bool on) {
  for (ui::Control* control : definition_.controls) {
    switch (definition_.mode) {
      case Mode::Enable:
        control->setEnabled(on);
        break;
      case Mode::Write:
        // In Write mode only edits become read-only; every other control, a lookup combo for
        // example, is disabled instead.
        if (dynamic_cast<ui::Edit*>(control)) {
          control->setReadOnly(!on);
        } else {
          control->setEnabled(on);
        }
        break;
      case Mode::Show:
        control->setVisible(on);
        break;
    }
    // The colour follows the state in every mode, Show included, so a hidden control still gets
    // the off colour.
    if (painted(*control)) control->setColor(on ? ui::Color::Window : definition_.offColor);
  }
  for (ui::EditorRow* row : definition_.rows) {
    // Rows in Show mode only change visibility; their editing state and font colours stay as they
    // were.
    if (definition_.mode == Mode::Show) {
      row->setVisible(on);
      continue;
    }
    row->setEditing(on);
    row->setReadOnly(!on);
    row->setFontColor(on ? ui::Color::Default : ui::Color::MedGray);
    row->setHeaderFontColor(on ? ui::Color::Default : ui::Color::MedGray);
  }
  // Row buttons follow the state in every mode, Show included.
  for (ui::EditorRow* row : definition_.rowButtons) row->setButtonsEnabled(on);

  db::Dataset* record = writableRecord();
  if (!record) return;
  if (!on) {
    for (const auto& column : definition_.clearColumns) {
      db::Field& field = record->fieldByName(column);
      // A field that is already null is left alone.
      if (!field.isNull()) field.clear();
    }
  }
  // writes runs after the clearing, so it can put a value back into a column that was just
  // cleared.
  if (definition_.writes) definition_.writes(on, *record);
}

void DependentControls::follow(ui::CheckBox& box, std::function<void(bool on)> more) {
  // The handler keeps this object and the box by reference, so both must outlive the box's click
  // handler.
  box.onClick = [this, &box, more = std::move(more)](ui::Component&) {
    apply(box.checked());
    if (more) more(box.checked());
  };
}

void DependentControls::followEnabledAndChecked(ui::CheckBox& box,
                                                std::function<void(bool on)> more) {
  box.onClick = [this, &box, more = std::move(more)](ui::Component&) {
    // A box that is checked but disabled runs the rule off.
    const bool on = box.enabled() && box.checked();
    apply(on);
    if (more) more(on);
  };
}

void DependentControls::follow(const std::vector<ui::CheckBox*>& boxes, std::function<bool()> on,
                               std::function<void(bool on)> more) {
  auto handler = [this, on = std::move(on), more = std::move(more)](ui::Component&) {
    const bool state = on();
    apply(state);
    if (more) more(state);
  };
  // Each box gets a copy of the same handler; on() decides the state whichever box was clicked.
  for (ui::CheckBox* box : boxes) box->onClick = handler;
}

void DependentControls::follow(ui::RadioGroup& group, std::vector<bool> onByItem,
                               std::function<void(bool on)> more) {
  auto handler = [this, &group, table = std::move(onByItem),
                  more = std::move(more)](ui::Component&) {
    const int index = group.itemIndex();
    // With the table {false, true}, item 1 runs the rule on; item 0, no item (-1), or item 2 runs
    // it off.
    const bool state = index >= 0 && index < static_cast<int>(table.size()) && table[index];
    apply(state);
    if (more) more(state);
  };
  // A data-bound group reports the record's choices through its change handler only (and the
  // user's through both): one hook sees each choice once.
  if (dynamic_cast<ui::DBRadioGroup*>(&group)) {
    group.onChange = std::move(handler);
  } else {
    group.onClick = std::move(handler);
  }
}

}  // namespace korva::editor
