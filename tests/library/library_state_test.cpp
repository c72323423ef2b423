/*
 * Checks the rule that flags a local clock too far from the server clock: a difference of exactly
 * three hours either way still passes, and one second more, in either direction, does not.
 */
#include <gtest/gtest.h>

#include "library/library_state.h"

namespace korva::library {
namespace {

TEST(ClockRuleTest, ThreeHoursPassAndOneSecondMoreDoesNot) {
  const DateTime server(46000.5);
  // DateTime counts days, so one second is 1/86400 of a day; the three-hour case is 10800 ×
  // kSecond = 0.125 days added to the server's 46000.5.
  constexpr double kSecond = 1.0 / 86400.0;
  struct Case {
    double localMinusServerSeconds;
    bool tooFar;
  } cases[] = {{0, false},           {3 * 3600, false},     {-3 * 3600, false},
               {3 * 3600 + 1, true}, {-3 * 3600 - 1, true}, {86400 * 2, true}};
  for (const auto& c : cases) {
    const DateTime local(server.days + c.localMinusServerSeconds * kSecond);
    EXPECT_EQ(clocksTooFarApart(server, local), c.tooFar) << c.localMinusServerSeconds;
  }
}

}  // namespace
}  // namespace korva::library
