/*
 * Qt views for panels, group boxes, tool bars, bevels, tab sheets, page controls, tab strips and
 * unknown kinds. The `growsVertically` and `growsHorizontally` answers tell the window's layout
 * where space can go, and a container grows when a visible child does. Child changes are handed to
 * `window_.relayout`. Page controls hold the sheets' own widgets in a QTabWidget, while tab strips
 * hold only captions. On both, tab-bar clicks are caught by an event filter and sent to the model
 * through `userAction`. The display is then resynchronized from the model, so a refused change
 * leaves the old tab showing.
 */
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/views.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"

namespace korva::qt {

namespace {

// A visible child aligned to Client counts as growing in either direction. Hidden children, and
// children without a view, are skipped.
bool anyChildGrows(FormWindow& window, const ui::Control& container, bool vertical) {
  for (ui::Control* child : container.controls()) {
    if (!child->visible()) continue;
    if (child->align() == ui::Align::Client) return true;
    ControlView* view = window.viewOf(child);
    if (!view) continue;
    if (vertical ? view->growsVertically() : view->growsHorizontally()) return true;
  }
  return false;
}

}  // namespace

// ---- panels, group boxes, tool bars --------------------------------------------------------

ContainerView::ContainerView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  // Group boxes get a QGroupBox for their title; other containers get a plain frame.
  if (dynamic_cast<ui::GroupBox*>(&control)) {
    setWidget(new QGroupBox);
  } else {
    auto* frame = new QFrame;
    if (dynamic_cast<ui::ToolBar*>(&control)) {
      // A tool bar is set off from the window's content by a line under it.
      frame->setFrameShape(QFrame::StyledPanel);
      frame->setFrameShadow(QFrame::Raised);
    }
    setWidget(frame);
  }
  refreshAll();
}

bool ContainerView::growsVertically() const {
  // A tool bar never grows vertically, whatever its children do.
  if (dynamic_cast<ui::ToolBar*>(control_)) return false;
  return anyChildGrows(window_, *control_, true);
}

// Group boxes, panels and tool bars span their line.
bool ContainerView::growsHorizontally() const {
  return true;
}

void ContainerView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  if (auto* box = qobject_cast<QGroupBox*>(widget_.data())) {
    // Only a group box shows a caption.
    if (property == P::Name || property == P::Caption) box->setTitle(toQt(control_->caption()));
  }
  if (property == P::Children) window_.relayout(*control_);
}

// ---- bevel --------------------------------------------------------------------------------

BevelView::BevelView(FormWindow& window, ui::Control& control) : ControlView(window, control) {
  auto* line = new QFrame;
  line->setFrameShadow(QFrame::Sunken);
  setWidget(line);
  refreshAll();
}

void BevelView::refresh(ui::Property property) {
  refreshCommon(property);
  auto* line = static_cast<QFrame*>(widget_.data());
  // A separator on a line of controls stands upright; between lines it lies flat.
  const ui::Control* parent = control_->parent();
  // A bevel with no parent, or one whose parent is not arranged as a line, lies flat.
  const bool upright = parent && parent->arrange() == ui::Arrange::Line;
  line->setFrameShape(upright ? QFrame::VLine : QFrame::HLine);
}

// ---- tab sheets and page controls ----------------------------------------------------------

TabSheetView::TabSheetView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), content_(new QWidget) {
  // The scroll area lets content larger than the page scroll. Because the widget is resizable,
  // `content_` follows the viewport's size.
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content_);
  // Both the viewport and the content use the window background.
  scroll->viewport()->setBackgroundRole(QPalette::Window);
  content_->setBackgroundRole(QPalette::Window);
  setWidget(scroll);
  window.registerWidget(content_, this);
  refreshAll();
}

void TabSheetView::realize() {
  // Only the first call lays the sheet out; `showActive` calls it when the page is first shown.
  if (realized_) return;
  realized_ = true;
  window_.relayout(*control_);
}

void TabSheetView::refresh(ui::Property property) {
  using P = ui::Property;
  // The page control shows or hides the page through its tab.
  if (property != P::Visible) refreshCommon(property);
  if (property == P::Children) window_.relayout(*control_);
  // Caption, visibility and enabled state show on the tab, so the parent page control rebuilds its
  // tabs.
  if (property == P::Caption || property == P::Visible || property == P::Enabled) {
    if (ui::Control* parent = control_->parent()) {
      if (ControlView* pages = window_.viewOf(parent)) pages->refresh(P::Items);
    }
  }
}

PageControlView::PageControlView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), tabs_(new QTabWidget) {
  tabs_->setFocusPolicy(Qt::ClickFocus);
  // The bar takes no focus, and its clicks are handled by `eventFilter`.
  tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
  tabs_->tabBar()->installEventFilter(this);
  tabs_->setUsesScrollButtons(true);
  setWidget(tabs_);
  window.registerWidget(tabs_->tabBar(), this);
  refreshAll();
}

void PageControlView::rebuild() {
  auto& pages = static_cast<ui::PageControl&>(*control_);
  ++updating_;
  const QSignalBlocker block(tabs_);
  // Removing pages from the tab widget does not free them; they are the sheets' widgets.
  while (tabs_->count() > 0) tabs_->removeTab(0);
  int index = 0;
  for (ui::TabSheet* sheet : pages.pages()) {
    // `ensureView` supplies a view for a sheet that has none yet. Sheets without a widget are
    // skipped, and `index` counts only added tabs, so it stays aligned with the tab widget.
    ControlView* view = window_.ensureView(*sheet);
    if (!view || !view->widget()) continue;
    tabs_->addTab(view->widget(), toQt(sheet->caption()));
    tabs_->setTabVisible(index, sheet->tabVisible());
    tabs_->setTabEnabled(index, sheet->enabled());
    ++index;
  }
  --updating_;
  // Removing the tabs changed the current page, so the model's active page is shown again.
  showActive();
}

void PageControlView::showActive() {
  auto& pages = static_cast<ui::PageControl&>(*control_);
  ++updating_;
  // The blocker keeps `setCurrentWidget` from emitting a change of page.
  const QSignalBlocker block(tabs_);
  if (ui::TabSheet* active = pages.activePage()) {
    if (ControlView* view = window_.viewOf(active)) {
      // The active sheet is laid out the first time it is shown.
      if (auto* sheet = dynamic_cast<TabSheetView*>(view)) sheet->realize();
      tabs_->setCurrentWidget(view->widget());
    }
  }
  --updating_;
}

void PageControlView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  if (property == P::Name || property == P::Items || property == P::Children) rebuild();
  if (property == P::ActivePage) showActive();
}

bool PageControlView::eventFilter(QObject* watched, QEvent* event) {
  // A click on a tab asks the model, whose changing handler may refuse the page.
  // The event type first: the filter also sees the bar's last events while it goes.
  if (event->type() == QEvent::MouseButtonPress && watched == tabs_->tabBar() && control_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Presses other than the left button are swallowed, so the bar does nothing.
    if (mouse->button() != Qt::LeftButton) return true;
    const int index = tabs_->tabBar()->tabAt(mouse->position().toPoint());
    // A press outside every tab goes on to the bar as usual.
    if (index < 0) return false;
    auto* pages = static_cast<ui::PageControl*>(control_);
    ui::TabSheet* wanted = nullptr;
    for (ui::TabSheet* sheet : pages->pages()) {
      ControlView* view = window_.viewOf(sheet);
      // The sheet is found by comparing its view's widget with the clicked tab's widget.
      if (view && view->widget() == tabs_->widget(index)) wanted = sheet;
    }
    if (wanted) {
      userAction([&] { return ui::input::page(*pages, wanted->caption()); });
    }
    // The tab widget follows the model's active page, so after a refusal the old page stays
    // current.
    if (control_) showActive();
    // Returning true stops the bar from switching tabs by itself.
    return true;
  }
  return false;
}

bool PageControlView::keyPress(QKeyEvent* event) {
  const KeyStroke stroke = keyStroke(*event);
  if (stroke.empty()) return false;
  deliverStroke(window_, stroke);
  // Every key that makes a stroke goes to the model and is consumed.
  return true;
}

// ---- tab strip ----------------------------------------------------------------------------

TabControlView::TabControlView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), bar_(new QTabBar), content_(new QFrame) {
  auto* outer = new QWidget;
  auto* box = new QVBoxLayout(outer);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setDrawBase(true);
  bar_->setExpanding(false);
  bar_->installEventFilter(this);
  // The frame under the strip is the content area the strip's tabs switch over.
  static_cast<QFrame*>(content_)->setFrameShape(QFrame::StyledPanel);
  box->addWidget(bar_);
  box->addWidget(content_, 1);
  outer->setFocusPolicy(Qt::ClickFocus);
  setWidget(outer);
  window.registerWidget(content_, this);
  window.registerWidget(bar_, this);
  refreshAll();
}

void TabControlView::rebuild() {
  auto& tabs = static_cast<ui::TabControl&>(*control_);
  ++updating_;
  const QSignalBlocker block(bar_);
  while (bar_->count() > static_cast<int>(tabs.tabs().size())) bar_->removeTab(bar_->count() - 1);
  for (std::size_t i = 0; i < tabs.tabs().size(); ++i) {
    const int index = static_cast<int>(i);
    if (index < bar_->count()) {
      bar_->setTabText(index, toQt(tabs.tabs()[i]));
    } else {
      bar_->addTab(toQt(tabs.tabs()[i]));
    }
  }
  // The current tab always comes from the model's tab index.
  bar_->setCurrentIndex(tabs.tabIndex());
  // A hidden tab bar does not tell its layout that its height changed; say it here.
  bar_->setMinimumHeight(bar_->sizeHint().height());
  --updating_;
}

void TabControlView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  if (property == P::Name || property == P::Items || property == P::ItemIndex) rebuild();
  if (property == P::Children) window_.relayout(*control_);
}

bool TabControlView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == bar_ && control_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int index = bar_->tabAt(mouse->position().toPoint());
    // Unlike the page control, a press outside every tab, or with another button, is swallowed
    // too.
    if (index < 0 || mouse->button() != Qt::LeftButton) return true;
    auto* tabs = static_cast<ui::TabControl*>(control_);
    const std::string caption = tabs->tabs().at(static_cast<std::size_t>(index));
    userAction([&] { return ui::input::page(*tabs, caption); });
    // `rebuild` moves the bar to whatever tab the model now holds, so a refused click leaves it
    // unchanged.
    if (control_) rebuild();
    return true;
  }
  return false;
}

// ---- unknown kinds ------------------------------------------------------------------------

PlaceholderView::PlaceholderView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  setWidget(frame);
  refreshAll();
}

void PlaceholderView::refresh(ui::Property property) {
  refreshCommon(property);
  // Only placeholders standing for containers lay out children.
  if (property == ui::Property::Children && control_->isContainer()) window_.relayout(*control_);
}

}  // namespace korva::qt
