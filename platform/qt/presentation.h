#pragma once

// The Qt presentation of the window model: real windows for a person.

class QWidget;

namespace korva::ui {
class Control;
class Form;
}  // namespace korva::ui

namespace korva::qt {

// Shows the model's windows with Qt: creates the QApplication when the process has none (a
// host that is not a Qt program) and installs the Qt services (message dialogs, windows and
// their modal loops, the hourglass, clock, environment) into the application object. Calling
// it again does nothing.
void installPresentation();

// The matching release (the library's LibExit): closes the windows, gives the application
// object its default services back and frees the QApplication if installPresentation made it.
void uninstallPresentation();

bool presentationInstalled();

// The Qt window of a form and the widget of a control, once shown (tests, screenshots);
// nullptr otherwise.
QWidget* windowOf(const ui::Form& form);
QWidget* widgetOf(const ui::Control& control);

}  // namespace korva::qt
