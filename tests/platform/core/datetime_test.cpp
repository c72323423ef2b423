/*
 * Tests a date value stored as a double count of days since 1899-12-30, where the fraction is the
 * time of day. The cases check known day numbers, which calendar dates are valid, round trips to
 * the millisecond, and values before day 0, where the fraction still counts forward from midnight.
 * They also check rounding to the nearest millisecond and the range of years that can be shown, 1
 * to 9999, along with conversion to and from Unix seconds.
 */
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/errors.h"

namespace korva {
namespace {

// A calendar date paired with its whole day number.
struct DateCase {
  int year, month, day;
  double days;
};

TEST(DateTimeTest, EncodeAndDecodeKnownDays) {
  // Because 1900 has no 29 February, 1900-03-01 directly follows day 60 and is day 61. Day 25569,
  // 1970-01-01, is also where Unix time 0 lands below.
  const DateCase cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},
      {1900, 2, 28, 60},    {1900, 3, 1, 61},  // 1900 is not a leap year
      {1970, 1, 1, 25569},  {2000, 2, 29, 36585},  {2000, 3, 1, 36586},
      {2024, 2, 29, 45351}, {2024, 12, 31, 45657}, {1899, 12, 29, -1},
      {1800, 1, 1, -36522}, {1, 1, 1, -693593},    {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // Exact equality is sound here because whole day numbers are exact in a double.
    EXPECT_EQ(encodeDate(c.year, c.month, c.day).days, c.days);
    const DateParts p = decodeDateTime(DateTime(c.days));
    EXPECT_EQ(p.year, c.year);
    EXPECT_EQ(p.month, c.month);
    EXPECT_EQ(p.day, c.day);
    // At a whole day number every time field decodes to zero, so their sum must be zero.
    EXPECT_EQ(p.hour + p.minute + p.second + p.millisecond, 0);
  }
}

TEST(DateTimeTest, ValidatesCalendarDates) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // The leap rule is every fourth year, except centuries not divisible by 400: 1600 and 2000 have
  // 29 February, 1900 and 2100 do not. Years 0 and 10000 lie outside the range.
  const Case cases[] = {
      {2000, 2, 29, true},  {2024, 2, 29, true},  {1600, 2, 29, true},  {2023, 2, 28, true},
      {2023, 2, 29, false}, {1900, 2, 29, false}, {2100, 2, 29, false}, {2024, 4, 31, false},
      {2024, 13, 1, false}, {2024, 0, 1, false},  {2024, 1, 0, false},  {2024, 1, 32, false},
      {0, 1, 1, false},     {10000, 1, 1, false}, {9999, 12, 31, true}, {1, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(isValidDate(c.year, c.month, c.day), c.valid);
    // `encodeDate` must reject exactly the dates `isValidDate` rejects, by throwing Error.
    if (c.valid) {
      EXPECT_NO_THROW(encodeDate(c.year, c.month, c.day));
    } else {
      EXPECT_THROW(encodeDate(c.year, c.month, c.day), Error);
    }
  }
}

TEST(DateTimeTest, TimeOfDayRoundTripsToTheMillisecond) {
  const DateParts cases[] = {
      {2024, 2, 29, 13, 45, 30, 250}, {2024, 12, 31, 23, 59, 59, 999},
      {1999, 1, 1, 0, 0, 0, 1},       {1899, 12, 30, 12, 0, 0, 0},
      {1899, 12, 29, 6, 0, 0, 0},     {1850, 7, 14, 18, 30, 15, 500},
  };
  for (const auto& in : cases) {
    SCOPED_TRACE(::testing::Message() << in.year << "-" << in.month << "-" << in.day << " "
                                      << in.hour << ":" << in.minute);
    const DateParts out = decodeDateTime(encodeDateTime(in));
    EXPECT_EQ(out.year, in.year);
    EXPECT_EQ(out.month, in.month);
    EXPECT_EQ(out.day, in.day);
    EXPECT_EQ(out.hour, in.hour);
    EXPECT_EQ(out.minute, in.minute);
    EXPECT_EQ(out.second, in.second);
    EXPECT_EQ(out.millisecond, in.millisecond);
  }
  // Six hours is 6/24 = 0.25 of a day.
  EXPECT_DOUBLE_EQ(encodeDateTime({2024, 1, 1, 6, 0, 0, 0}).days,
                   encodeDate(2024, 1, 1).days + 0.25);
}

TEST(DateTimeTest, DaysBeforeTheEpochStayOrderedAndContinuous) {
  // 1899-12-29 06:00 is a quarter of a day after 1899-12-29 00:00, and before 1899-12-30.
  const DateTime morning = encodeDateTime({1899, 12, 29, 6, 0, 0, 0});
  // The time is added to the day, not subtracted from it: day -1 plus 0.25 gives -0.75, not -1.25.
  EXPECT_DOUBLE_EQ(morning.days, -0.75);
  EXPECT_LT(encodeDate(1899, 12, 29), morning);
  EXPECT_LT(morning, encodeDate(1899, 12, 30));
  // `dateOnly` takes the earlier midnight, here -1, rather than truncating -0.75 toward 0.
  EXPECT_EQ(dateOnly(morning).days, -1.0);
  EXPECT_EQ(decodeDateTime(DateTime(morning.days + 1)).day, 30);
}

TEST(DateTimeTest, DateOnlyAgreesWithDecodeRounding) {
  const double midnight = encodeDate(2024, 3, 10).days;
  EXPECT_EQ(dateOnly(DateTime(midnight + 0.9)).days, midnight);
  EXPECT_EQ(dateOnly(DateTime(midnight)).days, midnight);
  // Less than half a millisecond before midnight rounds into the next day, in both.
  const DateTime almost(midnight + 1 - 0.4 / 86'400'000);
  EXPECT_EQ(dateOnly(almost).days, midnight + 1);
  const DateParts p = decodeDateTime(almost);
  EXPECT_EQ(p.day, 11);
  EXPECT_EQ(p.hour, 0);
  EXPECT_EQ(p.millisecond, 0);
}

// Day -693593 is 0001-01-01 and day 2958465 is 9999-12-31; anything that decodes outside those, or
// is not a number, throws Error.
TEST(DateTimeTest, RejectsInvalidTimesAndUnshowableValues) {
  const DateParts bad[] = {
      {2024, 1, 1, 24, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0},
      {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0}, {2024, 2, 30, 0, 0, 0, 0},
  };
  for (const auto& p : bad) EXPECT_THROW(encodeDateTime(p), Error);
  EXPECT_THROW(decodeDateTime(DateTime(1e12)), Error);
  EXPECT_THROW(decodeDateTime(DateTime(std::numeric_limits<double>::quiet_NaN())), Error);
  EXPECT_THROW(dateOnly(DateTime(-1e12)), Error);
  // The first and last days that can be shown, and just outside them.
  EXPECT_EQ(decodeDateTime(DateTime(-693593)).year, 1);
  EXPECT_EQ(decodeDateTime(DateTime(2958465.99999)).year, 9999);
  EXPECT_THROW(decodeDateTime(DateTime(-693593.5)), Error);
  EXPECT_THROW(decodeDateTime(DateTime(2958466)), Error);
  // The missing 0.000000003 of a day is about 0.26 ms, so it rounds up to the midnight that starts
  // year 10000.
  EXPECT_THROW(decodeDateTime(DateTime(2958465.999999997)), Error);  // rounds into year 10000
}

TEST(DateTimeTest, UnixSecondsConversions) {
  // A Unix time is 25569 plus seconds / 86400.
  EXPECT_EQ(fromUnixSeconds(0).days, 25569.0);
  const DateTime noon = encodeDateTime({2024, 1, 1, 12, 0, 0, 0});
  // 1,704,110,400 s / 86400 = 19723.5 days, and 25569 + 19723.5 = 45292.5, which is 2024-01-01 at
  // noon.
  EXPECT_DOUBLE_EQ(toUnixSeconds(noon), 1'704'110'400.0);
  const DateParts p = decodeDateTime(fromUnixSeconds(1'704'110'400.5));
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.hour, 12);
  // The half second left over in the input becomes 500 ms.
  EXPECT_EQ(p.millisecond, 500);
}

}  // namespace
}  // namespace korva
