#pragma once

// The widget side of one control of the window model (private to the renderer).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

class QKeyEvent;

namespace korva::qt {

class FormWindow;

inline QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQt(const QString& text) {
  return text.toStdString();
}

// Keeps one widget in step with one control: model changes arrive through refresh(), user
// input goes back through the same calls an automation script makes (ui::input).
class ControlView : public QObject {
 public:
  ControlView(FormWindow& window, ui::Control& control);
  ~ControlView() override;

  // nullptr once the control is gone.
  ui::Control* control() const { return control_; }
  FormWindow& window() const { return window_; }
  // The widget placed in the parent's layout.
  QWidget* widget() const { return widget_; }
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* focusWidget() const { return widget_; }
  // Containers: the widget their children are laid out in.
  virtual QWidget* childArea() const { return nullptr; }
  // Whether the widget should take free space in the layout.
  virtual bool growsVertically() const { return false; }
  virtual bool growsHorizontally() const { return false; }

  // Shows the model's state: one property, or everything (Property::Name).
  virtual void refresh(ui::Property property);
  void refreshAll() { refresh(ui::Property::Name); }

  // A key pressed while this control has the focus; true when it was handled here.
  virtual bool keyPress(QKeyEvent* event);
  // The model moved the focus to this control; the widget has the Qt focus now.
  virtual void focusArrived() {}
  // After a user action: show the selection the model has (an edit entered from the
  // keyboard has its whole text selected), unless the person placed the caret.
  virtual void showSelection() {}
  // The control is gone: the view only waits to be deleted.
  void detach() { control_ = nullptr; }

 protected:
  void setWidget(QWidget* widget);
  // A press on the widget tried to take the focus and was refused (an exit handler said
  // no): the click that follows must not act. Asking clears the note.
  bool pressRefused() const;
  // Colours, font and the enabled state common to every kind.
  void refreshCommon(ui::Property property);
  // Whether this kind shows the window colour (input controls) or the button face.
  virtual bool isInput() const { return false; }

  FormWindow& window_;
  ui::Control* control_;
  QPointer<QWidget> widget_;
  ui::Subscription subscription_;
};

// Creates the view that fits the control's kind; the window owns it (Qt parent).
ControlView* createView(FormWindow& window, ui::Control& control);

// Runs one user action from a widget: ui::input calls, with what they refuse ignored (the
// widget is then shown as the model stands). Returns what the action returned.
bool userAction(const std::function<bool()>& action);

}  // namespace korva::qt
