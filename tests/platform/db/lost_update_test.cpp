// Two workstations on one file change the same row: an UPDATE that also compares the columns it
// sets refuses to overwrite a column the other one changed since it was read, keeps the user's
// values, and leaves columns the other one changed alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/transaction.h"

namespace korva::db {
namespace {

constexpr const char* kAlteradoPorOutro = "Registro não encontrado ou alterado por outro usuário.";

class LostUpdateEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korva-lost-update-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    a = connect();
    b = connect();
    a->executeDirect(
        "CREATE TABLE PARAM (CODIGO_EMPRESA NUMBER(4,0) PRIMARY KEY, NOME VARCHAR2(40), "
        "TAXA NUMBER(10,2), HORA NUMBER(10,8), VALIDADE DATE, OBS CLOB)");
    a->executeDirect(
        "INSERT INTO PARAM VALUES (1, 'Alfa', 1.35, 0.7083333333, "
        "TO_DATE('15/03/2026', 'DD/MM/YYYY'), 'nota')");
    a->executeDirect("INSERT INTO PARAM (CODIGO_EMPRESA) VALUES (2)");
  }
  void TearDown() override {
    a.reset();
    b.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<Connection> connect() {
    auto c = std::make_unique<Connection>(std::make_shared<sqlite::SqliteDriver>());
    c->setDatabase((dir_ / "erp.db").string());
    c->setUser("teste");
    c->setTypeMappingRules(oracleSessionTypeRules());
    c->open();
    return c;
  }

  // The record as a list window holds it: found by the key, every column written.
  static void open(Dataset& ds) {
    ds.setSql("SELECT * FROM PARAM ORDER BY CODIGO_EMPRESA");
    ds.setCachedUpdates(true);
    ds.setUpdateTable("PARAM");
    ds.setUpdateWhere(UpdateWhere::KeyAndChanged);
    ds.setRequiredChecks(false);
    ds.open();
    for (const auto& f : ds.fields()) {
      if (f->name() != "CODIGO_EMPRESA") f->setInWhere(false);
    }
  }

  static void change(Dataset& ds, int empresa, const std::string& column, const Value& value) {
    ASSERT_TRUE(ds.locate("CODIGO_EMPRESA", Value(empresa)));
    ds.edit();
    ds.fieldByName(column).setValue(value);
    ds.post();
  }

  // Writes the dataset's change log in a transaction; the error text, or "" when it was stored.
  static std::string save(Dataset& ds) {
    try {
      Transaction t(ds.connection());
      ds.applyUpdates();
      t.commit();
      ds.commitUpdates();
      return "";
    } catch (const DatabaseError& e) {
      return e.what();
    }
  }

  Value read(const std::string& sql) {
    Query q(*a);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? Value() : q.field(0).value();
  }

  std::filesystem::path dir_;
  std::unique_ptr<Connection> a;
  std::unique_ptr<Connection> b;
};

TEST_F(LostUpdateEngineTest, ASecondSaveOfAColumnTheFirstChangedIsRefusedAndKeepsTheInput) {
  struct Case {
    const char* name;
    int empresa;
    const char* column;  // what both workstations change
    Value first;
    Value second;
  };
  const Case cases[] = {
      {"text", 1, "NOME", Value("Primeira"), Value("Segunda")},
      {"number with a scale", 1, "TAXA", Value(2.5), Value(3.75)},
      {"day fraction", 1, "HORA", Value(0.5), Value(0.25)},
      {"null as read", 2, "NOME", Value("Primeira"), Value("Segunda")},
      {"large object", 1, "OBS", Value("Primeira nota"), Value("Segunda nota")},
      {"large object null as read", 2, "OBS", Value("Primeira nota"), Value("Segunda nota")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // each case on a file of its own
    SetUp();
    {
      Dataset first(*a), second(*b);
      open(first);
      open(second);  // both read the row before either saves
      change(first, c.empresa, c.column, c.first);
      change(second, c.empresa, c.column, c.second);
      EXPECT_EQ(save(first), "");
      EXPECT_EQ(save(second), kAlteradoPorOutro);
      // The typed value stays, still pending; nothing of the first was overwritten.
      EXPECT_EQ(second.fieldByName(c.column).value(), c.second);
      EXPECT_TRUE(second.updatesPending());
      EXPECT_EQ(read(std::string("SELECT ") + c.column +
                     " FROM PARAM WHERE CODIGO_EMPRESA = " + std::to_string(c.empresa)),
                c.first);
    }
  }
}

TEST_F(LostUpdateEngineTest, ChangesOfDifferentColumnsBothStay) {
  Dataset first(*a), second(*b);
  open(first);
  open(second);
  change(first, 1, "NOME", Value("Primeira"));
  change(second, 1, "TAXA", Value(9.99));
  change(second, 1, "HORA", Value(0.75));
  EXPECT_EQ(save(first), "");
  EXPECT_EQ(save(second), "");
  EXPECT_EQ(read("SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value("Primeira"));
  EXPECT_EQ(read("SELECT TAXA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(9.99));
  EXPECT_EQ(read("SELECT HORA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(0.75));
}

TEST_F(LostUpdateEngineTest, RepeatedSavesOfOneWorkstationCompareWithWhatItWroteLast) {
  // Dates, fractions and scaled numbers read back equal to what was written: no false refusal.
  Dataset ds(*a);
  open(ds);
  for (int i = 1; i <= 3; ++i) {
    change(ds, 1, "TAXA", Value(1.35 + i));
    change(ds, 1, "HORA", Value(i / 24.0 + 7 / 1440.0));
    change(ds, 1, "VALIDADE", Value(DateTime{46100.0 + i}));
    ASSERT_EQ(save(ds), "") << "save " << i;
  }
  EXPECT_EQ(read("SELECT HORA FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value(3 / 24.0 + 7 / 1440.0));
}

TEST_F(LostUpdateEngineTest, TheOtherWorkstationsChangeIsSeenAfterRereading) {
  Dataset first(*a), second(*b);
  open(first);
  open(second);
  change(first, 1, "NOME", Value("Primeira"));
  ASSERT_EQ(save(first), "");
  second.reopen();
  change(second, 1, "NOME", Value("Segunda"));
  EXPECT_EQ(save(second), "");
  EXPECT_EQ(read("SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), Value("Segunda"));
}

}  // namespace
}  // namespace korva::db
