/*
 * Builds the CRLF-separated name=value text that the library's DBSyncXE reads and converts it to
 * code page 1252. Input that would change the text's meaning or lose characters is refused with
 * korva::Error. Each value is checked for CR, LF and NUL before it is joined. The conversion is
 * checked by a round trip back to UTF-8; on failure the text is walked one UTF-8 character at a
 * time to name the first character that did not survive.
 */
#include "host/settings_text.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace korva::host {

namespace {

void checkValue(std::string_view key, std::string_view value) {
  // The view is built with length 3 so that NUL is searched for as well. A NUL would cut short the
  // C string the library receives.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw Error("O valor de \"" + std::string(key) + "\" não pode conter quebras de linha.");
  }
}

// The first code point of a UTF-8 text, with its length in bytes.
std::string_view firstCharacter(std::string_view text) {
  std::size_t length = 1;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte gives the sequence length: 0xC3 (as in "ç") gives 2, and ASCII or a stray
  // continuation byte stays 1. substr then clamps a truncated sequence at the end of the text.
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text.substr(0, std::min(length, text.size()));
}

}  // namespace

std::string buildSettingsText(const ConnectionOptions& options) {
  checkValue("SERVER NAME", options.database);
  checkValue("USER NAME", options.user);
  checkValue("PASSWORD", options.password);
  checkValue("DEFAULT COMPANY", options.company);
  std::string text = "SERVER NAME=" + options.database + "\r\nUSER NAME=" + options.user +
                     "\r\nPASSWORD=" + options.password;
  // An empty company leaves out the whole DEFAULT COMPANY line, not just its value.
  if (!options.company.empty()) text += "\r\nDEFAULT COMPANY=" + options.company;
  return text;
}

std::string toLibraryCodePage(std::string_view utf8) {
  std::string bytes = utf8ToCp1252(utf8);
  // If the round trip gives back the input, every character survived the conversion.
  if (cp1252ToUtf8(bytes) == utf8) return bytes;
  // Find the character that did not survive, to name it.
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::string_view one = firstCharacter(utf8.substr(pos));
    if (cp1252ToUtf8(utf8ToCp1252(one)) != one) {
      wipe(bytes);
      throw Error("O caractere \"" + std::string(one) +
                  "\" não existe na página de código 1252 da biblioteca.");
    }
    pos += one.size();
  }
  wipe(bytes);
  // Reached only when each character converts on its own but the whole text does not.
  throw Error("O texto não pode ser convertido para a página de código 1252.");
}

void wipe(std::string& secret) {
  // The characters are overwritten first, because clear alone would leave them in the string's
  // buffer.
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace korva::host
