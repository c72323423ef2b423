/*
 * Tests the session helpers that ask the server for the current user, company and clock, look up
 * one field by key, draw sequence values, read the configuration row and check activity flags,
 * plus three local helpers: text replacement, station name and whether a record was changed.
 * ServerQueriesTest gives each test a DemoSession on a fresh demo copy and scripted dialogs that
 * answer OK and keep every message shown, so a refusal can be checked by its text, title and icon.
 * The other fixtures need no demo: one fixes the environment, the other builds an in-memory SQLite
 * table under a cached-updates dataset.
 */
#include "session/server_queries.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace korva {
namespace {

class ServerQueriesTest : public ::testing::Test {
 protected:
  // Reset comes before installing so that nothing a previous test installed is still in place;
  // TearDown resets again so these dialogs do not reach the next test.
  void SetUp() override {
    ui::Application::reset();
    ui::Application::instance().installDialogs(dialogs_);
  }
  void TearDown() override { ui::Application::reset(); }

  // Returns the first column of the first row, or a null Value when there is no row; tests use it
  // to pick real keys from the demo data instead of fixing ids.
  Value scalar(const std::string& sql) {
    db::Query query(demo_.connection());
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? Value() : query.field(0).value();
  }
  // Runs a statement with no result; its changes stay in this test's own copy of the demo.
  void exec(const std::string& sql) {
    db::Query query(demo_.connection());
    query.setSql(sql);
    query.exec();
  }

  // A fresh copy for each test, removed with the fixture, so writes here never reach another test.
  testing::DemoSession demo_;
  // Answers OK to every message and records it, read back through shown().
  std::shared_ptr<ui::headless::ScriptedDialogs> dialogs_ =
      std::make_shared<ui::headless::ScriptedDialogs>(
          [](const ui::MessageRequest&) { return ui::ModalResult::OK; });
};

TEST_F(ServerQueriesTest, SessionUserCompanyAndServerClock) {
  EXPECT_EQ(UsuarioAtual(), "DEMO");
  EXPECT_EQ(EmpresaAtual(), Value(1));
  // EmpresaAtual follows a company set on the server side through the package, not only the
  // company 1 given when connecting.
  exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;");
  EXPECT_EQ(EmpresaAtual(), Value(3));

  // The driver clock is pushed two hours ahead; the day difference times 86400 gives seconds, e.g.
  // 0.08333 days is 7200 s, and 5 s of slack covers the time between the two readings.
  const DateTime before = ui::SystemClock().now();
  db::sqlite::SqliteDriver::setClockOffset(demo_.connection().driverConnection(), 7200.0);
  const DateTime server = DataHoraServidor();
  EXPECT_NEAR((server.days - before.days) * 86400.0, 7200.0, 5.0);
}

TEST_F(ServerQueriesTest, BuscaCampoStatementShape) {
  // With no extra condition the statement is one line; with one, a second line wraps it in
  // parentheses, so an OR inside it cannot widen the key match.
  EXPECT_EQ(BuscaCampoSql("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", ""),
            std::vector<std::string>{"SELECT NOME FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1"});
  EXPECT_EQ(
      BuscaCampoSql("KORVA_VEN.ENTIDADE E", "E.NOME", "E.ID_ENTIDADE", "ativa = 1"),
      (std::vector<std::string>{"SELECT E.NOME FROM KORVA_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = :1",
                                "AND (ativa = 1)"}));
}

TEST_F(ServerQueriesTest, BuscaCampoTellsAMissingRowFromANullColumn) {
  // Picks a key that exists, so the lookups below have a row to find.
  const Value id =
      scalar("SELECT MIN(SEQUENCIAL_CATEGORIA_PEDIDO) FROM KORVA_VEN.CATEGORIA_PEDIDO");
  ASSERT_FALSE(id.isNull());
  const Value description =
      BuscaCampo("KORVA_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO", "", id);
  ASSERT_TRUE(description.isText());
  EXPECT_FALSE(description.textValue().empty());

  // After this the row still exists but its column is NULL: the lookup gives empty text, while a
  // missing key gives null, and that is how callers tell the two apart.
  exec(
      "UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET DESCRICAO = NULL WHERE SEQUENCIAL_CATEGORIA_PEDIDO "
      "= " +
      id.asText());
  const Value empty =
      BuscaCampo("KORVA_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO", "", id);
  EXPECT_TRUE(empty.isText());
  EXPECT_EQ(empty.asText(), "");

  EXPECT_TRUE(BuscaCampo("KORVA_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO",
                         "", Value(-12345.0))
                  .isNull());
  // The extra condition narrows the row found.
  EXPECT_TRUE(BuscaCampo("KORVA_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO",
                         "1 = 0", id)
                  .isNull());
  // A key typed by the user stays a bound value: a quote in it is just a character, so the
  // text is no number and the numeric key refuses it as the server does, matching no row.
  try {
    BuscaCampo("KORVA_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO", "",
               Value("1' OR '1'='1"));
    ADD_FAILURE() << "a text that is no number was compared with the numeric key";
  } catch (const DatabaseError& e) {
    // The error text is the one the server gives for a text that is no number.
    EXPECT_STREQ(e.what(), "ORA-01722: número inválido");
  }
}

TEST_F(ServerQueriesTest, ProximaSequenciaTrimsAndNamesAMissingSequence) {
  // Surrounding spaces are trimmed before use, and the trimmed name is the one quoted in the error
  // below; consecutive calls differ by exactly 1.
  const double first = ProximaSequencia("  KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO ");
  EXPECT_EQ(ProximaSequencia("KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO"), first + 1);
  try {
    ProximaSequencia("  KORVA_VEN.SQ_NAO_EXISTE  ");
    FAIL() << "a missing sequence must fail";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Sequence KORVA_VEN.SQ_NAO_EXISTE não existe!");
  }
}

TEST_F(ServerQueriesTest, ValorConfiguracaoReadsTheConfigurationRow) {
  // Reads the named column of KORVA.CONFIG_KORVA; with the table empty the result is null rather
  // than an error.
  const Value value = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
  EXPECT_EQ(value, scalar("SELECT PLANO_CONTAS_UNIFICADO FROM KORVA.CONFIG_KORVA"));
  exec("DELETE FROM KORVA.CONFIG_KORVA");
  EXPECT_TRUE(ValorConfiguracao("PLANO_CONTAS_UNIFICADO").isNull());
}

TEST_F(ServerQueriesTest, CategoriaPedidoAtivaShowsWhyItRefuses) {
  // Zero is accepted without any message.
  EXPECT_TRUE(CategoriaPedidoAtiva(0));
  EXPECT_TRUE(dialogs_->shown().empty());

  // An unknown category warns, an inactive one shows an error icon, and an active one adds no
  // message, so the count stays at 2.
  EXPECT_FALSE(CategoriaPedidoAtiva(-99));
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_EQ(dialogs_->shown()[0].text, "Categoria não cadastrada!");
  EXPECT_EQ(dialogs_->shown()[0].title, "Atenção");
  EXPECT_EQ(dialogs_->shown()[0].icon, ui::MessageIcon::Warning);

  const Value inactive = scalar(
      "SELECT MIN(SEQUENCIAL_CATEGORIA_PEDIDO) FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE ATIVA = 0");
  ASSERT_FALSE(inactive.isNull()) << "the demo has inactive categories";
  EXPECT_FALSE(CategoriaPedidoAtiva(inactive.asFloat()));
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[1].text, "Atenção! Esta categoria está desativada!");
  EXPECT_EQ(dialogs_->shown()[1].icon, ui::MessageIcon::Error);

  const Value active = scalar(
      "SELECT MIN(SEQUENCIAL_CATEGORIA_PEDIDO) FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE ATIVA = 1");
  EXPECT_TRUE(CategoriaPedidoAtiva(active.asFloat()));
  EXPECT_EQ(dialogs_->shown().size(), 2u);
}

TEST_F(ServerQueriesTest, ActivityFlagsOfEntitiesAndLayouts) {
  const Value active = scalar("SELECT MIN(ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE WHERE ATIVA = 1");
  const Value inactive = scalar("SELECT MIN(ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE WHERE ATIVA = 0");
  ASSERT_FALSE(active.isNull());
  ASSERT_FALSE(inactive.isNull());
  // Flags come back as 1 or 0; an unknown id and a NULL flag both count as inactive.
  EXPECT_EQ(EntidadeAtiva(active.asFloat()), 1);
  EXPECT_EQ(EntidadeAtiva(inactive.asFloat()), 0);
  EXPECT_EQ(EntidadeAtiva(-1), 0);
  exec("UPDATE KORVA_VEN.ENTIDADE SET ATIVA = NULL WHERE ID_ENTIDADE = " + active.asText());
  EXPECT_EQ(EntidadeAtiva(active.asFloat()), 0);

  const Value layout =
      scalar("SELECT MIN(ID_LAYOUT_EXP) FROM KORVA_VEN.LAYOUT_EXP WHERE ATIVO = 1");
  ASSERT_FALSE(layout.isNull());
  EXPECT_EQ(LayoutExpedicaoAtivo(layout.asFloat()), 1.0);
  EXPECT_EQ(LayoutExpedicaoAtivo(-1), 0.0);
}

TEST(SubstituiTextoTest, ReplacesEveryOccurrenceLeftToRight) {
  // Matches are consumed left to right: in "aaa" the first "aa" becomes "b" and the scan resumes
  // after it, leaving "ba"; an empty search text returns the input unchanged.
  EXPECT_EQ(SubstituiTexto("0,25", ",", "."), "0.25");
  EXPECT_EQ(SubstituiTexto("aaa", "aa", "b"), "ba");
  EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
}

class NomeEstacaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::reset();
    ui::Application::instance().installEnvironment(environment_);
  }
  void TearDown() override { ui::Application::reset(); }
  std::shared_ptr<ui::FixedEnvironment> environment_ =
      std::make_shared<ui::FixedEnvironment>("estacao-de-trabalho-01");
};

TEST_F(NomeEstacaoTest, UsesAUsableClientNameElseTheComputerName) {
  // A usable client name is upper-cased with its spaces kept; otherwise the computer name is used,
  // cut to its first 15 characters, "estacao-de-trab", and upper-cased. The short,
  // reserved-looking, punctuated, odd-byte and all-blank names below all fall back.
  struct Case {
    const char* clientName;  // nullptr: not set
    const char* expected;
  } cases[] = {
      {nullptr, "ESTACAO-DE-TRAB"},  // the computer name, at most 15 characters
      {"abc", "ESTACAO-DE-TRAB"},
      {"  caixa02  ", "  CAIXA02  "},
      {"Console", "ESTACAO-DE-TRAB"},
      {"MS Sans Serif", "ESTACAO-DE-TRAB"},
      {"pc?01", "ESTACAO-DE-TRAB"},
      {"pc\xC3\xBF"
       "01",
       "ESTACAO-DE-TRAB"},
      {"    ", "ESTACAO-DE-TRAB"},
      {"filial-são-paulo", "FILIAL-SÃO-PAULO"},
  };
  for (const auto& c : cases) {
    // Every case sets or unsets ClientName itself, so no case depends on the one before.
    if (c.clientName)
      environment_->setVariable("ClientName", c.clientName);
    else
      environment_->unsetVariable("ClientName");
    EXPECT_EQ(NomeEstacao(), c.expected) << (c.clientName ? c.clientName : "(unset)");
  }
}

class RegistroModificadoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dataset is set up but left closed, since one test checks the not-open state first.
    connection_.setDatabase(":memory:");
    connection_.open();
    connection_.executeDirect(
        "CREATE TABLE \"KORVA.T\" (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20), OBS CLOB)");
    connection_.executeDirect("INSERT INTO \"KORVA.T\" VALUES (1, 'um', 'nota')");
    dataset_.setSql("SELECT ID, NOME, OBS FROM KORVA.T");
    dataset_.setCachedUpdates(true);
    dataset_.setUpdateTable("KORVA.T");
  }
  db::Connection connection_{std::make_shared<db::sqlite::SqliteDriver>()};
  db::Dataset dataset_{connection_};
};

TEST_F(RegistroModificadoTest, FollowsTheDatasetState) {
  // A null pointer and a closed dataset both give false; editing alone gives false, and setting a
  // field back to its original value gives false again, so the check compares values, large
  // objects included.
  EXPECT_FALSE(RegistroModificado(nullptr));
  EXPECT_FALSE(RegistroModificado(&dataset_));  // not open
  dataset_.open();
  EXPECT_FALSE(RegistroModificado(&dataset_));  // browsing

  dataset_.edit();
  EXPECT_FALSE(RegistroModificado(&dataset_));
  dataset_.fieldByName("NOME").setValue("dois");
  EXPECT_TRUE(RegistroModificado(&dataset_));
  dataset_.fieldByName("NOME").setValue("um");
  EXPECT_FALSE(RegistroModificado(&dataset_));
  dataset_.fieldByName("OBS").setValue("outra nota");
  EXPECT_TRUE(RegistroModificado(&dataset_));
  dataset_.cancel();
}

TEST_F(RegistroModificadoTest, InsertStateCountsFilledFieldsAndModifiedLargeObjects) {
  dataset_.open();
  // A new empty record counts as unchanged; filling a large object or a plain field counts as
  // changed.
  dataset_.insert();
  EXPECT_FALSE(RegistroModificado(&dataset_));
  dataset_.fieldByName("OBS").setValue("texto");
  EXPECT_TRUE(RegistroModificado(&dataset_));
  dataset_.cancel();

  dataset_.insert();
  dataset_.fieldByName("ID").setValue(2);
  EXPECT_TRUE(RegistroModificado(&dataset_));
  dataset_.cancel();
}

// An open dataset with no rows has no current record and gives false.
TEST(RegistroModificadoEmptyTest, EmptyDatasetHasNoCurrentRecord) {
  db::Connection connection(std::make_shared<db::sqlite::SqliteDriver>());
  connection.setDatabase(":memory:");
  connection.open();
  db::Dataset dataset(connection);
  dataset.setSql("SELECT 1 X FROM DUAL WHERE 1 = 0");
  dataset.open();
  EXPECT_FALSE(RegistroModificado(&dataset));
}

}  // namespace
}  // namespace korva
