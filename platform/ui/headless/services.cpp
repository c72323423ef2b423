/*
 * Supplies a dialog service and a window service that need no display, and a test driver that
 * swaps them into the application. ScriptedDialogs records each message and asks its answerer for
 * the result. ScriptedWindows repeats its step callback until the form's modal result is set or
 * the step gives up. TestDriver feeds both from its own queues, notes in `unexpected` anything
 * that arrives with nothing queued, and on destruction reinstalls the services that were in place
 * when it was built.
 */
#include "platform/ui/headless/services.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace korva::ui::headless {

namespace {
// The answer of a box closed without pressing a button.
ModalResult closedAnswer(const MessageRequest& request) {
  // Cancel wins over No, and a box with neither answers OK: Yes/No/Cancel gives Cancel, while
  // Yes/No gives No.
  if (request.buttons.has(MessageButton::Cancel)) return ModalResult::Cancel;
  if (request.buttons.has(MessageButton::No)) return ModalResult::No;
  return ModalResult::OK;
}
}  // namespace

ModalResult ScriptedDialogs::showMessage(const MessageRequest& request) {
  shown_.push_back(request);
  // The request is recorded before the answer is taken, so shown() lists it whatever the answer.
  return answerer_ ? answerer_(request) : closedAnswer(request);
}

void ScriptedWindows::runModalLoop(Form& form) {
  // When the step gives up or none is set, the loop returns and leaves the form's modal result as
  // it is.
  while (form.modalResult() == ModalResult::None) {
    if (!step_ || !step_(form)) return;
  }
}

void ScriptedWindows::formShown(Form& form) {
  if (onShown) onShown(form);
}

void ScriptedWindows::formHidden(Form& form) {
  if (onHidden) onHidden(form);
}

TestDriver::TestDriver()
    : dialogs_(std::make_shared<ScriptedDialogs>()),
      windows_(std::make_shared<ScriptedWindows>()),
      savedDialogs_(Application::instance().sharedDialogs()),
      savedWindows_(Application::instance().sharedWindows()) {
  dialogs_->setAnswerer([this](const MessageRequest& request) {
    if (answers_.empty()) {
      unexpected.push_back("message without an answer: " + request.text);
      return closedAnswer(request);
    }
    const ModalResult answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
  windows_->setStep([this](Form& form) {
    if (actions_.empty()) {
      unexpected.push_back("modal window without an action: " + form.caption());
      return false;
    }
    auto action = std::move(actions_.front());
    actions_.pop_front();
    action(form);
    return true;
  });
  Application::instance().installDialogs(dialogs_);
  Application::instance().installWindows(windows_);
}

TestDriver::~TestDriver() {
  Application::instance().installDialogs(savedDialogs_);
  Application::instance().installWindows(savedWindows_);
}

}  // namespace korva::ui::headless
