/*
 * Tests Query on the scripted driver, using one result of three rows and five columns in which the
 * name NOME appears twice. The tests cover fetching every row on open, navigation with bof, eof
 * and record numbers, and field lookup by name. They also cover Field objects kept across a
 * reopen, editing of the SQL lines, exec of a statement without rows, read-only fields, display
 * formats, and errors when no connection is open.
 */
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_driver.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"

namespace korva::db {
namespace {

using testing::column;
using testing::number;
using testing::text;

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Oracle session rules map NUMBER(4,0) to Int16, as checked in
    // DisplayTextFollowsTheDisplayFormat.
    conn.setTypeMappingRules(oracleSessionTypeRules());
    conn.open();
    auto& r = driver->db->results["SELECT * FROM T"];
    r.columns = {number("CODIGO", 4, 0), text("NOME"), number("VALOR", 12, 2),
                 column("DATA", ColumnKind::Date), text("NOME")};
    for (int i = 1; i <= 3; ++i) {
      // VALOR of row i is i * 1234.5, so row 1 holds 1234.5 for the display format test.
      r.rows.push_back({Value(i), Value("n" + std::to_string(i)), Value(i * 1234.5),
                        Value(encodeDate(2024, 1, i)), Value("dup")});
    }
    q.setSql("SELECT * FROM T");
  }
  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Query q{conn};
};

TEST_F(QueryTest, OpenFetchesEveryRowAndReleasesTheStatement) {
  q.open();
  EXPECT_TRUE(q.active());
  EXPECT_EQ(driver->db->liveStatements, 0);  // nothing held in the engine while browsing
  EXPECT_EQ(q.recordCount(), 3);
  EXPECT_EQ(q.fieldByName("nome").asText(), "n1");
}

TEST_F(QueryTest, WalksLikeTheToolkit) {
  q.open();
  std::vector<std::int64_t> seen;
  for (q.first(); !q.eof(); q.next()) seen.push_back(q.fieldByName("CODIGO").asInteger());
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(q.recNo(), 3);  // eof stays on the last record

  // last() sets eof. prior() from there clears it and moves to record 2, and at record 1 a further
  // prior() sets bof without going below 1.
  q.last();
  EXPECT_TRUE(q.eof());
  q.prior();
  EXPECT_FALSE(q.eof());
  EXPECT_EQ(q.recNo(), 2);
  q.prior();
  q.prior();
  EXPECT_TRUE(q.bof());
  EXPECT_EQ(q.recNo(), 1);
  // moveBy returns how many records it actually moved: from record 1 of 3, a request of 10 moves
  // only 2.
  EXPECT_EQ(q.moveBy(10), 2);
  q.setRecNo(2);
  EXPECT_EQ(q.fieldByName("CODIGO").asInteger(), 2);
}

TEST_F(QueryTest, EmptyResult) {
  driver->db->results["SELECT * FROM T"].rows.clear();
  q.open();
  EXPECT_TRUE(q.isEmpty());
  EXPECT_TRUE(q.eof());
  EXPECT_TRUE(q.bof());
  // With no rows, recNo is 0, bof and eof are both set, and fields read as null.
  EXPECT_EQ(q.recNo(), 0);
  EXPECT_TRUE(q.fieldByName("NOME").isNull());
  q.next();
  EXPECT_TRUE(q.eof());
}

TEST_F(QueryTest, FieldsByNameAndRepeatedNames) {
  q.open();
  // Lookup ignores case and returns the same Field object as access by index.
  EXPECT_EQ(&q.fieldByName("codigo"), &q.field(0));
  EXPECT_EQ(q.findField("NADA"), nullptr);
  try {
    q.fieldByName("NADA");
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("'NADA'"), std::string::npos);
  }
  // A column selected twice gets a name of its own but writes to the same column.
  Field& second = q.field(4);
  // The repeat gets the suffix _1 and keeps NOME as its origin, while lookup by NOME finds the
  // first one, at index 1.
  EXPECT_EQ(second.name(), "NOME_1");
  EXPECT_EQ(second.origin(), "NOME");
  EXPECT_EQ(q.fieldByName("NOME").index(), 1);
}

// Lookup statements name their columns with quoted, accented aliases.
TEST_F(QueryTest, AccentedAliasesMatchWithoutRegardToCase) {
  driver->db->results["SELECT ALIASES"] = {{text("Código"), text("DESCRIÇÃO")},
                                           {{Value("1"), Value("x")}}};
  q.setSql("SELECT ALIASES");
  q.open();
  EXPECT_EQ(q.fieldByName("CÓDIGO").index(), 0);
  EXPECT_EQ(q.fieldByName("descrição").index(), 1);
  // Case folding covers accented letters, but a spelling without the accents does not match.
  EXPECT_EQ(q.findField("DESCRICAO"), nullptr);
}

TEST_F(QueryTest, ReopenKeepsFieldObjectsAndTheirSettings) {
  q.open();
  Field* valor = &q.fieldByName("VALOR");
  valor->setDisplayFormat("##0.00");
  q.close();
  EXPECT_TRUE(valor->isNull());  // no record while closed
  q.open();
  // Reopening over the same columns keeps the same Field pointer and its display format.
  EXPECT_EQ(&q.fieldByName("VALOR"), valor);
  EXPECT_EQ(valor->displayFormat(), "##0.00");
}

TEST_F(QueryTest, ChangingTheTextCloses) {
  q.open();
  // Any change to the text closes the query. sql() keeps the lines separately and sqlText() joins
  // them with newlines.
  q.addLine("ORDER BY 1");
  EXPECT_FALSE(q.active());
  EXPECT_EQ(q.sql(), (std::vector<std::string>{"SELECT * FROM T", "ORDER BY 1"}));
  EXPECT_EQ(q.sqlText(), "SELECT * FROM T\nORDER BY 1");
  q.insertLine(1, "/* Clausula WHERE */");
  q.insertLine(2, "WHERE X = 1");
  q.removeLines(1, 2);
  EXPECT_EQ(q.sql(), (std::vector<std::string>{"SELECT * FROM T", "ORDER BY 1"}));
  q.truncateSql(1);
  EXPECT_EQ(q.sqlText(), "SELECT * FROM T");
}

TEST_F(QueryTest, OpenNeedsRowsAndExecCountsThem) {
  q.setSql("UPDATE T SET A = 1");
  // An UPDATE has no rows, so open throws, leaves the query inactive and releases the statement.
  // exec instead returns the rows affected reported by onExecute.
  EXPECT_THROW(q.open(), Error);
  EXPECT_FALSE(q.active());
  EXPECT_EQ(driver->db->liveStatements, 0);
  driver->db->onExecute = [](const auto&) { return 7; };
  EXPECT_EQ(q.exec(), 7);
}

TEST_F(QueryTest, AQueryIsReadOnly) {
  q.open();
  // Writing to a field of a Query throws and leaves the value read unchanged.
  EXPECT_THROW(q.fieldByName("NOME").setValue(Value("x")), Error);
  EXPECT_EQ(q.fieldByName("NOME").asText(), "n1");
}

TEST_F(QueryTest, DisplayTextFollowsTheDisplayFormat) {
  q.open();
  Field& valor = q.fieldByName("VALOR");
  Field& data = q.fieldByName("DATA");
  // Unformatted, the number uses a comma as decimal separator. The format adds dot grouping and
  // two decimals.
  EXPECT_EQ(valor.displayText(), "1234,5");
  valor.setDisplayFormat("R$###,###,##0.00");
  EXPECT_EQ(valor.displayText(), "R$1.234,50");
  EXPECT_EQ(data.displayText(), "01/01/2024");
  data.setDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(data.displayText(), "2024-01-01");
  EXPECT_EQ(q.fieldByName("CODIGO").type(), FieldType::Int16);
}

TEST_F(QueryTest, NoConnectionIsAnError) {
  Query orphan;
  orphan.setSql("SELECT * FROM T");
  // Opening throws both with no connection at all and on a connection that was closed.
  EXPECT_THROW(orphan.open(), Error);
  conn.close();
  EXPECT_THROW(q.open(), Error);
}

}  // namespace
}  // namespace korva::db
