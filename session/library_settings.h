#pragma once

#include <string>
#include <string_view>

namespace korva::session {

enum class Presentation { Qt, Headless };

// The library's own settings, not stored in the database. Read from "korvavendas.conf" beside
// the library (name=value lines, '#' comments), then from the environment, which wins:
//   KORVA_ROLE_PASSWORD   role_password   password that enables the ERP role
//   KORVA_PRESENTATION    presentation    "qt" (default) or "headless"
//   KORVA_LOG_FILE        log_file        the library's log (default: korvavendas.log in the
//                                         temporary folder)
// The defaults serve the embedded demo database.
struct LibrarySettings {
  std::string rolePassword;
  Presentation presentation = Presentation::Qt;
  std::string logFile;

  static constexpr std::string_view kDefaultRolePassword = "korva_user";

  // Reads the file (when present) and the environment.
  static LibrarySettings load(const std::string& settingsFile);
  // Applies name=value lines of a settings file over the current values; unknown names and
  // malformed lines are ignored.
  void applyFileText(std::string_view text);
  void applyEnvironment();
};

// The folder the library was loaded from (empty when it cannot be told).
std::string libraryFolder();

}  // namespace korva::session
