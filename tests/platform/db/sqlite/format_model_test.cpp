// TO_CHAR and TO_DATE format models.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/errors.h"
#include "platform/db/sqlite/format_model.h"

namespace korva::db::sqlite {
namespace {

// Each case pairs a value and a model with the exact text formatNumberModel must return. The
// expected text is one position wider than the model's digits, and that first position takes the
// minus of a negative value: 12 under "999" gives "  12" and -5 gives "  -5".
TEST(NumberModel, FormatsAsOracle) {
  struct Case {
    double value;
    const char* model;
    const char* expected;
  };
  // Edge cases in the table: 2.5 and -2.5 under "9" round away from zero to 3 and -3. 1.005 must
  // give 1.01 although the double nearest 1.005 lies slightly below it. 1234 under "99" overflows
  // to "###", one more character than the digit count. FM drops padding and trailing 9 positions
  // but keeps 0 positions, so 1.5 is "1.5" under FM9.99 and "1.50" under FM9.00. S puts the sign
  // in front, and MI puts it after, with a space for a positive value.
  const Case cases[] = {
      {5, "09", " 05"},  // the company code of the company list
      {12, "999", "  12"},
      {0, "999", "   0"},
      {-5, "999", "  -5"},
      {0.5, "999.99", "    .50"},
      {0.5, "990.99", "   0.50"},
      {-0.5, "990.99", "  -0.50"},
      {1234567.891, "9,999,999.99", " 1,234,567.89"},
      {1234, "9G999D00", " 1,234.00"},
      {12, "9,999", "    12"},
      {2.5, "9", " 3"},  // half away from zero
      {-2.5, "9", "-3"},
      {1.005, "9.99", " 1.01"},
      {1234, "99", "###"},
      {1.5, "FM9.99", "1.5"},
      {1, "FM9.99", "1."},
      {1.5, "FM9.00", "1.50"},
      {-12.5, "FM999.9", "-12.5"},
      {0.25, "FM0.00", "0.25"},
      {123.456, "FM999G990D00", "123.46"},
      {5, "S99", " +5"},
      {-5, "S99", " -5"},
      {5, "99MI", " 5 "},
      {-5, "99MI", " 5-"},
      {5, "$999", "   $5"},
      {7, "FM09", "07"},
  };
  for (const Case& c : cases) {
    // std::to_string prints six decimals, so the trace names the model and the value closely
    // enough to find the failing case.
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.value));
    EXPECT_EQ(formatNumberModel(c.value, c.model), c.expected);
  }
  // An element the model grammar does not know, and the EEEE element, must both raise
  // DatabaseError rather than give any text.
  EXPECT_THROW(formatNumberModel(1, "9X9"), DatabaseError);
  EXPECT_THROW(formatNumberModel(1, "9.9EEEE"), DatabaseError);
}

// The default text has no leading zero before the point and no trailing ".0". It is rounded, so
// 0.1 + 0.2 prints ".3". 8.5 / 24 shows at most 15 significant digits, and 1e20 is written out in
// full instead of with an exponent.
TEST(NumberModel, DefaultTextOfANumber) {
  EXPECT_EQ(oracleNumberText(0.25), ".25");
  EXPECT_EQ(oracleNumberText(-0.5), "-.5");
  EXPECT_EQ(oracleNumberText(12.0), "12");
  EXPECT_EQ(oracleNumberText(std::int64_t{-7}), "-7");
  EXPECT_EQ(oracleNumberText(1.5), "1.5");
  EXPECT_EQ(oracleNumberText(0.1 + 0.2), ".3");
  EXPECT_EQ(oracleNumberText(0.0), "0");
  EXPECT_EQ(oracleNumberText(1e20), "100000000000000000000");
  EXPECT_EQ(oracleNumberText(8.5 / 24), ".354166666666667");
}

// Letter case and an FM prefix do not stop a date model from being recognised. MI in "S9.99MI" is
// read as the number sign element, although in "HH24:MI" it makes a date model.
TEST(DateModel, RecognisesDateModels) {
  EXPECT_FALSE(isDateModel("09"));
  EXPECT_FALSE(isDateModel("FM999G990D00"));
  EXPECT_FALSE(isDateModel("S9.99MI"));
  EXPECT_TRUE(isDateModel("DD/MM/YYYY"));
  EXPECT_TRUE(isDateModel("HH24:MI"));
  EXPECT_TRUE(isDateModel("fmdd"));
  EXPECT_TRUE(isDateModel("MON"));
}

TEST(DateModel, FormatsAsOracle) {
  // Worked values for this moment: day of year 065 = 31 + 29 + 5 in a leap year, and SSSSS 50829 =
  // 14*3600 + 7*60 + 9. D gives 3 for a Tuesday. Month names are Portuguese, padded to nine
  // characters unless FM is given, and a second FM switches padding back on, so "FMDD/FMMM" keeps
  // "03".
  const DateTime d = encodeDateTime(DateParts{2024, 3, 5, 14, 7, 9, 0});  // a Tuesday
  struct Case {
    const char* model;
    const char* expected;
  };
  const Case cases[] = {
      {"DD/MM/YYYY", "05/03/2024"},
      {"HH24:MI", "14:07"},
      {"DD/MM/YYYY HH24:MI:SS", "05/03/2024 14:07:09"},
      {"dd/mm/yyyy hh24:mi:ss", "05/03/2024 14:07:09"},
      {"FMDD/MM/YYYY", "5/3/2024"},
      {"FMDD/FMMM/YYYY", "5/03/2024"},
      {"YYYYMMDD", "20240305"},
      {"YY-DDD", "24-065"},
      {"Month", "Março    "},
      {"FMMonth", "Março"},
      {"MONTH", "MARÇO    "},
      {"MON", "MAR"},
      {"mon", "mar"},
      {"DY", "TER"},
      {"FMDay", "Terça-feira"},
      {"D", "3"},
      {"Q", "1"},
      {"HH:MI AM", "02:07 PM"},
      {"HH12:MI p.m.", "02:07 p.m."},
      {"SSSSS", "50829"},
      {"\"Dia\" DD", "Dia 05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(formatDateModel(d, c.model), c.expected);
  }
  // An unknown element in a date model throws instead of being copied through as text.
  EXPECT_THROW(formatDateModel(d, "DD/XX"), DatabaseError);
  // The accented weekday abbreviation comes out upper-cased as "SÁB", so DY upper-cases non-ASCII
  // letters too.
  EXPECT_EQ(formatDateModel(encodeDate(1899, 12, 30), "DY DD/MM/YYYY"), "SÁB 30/12/1899");
}

// Parsing is looser than formatting: it accepts single-digit fields, "." where the model has "/",
// and month names in any case. RR maps 24 to 2024 and 99 to 1999, 12:30 AM becomes hour 0, and the
// model's AM or PM element reads either marker.
TEST(DateModel, ParsesAsOracle) {
  struct Case {
    const char* text;
    const char* model;
    DateParts expected;
  };
  const Case cases[] = {
      {"05/03/2024", "DD/MM/YYYY", {2024, 3, 5}},
      {"5/3/2024", "DD/MM/YYYY", {2024, 3, 5}},
      {"05/03/2024 14:07", "DD/MM/YYYY HH24:MI", {2024, 3, 5, 14, 7}},
      {"05/03/2024 14:07:09", kDefaultDateModel.data(), {2024, 3, 5, 14, 7, 9}},
      {"05/03/2024", kDefaultDateModel.data(), {2024, 3, 5}},
      {"2024-03-05", "YYYY-MM-DD", {2024, 3, 5}},
      {"05.03.2024", "DD/MM/YYYY", {2024, 3, 5}},
      {"05-MAR-24", "DD-MON-RR", {2024, 3, 5}},
      {"05-Feb-99", "DD-MON-RR", {1999, 2, 5}},
      {"05 março 2024", "DD MONTH YYYY", {2024, 3, 5}},
      {"12:30 AM 01/01/2024", "HH:MI AM DD/MM/YYYY", {2024, 1, 1, 0, 30}},
      {"02:30 PM 01/01/2024", "HH:MI PM DD/MM/YYYY", {2024, 1, 1, 14, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.model);
    EXPECT_EQ(parseDateModel(c.text, c.model), encodeDateTime(c.expected));
  }
  // Elements left out default to the first day of the current month.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Only the hour and minute are given, so the expected date is built from the local year and
  // month with day 1.
  EXPECT_EQ(parseDateModel("14:30", "HH24:MI"),
            encodeDateTime(DateParts{tm.tm_year + 1900, tm.tm_mon + 1, 1, 14, 30}));
}

// Each text must fail: a day that month lacks, month 13, text left after the model ends, letters
// where digits belong, hour 25, and an unknown month abbreviation.
TEST(DateModel, RejectsTextThatDoesNotFit) {
  const char* const bad[][2] = {
      {"31/02/2024", "DD/MM/YYYY"}, {"05/13/2024", "DD/MM/YYYY"}, {"05/03/2024 x", "DD/MM/YYYY"},
      {"aa/03/2024", "DD/MM/YYYY"}, {"25:00", "HH24:MI"},         {"05-XYZ-24", "DD-MON-RR"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b[0]);
    EXPECT_THROW(parseDateModel(b[0], b[1]), DatabaseError);
  }
}

}  // namespace
}  // namespace korva::db::sqlite
