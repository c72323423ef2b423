#pragma once

// Who set off the code that runs now: the user (a click, a choice, typing, a search result) or
// the record (a window showing or renewing its record, a data-bound control following a record
// that was opened, moved, reset or inserted). Rules between controls read it: run by the record
// they set only looks (enabled, read-only, visible, colour, captions), so that opening a record
// never changes it; run by the user they may also write columns.
//
// The user's cause holds unless something declared otherwise: every user action declares it,
// the data links declare the record's while they show a whole record, and a window declares it
// around its show. Scopes nest; the innermost wins. UI thread only.

namespace korva::ui {

enum class Cause { User, Record };

Cause currentCause();
inline bool causedByUser() {
  return currentCause() == Cause::User;
}

// Declares the cause for its lifetime and restores the outer one after.
class CauseScope {
 public:
  explicit CauseScope(Cause cause);
  ~CauseScope();
  CauseScope(const CauseScope&) = delete;
  CauseScope& operator=(const CauseScope&) = delete;

 private:
  Cause outer_;
};

}  // namespace korva::ui
