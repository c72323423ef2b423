#pragma once

// A switch of the editor (a check box, several boxes acting alike, or a radio group) and the
// controls or property-grid rows it switches. The rule runs when the user changes the switch,
// when a data-bound switch changes because the record changed (its click handler runs then
// too), and when the show procedure re-derives it.
//
// Switched on, the controls are enabled (or writable, or shown) with the window colour and the
// rows editable with normal text; switched off, disabled (or read-only, or hidden) with the
// button-face colour, or the menu colour where a tab says so, and the rows locked with grey
// text. Those are looks, set whoever runs the rule. Columns are written only when the user set
// the rule off (ui::causedByUser) and the record is being edited: a rule run by the record
// (show, renew, a box following the record) leaves the record as stored.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace korva::db {
class Dataset;
}

namespace korva::ui {
class EditorRow;
}

namespace korva::editor {

class DependentControls {
 public:
  // Write: edits become writable or read-only; the other controls (their buttons) are
  // enabled or disabled with them.
  enum class Mode { Enable, Write, Show };

  struct Definition {
    std::vector<ui::Control*> controls{};
    Mode mode = Mode::Enable;
    ui::Color offColor = ui::Color::ButtonFace;
    // Property-grid rows: editable with normal text, or locked (read-only, grey); in Show mode
    // shown or hidden instead.
    std::vector<ui::EditorRow*> rows{};
    // Property-grid rows whose cell buttons are enabled while on.
    std::vector<ui::EditorRow*> rowButtons{};
    // Columns of `record` cleared when switched off.
    std::vector<std::string> clearColumns{};
    // The rule's other column writes (a default when switched on, a value when off, ...).
    std::function<void(bool on, db::Dataset& record)> writes{};
    db::DataSource* record = nullptr;
    // Columns are written only while this window is on screen; nullptr: whenever the user acts.
    const ui::Form* writesWhileShown = nullptr;
  };

  explicit DependentControls(Definition definition);

  // Runs the rule with the switch on or off: the looks always, the writes on the user's cause.
  void apply(bool on);
  // Makes the check box's click run the rule with its state, then `more` (the switch's own
  // further rule, if any).
  void follow(ui::CheckBox& box, std::function<void(bool on)> more = {});
  // The rule is on exactly when the box is enabled and checked (a box that depends on another
  // one's switch), then `more`.
  void followEnabledAndChecked(ui::CheckBox& box, std::function<void(bool on)> more = {});
  // One handler for several boxes: a click of any of them runs the rule with `on()`.
  void follow(const std::vector<ui::CheckBox*>& boxes, std::function<bool()> on,
              std::function<void(bool on)> more = {});
  // A radio group with a state table: the rule is on while the chosen item's entry is true (no
  // item, or one past the table, is off). Runs on the user's choice and on the record's.
  void follow(ui::RadioGroup& group, std::vector<bool> onByItem,
              std::function<void(bool on)> more = {});

 private:
  // The record when the rule may write columns now: the user's cause, the record editing.
  db::Dataset* writableRecord() const;

  Definition definition_;
};

}  // namespace korva::editor
