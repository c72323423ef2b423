/*
 * Builds the library settings in layers: built-in defaults, then the settings file, then the
 * environment, each layer overwriting only the values it supplies. Presentation words in both
 * layers go through one parser, so an unknown word keeps the earlier value. libraryFolder finds
 * the loaded shared object through dladdr on one of its own functions.
 */
#include "session/library_settings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/text.h"

namespace korva::session {

namespace {

std::optional<Presentation> presentationFrom(std::string_view text) {
  // Trimmed and matched without regard to case: " QT " gives Qt.
  const std::string value = trim(text);
  if (sameText(value, "qt")) return Presentation::Qt;
  if (sameText(value, "headless")) return Presentation::Headless;
  return std::nullopt;
}

std::string defaultLogFile() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / "korvavendas.log").string();
}

}  // namespace

void LibrarySettings::applyFileText(std::string_view text) {
  for (const std::string& raw : splitLines(text)) {
    const std::string line = trim(raw);
    // Trimmed first, so an indented '#' line is a comment too.
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Split at the first '=', so "log_file = a=b" sets a=b.
    const std::string name = trim(std::string_view(line).substr(0, equals));
    const std::string value = trim(std::string_view(line).substr(equals + 1));
    if (sameText(name, "role_password")) {
      // An empty value is taken and clears the password, whereas log_file ignores an empty value.
      rolePassword = value;
    } else if (sameText(name, "presentation")) {
      if (auto p = presentationFrom(value)) presentation = *p;
    } else if (sameText(name, "log_file")) {
      if (!value.empty()) logFile = value;
    }
  }
}

void LibrarySettings::applyEnvironment() {
  // Set but empty still overrides; only KORVA_LOG_FILE must be non-empty.
  if (const char* v = std::getenv("KORVA_ROLE_PASSWORD")) rolePassword = v;
  if (const char* v = std::getenv("KORVA_PRESENTATION")) {
    if (auto p = presentationFrom(v)) presentation = *p;
  }
  if (const char* v = std::getenv("KORVA_LOG_FILE"); v && *v) logFile = v;
}

LibrarySettings LibrarySettings::load(const std::string& settingsFile) {
  LibrarySettings settings;
  settings.rolePassword = std::string(kDefaultRolePassword);
  settings.logFile = defaultLogFile();
  if (!settingsFile.empty()) {
    std::ifstream in(settingsFile, std::ios::binary);
    // An absent or unreadable file leaves the defaults for the environment to override.
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      settings.applyFileText(text.str());
    }
  }
  settings.applyEnvironment();
  return settings;
}

std::string libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

}  // namespace korva::session
