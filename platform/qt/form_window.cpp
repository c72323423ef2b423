#include "platform/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/layout.h"
#include "platform/qt/menu_views.h"
#include "platform/qt/palette.h"
#include "platform/qt/renderer.h"
#include "platform/qt/view.h"
#include "platform/qt/views.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"

namespace korva::qt {

FormWindow::FormWindow(ui::Form& form) : QWidget(nullptr, Qt::Window), form_(&form) {
  setObjectName(toQt(form.name()));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  if (ui::MainMenu* menu = form.menu()) {
    auto* bar = new QMenuBar(this);
    box->setMenuBar(bar);
    menuBar_ = new MenuBarView(*bar, *menu, this);
  }
  area_ = new QWidget(this);
  box->addWidget(area_, 1);
  // Created before any view: views park their widgets here until the layout places them.
  limbo_ = new QWidget(this);
  limbo_->hide();

  subscription_ =
      form.subscribe([this](ui::Component&, ui::Property property) { formChanged(property); });
  setWindowTitle(toQt(form.caption()));
  applyColors(*this, form, false);
  relayout(form);
}

FormWindow::~FormWindow() {
  subscription_.reset();
}

ControlView* FormWindow::viewOf(const ui::Control* control) const {
  const auto it = views_.find(control);
  return it == views_.end() ? nullptr : it->second;
}

ControlView* FormWindow::viewForWidget(const QWidget* widget) const {
  for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    const auto it = byWidget_.find(w);
    if (it != byWidget_.end()) return it->second;
  }
  return nullptr;
}

void FormWindow::registerWidget(const QWidget* widget, ControlView* view) {
  if (view) {
    byWidget_[widget] = view;
  } else {
    byWidget_.erase(widget);
  }
}

ControlView* FormWindow::ensureView(ui::Control& control) {
  if (ControlView* view = viewOf(&control)) return view;
  ControlView* view = createView(*this, control);
  views_[&control] = view;
  if (view->childArea()) relayout(control);
  return view;
}

void FormWindow::dropView(ui::Control* control) {
  const auto it = views_.find(control);
  if (it == views_.end()) return;
  ControlView* view = it->second;
  views_.erase(it);
  for (auto w = byWidget_.begin(); w != byWidget_.end();) {
    w = w->second == view ? byWidget_.erase(w) : std::next(w);
  }
  // Widgets of controls that live on keep their views, parked until placed again.
  if (QWidget* area = view->childArea()) {
    for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (byWidget_.count(child)) child->setParent(limbo_);
    }
  }
  if (view->widget()) view->widget()->hide();
  view->detach();
  // Deleted from the event loop: this may run inside the view's own notification.
  view->deleteLater();
}

void FormWindow::relayout(ui::Control& container) {
  if (!form_) return;
  QWidget* area = nullptr;
  ControlView* containerView = nullptr;
  if (&container == form_) {
    area = area_;
  } else {
    containerView = viewOf(&container);
    if (!containerView) return;
    if (dynamic_cast<PageControlView*>(containerView)) {
      containerView->refresh(ui::Property::Items);
      return;
    }
    // A page not shown yet gets its widgets when it is.
    if (auto* sheet = dynamic_cast<TabSheetView*>(containerView); sheet && !sheet->realized()) {
      return;
    }
    area = containerView->childArea();
  }
  if (!area) return;
  // Widgets whose controls moved elsewhere wait in the parking place for their new parent.
  for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const auto it = byWidget_.find(child);
    if (it == byWidget_.end() || !it->second) continue;
    ui::Control* control = it->second->control();
    if (!control || control->parent() != &container) child->setParent(limbo_);
  }
  layoutChildren(*this, container, *area);
  // Captions find their controls once those have widgets.
  for (ui::Control* child : container.controls()) {
    if (auto* label = dynamic_cast<LabelView*>(viewOf(child)))
      label->refresh(ui::Property::Caption);
  }
}

void FormWindow::syncFocus() {
  if (!form_ || !isVisible()) return;
  ControlView* view = viewOf(form_->activeControl());
  QWidget* target = view ? view->focusWidget() : nullptr;
  bool arrived = false;
  ++syncingFocus_;
  if (target && target->isVisible()) {
    // QWidget::focusWidget() is the window's focus child, also while another window (a
    // message box) is the active one.
    if (focusWidget() != target) {
      target->setFocus(Qt::OtherFocusReason);
      arrived = true;
      // On a long page the field that takes the focus scrolls into view.
      for (QWidget* w = target->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
          scroll->ensureWidgetVisible(target);
          break;
        }
      }
    }
  } else if (QWidget* focus = focusWidget()) {
    focus->clearFocus();
  }
  --syncingFocus_;
  if (arrived) view->focusArrived();
}

void FormWindow::afterAction() {
  if (!form_) return;
  syncFocus();
  if (ControlView* view = viewOf(form_->activeControl())) view->showSelection();
}

bool FormWindow::focusWasRefused(const QWidget* widget) {
  if (!widget || refusedFocus_ != widget) return false;
  refusedFocus_ = nullptr;
  return true;
}

void FormWindow::formChanged(ui::Property property) {
  using P = ui::Property;
  switch (property) {
    case P::Destroyed:
      form_ = nullptr;
      hide();
      deleteLater();
      return;
    case P::Caption:
      setWindowTitle(toQt(form_->caption()));
      return;
    case P::Children:
      relayout(*form_);
      return;
    case P::Focus:
      syncFocus();
      return;
    case P::Color:
    case P::Font:
      applyColors(*this, *form_, false);
      return;
    case P::Enabled:
      area_->setEnabled(form_->enabled());
      return;
    default:
      return;
  }
}

void FormWindow::placeOnScreen() {
  adjustSize();
  QSize size = sizeHint().expandedTo(minimumSizeHint());
  if (form_->width() > 0 && form_->height() > 0) {
    const int avg = fontMetrics().averageCharWidth();
    const QSize design(form_->width() * std::max(avg, 5) / 5,
                       form_->height() * fontMetrics().height() / 13);
    size = size.expandedTo(design);
  }
  // An empty or nearly empty window still opens as a window one can see and move.
  size = size.expandedTo(QSize(charsWidth(*this, 40), fontMetrics().height() * 8));
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  size = size.boundedTo(available.size() * 9 / 10);
  resize(size);

  QRect around = available;
  if (form_->position() != ui::FormPosition::ScreenCenter) {
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this) {
      around = owner->frameGeometry();
    }
  }
  QRect frame(QPoint(), size);
  frame.moveCenter(around.center());
  frame.moveTop(std::max(frame.top(), available.top()));
  frame.moveLeft(std::max(frame.left(), available.left()));
  move(frame.topLeft());

  switch (form_->borderStyle()) {
    case ui::BorderStyle::Dialog:
    case ui::BorderStyle::Single:
      setFixedSize(size);
      break;
    case ui::BorderStyle::None:
      setWindowFlag(Qt::FramelessWindowHint, true);
      break;
    case ui::BorderStyle::Sizeable:
      break;
  }
}

void FormWindow::showForm() {
  if (!form_) return;
  setWindowTitle(toQt(form_->caption()));
  // Modality is fixed before the window appears.
  setWindowModality(form_->isModal() ? Qt::ApplicationModal : Qt::NonModal);
  if (!placed_) {
    placeOnScreen();
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  syncFocus();
}

void FormWindow::hideForm() {
  hide();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!form_) return;
  auto& app = ui::Application::instance();
  // The close button of a window behind the one in front brings it forward first (only
  // possible while no modal window is open).
  if (app.activeForm() != form_ && !form_->isModal()) {
    app.formShown(*form_);
    app.activateFront();
  }
  userAction([&] { return ui::input::close(*form_); });
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && form_ && form_->isShown()) {
    auto& app = ui::Application::instance();
    bool modalOpen = false;
    for (ui::Form* open : app.openForms()) modalOpen = modalOpen || open->isModal();
    // A person switched between windows: the model's window in front follows.
    if (!modalOpen && app.activeForm() != form_) {
      app.formShown(*form_);
      app.activateFront();
    }
    const bool handled = QWidget::event(event);
    syncFocus();
    return handled;
  }
  return QWidget::event(event);
}

}  // namespace korva::qt
