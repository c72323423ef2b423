#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/services.h"

namespace korva::ui::headless {

// A message dialog without a display: records each message and takes its answer from a
// callback (a script, or a test's queue of answers).
class ScriptedDialogs : public DialogService {
 public:
  using Answerer = std::function<ModalResult(const MessageRequest& request)>;
  explicit ScriptedDialogs(Answerer answerer = {}) : answerer_(std::move(answerer)) {}
  void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

  ModalResult showMessage(const MessageRequest& request) override;

  // Every message shown, oldest first.
  const std::vector<MessageRequest>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

 private:
  Answerer answerer_;
  std::vector<MessageRequest> shown_;
};

// The modal loop without a display: calls `step` until the form's modal result is set.
// `step` performs one user action (a script line); it returns false when there is nothing
// left to do, which ends the loop with the result Cancel so a caller can unwind.
class ScriptedWindows : public WindowService {
 public:
  using Step = std::function<bool(Form& modalForm)>;
  explicit ScriptedWindows(Step step = {}) : step_(std::move(step)) {}
  void setStep(Step step) { step_ = std::move(step); }

  void runModalLoop(Form& form) override;
  void formShown(Form& form) override;
  void formHidden(Form& form) override;

  std::function<void(Form& form)> onShown;
  std::function<void(Form& form)> onHidden;

 private:
  Step step_;
};

class RecordingCursor : public CursorService {
 public:
  void setCursor(Cursor cursor) override { history.push_back(cursor); }
  std::vector<Cursor> history;
};

// For tests that drive forms directly: answers messages from a queue (the default answer
// when it runs dry fails the test through `onUnexpected`), and runs each modal loop with the
// actions queued for it, in order.
class TestDriver {
 public:
  TestDriver();
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  // The answer to the next message box.
  void answer(ModalResult result) { answers_.push_back(result); }
  // The next action run inside a modal loop (one per loop step).
  void inModal(std::function<void(Form& form)> action) { actions_.push_back(std::move(action)); }

  ScriptedDialogs& dialogs() { return *dialogs_; }
  const std::vector<MessageRequest>& messages() const { return dialogs_->shown(); }
  // A message arrived with no answer queued, or a modal loop with no action queued.
  std::vector<std::string> unexpected;
  bool idle() const { return answers_.empty() && actions_.empty(); }

 private:
  std::shared_ptr<ScriptedDialogs> dialogs_;
  std::shared_ptr<ScriptedWindows> windows_;
  std::shared_ptr<DialogService> savedDialogs_;
  std::shared_ptr<WindowService> savedWindows_;
  std::deque<ModalResult> answers_;
  std::deque<std::function<void(Form&)>> actions_;
};

}  // namespace korva::ui::headless
