/*
 * Checks how mapColumnType picks a field type for a column from an ordered list of rules, falling
 * back to the layer's own type when no rule matches. The parameterized table runs each column
 * against oracleSessionTypeRules() and against an empty list. Two further tests go through
 * Connection and Query over a FakeDriver. There, rules set on the connection before it opens
 * decide the fields' types, columns without a declared type are typed from the fetched values, and
 * fetched values are converted to the chosen type.
 */
#include "platform/db/type_mapping.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_driver.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace korva::db {
namespace {

using testing::column;
using testing::number;
using testing::text;

// One column with two expectations: the type under the session rules and the type with no rules at
// all.
struct MappingCase {
  ColumnInfo column;
  FieldType withSessionRules;
  FieldType layerDefault;
};

class TypeMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TypeMappingTest, SessionRulesAndLayerDefaults) {
  const auto& c = GetParam();
  EXPECT_EQ(mapColumnType(oracleSessionTypeRules(), c.column), c.withSessionRules) << c.column.name;
  // With an empty list every column keeps the layer's type, e.g. FixedPoint for any NUMBER and
  // TimeStamp for DATE.
  EXPECT_EQ(mapColumnType({}, c.column), c.layerDefault) << c.column.name;
}

// Each case's test name is its column's name, so those names must be distinct and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(
    Rules, TypeMappingTest,
    ::testing::Values(
        // A scale of 1..38 (any precision 0..38) is a float.
        MappingCase{number("N10_2", 10, 2), FieldType::Float, FieldType::FixedPoint},
        MappingCase{number("N38_38", 38, 38), FieldType::Float, FieldType::FixedPoint},
        MappingCase{number("N0_1", 0, 1), FieldType::Float, FieldType::FixedPoint},
        // Scale 0: by precision 0-2, 3-4, 5-8.
        MappingCase{number("N1", 1, 0), FieldType::Int8, FieldType::FixedPoint},
        MappingCase{number("N2", 2, 0), FieldType::Int8, FieldType::FixedPoint},
        MappingCase{number("N3", 3, 0), FieldType::Int16, FieldType::FixedPoint},
        MappingCase{number("N4", 4, 0), FieldType::Int16, FieldType::FixedPoint},
        MappingCase{number("N5", 5, 0), FieldType::Int32, FieldType::FixedPoint},
        MappingCase{number("N8", 8, 0), FieldType::Int32, FieldType::FixedPoint},
        // No rule: precision 9 and more with scale 0, unconstrained NUMBER, negative scale.
        MappingCase{number("N9", 9, 0), FieldType::FixedPoint, FieldType::FixedPoint},
        MappingCase{number("N38", 38, 0), FieldType::FixedPoint, FieldType::FixedPoint},
        MappingCase{number("NUMBER", 0, -127), FieldType::FixedPoint, FieldType::FixedPoint},
        MappingCase{number("N39_2", 39, 2), FieldType::FixedPoint, FieldType::FixedPoint},
        // Dates become date-time stamps; the rest keeps the layer's type.
        MappingCase{column("D", ColumnKind::Date), FieldType::DateTime, FieldType::TimeStamp},
        MappingCase{text("T", 30), FieldType::Text, FieldType::Text},
        MappingCase{column("C", ColumnKind::Clob), FieldType::Memo, FieldType::Memo},
        MappingCase{column("B", ColumnKind::Blob), FieldType::Blob, FieldType::Blob}),
    [](const auto& info) { return info.param.column.name; });

// Rules are tried in order: the first one's range already covers precision 2 with scale 0, so the
// narrower Int8 rule after it is never reached.
TEST(TypeMapping, FirstMatchingRuleWins) {
  std::vector<TypeMappingRule> rules{
      {ColumnKind::Number, 0, 10, 0, 0, FieldType::Int64},
      {ColumnKind::Number, 0, 2, 0, 0, FieldType::Int8},
  };
  EXPECT_EQ(mapColumnType(rules, number("N", 2, 0)), FieldType::Int64);
}

// Expressions have no declared type: the values they returned decide.
TEST(TypeMapping, ExpressionColumnsAreTypedByTheirValues) {
  auto driver = std::make_shared<testing::FakeDriver>();
  // The fake's result is keyed by the SQL text "SELECT": a list of columns of unknown kind, then
  // two rows.
  driver->db->results["SELECT"] = {
      {column("INTS", ColumnKind::Unknown), column("MIXED", ColumnKind::Unknown),
       column("TXT", ColumnKind::Unknown), column("NULLS", ColumnKind::Unknown),
       column("DT", ColumnKind::Unknown)},
      {{Value(1), Value(2), Value("a"), Value(), Value(DateTime(45000.5))},
       {Value(3), Value(2.5), Value(), Value(), Value()}}};
  Connection conn(driver);
  // Set before open, as the rules apply to the columns the query opens with.
  conn.setTypeMappingRules(oracleSessionTypeRules());
  conn.open();
  Query q(conn);
  q.setSql("SELECT");
  q.open();
  // Every value in INTS is an integer, so it becomes Int64. MIXED mixes 2 with 2.5, so it becomes
  // Float. TXT and NULLS become Text, whether holding text beside a NULL or only NULLs. DT holds a
  // DateTime.
  EXPECT_EQ(q.fieldByName("INTS").type(), FieldType::Int64);
  EXPECT_EQ(q.fieldByName("MIXED").type(), FieldType::Float);
  EXPECT_EQ(q.fieldByName("MIXED").value().type(), ValueType::Float);  // 2 became 2.0
  EXPECT_EQ(q.fieldByName("TXT").type(), FieldType::Text);
  EXPECT_EQ(q.fieldByName("NULLS").type(), FieldType::Text);
  EXPECT_EQ(q.fieldByName("DT").type(), FieldType::DateTime);
}

// The rules change the values too: an integer column holds integers, a float column floats.
TEST(TypeMapping, FetchedValuesAreConvertedToTheFieldType) {
  auto driver = std::make_shared<testing::FakeDriver>();
  // Under the session rules, NUMBER(1,0) becomes Int8 and NUMBER(5,2) becomes Float, while NOME
  // stays text.
  driver->db->results["SELECT"] = {{number("FLAG", 1, 0), number("PERC", 5, 2), text("NOME")},
                                   {{Value(1.0), Value(7), Value(12)}}};
  Connection conn(driver);
  conn.setTypeMappingRules(oracleSessionTypeRules());
  conn.open();
  Query q(conn);
  q.setSql("SELECT");
  q.open();
  // The fetched 1.0 is stored as an integer, the 7 as a float, and the 12 as the text "12".
  EXPECT_EQ(q.fieldByName("FLAG").value().type(), ValueType::Integer);
  EXPECT_EQ(q.fieldByName("PERC").value().type(), ValueType::Float);
  EXPECT_EQ(q.fieldByName("NOME").value(), Value("12"));
}

}  // namespace
}  // namespace korva::db
