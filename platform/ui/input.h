#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ui/keys.h"

namespace korva::ui {

class Component;
class Control;
class Form;

// A user action that cannot be done on the control as it stands (disabled, hidden, not on
// the window in front, the wrong kind). Nothing was done. Not a korva::Error on purpose: the
// toolkit's exception handling does not show it; the caller (a script) reports it.
class ActionRefused : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// User input, pushed into the model by a renderer or a script. Each action runs as the
// toolkit runs a user action: exceptions that escape the handlers are handled by the
// application (korva::Abort silently, others as an error box), and the action returns
// false when that happened. ActionRefused is thrown before anything is done.
namespace input {

// Click into a control: it takes the focus (exit and enter handlers run).
bool focus(Control& control);
// Focus the control, select its whole text and type `text` character by character (key
// press handlers see each character); an empty text clears it. "\n" in a memo is a line
// break. Property-grid rows and table-view columns take the text as their cell value.
bool type(Component& target, std::string_view text);
// Move the focus away from the control (to the next control in tab order): exit runs.
bool leave(Control& control);
// Buttons, speed buttons, menu entries, check boxes, radio buttons; a property-grid row with
// a button editor clicks its button, one with a check editor toggles it.
bool click(Component& target);
// Press a key in the control (it takes the focus first).
bool key(Component& target, ShortCut key);
// Pick an item by its caption: radio groups, combo boxes, lookup combos, property-grid rows
// and table-view columns with a list editor.
bool choose(Component& target, std::string_view caption);
// Pick a tab by caption: page controls and tab strips.
bool page(Control& control, std::string_view caption);
// Make row `row` (0-based) of a grid current.
bool row(Control& grid, int row);
bool doubleClick(Control& control);
// Click the title of a classic grid's column, named by its field name or its title.
bool title(Control& grid, std::string_view column);
// The close button of a window.
bool close(Form& form);

}  // namespace input

}  // namespace korva::ui
