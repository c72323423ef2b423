// The data-access layer on the embedded engine: declared types, the statements datasets write,
// several workstations on one file, and a save that fails inside its transaction.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/transaction.h"

namespace korva::db {
namespace {

// Each test gets its own directory holding a fresh database file; connection a builds the schema
// and the seed rows, and connect opens further workstations on the same file.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests away from each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("korva-db-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    a = connect();
    // NOME is NOT NULL, which is what makes the write in the failing-save test fail.
    a->executeDirect(
        "CREATE TABLE PARAM (CODIGO_EMPRESA NUMBER(4,0) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL, "
        "TAXA NUMBER(10,2), HORA NUMBER(10,8), OBS CLOB)");
    a->executeDirect("CREATE TABLE EMPRESA (CODIGO NUMBER(4,0), RAZAO VARCHAR2(40))");
    a->executeDirect("CREATE TABLE LOG_SAVE (TEXTO VARCHAR2(40))");
    a->executeDirect("INSERT INTO PARAM VALUES (1, 'Alfa', 1.5, 0.25, 'nota')");
    a->executeDirect("INSERT INTO PARAM VALUES (2, 'Beta', 2.5, 0.5, NULL)");
    a->executeDirect("INSERT INTO EMPRESA VALUES (1, 'Empresa Um')");
    a->executeDirect("INSERT INTO EMPRESA VALUES (2, 'Empresa Dois')");
  }
  // a is destroyed first, so none of the fixture's connections holds the file when the directory
  // is removed.
  void TearDown() override {
    a.reset();
    // This overload reports a failed removal through ec instead of throwing from TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Each call builds a new driver and connection on the same file, so it stands for a separate
  // workstation.
  std::unique_ptr<Connection> connect() {
    auto c = std::make_unique<Connection>(std::make_shared<sqlite::SqliteDriver>());
    c->setDatabase((dir_ / "erp.db").string());
    c->setUser("teste");
    c->setTypeMappingRules(oracleSessionTypeRules());
    c->open();
    return c;
  }

  // The list window's dataset: parameter rows joined with a description, written by key.
  void openParam(Dataset& ds) {
    // RAZAO comes from a scalar subquery, so it is not a column of PARAM.
    ds.setSql(
        "SELECT P.CODIGO_EMPRESA, P.NOME, P.TAXA, P.HORA, P.OBS, "
        "(SELECT E.RAZAO FROM EMPRESA E WHERE E.CODIGO = P.CODIGO_EMPRESA) RAZAO "
        "FROM PARAM P ORDER BY P.CODIGO_EMPRESA");
    ds.setCachedUpdates(true);
    ds.setUpdateTable("PARAM");
    ds.setRequiredChecks(false);
    ds.open();
    // Flags are set after open because the fields exist only then: rows are found by
    // CODIGO_EMPRESA alone.
    for (const auto& f : ds.fields()) {
      if (f->name() != "CODIGO_EMPRESA") f->setInWhere(false);
    }
    setProviderFlags(ds, {"RAZAO"}, ProviderFlags::none());
  }

  // Returns the first column of the first row, or Null when the query returns no rows.
  Value read(Connection& c, const std::string& sql) {
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? Value() : q.field(0).value();
  }

  std::filesystem::path dir_;
  std::unique_ptr<Connection> a;
};

TEST_F(EngineTest, ColumnsAreTypedByTheSessionRulesFromTheirDeclaredTypes) {
  a->executeDirect(
      "CREATE TABLE TIPOS (F NUMBER(10,2), I8 NUMBER(2), I16 NUMBER(4,0), I32 NUMBER(8), "
      "N9 NUMBER(9), N NUMBER, D DATE, T VARCHAR2(30), C CLOB, B BLOB)");
  a->executeDirect(
      "INSERT INTO TIPOS (F, I8, I16, I32, N9, N) VALUES (1.5, 12, 1234, 12345678, "
      "123456789, 7)");
  Query q(*a);
  q.setSql("SELECT F, I8, I16, I32, N9, N, D, T, C, B, I8 + 1 EXPR FROM TIPOS");
  q.open();
  // NUMBER(9) and a NUMBER without precision both map to FixedPoint, while the computed EXPR comes
  // back as Int64.
  const std::vector<std::pair<const char*, FieldType>> expected{
      {"F", FieldType::Float},    {"I8", FieldType::Int8},       {"I16", FieldType::Int16},
      {"I32", FieldType::Int32},  {"N9", FieldType::FixedPoint}, {"N", FieldType::FixedPoint},
      {"D", FieldType::DateTime}, {"T", FieldType::Text},        {"C", FieldType::Memo},
      {"B", FieldType::Blob},     {"EXPR", FieldType::Int64}};
  for (const auto& [name, type] : expected) {
    // Comparing names instead of enum values gives failure messages a reader can follow.
    EXPECT_EQ(fieldTypeName(q.fieldByName(name).type()), fieldTypeName(type)) << name;
  }
  EXPECT_EQ(q.fieldByName("T").size(), 30);
  EXPECT_EQ(q.fieldByName("I32").asInteger(), 12345678);

  // With empty rules the layer's defaults apply from the next open: F becomes FixedPoint and D
  // becomes TimeStamp.
  a->setTypeMappingRules({});  // the layer's own defaults
  q.close();
  q.open();
  EXPECT_EQ(q.fieldByName("F").type(), FieldType::FixedPoint);
  EXPECT_EQ(q.fieldByName("D").type(), FieldType::TimeStamp);
}

TEST_F(EngineTest, BindsNumberedAndNamedParameters) {
  Query q(*a);
  // A numbered parameter and a named one in the same statement.
  q.setSql("SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = :1 OR NOME = :nome");
  q.paramByName("1").setAsFloat(2);
  // The quotes stay part of the value, which matches no NOME, so only the row with code 2 comes
  // back.
  q.paramByName("nome") = Value("x' OR '1'='1");
  q.open();
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.fieldByName("NOME").asText(), "Beta");
}

TEST_F(EngineTest, CachedInsertEditDeleteReachTheTable) {
  Dataset ds(*a);
  openParam(ds);
  ds.edit();
  ds.fieldByName("NOME") = Value("Alfa 2");
  // RAZAO has no flags; the check on EMPRESA below shows that it stays unwritten.
  ds.fieldByName("RAZAO") = Value("nunca gravada");
  ds.post();
  ds.next();
  ds.remove();
  ds.append();
  ds.fieldByName("CODIGO_EMPRESA") = Value(3);
  ds.fieldByName("NOME") = Value("Gama");
  ds.fieldByName("HORA") = Value(0.25);
  ds.post();
  ds.applyUpdates();
  ds.commitUpdates();

  EXPECT_EQ(read(*a, "SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value("Alfa 2"));
  EXPECT_EQ(read(*a, "SELECT COUNT(*) FROM PARAM WHERE CODIGO_EMPRESA = 2"), Value(0));
  EXPECT_EQ(read(*a, "SELECT HORA FROM PARAM WHERE CODIGO_EMPRESA = 3"), Value(0.25));
  EXPECT_EQ(read(*a, "SELECT RAZAO FROM EMPRESA WHERE CODIGO = 1"), Value("Empresa Um"));
  // applyUpdates on its own leaves no transaction open.
  EXPECT_FALSE(a->inTransaction());
}

// Two workstations: what the other one changed in other columns survives this one's save.
TEST_F(EngineTest, AnUpdateLeavesOtherColumnsToOtherWorkstations) {
  Dataset ds(*a);
  // The dataset still holds TAXA 1.5 from before b's write.
  openParam(ds);  // read before the other workstation writes

  auto b = connect();
  b->executeDirect("UPDATE PARAM SET TAXA = 9.75 WHERE CODIGO_EMPRESA = 1");

  ds.edit();
  ds.fieldByName("NOME") = Value("Alfa editada");
  ds.post();
  // Only NOME is SET and only the key is in the WHERE clause, so b's TAXA of 9.75 survives.
  ds.applyUpdates();

  EXPECT_EQ(read(*b, "SELECT TAXA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(9.75));
  EXPECT_EQ(read(*b, "SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value("Alfa editada"));

  // A row the other workstation deleted cannot be saved silently.
  b->executeDirect("DELETE FROM PARAM WHERE CODIGO_EMPRESA = 2");
  ds.next();
  ds.edit();
  ds.fieldByName("NOME") = Value("Beta");
  ds.fieldByName("TAXA") = Value(1.0);
  ds.post();
  // The update finds no row, so apply throws and keeps the change pending.
  EXPECT_THROW(ds.applyUpdates(), DatabaseError);
  EXPECT_TRUE(ds.updatesPending());
}

// The record editor's save: a transaction around the post, the before-post work and the write;
// a failure rolls everything back and leaves the user's input in the record.
TEST_F(EngineTest, AFailingSaveInsideATransactionWritesNothing) {
  Dataset ds(*a);
  openParam(ds);
  Query log(*a);
  log.setSql("INSERT INTO LOG_SAVE (TEXTO) VALUES (:texto)");
  // beforePost writes through the same connection, so its row falls inside the save's transaction.
  ds.beforePost = [&](Dataset&) {
    log.paramByName("texto") = Value("validado");
    log.exec();
  };
  // The order is begin, post (which runs beforePost), apply, commit. On failure the save rolls
  // back, reopens the edit so the user's values can be corrected, and rethrows; commitUpdates runs
  // only after a commit.
  auto save = [&] {
    a->startTransaction();
    try {
      ds.post();
      ds.applyUpdates();
      a->commit();
    } catch (...) {
      a->rollback();
      ds.edit();
      throw;
    }
    ds.commitUpdates();
  };

  ds.edit();
  ds.fieldByName("TAXA") = Value(3.5);
  // A Null NOME violates NOT NULL, so the write fails during apply.
  ds.fieldByName("NOME").clear();  // NOT NULL in the table: the write fails
  EXPECT_THROW(save(), DatabaseError);

  EXPECT_FALSE(a->inTransaction());
  EXPECT_EQ(read(*a, "SELECT COUNT(*) FROM LOG_SAVE"), Value(0));
  EXPECT_EQ(read(*a, "SELECT TAXA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(1.5));
  // The rollback also undid the post, and edit brought the record back with TAXA still 3.5.
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_EQ(ds.fieldByName("TAXA").asFloat(), 3.5);

  // The user corrects the record and saves again: everything is written this time.
  ds.fieldByName("NOME") = Value("Alfa");
  save();
  EXPECT_EQ(read(*a, "SELECT TAXA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(3.5));
  EXPECT_EQ(read(*a, "SELECT COUNT(*) FROM LOG_SAVE"), Value(1));  // the first was undone
}

TEST_F(EngineTest, ABlockThatCommitsEndsTheConnectionsTransaction) {
  Transaction t(*a);
  Query block(*a);
  // A block that commits inside itself.
  block.setSql("BEGIN UPDATE PARAM SET NOME = :nome WHERE CODIGO_EMPRESA = 1; COMMIT; END;");
  block.paramByName("nome") = Value("Por bloco");
  block.exec();
  // The block's COMMIT also ends the connection's transaction, so the Transaction object has
  // nothing left to undo.
  EXPECT_FALSE(a->inTransaction());
  // Nothing left to roll back: the block's work stays.
  t.rollback();
  EXPECT_EQ(read(*a, "SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value("Por bloco"));
}

}  // namespace
}  // namespace korva::db
