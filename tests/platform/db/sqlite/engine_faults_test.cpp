// A write the file cannot take (no room left, a file that only reads) fails with one plain
// message, leaves nothing of the transaction behind, and the next write after the cause is
// gone succeeds on the same connection.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite::testing {
namespace {

constexpr int kFull = 13;
constexpr int kReadOnly = 8;

TEST(EngineFaultsTest, AWriteTheFileCannotTakeFailsWithOneMessageAndLeavesNothing) {
  const struct {
    const char* name;
    const char* fault;  // engine setting that causes the fault on this connection
    const char* clear;
    int code;
    const char* message;
  } cases[] = {
      {"full disk", "PRAGMA max_page_count = 1", "PRAGMA max_page_count = 1000000", kFull,
       "ORA-01653: não é possível estender a tabela: não há espaço livre para o banco de dados"},
      {"read-only file", "PRAGMA query_only = ON", "PRAGMA query_only = OFF", kReadOnly,
       "ORA-16000: banco de dados aberto para acesso somente leitura"},
  };
  const std::string file =
      (std::filesystem::path(::testing::TempDir()) / "engine_faults.db").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    SqliteDriver driver;
    auto conn = driver.connect(ConnectionParams{file, "vendas", "x", {}});
    exec(*conn, "CREATE TABLE \"KORVA_VEN.T\" (ID NUMBER(4), TEXTO CLOB)");
    exec(*conn, "INSERT INTO korva_ven.t (id, texto) VALUES (1, 'antes')");
    const std::string longo(20000, 'x');  // needs pages the file does not have yet
    exec(*conn, c.fault);
    try {
      conn->begin();
      exec(*conn, "UPDATE korva_ven.t SET texto = 'depois' WHERE id = 1");
      exec(*conn, "INSERT INTO korva_ven.t (id, texto) VALUES (2, '" + longo + "')");
      ADD_FAILURE() << "no error";
    } catch (const SqliteError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.code() & 0xff, c.code);
    }
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    exec(*conn, c.clear);
    EXPECT_EQ(queryValue(*conn, "SELECT texto FROM korva_ven.t WHERE id = 1"), Value("antes"));
    EXPECT_EQ(queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.t"), Value(1));
    conn->begin();
    exec(*conn, "INSERT INTO korva_ven.t (id, texto) VALUES (2, '" + longo + "')");
    conn->commit();
    EXPECT_EQ(queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.t"), Value(2));
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace korva::db::sqlite::testing
