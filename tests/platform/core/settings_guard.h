#pragma once

#include "platform/core/format.h"

namespace korva::testing {

// Restores the process-wide format settings that a test changes.
class SettingsGuard {
 public:
  SettingsGuard() : saved_(formatSettings()) {}
  ~SettingsGuard() { formatSettings() = saved_; }
  SettingsGuard(const SettingsGuard&) = delete;
  SettingsGuard& operator=(const SettingsGuard&) = delete;

 private:
  FormatSettings saved_;
};

}  // namespace korva::testing
