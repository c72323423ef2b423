#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace korva::db {
class DataSource;
}

namespace korva::ui {

class MainMenu;

enum class CloseAction { None, Hide, Free, Minimize };
enum class BorderStyle { Sizeable, Single, Dialog, None };
enum class FormPosition { Default, ScreenCenter, OwnerFormCenter };

// A window. Show it modally (showModal runs a nested loop until it closes and returns its
// modal result) or not (show). Closing asks the close-query handler first, then the close
// handler decides what closing means (hide, free, nothing).
class Form : public Control {
 public:
  Form(Component* owner, std::string name = {});
  ~Form() override;
  bool isContainer() const override { return true; }
  bool isWindow() const override { return true; }

  // ---- showing and closing
  ModalResult showModal();
  void show();
  void hide();
  // Asks to close: a modal form gets the result Cancel and its loop closes it; a non-modal
  // form runs the close query and close handlers right away.
  void close();
  // Frees the form once the current user action has finished.
  void release();
  bool isModal() const { return modal_; }
  bool isShown() const { return visible(); }
  ModalResult modalResult() const { return modalResult_; }
  // A non-None result ends the modal loop, which then closes the form (unless the close
  // query refuses, which sets the result back to None).
  void setModalResult(ModalResult result);

  // ---- focus
  Control* activeControl() const { return activeControl_; }
  // Moves the focus: the old control's exit handling runs first (an exception from it keeps
  // the focus where it was and propagates), then the new control's enter handler. While the
  // form is not shown only the active control is remembered.
  void setActiveControl(Control* control);
  // The controls that can take the focus, in tab order (containers depth first).
  std::vector<Control*> tabOrderList() const;
  // Every control on the form in tab order, focusable or not (data-aware lookups use it).
  std::vector<Control*> allControlsInTabOrder() const;
  // The next (or previous) control after `current` that can take the focus, wrapping
  // around; `current` may be nullptr. Returns nullptr when none can.
  Control* findNextControl(Control* current, bool forward = true) const;
  // Moves the focus to the next control in tab order (Tab, and Enter in the framework).
  void selectNext(Control* current, bool forward = true);
  // Gives the focus to the first control that can take it.
  void selectFirst();

  // ---- keys
  // The form sees keys (down, press, up) before the focused control.
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool on) { keyPreview_ = on; }
  // Delivers a key to the focused control as the toolkit does: menu shortcuts (pop-up menus
  // of the control and its parents, then the main menu), dialog keys (Tab, Enter for the
  // default button, Esc for the cancel button) unless the control wants them, key down
  // (form first with key preview, then the control), key press for keys that produce a
  // character, key up. Exceptions propagate to the caller.
  void deliverKey(ShortCut key);
  // Delivers a typed character (key press only) to the focused control.
  void deliverChar(char32_t ch);

  // The Enter rule of the framework's windows, for their key-press handlers: in a classic
  // grid the next column (wrapping from the last to the first); in a memo that wants
  // returns nothing (when memoKeepsEnter); otherwise the key is swallowed and the focus
  // moves to the next control in tab order. Returns true when the key was Enter.
  bool enterActsAsTab(char32_t& key, bool memoKeepsEnter = true);

  // ---- window
  MainMenu* menu() const { return menu_; }
  void setMenu(MainMenu* menu) { menu_ = menu; }
  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
  FormPosition position() const { return position_; }
  void setPosition(FormPosition position) { position_ = position; }
  // The main record of the window: `@COLUMN` in automation scripts names the first control
  // in tab order bound to that column of this data source.
  db::DataSource* mainDataSource() const { return mainDataSource_; }
  void setMainDataSource(db::DataSource* source) { mainDataSource_ = source; }

  NotifyEvent onCreate;  // not run by the model: subclasses call it at the end of construction
  NotifyEvent onShow;
  NotifyEvent onHide;
  NotifyEvent onActivate;
  NotifyEvent onDeactivate;
  NotifyEvent onDestroy;
  std::function<void(Component& sender, CloseAction& action)> onClose;
  std::function<void(Component& sender, bool& canClose)> onCloseQuery;

  // Runs the close query handler; true when closing may go on.
  bool closeQuery();

 private:
  friend class Application;
  friend class Control;
  // A control left the form or is being destroyed: forget it as the active control.
  void controlGone(Control* control);
  bool closeModal();
  void showWindow();
  void applyFocusOnShow();
  void collect(const Control& parent, std::vector<Control*>& out, bool focusableOnly) const;

  bool modal_ = false;
  bool focusEntered_ = false;  // the active control's enter handler ran
  Control* exiting_ = nullptr;
  unsigned focusSerial_ = 0;
  bool keyPreview_ = false;
  ModalResult modalResult_ = ModalResult::None;
  Control* activeControl_ = nullptr;
  MainMenu* menu_ = nullptr;
  BorderStyle borderStyle_ = BorderStyle::Sizeable;
  FormPosition position_ = FormPosition::Default;
  db::DataSource* mainDataSource_ = nullptr;
};

}  // namespace korva::ui
