// The settings text korva-host hands to DBSyncXE, and the read-only URI of its script
// connection.

#include <gtest/gtest.h>

#include <string>

#include "host/file_connection.h"
#include "host/settings_text.h"
#include "platform/core/errors.h"

namespace korva::host {
namespace {

TEST(SettingsTextTest, FourLinesSeparatedByCrLf) {
  EXPECT_EQ(buildSettingsText({"/dados/erp.db", "demo", "s3nha=1", "12"}),
            "SERVER NAME=/dados/erp.db\r\nUSER NAME=demo\r\nPASSWORD=s3nha=1\r\n"
            "DEFAULT COMPANY=12");
  // Without a company the line is left out (the library then works on company 0).
  EXPECT_EQ(buildSettingsText({"erp.db", "demo", "demo", ""}),
            "SERVER NAME=erp.db\r\nUSER NAME=demo\r\nPASSWORD=demo");
}

TEST(SettingsTextTest, AValueWithALineBreakIsRefusedRatherThanAddingLines) {
  const ConnectionOptions cases[] = {
      {"erp.db\r\nUSER NAME=outro", "demo", "demo", "1"},
      {"erp.db", "demo\nPASSWORD=x", "demo", "1"},
      {"erp.db", "demo", "demo\r", "1"},
      {"erp.db", "demo", "demo", "1\nSERVER NAME=/outro.db"},
      {"erp.db", "demo", std::string("de\0mo", 5), "1"},
  };
  for (const auto& options : cases) {
    SCOPED_TRACE(options.database + "|" + options.user + "|" + options.company);
    EXPECT_THROW(buildSettingsText(options), Error);
  }
}

TEST(SettingsTextTest, TheLibraryGetsCodePage1252AndNoQuestionMarks) {
  EXPECT_EQ(toLibraryCodePage("SERVER NAME=/dados/demonstração.db\r\nUSER NAME=joão"),
            "SERVER NAME=/dados/demonstra\xE7\xE3o.db\r\nUSER NAME=jo\xE3o");
  EXPECT_EQ(toLibraryCodePage("PASSWORD=\xE2\x82\xAC"), "PASSWORD=\x80");  // the euro sign
  try {
    toLibraryCodePage("USER NAME=\xE6\x97\xA5");  // a character outside the code page
    FAIL() << "expected a refusal";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("\xE6\x97\xA5"), std::string::npos) << e.what();
  }
}

TEST(SettingsTextTest, ReadOnlyUriEscapesWhatTheUriParserWouldRead) {
  EXPECT_EQ(readOnlyUri("/tmp/a b?c#d%e.db"), "file:/tmp/a%20b%3Fc%23d%25e.db?mode=ro");
  EXPECT_EQ(readOnlyUri("/tmp/ação.db"), "file:/tmp/a%C3%A7%C3%A3o.db?mode=ro");
}

}  // namespace
}  // namespace korva::host
