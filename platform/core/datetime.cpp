/*
 * Converts between DateTime day counts, calendar parts and Unix seconds. Dates pass through an
 * integer count of days since 1970-01-01 (daysFromCivil and civilFromDays), shifted by
 * kUnixEpochOffset to the 1899-12-30 origin. Times of day pass through whole milliseconds, so
 * decodeDateTime and dateOnly round the same way through totalMilliseconds and floorDiv. Encoding
 * checks the parts and throws korva::Error, and decoding throws for values outside years 1 to
 * 9999.
 */
#include "platform/core/datetime.h"

#include <cmath>
#include <string>

#include "platform/core/errors.h"

namespace korva {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day number of 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kUnixEpochOffset = 25'569;
// 0001-01-01 and 9999-12-31 as day numbers: the range a date can be shown in.
constexpr double kFirstDay = -693'593.0;
constexpr double kLastDay = 2'958'465.0;

// Days since 1970-01-01 of a proleptic Gregorian date (exact integer arithmetic).
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March so the leap day comes last, which puts January and February in
  // the previous year: 1970-01-01 is day 306 of the year that starts on 1969-03-01.
  y -= m <= 2 ? 1 : 0;
  // Floors the 400-year era of 146'097 days for negative years, because integer division truncates
  // toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Worked example for 1970-01-01: y=1969, era=4, yearOfEra=369, dayOfYear=306, dayOfEra=135'080,
  // and 4*146'097+135'080-719'468 = 0.
  return era * 146'097 + dayOfEra - 719'468;
}

// Inverse of daysFromCivil: splits the count into a 400-year era and a day within it, derives the
// March-based year and month, then moves January and February into the following civil year.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t dayOfEra = z - era * 146'097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Checks at compile time that kUnixEpochOffset matches the calendar arithmetic.
static_assert(daysFromCivil(1899, 12, 30) == -kUnixEpochOffset);

bool isLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Milliseconds since 1899-12-30 00:00, rounded half away from zero. Throws outside the
// years 1 to 9999, which no date edit can show or type.
std::int64_t totalMilliseconds(DateTime value) {
  constexpr double kMsPerDayF = static_cast<double>(kMsPerDay);
  // NaN fails both comparisons, so it also reaches the throw.
  if (value.days >= kFirstDay && value.days < kLastDay + 1) {
    const std::int64_t ms = std::llround(value.days * kMsPerDayF);
    // Rounding a value just below the end of 9999-12-31 can land on the next midnight, which is
    // outside the range and also throws.
    if (ms < static_cast<std::int64_t>(kLastDay + 1) * kMsPerDay) return ms;
  }
  throw Error("Valor de data e hora inválido.");
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Rounds toward negative infinity: floorDiv(-1, kMsPerDay) is -1, so one millisecond before
  // 1899-12-30 decodes as 1899-12-29 23:59:59.999.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

bool isValidDate(int year, int month, int day) {
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const int last = month == 2 && isLeapYear(year) ? 29 : kDaysInMonth[month - 1];
  return day <= last;
}

DateTime encodeDate(int year, int month, int day) {
  if (!isValidDate(year, month, day)) {
    throw Error("Data inválida: " + std::to_string(day) + "/" + std::to_string(month) + "/" +
                std::to_string(year) + ".");
  }
  // Example: 1970-01-01 has daysFromCivil 0, so its result is 25'569.
  return DateTime(static_cast<double>(daysFromCivil(year, month, day) + kUnixEpochOffset));
}

DateTime encodeDateTime(const DateParts& parts) {
  if (parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 ||
      parts.second < 0 || parts.second > 59 || parts.millisecond < 0 || parts.millisecond > 999) {
    throw Error("Hora inválida: " + std::to_string(parts.hour) + ":" +
                std::to_string(parts.minute) + ":" + std::to_string(parts.second) + ".");
  }
  const DateTime date = encodeDate(parts.year, parts.month, parts.day);
  const std::int64_t ms =
      ((parts.hour * 60LL + parts.minute) * 60 + parts.second) * 1000 + parts.millisecond;
  // The time is always added: before 1899-12-30 the value stays ordered and continuous.
  return DateTime(date.days + static_cast<double>(ms) / static_cast<double>(kMsPerDay));
}

DateParts decodeDateTime(DateTime value) {
  const std::int64_t total = totalMilliseconds(value);
  const std::int64_t day = floorDiv(total, kMsPerDay);
  // After the floored division ms is in [0, kMsPerDay), so no time field is negative: -0.5 days
  // gives day -1 and ms 43'200'000, which is 12:00.
  std::int64_t ms = total - day * kMsPerDay;
  DateParts parts;
  civilFromDays(day - kUnixEpochOffset, parts.year, parts.month, parts.day);
  parts.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

DateTime dateOnly(DateTime value) {
  // Same rounding as decodeDateTime, so 23:59:59.9999 belongs to the next day in both.
  return DateTime(static_cast<double>(floorDiv(totalMilliseconds(value), kMsPerDay)));
}

DateTime fromUnixSeconds(double seconds) {
  // Has no range check, so an out-of-range result fails only later, in totalMilliseconds.
  return DateTime(static_cast<double>(kUnixEpochOffset) + seconds / 86'400.0);
}

double toUnixSeconds(DateTime value) {
  return (value.days - static_cast<double>(kUnixEpochOffset)) * 86'400.0;
}

}  // namespace korva
