#include "platform/qt/view.h"

#include <QKeyEvent>
#include <QTimer>

#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/palette.h"
#include "platform/qt/views.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::qt {

ControlView::ControlView(FormWindow& window, ui::Control& control)
    : QObject(&window), window_(window), control_(&control) {
  subscription_ = control.subscribe([this](ui::Component&, ui::Property property) {
    // A form going takes its window and every widget with it: nothing to keep in step.
    if (!window_.form()) {
      if (property == ui::Property::Destroyed) control_ = nullptr;
      return;
    }
    if (property == ui::Property::Destroyed) {
      window_.dropView(control_);
      return;
    }
    if (control_) refresh(property);
  });
}

ControlView::~ControlView() {
  subscription_.reset();
  if (widget_) widget_->deleteLater();
}

void ControlView::setWidget(QWidget* widget) {
  widget_ = widget;
  // Never a top-level window of its own, not even for a moment.
  widget->setParent(window_.parking());
  widget->setObjectName(toQt(control_->name()));
  window_.registerWidget(widget, this);
}

void ControlView::refresh(ui::Property property) {
  refreshCommon(property);
}

void ControlView::refreshCommon(ui::Property property) {
  using P = ui::Property;
  if (!widget_ || !control_) return;
  const bool all = property == P::Name;
  if (all) widget_->setObjectName(toQt(control_->name()));
  if (all || property == P::Hint) widget_->setToolTip(toQt(control_->hint()));
  if (all || property == P::Enabled) widget_->setEnabled(control_->enabled());
  if (all || property == P::Visible) widget_->setVisible(control_->visible());
  if (all || property == P::Color || property == P::Font)
    applyColors(*widget_, *control_, isInput());
  if (property == P::Layout || property == P::Parent || property == P::TabOrder) {
    if (ui::Control* parent = control_->parent()) window_.relayout(*parent);
  }
}

bool ControlView::pressRefused() const {
  return window_.focusWasRefused(focusWidget());
}

bool ControlView::keyPress(QKeyEvent* event) {
  const KeyStroke stroke = keyStroke(*event);
  if (stroke.empty()) return false;
  deliverStroke(window_, stroke);
  return true;
}

ControlView* createView(FormWindow& window, ui::Control& c) {
  // Most derived kinds first: a memo is an edit, a data-bound box is a box.
  if (dynamic_cast<ui::Memo*>(&c)) return new MemoView(window, c);
  if (dynamic_cast<ui::Edit*>(&c)) return new LineEditView(window, c);
  if (dynamic_cast<ui::Label*>(&c)) return new LabelView(window, c);
  if (dynamic_cast<ui::CheckBox*>(&c)) return new CheckBoxView(window, c);
  if (dynamic_cast<ui::RadioButton*>(&c)) return new RadioButtonView(window, c);
  if (dynamic_cast<ui::RadioGroup*>(&c)) return new RadioGroupView(window, c);
  if (dynamic_cast<ui::ComboBox*>(&c) || dynamic_cast<ui::DBLookupComboBox*>(&c)) {
    return new ComboView(window, c);
  }
  if (dynamic_cast<ui::Button*>(&c)) return new ButtonView(window, c);
  if (dynamic_cast<ui::SpeedButton*>(&c)) return new SpeedButtonView(window, c);
  if (dynamic_cast<ui::TabSheet*>(&c)) return new TabSheetView(window, c);
  if (dynamic_cast<ui::PageControl*>(&c)) return new PageControlView(window, c);
  if (dynamic_cast<ui::TabControl*>(&c)) return new TabControlView(window, c);
  if (dynamic_cast<ui::Bevel*>(&c)) return new BevelView(window, c);
  if (dynamic_cast<ui::DBGrid*>(&c)) return createDBGridView(window, c);
  if (dynamic_cast<ui::DBTableView*>(&c)) return createTableView(window, c);
  if (dynamic_cast<ui::DBPropertyGrid*>(&c)) return createPropertyGridView(window, c);
  if (c.isContainer()) return new ContainerView(window, c);
  return new PlaceholderView(window, c);
}

bool userAction(const std::function<bool()>& action) {
  bool done = false;
  try {
    done = action();
  } catch (const ui::ActionRefused&) {
    // A person cannot do what the model refuses (a disabled control, a window behind the
    // one in front); the widget is shown again as the model stands.
    done = false;
  }
  // Forms released by the action go once control is back in an event loop, as the
  // toolkit's release message does.
  QTimer::singleShot(0, [] { ui::Application::instance().processReleased(); });
  return done;
}

}  // namespace korva::qt
