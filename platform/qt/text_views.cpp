/*
 * Qt views for the model's text controls: labels, single-line edits and memos. Each view builds
 * its widget, mirrors model properties in refresh, and turns keys into strokes for the model.
 * Typed characters go straight to the model when the editor's state would only append to or
 * replace the whole text; otherwise Qt edits the text in place and the result is handed to the
 * model through ui::input::type. After any model change the editor text is rewritten only if it
 * differs. Mouse clicks, seen through event filters, and caret keys mark the caret as placed by
 * the person, so the model's select-all no longer overrides it.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/qt/form_window.h"
#include "platform/qt/keys.h"
#include "platform/qt/views.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace korva::qt {

namespace {

Qt::Alignment qtAlignment(ui::TextAlignment alignment) {
  switch (alignment) {
    case ui::TextAlignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case ui::TextAlignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case ui::TextAlignment::Left:
      break;
  }
  // Left, and any value not listed, aligns left; every case is centred vertically.
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The model keeps line breaks as CR LF; Qt's editors show LF.
QString toEditorText(const std::string& text) {
  QString out = toQt(text);
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

// The model offset of `pos` (a position in the editor's text, whose line breaks are LF where
// the model's may be CR LF).
std::size_t modelOffset(const std::string& model, const QString& editor, int pos) {
  // The editor text is cut at pos and converted, then walked beside the model text; each CR that
  // the model has before a LF counts in the model but not in the editor.
  const std::string prefix = fromQt(editor.left(pos));
  std::size_t m = 0;
  std::size_t e = 0;
  while (e < prefix.size() && m < model.size()) {
    // Example: model "a\r\nb", editor "a\nb", pos 2: 'a' matches (m=1), the CR is skipped (m=2),
    // LF matches (m=3); the result is 3, just past the model's CR LF.
    if (model[m] == '\r' && prefix[e] == '\n' && m + 1 < model.size() && model[m + 1] == '\n') {
      ++m;
      continue;
    }
    ++m;
    ++e;
  }
  // Stops early when the model text is shorter than the prefix, so the result never exceeds
  // model.size().
  return m;
}

// Keys that only move the caret or copy: the model sees their key down, then the editor
// moves its caret as usual.
bool isCaretKey(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::SelectAll)) return true;
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

// Keys that change the text in place (deleting forward, cutting, pasting, undoing).
bool isInPlaceEdit(const QKeyEvent& event) {
  return event.key() == Qt::Key_Delete || event.matches(QKeySequence::Cut) ||
         event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo) ||
         event.matches(QKeySequence::Redo) || event.matches(QKeySequence::DeleteEndOfWord) ||
         event.matches(QKeySequence::DeleteStartOfWord);
}

bool plainKey(const QKeyEvent& event) {
  // Shift is allowed, so capitals and shifted symbols still count as typing.
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}  // namespace

// ---- labels -------------------------------------------------------------------------------

LabelView::LabelView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), label_(new QLabel) {
  // Plain text, so a caption is never read as markup.
  label_->setTextFormat(Qt::PlainText);
  setWidget(label_);
  refreshAll();
}

bool LabelView::growsHorizontally() const {
  auto* label = dynamic_cast<ui::Label*>(control_);
  return (label && label->wordWrap()) || control_->layout().stretch;
}

void LabelView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  // A Name change is taken as a cue to refresh every property.
  const bool all = property == P::Name;
  auto* label = dynamic_cast<ui::Label*>(control_);
  if (all || property == P::Caption || property == P::Layout) {
    // A data label shows its text as it is; a label marks its accelerator ("&Código") and
    // hands the focus to its control on Alt+letter.
    QWidget* buddy = nullptr;
    // Data labels are left out, so their text never gets a buddy or accelerator handling.
    if (label && !dynamic_cast<ui::DBText*>(control_) && label->focusControl()) {
      if (ControlView* view = window_.viewOf(label->focusControl())) buddy = view->focusWidget();
    }
    label_->setBuddy(buddy);
    // With a buddy, the '&' is left in for QLabel to underline; without one, a data label shows
    // its caption verbatim and a plain label drops the accelerator marks.
    label_->setText(buddy ? toQt(control_->caption())
                          : toQt(dynamic_cast<ui::DBText*>(control_)
                                     ? control_->caption()
                                     : ui::stripAccelerators(control_->caption())));
    label_->setWordWrap(label && label->wordWrap());
    label_->setAlignment(qtAlignment(control_->alignment()));
  }
  // The alignment is read from the control, so a Font change sets it again as well.
  if (property == P::Font || all) label_->setAlignment(qtAlignment(control_->alignment()));
}

// ---- single-line edits --------------------------------------------------------------------

LineEditView::LineEditView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), line_(new QLineEdit) {
  // Click focus only: Tab moves focus through the model's strokes, not through Qt's focus chain.
  line_->setFocusPolicy(Qt::ClickFocus);
  // The editor's built-in menu is not shown.
  line_->setContextMenuPolicy(Qt::NoContextMenu);
  setWidget(line_);
  line_->installEventFilter(this);
  QObject::connect(line_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { textEdited(text); });
  refreshAll();
}

ui::Edit& LineEditView::edit() const {
  return static_cast<ui::Edit&>(*control_);
}

bool LineEditView::growsHorizontally() const {
  return control_->layout().stretch;
}

void LineEditView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  const bool all = property == P::Name;
  ui::Edit& e = edit();
  if (all || property == P::Caption) {
    line_->setEchoMode(e.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
    // An empty masked edit shows where its characters go ("__:__").
    auto* mask = dynamic_cast<ui::MaskEdit*>(control_);
    line_->setPlaceholderText(mask && !mask->editMask().empty()
                                  ? toQt(ui::EditMask(mask->editMask()).emptyText())
                                  : QString());
    // A maximum length of zero means no limit; 32767 is QLineEdit's own default.
    line_->setMaxLength(e.maxLength() > 0 ? e.maxLength() : 32767);
    showText();
  }
  if (all || property == P::ReadOnly) line_->setReadOnly(e.readOnly());
  if (all || property == P::Font || property == P::Layout) {
    line_->setAlignment(qtAlignment(e.alignment()));
  }
}

void LineEditView::showText() {
  const QString text = toQt(edit().text());
  // When the text is unchanged, the caret and selection are left as they are.
  if (line_->text() == text) return;
  line_->setText(text);
  auto* mask = dynamic_cast<ui::MaskEdit*>(control_);
  if (mask && !mask->editMask().empty()) {
    // The caret goes after the last position typed, not behind the blanks.
    int end = static_cast<int>(text.size());
    while (end > 0 && (text[end - 1] == u'_' || text[end - 1] == u' ')) --end;
    line_->setCursorPosition(end);
  } else {
    line_->setCursorPosition(static_cast<int>(text.size()));
  }
}

void LineEditView::focusArrived() {
  caretTouched_ = false;
  line_->deselect();
  // Moves the caret to the end without selecting.
  line_->end(false);
  showSelection();
}

void LineEditView::showSelection() {
  // The model's select-all is shown only until the person has placed the caret.
  if (!caretTouched_ && edit().allSelected()) line_->selectAll();
}

bool LineEditView::eventFilter(QObject* watched, QEvent* event) {
  // A click places the caret (or selects): from then on the person's caret counts. Only the
  // event is looked at: the filter also sees the widget's last events while it goes.
  (void)watched;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    caretTouched_ = true;
  }
  return false;
}

bool LineEditView::keyPress(QKeyEvent* event) {
  const KeyStroke stroke = keyStroke(*event);
  ui::Edit& e = edit();
  auto* mask = dynamic_cast<ui::MaskEdit*>(control_);
  const bool masked = mask && !mask->editMask().empty();
  // Ctrl or Alt combinations are never typing, even when their stroke is printable.
  const bool typing = plainKey(*event) && (stroke.printable() || event->key() == Qt::Key_Backspace);

  if (typing && !e.readOnly()) {
    showSelection();
    const QString text = line_->text();
    const bool allSelected = line_->hasSelectedText() && line_->selectedText() == text;
    const bool atEnd = !line_->hasSelectedText() && line_->cursorPosition() == text.size();
    // Example: "abc" with the caret at the end and the model not all-selected: the character goes
    // to the model as a stroke and the editor ignores the key. With the caret inside the text, the
    // editor inserts it.
    if (masked || allSelected || (atEnd && !e.allSelected())) {
      // A selection made in the editor is passed to the model first, so the stroke replaces the
      // whole text there too.
      if (allSelected) e.selectAll();
      deliverStroke(window_, stroke);
      return true;
    }
    // Inside the text: the editor applies it, textEdited hands the result to the model.
    return false;
  }
  if (isInPlaceEdit(*event) && !e.readOnly() && !masked) {
    deliverStroke(window_, stroke);
    // The model sees the key first; returning false then lets the editor apply the cut, paste or
    // delete, and textEdited follows.
    return false;
  }
  if (isCaretKey(*event)) {
    deliverStroke(window_, stroke);
    // After a caret key, focus-time select-all is no longer forced.
    caretTouched_ = true;
    return false;
  }
  if (stroke.empty()) return false;
  deliverStroke(window_, stroke);
  return true;
}

void LineEditView::textEdited(const QString& text) {
  if (!control_) return;
  // Taken before the model runs, because showText may move the caret.
  const int caret = line_->cursorPosition();
  userAction([&] { return ui::input::type(*control_, fromQt(text)); });
  // The action may destroy the control, and with it this view's link to it.
  if (!control_) return;
  const bool same = line_->text() == toQt(edit().text());
  showText();
  // When the model kept the editor's text, the person's caret is put back; otherwise showText has
  // placed it.
  if (same) line_->setCursorPosition(caret);
}

// ---- memos --------------------------------------------------------------------------------

MemoView::MemoView(FormWindow& window, ui::Control& control)
    : ControlView(window, control), text_(new QPlainTextEdit) {
  text_->setFocusPolicy(Qt::ClickFocus);
  text_->setContextMenuPolicy(Qt::NoContextMenu);
  // Tab is kept from moving focus; keyPress decides whether it types, from wantTabs.
  text_->setTabChangesFocus(false);
  setWidget(text_);
  // Mouse events reach the viewport, not the QPlainTextEdit, so the filter goes there.
  text_->viewport()->installEventFilter(this);
  QObject::connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    // updating_ is raised while showText sets the text, so the view's own rewrite is not handed
    // back to the model as an edit.
    if (!updating_) textEdited();
  });
  QObject::connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (!updating_) caretMoved();
  });
  QObject::connect(text_, &QPlainTextEdit::selectionChanged, this, [this] {
    if (!updating_) caretMoved();
  });
  refreshAll();
}

void MemoView::caretMoved() {
  if (!control_) return;
  const QTextCursor cursor = text_->textCursor();
  const QString text = text_->toPlainText();
  const std::string& model = memo().text();
  // Editor positions count LF line breaks; the model's selection is kept in its own CR LF offsets.
  const std::size_t start = modelOffset(model, text, cursor.selectionStart());
  const std::size_t end = modelOffset(model, text, cursor.selectionEnd());
  memo().setSelStart(start);
  memo().setSelLength(end - start);
}

ui::Memo& MemoView::memo() const {
  return static_cast<ui::Memo&>(*control_);
}

bool MemoView::growsVertically() const {
  // Grows only when neither a line count nor a fixed height is set.
  return control_->layout().heightLines == 0 && control_->height() == 0;
}

void MemoView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  const bool all = property == P::Name;
  if (all || property == P::Caption) showText();
  if (all || property == P::ReadOnly) text_->setReadOnly(memo().readOnly());
  if (all || property == P::Layout) {
    text_->setLineWrapMode(memo().wordWrap() ? QPlainTextEdit::WidgetWidth
                                             : QPlainTextEdit::NoWrap);
  }
}

void MemoView::showText() {
  const QString text = toEditorText(memo().text());
  if (text_->toPlainText() == text) return;
  // A counter, not a flag, so nested rewrites keep the signals muted until the outermost one ends.
  ++updating_;
  text_->setPlainText(text);
  text_->moveCursor(QTextCursor::End);
  --updating_;
}

void MemoView::focusArrived() {
  caretTouched_ = false;
  text_->moveCursor(QTextCursor::End);
  showSelection();
}

void MemoView::showSelection() {
  if (!caretTouched_ && memo().allSelected()) text_->selectAll();
}

bool MemoView::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the viewport only; as for the line edit, the widget is not touched here.
  (void)watched;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    caretTouched_ = true;
  }
  return false;
}

bool MemoView::keyPress(QKeyEvent* event) {
  const KeyStroke stroke = keyStroke(*event);
  ui::Memo& m = memo();
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool typing =
      plainKey(*event) &&
      (stroke.printable() || event->key() == Qt::Key_Backspace || (isReturn && m.wantReturns()) ||
       (event->key() == Qt::Key_Tab && m.wantTabs()));
  if (typing && !m.readOnly()) {
    showSelection();
    const QTextCursor cursor = text_->textCursor();
    const bool allSelected = cursor.hasSelection() && cursor.selectionStart() == 0 &&
                             cursor.selectionEnd() == static_cast<int>(text_->toPlainText().size());
    const bool atEnd = !cursor.hasSelection() && cursor.atEnd();
    // Unlike the line edit there is no mask, so only select-all or appending at the end sends a
    // character to the model.
    if (allSelected || (atEnd && !m.allSelected())) {
      if (allSelected) m.selectAll();
      deliverStroke(window_, stroke);
      return true;
    }
    return false;
  }
  if (isInPlaceEdit(*event) && !m.readOnly()) {
    deliverStroke(window_, stroke);
    return false;
  }
  // Up and Down move the caret between lines here, so they join the caret keys.
  if (isCaretKey(*event) || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    deliverStroke(window_, stroke);
    caretTouched_ = true;
    return false;
  }
  if (stroke.empty()) return false;
  deliverStroke(window_, stroke);
  return true;
}

void MemoView::textEdited() {
  if (!control_) return;
  const QString text = text_->toPlainText();
  const QTextCursor caret = text_->textCursor();
  userAction([&] { return ui::input::type(*control_, fromQt(text)); });
  if (!control_) return;
  // Compared in editor form (LF breaks) so that CR LF in the model does not count as a difference.
  const bool same = toEditorText(memo().text()) == text;
  showText();
  if (same) text_->setTextCursor(caret);
}

}  // namespace korva::qt
