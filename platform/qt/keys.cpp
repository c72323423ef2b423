/*
 * Translates Qt key events into the model's key strokes and delivers them to a form. virtualKey
 * maps a Qt key code to a virtual key; keyStroke adds the shift state and the typed character;
 * deliverStroke sends the stroke to the window's form as one user action and then lets the window
 * restore focus and selection. keySequence goes the other way, turning a model shortcut into a Qt
 * sequence through its portable text.
 */
#include "platform/qt/keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>

#include "platform/qt/form_window.h"
#include "platform/qt/view.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace korva::qt {

ui::KeyCode virtualKey(int qtKey) {
  namespace k = ui::keys;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    // The F keys are contiguous in both sets; for example, Qt::Key_F3 is two above Key_F1 and
    // gives k::F1 + 2.
    return static_cast<ui::KeyCode>(k::F1 + (qtKey - Qt::Key_F1));
  }
  // Letters and digits share their codes with the virtual keys.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return static_cast<ui::KeyCode>(qtKey);
  }
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return k::Return;
    case Qt::Key_Escape:
      return k::Escape;
    case Qt::Key_Tab:
    // Backtab is Qt's Shift+Tab; keyStroke adds the Shift.
    case Qt::Key_Backtab:
      return k::Tab;
    case Qt::Key_Backspace:
      return k::Back;
    case Qt::Key_Space:
      return k::Space;
    case Qt::Key_PageUp:
      return k::PageUp;
    case Qt::Key_PageDown:
      return k::PageDown;
    case Qt::Key_End:
      return k::End;
    case Qt::Key_Home:
      return k::Home;
    case Qt::Key_Left:
      return k::Left;
    case Qt::Key_Up:
      return k::Up;
    case Qt::Key_Right:
      return k::Right;
    case Qt::Key_Down:
      return k::Down;
    case Qt::Key_Insert:
      return k::Insert;
    case Qt::Key_Delete:
      return k::Delete;
    default:
      // Keys not listed have no virtual key.
      return k::None;
  }
}

KeyStroke keyStroke(const QKeyEvent& event) {
  KeyStroke stroke;
  const Qt::KeyboardModifiers mods = event.modifiers();
  ui::ShiftState shift = ui::ShiftState::None;
  if (mods & Qt::ShiftModifier) shift = shift | ui::ShiftState::Shift;
  if (mods & Qt::ControlModifier) shift = shift | ui::ShiftState::Ctrl;
  if (mods & Qt::AltModifier) shift = shift | ui::ShiftState::Alt;
  if (event.key() == Qt::Key_Backtab) shift = shift | ui::ShiftState::Shift;
  stroke.key = {virtualKey(event.key()), shift};

  // Ctrl or Alt combinations carry no typed character.
  const bool command = (mods & (Qt::ControlModifier | Qt::AltModifier)) != 0;
  const QString text = event.text();
  if (!command && !text.isEmpty()) {
    const char32_t c = text.toUcs4().value(0);
    // Control characters below space and DEL are dropped.
    if (c >= U' ' && c != 127) stroke.text = c;
  }
  // When Qt reports no text, the stroke takes the character the model assigns to the key, if any.
  if (!command && stroke.text == 0) stroke.text = ui::keyChar(stroke.key);
  return stroke;
}

QKeySequence keySequence(ui::ShortCut shortCut) {
  // An empty shortcut gives an empty sequence.
  if (shortCut.empty()) return {};
  return QKeySequence(toQt(ui::shortCutText(shortCut)), QKeySequence::PortableText);
}

void deliverStroke(FormWindow& window, const KeyStroke& stroke) {
  ui::Form* form = window.form();
  if (!form) return;
  // The action may delete the window. The QPointer then turns null and afterAction is skipped.
  const QPointer<FormWindow> guard(&window);
  userAction([&] {
    return ui::Application::instance().runUserAction([&] {
      // A key with its own virtual key goes the whole way (key down, press, up) when the
      // character it types is the one the model expects from it; other characters ("ç",
      // "!", a letter under Caps Lock) arrive as key presses only.
      if (!stroke.key.empty() && (stroke.text == 0 || ui::keyChar(stroke.key) == stroke.text)) {
        form->deliverKey(stroke.key);
      } else if (stroke.text) {
        form->deliverChar(stroke.text);
      }
    });
  });
  if (guard) guard->afterAction();
}

}  // namespace korva::qt
