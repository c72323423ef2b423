#pragma once

#include <string>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace korva::ui {

// Builds one line of a Rows container: a caption label, then the controls added to it,
// side by side ("Transportadora" [code] [...] [description]). Components are owned by the
// container's form and keep the names given (the designed names).
//
//   FieldRow row(*tab, "Transportadora", "Label12");
//   auto& code = row.add<DBEdit>("DBEdit5");
//   row.add<SpeedButton>("SpeedButton5").setCaption("...");
//   row.add<DBText>("DBText3").setLayout({.sameLine = true, .stretch = true});
class FieldRow {
 public:
  FieldRow(Control& container, std::string caption, std::string labelName = {});

  Label& label() { return *label_; }

  // Creates a control on this line.
  template <class C>
  C& add(std::string name, LayoutHint hint = {}) {
    C& control = create<C>(owner(), std::move(name));
    place(control, hint);
    return control;
  }

  // A small search button ("...") beside the previous control.
  SpeedButton& addSearchButton(std::string name);

 private:
  Component* owner() const;
  void place(Control& control, LayoutHint hint);

  Control* container_;
  Label* label_;
};

}  // namespace korva::ui
