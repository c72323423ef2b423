// Constraint and lock failures of the engine reach the user as the ERP database words them,
// naming the declared constraint; the engine's code and its own text stay for diagnostics.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite::testing {
namespace {

// The engine's extended result codes, kept in DatabaseError::code().
constexpr int kPrimaryKey = 1555;
// Unique covers both a CREATE UNIQUE INDEX and a table UNIQUE constraint, while a primary key
// violation has its own code.
constexpr int kUnique = 2067;
constexpr int kNotNull = 1299;
constexpr int kForeignKey = 787;
// Busy is a primary code. The lock test compares it only with the low byte of the reported code.
constexpr int kBusy = 5;

// Each test gets a fresh in-memory database with named keys, a unique index and two foreign keys,
// one of them cascading. Parent 1 has a FILHO child, parent 2 only a cascading NOTA row, and
// parent 3 none.
class EngineErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn = driver.connect(ConnectionParams{":memory:", "vendas", "x", {}});
    // Tables are declared under one quoted name that contains the dot, yet the inserts reach them
    // as korva_ven.pai. The index IX_KORVA_VEN.PAI_CODIGO is reported as KORVA_VEN.IX_PAI_CODIGO.
    for (const char* ddl : {
             "CREATE TABLE \"KORVA_VEN.PAI\" (ID NUMBER(10) NOT NULL, CODIGO NUMBER(6), "
             "NOME VARCHAR2(40) NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY (ID))",
             "CREATE UNIQUE INDEX \"IX_KORVA_VEN.PAI_CODIGO\" ON \"KORVA_VEN.PAI\" (CODIGO)",
             "CREATE TABLE \"KORVA_VEN.FILHO\" (ID NUMBER(10) NOT NULL, ID_PAI NUMBER(10), "
             "CONSTRAINT PK_FILHO PRIMARY KEY (ID), CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) "
             "REFERENCES \"KORVA_VEN.PAI\" (ID))",
             // Goes with its parent: never the reason a parent cannot be deleted.
             "CREATE TABLE \"KORVA_VEN.NOTA\" (ID NUMBER(10) NOT NULL, ID_PAI NUMBER(10) NOT NULL, "
             "CONSTRAINT FK_NOTA_PAI FOREIGN KEY (ID_PAI) REFERENCES \"KORVA_VEN.PAI\" (ID) "
             "ON DELETE CASCADE)",
             // Columns listed in another order than the index holds them.
             "CREATE TABLE \"KORVA_VEN.ITEM\" (A NUMBER(4), B NUMBER(4), "
             "CONSTRAINT UK_ITEM UNIQUE (B, A))",
             "INSERT INTO korva_ven.pai (id, codigo, nome) VALUES (1, 10, 'Um')",
             "INSERT INTO korva_ven.pai (id, codigo, nome) VALUES (2, 20, 'Dois')",
             "INSERT INTO korva_ven.pai (id, codigo, nome) VALUES (3, 30, 'Três')",
             "INSERT INTO korva_ven.filho (id, id_pai) VALUES (1, 1)",
             "INSERT INTO korva_ven.nota (id, id_pai) VALUES (1, 2)",
             "INSERT INTO korva_ven.item (a, b) VALUES (1, 2)",
         }) {
      exec(*conn, ddl);
    }
  }

  // The failure of `sql`, or a test failure when it runs.
  SqliteError failure(const std::string& sql) {
    // Only SqliteError is caught; any other exception leaves the test.
    try {
      exec(*conn, sql);
    } catch (const SqliteError& e) {
      return e;
    }
    // When the statement succeeds, the test is marked failed and an empty error is returned, so
    // the caller's own checks still run and fail.
    ADD_FAILURE() << "no error: " << sql;
    return SqliteError("", 0, "");
  }

  SqliteDriver driver;
  std::unique_ptr<DriverConnection> conn;
};

TEST_F(EngineErrorsTest, ConstraintFailuresNameTheDeclaredConstraint) {
  struct Case {
    const char* sql;
    const char* message;
    int code;
  };
  // NOT NULL differs by statement: a missing NOME on insert gives ORA-01400, and setting it to
  // NULL on update gives ORA-01407, both with the same engine code. A missing parent gives
  // ORA-02291, while deleting a parent that has a child gives ORA-02292.
  const Case cases[] = {
      {"INSERT INTO korva_ven.pai (id, codigo, nome) VALUES (1, 11, 'Outro')",
       "ORA-00001: restrição exclusiva (KORVA_VEN.PK_PAI) violada", kPrimaryKey},
      {"UPDATE korva_ven.pai SET codigo = 10 WHERE id = 2",
       "ORA-00001: restrição exclusiva (KORVA_VEN.IX_PAI_CODIGO) violada", kUnique},
      {"INSERT INTO korva_ven.item (a, b) VALUES (1, 2)",
       "ORA-00001: restrição exclusiva (KORVA_VEN.UK_ITEM) violada", kUnique},
      {"INSERT INTO korva_ven.pai (id, codigo) VALUES (4, 40)",
       "ORA-01400: não é possível inserir NULL em (\"KORVA_VEN\".\"PAI\".\"NOME\")", kNotNull},
      {"UPDATE korva_ven.pai SET nome = NULL WHERE id = 1",
       "ORA-01407: não é possível atualizar (\"KORVA_VEN\".\"PAI\".\"NOME\") para NULL", kNotNull},
      {"INSERT INTO korva_ven.filho (id, id_pai) VALUES (2, 99)",
       "ORA-02291: restrição de integridade (KORVA_VEN.FK_FILHO_PAI) violada - chave mãe não "
       "localizada",
       kForeignKey},
      {"UPDATE korva_ven.filho SET id_pai = 99 WHERE id = 1",
       "ORA-02291: restrição de integridade (KORVA_VEN.FK_FILHO_PAI) violada - chave mãe não "
       "localizada",
       kForeignKey},
      {"DELETE FROM korva_ven.pai WHERE id = 1",
       "ORA-02292: restrição de integridade (KORVA_VEN.FK_FILHO_PAI) violada - registro filho "
       "localizado",
       kForeignKey},
      // A step of an anonymous block names its own table.
      {"BEGIN INSERT INTO korva_ven.filho (id, id_pai) VALUES (3, 98); END;",
       "ORA-02291: restrição de integridade (KORVA_VEN.FK_FILHO_PAI) violada - chave mãe não "
       "localizada",
       kForeignKey},
  };
  // The cases share one connection and run in order, so each refused statement must leave the data
  // as it was. For example, parent 1 survives the duplicate insert, so the DELETE of id 1 still
  // meets its FILHO child.
  for (const Case& c : cases) {
    const SqliteError e = failure(c.sql);
    EXPECT_EQ(std::string(e.what()), c.message) << c.sql;
    EXPECT_EQ(e.code(), c.code) << c.sql;
    // The engine's own words stay for the log, never for the message box.
    EXPECT_NE(e.engineMessage().find("constraint failed"), std::string::npos) << c.sql;
  }
  // The refused statements changed nothing; the cascading child never blocked anything.
  EXPECT_EQ(queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.filho"), Value(1));
  // Parent 2 has only a NOTA row declared ON DELETE CASCADE, so the delete succeeds and removes
  // that row with it.
  exec(*conn, "DELETE FROM korva_ven.pai WHERE id = 2");
  EXPECT_EQ(queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.nota"), Value(0));
}

// PK_NOVA is declared after an error has already been reported, and its name still appears in the
// message.
TEST_F(EngineErrorsTest, ConstraintsDeclaredAfterAFailureAreNamedToo) {
  (void)failure("INSERT INTO korva_ven.pai (id, codigo, nome) VALUES (1, 11, 'Outro')");
  exec(*conn,
       "CREATE TABLE \"KORVA_VEN.NOVA\" (ID NUMBER(4), CONSTRAINT PK_NOVA PRIMARY KEY (ID))");
  exec(*conn, "INSERT INTO korva_ven.nova (id) VALUES (1)");
  EXPECT_STREQ(failure("INSERT INTO korva_ven.nova (id) VALUES (1)").what(),
               "ORA-00001: restrição exclusiva (KORVA_VEN.PK_NOVA) violada");
}

// An inline PRIMARY KEY has no constraint name, so the parenthesised name is left out of the
// message.
TEST_F(EngineErrorsTest, AnUnnamedKeyGivesTheMessageWithoutAName) {
  exec(*conn, "CREATE TABLE \"KORVA_VEN.SEM_NOME\" (ID NUMBER(4) PRIMARY KEY)");
  exec(*conn, "INSERT INTO korva_ven.sem_nome (id) VALUES (1)");
  EXPECT_STREQ(failure("INSERT INTO korva_ven.sem_nome (id) VALUES (1)").what(),
               "ORA-00001: restrição exclusiva violada");
}

// Two connections open the same file. The second writer waits at most the 50 ms busy timeout
// before the error comes back.
TEST(EngineLockErrorsTest, AWriteBlockedByAnotherWorkstationIsBusy) {
  const std::string file =
      (std::filesystem::path(::testing::TempDir()) / "engine_errors_busy.db").string();
  // A file left by an earlier run would already hold the table.
  std::filesystem::remove(file);
  SqliteDriver driver(SqliteOptions{.busyTimeoutMs = 50});
  auto first = driver.connect(ConnectionParams{file, "vendas", "x", {}});
  auto second = driver.connect(ConnectionParams{file, "vendas", "x", {}});
  exec(*first, "CREATE TABLE \"KORVA_VEN.T\" (ID NUMBER(4))");
  // This open transaction, with its uncommitted insert, holds the write lock that the second
  // connection needs.
  first->begin();
  exec(*first, "INSERT INTO korva_ven.t (id) VALUES (1)");
  try {
    exec(*second, "INSERT INTO korva_ven.t (id) VALUES (2)");
    ADD_FAILURE() << "no error";
  } catch (const SqliteError& e) {
    EXPECT_STREQ(e.what(),
                 "ORA-00054: recurso ocupado e obtenção especificada com NOWAIT ou tempo limite "
                 "expirado");
    // Extended codes keep the primary code in the low byte, so masking with 0xff matches busy
    // whichever variant is reported.
    EXPECT_EQ(e.code() & 0xff, kBusy);
  }
  // Rolling back frees the lock before both connections close and the file is removed.
  first->rollback();
  first.reset();
  second.reset();
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace korva::db::sqlite::testing
