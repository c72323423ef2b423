/*
 * Holds the single process-wide application state: the forms alive, the forms shown back to front,
 * the forms waiting to be freed and the installed services. Installing nullptr for a service puts
 * its headless default back. Forms report creation, showing, hiding, release and destruction here.
 * Showing and hiding notify the window service and the listeners, and hiding makes the form now in
 * front the active one. User actions run under the user's cause: Abort ends one silently, and any
 * other std::exception is shown as an error box. Released forms are deleted only when
 * processReleased runs.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/ui/cause.h"
#include "platform/ui/form.h"

namespace korva::ui {

namespace {

class ApplicationComponent : public Component {
 public:
  ApplicationComponent() : Component(nullptr, "Application") { setClassName("TApplication"); }
};

// Until a presentation is installed, messages go to standard error and take the answer of a
// box closed without a button.
class UnattendedDialogs : public DialogService {
 public:
  // The first matching rule wins: a request offering Cancel answers Cancel, else one offering No
  // answers No, else OK. So Yes/No gives No and OK/Cancel gives Cancel.
  ModalResult showMessage(const MessageRequest& request) override {
    std::cerr << "[" << iconName(request.icon) << "] " << request.text << '\n';
    if (request.buttons.has(MessageButton::Cancel)) return ModalResult::Cancel;
    if (request.buttons.has(MessageButton::No)) return ModalResult::No;
    return ModalResult::OK;
  }
};

class NoWindows : public WindowService {
 public:
  // A modal show before a window service is installed ends in std::logic_error instead of
  // returning without a result.
  void runModalLoop(Form&) override {
    throw std::logic_error("Nenhuma apresentação instalada para exibir janelas modais");
  }
};

class NoCursor : public CursorService {
 public:
  void setCursor(Cursor) override {}
};

}  // namespace

Application& Application::instance() {
  // Built on the first call; the private constructor keeps it the only instance.
  static Application app;
  return app;
}

Application::Application() : root_(std::make_unique<ApplicationComponent>()) {
  installDefaults();
}

Application::~Application() {
  // Forms unregister themselves while the root frees them.
  root_.reset();
}

void Application::installDefaults() {
  dialogs_ = std::make_shared<UnattendedDialogs>();
  windows_ = std::make_shared<NoWindows>();
  cursor_ = std::make_shared<NoCursor>();
  clock_ = std::make_shared<SystemClock>();
  environment_ = std::make_shared<SystemEnvironment>();
}

void Application::reset() {
  Application& app = instance();
  app.onFormShown = nullptr;
  app.onFormHidden = nullptr;
  app.onException = nullptr;
  // Assigning the new root frees the old one, and the forms it owns, before the lists below are
  // cleared.
  app.root_ = std::make_unique<ApplicationComponent>();
  // Forms owned elsewhere (a test's stack object) are forgotten, not freed.
  app.forms_.clear();
  app.openForms_.clear();
  app.released_.clear();
  app.activated_ = nullptr;
  app.cursorValue_ = Cursor::Default;
  app.installDefaults();
}

void Application::installDialogs(std::shared_ptr<DialogService> service) {
  dialogs_ = service ? std::move(service) : std::make_shared<UnattendedDialogs>();
}

void Application::installWindows(std::shared_ptr<WindowService> service) {
  windows_ = service ? std::move(service) : std::make_shared<NoWindows>();
}

void Application::installCursor(std::shared_ptr<CursorService> service) {
  cursor_ = service ? std::move(service) : std::make_shared<NoCursor>();
}

void Application::installClock(std::shared_ptr<Clock> clock) {
  clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void Application::installEnvironment(std::shared_ptr<Environment> environment) {
  environment_ = environment ? std::move(environment) : std::make_shared<SystemEnvironment>();
}

void Application::handleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Abort&) {
    // A silent stop: the message, if any, was shown already.
  } catch (const std::exception& e) {
    if (onException) onException(e);
    // As the toolkit shows an exception: its message, ending with a period.
    std::string text = e.what();
    // For example, "Falhou" becomes "Falhou.". A text ending in '.' or in a lower byte, such as a
    // space or '!', is left as it is, and an empty message stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    dialogs().showMessage(
        {MessageKind::Dialog, text, {}, MessageIcon::Error, MessageButtons::ok()});
  }
}

bool Application::runUserAction(const std::function<void()>& action) {
  // Also inside a record-driven show: what a person does next is the person's.
  CauseScope byUser(Cause::User);
  // Only Abort and std::exception are caught here. An exception of any other type leaves this call
  // with the outer cause already restored.
  try {
    action();
    return true;
  } catch (const Abort&) {
    return false;
  } catch (const std::exception&) {
    handleException(std::current_exception());
    return false;
  }
}

void Application::setCursor(Cursor cursor) {
  // Skips the service when nothing changes. A nested BusyCursor therefore sets and restores
  // HourGlass without reaching the service.
  if (cursor == cursorValue_) return;
  cursorValue_ = cursor;
  cursor_->setCursor(cursor);
}

void Application::processReleased() {
  while (!released_.empty()) {
    // The form is erased before it is deleted, and the list is checked again on each pass. Forms
    // added while one is being deleted are freed in this same call, oldest first.
    Form* form = released_.front();
    released_.erase(released_.begin());
    delete form;
  }
}

void Application::formCreated(Form& form) {
  forms_.push_back(&form);
}

void Application::formDestroyed(Form& form) {
  std::erase(forms_, &form);
  std::erase(released_, &form);
  if (activated_ == &form) activated_ = nullptr;
  // Only a form that was shown reports being hidden. No other form is activated here; activated_
  // was only cleared above.
  if (std::find(openForms_.begin(), openForms_.end(), &form) != openForms_.end()) {
    std::erase(openForms_, &form);
    windows_->formHidden(form);
    if (onFormHidden) onFormHidden(form);
  }
}

void Application::formShown(Form& form) {
  // Showing an open form again moves it to the end of the list, which is the front. With [A, B]
  // open, showing A gives [B, A] with no service call and no listener.
  const bool wasOpen = std::find(openForms_.begin(), openForms_.end(), &form) != openForms_.end();
  std::erase(openForms_, &form);
  openForms_.push_back(&form);
  if (wasOpen) return;
  windows_->formShown(form);
  if (onFormShown) onFormShown(form);
}

void Application::formHidden(Form& form) {
  if (std::find(openForms_.begin(), openForms_.end(), &form) == openForms_.end()) return;
  std::erase(openForms_, &form);
  windows_->formHidden(form);
  if (onFormHidden) onFormHidden(form);
  // The hidden form is deactivated, the one now in front activated.
  activateFront();
}

void Application::scheduleRelease(Form& form) {
  // Duplicates are dropped, so processReleased never deletes a form twice.
  if (std::find(released_.begin(), released_.end(), &form) == released_.end())
    released_.push_back(&form);
}

void Application::activateFront() {
  Form* front = activeForm();
  if (front == activated_) return;
  Form* previous = activated_;
  // activated_ changes before either handler runs, so a handler that calls activateFront again
  // finds nothing to change. Each handler runs through runUserAction, so what it throws is shown,
  // not passed on.
  activated_ = front;
  if (previous && previous->onDeactivate) {
    runUserAction([previous] { previous->onDeactivate(*previous); });
  }
  if (front && front->onActivate) runUserAction([front] { front->onActivate(*front); });
}

// ---- conveniences -------------------------------------------------------------------------

ModalResult messageDlg(std::string_view text, MessageIcon icon, MessageButtons buttons) {
  return Application::instance().dialogs().showMessage(
      {MessageKind::Dialog, std::string(text), {}, icon, buttons});
}

ModalResult messageBox(std::string_view text, std::string_view title, MessageIcon icon,
                       MessageButtons buttons) {
  return Application::instance().dialogs().showMessage(
      {MessageKind::Box, std::string(text), std::string(title), icon, buttons});
}

void showMessage(std::string_view text) {
  Application::instance().dialogs().showMessage(
      {MessageKind::Plain, std::string(text), {}, MessageIcon::None, MessageButtons::ok()});
}

DateTime now() {
  return Application::instance().clock().now();
}

std::string environmentVariable(std::string_view name) {
  return Application::instance().environment().variable(name).value_or(std::string());
}

std::string computerName() {
  return Application::instance().environment().computerName();
}

// The cursor is saved when the object is built, so nested objects restore in reverse order and the
// outermost puts back the original.
BusyCursor::BusyCursor() : previous_(Application::instance().cursor()) {
  Application::instance().setCursor(Cursor::HourGlass);
}

BusyCursor::~BusyCursor() {
  Application::instance().setCursor(previous_);
}

}  // namespace korva::ui
