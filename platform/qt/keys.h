#pragma once

// Qt key events as the model's keys (private to the renderer).

#include "platform/ui/keys.h"

class QKeyEvent;
class QKeySequence;

namespace korva::qt {

class FormWindow;

// One key as the model takes it: a virtual key with modifiers (key down, and key press for
// the character it types) and the character actually typed, which may have no virtual key
// of its own ("ç", "!", ",").
struct KeyStroke {
  ui::ShortCut key;   // key.key is 0 when the key has no virtual key
  char32_t text = 0;  // the character typed; 0 for none
  bool empty() const { return key.empty() && text == 0; }
  // Typing this is a change of the text (a printable character without Ctrl or Alt).
  bool printable() const { return text >= U' ' && text != 127; }
};

KeyStroke keyStroke(const QKeyEvent& event);

// The virtual key of a Qt key code; 0 when the model has none for it.
ui::KeyCode virtualKey(int qtKey);
// Qt's form of a model shortcut (menus show it).
QKeySequence keySequence(ui::ShortCut shortCut);

// Gives the key to the focused control of the window's form, as the toolkit delivers it
// (menu shortcuts, dialog keys, key down, key press, key up); one user action.
void deliverStroke(FormWindow& window, const KeyStroke& stroke);

}  // namespace korva::qt
