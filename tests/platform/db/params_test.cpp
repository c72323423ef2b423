/*
 * Checks the parameter layer: how names are found in SQL text, how a Param with a fixed type
 * converts what is assigned, how Params looks names up, and how a Query binds values to a driver
 * statement. The binding tests run on the scripted driver and read the SQL and bindings it
 * recorded. They also use liveStatements to see that statements are released after a failed open
 * and after exec.
 */
#include "platform/db/params.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_driver.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace korva::db {
namespace {

struct NamesCase {
  const char* sql;
  std::vector<std::string> names;
};

class ParameterNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ParameterNamesTest, FindsNamesOutsideTextsAndComments) {
  EXPECT_EQ(parseParameterNames(GetParam().sql), GetParam().names) << GetParam().sql;
}

// Names are listed in order of first appearance, and a repeat that differs only in case is
// dropped: ':empresa' and ':Empresa' give one name, spelled as first seen. Colons inside quoted
// text, quoted identifiers, comments and q-quoted literals are not names, and neither is the colon
// of ':='.
INSTANTIATE_TEST_SUITE_P(
    Sql, ParameterNamesTest,
    ::testing::Values(NamesCase{"SELECT X FROM T WHERE K = :1", {"1"}},
                      NamesCase{"WHERE A = :empresa AND B = :Empresa OR C = :id_x",
                                {"empresa", "id_x"}},
                      NamesCase{"SELECT ':nao' FROM DUAL WHERE A = :sim", {"sim"}},
                      NamesCase{"SELECT 'it''s :nao' FROM DUAL", {}},
                      NamesCase{"SELECT \"A:B\" FROM T -- :nao\nWHERE X = :x /* :nao */", {"x"}},
                      NamesCase{"BEGIN v := :entrada; END;", {"entrada"}},
                      NamesCase{"SELECT TO_CHAR(SYSDATE, 'HH24:MI') FROM DUAL", {}},
                      NamesCase{"SELECT q'[a :nao ']' FROM DUAL WHERE Y=:y", {"y"}}));

TEST(Param, FixedTypeConvertsLaterAssignments) {
  Param p("VALOR");
  EXPECT_FALSE(p.assigned());
  p = Value(5);
  EXPECT_EQ(p.value().type(), ValueType::Integer);  // no fixed type: the value's own

  // setAsFloat fixes the type as Float, so a later integer assignment is converted: 5 becomes 5.0.
  p.setAsFloat(1.5);
  p = Value(5);
  EXPECT_EQ(p.value().type(), ValueType::Float);
  EXPECT_EQ(p.asFloat(), 5.0);

  // clear() counts as assigning Null and keeps the fixed type.
  p.clear();
  EXPECT_TRUE(p.assigned());
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(p.dataType(), ValueType::Float);

  // With Text fixed, a float is formatted with a comma as decimal separator, so 2.5 becomes "2,5".
  p.setDataType(ValueType::Text);
  p = Value(2.5);
  EXPECT_EQ(p.value(), Value("2,5"));  // the process number format
}

TEST(Params, LookupIgnoresCaseAndNamesTheUnknown) {
  Params params;
  // reset takes the names found in the SQL. Lookup by "EMPRESA" reaches "empresa". An unknown name
  // gives nullptr from findParam and an Error quoting it from paramByName.
  params.reset({"empresa", "1"});
  params.paramByName("EMPRESA") = Value(3);
  EXPECT_EQ(params.paramByName("empresa").value(), Value(3));
  EXPECT_EQ(params.findParam("outro"), nullptr);
  try {
    params.paramByName("outro");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("'outro'"), std::string::npos);
  }
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.open();
    // The key must equal the text the tests set on the query, because the fake matches results by
    // exact text.
    driver->db->results["SELECT A FROM T WHERE K = :1 AND N = :nome"] = {{testing::text("A")},
                                                                         {{Value("x")}}};
  }
  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
};

TEST_F(BindingTest, NumberedAndNamedParametersAreBoundByValue) {
  Query q(conn);
  q.setSql("SELECT A FROM T WHERE K = :1 AND N = :nome");
  // setAsFloat(10) fixes the type, so the driver receives 10.0 as a Float rather than the integer
  // 10.
  q.paramByName("1").setAsFloat(10);
  // Quotes and a semicolon travel as bound data, so the recorded SQL keeps its placeholder.
  q.paramByName("NOME") = Value("O'Brien; DROP TABLE T");
  q.open();
  // opened gains one entry on the first read of a statement, so a size of one means the query was
  // read once.
  ASSERT_EQ(driver->db->opened.size(), 1u);
  const auto& binds = driver->db->opened[0].binds;
  EXPECT_EQ(binds.at("1"), Value(10.0));
  EXPECT_EQ(binds.at("1").type(), ValueType::Float);
  EXPECT_EQ(binds.at("nome"), Value("O'Brien; DROP TABLE T"));
  // The text of the statement is never touched by a value.
  EXPECT_EQ(driver->db->opened[0].sql, "SELECT A FROM T WHERE K = :1 AND N = :nome");
}

TEST_F(BindingTest, AParameterNeverAssignedIsAnError) {
  Query q(conn);
  q.setSql("SELECT A FROM T WHERE K = :1 AND N = :nome");
  q.paramByName("1") = Value(1);
  // Opening fails because :nome was never assigned, and no statement is left alive afterwards.
  EXPECT_THROW(q.open(), Error);
  EXPECT_EQ(driver->db->liveStatements, 0);
  q.paramByName("nome").clear();  // an explicit Null is a value
  EXPECT_NO_THROW(q.open());
}

TEST_F(BindingTest, ChangingTheTextKeepsValuesOfNamesThatStay) {
  Query q(conn);
  q.setSql("SELECT A FROM T WHERE K = :1 AND N = :nome");
  q.paramByName("1") = Value(7);
  q.paramByName("nome") = Value("z");
  // Replacing the text rebuilds the list from the new names: :1 is dropped and :nome keeps its
  // value.
  q.setSql("SELECT A FROM T WHERE N = :nome");
  ASSERT_EQ(q.params().size(), 1u);
  EXPECT_EQ(q.paramByName("nome").value(), Value("z"));
}

TEST_F(BindingTest, ExecReadsBackWhatABlockWroteIntoItsParameters) {
  // The fake reports 42 for saida after execute. exec copies it into the parameter, and the Float
  // type fixed by setAsFloat(0) turns it into 42.0.
  driver->db->outValues["saida"] = Value(42);
  Query q(conn);
  q.setSql("BEGIN PKG.ROTINA(:entrada, :saida); END;");
  q.paramByName("entrada") = Value(1);
  q.paramByName("saida").setAsFloat(0);
  q.exec();
  EXPECT_EQ(q.paramByName("saida").value(), Value(42.0));
  EXPECT_EQ(driver->db->liveStatements, 0);
}

}  // namespace
}  // namespace korva::db
