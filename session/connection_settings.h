#pragma once

#include <string>
#include <string_view>

namespace korva::session {

// What the host hands over in DBSyncXE: name=value lines.
struct ConnectionSettings {
  std::string serverName;      // "SERVER NAME": the database
  std::string userName;        // "USER NAME"
  std::string password;        // "PASSWORD"
  std::string defaultCompany;  // "DEFAULT COMPANY"
};

// Reads the four keys from UTF-8 text: keys match without regard to case, the value is
// everything after the first "=" as written (not trimmed), the first line with a key wins,
// a missing key gives an empty value and other lines are ignored.
ConnectionSettings parseConnectionSettings(std::string_view text);

}  // namespace korva::session
