#pragma once

// The top-level Qt window of one form of the model (private to the renderer).

#include <QWidget>
#include <unordered_map>

#include "platform/ui/component.h"

class QMenuBar;

namespace korva::ui {
class Control;
class Form;
}  // namespace korva::ui

namespace korva::qt {

class ControlView;
class MenuBarView;

class FormWindow : public QWidget {
 public:
  explicit FormWindow(ui::Form& form);
  ~FormWindow() override;

  // nullptr once the form is gone.
  ui::Form* form() const { return form_; }

  // The view of a control of this form; nullptr when it has none.
  ControlView* viewOf(const ui::Control* control) const;
  // The view of the control a widget belongs to (the widget or one of its parents).
  ControlView* viewForWidget(const QWidget* widget) const;
  // Creates the views of the control and everything inside it that are still missing.
  ControlView* ensureView(ui::Control& control);
  // The control went away (or left the form): drop its view and the views inside it.
  void dropView(ui::Control* control);
  void registerWidget(const QWidget* widget, ControlView* view);
  // The hidden parent of widgets not placed in a layout yet.
  QWidget* parking() const { return limbo_; }

  // Lays out the children of a container again (the form itself included).
  void relayout(ui::Control& container);
  // The Qt focus follows the control the model has the focus on.
  void syncFocus();
  // After a user action on this window: focus and the focused editor's selection as the
  // model left them.
  void afterAction();
  bool syncingFocus() const { return syncingFocus_ > 0; }
  // A click tried to move the focus to the widget and an exit handler refused: the click
  // itself must not act. Asking clears the note.
  void noteFocusRefused(QWidget* widget) { refusedFocus_ = widget; }
  bool focusWasRefused(const QWidget* widget);

  // The model showed or hid the form.
  void showForm();
  void hideForm();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void formChanged(ui::Property property);
  void placeOnScreen();
  void dropViewTree(ui::Control* control);

  ui::Form* form_;
  QWidget* area_ = nullptr;   // the form's client area
  QWidget* limbo_ = nullptr;  // hidden parking place of widgets between two parents
  MenuBarView* menuBar_ = nullptr;
  std::unordered_map<const ui::Control*, ControlView*> views_;
  std::unordered_map<const QWidget*, ControlView*> byWidget_;
  ui::Subscription subscription_;
  int syncingFocus_ = 0;
  const QWidget* refusedFocus_ = nullptr;
  bool placed_ = false;
};

}  // namespace korva::qt
