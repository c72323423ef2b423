/*
 * Lays out a labelled line of controls. Construction creates the caption label; each control added
 * later is parented to the same container and forced onto the label's line. The first control that
 * accepts focus becomes the label's focus control.
 */
#include "platform/ui/layout.h"

namespace korva::ui {

FieldRow::FieldRow(Control& container, std::string caption, std::string labelName)
    : container_(&container) {
  label_ = &create<Label>(owner(), std::move(labelName));
  label_->setCaption(std::move(caption));
  label_->setParent(container_);
}

Component* FieldRow::owner() const {
  // Designed components belong to the window, whichever panel shows them.
  if (Form* f = container_->form()) return f;
  return container_;
}

void FieldRow::place(Control& control, LayoutHint hint) {
  // Set whatever hint the caller passed, so no added control can start a new line.
  hint.sameLine = true;
  control.setLayout(hint);
  control.setParent(container_);
  // Only the first focus-accepting control is linked; later ones never replace it.
  if (!label_->focusControl() && control.acceptsFocus()) label_->setFocusControl(&control);
}

SpeedButton& FieldRow::addSearchButton(std::string name) {
  auto& button = add<SpeedButton>(std::move(name), {.widthChars = 3});
  button.setCaption("...");
  return button;
}

}  // namespace korva::ui
