// Anonymous blocks: statements in order inside the connection's transaction, routine calls
// with evaluated arguments and OUT parameters, COMMIT, and the undo of a failing block.

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/core/errors.h"

namespace korva::db::sqlite::testing {
namespace {

// Registers KORVA_FIN.PKG_TESTE.GUARDA before the base setup runs. The procedure copies the
// arguments it receives into received, so tests can check how the engine evaluated them.
class BlockTest : public EngineTest {
 protected:
  void SetUp() override {
    driver.registry().addProcedure(
        "KORVA_FIN.PKG_TESTE.GUARDA",
        [this](RoutineContext&, std::vector<ProcedureArgument>& args) { received = args; });
    EngineTest::SetUp();
  }
  // Reads through the same connection, so rows of a transaction still open on it are counted.
  Value count(const std::string& where) {
    return queryValue(*conn, "SELECT COUNT(*) FROM korva_ven.log_job WHERE " + where);
  }
  std::vector<ProcedureArgument> received;
};

// The job body of the inactivity blocking, blanks as stored.
constexpr const char* kJobBody =
    " begin      korva.pkg_korva.Set_Empresa(12 ) ;      "
    "korva_fin.pkg_cliente.bloqueio_inatividade;     COMMIT;        end;             ";

// Runs the stored job body, blanks included, inside a transaction opened just before it.
TEST_F(BlockTest, JobBodyRunsRoutinesAndCommitsTheConnection) {
  conn->begin();
  exec(*conn, "INSERT INTO korva_ven.log_job (empresa, texto) VALUES (1, 'antes')");
  exec(*conn, kJobBody);
  // The block's COMMIT ended the connection's transaction, and the engine says so.
  EXPECT_FALSE(conn->inTransaction());
  // After the block's COMMIT this rollback has nothing left to undo, so both the row inserted
  // before the block and the one written by the job routine remain.
  conn->rollback();
  EXPECT_EQ(count("empresa = 1 AND texto = 'antes'"), Value(1));
  EXPECT_EQ(count("empresa = 12 AND texto = 'inatividade'"), Value(1));
}

TEST_F(BlockTest, DmlCallAndCommitWithOutParameters) {
  auto st = conn->prepare(
      "BEGIN\n"
      "  UPDATE korva_ven.parametros SET descricao = :d WHERE codigo_empresa = :e;\n"
      "  korva.pkg_korva.set_empresa(:e);\n"
      "  KORVA_FIN.PKG_TESTE.DOBRA(:v, :empresa);\n"
      "  COMMIT;\n"
      "END;");
  // Names come in order of first appearance, and :e is listed once although it is used twice.
  EXPECT_EQ(st->parameterNames(), (std::vector<std::string>{"d", "e", "v", "empresa"}));
  st->bind("d", Value("Filial"));
  st->bind("e", Value(2));
  st->bind("v", Value(21.0));
  // empresa goes in as Null and is expected back from the block as an OUT value.
  st->bind("empresa", Value());
  EXPECT_EQ(st->execute(), 1);
  // The expected values are v doubled, 21.0 to 42.0, and empresa set to the company 2 passed to
  // set_empresa.
  EXPECT_EQ(st->boundValue("v"), Value(42.0));
  // boundValue finds the name whatever its case.
  EXPECT_EQ(st->boundValue("EMPRESA"), Value(2));
  EXPECT_EQ(st->boundValue("d"), Value("Filial"));
  EXPECT_EQ(
      queryValue(*conn, "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = 2"),
      Value("Filial"));
  // The block's COMMIT leaves no transaction open.
  EXPECT_FALSE(conn->inTransaction());

  // The cached block runs again with new values.
  st->bind("e", Value(1));
  st->bind("v", Value(1.5));
  st->execute();
  EXPECT_EQ(st->boundValue("v"), Value(3.0));
  EXPECT_EQ(
      queryValue(*conn, "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = 1"),
      Value("Filial"));
}

TEST_F(BlockTest, ArgumentsAreEvaluatedByTheEngine) {
  exec(*conn,
       "begin korva_fin.pkg_teste.guarda(0, SYSDATE-1, 'texto', NULL, :b, NVL(NULL, 5) * 2, "
       "korva.pkg_korva.get_empresa, p_nome => 'x' || 'y', -3.5); end;",
       {{"b", Value("ligado")}});
  // Nine arguments are expected, one per expression, positional and named alike.
  ASSERT_EQ(received.size(), 9u);
  EXPECT_EQ(received[0].value, Value(0));
  const double now = queryValue(*conn, "SELECT SYSDATE FROM DUAL").asFloat();
  // SYSDATE counts days, so SYSDATE-1 is one day earlier. The tolerance is two seconds written in
  // days.
  EXPECT_NEAR(received[1].value.asFloat(), now - 1, 2.0 / 86400);
  EXPECT_EQ(received[2].value, Value("texto"));
  EXPECT_TRUE(received[3].value.isNull());
  EXPECT_EQ(received[4].value, Value("ligado"));
  EXPECT_EQ(received[4].bind, "b");
  // NVL(NULL, 5) * 2 gives 10.
  EXPECT_EQ(received[5].value, Value(10));
  EXPECT_TRUE(received[6].value.isNull());  // no company set in this session
  // A named argument arrives with its name in upper case and its evaluated value.
  EXPECT_EQ(received[7].name, "P_NOME");
  EXPECT_EQ(received[7].value, Value("xy"));
  EXPECT_EQ(received[8].value, Value(-3.5));
  // Only the argument passed as :b carries a bind name. The others came from expressions.
  for (std::size_t i = 0; i < received.size(); ++i) {
    if (i != 4) {
      EXPECT_EQ(received[i].bind, "") << i;
    }
  }
}

TEST_F(BlockTest, FailingBlockInsideATransactionUndoesOnlyItsOwnWork) {
  conn->begin();
  exec(*conn, "INSERT INTO korva_ven.log_job (empresa, texto) VALUES (1, 'antes')");
  try {
    exec(*conn,
         "BEGIN INSERT INTO korva_ven.log_job (empresa, texto) VALUES (2, 'bloco'); "
         "korva.falha; END;");
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    // The caller sees the text and the code 20001 of the error raised inside the block.
    EXPECT_STREQ(e.what(), "falha proposital");
    EXPECT_EQ(e.code(), 20001);
  }
  // The outer transaction stays open, and only the block's own insert is undone.
  EXPECT_TRUE(conn->inTransaction());
  EXPECT_EQ(count("texto = 'antes'"), Value(1));
  EXPECT_EQ(count("texto = 'bloco'"), Value(0));
  conn->commit();
  // After commit only the row inserted before the block remains.
  EXPECT_EQ(count("1 = 1"), Value(1));
}

TEST_F(BlockTest, FailingBlockOutsideATransactionWritesNothing) {
  // Outside a transaction, the block's first insert is undone as well when a later statement fails
  // on a missing table.
  EXPECT_THROW(exec(*conn,
                    "BEGIN INSERT INTO korva_ven.log_job (empresa, texto) VALUES (2, 'bloco'); "
                    "INSERT INTO korva_ven.nao_existe VALUES (1); END;"),
               DatabaseError);
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(count("1 = 1"), Value(0));
}

TEST_F(BlockTest, BlockOutsideATransactionCommitsAtItsEnd) {
  // NULL is a statement that does nothing, and the block commits its insert at its end.
  exec(*conn, "BEGIN INSERT INTO korva_ven.log_job (empresa, texto) VALUES (5, 'x'); NULL; END;");
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(count("empresa = 5"), Value(1));
}

TEST_F(BlockTest, StepsAfterCommitOrRollbackRunInANewTransactionOfTheBlock) {
  conn->begin();
  exec(*conn,
       "BEGIN INSERT INTO korva_ven.log_job (empresa, texto) VALUES (1, 'desfeito'); ROLLBACK; "
       "INSERT INTO korva_ven.log_job (empresa, texto) VALUES (2, 'gravado'); END;");
  // ROLLBACK undoes the insert before it and ends the outer transaction. The insert after it is
  // committed at the block's end, leaving no transaction open.
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(count("texto = 'desfeito'"), Value(0));
  EXPECT_EQ(count("texto = 'gravado'"), Value(1));
}

TEST_F(BlockTest, NextRunsABlockAndReturnsNoRow) {
  auto st = conn->prepare("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
  st->bind("empresa", Value(7.0));
  EXPECT_FALSE(st->returnsRows());
  EXPECT_TRUE(st->columns().empty());
  // next() runs the block and returns false. The company it set is seen by the next query.
  EXPECT_FALSE(st->next());
  EXPECT_EQ(queryValue(*conn, "SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL"), Value(7.0));
}

}  // namespace
}  // namespace korva::db::sqlite::testing
