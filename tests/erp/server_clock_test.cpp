// The engine clock offset stored in the file.

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

using EngineClockTest = ServerTest;

// One second as a fraction of a day, the unit of the days field; five of them allow for time
// passing between reads.
constexpr double kSecond = 1.0 / 86400;

TEST_F(EngineClockTest, OffsetShiftsSysdateAndZeroClearsIt) {
  auto sysdate = [&](db::DriverConnection& connection) {
    return scalar(connection, "SELECT SYSDATE FROM DUAL").asDateTime().days;
  };
  const double before = sysdate(*admin_);

  // An offset of -3 * 3600 seconds moves SYSDATE back three hours, which is 3/24 of a day.
  setClockOffset(path_.string(), -3 * 3600.0);
  // A new session and one already open both follow the file's setting.
  auto fresh = connect("demo", kDemoPassword);
  for (db::DriverConnection* connection : {fresh.get(), admin_.get()}) {
    EXPECT_NEAR(sysdate(*connection), before - 3.0 / 24, 5 * kSecond);
  }

  // A zero offset brings SYSDATE back to the real clock.
  setClockOffset(path_.string(), 0);
  EXPECT_NEAR(sysdate(*admin_), before, 5 * kSecond);
}

TEST_F(EngineClockTest, InvalidOffsetOrMissingFileIsRefused) {
  // NaN, infinity and an offset of two hundred years of seconds must all be refused.
  for (double seconds : {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 200.0 * 365 * 86400}) {
    SCOPED_TRACE(seconds);
    EXPECT_THROW(setClockOffset(path_.string(), seconds), Error);
  }
  const auto missing = path_.string() + ".outro";
  EXPECT_THROW(setClockOffset(missing, 60), Error);
  // A missing file must be refused without being created.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace korva::erp::testing
