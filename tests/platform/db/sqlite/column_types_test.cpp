// Result columns described from the declared types, as the type-mapping rules expect them.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/db/sqlite/column_types.h"

namespace korva::db::sqlite::testing {
namespace {

// Each declared type goes through parseDeclaredType alone, with no database. In these rows
// precision and scale are filled only for Number, size only for Text, and every other numeric
// field stays zero.
TEST(DeclaredType, OracleTypesGiveKindPrecisionScaleAndSize) {
  struct Case {
    const char* declared;
    ColumnKind kind;
    int precision, scale, size;
  };
  // Case and blanks inside the parentheses do not matter, as "number(4)" and "NUMBER( 10 , 4 )"
  // show. A bare NUMBER or INTEGER gets precision 0 with scale -127. An empty name, or an unknown
  // one such as JSON, gives Unknown with all zeros.
  const Case cases[] = {
      {"NUMBER(15,2)", ColumnKind::Number, 15, 2, 0},
      {"number(4)", ColumnKind::Number, 4, 0, 0},
      {"NUMBER( 10 , 4 )", ColumnKind::Number, 10, 4, 0},
      {"NUMBER", ColumnKind::Number, 0, -127, 0},
      {"INTEGER", ColumnKind::Number, 0, -127, 0},
      {"VARCHAR2(40)", ColumnKind::Text, 0, 0, 40},
      {"VARCHAR(10)", ColumnKind::Text, 0, 0, 10},
      {"CHAR(1)", ColumnKind::Text, 0, 0, 1},
      {"DATE", ColumnKind::Date, 0, 0, 0},
      {"CLOB", ColumnKind::Clob, 0, 0, 0},
      {"BLOB", ColumnKind::Blob, 0, 0, 0},
      {"", ColumnKind::Unknown, 0, 0, 0},
      {"JSON", ColumnKind::Unknown, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The trace names the declared text, so a failing row is identified among the cases.
    SCOPED_TRACE(c.declared);
    const ColumnInfo info = parseDeclaredType(c.declared);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.precision, c.precision);
    EXPECT_EQ(info.scale, c.scale);
    EXPECT_EQ(info.size, c.size);
    // declaredType keeps the text exactly as written: "number(4)" stays lowercase and the spaced
    // form keeps its blanks.
    EXPECT_EQ(info.declaredType, c.declared);
  }
}

using ColumnReport = EngineTest;

// The columns come through a derived table p, so declared types must be followed through the inner
// SELECT x.*. Expressions over dates report Date, while arithmetic on numbers, TO_CHAR and the
// quoted constant report Unknown.
TEST_F(ColumnReport, ColumnsOfAStatementAreReportedFromTheirDeclaredTypes) {
  auto st = conn->prepare(
      "SELECT p.codigo_empresa, descricao, hora, data_inicio, observacao, foto, valor, "
      "quantidade, codigo_empresa + 1 SOMA, SYSDATE agora, TRUNC(SYSDATE) hoje, "
      "TO_DATE('01/02/2024', 'DD/MM/YYYY') AS inicio, SYSDATE - 1 ontem, "
      "trunc(SYSDATE) + 1 + 0.25, TO_CHAR(SYSDATE, 'DD') dia, \"Mixed Case\" "
      "FROM (SELECT x.*, 1 \"Mixed Case\" FROM korva_ven.parametros x) p");
  struct Expect {
    const char* name;
    ColumnKind kind;
    int precision, scale, size;
  };
  // The fourteenth column, trunc(SYSDATE) + 1 + 0.25, has no alias, so its entry carries nullptr
  // and only its type is checked.
  const Expect expected[] = {
      {"CODIGO_EMPRESA", ColumnKind::Number, 4, 0, 0},
      {"DESCRICAO", ColumnKind::Text, 0, 0, 40},
      {"HORA", ColumnKind::Number, 15, 10, 0},
      {"DATA_INICIO", ColumnKind::Date, 0, 0, 0},
      {"OBSERVACAO", ColumnKind::Clob, 0, 0, 0},
      {"FOTO", ColumnKind::Blob, 0, 0, 0},
      {"VALOR", ColumnKind::Number, 0, -127, 0},
      {"QUANTIDADE", ColumnKind::Number, 0, -127, 0},
      {"SOMA", ColumnKind::Unknown, 0, 0, 0},
      {"AGORA", ColumnKind::Date, 0, 0, 0},
      {"HOJE", ColumnKind::Date, 0, 0, 0},
      {"INICIO", ColumnKind::Date, 0, 0, 0},
      {"ONTEM", ColumnKind::Date, 0, 0, 0},
      {nullptr, ColumnKind::Date, 0, 0, 0},
      {"DIA", ColumnKind::Unknown, 0, 0, 0},
      {"Mixed Case", ColumnKind::Unknown, 0, 0, 0},
  };
  const auto& columns = st->columns();
  // ASSERT rather than EXPECT, because the loop below indexes expected by the statement's column
  // count.
  ASSERT_EQ(columns.size(), std::size(expected));
  EXPECT_TRUE(st->returnsRows());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(i);
    if (expected[i].name) {
      EXPECT_EQ(columns[i].name, expected[i].name);
    }
    EXPECT_EQ(columns[i].kind, expected[i].kind);
    EXPECT_EQ(columns[i].precision, expected[i].precision);
    EXPECT_EQ(columns[i].scale, expected[i].scale);
    EXPECT_EQ(columns[i].size, expected[i].size);
  }
  // Column 11 is INICIO: with 'DD/MM/YYYY', '01/02/2024' reads as 1 February 2024. Column 8, SOMA,
  // is reported Unknown, yet its fetched value is an Integer.
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->column(11), Value(encodeDate(2024, 2, 1)));
  EXPECT_EQ(st->column(11).type(), ValueType::DateTime);
  EXPECT_EQ(st->column(9).type(), ValueType::DateTime);
  EXPECT_EQ(st->column(8).type(), ValueType::Integer);
}

// The fixture holds a row for company 1 whose data_inicio is empty, and it must come back as Null.
TEST_F(ColumnReport, ADateColumnWithoutValueIsNull) {
  auto st = conn->prepare("SELECT data_inicio FROM korva_ven.parametros WHERE codigo_empresa = 1");
  ASSERT_TRUE(st->next());
  EXPECT_TRUE(st->column(0).isNull());
}

// In a UNION the result takes its name from the first branch's alias. It keeps hora's declared
// scale of 10, the same scale HORA reports in the test above.
TEST_F(ColumnReport, SelectStarAndUnionKeepDeclaredTypes) {
  auto star = conn->prepare("SELECT * FROM korva_ven.parametros");
  ASSERT_EQ(star->columns().size(), 8u);
  EXPECT_EQ(star->columns()[3].kind, ColumnKind::Date);
  auto u = conn->prepare(
      "SELECT hora HORARIO_JOB FROM korva_ven.parametros WHERE codigo_empresa = 1 "
      "UNION SELECT hora FROM korva_ven.parametros WHERE codigo_empresa = 2");
  ASSERT_EQ(u->columns().size(), 1u);
  EXPECT_EQ(u->columns()[0].name, "HORARIO_JOB");
  EXPECT_EQ(u->columns()[0].kind, ColumnKind::Number);
  EXPECT_EQ(u->columns()[0].scale, 10);
}

}  // namespace
}  // namespace korva::db::sqlite::testing
