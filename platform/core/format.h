#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace korva {

// Process-wide conversion settings, as the host sets them at start-up (Brazilian defaults).
// Everything runs on the user-interface thread, so the settings are not locked.
struct FormatSettings {
  char decimalSeparator = ',';
  char thousandSeparator = '.';
  std::string shortDateFormat = "dd/mm/yyyy";
  std::string longTimeFormat = "hh:nn:ss";
  // Two-digit years typed in a date fall in [twoDigitYearBase, twoDigitYearBase + 99].
  int twoDigitYearBase = 1950;
};

FormatSettings& formatSettings();

// General format with up to 15 significant digits and no thousands separators:
// 1.5 -> "1,5", 100 -> "100", 1e20 -> "1E20", 0.000001 -> "1E-6".
std::string formatFloat(double value);

// Display masks: '0' digit, '#' optional digit, '.' decimal point, ',' in the integer part
// turns thousands grouping on, "..." or '...' literal text, other characters literal; up to
// three ';'-separated sections (positive;negative;zero). Rounds half away from zero on the
// decimal digits of the value. An empty mask gives formatFloat.
// formatNumber(1234567.891, "R$###,###,##0.00") == "R$1.234.567,89".
std::string formatNumber(double value, std::string_view mask);

// A number typed by a user: blanks around it allowed, optional sign, the process decimal
// separator (or '.' when the text has no process separator), optional exponent, no thousands
// separators. Anything else gives nullopt.
std::optional<double> parseNumber(std::string_view text);

// Date-time format: d dd ddd dddd, m mm mmm mmmm (minutes right after h/hh), yy yyyy,
// h hh, n nn, s ss, z zzz, ddddd (short date format), "..." and '...' literal text;
// other characters literal. Letters are not case sensitive.
std::string formatDateTime(std::string_view format, DateTime value);
// Short date format, and short date + " " + long time format when there is a time of day.
std::string formatDate(DateTime value);
std::string formatDateAndTime(DateTime value);

// A date in the order of the short date format ("31/12/2024", "1/2/24"); blanks around it
// allowed. parseDateTime also accepts a time after the date ("31/12/2024 13:45[:30[.250]]").
std::optional<DateTime> parseDate(std::string_view text);
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace korva
