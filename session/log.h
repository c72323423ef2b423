#pragma once

#include <string>
#include <string_view>

namespace korva::session {

// The library's log file. Callers write events and failures here; never a password or any
// other secret (connection settings are logged by name only).
void openLog(const std::string& path);
void closeLog();
void logInfo(std::string_view message);
void logError(std::string_view message);

}  // namespace korva::session
