#pragma once

// The Qt windows of the model's forms (private to the presentation).

#include <QObject>
#include <QPointer>
#include <unordered_map>

namespace korva::ui {
class Form;
}

namespace korva::qt {

class FormWindow;

// Creates a window for each form the model shows and routes keyboard and focus events of
// those windows to the model.
class Renderer : public QObject {
 public:
  Renderer();
  ~Renderer() override;

  // The renderer of the installed presentation; nullptr when none is installed.
  static Renderer* instance();

  // The window of a form; created on first use when `create` is set.
  FormWindow* windowFor(ui::Form& form, bool create);
  void formShown(ui::Form& form);
  void formHidden(ui::Form& form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPress(QObject* watched, QEvent* event);
  void focusIn(QObject* watched, QEvent* event);
  bool contextMenu(QObject* watched, QEvent* event);

  std::unordered_map<const ui::Form*, QPointer<FormWindow>> windows_;
};

}  // namespace korva::qt
