// Oracle's functions with Oracle semantics, evaluated by the engine.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/errors.h"

namespace korva::db::sqlite::testing {
namespace {

using OracleFunctions = EngineTest;

// A default-constructed Value, expected wherever the expression must yield NULL.
const Value kNull;

// Each expression runs as "SELECT expression FROM DUAL" on the fixture's in-memory connection.
// Dates are compared through their .days number, so a TRUNC of a date expects a whole day count.
TEST_F(OracleFunctions, GiveOracleResults) {
  const DateTime march15 = encodeDateTime(DateParts{2024, 3, 15, 13, 45, 0, 0});
  struct Case {
    const char* expression;
    Value expected;
  };
  // Worked cases in the table: 15/03/2024 + 1 + 0.25 adds one day and six hours, giving 16/03/2024
  // 06:00. LPAD cuts text longer than the width and repeats then cuts the pad, so ('x', 4, 'ab')
  // gives 'abax'. A width of 0 gives NULL. INSTR('banana', 'a', -1, 3) searches back from the end
  // through the a's at 6, 4 and 2, so the third is 2. GREATEST(1, '5') returns the number 5.0, and
  // concatenation skips NULL.
  const Case cases[] = {
      // NVL, NVL2: the empty text is NULL
      {"NVL('', 'x')", Value("x")},
      {"NVL(NULL, 2)", Value(2)},
      {"NVL('a', 'x')", Value("a")},
      {"NVL(0, 1)", Value(0)},
      {"NVL2(NULL, 'a', 'b')", Value("b")},
      {"NVL2('', 'a', 'b')", Value("b")},
      {"NVL2(0, 'a', 'b')", Value("a")},
      // DECODE finds NULL, unlike '='
      {"DECODE(2, 1, 'um', 2, 'dois', 'outro')", Value("dois")},
      {"DECODE(3, 1, 'um', 'outro')", Value("outro")},
      {"DECODE(3, 1, 'um')", kNull},
      {"DECODE(NULL, NULL, 'nulo', 'x')", Value("nulo")},
      {"DECODE('A', 'A', 1, 0)", Value(1)},
      {"DECODE(2.0, 2, 'igual', 'diferente')", Value("igual")},
      // TRUNC of numbers and dates
      {"TRUNC(5.7)", Value(5.0)},
      {"TRUNC(-5.7)", Value(-5.0)},
      {"TRUNC(7)", Value(7)},
      {"TRUNC(1.159, 2)", Value(1.15)},
      {"TRUNC(1.15, 2)", Value(1.15)},
      {"TRUNC(1234, -2)", Value(1200.0)},
      {"TRUNC(NULL)", kNull},
      {"TRUNC(TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'))",
       Value(encodeDate(2024, 3, 15).days)},
      {"TRUNC(TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'), 'MM')",
       Value(encodeDate(2024, 3, 1).days)},
      {"TRUNC(TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'), 'YYYY')",
       Value(encodeDate(2024, 1, 1).days)},
      {"TRUNC(TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'), 'HH24')",
       Value(encodeDateTime(DateParts{2024, 3, 15, 13, 0, 0, 0}).days)},
      // TO_CHAR
      {"TO_CHAR(5, '09')", Value(" 05")},
      {"TO_CHAR(0.25)", Value(".25")},
      {"TO_CHAR(12)", Value("12")},
      {"TO_CHAR('abc')", Value("abc")},
      {"TO_CHAR(NULL, 'DD/MM/YYYY')", kNull},
      {"TO_CHAR(TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI'), 'DD/MM/YYYY HH24:MI:SS')",
       Value("15/03/2024 13:45:00")},
      {"TO_CHAR(TRUNC(TO_DATE('15/03/2024', 'DD/MM/YYYY')) + 1 + 0.25, 'DD/MM/YYYY HH24:MI')",
       Value("16/03/2024 06:00")},
      // TO_NUMBER
      {"TO_NUMBER('12')", Value(12)},
      {"TO_NUMBER(' 1.5 ')", Value(1.5)},
      {"TO_NUMBER('-0.25')", Value(-0.25)},
      {"TO_NUMBER('1,234.5', '9,999.9')", Value(1234.5)},
      {"TO_NUMBER('')", kNull},
      {"TO_NUMBER(7)", Value(7)},
      // TO_DATE
      {"TO_DATE('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI')", Value(march15.days)},
      {"TO_DATE('15/03/2024')", Value(encodeDate(2024, 3, 15).days)},
      {"TO_DATE(NULL, 'DD/MM/YYYY')", kNull},
      {"TO_DATE(45000.5, 'DD/MM/YYYY')", Value(45000.5)},
      // LPAD, RPAD in characters
      {"LPAD('7', 3, '0')", Value("007")},
      {"LPAD('abcd', 2)", Value("ab")},
      {"LPAD('ação', 6, '*')", Value("**ação")},
      {"LPAD('x', 4, 'ab')", Value("abax")},
      {"LPAD(5, 3, '0')", Value("005")},
      {"LPAD('x', 0)", kNull},
      {"LPAD(NULL, 3, '0')", kNull},
      {"RPAD('a', 3, '-')", Value("a--")},
      // INSTR in characters, backwards with a negative position
      {"INSTR('banana', 'an')", Value(2)},
      {"INSTR('banana', 'an', 3)", Value(4)},
      {"INSTR('banana', 'an', 1, 2)", Value(4)},
      {"INSTR('banana', 'an', -1)", Value(4)},
      {"INSTR('banana', 'a', -1, 3)", Value(2)},
      {"INSTR('banana', 'x')", Value(0)},
      {"INSTR('ação', 'ã')", Value(3)},
      {"INSTR('banana', '')", kNull},
      // UPPER, LOWER: Unicode
      {"UPPER('ação')", Value("AÇÃO")},
      {"LOWER('ÁGUA É')", Value("água é")},
      {"UPPER(NULL)", kNull},
      // SUBSTR: position 0 counts as 1, negative from the end
      {"SUBSTR('abcdef', 0, 2)", Value("ab")},
      {"SUBSTR('abcdef', 1, 2)", Value("ab")},
      {"SUBSTR('abcdef', -3)", Value("def")},
      {"SUBSTR('ação', 2, 2)", Value("çã")},
      {"SUBSTR('abc', 5)", kNull},
      {"SUBSTR('abc', 2, 0)", kNull},
      // REPLACE, LEAST, GREATEST
      {"REPLACE('0,354', ',', '.')", Value("0.354")},
      {"REPLACE('abc', 'b')", Value("ac")},
      {"REPLACE('abc', NULL, 'x')", Value("abc")},
      {"LEAST(3, 1, 2)", Value(1)},
      {"GREATEST('a', 'c', 'b')", Value("c")},
      {"LEAST(1, NULL)", kNull},
      {"GREATEST(1, '5')", Value(5.0)},
      // concatenation
      {"'a' || NULL || 'b'", Value("ab")},
      {"1 || 2", Value("12")},
      {"'h' || 0.5", Value("h.5")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    Value v;
    // An ASSERT inside the loop ends the whole test at the first expression that throws, with that
    // expression in the trace.
    ASSERT_NO_THROW(v = queryValue(*conn, std::string("SELECT ") + c.expression + " FROM DUAL"));
    // asText shows the actual result in the failure message.
    EXPECT_EQ(v, c.expected) << "gave '" << v.asText() << "'";
    // These two checks fix the kind of the result beyond ==: it must be NULL exactly when the
    // expected value is, and text exactly when the expected value is text.
    EXPECT_EQ(v.type() == ValueType::Null, c.expected.isNull());
    EXPECT_EQ(v.isText(), c.expected.isText());
  }
}

// Each expression must raise DatabaseError: text that is no number, a comma decimal with no model,
// 31 February, an unknown number element, an unknown TRUNC unit, occurrence 0 in INSTR, and NVL
// with one argument.
TEST_F(OracleFunctions, InvalidInputFailsAsInOracle) {
  const char* const bad[] = {
      "TO_NUMBER('abc')", "TO_NUMBER('1,5')",     "TO_DATE('31/02/2024', 'DD/MM/YYYY')",
      "TO_CHAR(5, '9X')", "TRUNC(SYSDATE, 'XX')", "INSTR('a', 'a', 1, 0)",
      "NVL(1)",
  };
  for (const char* expression : bad) {
    SCOPED_TRACE(expression);
    // The error may come from prepare or from next, and both run inside queryValue, so
    // EXPECT_THROW covers either.
    EXPECT_THROW(queryValue(*conn, std::string("SELECT ") + expression + " FROM DUAL"),
                 DatabaseError);
  }
}

}  // namespace
}  // namespace korva::db::sqlite::testing
