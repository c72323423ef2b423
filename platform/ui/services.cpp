/*
 * Gives each message button its Portuguese caption and maps a caption back to a button, maps
 * buttons to modal results, and names icons for transcripts. Also implements the system clock and
 * environment, plus the map lookups of the test environment.
 */
#include "platform/ui/services.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/ui/control.h"

namespace korva::ui {

std::string_view buttonCaption(MessageButton button) {
  switch (button) {
    case MessageButton::Yes:
      return "Sim";
    case MessageButton::No:
      return "Não";
    case MessageButton::OK:
      return "OK";
    case MessageButton::Cancel:
      return "Cancelar";
    case MessageButton::Abort:
      return "Abortar";
    case MessageButton::Retry:
      return "Repetir";
    case MessageButton::Ignore:
      return "Ignorar";
  }
  // Reached only for a value that is no single enumerator, such as a cast combination of bits; the
  // caption is then empty.
  return {};
}

namespace {
// Both the typed caption and each known caption pass through here, so the comparison ignores case
// and accelerator marks on either side.
std::string foldCaption(std::string_view text) {
  std::string out = stripAccelerators(text);
  // Lowering works byte by byte and leaves multi-byte characters untouched, so the one two-byte
  // sequence below has to be replaced by hand.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "Não" and "NÃO" are the same answer.
  for (std::size_t pos; (pos = out.find("\xC3\x83")) != std::string::npos;)
    out.replace(pos, 2, "\xC3\xA3");
  return out;
}
}  // namespace

// Walks kButtonOrder and returns the first button whose folded caption equals the folded input;
// for example "CANCELAR" folds to "cancelar" and yields Cancel, while a caption matching none
// yields nullopt.
std::optional<MessageButton> buttonFromCaption(std::string_view caption) {
  const std::string wanted = foldCaption(caption);
  for (MessageButton b : kButtonOrder) {
    if (foldCaption(buttonCaption(b)) == wanted) return b;
  }
  return std::nullopt;
}

ModalResult resultOf(MessageButton button) {
  switch (button) {
    case MessageButton::Yes:
      return ModalResult::Yes;
    case MessageButton::No:
      return ModalResult::No;
    case MessageButton::OK:
      return ModalResult::OK;
    case MessageButton::Cancel:
      return ModalResult::Cancel;
    case MessageButton::Abort:
      return ModalResult::Abort;
    case MessageButton::Retry:
      return ModalResult::Retry;
    case MessageButton::Ignore:
      return ModalResult::Ignore;
  }
  // Only a value outside the enumerators gets here.
  return ModalResult::None;
}

std::string_view iconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return "error";
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Confirmation:
      return "confirmation";
    case MessageIcon::None:
      break;
  }
  // MessageIcon::None and any out-of-range value both end here.
  return "none";
}

DateTime SystemClock::now() const {
  using namespace std::chrono;
  const auto t = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(t);
  // to_time_t keeps whole seconds, so the millisecond part is taken separately from the same time
  // point to keep both parts consistent.
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's struct, so concurrent calls do not share the static result of
  // localtime.
  localtime_r(&seconds, &local);
  DateParts parts;
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted into calendar numbers.
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  parts.second = local.tm_sec;
  parts.millisecond = static_cast<int>(ms);
  return encodeDateTime(parts);
}

std::optional<std::string> SystemEnvironment::variable(std::string_view name) const {
  // getenv needs a null-terminated name, which a string_view does not promise.
  const std::string key(name);
  // A variable that is set but empty returns an empty string, not nullopt.
  if (const char* value = std::getenv(key.c_str())) return std::string(value);
  return std::nullopt;
}

std::string SystemEnvironment::computerName() const {
  // The buffer starts zeroed and one byte less is offered, so the last byte stays zero even if a
  // long name is cut off; a failed call returns an empty name.
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

std::optional<std::string> FixedEnvironment::variable(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  const auto it = variables_.find(name);
  if (it == variables_.end()) return std::nullopt;
  return it->second;
}

void FixedEnvironment::setVariable(std::string name, std::string value) {
  // Setting an existing name overwrites its value.
  variables_[std::move(name)] = std::move(value);
}

void FixedEnvironment::unsetVariable(std::string_view name) {
  const auto it = variables_.find(name);
  if (it != variables_.end()) variables_.erase(it);
}

}  // namespace korva::ui
