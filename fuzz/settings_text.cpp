// The settings text the host hands to DBSyncXE, as code page 1252 bytes of any length: it
// becomes well-formed UTF-8, and each setting read from it stays within its own line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/text.h"
#include "session/connection_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = cp1252ToUtf8(bytes);
  fuzz::require(fuzz::validUtf8(text), "the settings become well-formed UTF-8");
  const session::ConnectionSettings s = session::parseConnectionSettings(text);
  for (const std::string* value : {&s.serverName, &s.userName, &s.password, &s.defaultCompany}) {
    fuzz::require(value->find('\n') == std::string::npos, "a setting never spans lines");
    fuzz::require(text.find(*value) != std::string::npos, "a setting is a piece of the text");
  }
  return 0;
}
