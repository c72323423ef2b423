#pragma once

#include <compare>
#include <cstdint>

namespace korva {

// A point in time counted in days since 1899-12-30; the fraction is the time of day.
// Date arithmetic (date + 1, trunc(date)) is plain arithmetic on `days`.
struct DateTime {
  double days = 0.0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(double d) : days(d) {}
  auto operator<=>(const DateTime&) const = default;
};

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Proleptic Gregorian calendar. encodeDate throws korva::Error on an invalid date.
DateTime encodeDate(int year, int month, int day);
DateTime encodeDateTime(const DateParts& parts);
DateParts decodeDateTime(DateTime value);  // rounded to the millisecond
bool isValidDate(int year, int month, int day);
DateTime dateOnly(DateTime value);  // trunc: midnight of the same day
// Seconds since the Unix epoch (UTC) <-> DateTime, for clocks.
DateTime fromUnixSeconds(double seconds);
double toUnixSeconds(DateTime value);

}  // namespace korva
