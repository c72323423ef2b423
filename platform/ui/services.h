#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/ui/control.h"

namespace korva::ui {

class Form;

// ---- message dialogs ----------------------------------------------------------------------

enum class MessageIcon { None, Error, Warning, Information, Confirmation };

enum class MessageButton : std::uint16_t {
  Yes = 1,
  No = 2,
  OK = 4,
  Cancel = 8,
  Abort = 16,
  Retry = 32,
  Ignore = 64,
};

// A set of message buttons.
class MessageButtons {
 public:
  constexpr MessageButtons() = default;
  constexpr MessageButtons(MessageButton b) : bits_(static_cast<std::uint16_t>(b)) {}
  constexpr MessageButtons operator|(MessageButtons other) const {
    MessageButtons r;
    r.bits_ = static_cast<std::uint16_t>(bits_ | other.bits_);
    return r;
  }
  constexpr bool has(MessageButton b) const { return (bits_ & static_cast<std::uint16_t>(b)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  friend constexpr bool operator==(MessageButtons, MessageButtons) = default;

  static constexpr MessageButtons ok() { return MessageButton::OK; }
  static constexpr MessageButtons okCancel() {
    return MessageButtons(MessageButton::OK) | MessageButton::Cancel;
  }
  static constexpr MessageButtons yesNo() {
    return MessageButtons(MessageButton::Yes) | MessageButton::No;
  }
  static constexpr MessageButtons yesNoCancel() {
    return MessageButtons(MessageButton::Yes) | MessageButton::No | MessageButton::Cancel;
  }

 private:
  std::uint16_t bits_ = 0;
};
constexpr MessageButtons operator|(MessageButton a, MessageButton b) {
  return MessageButtons(a) | MessageButtons(b);
}

// Buttons in the order they are shown: Sim, Não, OK, Cancelar, Abortar, Repetir, Ignorar.
inline constexpr MessageButton kButtonOrder[] = {
    MessageButton::Yes,   MessageButton::No,    MessageButton::OK,     MessageButton::Cancel,
    MessageButton::Abort, MessageButton::Retry, MessageButton::Ignore,
};
// "Sim", "Não", "OK", "Cancelar", "Abortar", "Repetir", "Ignorar".
std::string_view buttonCaption(MessageButton button);
// The button with this caption (not case sensitive, "&" ignored); nullopt when none.
std::optional<MessageButton> buttonFromCaption(std::string_view caption);
ModalResult resultOf(MessageButton button);
// English name of an icon for transcripts: "error", "warning", "information",
// "confirmation", "none".
std::string_view iconName(MessageIcon icon);

enum class MessageKind {
  Dialog,  // the toolkit's message dialog with icon and buttons
  Box,     // the application's message box, with a title ("Atenção")
  Plain,   // the simplest message: the text and OK
};

struct MessageRequest {
  MessageKind kind = MessageKind::Dialog;
  std::string text;
  std::string title;  // Box only; the dialog kinds take the icon's standard title
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::ok();
};

// Shows a message and waits for the answer. A box closed without a button answers Cancel
// when it has one, else No when it has one, else OK.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual ModalResult showMessage(const MessageRequest& request) = 0;
};

// ---- windows ------------------------------------------------------------------------------

// The presentation's side of showing windows.
class WindowService {
 public:
  virtual ~WindowService() = default;
  // Runs the nested loop of a modal form: processes user input until form.modalResult()
  // is not None. The model closes the form afterwards (and calls again if closing is
  // refused).
  virtual void runModalLoop(Form& form) = 0;
  // A form became visible or was hidden (modal or not).
  virtual void formShown(Form& form) { (void)form; }
  virtual void formHidden(Form& form) { (void)form; }
  // Paints what changed and waits to be painted, at once: a routine about to hold the thread
  // shows its progress first. No input is handled. Nothing to paint without a display.
  virtual void processPaint() {}
};

// ---- cursor -------------------------------------------------------------------------------

enum class Cursor { Default, HourGlass };

class CursorService {
 public:
  virtual ~CursorService() = default;
  virtual void setCursor(Cursor cursor) = 0;
};

// ---- clock and environment ----------------------------------------------------------------

// The workstation clock (local time). Business code reads it only through here.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() const override;
};

// A clock that a test sets.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime now() const override { return now_; }
  void set(DateTime now) { now_ = now; }
  void advanceSeconds(double seconds) { now_.days += seconds / 86400.0; }

 private:
  DateTime now_;
};

// The workstation's environment ("ClientName") and computer name.
class Environment {
 public:
  virtual ~Environment() = default;
  // nullopt when the variable is not set.
  virtual std::optional<std::string> variable(std::string_view name) const = 0;
  virtual std::string computerName() const = 0;
};

class SystemEnvironment : public Environment {
 public:
  std::optional<std::string> variable(std::string_view name) const override;
  std::string computerName() const override;
};

// An environment that a test sets.
class FixedEnvironment : public Environment {
 public:
  explicit FixedEnvironment(std::string computerName = "ESTACAO01")
      : computerName_(std::move(computerName)) {}
  std::optional<std::string> variable(std::string_view name) const override;
  std::string computerName() const override { return computerName_; }
  void setVariable(std::string name, std::string value);
  void unsetVariable(std::string_view name);
  void setComputerName(std::string name) { computerName_ = std::move(name); }

 private:
  std::map<std::string, std::string, std::less<>> variables_;
  std::string computerName_;
};

}  // namespace korva::ui
