/*
 * Checks three settings parsers on literal text: the host's connection settings, the conversion of
 * the default-company setting to a number, and library settings read from file text and then
 * overridden by environment variables.
 */
#include <gtest/gtest.h>

#include "session/connection_settings.h"
#include "session/global_library.h"
#include "session/library_settings.h"

namespace korva::session {
namespace {

TEST(ConnectionSettingsTest, ReadsTheFourKeysAsTheHostWritesThem) {
  const auto s = parseConnectionSettings(
      "SERVER NAME=/data/erp.db\r\nUSER NAME=demo\r\nPASSWORD=a=b= c \r\nDEFAULT COMPANY=12\r\n");
  EXPECT_EQ(s.serverName, "/data/erp.db");
  EXPECT_EQ(s.userName, "demo");
  // Each line is split only at its first '='; the value keeps later '=' signs and its spaces, but
  // the CRLF ending is dropped.
  EXPECT_EQ(s.password, "a=b= c ");  // everything behind the first "=", untrimmed
  EXPECT_EQ(s.defaultCompany, "12");
}

TEST(ConnectionSettingsTest, KeysMatchWithoutCaseAndMissingKeysAreEmpty) {
  // Unknown keys and lines without '=' are skipped.
  const auto s = parseConnectionSettings("server name=x\nuser name=u\nOTHER=1\nno equals sign\n");
  EXPECT_EQ(s.serverName, "x");
  EXPECT_EQ(s.userName, "u");
  EXPECT_EQ(s.password, "");
  EXPECT_EQ(s.defaultCompany, "");
}

TEST(ConnectionSettingsTest, KeysAreNotTrimmedAndTheFirstLineWins) {
  // " USER NAME" with a leading space matches no key, so the first exact line wins over the later
  // one.
  const auto s = parseConnectionSettings(" USER NAME=blank\nUSER NAME=first\nUSER NAME=second");
  EXPECT_EQ(s.userName, "first");
}

TEST(CompanyFromSettingTest, EmptyOrNotANumberGivesZero) {
  struct Case {
    const char* setting;
    double company;
  } cases[] = {{"", 0}, {"12", 12}, {"abc", 0}, {" 7 ", 7}, {"1,5", 1.5}, {"12x", 0}};
  for (const auto& c : cases) EXPECT_EQ(companyFromSetting(c.setting), c.company) << c.setting;
}

TEST(LibrarySettingsTest, FileTextThenEnvironment) {
  LibrarySettings settings;
  settings.rolePassword = "default";
  settings.applyFileText(
      "# comment\nrole_password = s3cret\npresentation=headless\nlog_file=/tmp/x.log\nbad line\n");
  EXPECT_EQ(settings.rolePassword, "s3cret");
  EXPECT_EQ(settings.presentation, Presentation::Headless);
  EXPECT_EQ(settings.logFile, "/tmp/x.log");

  // The environment is applied after the file text and overrides it. The variables are removed
  // right away so they do not affect other tests.
  setenv("KORVA_PRESENTATION", "qt", 1);
  setenv("KORVA_ROLE_PASSWORD", "from-env", 1);
  settings.applyEnvironment();
  unsetenv("KORVA_PRESENTATION");
  unsetenv("KORVA_ROLE_PASSWORD");
  EXPECT_EQ(settings.presentation, Presentation::Qt);
  EXPECT_EQ(settings.rolePassword, "from-env");
}

}  // namespace
}  // namespace korva::session
