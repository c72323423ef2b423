// The participation and reprocessing dialogs of the largest accumulation and exposure, opened
// from company 1's record (both processes on) over the small demo: head offices 1 and 4 take
// part, every client has receivable titles.

#include <cmath>
#include <string>
#include <vector>

#include "editor/detalhe_credito_cobranca.h"
#include "editor/tab_credito_cobranca.h"
#include "platform/core/format.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

using Acumulo = TF_ParametrosVendaDetalheReprocessarMaiorAcumulo;
using Exposicao = TF_ParametrosVendaDetalheReprocessarMaiorExposicao;

// Each case pairs a weekday with the proposed day that the test expects, and the proposed day is
// always the second weekday before it. For example, Tuesday the 15th counts back over Monday the
// 14th to Friday the 11th. Saturday the 19th and Sunday the 13th skip the weekend in the same way
// and land on the Thursday.
TEST(DataPropostaTest, TheSevenWeekdays) {
  // 13/12/2026 is a Sunday.
  struct Caso {
    // Both fields are day-of-month numbers in the single month used below.
    int hoje, proposta;
  };
  for (const Caso& c : {Caso{13, 10}, Caso{14, 10}, Caso{15, 11}, Caso{16, 14}, Caso{17, 15},
                        Caso{18, 16}, Caso{19, 17}}) {
    SCOPED_TRACE(c.hoje);
    // The time of day of the server date does not matter.
    const DateTime hoje(encodeDate(2026, 12, c.hoje).days + 0.75);
    EXPECT_EQ(Acumulo::DataProposta(hoje).days, encodeDate(2026, 12, c.proposta).days);
  }
}

class DetalheCreditoCobrancaTest : public EditorTest {
 protected:
  // Both page switches use EXPECT rather than ASSERT, because gtest's ASSERT macros need a void
  // function and this one returns the tab.
  TabCreditoCobranca& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet9->pgCreditoCobranca,
                                "Maior Acúmulo (CISP) / Maior Exposição Cliente"));
    return *e.TabSheet9;
  }
  // Reads the flag straight from the table, so the checks see what reached the database and not
  // what the dialog's dataset holds.
  Value participa(int empresa) {
    return scalar(
        "SELECT PARTICIPA_CREDITO_COBRANCA FROM KORVA_FIS.EMPRESA WHERE "
        "CODIGO_EMPRESA = " +
        std::to_string(empresa));
  }
  // std::floor drops the time of day before the offset is added. For example, dia(-3) is three
  // days before today at midnight, formatted the way the date edits show it.
  static std::string dia(int deslocamento) {
    return formatDate(DateTime(std::floor(ui::now().days) + deslocamento));
  }
  std::int64_t linhas(const std::string& tabela) {
    return scalar("SELECT COUNT(*) FROM " + tabela).asInteger();
  }
  // Clicks "&Reprocessar" and returns the message shown.
  std::string reprocessa(ReprocessamentoCliente& d, bool espera) {
    // The OK answer is queued before the click, so the message ending the run is dismissed.
    // mensagem() then returns that message's text.
    driver->answer(ModalResult::OK);
    // Expected to return true only when the run is meant to succeed.
    EXPECT_EQ(ui::input::click(*d.B_Reprocessar), espera);
    // The panel is hidden and the cursor restored after refusals, successes and database errors
    // alike.
    EXPECT_FALSE(d.pnlReprocesso->visible());
    EXPECT_EQ(ui::Application::instance().cursor(), ui::Cursor::Default);
    return mensagem().text;
  }
};

TEST_F(DetalheCreditoCobrancaTest, ParticipationListsHeadOfficesAndWritesEachChangeAtOnce) {
  // A null flag on office 4 checks that ticking a null cell stores 1.
  exec("UPDATE KORVA_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = NULL WHERE CODIGO_EMPRESA = 4");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e);
    // Both buttons open the same list.
    for (ui::Button* botao : {t.btn_Empresas, t.btn_EmpresasMEC}) {
      driver->inModal([&](ui::Form& f) {
        auto& d = dynamic_cast<TF_ParametrosVendaDetalheParticipaCreditoCobranca&>(f);
        EXPECT_EQ(d.caption(), "Participa Crédito e Cobrança");
        db::Dataset& q = *d.Q_Empresas;
        std::vector<std::string> codigos;
        for (q.first(); !q.eof(); q.next()) codigos.push_back(q.fieldByName("Codigo").asText());
        EXPECT_EQ(codigos, (std::vector<std::string>{"1", "4"}));
        if (botao == t.btn_Empresas) {
          ui::TableColumn& incluir = *d.cxGridEmpresasPARTICIPA_CREDITO_COBRANCA;
          struct Passo {
            int empresa;
            int esperado;
          };
          // A null row ticks to 1; unticking stores 0, ticking again 1.
          for (const Passo& p : {Passo{4, 1}, Passo{1, 0}, Passo{1, 1}, Passo{4, 0}}) {
            SCOPED_TRACE(p.empresa);
            ASSERT_TRUE(q.locate("Codigo", Value(p.empresa)));
            d.cxGridEmpresas->toggleCell(incluir);
            EXPECT_EQ(participa(p.empresa), Value(p.esperado));
            EXPECT_EQ(q.fieldByName("PARTICIPA_CREDITO_COBRANCA").value(), Value(p.esperado));
            // Browse state shows that each toggle was posted at once rather than left in edit.
            EXPECT_EQ(q.state(), db::DatasetState::Browse);
          }
        }
        ASSERT_TRUE(ui::input::click(*d.B_Sair));
      });
      // The modal handler is registered before the click, because the click blocks until that
      // dialog closes.
      ASSERT_TRUE(ui::input::click(*botao));
    }
    // The flags are not the record's: closing asks nothing.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(participa(1), Value(1));
  EXPECT_EQ(participa(4), Value(0));
}

TEST_F(DetalheCreditoCobrancaTest, AccumulationRefusalsRunNothingThenAPeriodIsRecalculated) {
  // Kept so the later run for every client can be checked for exactly one row per client.
  const std::int64_t clientes = linhas("KORVA_FIN.CLIENTE");
  // The baseline of the call log. At the end only the two successful runs may have added entries,
  // so the refusals and the failing run add none.
  const Value chamadas = scalar("SELECT COUNT(*) FROM \"KORVA$CALL_LOG\"");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e);
    driver->inModal([&](ui::Form& f) {
      auto& d = dynamic_cast<Acumulo&>(f);
      const std::string proposta = formatDate(Acumulo::DataProposta(DataHoraServidor()));
      EXPECT_EQ(d.edtDataInicial->text(), proposta);
      EXPECT_EQ(d.edtDataFinal->text(), proposta);
      EXPECT_EQ(d.edtClienteMac->text(), "0");
      EXPECT_EQ(d.lblClienteMac->caption(), "<Todos>");
      struct Recusa {
        std::string inicio, fim, cliente;
        const char* mensagem;
      };
      // Any period that starts or ends today is refused. A start one day after the end is refused
      // as inverted, and client 999999 does not exist.
      for (const Recusa& r : {Recusa{dia(-3), dia(0), "0", Acumulo::kDataDeHoje},
                              Recusa{dia(0), dia(-3), "0", Acumulo::kDataDeHoje},
                              Recusa{dia(-2), dia(-3), "0", Acumulo::kPeriodoInvertido},
                              Recusa{dia(-3), dia(-1), "999999", Acumulo::kClienteNaoCadastrado}}) {
        SCOPED_TRACE(r.inicio + " " + r.fim + " " + r.cliente);
        d.edtDataInicial->setText(r.inicio);
        d.edtDataFinal->setText(r.fim);
        ASSERT_TRUE(ui::input::type(*d.edtClienteMac, r.cliente));
        EXPECT_EQ(reprocessa(d, false), r.mensagem);
        EXPECT_EQ(mensagem().icon, ui::MessageIcon::Information);
        EXPECT_TRUE(d.visible());
      }
      // The missing client's name is empty; client 7 shows its trade name.
      EXPECT_EQ(d.lblClienteMac->caption(), "");
      // Typing and then leaving the edit triggers the name lookup that fills the label.
      ASSERT_TRUE(ui::input::type(*d.edtClienteMac, "7"));
      ASSERT_TRUE(ui::input::leave(*d.edtClienteMac));
      EXPECT_EQ(
          d.lblClienteMac->caption(),
          scalar("SELECT NOME_FANTAZIA FROM KORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = 7").asText());
      // None of the four refusals wrote a row.
      EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_ACUMULO"), 0);

      // Client 7 alone, then every client for the same period: one row each.
      EXPECT_EQ(reprocessa(d, true), ReprocessamentoCliente::kConcluido);
      // After client 7 alone there is one row. After every client for the same period the count
      // equals the client count, so client 7's row is not duplicated.
      EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_ACUMULO"), 1);
      ASSERT_TRUE(ui::input::type(*d.edtClienteMac, "0"));
      EXPECT_EQ(reprocessa(d, true), ReprocessamentoCliente::kConcluido);
      EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_ACUMULO"), clientes);

      // A database error still hides the panel.
      exec("DROP TABLE \"KORVA_FIN.CLIENTE_MAIOR_ACUMULO\"");
      // With the table dropped, the message returned is the error text rather than kConcluido, and
      // reprocessa still checks that the panel was hidden.
      const std::string erro = reprocessa(d, false);
      EXPECT_NE(erro, ReprocessamentoCliente::kConcluido);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*t.btn_Reprocessar));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Two more entries, one for each successful run.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"KORVA$CALL_LOG\"").asInteger(),
            chamadas.asInteger() + 2);
}

TEST_F(DetalheCreditoCobrancaTest, ExposureTakesTodayRefusesTomorrow) {
  const std::int64_t clientes = linhas("KORVA_FIN.CLIENTE");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e);
    driver->inModal([&](ui::Form& f) {
      auto& d = dynamic_cast<Exposicao&>(f);
      EXPECT_EQ(d.caption(), "Reprocessar Maior Exposição Cliente");
      // The base date defaults to the server's date with the time dropped.
      EXPECT_EQ(d.edtDataBase->text(), formatDate(DateTime(std::floor(DataHoraServidor().days))));
      d.edtDataBase->setText(dia(1));
      // Tomorrow is refused with kDataFutura, and the count that follows confirms that nothing was
      // written.
      EXPECT_EQ(reprocessa(d, false), Exposicao::kDataFutura);
      EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO"), 0);
      d.edtDataBase->setText(dia(0));
      EXPECT_EQ(reprocessa(d, true), ReprocessamentoCliente::kConcluido);
      EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO"), clientes);
      EXPECT_GT(
          scalar("SELECT SUM(VALOR_EXPOSICAO) FROM KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO").asFloat(),
          0.0);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*t.btn_ReprocessarMEC));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// The demo user "consulta" has no update permission: the buttons are locked, and the dialogs
// themselves write nothing either.
class DetalheCreditoCobrancaConsultaTest : public DetalheCreditoCobrancaTest {
 protected:
  // Set in the constructor so the user is in place before gtest calls the fixture's SetUp.
  DetalheCreditoCobrancaConsultaTest() { usuario = "consulta"; }
};

TEST_F(DetalheCreditoCobrancaConsultaTest, DialogsWriteNothing) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e);
    for (ui::Control* botao :
         {static_cast<ui::Control*>(t.btn_Empresas), static_cast<ui::Control*>(t.btn_Reprocessar),
          static_cast<ui::Control*>(t.btn_EmpresasMEC),
          static_cast<ui::Control*>(t.btn_ReprocessarMEC)}) {
      // All four buttons are disabled for this user.
      EXPECT_FALSE(botao->enabled()) << botao->name();
    }
    const std::size_t mensagens = driver->messages().size();
    // The dialogs are created directly because their disabled buttons cannot be clicked.
    auto& participa = ui::create<TF_ParametrosVendaDetalheParticipaCreditoCobranca>(&e, e);
    ASSERT_TRUE(participa.Q_Empresas->locate("Codigo", Value(4)));
    // runUserAction returns false because the action was stopped.
    EXPECT_FALSE(ui::Application::instance().runUserAction([&] {
      participa.cxGridEmpresas->toggleCell(*participa.cxGridEmpresasPARTICIPA_CREDITO_COBRANCA);
    }));
    participa.release();
    auto& acumulo = ui::create<Acumulo>(&e, e);
    EXPECT_FALSE(ui::Application::instance().runUserAction([&] { acumulo.B_ReprocessarClick(); }));
    EXPECT_FALSE(acumulo.pnlReprocesso->visible());
    acumulo.release();
    // Stopped silently.
    EXPECT_EQ(driver->messages().size(), mensagens);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Office 4 keeps its stored 1, so the attempted toggle wrote nothing.
  EXPECT_EQ(participa(4), Value(1));
  EXPECT_EQ(linhas("KORVA_FIN.CLIENTE_MAIOR_ACUMULO"), 0);
  // No row was written and no call was logged for this user.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"KORVA$CALL_LOG\"").asInteger(), 0);
}

}  // namespace
}  // namespace korva::editor::testing
