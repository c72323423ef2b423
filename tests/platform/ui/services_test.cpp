// Services that business code reaches through the application: clock, environment, cursor,
// and the session connection the library publishes.

#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "platform/ui/session.h"

namespace korva::ui {
namespace {

// Application is reset before and after each test, so an installed clock, environment or cursor
// does not carry over to the next test.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::reset(); }
  void TearDown() override { Application::reset(); }
};

TEST_F(ServicesTest, ATestSetsTheClockAndTheEnvironment) {
  auto clock =
      std::make_shared<FixedClock>(encodeDateTime({.year = 2024, .month = 3, .day = 1, .hour = 8}));
  Application::instance().installClock(clock);
  EXPECT_EQ(now(), encodeDateTime({.year = 2024, .month = 3, .day = 1, .hour = 8}));
  // 8 h plus 3 × 3600 s gives hour 11. Time moves only when the test advances the FixedClock.
  clock->advanceSeconds(3 * 3600);
  EXPECT_EQ(decodeDateTime(now()).hour, 11);

  auto env = std::make_shared<FixedEnvironment>("BALANCA01");
  env->setVariable("ClientName", "CAIXA07");
  Application::instance().installEnvironment(env);
  EXPECT_EQ(environmentVariable("ClientName"), "CAIXA07");
  // A variable that was never set reads as an empty string.
  EXPECT_EQ(environmentVariable("SESSIONNAME"), "");
  EXPECT_EQ(computerName(), "BALANCA01");
}

TEST_F(ServicesTest, TheSystemClockIsTheWorkstationsLocalTime) {
  const double before = toUnixSeconds(now());
  // A day of slack allows for the offset between the workstation's local time and the UTC seconds
  // from std::time.
  EXPECT_NEAR(before, static_cast<double>(std::time(nullptr)), 24 * 3600.0);
}

TEST_F(ServicesTest, BusyCursorsNestAndRestore) {
  auto cursor = std::make_shared<headless::RecordingCursor>();
  Application::instance().installCursor(cursor);
  {
    BusyCursor outer;
    {
      BusyCursor inner;
      // The cursor stays HourGlass while any BusyCursor is alive. The recorded history shows it is
      // set only twice: HourGlass once when busy starts and Default once at the end.
      EXPECT_EQ(Application::instance().cursor(), Cursor::HourGlass);
    }
    EXPECT_EQ(Application::instance().cursor(), Cursor::HourGlass);
  }
  EXPECT_EQ(Application::instance().cursor(), Cursor::Default);
  EXPECT_EQ(cursor->history, (std::vector<Cursor>{Cursor::HourGlass, Cursor::Default}));
}

TEST_F(ServicesTest, SessionConnectionIsPublishedAndCleared) {
  EXPECT_EQ(sessionConnection(), nullptr);
  // The pointer is only stored and compared, never dereferenced.
  auto* fake = reinterpret_cast<db::Connection*>(0x1);
  publishSessionConnection(fake);
  EXPECT_EQ(sessionConnection(), fake);
  publishSessionConnection(nullptr);
  EXPECT_EQ(sessionConnection(), nullptr);
}

}  // namespace
}  // namespace korva::ui
