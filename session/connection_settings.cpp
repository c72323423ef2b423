/*
 * Fills ConnectionSettings by matching the text before each line's first '=' against four fixed
 * keys, with parallel arrays mapping each key index to its target field.
 */
#include "session/connection_settings.h"

#include "platform/core/text.h"

namespace korva::session {

ConnectionSettings parseConnectionSettings(std::string_view text) {
  ConnectionSettings result;
  bool seen[4] = {false, false, false, false};
  std::string* targets[4] = {&result.serverName, &result.userName, &result.password,
                             &result.defaultCompany};
  static constexpr std::string_view kKeys[4] = {"SERVER NAME", "USER NAME", "PASSWORD",
                                                "DEFAULT COMPANY"};
  for (const std::string& line : splitLines(text)) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key(line.data(), equals);
    for (int i = 0; i < 4; ++i) {
      // seen makes the first matching line win; later lines with the same key match nothing and
      // are dropped.
      if (!seen[i] && sameText(key, kKeys[i])) {
        seen[i] = true;
        *targets[i] = line.substr(equals + 1);
        break;
      }
    }
  }
  return result;
}

}  // namespace korva::session
