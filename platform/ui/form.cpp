/*
 * Runs a window's life cycle together with the application object. Creation and destruction are
 * reported to it, showing and hiding go through showWindow and hide, and closing runs the close
 * query and close handler before hiding or scheduling release. A modal show repeats the
 * presentation's modal loop until a result is set and closeModal lets the window go. Focus is
 * tracked by activeControl_ and focusEntered_, and a serial counter lets an exit handler's own
 * focus move win. deliverKey tries menu shortcuts, then dialog keys, then the key-down, key-press
 * and key-up handlers in that order.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"

namespace korva::ui {

Form::Form(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TForm");
  setVisible(false);
  setColor(Color::ButtonFace);
  Application::instance().formCreated(*this);
}

Form::~Form() {
  // onDestroy is skipped when destruction already began, and any exception from it is swallowed.
  if (!destroying() && onDestroy) {
    try {
      onDestroy(*this);
    } catch (...) {
      // A destructor cannot report; the form goes anyway.
    }
  }
  beginDestroy();
  Application::instance().formDestroyed(*this);
}

// ---- showing and closing ------------------------------------------------------------------

namespace {
// Hides a modal form however its loop ends (a result, or an exception unwinding).
class ModalScope {
 public:
  explicit ModalScope(Form& form) : form_(form) {}
  ~ModalScope() { form_.hide(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  Form& form_;
};
}  // namespace

ModalResult Form::showModal() {
  // A form that is already visible, or already inside showModal, cannot be shown modally.
  if (visible() || modal_) throw Error("Não é possível exibir como modal uma janela visível");
  modal_ = true;
  modalResult_ = ModalResult::None;
  ModalResult result = ModalResult::None;
  {
    struct ResetModal {
      Form& f;
      ~ResetModal() { f.modal_ = false; }
    } resetModal{*this};
    // scope is destroyed before resetModal, so on return or on an exception the form is hidden
    // while modal_ is still true, and modal_ is cleared last.
    ModalScope scope(*this);
    showWindow();
    auto& app = Application::instance();
    for (;;) {
      // The loop is skipped when a result is already set, for example when the show handler called
      // close.
      if (modalResult_ == ModalResult::None) app.windows().runModalLoop(*this);
      if (modalResult_ == ModalResult::None) {
        // The presentation gave up on the loop (nothing left to drive it): end as cancelled.
        modalResult_ = ModalResult::Cancel;
        break;
      }
      // closeModal resets the result to None when the close is refused, so the loop waits for
      // another result.
      if (closeModal()) break;
    }
    result = modalResult_;
  }
  return result;
}

void Form::show() {
  if (visible()) {
    Application::instance().formShown(*this);  // to the front
    return;
  }
  showWindow();
}

void Form::showWindow() {
  auto& app = Application::instance();
  setVisible(true);
  app.formShown(*this);
  if (onShow) onShow(*this);
  if (!visible()) return;  // the show handler closed it again
  app.runUserAction([this] { applyFocusOnShow(); });
  app.activateFront();
}

void Form::applyFocusOnShow() {
  // A control that was already entered keeps the focus. Otherwise the stored control is used if it
  // can still take focus, else the first control in tab order. activeControl_ is cleared first so
  // that setActiveControl does not see the same control and skip its enter.
  if (activeControl_ && focusEntered_) return;
  Control* target = activeControl_ && activeControl_->canFocus() ? activeControl_ : nullptr;
  if (!target) target = findNextControl(nullptr, true);
  activeControl_ = nullptr;
  focusEntered_ = false;
  if (target) setActiveControl(target);
}

void Form::hide() {
  if (!visible()) return;
  setVisible(false);
  auto& app = Application::instance();
  app.formHidden(*this);
  // onHide runs as a user action, after the application has been told.
  if (onHide) app.runUserAction([this] { onHide(*this); });
}

void Form::close() {
  // A modal form only gets the Cancel result here; the modal loop then runs the close query
  // through closeModal.
  if (modal_) {
    setModalResult(ModalResult::Cancel);
    return;
  }
  if (!closeQuery()) return;
  CloseAction action = CloseAction::Hide;
  if (onClose) onClose(*this, action);
  switch (action) {
    case CloseAction::None:
      return;
    case CloseAction::Hide:
    case CloseAction::Minimize:
      hide();
      return;
    case CloseAction::Free:
      hide();
      // Free hides the form first, then leaves freeing to the application's scheduled release.
      release();
      return;
  }
}

bool Form::closeQuery() {
  bool canClose = true;
  if (onCloseQuery) onCloseQuery(*this, canClose);
  return canClose;
}

bool Form::closeModal() {
  CloseAction action = CloseAction::None;
  // A close query that refuses with an exception (a message, then Abort) keeps the window
  // open like a plain refusal; the exception is handled as at the top of a user action.
  Application::instance().runUserAction([&] {
    if (closeQuery()) {
      action = CloseAction::Hide;
      if (onClose) onClose(*this, action);
    }
  });
  // The action stays None when the query refused or threw, or when the close handler set None. The
  // cleared result is announced as a property change, and the modal loop keeps going.
  if (action == CloseAction::None) {
    modalResult_ = ModalResult::None;
    changed(Property::ModalResult);
    return false;
  }
  if (action == CloseAction::Free) release();
  return true;
}

void Form::release() {
  Application::instance().scheduleRelease(*this);
}

void Form::setModalResult(ModalResult result) {
  if (result == modalResult_) return;
  modalResult_ = result;
  changed(Property::ModalResult);
}

// ---- focus --------------------------------------------------------------------------------

void Form::setActiveControl(Control* control) {
  if (control == activeControl_) return;
  if (control && control->form() != this) throw Error("O controle não pertence a esta janela");
  // While the form is hidden, the control is only remembered, not entered; applyFocusOnShow enters
  // it when the form is shown.
  if (!visible()) {
    activeControl_ = control;
    focusEntered_ = false;
    changed(Property::Focus);
    return;
  }
  Control* old = activeControl_;
  const unsigned serial = ++focusSerial_;
  // The old control is exited only if it was entered and is not already inside its own exit. If
  // doExit calls setActiveControl, focusSerial_ changes and this call returns, leaving the inner
  // choice in place.
  if (old && focusEntered_ && exiting_ != old) {
    struct ExitScope {
      Form& f;
      Control* previous;
      ~ExitScope() { f.exiting_ = previous; }
    } scope{*this, exiting_};
    exiting_ = old;
    old->doExit();
    // The exit handler moved the focus somewhere itself: that wins.
    if (serial != focusSerial_) return;
  }
  activeControl_ = control;
  focusEntered_ = control != nullptr;
  changed(Property::Focus);
  if (control) control->doEnter();
}

void Form::controlGone(Control* control) {
  // Focus is dropped when the gone control is the active control or any of its parents. No change
  // is announced while the form itself is being destroyed.
  for (Control* c = activeControl_; c; c = c->parent()) {
    if (c == control) {
      activeControl_ = nullptr;
      focusEntered_ = false;
      if (!destroying()) changed(Property::Focus);
      return;
    }
  }
}

void Form::collect(const Control& parent, std::vector<Control*>& out, bool focusableOnly) const {
  for (Control* c : parent.tabList()) {
    // Only controls with a tab stop that can and do accept focus are listed. Containers are
    // searched either way, so a container that takes no focus still contributes its children.
    if (!focusableOnly || (c->tabStop() && c->canFocus())) {
      if (!focusableOnly || c->acceptsFocus()) out.push_back(c);
    }
    if (c->isContainer()) collect(*c, out, focusableOnly);
  }
}

std::vector<Control*> Form::tabOrderList() const {
  std::vector<Control*> out;
  collect(*this, out, true);
  return out;
}

std::vector<Control*> Form::allControlsInTabOrder() const {
  std::vector<Control*> out;
  collect(*this, out, false);
  return out;
}

Control* Form::findNextControl(Control* current, bool forward) const {
  const auto list = tabOrderList();
  if (list.empty()) return nullptr;
  const auto it = std::find(list.begin(), list.end(), current);
  // A current control that is not in the list, nullptr included, gives the first or last control.
  // Indices wrap: with three controls, forward from index 2 gives 0 and backward from 0 gives 2. A
  // list of one gives nullptr.
  if (it == list.end()) return forward ? list.front() : list.back();
  const auto n = static_cast<long>(list.size());
  auto index = it - list.begin();
  index = forward ? (index + 1) % n : (index + n - 1) % n;
  Control* next = list[index];
  return next == current ? nullptr : next;
}

void Form::selectNext(Control* current, bool forward) {
  if (Control* next = findNextControl(current, forward)) setActiveControl(next);
}

void Form::selectFirst() {
  if (Control* first = findNextControl(nullptr, true)) setActiveControl(first);
}

// ---- keys ---------------------------------------------------------------------------------

namespace {
// Searches depth first in child order, not tab order, and returns the first visible, enabled
// default or cancel button.
Button* findButton(const Control& parent, bool wantDefault) {
  for (Control* c : parent.controls()) {
    if (auto* b = dynamic_cast<Button*>(c)) {
      if ((wantDefault ? b->isDefault() : b->isCancel()) && b->visible() && b->effectivelyEnabled())
        return b;
    }
    if (c->isContainer()) {
      if (Button* inner = findButton(*c, wantDefault)) return inner;
    }
  }
  return nullptr;
}
}  // namespace

void Form::deliverKey(ShortCut shortCut) {
  Control* target = activeControl_ ? activeControl_ : this;
  // 1. Menu shortcuts: pop-up menus of the control and its parents, then the main menu.
  for (Control* c = target; c; c = c->parent()) {
    if (c->popupMenu()) {
      if (MenuItem* item = c->popupMenu()->findShortCut(shortCut)) {
        item->click();
        return;
      }
    }
  }
  if (menu_) {
    if (MenuItem* item = menu_->findShortCut(shortCut)) {
      item->click();
      return;
    }
  }
  KeyCode key = shortCut.key;
  const ShiftState shift = shortCut.shift;
  // 2. Dialog keys, unless the control handles the key itself.
  if (!target->wantsKey(key) && !has(shift, ShiftState::Alt)) {
    if (key == keys::Tab && !has(shift, ShiftState::Ctrl)) {
      // From the form itself nullptr is passed, so Tab goes to the first control and Shift+Tab to
      // the last.
      selectNext(target == this ? nullptr : target, !has(shift, ShiftState::Shift));
      return;
    }
    // Return on a button is left to that button rather than clicking the default button.
    if (key == keys::Return && !dynamic_cast<Button*>(target)) {
      if (Button* b = findButton(*this, true)) {
        b->click();
        return;
      }
    }
    if (key == keys::Escape) {
      if (Button* b = findButton(*this, false)) {
        b->click();
        return;
      }
    }
  }
  // 3. Key down: the form first with key preview, then the control. As in the toolkit,
  // zeroing the key here does not stop the character that the key types.
  const char32_t ch = keyChar(shortCut);
  // The character is computed before any handler runs. A handler may set key to zero to skip the
  // later key-down steps.
  if (keyPreview_ && onKeyDown && target != this) onKeyDown(*this, key, shift);
  if (key && target->onKeyDown) target->onKeyDown(*target, key, shift);
  if (key) target->defaultKeyDown(key, shift);
  // 4. Key press.
  if (ch) deliverChar(ch);
  // 5. Key up.
  KeyCode up = shortCut.key;
  // Key up reads the active control again, because earlier handlers may have moved the focus, and
  // it uses the original key.
  Control* upTarget = activeControl_ ? activeControl_ : this;
  if (keyPreview_ && onKeyUp && upTarget != this) onKeyUp(*this, up, shift);
  if (up && upTarget->onKeyUp) upTarget->onKeyUp(*upTarget, up, shift);
}

void Form::deliverChar(char32_t ch) {
  Control* target = activeControl_ ? activeControl_ : this;
  if (keyPreview_ && onKeyPress && target != this) onKeyPress(*this, ch);
  // Either handler may zero the character to stop the later steps.
  if (ch && target->onKeyPress) target->onKeyPress(*target, ch);
  if (ch) target->defaultKeyPress(ch);
}

bool Form::enterActsAsTab(char32_t& key, bool memoKeepsEnter) {
  // Only Return is handled; false leaves every other key untouched.
  if (key != keys::Return) return false;
  Control* current = activeControl_;
  if (auto* grid = dynamic_cast<DBGrid*>(current)) {
    const int count = grid->columnCount();
    // In a grid, Enter moves to the next column and wraps: with 4 columns, index 3 goes to 0. The
    // key is consumed even when there are no columns.
    if (count > 0) grid->setSelectedIndex((grid->selectedIndex() + 1) % count);
    key = 0;
    return true;
  }
  if (auto* memo = dynamic_cast<Memo*>(current); memo && memoKeepsEnter && memo->wantReturns()) {
    // A memo that wants returns gets true with key left as it is, so Return still reaches the
    // memo.
    return true;
  }
  key = 0;
  selectNext(current, true);
  return true;
}

}  // namespace korva::ui
