/*
 * Builds the in-place editor for a grid cell or property row from the description that `editorFor`
 * returns. A check cell gets no editor, a list kind gets a drop-down of captions, a button kind
 * gets a line with tool buttons, and anything else gets a plain line. `setEditorData` fills the
 * editor from the cell's EditRole text. `setModelData` passes changed text to `commit` instead of
 * writing the item model, and button clicks go out through `buttonClicked`. The two free functions
 * let a view tell whether an editor has focus and close it on Enter or Tab.
 */
#include "platform/qt/cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "platform/qt/view.h"
#include "platform/ui/cell_editor.h"

namespace korva::qt {

namespace {

// A missing description is not a list, so such a cell falls through to the plain line editor.
bool isListKind(const ui::CellEditor* editor) {
  if (!editor) return false;
  return editor->kind == ui::EditorKind::Combo || editor->kind == ui::EditorKind::RadioGroup ||
         editor->kind == ui::EditorKind::Lookup;
}

}  // namespace

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
  const ui::CellEditor* editor = editorFor ? editorFor(index) : nullptr;
  // Check cells open no editor widget at all, so their state must change some other way than
  // through this delegate.
  if (editor && editor->kind == ui::EditorKind::Check) return nullptr;
  if (isListKind(editor)) {
    auto* combo = new QComboBox(parent);
    // Items are added in caption order, and `setEditorData` later selects one of them by exact
    // text.
    for (const auto& caption : editor->captions()) combo->addItem(toQt(caption));
    // Picking an item is the whole edit: it goes to the model at once.
    auto* self = const_cast<CellDelegate*>(this);
    // `activated` comes only from a user pick, so picking commits and closes at once.
    // `setModelData` then drops the pick if it equals the current value.
    QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
      emit self->commitData(combo);
      emit self->closeEditor(combo);
    });
    // The zero-delay timer defers the popup until the view has placed and shown the combo.
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    return combo;
  }
  if (editor && editor->kind == ui::EditorKind::Button) {
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* line = new QLineEdit(box);
    line->setReadOnly(editor->textReadOnly);
    line->setFrame(false);
    layout->addWidget(line, 1);
    // With no button captions there is still one button, captioned "...".
    const std::vector<std::string> captions =
        editor->buttons.empty() ? std::vector<std::string>{"..."} : editor->buttons;
    for (std::size_t i = 0; i < captions.size(); ++i) {
      auto* button = new QToolButton(box);
      button->setText(toQt(captions[i]));
      // The buttons never take focus, so a click leaves the keyboard focus in the line edit.
      button->setFocusPolicy(Qt::NoFocus);
      const int buttonIndex = static_cast<int>(i);
      // A persistent index follows row moves and turns invalid if the cell goes, so the later
      // click can tell whether the cell still exists.
      const QPersistentModelIndex cell(index);
      // Without a `buttonEnabled` callback, every button is enabled.
      button->setEnabled(!buttonEnabled || buttonEnabled(index, buttonIndex));
      QObject::connect(button, &QToolButton::clicked, box, [this, cell, buttonIndex] {
        if (buttonClicked && cell.isValid()) buttonClicked(cell, buttonIndex);
      });
      layout->addWidget(button);
    }
    // Focus given to the box goes to its line, which keeps `cellEditorOpen` seeing focus inside
    // the view.
    box->setFocusProxy(line);
    box->setProperty("korvaButtons", true);
    return box;
  }
  auto* line = new QLineEdit(parent);
  line->setFrame(false);
  return line;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // When no item matches, `findText` gives -1, which clears the selection. `setModelData` then
    // commits nothing.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    // The whole text is selected so that typing replaces the old value.
    line->selectAll();
    return;
  }
  // A button editor is a plain box, so its child line gets the text.
  if (auto* line = editor->findChild<QLineEdit*>()) line->setText(text);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
  if (!commit) return;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Only a real, changed choice is committed, and it is flagged as chosen.
    if (combo->currentIndex() >= 0 && combo->currentText() != index.data(Qt::EditRole).toString())
      commit(index, combo->currentText(), true);
    return;
  }
  QLineEdit* line = qobject_cast<QLineEdit*>(editor);
  // For a button editor, the text is read from the line inside the box.
  if (!line) line = editor->findChild<QLineEdit*>();
  // Nothing typed, nothing written: leaving a cell must not put the record in edit state.
  if (!line || line->isReadOnly() || line->text() == index.data(Qt::EditRole).toString()) return;
  commit(index, line->text(), false);
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
  // The editor covers exactly the cell's rectangle.
  editor->setGeometry(option.rect);
}

bool cellEditorOpen(const QAbstractItemView& view) {
  const QWidget* focus = QApplication::focusWidget();
  // Focus on the view itself means no editor is open. Focus on a widget nested in the view, such
  // as an editor's line, counts as open.
  return focus && focus != &view && view.isAncestorOf(focus);
}

bool finishCellEditorOnKey(QAbstractItemView& view, QKeyEvent& event) {
  // Only Return, Enter, Tab and Backtab finish an edit. Every other key returns false and stays
  // with the editor.
  const int key = event.key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab &&
      key != Qt::Key_Backtab) {
    return false;
  }
  // Taking the focus back makes the delegate commit and close the editor.
  view.setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace korva::qt
