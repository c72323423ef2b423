#pragma once

// The connection settings text the host hands to DBSyncXE.

#include <string>
#include <string_view>

namespace korva::host {

struct ConnectionOptions {
  std::string database;  // "SERVER NAME": the database file
  std::string user;      // "USER NAME"
  std::string password;  // "PASSWORD"
  std::string company;   // "DEFAULT COMPANY"; empty: the line is left out
};

// "SERVER NAME=...\r\nUSER NAME=...\r\nPASSWORD=...\r\nDEFAULT COMPANY=..." (UTF-8). A value
// holding a line break would add lines of its own to the text (another PASSWORD, another
// SERVER NAME): such a value is refused with korva::Error.
std::string buildSettingsText(const ConnectionOptions& options);

// The text in the library's 8-bit code page (1252). Throws korva::Error naming the first
// character the code page cannot hold, rather than sending a '?' in its place.
std::string toLibraryCodePage(std::string_view utf8);

// Overwrites a secret's characters before the string goes.
void wipe(std::string& secret);

}  // namespace korva::host
