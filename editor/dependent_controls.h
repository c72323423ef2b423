#pragma once

// A switch of the editor (a check box or a radio group) and the controls it switches. The rule
// runs when the user changes the switch, when a data-bound switch changes because the record
// changed (its click handler runs then too), and when the show procedure re-derives it.
// Switched on, the controls are enabled (or writable, or shown) with the window colour;
// switched off, disabled (or read-only, or hidden) with the button-face colour, or the menu
// colour where a tab says so; optionally the dependent columns are cleared while the record is
// being edited.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/ui/controls.h"

namespace korva::editor {

class DependentControls {
 public:
  enum class Mode { Enable, Write, Show };

  struct Definition {
    std::vector<ui::Control*> controls{};
    Mode mode = Mode::Enable;
    ui::Color offColor = ui::Color::ButtonFace;
    // Columns of `record` cleared when switched off while the record is edited.
    std::vector<std::string> clearColumns{};
    db::DataSource* record = nullptr;
  };

  explicit DependentControls(Definition definition);

  // Runs the rule with the switch on or off.
  void apply(bool on);
  // Makes the check box's click run the rule with its state, then `more` (the switch's own
  // further rule, if any).
  void follow(ui::CheckBox& box, std::function<void(bool on)> more = {});

 private:
  Definition definition_;
};

}  // namespace korva::editor
