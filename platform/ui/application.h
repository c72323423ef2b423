#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/services.h"

namespace korva::ui {

class Form;

// The application object: owner of windows, list of forms, the window in front, the
// services, and the toolkit's handling of exceptions that escape an event handler.
// One per process (the host and the library share it); tests reset it.
class Application {
 public:
  static Application& instance();
  // Frees every component the application owns, forgets the forms and installs the default
  // services again (headless defaults that refuse to show anything, the system clock and
  // environment). For tests and for the host's shutdown.
  static void reset();

  // Owner of windows and other long-lived components ("All windows are owned by the
  // application object").
  Component& owner() { return *root_; }

  // Every live form in creation order.
  const std::vector<Form*>& forms() const { return forms_; }
  // Shown forms, back to front.
  const std::vector<Form*>& openForms() const { return openForms_; }
  // The form in front; nullptr when none is shown.
  Form* activeForm() const { return openForms_.empty() ? nullptr : openForms_.back(); }

  // ---- services (install replaces; the application keeps them alive; nullptr installs the
  // default)
  DialogService& dialogs() { return *dialogs_; }
  std::shared_ptr<DialogService> sharedDialogs() const { return dialogs_; }
  std::shared_ptr<WindowService> sharedWindows() const { return windows_; }
  void installDialogs(std::shared_ptr<DialogService> service);
  WindowService& windows() { return *windows_; }
  void installWindows(std::shared_ptr<WindowService> service);
  CursorService& cursorService() { return *cursor_; }
  void installCursor(std::shared_ptr<CursorService> service);
  const Clock& clock() const { return *clock_; }
  void installClock(std::shared_ptr<Clock> clock);
  const Environment& environment() const { return *environment_; }
  void installEnvironment(std::shared_ptr<Environment> environment);

  // ---- exceptions
  // Handles the exception in flight as the toolkit does at the top of a user action:
  // korva::Abort silently, any other std::exception as an error box with its message.
  // Exceptions of other types (a script being stopped) are rethrown.
  void handleException(std::exception_ptr error);
  // Runs a user action, handling what escapes it; returns false when something escaped.
  bool runUserAction(const std::function<void()>& action);
  // Called for each handled exception before it is shown (a log, for example).
  std::function<void(const std::exception& error)> onException;

  // ---- cursor
  Cursor cursor() const { return cursorValue_; }
  void setCursor(Cursor cursor);

  // ---- deferred work
  // Frees the forms released during the last user action. Runners call it between actions.
  void processReleased();

  // Called by Form.
  void formCreated(Form& form);
  void formDestroyed(Form& form);
  void formShown(Form& form);
  void formHidden(Form& form);
  void scheduleRelease(Form& form);
  // Makes the form in front the active one (its activate handler runs when it changed).
  void activateFront();

  // Listeners for a transcript or a renderer: a form was shown or hidden.
  std::function<void(Form& form)> onFormShown;
  std::function<void(Form& form)> onFormHidden;

 private:
  Application();
  ~Application();
  void installDefaults();

  std::unique_ptr<Component> root_;
  std::vector<Form*> forms_;
  std::vector<Form*> openForms_;
  std::vector<Form*> released_;
  std::shared_ptr<DialogService> dialogs_;
  std::shared_ptr<WindowService> windows_;
  std::shared_ptr<CursorService> cursor_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Environment> environment_;
  Cursor cursorValue_ = Cursor::Default;
  Form* activated_ = nullptr;
};

// ---- conveniences for business code --------------------------------------------------------

// The toolkit's message dialog: icon, text, buttons; returns the answer.
ModalResult messageDlg(std::string_view text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::ok());
// The application's message box, with a title (as a rule "Atenção").
ModalResult messageBox(std::string_view text, std::string_view title, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::ok());
// The simplest message: the text and OK.
void showMessage(std::string_view text);

// The workstation clock.
DateTime now();
// An environment variable ("ClientName"); empty when not set.
std::string environmentVariable(std::string_view name);
std::string computerName();

// Shows the hourglass while alive and restores the previous cursor afterwards.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Cursor previous_;
};

}  // namespace korva::ui
