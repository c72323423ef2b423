#pragma once

// In-place editors of grid cells and property rows (private to the renderer).

#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QKeyEvent;

namespace korva::ui {
struct CellEditor;
}

namespace korva::qt {

// Opens the editor a cell's kind asks for (a line, a drop-down of captions, a read-only text
// with buttons) and hands what the person typed or chose to the model through `commit`;
// the item model itself is never written by the editor.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

  // The cell's editor description; nullptr: a plain line.
  std::function<const ui::CellEditor*(const QModelIndex& index)> editorFor;
  // `chosen` is true for an item picked from a list, false for typed text.
  std::function<void(const QModelIndex& index, const QString& text, bool chosen)> commit;
  std::function<void(const QModelIndex& index, int button)> buttonClicked;
  std::function<bool(const QModelIndex& index, int button)> buttonEnabled;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

// A key pressed inside an open cell editor: Enter and Tab close it (what was typed goes to
// the model) and return true so the caller can give the key to the model as well; other keys
// stay with the editor (false).
bool finishCellEditorOnKey(QAbstractItemView& view, QKeyEvent& event);

// Whether the keyboard focus is inside an open cell editor of the view.
bool cellEditorOpen(const QAbstractItemView& view);

}  // namespace korva::qt
