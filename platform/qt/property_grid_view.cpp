/*
 * Shows a DBPropertyGrid as a two-column QTreeWidget. Each model row becomes an item that stores
 * the row pointer under kRowRole, and items_ maps rows back to their items. Model changes arrive
 * through refresh: a name or item change rebuilds the tree, a data change rewrites texts and
 * colours, and showCurrent selects the model's focused row. User input goes the other way:
 * current-item changes, clicks, keys and the CellDelegate callbacks call ui::input functions
 * inside userAction, and the model answers through refresh. The updating_ counter and the signal
 * blockers keep the view's own changes from being taken for user input.
 */
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <unordered_map>

#include "platform/qt/cell_delegate.h"
#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/palette.h"
#include "platform/qt/views.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/property_grid.h"

namespace korva::qt {

namespace {

// Stores the PropertyRow pointer as void* in column 0 of each item.
constexpr int kRowRole = Qt::UserRole + 1;

// A vertical property grid: categories as bold bands, one setting per line with its caption
// on the left and its value on the right; values are edited in place.
class PropertyGridView : public ControlView {
 public:
  PropertyGridView(FormWindow& window, ui::Control& control)
      : ControlView(window, control), tree_(new QTreeWidget) {
    tree_->setFocusPolicy(Qt::ClickFocus);
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(false);
    // Qt never opens an editor on its own; beginEdit does.
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->header()->setStretchLastSection(true);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    delegate_ = new CellDelegate(tree_);
    tree_->setItemDelegateForColumn(1, delegate_);
    setWidget(tree_);
    window.registerWidget(tree_->viewport(), this);

    // Rows that are not EditorRows get no editor.
    delegate_->editorFor = [this](const QModelIndex& index) -> const ui::CellEditor* {
      auto* row = editorRow(index);
      return row ? &row->editor() : nullptr;
    };
    delegate_->commit = [this](const QModelIndex& index, const QString& text, bool chosen) {
      auto* row = editorRow(index);
      if (!row) return;
      const std::string value = fromQt(text);
      // `chosen` tells a value picked from a list from typed text, which go to different input
      // calls.
      userAction(
          [&] { return chosen ? ui::input::choose(*row, value) : ui::input::type(*row, value); });
    };
    delegate_->buttonClicked = [this](const QModelIndex& index, int button) {
      auto* row = editorRow(index);
      if (!row) return;
      // Button 0 acts like a click on the row; any other button first focuses the grid, gives up
      // if that is refused, and then runs clickRowButton as a user action.
      if (button == 0) {
        userAction([&] { return ui::input::click(*row); });
        return;
      }
      userAction([&] {
        if (!ui::input::focus(grid())) return false;
        return ui::Application::instance().runUserAction(
            [&] { grid().clickRowButton(*row, button); });
      });
    };
    delegate_->buttonEnabled = [this](const QModelIndex& index, int button) {
      auto* row = editorRow(index);
      return row && row->buttonEnabled(button);
    };

    QObject::connect(
        tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
          if (updating_ || !control_ || !current) return;
          // When the window refused focus to the tree, the model's current row is shown again
          // instead of the clicked one.
          if (window_.focusWasRefused(tree_)) {
            showCurrent();
            return;
          }
          ui::PropertyRow* row = rowOf(current);
          userAction([&] {
            if (!ui::input::focus(grid())) return false;
            return ui::Application::instance().runUserAction([&] { grid().setFocusedRow(row); });
          });
          // The model's focused row is shown after the action, which may not be the one clicked;
          // control_ is checked again first.
          if (control_) showCurrent();
        });
    QObject::connect(tree_, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* item, int column) {
                       // Only a click on the value column opens an editor, and beginEdit opens it
                       // only on the row the model has focused.
                       if (column == 1) beginEdit(item);
                     });
    QObject::connect(tree_, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* item) { setExpanded(item, true); });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { setExpanded(item, false); });
    refreshAll();
  }

  bool growsVertically() const override { return true; }
  bool growsHorizontally() const override { return true; }

  void refresh(ui::Property property) override {
    using P = ui::Property;
    refreshCommon(property);
    // While the window goes, the rows go one by one: forget them rather than rebuild.
    ui::Form* form = control_->form();
    if (form && form->destroying()) {
      items_.clear();
      tree_->clear();
      return;
    }
    if (property == P::Name || property == P::Items) {
      rebuild();
    } else if (property == P::Data) {
      updateValues();
    }
    // The selection is brought back in line only after structural or focus changes.
    if (property == P::Name || property == P::Items || property == P::CurrentRow) showCurrent();
  }

  bool keyPress(QKeyEvent* event) override {
    if (cellEditorOpen(*tree_)) {
      // While an editor is open, keys it keeps stay with Qt; the others also reach the model.
      if (!finishCellEditorOnKey(*tree_, *event)) return false;
      deliverStroke(window_, keyStroke(*event));
      return true;
    }
    const KeyStroke stroke = keyStroke(*event);
    if (stroke.empty()) return false;
    deliverStroke(window_, stroke);
    if (!control_) return true;
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    // After the stroke reaches the model, F2 opens the editor as it is, and a printable character
    // without Ctrl or Alt opens it with that character as the new text, but only when the grid has
    // focus.
    if (control_->focused() && (event->key() == Qt::Key_F2 || (plain && stroke.printable()))) {
      beginEdit(tree_->currentItem(), event->key() == Qt::Key_F2 ? 0 : stroke.text);
    }
    return true;
  }

 protected:
  bool isInput() const override { return true; }

 private:
  ui::DBPropertyGrid& grid() const { return static_cast<ui::DBPropertyGrid&>(*control_); }

  ui::PropertyRow* rowOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return static_cast<ui::PropertyRow*>(item->data(0, kRowRole).value<void*>());
  }
  ui::EditorRow* editorRow(const QModelIndex& index) const {
    return dynamic_cast<ui::EditorRow*>(rowOf(tree_->itemFromIndex(index)));
  }

  void addRows(const std::vector<ui::PropertyRow*>& rows, QTreeWidgetItem* parent) {
    for (ui::PropertyRow* row : rows) {
      // Top-level rows hang on the tree, the others on their parent's item.
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
      item->setData(0, kRowRole, QVariant::fromValue(static_cast<void*>(row)));
      // The model toggles a check row; the tree only shows its state. Values are edited in
      // place (opened by a click or typing, never by Qt on its own).
      item->setFlags((item->flags() & ~Qt::ItemIsUserCheckable) |
                     (row->isCategory() ? Qt::NoItemFlags : Qt::ItemIsEditable));
      items_[row] = item;
      if (row->isCategory()) {
        // A category shows as a bold band across both columns in the button colour.
        item->setFirstColumnSpanned(true);
        QFont font = tree_->font();
        font.setBold(true);
        item->setFont(0, font);
        const QBrush band(QApplication::palette().color(QPalette::Button));
        item->setBackground(0, band);
        item->setBackground(1, band);
      }
      // Depth first, so items_ holds every row at any depth.
      addRows(row->children(), item);
    }
  }

  void rebuild() {
    // The blocker silences the tree's signals, and the counter also guards slots that run while it
    // is up, as updateValues does when called from here.
    ++updating_;
    const QSignalBlocker block(tree_);
    items_.clear();
    tree_->clear();
    addRows(grid().rows(), nullptr);
    updateValues();
    tree_->resizeColumnToContents(0);
    // The caption column fits its widest caption plus 24 pixels.
    tree_->setColumnWidth(0, tree_->columnWidth(0) + 24);
    --updating_;
  }

  void updateValues() {
    ++updating_;
    const QSignalBlocker block(tree_);
    const QPalette palette = QApplication::palette();
    for (auto& [row, item] : items_) {
      item->setText(0, toQt(row->caption()));
      item->setHidden(!row->visible());
      item->setExpanded(row->expanded());
      if (const QColor c = namedColor(row->headerFontColor(), palette); c.isValid()) {
        item->setForeground(0, c);
      }
      auto* editor = dynamic_cast<ui::EditorRow*>(row);
      if (!editor) continue;
      // A check row shows only a check state, taken from the editor's isChecked on the value.
      if (editor->editor().kind == ui::EditorKind::Check) {
        item->setText(1, QString());
        item->setCheckState(
            1, editor->editor().isChecked(editor->value()) ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setText(1, toQt(editor->displayText()));
      }
      const QColor content = namedColor(editor->fontColor(), palette);
      // A Default font colour falls back to the palette's Text brush, so an earlier colour does
      // not stay.
      item->setForeground(1, content.isValid() ? QBrush(content) : palette.brush(QPalette::Text));
    }
    --updating_;
  }

  void showCurrent() {
    if (!control_) return;
    ++updating_;
    const auto it = items_.find(grid().focusedRow());
    // A focused row without an item, null included, leaves no current item.
    tree_->setCurrentItem(it == items_.end() ? nullptr : it->second);
    --updating_;
  }

  void setExpanded(QTreeWidgetItem* item, bool on) {
    if (updating_ || !control_) return;
    // Only expansions made by the user reach the row; those made by updateValues are ignored
    // through updating_.
    if (ui::PropertyRow* row = rowOf(item)) row->setExpanded(on);
  }

  // Opens the value's editor: a check box toggles at once, the others open in place.
  void beginEdit(QTreeWidgetItem* item, char32_t firstChar = 0) {
    auto* row = dynamic_cast<ui::EditorRow*>(rowOf(item));
    if (!row || !control_) return;
    // Nothing opens on a row the model has not focused, for example after it declined the focus
    // change.
    if (grid().focusedRow() != row) return;
    const ui::EditorKind kind = row->editor().kind;
    if (kind == ui::EditorKind::Check) {
      // A check row toggles on a click, on F2, or on a typed space; other characters do nothing.
      if (firstChar == 0 || firstChar == U' ') userAction([&] { return ui::input::click(*row); });
      return;
    }
    // Rows not in editing state stay closed, and so do read-only rows other than the button kind.
    if (!row->editing() || (row->readOnly() && kind != ui::EditorKind::Button)) return;
    tree_->editItem(item, 1);
    if (firstChar) {
      // The editor just opened is found as the application's focus widget; the typed character
      // replaces its text only if it is a writable QLineEdit.
      if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          line && !line->isReadOnly()) {
        line->setText(QString::fromUcs4(&firstChar, 1));
      }
    }
  }

  QTreeWidget* tree_;
  CellDelegate* delegate_;
  // Row to item for every row in the tree; cleared with the tree on a rebuild or when the form is
  // destroyed.
  std::unordered_map<ui::PropertyRow*, QTreeWidgetItem*> items_;
  // A count rather than a flag, so nested guarded sections end correctly.
  int updating_ = 0;
};

}  // namespace

// grid() casts control_ to DBPropertyGrid without a check, so `control` must be one.
ControlView* createPropertyGridView(FormWindow& window, ui::Control& control) {
  return new PropertyGridView(window, control);
}

}  // namespace korva::qt
