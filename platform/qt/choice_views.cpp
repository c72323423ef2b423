/*
 * Qt views for check boxes, radio buttons, radio groups, combo boxes and lookup combos. Each
 * constructor creates the widget, connects its user signal and calls `refreshAll`. A user press is
 * first checked with `pressRefused`, then sent to the model through `userAction` and `ui::input`.
 * Afterwards the view refreshes from the model, so the widget always ends up showing the model's
 * state, even when the press was refused. `refresh` updates only what the given property touches,
 * and `Property::Name` stands for everything. Signal blockers and the `updating_` counter keep
 * programmatic updates from looking like user input.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/views.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/input.h"

namespace korva::qt {

// ---- check box ----------------------------------------------------------------------------

CheckBoxView::CheckBoxView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  auto* box = new QCheckBox;
  // Click focus only: Tab does not move Qt's focus onto the box.
  box->setFocusPolicy(Qt::ClickFocus);
  setWidget(box);
  // The model decides the new state (a data-bound box may refuse); the box shows it after.
  QObject::connect(box, &QCheckBox::clicked, this, [this] {
    if (control_ && !pressRefused()) userAction([&] { return ui::input::click(*control_); });
    // The refresh runs even when the press was refused, which undoes the toggle Qt already made on
    // its own.
    if (control_) refresh(ui::Property::Checked);
  });
  refreshAll();
}

void CheckBoxView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto* box = static_cast<QCheckBox*>(widget_.data());
  auto& check = static_cast<ui::CheckBox&>(*control_);
  // `Name` is the signal to refresh every part of the view.
  const bool all = property == P::Name;
  if (all || property == P::Caption) box->setText(toQt(check.caption()));
  if (all || property == P::Checked) {
    // The blocker keeps the programmatic state change from emitting signals.
    const QSignalBlocker block(box);
    // The box becomes tristate when the model allows grayed or already holds Grayed. A model that
    // forbids grayed but sits in Grayed can therefore still show PartiallyChecked.
    box->setTristate(check.allowGrayed() || check.state() == ui::CheckState::Grayed);
    switch (check.state()) {
      case ui::CheckState::Checked:
        box->setCheckState(Qt::Checked);
        break;
      case ui::CheckState::Unchecked:
        box->setCheckState(Qt::Unchecked);
        break;
      case ui::CheckState::Grayed:
        box->setCheckState(Qt::PartiallyChecked);
        break;
    }
  }
  if (all || property == P::Layout) {
    // Right-to-left direction puts the caption on the left of the box.
    box->setLayoutDirection(check.captionLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  }
}

// ---- radio button -------------------------------------------------------------------------

RadioButtonView::RadioButtonView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  auto* radio = new QRadioButton;
  radio->setFocusPolicy(Qt::ClickFocus);
  // The model makes the buttons of one parent exclude each other.
  radio->setAutoExclusive(false);
  setWidget(radio);
  QObject::connect(radio, &QRadioButton::clicked, this, [this] {
    if (control_ && !pressRefused()) userAction([&] { return ui::input::click(*control_); });
    if (control_) refresh(ui::Property::Checked);
  });
  refreshAll();
}

void RadioButtonView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto* radio = static_cast<QRadioButton*>(widget_.data());
  auto& model = static_cast<ui::RadioButton&>(*control_);
  const bool all = property == P::Name;
  if (all || property == P::Caption) radio->setText(toQt(model.caption()));
  if (all || property == P::Checked) {
    const QSignalBlocker block(radio);
    radio->setChecked(model.checked());
  }
}

// ---- radio group --------------------------------------------------------------------------

RadioGroupView::RadioGroupView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), box_(new QGroupBox) {
  box_->setFocusPolicy(Qt::ClickFocus);
  // The group box owns the grid, and `rebuild` gets it back through `box_->layout()`.
  new QGridLayout(box_);
  setWidget(box_);
  refreshAll();
}

void RadioGroupView::rebuild() {
  auto& group = static_cast<ui::RadioGroup&>(*control_);
  auto* grid = static_cast<QGridLayout*>(box_->layout());
  // Old buttons are deleted before new ones are made, and their connections go with them. Only
  // direct children are touched.
  for (QRadioButton* old : box_->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    delete old;
  }
  // Stretch left over from an earlier, wider layout is cleared first.
  for (int column = 0; column < grid->columnCount(); ++column) grid->setColumnStretch(column, 0);
  const auto& items = group.items();
  const int columns = std::max(1, group.columns());
  // Rows are the item count divided by the column count, rounded up. For example, 5 items in 2
  // columns give 3 rows, and item 4 lands at row 1, column 1. Items fill down each column first.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(toQt(items[i]), box_);
    radio->setAutoExclusive(false);
    // The group takes the focus, not its buttons (one tab stop, as in the toolkit).
    radio->setFocusPolicy(Qt::NoFocus);
    radio->setProperty("korvaItem", static_cast<int>(i));
    const int index = static_cast<int>(i);
    grid->addWidget(radio, rows ? index % rows : 0, rows ? index / rows : 0);
    grid->setColumnMinimumWidth(rows ? index / rows : 0, radio->sizeHint().width() + 24);
    QObject::connect(radio, &QRadioButton::clicked, this, [this, index] {
      auto* g = dynamic_cast<ui::RadioGroup*>(control_);
      // A refused press still refreshes, which puts the checks back to the model's choice.
      if (!g || pressRefused()) {
        if (g) refresh(ui::Property::ItemIndex);
        return;
      }
      // The caption is looked up at click time from the model's current items.
      const std::string caption = g->items().at(static_cast<std::size_t>(index));
      userAction([&] { return ui::input::choose(*g, caption); });
      if (control_) refresh(ui::Property::ItemIndex);
    });
  }
  // The items keep their natural widths; the free space goes after the last column.
  grid->setColumnStretch(columns, 1);
}

void RadioGroupView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto& group = static_cast<ui::RadioGroup&>(*control_);
  const bool all = property == P::Name;
  if (all || property == P::Caption) box_->setTitle(toQt(group.caption()));
  if (all || property == P::Items || property == P::Layout) rebuild();
  if (all || property == P::Items || property == P::Layout || property == P::ItemIndex ||
      property == P::ReadOnly) {
    for (QRadioButton* radio : box_->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      const QSignalBlocker block(radio);
      // Each button's stored item number is compared with the model's index. An index that no item
      // has leaves all buttons unchecked.
      radio->setChecked(radio->property("korvaItem").toInt() == group.itemIndex());
    }
  }
}

// ---- combo boxes and lookup combos ---------------------------------------------------------

ComboView::ComboView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), combo_(new QComboBox) {
  combo_->setFocusPolicy(Qt::ClickFocus);
  // NoInsert keeps typed text from being added to the list on Enter.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  setWidget(combo_);
  QObject::connect(combo_, &QComboBox::activated, this, [this](int index) { picked(index); });
  refreshAll();
}

bool ComboView::growsHorizontally() const {
  return control_->layout().stretch;
}

void ComboView::rebuild() {
  // A counter rather than a flag, because `refresh` raises it and may call `rebuild`, which raises
  // it again. The handlers stay silent while it is nonzero.
  ++updating_;
  const QSignalBlocker block(combo_);
  combo_->clear();
  if (auto* combo = dynamic_cast<ui::ComboBox*>(control_)) {
    // Only the DropDown style lets the person type into the combo.
    const bool editable = combo->style() == ui::ComboStyle::DropDown;
    combo_->setEditable(editable);
    if (editable && combo_->lineEdit()) {
      window_.registerWidget(combo_->lineEdit(), this);
      // `textEdited` fires only on typing, not on `setEditText`, so each keystroke's full text
      // goes to the model.
      QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
                       [this](const QString& text) {
                         if (!control_ || updating_) return;
                         userAction([&] { return ui::input::type(*control_, fromQt(text)); });
                       });
    }
    for (const auto& item : combo->items()) combo_->addItem(toQt(item));
  } else if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(control_)) {
    // A lookup combo is never editable; its list comes from `listItems`.
    combo_->setEditable(false);
    for (const auto& item : lookup->listItems()) combo_->addItem(toQt(item));
  }
  --updating_;
}

void ComboView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  const bool all = property == P::Name;
  if (all || property == P::Items || property == P::Data) rebuild();
  ++updating_;
  const QSignalBlocker block(combo_);
  if (auto* combo = dynamic_cast<ui::ComboBox*>(control_)) {
    combo_->setCurrentIndex(combo->itemIndex());
    // In an editable combo the model's text may differ from the selected item, for example typed
    // text that is not in the list. The edit text is then set separately.
    if (combo_->isEditable() && combo_->currentText() != toQt(combo->text())) {
      combo_->setEditText(toQt(combo->text()));
    }
  } else if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(control_)) {
    // A lookup is selected by its caption. No match gives -1 and clears the selection.
    combo_->setCurrentIndex(combo_->findText(toQt(lookup->caption()), Qt::MatchExactly));
  }
  --updating_;
}

void ComboView::picked(int index) {
  if (!control_ || updating_ || index < 0) return;
  // A refused pick resets the combo to the model's item.
  if (pressRefused()) {
    refresh(ui::Property::ItemIndex);
    return;
  }
  // The chosen caption is read from the widget's item text at that index.
  const std::string caption = fromQt(combo_->itemText(index));
  userAction([&] { return ui::input::choose(*control_, caption); });
  if (control_) refresh(ui::Property::ItemIndex);
}

bool ComboView::keyPress(QKeyEvent* event) {
  const KeyStroke stroke = keyStroke(*event);
  // A key that makes no stroke is left entirely to Qt.
  if (stroke.empty()) return false;
  // Opening the list and moving in it stay with the combo box; the model sees the key too.
  const bool listKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                       event->key() == Qt::Key_F4 || event->key() == Qt::Key_PageUp ||
                       event->key() == Qt::Key_PageDown;
  const bool editing =
      combo_->isEditable() &&
      (stroke.printable() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);
  deliverStroke(window_, stroke);
  // List and editing keys return false so the combo box handles them too. Every other stroke is
  // consumed.
  return !(listKey || editing);
}

}  // namespace korva::qt
