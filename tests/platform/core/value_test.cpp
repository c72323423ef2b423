/*
 * Exercises Value, the typed holder for field contents: which type each constructor stores, how
 * asText formats through the process-wide format settings, the numeric, flag, date and blob
 * conversions with their errors, and the three-way compare that orders values of different types.
 * compare and operator== are checked together, so equality follows compare except that Null equals
 * only Null. The one test that changes the decimal separator holds a SettingsGuard so later tests
 * see the settings they started with.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/errors.h"
#include "tests/platform/core/settings_guard.h"

namespace korva {
namespace {

// Builds a Blob from the bytes of a view, so any NUL that the view's length covers is kept.
Blob bytes(std::string_view s) {
  return Blob(s.begin(), s.end());
}

TEST(ValueTest, ConstructionKeepsTheType) {
  EXPECT_EQ(Value().type(), ValueType::Null);
  EXPECT_EQ(Value(nullptr).type(), ValueType::Null);
  EXPECT_EQ(Value(1.5).type(), ValueType::Float);
  EXPECT_EQ(Value(1.5f).type(), ValueType::Float);
  EXPECT_EQ(Value(7).type(), ValueType::Integer);
  EXPECT_EQ(Value(std::uint16_t{7}).type(), ValueType::Integer);
  EXPECT_EQ(Value("x").type(), ValueType::Text);
  EXPECT_EQ(Value(std::string_view("x")).type(), ValueType::Text);
  EXPECT_EQ(Value(DateTime(1)).type(), ValueType::DateTime);
  EXPECT_EQ(Value(bytes("x")).type(), ValueType::Blob);
  // A flag must be stored as the number 1 or 0, never as a C++ bool.
  static_assert(!std::is_constructible_v<Value, bool>);
  // fromBool is how a flag gets into a Value: true stores the Integer 1 and false stores 0.
  EXPECT_EQ(Value::fromBool(true).integerValue(), 1);
  EXPECT_EQ(Value::fromBool(false).integerValue(), 0);
}

TEST(ValueTest, AsTextUsesTheProcessFormat) {
  const struct {
    Value value;
    const char* expected;
  } cases[] = {
      {Value(), ""},
      {Value(1.5), "1,5"},
      {Value(12.0), "12"},
      {Value(-0.25), "-0,25"},
      {Value(0.1 + 0.2), "0,3"},
      {Value(1234567.5), "1234567,5"},  // never thousands separators
      {Value(12), "12"},
      {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Value("abc"), "abc"},
      {Value(encodeDate(2024, 12, 31)), "31/12/2024"},
      {Value(encodeDateTime({2024, 12, 31, 13, 45, 0, 0})), "31/12/2024 13:45:00"},
      {Value(bytes("a\0b")), "a"},
  };
  // Floats print with the comma of the default settings, with no trailing zeros and no thousands
  // separators; 0.1 + 0.2 prints as 0,3, so the digits are rounded instead of showing the full
  // binary value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.value.asText(), c.expected);
  }
  // The table's blob row compares against a C string, which ends at the NUL; this line checks all
  // three bytes through an explicit length.
  EXPECT_EQ(Value(bytes(std::string_view("a\0b", 3))).asText(), std::string("a\0b", 3));

  // formatSettings is shared by the whole process, so the guard puts the separator back when the
  // test's scope ends.
  testing::SettingsGuard guard;
  formatSettings().decimalSeparator = '.';
  EXPECT_EQ(Value(1.5).asText(), "1.5");
}

TEST(ValueTest, NumericConversions) {
  const struct {
    Value value;
    double asFloat;
    std::int64_t asInteger;
    bool asBool;
  } cases[] = {
      {Value(), 0, 0, false},
      {Value(2.5), 2.5, 3, true},
      {Value(-2.5), -2.5, -3, true},
      {Value(2.4), 2.4, 2, true},
      {Value(0.0), 0, 0, false},
      {Value(0.4), 0.4, 0, true},  // a non-zero number is true even when it rounds to 0
      {Value(7), 7, 7, true},
      {Value(0), 0, 0, false},
      {Value("1,5"), 1.5, 2, true},
      {Value("1.5"), 1.5, 2, true},
      {Value(" 12 "), 12, 12, true},
      {Value("0"), 0, 0, false},
      {Value(DateTime(45000.5)), 45000.5, 45001, true},
  };
  // asInteger rounds half away from zero: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. Text is read
  // with either a comma or a point as the decimal mark, and surrounding blanks are allowed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.asText());
    EXPECT_DOUBLE_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asInteger(), c.asInteger);
    EXPECT_EQ(c.value.asBool(), c.asBool);
  }
  // Large whole numbers in text are read exactly, not through a double.
  EXPECT_EQ(Value("9007199254740993").asInteger(), 9'007'199'254'740'993);
  // The smallest 64-bit integer parses from text without overflowing on the way.
  EXPECT_EQ(Value("-9223372036854775808").asInteger(), std::numeric_limits<std::int64_t>::min());
}

TEST(ValueTest, ConversionErrors) {
  // Text that is not a number throws Error, and the message quotes the text.
  try {
    (void)Value("abc").asFloat();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "'abc' não é um número válido.");
  }
  // Thousands separators mixed with a decimal comma are refused, not read as 1234,5.
  EXPECT_THROW((void)Value("1.234,5").asInteger(), Error);
  // A float outside the 64-bit range throws instead of wrapping, and NaN throws as well.
  EXPECT_THROW((void)Value(1e19).asInteger(), Error);
  EXPECT_THROW((void)Value(std::numeric_limits<double>::quiet_NaN()).asInteger(), Error);
  // A blob is never read as a number or a flag, even when its bytes spell one.
  EXPECT_THROW((void)Value(bytes("1")).asFloat(), Error);
  EXPECT_THROW((void)Value(bytes("1")).asBool(), Error);
  EXPECT_THROW((void)Value(1).asBlob(), Error);
  EXPECT_THROW((void)Value("31/02/2024").asDateTime(), Error);
  // asBool differs from asFloat here: text that is not a number gives false instead of throwing.
  EXPECT_FALSE(Value("abc").asBool());  // not a number: not a true flag either
}

TEST(ValueTest, DateTimeConversions) {
  // Null becomes the zero DateTime, and numbers are taken as day counts with the fraction as the
  // time of day.
  EXPECT_EQ(Value().asDateTime(), DateTime(0));
  EXPECT_EQ(Value(45000).asDateTime(), DateTime(45000));
  EXPECT_EQ(Value(45000.25).asDateTime(), DateTime(45000.25));
  EXPECT_EQ(Value("31/12/2024").asDateTime(), encodeDate(2024, 12, 31));
  // 06:00 is a quarter of a day, so the time adds 0.25 to the day count of the date.
  EXPECT_EQ(Value("31/12/2024 06:00").asDateTime().days, encodeDate(2024, 12, 31).days + 0.25);
  EXPECT_EQ(Value(bytes("xy")).asBlob(), bytes("xy"));
}

TEST(ValueTest, CompareOrdersAcrossTypes) {
  const DateTime newYear = encodeDate(2024, 12, 31);
  const struct {
    Value a, b;
    int expected;
  } cases[] = {
      {Value(), Value(), 0},
      {Value(), Value(-1e300), -1},  // Null first
      {Value(), Value(""), -1},
      {Value(1), Value(1.0), 0},
      {Value(2), Value(1.5), 1},
      {Value(-3), Value(-2.5), -1},
      {Value(9'007'199'254'740'993), Value(9'007'199'254'740'992.0), 1},  // exact, not via double
      {Value(std::numeric_limits<std::int64_t>::max()), Value(9.3e18), -1},
      {Value(std::numeric_limits<double>::quiet_NaN()), Value(-1e300), -1},
      {Value(std::numeric_limits<double>::quiet_NaN()),
       Value(std::numeric_limits<double>::quiet_NaN()), 0},
      {Value(DateTime(45000)), Value(45000), 0},
      {Value(DateTime(45000.5)), Value(45000), 1},
      {Value("abc"), Value("abd"), -1},
      {Value("b"), Value("a"), 1},
      {Value("a"), Value("ab"), -1},
      {Value("é"), Value("f"), 1},  // texts by bytes
      {Value("B"), Value("a"), -1},
      {Value(10), Value("9"), 1},  // a text that is a number compares numerically
      {Value(1.5), Value("1,5"), 0},
      {Value(2), Value(" 2 "), 0},
      {Value(9'007'199'254'740'993), Value("9007199254740992"), 1},
      {Value(5), Value("abc"), -1},  // otherwise as texts: "5" < "abc"
      {Value(5), Value(""), 1},
      {Value(newYear), Value("31/12/2024"), 0},
      {Value(newYear), Value("01/01/2025"), -1},
      {Value(bytes("abc")), Value(bytes("abd")), -1},
      {Value(bytes("abc")), Value("abc"), 0},
      {Value(bytes("")), Value(), 1},
  };
  // Rows cover each cross-type rule: Null sorts first; integers and floats compare exactly, so
  // 2^53+1 beats the double 2^53 and int64 max is below 9.3e18; NaN sorts below every number and
  // equals itself; text that parses as a number compares numerically, any other text compares by
  // bytes; blobs compare like text.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "'" << c.a.asText() << "' vs '" << c.b.asText() << "'");
    EXPECT_EQ(Value::compare(c.a, c.b), c.expected);
    // Each row is also checked with the sides swapped, so compare must give the opposite sign.
    EXPECT_EQ(Value::compare(c.b, c.a), -c.expected);
    // Equality follows compare == 0, except that a Null on one side only is never equal.
    EXPECT_EQ(c.a == c.b, c.expected == 0 && !(c.a.isNull() != c.b.isNull()));
  }
}

TEST(ValueTest, NullEqualsOnlyNull) {
  EXPECT_TRUE(Value() == Value());
  EXPECT_FALSE(Value() == Value(0));
  EXPECT_FALSE(Value(0) == Value());
  EXPECT_FALSE(Value("") == Value());
  EXPECT_TRUE(Value(1) == Value(1.0));
  EXPECT_TRUE(Value("1") == Value(1));
  // Text equality is byte-exact, so case matters, while "1" equals 1 because numeric text compares
  // numerically.
  EXPECT_FALSE(Value("x") == Value("X"));
}

}  // namespace
}  // namespace korva
