/*
 * Keeps one FormWindow per model form and watches every event of the application through a single
 * application-wide event filter. Key presses, focus arrivals and context-menu requests aimed at a
 * widget inside a form window are turned into model actions: keys go to the widget's control view
 * or to the form as a stroke, focus moves are asked of the model, and a right click opens the
 * nearest control's popup menu. The windows live in a map keyed by form address, with guarded
 * pointers, so a window deleted elsewhere or a reused address is noticed when next looked up.
 */
#include "platform/qt/renderer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/menu_views.h"
#include "platform/qt/view.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"

namespace korva::qt {

namespace {
// The renderer built last; only that renderer's destructor clears it, so instance() returns
// nullptr after it goes.
Renderer* current = nullptr;

FormWindow* formWindowOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  auto* window = dynamic_cast<FormWindow*>(widget->window());
  // Widgets outside a FormWindow, or in one no longer bound to a form, are left to Qt.
  return window && window->form() ? window : nullptr;
}
}  // namespace

Renderer::Renderer() {
  current = this;
  qApp->installEventFilter(this);
}

Renderer::~Renderer() {
  if (qApp) qApp->removeEventFilter(this);
  // A QPointer reads null once Qt has deleted its window, and deleting null does nothing, so
  // windows already gone are skipped.
  for (auto& [form, window] : windows_) delete window.data();
  if (current == this) current = nullptr;
}

Renderer* Renderer::instance() {
  return current;
}

FormWindow* Renderer::windowFor(ui::Form& form, bool create) {
  auto it = windows_.find(&form);
  // A window whose form went (and whose address a new form took) is not this form's.
  if (it != windows_.end() && (!it->second || it->second->form() != &form)) {
    windows_.erase(it);
    it = windows_.end();
  }
  if (it != windows_.end()) return it->second;
  if (!create) return nullptr;
  auto* window = new FormWindow(form);
  windows_[&form] = window;
  return window;
}

void Renderer::formShown(ui::Form& form) {
  if (FormWindow* window = windowFor(form, true)) window->showForm();
}

void Renderer::formHidden(ui::Form& form) {
  if (FormWindow* window = windowFor(form, false)) window->hideForm();
}

bool Renderer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return keyPress(watched, event);
    case QEvent::FocusIn:
      focusIn(watched, event);
      return false;
    case QEvent::ContextMenu:
      return contextMenu(watched, event);
    default:
      return false;
  }
}

bool Renderer::keyPress(QObject* watched, QEvent* event) {
  FormWindow* window = formWindowOf(watched);
  if (!window) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Only the first delivery counts: Qt hands a key its receiver ignored on to the parents.
  const QWidget* focus = QApplication::focusWidget();
  if (focus ? widget != focus : widget != window) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  ControlView* view = window->viewForWidget(widget);
  // A view bound to a control decides for itself; its answer becomes the filter's, and true keeps
  // the key from the widget.
  if (view && view->control()) return view->keyPress(key);
  const KeyStroke stroke = keyStroke(*key);
  // A key that makes no stroke (a lone modifier, say) is left to Qt.
  if (stroke.empty()) return false;
  deliverStroke(*window, stroke);
  return true;
}

void Renderer::focusIn(QObject* watched, QEvent* event) {
  FormWindow* window = formWindowOf(watched);
  if (!window || window->syncingFocus()) return;
  ui::Form* form = window->form();
  ControlView* view = window->viewForWidget(static_cast<QWidget*>(watched));
  ui::Control* control = view ? view->control() : nullptr;
  if (!control || control == form->activeControl()) return;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  // Focus that comes back with the window's activation or as a popup closes is no move by the
  // person, so the model is not asked.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    // A click (or a caption's accelerator) moves the focus as the model allows: the exit
    // handler of the control that had it may refuse.
    userAction([&] { return ui::input::focus(*control); });
    // The action may take the form away, so the window's form is checked before the refusal is
    // noted.
    if (window->form() && !control->focused()) {
      window->noteFocusRefused(static_cast<QWidget*>(watched));
    }
  }
  // Runs on every path past the early returns, including the ones where the model was not asked.
  window->afterAction();
}

bool Renderer::contextMenu(QObject* watched, QEvent* event) {
  FormWindow* window = formWindowOf(watched);
  if (!window) return false;
  ControlView* view = window->viewForWidget(static_cast<QWidget*>(watched));
  // From the control up through its parents, the nearest one with a popup menu wins, so a
  // container's menu also serves children that have none.
  for (ui::Control* c = view ? view->control() : nullptr; c; c = c->parent()) {
    if (ui::PopupMenu* menu = c->popupMenu()) {
      execPopupMenu(*menu, static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  return false;
}

}  // namespace korva::qt
