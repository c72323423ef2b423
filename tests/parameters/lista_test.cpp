// The list window "Parâmetros Módulo de Vendas": what it lists, deleting, and the save sequence
// of a record (the row, its DANFE text, one transaction).

#include <string>
#include <vector>

#include "parameters/parametros_record.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/ui/input.h"
#include "tests/parameters/window_fixture.h"

namespace korva::parameters::testing {
namespace {

using ui::ModalResult;

TEST_F(ListaTest, ShowsTheGridOverTheRecordWithTheListToolbar) {
  mostra();
  EXPECT_EQ(lista->caption(), "Parâmetros Módulo de Vendas");
  EXPECT_EQ(lista->className(), "TF_ParametrosVenda");
  ASSERT_EQ(lista->cxGridParametros->columns().size(), 2u);
  EXPECT_EQ(lista->cxGridParametrosCODIGO_EMPRESA->caption(), "Empresa");
  EXPECT_EQ(lista->cxGridParametrosCODIGO_EMPRESA->fieldName(), "CODIGO_EMPRESA");
  EXPECT_EQ(lista->cxGridParametrosRAZAO_SOCIAL->caption(), "Razão Social");
  EXPECT_EQ(lista->cxGridParametrosRAZAO_SOCIAL->fieldName(), "RAZAO_SOCIAL");
  EXPECT_FALSE(lista->cxGridParametros->editing());
  EXPECT_FALSE(lista->cxGridParametros->inserting());
  EXPECT_FALSE(lista->cxGridParametros->deleting());
  for (auto* visible :
       {lista->btnNovo, lista->btnAltera, lista->btnExclui, lista->btnLocaliza, lista->btnSair}) {
    EXPECT_TRUE(visible->visible()) << visible->name();
  }
  EXPECT_FALSE(lista->btnFiltro->visible());
  EXPECT_FALSE(lista->btnImprime->visible());
  EXPECT_TRUE(lista->btnAltera->enabled());
  EXPECT_EQ(lista->cxGridParametros->rowCount(), 4);
  EXPECT_EQ(lista->cxGridParametrosRAZAO_SOCIAL->cellText(0),
            scalar("SELECT RAZAO_SOCIAL FROM korva_fis.empresa WHERE CODIGO_EMPRESA = 1").asText());
}

// The demo user CONSULTA may see companies 1 and 2 only.
class ListaConsultaTest : public ListaTest {
 protected:
  ListaConsultaTest() : ListaTest("consulta") {}
};

TEST_F(ListaConsultaTest, ListsOnlyThePermittedCompaniesInCodeOrderAndRereadsOnShow) {
  mostra();
  EXPECT_EQ(empresasListadas(), (std::vector<std::int64_t>{1, 2}));
  // Company 4 is given to the user meanwhile: the next showing reads it.
  exec("INSERT INTO korva.usuario_empresa (USUARIO, CODIGO_EMPRESA) VALUES ('CONSULTA', 4)");
  lista->hide();
  mostra();
  EXPECT_EQ(empresasListadas(), (std::vector<std::int64_t>{1, 2, 4}));
}

TEST_F(ListaTest, DeletingAsksFirstAndNoKeepsTheRow) {
  mostra();
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
  driver->answer(ModalResult::No);
  ASSERT_TRUE(ui::input::click(*lista->btnExclui));
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].text, "Deseja excluir registro?");
  EXPECT_EQ(driver->messages()[0].buttons, ui::MessageButtons::yesNo());
  EXPECT_EQ(armazenado("COUNT(*)", 3), Value(1));
  EXPECT_EQ(empresasListadas(), (std::vector<std::int64_t>{1, 2, 3, 4}));

  driver->answer(ModalResult::Yes);
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
  ASSERT_TRUE(ui::input::click(*lista->btnExclui));
  EXPECT_EQ(armazenado("COUNT(*)", 3), Value(0));
  EXPECT_EQ(empresasListadas(), (std::vector<std::int64_t>{1, 2, 4}));
  EXPECT_EQ(lista->F_ParametrosVendaDetalhe, nullptr);
}

// The DANFE text is the memo's, stored with the row in one transaction: for a stored record and
// for a new one (whose row exists only once the save has written it).
class DanfeTest : public ListaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DanfeTest, ASavedRecordStoresTheMemoText) {
  const bool novo = GetParam();
  const int empresa = novo ? 5 : 2;
  const std::string texto =
      "Linha um\r\nLinha dois <inicio_trecho_consumidor_final> três "
      "<final_trecho_consumidor_final>";
  mostra();
  driver->inModal([&](ui::Form&) {
    EXPECT_EQ(lista->F_ParametrosVendaDetalhe, editor);
    if (novo) {
      ASSERT_TRUE(ui::input::type(*editor->empresa, std::to_string(empresa)));
    }
    ASSERT_TRUE(ui::input::type(*editor->limite, "3,5"));
    editor->mmDados->setText(texto);
    if (novo) {
      // The defaults alone are refused; the required columns make the record complete.
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(ui::input::click(*editor->B_Grava));
      EXPECT_EQ(driver->messages().back().text, kSerieEntradaForaDoIntervalo);
      EXPECT_EQ(armazenado("COUNT(*)", empresa), Value(0));
      completaNovoRegistro();
    }
    ASSERT_TRUE(ui::input::click(*editor->B_Grava));
  });
  if (novo) {
    ASSERT_TRUE(ui::input::click(*lista->btnNovo));
  } else {
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa)));
    ASSERT_TRUE(ui::input::doubleClick(*lista->cxGridParametros));
  }
  EXPECT_EQ(armazenado("DADOS_ADICIONAIS_DANFE", empresa), Value(texto));
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", empresa), Value(3.5));
  EXPECT_FALSE(session->connection().inTransaction());
  EXPECT_EQ(lista->F_ParametrosVendaDetalhe, nullptr);
  // The list was read again and lists the saved row, whose record as opened holds the text.
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa)));
  ASSERT_TRUE(ParametrosRecord::readWholeRecord(*lista->MainTable));
  EXPECT_EQ(lista->MainTable->fieldByName("DADOS_ADICIONAIS_DANFE").value(), Value(texto));
}

INSTANTIATE_TEST_SUITE_P(Registro, DanfeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Novo" : "Existente"; });

// A save whose row cannot be written leaves nothing of it in the database: not what the
// validation wrote before (another company's row, as the job registration does), not the DANFE
// text.
class FalhaAoGravarTest : public ListaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FalhaAoGravarTest, NothingOfTheSaveIsCommitted) {
  const bool novo = GetParam();
  const Value danfeAntes = armazenado("DADOS_ADICIONAIS_DANFE", 2);
  const Value horaAntes = armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 3);
  // The plan records a write on another company's row, as the job registration does.
  lista->AoPlanejar = [](ValidacaoGravacao& validacao) {
    validacao.plano.registra([](db::Connection& conexao) {
      conexao.executeDirect(
          "UPDATE korva_ven.parametros SET HR_EXECUCAO_MAIOR_ACUMULO = 0.75 "
          "WHERE CODIGO_EMPRESA = 3");
    });
  };
  mostra();
  if (!novo) {
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(2)));
  }
  driver->inModal([&](ui::Form&) {
    if (novo) {
      // A company that has a record already: the insert is refused.
      ASSERT_TRUE(ui::input::type(*editor->empresa, "2"));
    } else {
      ASSERT_TRUE(ui::input::type(*editor->limite, "9"));
      // Another workstation deletes the row while it is being edited.
      exec("DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 2");
    }
    editor->mmDados->setText("Texto que não pode ficar");
    driver->answer(ModalResult::OK);  // the error
    EXPECT_FALSE(ui::input::click(*editor->B_Grava));
    EXPECT_TRUE(editor->visible());
    EXPECT_FALSE(session->connection().inTransaction());
    driver->answer(ModalResult::No);  // "Dados alterados..."
    ASSERT_TRUE(ui::input::click(*editor->B_Sair));
  });
  ASSERT_TRUE(ui::input::click(novo ? *lista->btnNovo : *lista->btnAltera));
  ASSERT_EQ(driver->messages().size(), 2u);
  EXPECT_EQ(driver->messages()[0].icon, ui::MessageIcon::Error);
  EXPECT_EQ(armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 3), horaAntes);
  if (novo) {
    EXPECT_EQ(armazenado("DADOS_ADICIONAIS_DANFE", 2), danfeAntes);
  } else {
    EXPECT_EQ(armazenado("COUNT(*)", 2), Value(0));
  }
}

INSTANTIATE_TEST_SUITE_P(Registro, FalhaAoGravarTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Novo" : "Existente"; });

TEST_F(ListaTest, TheMarkerCheckReadsTheOpenEditorsMemo) {
  mostra();
  driver->inModal([&](ui::Form&) {
    editor->mmDados->setText("<final_trecho_consumidor_final> <inicio_trecho_consumidor_final>");
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(lista->ValidaTrechoConsumidorFinal());
    editor->mmDados->setText("<inicio_trecho_consumidor_final> <final_trecho_consumidor_final>");
    EXPECT_TRUE(lista->ValidaTrechoConsumidorFinal());
    ASSERT_TRUE(ui::input::click(*editor->B_Sair));
  });
  ASSERT_TRUE(ui::input::click(*lista->btnAltera));
  EXPECT_EQ(driver->messages().size(), 1u);
  // Without an editor there is no text to refuse.
  EXPECT_TRUE(lista->ValidaTrechoConsumidorFinal());
}

}  // namespace
}  // namespace korva::parameters::testing
