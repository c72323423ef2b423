// A user without the update permission keeps the editor's reading tools (finding a setting,
// looking at the history, checking the record, comparing with another company) while what
// would put a value into the record stays refused.

#include <string>

#include "editor/busca_configuracao.h"
#include "editor/comparacao_empresas.h"
#include "editor/historico_configuracoes.h"
#include "editor/verificacao_registro.h"
#include "framework/pesquisa_global.h"
#include "platform/ui/keys.h"
#include "platform/ui/menus.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::input::key;

// The demo user "consulta": companies 1 and 2, no update permission.
class LeituraSemPermissaoTest : public EditorTest {
 protected:
  // Set in the constructor so the user name is already in place when the fixture's SetUp runs,
  // which happens after construction.
  LeituraSemPermissaoTest() { usuario = "consulta"; }
};

TEST_F(LeituraSemPermissaoTest, TheReadingToolsStayEnabledUnderTheLockAndTheirWritesAreRefused) {
  // Puts a history row for company 1 whose previous value is '9' and current value is '2'. The
  // history grid then has a row to restore, and a restore would write 9 into
  // PERCENTUAL_LIMITE_TROCA.
  exec(
      "INSERT INTO korva.parametro_log (id_parametro_log, nome_tabela, nome_campo, "
      "chave_tabela, usuario, data_alteracao, valor_anterior, valor_atual) "
      "VALUES (korva.sq_parametro_log.NEXTVAL, 'KORVA_VEN.PARAMETROS', "
      "'PERCENTUAL_LIMITE_TROCA', 'CODIGO_EMPRESA: 1', 'OUTRO', SYSDATE, '9', '2')");
  // A fault for "Verificar" to find.
  altera(1, "LIMITA_DATA_ROMANEIO = 1, DIAS_DATA_ROMANEIO = 0");
  // The stored value before anything runs. The ASSERT_NE makes sure a restore of the logged 9
  // would show up as a change in the later comparisons against limite.
  const Value limite = armazenado("PERCENTUAL_LIMITE_TROCA", 1);
  ASSERT_NE(limite, Value(9));
  // An ASSERT inside a lambda only returns from the lambda, so a failed Esc stops the closing but
  // not the rest of the test.
  auto fecha = [](ui::Form& f) { ASSERT_TRUE(key(f, *ui::parseShortCut("Esc"))); };

  // Each inModal callback takes the next form shown modally, in order: the editor, the search it
  // opens, the editor again, the history, and so on. The chain only starts when btnAltera is
  // clicked at the end.
  driver->inModal([&](ui::Form&) {
    TF_ParametrosVendaDetalhe& e = *editor;
    // The editor must both know the user has no update permission and have its gate locked;
    // otherwise the checks on enabled controls below prove nothing about the lock.
    ASSERT_TRUE(e.NO_Update);
    ASSERT_TRUE(e.portao().travado());
    // The lock still holds what writes.
    EXPECT_FALSE(e.B_Grava->enabled());
    EXPECT_FALSE(e.B_Novo->enabled());
    EXPECT_FALSE(e.Grava1->enabled());
    // The control's name is streamed into the failure message so a disabled tool is named in the
    // report.
    for (ui::Control* leitura : std::initializer_list<ui::Control*>{
             &e.Busca->btnBuscaConfiguracao, &e.Historico->btnHistoricoConfiguracoes,
             &e.Verificacao->btnVerificar, &e.Comparacao->btnComparaEmpresa}) {
      EXPECT_TRUE(leitura->enabled()) << leitura->name();
    }
    // Only three menu items are checked; the comparison has a button but no menu item in this
    // list.
    for (ui::MenuItem* item : {&e.Busca->LocalizarConfiguracao1,
                               &e.Historico->HistoricoConfiguracoes1, &e.Verificacao->Verificar1}) {
      EXPECT_TRUE(item->enabled()) << item->name();
    }
    // Ctrl+F from the tabs opens the search with the box's text.
    e.Busca->edtBuscaConfiguracao.setText("limite troca");
    ASSERT_NE(e.activeControl(), nullptr);
    // The key goes to the editor's active control, which must exist, so the shortcut is handled
    // from the tabs and not from a specific button.
    ASSERT_TRUE(key(*e.activeControl(), *ui::parseShortCut("Ctrl+F")));
  });
  driver->inModal([&](ui::Form& f) {
    auto& busca = dynamic_cast<TF_BuscaConfiguracao&>(f);
    EXPECT_FALSE(busca.resultados().empty());
    fecha(f);
  });
  driver->inModal(
      [&](ui::Form&) { ASSERT_TRUE(key(*editor->activeControl(), *ui::parseShortCut("Ctrl+H"))); });
  driver->inModal([&](ui::Form& f) {
    auto& h = dynamic_cast<TF_HistoricoConfiguracoes&>(f);
    // At least the row inserted at the start must be there, and row 0 must show its previous value
    // "9".
    ASSERT_GE(h.grdHistorico->rowCount(), 1);
    h.grdHistorico->setCurrentRow(0);
    ASSERT_EQ(h.grdHistoricoVALOR_ANTERIOR->cellText(0), "9");
    // Looking, not restoring: neither the button nor Enter puts the value back.
    EXPECT_FALSE(h.btnRestaurar->enabled());
    EXPECT_FALSE(h.restauravel());
    // Enter's result is not asserted. If Enter closed the form it already set a modal result, and
    // pressing Esc again is skipped.
    key(*h.grdHistorico, *ui::parseShortCut("Enter"));
    if (f.modalResult() == ui::ModalResult::None) fecha(f);
  });
  driver->inModal([&](ui::Form&) {
    // The field in the editor's dataset still holds the original value after the history closes:
    // Enter restored nothing.
    EXPECT_EQ(editor->tabela().fieldByName("PERCENTUAL_LIMITE_TROCA").value(), limite);
    ASSERT_TRUE(key(*editor->activeControl(), *ui::parseShortCut("Ctrl+K")));
  });
  driver->inModal([&](ui::Form& f) {
    auto& v = dynamic_cast<TF_VerificacaoRegistro&>(f);
    // The fault set up earlier (limiting by date with 0 days) must be the first one reported, with
    // this exact message.
    ASSERT_FALSE(v.falhas().empty());
    EXPECT_EQ(v.falhas().front().falha.mensagem,
              "Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior "
              "que 0");
    fecha(f);
  });
  driver->inModal(
      [&](ui::Form&) { ASSERT_TRUE(ui::input::click(editor->Comparacao->btnComparaEmpresa)); });
  driver->inModal([&](ui::Form& f) {
    auto& pesquisa = dynamic_cast<framework::TF_PesquisaGlobalXE&>(f);
    // Company 2 is picked in the lookup as the company to compare with. Its row must exist for the
    // user, who has companies 1 and 2.
    ASSERT_TRUE(pesquisa.Query1->locate("Código", Value(2)));
    ASSERT_TRUE(ui::input::click(*pesquisa.B_OK));
  });
  driver->inModal([&](ui::Form& f) {
    auto& c = dynamic_cast<TF_ComparacaoEmpresas&>(f);
    EXPECT_FALSE(c.diferencas().empty());
    // Comparing, not taking over.
    EXPECT_FALSE(c.btnAssumir->enabled());
    fecha(f);
  });
  driver->inModal([&](ui::Form&) {
    // Checked again after the comparison closes, so neither the history nor the comparison wrote
    // the value into the editor's field.
    EXPECT_EQ(editor->tabela().fieldByName("PERCENTUAL_LIMITE_TROCA").value(), limite);
    ASSERT_TRUE(ui::input::click(*editor->B_Sair));
  });
  // Opening company 1 from the list is what triggers the queued callbacks above; the editor runs
  // them while open and closes with B_Sair.
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
  ASSERT_TRUE(ui::input::click(*lista->btnAltera));
  // The stored row is unchanged, and no message came up at any point: each refusal was a disabled
  // control, not a dialog.
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), limite);
  EXPECT_TRUE(driver->messages().empty());
}

}  // namespace
}  // namespace korva::editor::testing
