/*
 * Keeps the current cause in one per-thread variable that each CauseScope saves, replaces and
 * restores.
 */
#include "platform/ui/cause.h"

namespace korva::ui {

namespace {
thread_local Cause current = Cause::User;
}  // namespace

Cause currentCause() {
  return current;
}

CauseScope::CauseScope(Cause cause) : outer_(current) {
  current = cause;
}

CauseScope::~CauseScope() {
  current = outer_;
}

}  // namespace korva::ui
