// The save in two halves: the plan (validation, questions, refusals) holds no write lock, and
// the apply writes everything in one transaction or nothing, giving the user's row back.

#include <functional>
#include <memory>
#include <string>

#include "erp/server/server.h"
#include "framework/detail_grid.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/type_mapping.h"
#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

class AplicacaoTest : public PlanoTest {
 protected:
  // Another workstation on the same file, which gives up quickly on a locked file.
  std::unique_ptr<db::Connection> outraEstacao() {
    auto c = std::make_unique<db::Connection>(erp::makeEngine({.busyTimeoutMs = 100}));
    c->setDatabase(session->path().string());
    c->setUser("DEMO");
    c->setPassword("demo");
    c->setTypeMappingRules(db::oracleSessionTypeRules());
    c->open();
    return c;
  }
};

TEST_F(AplicacaoTest, WhileAMessageIsOnScreenAnotherWorkstationWritesAtOnce) {
  const struct {
    const char* nome;
    bool pergunta;  // the plan asks a question; otherwise the record is refused
  } casos[] = {{"recusa", false}, {"pergunta", true}};
  auto outra = outraEstacao();
  int escritas = 0;
  aoMostrar = [&](const ui::MessageRequest&) {
    EXPECT_FALSE(session->connection().inTransaction());
    EXPECT_NO_THROW(
        outra->executeDirect("UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = " +
                             std::to_string(40 + ++escritas) + " WHERE CODIGO_EMPRESA = 4"));
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    lista->AoPlanejar = [&](ValidacaoGravacao&) {
      if (caso.pergunta) {
        ui::messageDlg("Confirma?", ui::MessageIcon::Confirmation, ui::MessageButtons::yesNo());
      }
    };
    const auto g = grava(3, [&](db::Dataset& r) {
      poe(r, "PERCENTUAL_LIMITE_TROCA", Value(8));
      if (!caso.pergunta) poe(r, "CODIGO_BAIXA_CANCELAMENTO_NOTA", Value());
    });
    EXPECT_EQ(g.gravou, caso.pergunta);
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 4), Value(40 + escritas));
  }
  EXPECT_EQ(escritas, 2);
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 3), Value(8));
}

// A failure once the plan is being applied: what the apply wrote is rolled back (another
// company's row, the clients' Safe Trace flags), the value it put into the row is taken back,
// the user's input stays in the row in edit state, and the error is shown.
TEST_F(AplicacaoTest, AnErrorInTheApplyLeavesNoTraceAndTheRowKeepsTheUsersInput) {
  const struct {
    const char* nome;
    bool escritaFalha;  // a recorded write throws; otherwise the row's own write fails
  } casos[] = {{"escrita_registrada", true}, {"linha_do_registro", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    driver->dialogs().clearShown();
    exec("UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE IN (3, 7)");
    const Value jobAntes = armazenado("NUMERO_JOB_MAIOR_ACUMULO", 3);
    lista->AoPlanejar = [&](ValidacaoGravacao& v) {
      v.plano.registra([](db::Connection& c) {
        c.executeDirect(
            "UPDATE korva_ven.parametros SET HR_EXECUCAO_MAIOR_ACUMULO = 0.75 "
            "WHERE CODIGO_EMPRESA = 4");
      });
      v.plano.registraNoRegistro(
          [](PlanoGravacao::Aplicacao& a) { a.poe("NUMERO_JOB_MAIOR_ACUMULO", Value(777)); });
      if (caso.escritaFalha) {
        v.plano.registra([](db::Connection&) { throw Error("Falha forçada na gravação"); });
      }
    };
    std::string antes;
    const auto g = grava(
        3,
        [&](db::Dataset& r) {
          poe(r, "PERCENTUAL_LIMITE_TROCA", Value(9));
          // Another workstation removes the row meanwhile: its UPDATE finds nothing.
          if (!caso.escritaFalha) exec("DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 3");
          antes = banco();
        },
        [&](db::Dataset& r) {
          EXPECT_EQ(r.fieldByName("PERCENTUAL_LIMITE_TROCA").value(), Value(9));
          EXPECT_EQ(r.fieldByName("NUMERO_JOB_MAIOR_ACUMULO").value(), jobAntes);
          EXPECT_FALSE(session->connection().inTransaction());
        });
    EXPECT_FALSE(g.gravou);
    EXPECT_EQ(g.estado, db::DatasetState::Edit);
    EXPECT_EQ(banco(), antes);
    ASSERT_EQ(driver->messages().size(), 1u);
    EXPECT_EQ(driver->messages()[0].icon, ui::MessageIcon::Error);
    if (caso.escritaFalha) {
      EXPECT_NE(driver->messages()[0].text.find("Falha forçada na gravação"), std::string::npos);
    }
  }
}

// The job number the jobs' apply writes into the row goes back with a failed save, and is
// stored by the next one.
TEST_F(AplicacaoTest, AJobNumberTheApplyPutIntoTheRowGoesBackWithAFailedSave) {
  const Value numeroAntes = armazenado("NUMERO_JOB_INATIVIDADE", 3);
  auto liga = [](db::Dataset& r) {
    poe(r, "PROCESSA_BLOQUEIO_INATIVIDADE", Value(1));
    poe(r, "QUANTIDADE_DIAS_DESBLOQUEADO", Value(30));
    poe(r, "ULTIMA_COMPRA_REALIZADA", Value(90));
  };
  // The DANFE text's write, after the row and the jobs, fails.
  exec(
      "CREATE TRIGGER \"FALHA_DANFE\" BEFORE UPDATE OF DADOS_ADICIONAIS_DANFE ON "
      "\"KORVA_VEN.PARAMETROS\" WHEN NEW.DADOS_ADICIONAIS_DANFE = 'falha' "
      "BEGIN SELECT RAISE(ABORT, 'texto recusado'); END");
  const auto g = grava(
      3,
      [&](db::Dataset& r) {
        liga(r);
        editor->mmDados->setText("falha");
      },
      [&](db::Dataset& r) {
        EXPECT_EQ(r.fieldByName("NUMERO_JOB_INATIVIDADE").value(), numeroAntes);
        EXPECT_EQ(r.fieldByName("PROCESSA_BLOQUEIO_INATIVIDADE").value(), Value(1));
      });
  ASSERT_FALSE(g.gravou);
  EXPECT_NE(avisos().back().find("texto recusado"), std::string::npos);
  EXPECT_EQ(armazenado("NUMERO_JOB_INATIVIDADE", 3), numeroAntes);
  EXPECT_EQ(armazenado("PROCESSA_BLOQUEIO_INATIVIDADE", 3), Value(0));

  const auto outra = grava(3, [&](db::Dataset& r) {
    liga(r);
    editor->mmDados->setText("aceito");
  });
  ASSERT_TRUE(outra.gravou);
  EXPECT_FALSE(armazenado("NUMERO_JOB_INATIVIDADE", 3).isNull());
  EXPECT_NE(armazenado("NUMERO_JOB_INATIVIDADE", 3), numeroAntes);
}

// A new record whose save fails after its row was written is still new: the next save inserts
// it, with what the user typed.
TEST_F(AplicacaoTest, ANewRecordWhoseApplyFailedIsInsertedByTheNextSave) {
  bool falha = true;
  lista->AoPlanejar = [&](ValidacaoGravacao& v) {
    if (!falha) return;
    falha = false;
    // Runs after the row was posted: the DANFE text is written once the row exists.
    v.plano.registraNoRegistro(
        [](PlanoGravacao::Aplicacao& a) { a.poe("NUMERO_JOB_MAIOR_ACUMULO", Value(555)); });
  };
  // The DANFE text's write fails while the row exists: after the insert, inside the save.
  exec(
      "CREATE TRIGGER \"FALHA_DANFE\" BEFORE UPDATE OF DADOS_ADICIONAIS_DANFE ON "
      "\"KORVA_VEN.PARAMETROS\" WHEN NEW.DADOS_ADICIONAIS_DANFE = 'falha' "
      "BEGIN SELECT RAISE(ABORT, 'texto recusado'); END");
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*editor->empresa, "5"));
    completaNovoRegistro();
    ASSERT_TRUE(ui::input::type(*editor->limite, "6"));
    editor->mmDados->setText("falha");
    EXPECT_FALSE(ui::input::click(*editor->B_Grava));
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
    EXPECT_TRUE(lista->MainTable->fieldByName("NUMERO_JOB_MAIOR_ACUMULO").isNull());
    EXPECT_EQ(lista->MainTable->fieldByName("PERCENTUAL_LIMITE_TROCA").value(), Value(6));
    editor->mmDados->setText("aceito");
    ASSERT_TRUE(ui::input::click(*editor->B_Grava));
  });
  ASSERT_TRUE(ui::input::click(*lista->btnNovo));
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_NE(driver->messages()[0].text.find("texto recusado"), std::string::npos);
  EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 5), Value(6));
  EXPECT_EQ(armazenado("DADOS_ADICIONAIS_DANFE", 5), Value("aceito"));
  EXPECT_TRUE(armazenado("NUMERO_JOB_MAIOR_ACUMULO", 5).isNull());
}

// Every way the editor saves plans first: the save button, "&Novo" and "Sim" when closing each
// stop at the refusal with nothing written and the editor open.
TEST_F(AplicacaoTest, EverySavingPathPlansFirst) {
  const struct {
    const char* nome;
    std::function<bool()> salva;
  } caminhos[] = {
      {"grava", [&] { return ui::input::click(*editor->B_Grava); }},
      {"novo", [&] { return ui::input::click(*editor->B_Novo); }},
      {"fechar_sim", [&] { return ui::input::click(*editor->B_Sair); }},
  };
  constexpr const char* kInstrucao =
      "É necessário informar a \"Instrução\", aba Faturamento / Cancelamento Nota. Verifique!";
  driver->dialogs().setAnswerer([](const ui::MessageRequest& m) {
    return m.icon == ui::MessageIcon::Confirmation ? ui::ModalResult::Yes : ui::ModalResult::OK;
  });
  const std::string antes = banco();
  for (const auto& caminho : caminhos) {
    SCOPED_TRACE(caminho.nome);
    driver->dialogs().clearShown();
    // Closing asks its question once the click has returned: the checks come in the next step.
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(ui::input::type(*editor->limite, "11"));
      poe(*lista->MainTable, "CODIGO_INSTRUCAO_CANCELAMENTO", Value());
      caminho.salva();
    });
    driver->inModal([&](ui::Form&) {
      EXPECT_TRUE(editor->visible());
      EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
      EXPECT_EQ(lista->MainTable->fieldByName("PERCENTUAL_LIMITE_TROCA").value(), Value(11));
      lista->MainTable->cancel();
      editor->Cancela();
      ASSERT_TRUE(ui::input::click(*editor->B_Sair));
    });
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
    ASSERT_TRUE(ui::input::click(*lista->btnAltera));
    ASSERT_FALSE(driver->messages().empty());
    EXPECT_EQ(driver->messages().back().text, kInstrucao);
    EXPECT_EQ(banco(), antes);
  }
}

// An apply that finds the database changed since its plan (another workstation wrote) rolls
// back and plans again; when it keeps changing, the error reaches the user after a few tries.
TEST_F(AplicacaoTest, AnOutdatedPlanIsMadeAgain) {
  const struct {
    const char* nome;
    int falhas;  // applies that find the plan outdated
    int planos;
    bool gravou;
  } casos[] = {{"uma_vez", 1, 2, true}, {"sempre", 99, 3, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    driver->dialogs().clearShown();
    int planos = 0;
    int falhas = 0;
    lista->AoPlanejar = [&](ValidacaoGravacao& v) {
      ++planos;
      v.plano.registra([&](db::Connection& c) {
        c.executeDirect(
            "UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = 0.5 "
            "WHERE CODIGO_EMPRESA = 4");
        if (falhas++ < caso.falhas) throw framework::PlanoDesatualizado("mudou");
      });
    };
    const Value limiteAntes = armazenado("PERCENTUAL_LIMITE_TROCA", 4);
    const auto g = grava(3, [&](db::Dataset& r) { poe(r, "PERCENTUAL_LIMITE_TROCA", Value(13)); });
    EXPECT_EQ(g.gravou, caso.gravou)
        << (driver->messages().empty() ? "" : driver->messages().back().text);
    EXPECT_EQ(planos, caso.planos);
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 4), caso.gravou ? Value(0.5) : limiteAntes);
    EXPECT_EQ(driver->messages().size(), caso.gravou ? 0u : 1u);
    exec("UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = 1 WHERE CODIGO_EMPRESA = 4");
  }
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 3), Value(13));
}

// The plan is made for the row as it stands: a row changed after planning is planned again in
// its post, so a refusal found then still holds.
TEST_F(AplicacaoTest, ARowChangedAfterItsPlanIsPlannedAgain) {
  int planos = 0;
  lista->AoPlanejar = [&](ValidacaoGravacao&) { ++planos; };
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
  lista->MainTable->edit();
  lista->PlanejaGravacao(*lista->MainTable);
  EXPECT_EQ(planos, 1);
  lista->MainTable->fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value());
  EXPECT_THROW(lista->MainTable->post(), Abort);
  EXPECT_EQ(planos, 2);
  EXPECT_EQ(driver->messages().back().text,
            "É necessário informar a \"Instrução\", aba Faturamento / Cancelamento Nota. "
            "Verifique!");
  // Unchanged since its plan: the post applies that plan without planning again.
  lista->MainTable->fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value(1));
  lista->PlanejaGravacao(*lista->MainTable);
  EXPECT_EQ(planos, 3);
  lista->MainTable->post();
  EXPECT_EQ(planos, 3);
  lista->MainTable->applyUpdates();
  lista->MainTable->commitUpdates();
  EXPECT_EQ(armazenado("CODIGO_INSTRUCAO_CANCELAMENTO", 3), Value(1));
}

}  // namespace
}  // namespace korva::parameters::testing
