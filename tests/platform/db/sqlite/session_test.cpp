// Sessions: login hooks, SET ROLE, transactions, binding and reading values, the statement
// cache, routines called from C++ and the engine clock.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite::testing {
namespace {

namespace fs = std::filesystem;

// A database file in a fresh directory, removed with its WAL files afterwards.
class TempDatabase {
 public:
  // mkdtemp fills in the six X of the writable buffer and returns it, so each object gets its own
  // directory and file tests do not share a database.
  TempDatabase() {
    std::string pattern = (fs::temp_directory_path() / "korva-sqlite-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    path_ = (fs::path(dir_) / "erp.db").string();
  }
  // remove_all takes the whole directory, including any side files the engine writes beside
  // erp.db.
  ~TempDatabase() { fs::remove_all(dir_); }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

// The connect hook sees the user name upper-cased and refuses a login by throwing. Its error code
// reaches the caller without the password in the message. The after-connect hook runs only after a
// login succeeds, and the state it sets is what a registered function later reads.
TEST(SessionHooks, ConnectHookChecksCredentialsWithoutShowingThePassword) {
  SqliteDriver driver;
  std::string seenUser;
  driver.registry().setConnectHook(
      [&](RoutineContext&, std::string_view user, std::string_view password) {
        seenUser = std::string(user);
        if (password != "certa") throw DatabaseError("usuário ou senha inválidos", 1017);
      });
  driver.registry().addFunction(
      "KORVA.EMPRESA_PADRAO",
      [](RoutineContext& ctx, std::span<const Value>) { return ctx.state("EMPRESA"); });
  int afterConnect = 0;
  driver.registry().setAfterConnectHook([&](RoutineContext& ctx) {
    ++afterConnect;
    // The setting is kept as the text "3", so the function returns Value("3") rather than a
    // number.
    ctx.setState("EMPRESA", Value(ctx.settings().at("DEFAULT COMPANY")));
  });
  const std::map<std::string, std::string> settings{{"DEFAULT COMPANY", "3"}};
  try {
    // The returned connection is discarded, because this call must throw.
    driver.connect(ConnectionParams{":memory:", "vendas", "errada-123", settings});
    FAIL() << "login accepted";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 1017);
    EXPECT_EQ(std::string(e.what()).find("errada-123"), std::string::npos);
  }
  // The refused login never reached the after-connect hook.
  EXPECT_EQ(afterConnect, 0);
  auto conn = driver.connect(ConnectionParams{":memory:", "vendas", "certa", settings});
  EXPECT_EQ(seenUser, "VENDAS");
  EXPECT_EQ(conn->userName(), "VENDAS");
  EXPECT_EQ(afterConnect, 1);
  EXPECT_EQ(SqliteDriver::callFunction(*conn, "KORVA.EMPRESA_PADRAO", {}), Value("3"));
}

// The session parses SET ROLE and passes the role and password to the hook. An unquoted role is
// upper-cased while an unquoted password keeps its case and its '#'. Quoted names stay as written,
// and a quoted password may contain spaces.
TEST(SessionHooks, SetRoleGoesToTheHookAndNeverShowsThePassword) {
  SqliteDriver driver;
  std::string role, password;
  driver.registry().setSetRoleHook([&](RoutineContext&, std::string_view r, std::string_view p) {
    role = std::string(r);
    password = std::string(p);
    if (p != "Segredo#1" && p != "Com Espaco") {
      throw DatabaseError("senha do papel inválida", 1979);
    }
  });
  auto conn = driver.connect(ConnectionParams{":memory:", "u", "", {}});
  exec(*conn, "SET ROLE korva_user IDENTIFIED BY Segredo#1");
  EXPECT_EQ(role, "KORVA_USER");
  EXPECT_EQ(password, "Segredo#1");
  exec(*conn, "set role \"Papel\" identified by \"Com Espaco\"");
  EXPECT_EQ(role, "Papel");
  EXPECT_EQ(password, "Com Espaco");
  try {
    exec(*conn, "SET ROLE KORVA_USER IDENTIFIED BY Errada99");
    FAIL() << "role accepted";
  } catch (const DatabaseError& e) {
    // A failed SET ROLE carries the hook's error, but its message must not contain the password.
    EXPECT_EQ(std::string(e.what()).find("Errada99"), std::string::npos);
  }
  // maskSecrets replaces what follows IDENTIFIED BY with ***.
  EXPECT_EQ(maskSecrets("SET ROLE KORVA_USER IDENTIFIED BY Errada99"),
            "SET ROLE KORVA_USER IDENTIFIED BY ***");
}

// Without a SET ROLE hook the statement still fails with a DatabaseError. The message names SET
// ROLE but leaves out the password.
TEST(SessionHooks, SetRoleWithoutAHookFailsWithoutThePassword) {
  SqliteDriver driver;
  auto conn = driver.connect(ConnectionParams{":memory:", "u", "", {}});
  try {
    exec(*conn, "SET ROLE KORVA_USER IDENTIFIED BY Xyz123");
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("SET ROLE"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("Xyz123"), std::string::npos);
  }
}

using SessionTest = EngineTest;

// Only one transaction may be open at a time. Commit without one throws, while rollback without
// one does nothing. The rollback restores both fixture rows, and the UPDATE reports 2 affected
// rows.
TEST_F(SessionTest, TransactionsAreTrueToTheEngine) {
  EXPECT_FALSE(conn->inTransaction());
  conn->begin();
  EXPECT_TRUE(conn->inTransaction());
  EXPECT_THROW(conn->begin(), DatabaseError);
  exec(*conn, "DELETE FROM korva_ven.parametros");
  conn->rollback();
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.parametros"), Value(2));
  conn->begin();
  EXPECT_EQ(exec(*conn, "UPDATE korva_ven.parametros SET valor = 1"), 2);
  conn->commit();
  EXPECT_EQ(queryValue(*conn, "SELECT SUM(valor) FROM korva_ven.parametros"), Value(2));
  EXPECT_THROW(conn->commit(), DatabaseError);
  EXPECT_NO_THROW(conn->rollback());  // nothing to undo
}

// Values are bound by name, and the declared column types decide what comes back. NUMBER(4) reads
// as Integer, and DATE reads as DateTime although typeof shows it stored as real. The empty CLOB
// text reads as NULL, and 1 << 40 survives as a 64-bit integer.
TEST_F(SessionTest, ValuesRoundTripThroughBindsAndDeclaredTypes) {
  const DateTime date = encodeDateTime(DateParts{2024, 3, 5, 14, 7, 9, 0});
  const Blob photo{0, 1, 2, 255};
  exec(*conn,
       "INSERT INTO korva_ven.parametros (codigo_empresa, descricao, hora, data_inicio, "
       "observacao, foto, valor, quantidade) VALUES (:c, :d, :h, :dt, :o, :f, :v, :q)",
       {{"c", Value(9)},
        {"d", Value("ação")},
        {"h", Value(0.375)},
        {"dt", Value(date)},
        {"o", Value("")},
        {"f", Value(photo)},
        {"v", Value(12.5)},
        {"q", Value(std::int64_t{1} << 40)}});
  auto st = conn->prepare(
      "SELECT codigo_empresa, descricao, hora, data_inicio, observacao, foto, valor, quantidade, "
      "typeof(data_inicio) FROM korva_ven.parametros WHERE codigo_empresa = 9");
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->column(0).type(), ValueType::Integer);
  EXPECT_EQ(st->column(1), Value("ação"));
  EXPECT_EQ(st->column(2), Value(0.375));
  ASSERT_EQ(st->column(3).type(), ValueType::DateTime);
  EXPECT_EQ(st->column(3).dateTimeValue(), date);
  EXPECT_TRUE(st->column(4).isNull()) << "Oracle keeps the empty text as NULL";
  EXPECT_EQ(st->column(5).asBlob(), photo);
  EXPECT_EQ(st->column(6), Value(12.5));
  EXPECT_EQ(st->column(7), Value(std::int64_t{1} << 40));
  EXPECT_EQ(st->column(8), Value("real")) << "dates are stored as days";
  EXPECT_FALSE(st->next());
  // Once next has returned false there is no current row, and reading a column throws.
  EXPECT_THROW(st->column(0), DatabaseError);
}

// A bind name is accepted with or without its leading colon, and a name not in the text throws.
TEST_F(SessionTest, BindingAnUnknownParameterFails) {
  auto st = conn->prepare("SELECT 1 FROM DUAL WHERE 1 = :a");
  EXPECT_THROW(st->bind("b", Value(1)), DatabaseError);
  EXPECT_NO_THROW(st->bind(":a", Value(1)));
}

// Binding again after rows were read restarts the statement, so next begins over with the new
// value. reset reruns it with the last binding, company 2, whose descricao the fixture left NULL.
TEST_F(SessionTest, RebindingAfterRowsRestartsTheStatement) {
  auto st = conn->prepare("SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = :e");
  st->bind("e", Value(1));
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->column(0), Value("Matriz"));
  st->bind("e", Value(2));
  ASSERT_TRUE(st->next());
  EXPECT_TRUE(st->column(0).isNull());
  EXPECT_FALSE(st->next());
  st->reset();
  ASSERT_TRUE(st->next());
  EXPECT_TRUE(st->column(0).isNull());
}

// The cache gives a second handle when the same text is already stepping. The inner statement
// reaching row 2 leaves the outer cursor where it was. KORVA.CONTA then prepares the same text
// inside a routine while the outer SELECT is mid-step, and counts both rows on each call.
TEST_F(SessionTest, TheSameTextInUseGetsItsOwnHandle) {
  const std::string sql = "SELECT codigo_empresa FROM korva_ven.parametros ORDER BY 1";
  auto outer = conn->prepare(sql);
  ASSERT_TRUE(outer->next());
  EXPECT_EQ(outer->column(0), Value(1));
  {
    auto inner = conn->prepare(sql);
    ASSERT_TRUE(inner->next());
    ASSERT_TRUE(inner->next());
    EXPECT_EQ(inner->column(0), Value(2));
  }
  ASSERT_TRUE(outer->next());
  EXPECT_EQ(outer->column(0), Value(2));
  // Nested use from inside a routine while the outer statement runs.
  driver.registry().addFunction("KORVA.CONTA", [&](RoutineContext& ctx, std::span<const Value>) {
    auto st = ctx.connection().prepare(sql);
    int n = 0;
    while (st->next()) ++n;
    return Value(n);
  });
  auto st = conn->prepare("SELECT KORVA.CONTA FROM korva_ven.parametros");
  int rows = 0;
  while (st->next()) {
    EXPECT_EQ(st->column(0), Value(2));
    ++rows;
  }
  EXPECT_EQ(rows, 2);
}

// This driver is built with non-default options, yet it runs each of five texts in two rounds and
// still keeps four statements open together, each returning its own value.
TEST_F(SessionTest, ABoundedCacheStillRunsEveryText) {
  SqliteDriver small(SqliteOptions{5000, 2});
  auto c = small.connect(ConnectionParams{":memory:", "u", "", {}});
  std::vector<std::unique_ptr<DriverStatement>> open;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5; ++i) {
      // queryValue's statement is destroyed when it returns, so none of these texts stays in use.
      EXPECT_EQ(queryValue(*c, "SELECT " + std::to_string(i) + " FROM DUAL"), Value(i));
    }
  }
  // Texts in use are never evicted.
  for (int i = 0; i < 4; ++i) {
    open.push_back(c->prepare("SELECT " + std::to_string(10 + i) + " FROM DUAL"));
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(open[static_cast<std::size_t>(i)]->next());
    EXPECT_EQ(open[static_cast<std::size_t>(i)]->column(0), Value(10 + i));
  }
}

// The connection's unique_ptr is released before the first step. The statement must still run and
// read its row.
TEST_F(SessionTest, StatementsMayOutliveTheirConnection) {
  auto st = conn->prepare("SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = 1");
  conn.reset();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->column(0), Value("Matriz"));
}

// Routine names match in any letter case. DOBRA gets one argument here, so only the doubling
// happens: 4 read as 4.0 times 2 gives the float 8.0. An unknown name throws whether called as a
// function or as a procedure.
TEST_F(SessionTest, RoutinesRunFromCpp) {
  std::vector<ProcedureArgument> args{{"", Value(12), ""}};
  SqliteDriver::callProcedure(*conn, "korva.pkg_korva.set_empresa", args);
  EXPECT_EQ(SqliteDriver::callFunction(*conn, "KORVA.PKG_KORVA.GET_EMPRESA", {}), Value(12));
  EXPECT_EQ(SqliteDriver::callFunction(*conn, "korva.converte_numero_em_horas", {Value(0.5)}),
            Value("12:00"));
  std::vector<ProcedureArgument> out{{"", Value(4), ""}};
  SqliteDriver::callProcedure(*conn, "KORVA_FIN.PKG_TESTE.DOBRA", out);
  EXPECT_EQ(out[0].value, Value(8.0));
  EXPECT_THROW(SqliteDriver::callFunction(*conn, "korva.nada", {}), DatabaseError);
  EXPECT_THROW(SqliteDriver::callProcedure(*conn, "korva.nada", args), DatabaseError);
}

// An Abort thrown in a routine reaches the caller as Abort, and a DatabaseError keeps its code and
// message. Either way the session can still run statements.
TEST_F(SessionTest, ExceptionsOfRoutinesKeepTheirType) {
  driver.registry().addFunction(
      "KORVA.ABORTA", [](RoutineContext&, std::span<const Value>) -> Value { throw Abort(); });
  driver.registry().addFunction("KORVA.ERRO", [](RoutineContext&, std::span<const Value>) -> Value {
    throw DatabaseError("empresa inválida", 20002);
  });
  EXPECT_THROW(queryValue(*conn, "SELECT KORVA.ABORTA FROM DUAL"), Abort);
  try {
    // KORVA.ERRO is called for each row of the WHERE clause, so the first call throws before any
    // result is returned.
    queryValue(*conn, "SELECT 1 FROM korva_ven.parametros WHERE KORVA.ERRO(codigo_empresa) = 1");
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 20002);
    EXPECT_STREQ(e.what(), "empresa inválida");
  }
  // The session goes on normally.
  EXPECT_EQ(queryValue(*conn, "SELECT 1 FROM DUAL"), Value(1));
}

// Registering the same name again, in any case, replaces the function for sessions that have not
// called it yet. The call is made both with and without parentheses.
TEST_F(SessionTest, AFunctionRegisteredAgainReachesNewSessions) {
  auto version = [](int n) {
    return [n](RoutineContext&, std::span<const Value>) { return Value(n); };
  };
  driver.registry().addFunction("KORVA.VERSAO", version(1));
  EXPECT_EQ(queryValue(*conn, "SELECT KORVA.VERSAO FROM DUAL"), Value(1));
  driver.registry().addFunction("korva.versao", version(2));
  // The session that already called it keeps the first one, safely.
  EXPECT_EQ(queryValue(*conn, "SELECT KORVA.VERSAO() FROM DUAL"), Value(1));
  auto other = driver.connect(ConnectionParams{":memory:", "u", "", {}});
  EXPECT_EQ(queryValue(*other, "SELECT KORVA.VERSAO FROM DUAL"), Value(2));
}

// Both connections draw from one counter kept in the file. With start 1 and step 5, a gets 1, b
// gets 6, then a gets 11. The file is also opened in WAL mode with foreign keys on.
TEST(SessionFile, SequencesAreSharedThroughTheFile) {
  TempDatabase db;
  SqliteDriver driver;
  driver.registry().addSequence("KORVA_VEN.SQ_ALCADA", 1, 5);
  auto a = driver.connect(ConnectionParams{db.path(), "a", "", {}});
  auto b = driver.connect(ConnectionParams{db.path(), "b", "", {}});
  const std::string sql = "SELECT KORVA_VEN.SQ_ALCADA.NEXTVAL SEQUENCIAL FROM DUAL";
  EXPECT_EQ(queryValue(*a, sql), Value(1));
  EXPECT_EQ(queryValue(*b, sql), Value(6));
  EXPECT_EQ(queryValue(*a, sql), Value(11));
  EXPECT_EQ(queryValue(*a, "PRAGMA journal_mode"), Value("wal"));
  EXPECT_EQ(queryValue(*a, "PRAGMA foreign_keys"), Value(1));
}

// The offset is given in seconds, and SYSDATE counts in days, so 4 * 3600 moves it by 4/24. Each
// comparison allows 3 seconds, in days, for real time passing. Setting the offset through a
// connection or through the path is seen by the other session, and std::nullopt clears it, after
// which clockOffset reads 0.
TEST(SessionFile, ClockOffsetIsStoredInTheFileAndSeenByOtherSessions) {
  TempDatabase db;
  SqliteDriver driver;
  auto a = driver.connect(ConnectionParams{db.path(), "a", "", {}});
  auto b = driver.connect(ConnectionParams{db.path(), "b", "", {}});
  const std::string sql = "SELECT SYSDATE FROM DUAL";
  // The base is read before any offset is set.
  const double base = queryValue(*b, sql).asFloat();
  SqliteDriver::setClockOffset(*a, 4 * 3600.0);
  EXPECT_EQ(SqliteDriver::clockOffset(*b), 4 * 3600.0);
  EXPECT_NEAR(queryValue(*b, sql).asFloat() - base, 4.0 / 24, 3.0 / 86400);
  // korva-host sets it on the file alone.
  SqliteDriver::setClockOffset(db.path(), -3600.0);
  EXPECT_NEAR(queryValue(*a, sql).asFloat() - base, -1.0 / 24, 3.0 / 86400);
  SqliteDriver::setClockOffset(db.path(), std::nullopt);
  EXPECT_NEAR(queryValue(*b, sql).asFloat() - base, 0.0, 3.0 / 86400);
  EXPECT_EQ(SqliteDriver::clockOffset(*a), 0.0);

  const std::string missing = db.path() + ".nao-existe";
  EXPECT_THROW(SqliteDriver::setClockOffset(missing, 60.0), DatabaseError);
  // A path with no database must throw and must not create the file.
  EXPECT_FALSE(fs::exists(missing));
}

// An SQLite URI with mode=memory and cache=shared gives both connections the same in-memory
// database, so b sees the table and row written by a.
TEST(SessionFile, SharedInMemoryDatabaseByUri) {
  SqliteDriver driver;
  const std::string uri = "file:korva-shared-test?mode=memory&cache=shared";
  auto a = driver.connect(ConnectionParams{uri, "a", "", {}});
  auto b = driver.connect(ConnectionParams{uri, "b", "", {}});
  exec(*a, "CREATE TABLE korva.config_korva (plano NUMBER(1))");
  exec(*a, "INSERT INTO korva.config_korva (plano) VALUES (1)");
  EXPECT_EQ(queryValue(*b, "SELECT plano FROM korva.config_korva"), Value(1));
}

TEST(SessionFile, OpeningAnImpossiblePathFails) {
  SqliteDriver driver;
  // The parent directory does not exist, so opening fails inside connect with a DatabaseError.
  EXPECT_THROW(driver.connect(ConnectionParams{"/nao/existe/erp.db", "a", "", {}}), DatabaseError);
}

}  // namespace
}  // namespace korva::db::sqlite::testing
