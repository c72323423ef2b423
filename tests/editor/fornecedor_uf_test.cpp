// "Fornecedores por UF" opened from the ICMS tab over the small demo: its toolbar, the list read
// at every showing, the add lookup and its checks, the delete. Company 1 has the suppliers of
// the states SP and GO; company 3 has none.

#include <string>
#include <vector>

#include "editor/detalhe_fornecedor_uf.h"
#include "editor/tab_icms.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;
using Dialogo = TF_ParametrosVendaDetalheFornecedorUF;

// Adds helpers for the dialog opened from the ICMS tab, its global lookup, and direct counts in
// the database.
class FornecedorUFTest : public EditorTest {
 protected:
  // The library's single lookup instance, created in SetUp; the add button opens it in a modal
  // loop of its own.
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Runs `acao` in the dialog shown from the ICMS tab; the action must close it.
  void noDialogo(TF_ParametrosVendaDetalhe& e, std::function<void(Dialogo&)> acao) {
    // The dialog is owned by the editor, so capturing it by reference stays valid while the editor
    // is open. The action is queued before the click that enters its loop.
    Dialogo& d = *e.F_ParametrosVendaDetalheFornecedorUF;
    driver->inModal([&d, acao](ui::Form&) { acao(d); });
    // Picks the tab as a person would, so the page control's change handlers run before the button
    // is pressed.
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "ICMS"));
    ASSERT_TRUE(ui::input::click(*e.TabSheet8->b_configurarUF));
  }
  // Counts stored rows in the database, not the grid, so it tells whether a change was written.
  std::int64_t linhas(int empresa) {
    return scalar(
               "SELECT COUNT(*) FROM korva_ven.parametros_fornecedor_uf WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa))
        .asInteger();
  }
  // A supplier of a state company 1 does not use, with the entity's active flag `ativa`.
  Value fornecedor(int ativa) {
    // MIN picks one fixed supplier from outside SP and GO, filtered by the entity's active flag.
    // The result is NULL when no such supplier exists.
    return scalar(
        "SELECT MIN(F.CODIGO_FORNECEDOR) FROM korva_mat.fornecedor F JOIN korva_ven.entidade E "
        "ON E.ID_ENTIDADE = F.ID_ENTIDADE WHERE F.UF NOT IN ('SP', 'GO') AND E.ATIVA = " +
        std::to_string(ativa));
  }
};

// The toolbar shows "&Sair" alone; ToolButton1 is left out of the comparison. The grid holds
// company 1's two states with SP first, and the state list has more than 20 entries.
TEST_F(FornecedorUFTest, OnlyTheExitButtonShowsAndEachShowingReadsTheCompanysRows) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    noDialogo(e, [&](Dialogo& d) {
      EXPECT_EQ(d.caption(), "Fornecedores por UF");
      std::vector<ui::Control*> visiveis;
      for (ui::Control* c : d.ToolBar1->controls()) {
        if (c->visible() && c != d.ToolButton1) visiveis.push_back(c);
      }
      // "&Sair" alone, so at the left edge.
      EXPECT_EQ(visiveis, std::vector<ui::Control*>{d.B_Sair});
      EXPECT_EQ(d.btnIncluir->hint(), "Adiciona Fornecedor de UF ainda não utilizada");
      EXPECT_EQ(d.btnExcluir->hint(), "Exclui Fornecedor");
      EXPECT_EQ(d.grdFornecedorUF->rowCount(), 2);
      EXPECT_EQ(d.grdFornecedorUF->cellText(0, d.grdFornecedorUF->columnOf("UF")), "SP");
      EXPECT_FALSE(
          d.grdFornecedorUF->cellText(0, d.grdFornecedorUF->columnOf("RAZAO_SOCIAL")).empty());
      EXPECT_GT(d.Q_UF->recordCount(), 20);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    // Another workstation adds a state: the next showing lists it.
    exec(
        "INSERT INTO korva_ven.parametros_fornecedor_uf (ID_PARAMETROS_FORNECEDOR_UF, "
        "CODIGO_EMPRESA, UF, CODIGO_FORNECEDOR) SELECT 9001, 1, F.UF, F.CODIGO_FORNECEDOR FROM "
        "korva_mat.fornecedor F WHERE F.CODIGO_FORNECEDOR = " +
        fornecedor(1).asText());
    noDialogo(e, [&](Dialogo& d) {
      EXPECT_EQ(d.grdFornecedorUF->rowCount(), 3);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(FornecedorUFTest, TheLookupOffersFreeStatesAndAnInactiveSupplierIsRefusedFirst) {
  // livres is counted through v_entidade with no active filter. The lookup therefore offers
  // inactive suppliers too, and refuses them only after one is picked.
  const Value livres = scalar(
      "SELECT COUNT(*) FROM korva_mat.fornecedor F JOIN korva_ven.v_entidade E ON E.ID_ENTIDADE "
      "= F.ID_ENTIDADE WHERE F.UF NOT IN ('SP', 'GO')");
  const Value inativo = fornecedor(0), ativo = fornecedor(1);
  ASSERT_FALSE(inativo.isNull());
  ASSERT_FALSE(ativo.isNull());
  const Value uf =
      scalar("SELECT UF FROM korva_mat.fornecedor WHERE CODIGO_FORNECEDOR = " + ativo.asText());
  // The highest key before the add, used to show that the refused add took no key.
  const Value sequencia = scalar(
      "SELECT MAX(ID_PARAMETROS_FORNECEDOR_UF) FROM "
      "korva_ven.parametros_fornecedor_uf");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    noDialogo(e, [&](Dialogo& d) {
      // A nested loop: this action runs inside the lookup that btnIncluir opens, and picks the
      // inactive supplier.
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().Query1->recordCount(), livres.asFloat());
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 2);  // the name
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 2);  // "Contendo"
        ASSERT_TRUE(pesquisa().Query1->locate("Código", inativo));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      driver->answer(ModalResult::OK);
      // Returns false: the add is refused with the error answered by the queued OK, and both the
      // grid and the table keep two rows.
      EXPECT_FALSE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(mensagem().text, Dialogo::kFornecedorInativo);
      EXPECT_EQ(mensagem().icon, MessageIcon::Error);
      EXPECT_EQ(linhas(1), 2);
      // No key was taken for it either.
      EXPECT_EQ(scalar("SELECT MAX(ID_PARAMETROS_FORNECEDOR_UF) FROM "
                       "korva_ven.parametros_fornecedor_uf"),
                sequencia);

      // The second pick is an active supplier from a free state. No answer is queued because this
      // add shows nothing.
      driver->inModal([&](ui::Form&) {
        ASSERT_TRUE(pesquisa().Query1->locate("Código", ativo));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::click(*d.btnIncluir));
      // The new row appears in the grid at once, without reopening the dialog.
      EXPECT_EQ(d.grdFornecedorUF->rowCount(), 3);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Written at once, with the supplier's own state.
  EXPECT_EQ(scalar("SELECT UF FROM korva_ven.parametros_fornecedor_uf WHERE CODIGO_EMPRESA = 1 "
                   "AND CODIGO_FORNECEDOR = " +
                   ativo.asText()),
            uf);
}

// The state is taken by another row while the lookup is open. The check after the pick must read
// the table again, not rely on the list it started from.
TEST_F(FornecedorUFTest, AStateTakenMeanwhileIsRefusedBeforeThePost) {
  const Value ativo = fornecedor(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    noDialogo(e, [&](Dialogo& d) {
      driver->inModal([&](ui::Form&) {
        ASSERT_TRUE(pesquisa().Query1->locate("Código", ativo));
        // Another workstation stores a supplier for the same state while the list is open.
        exec(
            "INSERT INTO korva_ven.parametros_fornecedor_uf (ID_PARAMETROS_FORNECEDOR_UF, "
            "CODIGO_EMPRESA, UF, CODIGO_FORNECEDOR) SELECT 9001, 1, UF, CODIGO_FORNECEDOR FROM "
            "korva_mat.fornecedor WHERE CODIGO_FORNECEDOR = " +
            ativo.asText());
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(mensagem().text, Dialogo::kUFJaUtilizada);
      EXPECT_EQ(mensagem().icon, MessageIcon::Error);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Counted over all companies, so any row the refused add had written would appear here.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_ven.parametros_fornecedor_uf WHERE "
                   "CODIGO_FORNECEDOR = " +
                   ativo.asText()),
            Value(1));  // the other workstation's row alone
}

TEST_F(FornecedorUFTest, ARowIsDeletedAtOnceAfterTheQuestion) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    noDialogo(e, [&](Dialogo& d) {
      // Selects the second row, the one after SP.
      ASSERT_TRUE(ui::input::row(*d.grdFornecedorUF, 1));
      driver->answer(ModalResult::No);
      // No keeps the row: the click returns false and the table still has two rows.
      EXPECT_FALSE(ui::input::click(*d.btnExcluir));
      EXPECT_EQ(mensagem().text, Dialogo::kPerguntaExcluir);
      EXPECT_EQ(linhas(1), 2);
      driver->answer(ModalResult::Yes);
      ASSERT_TRUE(ui::input::click(*d.btnExcluir));
      // Yes removes the row from the grid and from the table.
      EXPECT_EQ(d.grdFornecedorUF->rowCount(), 1);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Checked after the editor closed with no changed-data question, so the delete was written right
  // away, apart from the editor's own save. SP is the row left.
  EXPECT_EQ(linhas(1), 1);
  EXPECT_EQ(scalar("SELECT UF FROM korva_ven.parametros_fornecedor_uf WHERE CODIGO_EMPRESA = 1"),
            Value("SP"));
}

}  // namespace
}  // namespace korva::editor::testing
