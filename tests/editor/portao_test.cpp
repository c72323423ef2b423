// Without update permission nothing is written through the editor: the controls whose action
// writes stay disabled, child grids read-only, also after rules and page changes, and every
// write point stops silently. With the permission, the same controls follow their rules.

#include <string>
#include <vector>

#include "editor/permission_gate.h"
#include "editor/tab_credito_cobranca.h"
#include "editor/tab_parametros_gerais.h"
#include "framework/detail_grid.h"
#include "platform/core/errors.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

// The demo user "consulta": companies 1 and 2, no update permission.
class PortaoConsultaTest : public EditorTest {
 protected:
  PortaoConsultaTest() { usuario = "consulta"; }

  std::string credito(int empresa) {
    return scalar(
               "SELECT COUNT(*) || '/' || SUM(SOLICITAR_CREDITO) FROM "
               "korva_ven.permissao_analise_credito WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa))
        .asText();
  }
};

TEST_F(PortaoConsultaTest, NothingWritesAfterShowRulesAndPageChangesAndClosingAsksNothing) {
  altera(1, "PROCESSA_MAIOR_ACUMULO = 0");
  const Value limite = armazenado("PERCENTUAL_LIMITE_TROCA", 1);
  const std::string creditoAntes = credito(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& c = *e.TabSheet9;
    auto travados = [&](const char* quando) {
      SCOPED_TRACE(quando);
      for (ui::Control* botao : std::initializer_list<ui::Control*>{
               c.btn_Empresas, c.btn_Reprocessar, e.B_Grava, e.B_Novo,
               e.TabSheet2->btnAddUsuarioRecep, e.TabSheet2->B_ExcluiUserRemovePedido}) {
        EXPECT_FALSE(botao->enabled()) << botao->name();
      }
      EXPECT_TRUE(e.B_Sair->enabled());
    };
    ASSERT_TRUE(e.NO_Update);
    EXPECT_TRUE(e.portao().travado());
    travados("shown");

    // The switch is not locked; the rule it runs enables the buttons, the gate keeps them off.
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    ASSERT_TRUE(
        ui::input::page(*c.pgCreditoCobranca, "Maior Acúmulo (CISP) / Maior Exposição Cliente"));
    ASSERT_TRUE(ui::input::click(*c.chkAtivarAcumulo));
    ASSERT_TRUE(c.chkAtivarAcumulo->checked());
    EXPECT_TRUE(c.edtHrExec->enabled());
    travados("after the rule");
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Expedição"));
    travados("after a page change");

    // Write points stop silently.
    EXPECT_FALSE(e.portao().permiteEscrita());
    EXPECT_THROW(e.portao().exigeEscrita(), Abort);
    bool correu = false;
    ui::NotifyEvent acao = e.portao().protege([&](ui::Component&) { correu = true; });
    EXPECT_THROW(acao(e), Abort);
    EXPECT_FALSE(correu);
    e.tabela().fieldByName("PERCENTUAL_LIMITE_TROCA").setValue(Value(99));
    EXPECT_THROW(e.GravaRegistro(), Abort);

    // A credit row left in progress is not posted by closing.
    ASSERT_FALSE(e.Q_AnaliseCredito->isEmpty());
    e.Q_AnaliseCredito->edit();
    e.Q_AnaliseCredito->fieldByName("SOLICITAR_CREDITO").setValue(Value(7));
    ASSERT_TRUE(ui::input::close(e));
  });
  EXPECT_TRUE(driver->messages().empty());
  EXPECT_EQ(armazenado("PROCESSA_MAIOR_ACUMULO", 1), Value(0));
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), limite);
  EXPECT_EQ(credito(1), creditoAntes);
}

TEST_F(EditorTest, WithUpdatePermissionTheWritingControlsFollowTheirRulesAndWritesGoOn) {
  altera(1, "PROCESSA_MAIOR_ACUMULO = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& c = *e.TabSheet9;
    EXPECT_FALSE(e.portao().travado());
    EXPECT_TRUE(c.btn_Empresas->enabled());
    EXPECT_TRUE(e.B_Grava->enabled());
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    ASSERT_TRUE(
        ui::input::page(*c.pgCreditoCobranca, "Maior Acúmulo (CISP) / Maior Exposição Cliente"));
    ASSERT_TRUE(ui::input::click(*c.chkAtivarAcumulo));
    EXPECT_FALSE(c.btn_Empresas->enabled());
    EXPECT_FALSE(c.btn_Reprocessar->enabled());
    EXPECT_NO_THROW(e.portao().exigeEscrita());
    bool correu = false;
    e.portao().protege([&](ui::Component&) { correu = true; })(e);
    EXPECT_TRUE(correu);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("PROCESSA_MAIOR_ACUMULO", 1), Value(0));
}

// The gate on a bare record editor: each kind of declared control is locked, kept locked
// whatever a rule sets, and given back what the rules last set when the lock goes.
TEST_F(EditorTest, TheGateLocksEachKindAndGivesBackWhatTheRulesSetMeanwhile) {
  auto& janela = ui::create<framework::TCF_DetailGridXE>(&ui::Application::instance().owner());
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
  janela.MainTable = lista->MainTable.get();
  janela.MainTable->edit();
  PermissionGate portao(janela);
  auto& botao = ui::create<ui::Button>(&janela, "botao");
  auto& grade = ui::create<ui::DBGrid>(&janela, "grade");
  auto& item = ui::create<ui::MenuItem>(&janela, "item");
  auto& celula = ui::create<ui::EditorRow>(&janela, "celula");
  ui::CellEditor editor;
  editor.kind = ui::EditorKind::Button;
  editor.buttons = {"..."};
  celula.setEditor(editor);
  portao.registraEscrita(botao);
  portao.registraGradeFilha(grade);
  portao.registraEscrita(item);
  portao.registraEscrita(celula);
  botao.setEnabled(false);  // as its rule left it before the lock
  celula.setReadOnly(true);  // a read-only text whose button works

  janela.NO_Update = true;
  portao.aplica();
  ASSERT_TRUE(portao.travado());
  EXPECT_FALSE(botao.enabled());
  EXPECT_TRUE(grade.readOnly());
  EXPECT_FALSE(item.enabled());
  EXPECT_TRUE(celula.readOnly());
  EXPECT_FALSE(celula.buttonEnabled(0));
  // Rules run while locked.
  botao.setEnabled(true);
  grade.setReadOnly(false);
  celula.setButtonEnabled(0, true);
  EXPECT_FALSE(botao.enabled());
  EXPECT_TRUE(grade.readOnly());
  EXPECT_FALSE(celula.buttonEnabled(0));

  // A new record is never locked.
  janela.MainTable->cancel();
  janela.MainTable->insert();
  EXPECT_TRUE(portao.permiteEscrita());
  janela.MainTable->cancel();

  janela.NO_Update = false;
  portao.aplica();
  EXPECT_FALSE(portao.travado());
  EXPECT_TRUE(botao.enabled());  // what its rule set meanwhile
  EXPECT_FALSE(grade.readOnly());
  EXPECT_TRUE(item.enabled());
  EXPECT_TRUE(celula.readOnly());
  EXPECT_TRUE(celula.buttonEnabled(0));
}

}  // namespace
}  // namespace korva::editor::testing
