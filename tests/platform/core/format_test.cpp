/*
 * Tests number and date formatting and parsing against the process-wide `formatSettings()`. The
 * default settings use a decimal comma, a dot for thousands, dd/mm/yyyy dates and Portuguese day
 * and month names. In number masks, '0' is a required digit and '#' an optional one, a ',' in the
 * integer part turns on grouping, '.' marks the decimals, quoted text is literal, and ';' splits
 * the mask into positive, negative and zero sections. Tests that change the settings hold a
 * `SettingsGuard` for their whole body, so later tests see the defaults again.
 */
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/datetime.h"
#include "tests/platform/core/settings_guard.h"

namespace korva {
namespace {

// A value, a mask, and the text the mask must produce.
struct MaskCase {
  double value;
  const char* mask;
  const char* expected;
};

// The mask's ',' and '.' only choose grouping and decimals; the output uses the process
// separators. The minus sign goes before literal text such as "R$", and a value wider than the
// mask still prints every digit.
TEST(FormatNumberTest, MasksOfTheModule) {
  const MaskCase cases[] = {
      {1234.5, "##0.00", "1234,50"},
      {0, "##0.00", "0,00"},
      {0.005, "##0.00", "0,01"},
      {-12.344, "##0.00", "-12,34"},
      {99.999, "##0.00", "100,00"},
      {1234567.891, "R$###,###,##0.00", "R$1.234.567,89"},
      {5, "R$###,###,##0.00", "R$5,00"},
      {0, "R$###,###,##0.00", "R$0,00"},
      {-1500, "R$###,###,##0.00", "-R$1.500,00"},
      {123456789012.5, "R$###,###,##0.00", "R$123.456.789.012,50"},  // wider than the mask
      {-1234.5, ",0.00", "-1.234,50"},
      {0.5, ",0.00", "0,50"},
      {999.5, ",0.00", "999,50"},
      {1000, ",0.00", "1.000,00"},
      {1234567, "###,###,##0", "1.234.567"},
      {999.5, "###,###,##0", "1.000"},
      {0.4, "###,###,##0", "0"},
      {-0.4, "###,###,##0", "0"},  // rounds to zero: no minus sign
      {1234.5678, "###,###,##0.000", "1.234,568"},
      {0.0005, "###,###,##0.000", "0,001"},
      {12345.6, "##,###,##0.00", "12.345,60"},
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {-0.5, "0", "-1"},
      {0.49, "0", "0"},
      {42, "0", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.mask);
    EXPECT_EQ(formatNumber(c.value, c.mask), c.expected);
  }
}

TEST(FormatNumberTest, RoundsTheDecimalValueHalfAwayFromZero) {
  // These halves are not exact in binary (1.005 is 1.00499999...); the decimal value rounds up.
  const MaskCase cases[] = {
      {1.005, "0.00", "1,01"},     {-1.005, "0.00", "-1,01"},
      {2.675, "0.00", "2,68"},     {0.125, "0.00", "0,13"},
      {1.115, "0.00", "1,12"},     {1234.5, "#,##0", "1.235"},
      {-2.5, "0", "-3"},           {0.045, "0.00", "0,05"},
      {9.9999, "0.000", "10,000"}, {0.1 + 0.2, "0.0#############", "0,3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.mask);
    EXPECT_EQ(formatNumber(c.value, c.mask), c.expected);
  }
}

// Optional '#' digits print nothing for zero, so 0 with "#.##" gives an empty string. A section
// chosen for a negative value prints without its own minus sign unless it is empty.
TEST(FormatNumberTest, PlaceholdersLiteralsAndSections) {
  const MaskCase cases[] = {
      {12, "#.##", "12"},  // optional decimals vanish with the decimal separator
      {12.5, "#.##", "12,5"},
      {0, "#.##", ""},
      {0.5, ".00", ",50"},
      {1.5, "00.0##", "01,5"},
      {7, "000", "007"},
      {1234, "0000000", "0001234"},
      {1234, "#,##0 'kg'", "1.234 kg"},
      {3, "\"#\"0", "#3"},  // quoted placeholder is literal text
      {3, "'0.0' 0", "0.0 3"},
      {5, "0 \"R;\"", "5 R;"},  // a ';' inside quotes does not split sections
      {5, "0;(0);zero", "5"},
      {-5, "0;(0);zero", "(5)"},
      {0, "0;(0);zero", "zero"},
      {0.001, "0.00;(0.00);-", "-"},  // zero after rounding takes the zero section
      {-5, "0;;zero", "-5"},          // empty negative section: the first one with a sign
      {-5, "0.0;(0.0)", "(5,0)"},
      {1e20, "0", "100000000000000000000"},
      {1.5, "", "1,5"},  // empty mask: general format
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.mask);
    EXPECT_EQ(formatNumber(c.value, c.mask), c.expected);
  }
}

TEST(FormatNumberTest, FollowsTheProcessSeparators) {
  testing::SettingsGuard guard;
  // Changing both separators swaps the roles of '.' and ',' in the output, while the mask itself
  // stays the same.
  formatSettings().decimalSeparator = '.';
  formatSettings().thousandSeparator = ',';
  EXPECT_EQ(formatNumber(1234567.891, "R$###,###,##0.00"), "R$1,234,567.89");
  EXPECT_EQ(formatFloat(-0.25), "-0.25");
}

// The general format keeps 15 significant digits. It switches to exponent form when the integer
// part exceeds 15 digits or the value falls below 0.00001; for example, 1234567890123456 has 16
// digits, so it becomes 1,23456789012346E15. Negative zero prints as "0".
TEST(FormatFloatTest, GeneralFormatWithFifteenDigits) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1,5"},
      {100, "100"},
      {-0.25, "-0,25"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {1234567890123456, "1,23456789012346E15"},
      {1e20, "1E20"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {-1.5e-7, "-1,5E-7"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatFloat(c.value), c.expected);
  }
}

// With the default comma, a '.' is also accepted as the decimal mark. Surrounding spaces, tabs and
// line breaks are ignored.
TEST(ParseNumberTest, AcceptsNumbersAsUsersTypeThem) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1,5", 1.5},      {"1.5", 1.5}, {" 12 ", 12}, {"\t-0,25\r\n", -0.25},
      {"+3", 3},         {",5", 0.5},  {"5,", 5},    {"1E3", 1000},
      {"1,5e-2", 0.015}, {"007", 7},   {"-0", 0},    {"1234567,891", 1234567.891},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = parseNumber(c.text);
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, c.expected);
  }
}

// Grouped thousands, units, hex, inf/nan and overflow such as 1e999 are all refused; no partial
// number is returned.
TEST(ParseNumberTest, RejectsWhatIsNotANumber) {
  const char* cases[] = {"",      "   ",    "abc",   "1.234,5", "1,234,5", "1 2", "1e",
                         "e5",    ",",      "-",     "+-1",     "0x10",    "inf", "nan",
                         "1,5kg", "R$1,00", "1e999", "--1",     "1.2.3"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseNumber(text).has_value());
  }
}

// Once '.' is the separator, ',' is no longer accepted in its place.
TEST(ParseNumberTest, UsesTheProcessDecimalSeparator) {
  testing::SettingsGuard guard;
  formatSettings().decimalSeparator = '.';
  EXPECT_DOUBLE_EQ(*parseNumber("2.5"), 2.5);
  EXPECT_FALSE(parseNumber("2,5").has_value());
}

// Parsing the formatted text must land within a relative 1e-14 of the value, and formatting it
// again must give the same text.
TEST(ParseNumberTest, GeneralFormatRoundTrips) {
  const double values[] = {0.1,       1.0 / 3,  -123456.789, 1e-7, 6.02214076e23,
                           0.0000123, 99999.99, -42,         1e15, 123456789012345.6};
  for (const double v : values) {
    SCOPED_TRACE(v);
    const std::string text = formatFloat(v);
    const auto back = parseNumber(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14);
    EXPECT_EQ(formatFloat(*back), text);
  }
}

TEST(FormatDateTimeTest, Tokens) {
  // 31 ms is used so the padded and unpadded forms differ: "zzz" gives 031, "z" gives 31.
  const DateTime t = encodeDateTime({2024, 3, 5, 9, 7, 4, 31});
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"dd/mm/yyyy hh:mm:ss", "05/03/2024 09:07:04"},
      {"dd/mm/yyyy hh:nn:ss", "05/03/2024 09:07:04"},
      {"d/m/yy", "5/3/24"},
      {"h:n:s", "9:7:4"},
      {"hh:mm", "09:07"},  // minutes right after hours
      {"hh'h' mm", "09h 07"},
      {"mm/yyyy", "03/2024"},
      {"hh:nn:ss.zzz", "09:07:04.031"},
      {"s.z", "4.31"},
      {"DD/MM/YYYY HH:MM", "05/03/2024 09:07"},
      {"yyyy-mm-dd'T'hh:nn:ss", "2024-03-05T09:07:04"},
      {"\"dia\" d", "dia 5"},
      {"ddd, d mmm", "ter, 5 mar"},
      {"dddd, d 'de' mmmm 'de' yyyy", "terça-feira, 5 de março de 2024"},
      {"ddddd", "05/03/2024"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(formatDateTime(c.format, t), c.expected);
  }
}

// `formatDateAndTime` leaves out the time at midnight. `formatDate` leaves out the time of day.
TEST(FormatDateTimeTest, ShortDateAndOptionalTime) {
  EXPECT_EQ(formatDate(encodeDateTime({2024, 12, 31, 13, 0, 0, 0})), "31/12/2024");
  EXPECT_EQ(formatDateAndTime(encodeDate(2024, 12, 31)), "31/12/2024");
  EXPECT_EQ(formatDateAndTime(encodeDateTime({2024, 12, 31, 13, 45, 5, 0})), "31/12/2024 13:45:05");
  EXPECT_EQ(formatDate(DateTime(0)), "30/12/1899");
  EXPECT_EQ(formatDate(DateTime(-1)), "29/12/1899");
}

struct DateTextCase {
  const char* text;
  int year, month, day, hour, minute, second, millisecond;
};

// Going by these cases, two-digit years 24 and 49 fall in the 2000s and 50 in the 1900s. A date
// followed by a time is refused here, and a date alone parses the same through `parseDateTime`.
TEST(ParseDateTest, ByTheShortDateFormat) {
  const DateTextCase cases[] = {
      {"31/12/2024", 2024, 12, 31, 0, 0, 0, 0},  {"1/2/2024", 2024, 2, 1, 0, 0, 0, 0},
      {" 29/02/2000 ", 2000, 2, 29, 0, 0, 0, 0}, {"05/03/24", 2024, 3, 5, 0, 0, 0, 0},
      {"05/03/49", 2049, 3, 5, 0, 0, 0, 0},      {"05/03/50", 1950, 3, 5, 0, 0, 0, 0},
      {"30/12/1899", 1899, 12, 30, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parseDate(c.text);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, encodeDate(c.year, c.month, c.day));
    EXPECT_EQ(parseDateTime(c.text), d);
  }
  const char* bad[] = {"",
                       "31/02/2024",
                       "29/02/2023",
                       "2024-12-31",
                       "31/12",
                       "31/12/2024x",
                       "31-12-2024",
                       "32/01/2024",
                       "01/13/2024",
                       "a/b/c",
                       "123/1/2024",
                       "31/12/20245",
                       "31/12/2024 10:00"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseDate(text).has_value());
  }
}

// Hours and two-digit minutes are required, while seconds and a fraction after '.' or ',' may
// follow. More than one space may separate the date from the time.
TEST(ParseDateTest, DateWithTime) {
  const DateTextCase cases[] = {
      {"31/12/2024 13:45", 2024, 12, 31, 13, 45, 0, 0},
      {"31/12/2024 13:45:30", 2024, 12, 31, 13, 45, 30, 0},
      {"1/1/2024 0:00:01", 2024, 1, 1, 0, 0, 1, 0},
      {"31/12/2024  23:59:59.5", 2024, 12, 31, 23, 59, 59, 500},
      {"31/12/2024 23:59:59,250", 2024, 12, 31, 23, 59, 59, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parseDateTime(c.text);
    ASSERT_TRUE(d.has_value());
    // Both sides are compared as text to the millisecond, so two doubles that show the same
    // instant count as equal.
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn:ss.zzz", *d),
              formatDateTime("dd/mm/yyyy hh:nn:ss.zzz",
                             encodeDateTime({c.year, c.month, c.day, c.hour, c.minute, c.second,
                                             c.millisecond})));
  }
  const char* bad[] = {
      "31/12/2024 24:00", "31/12/2024 10:60",       "31/12/2024 10", "31/12/2024 10:5",
      "31/12/2024T10:00", "31/12/2024 10:00:00:00", "13:45"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseDateTime(text).has_value());
  }
}

// `shortDateFormat` drives both parsing and `formatDate`, and a date in the old format is then
// refused.
TEST(ParseDateTest, FollowsAnotherShortDateFormat) {
  testing::SettingsGuard guard;
  formatSettings().shortDateFormat = "yyyy-mm-dd";
  EXPECT_EQ(parseDate("2024-12-31"), encodeDate(2024, 12, 31));
  EXPECT_FALSE(parseDate("31/12/2024").has_value());
  EXPECT_EQ(formatDate(encodeDate(2024, 1, 2)), "2024-01-02");
  formatSettings().shortDateFormat = "mm/dd/yy";
  EXPECT_EQ(parseDate("12/31/99"), encodeDate(1999, 12, 31));
}

TEST(ParseDateTest, ShortDateRoundTripsOverTheCalendar) {
  // Stepping 97 days at a time covers about 37,600 dates from year 1 to 9999, and each one must
  // come back as the same day number.
  for (double day = encodeDate(1, 1, 1).days; day <= encodeDate(9999, 12, 31).days; day += 97) {
    const std::string text = formatDate(DateTime(day));
    const auto back = parseDate(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(back->days, day) << text;
  }
}

}  // namespace
}  // namespace korva
