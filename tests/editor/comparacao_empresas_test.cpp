// Comparing the demo's company 1 with company 3: exactly the settings whose stored values
// differ are listed, a code of another company's warehouse is not offered, and taking one
// setting over by keyboard and saving changes only that column.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "editor/comparacao_empresas.h"
#include "framework/pesquisa_global.h"
#include "parameters/parametros_columns.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::input::key;

ui::ShortCut tecla(const char* texto) {
  return *ui::parseShortCut(texto);
}

class ComparacaoEmpresasTest : public EditorTest {
 protected:
  // Every stored column of a record as text ("" for null), read by SQL.
  std::map<std::string, std::string> linha(int empresa) {
    db::Query q(session->connection());
    q.setSql("SELECT * FROM korva_ven.parametros WHERE codigo_empresa = " +
             std::to_string(empresa));
    q.open();
    std::map<std::string, std::string> out;
    for (const auto& f : q.fields()) out[upperCase(f->name())] = f->isNull() ? "" : f->asText();
    return out;
  }
};

TEST_F(ComparacaoEmpresasTest, ListsExactlyTheSettingsWhoseStoredValuesDiffer) {
  const auto um = linha(1);
  const auto tres = linha(3);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    std::set<std::string> esperadas;
    for (const Configuracao& c : catalogoConfiguracoes(e)) {
      const auto* coluna = parameters::findParametrosColumn(c.coluna);
      if (!coluna || !coluna->isWritten() || c.coluna == "CODIGO_EMPRESA") continue;
      ASSERT_TRUE(um.contains(c.coluna)) << c.coluna;
      if (um.at(c.coluna) != tres.at(c.coluna)) esperadas.insert(c.coluna);
    }
    ASSERT_FALSE(esperadas.empty());

    std::set<std::string> listadas;
    std::map<std::string, Diferenca> porColuna;
    for (const Diferenca& d : diferencasEntreEmpresas(e, Value(3))) {
      EXPECT_TRUE(listadas.insert(d.configuracao.coluna).second) << d.configuracao.coluna;
      EXPECT_NE(d.valorAtual, d.valorOutra) << d.configuracao.lugar;
      porColuna[d.configuracao.coluna] = d;
    }
    EXPECT_EQ(listadas, esperadas);

    // The warehouse is a code of company 3: shown with its description, not offered here.
    ASSERT_TRUE(porColuna.contains("ALMOXARIFADO_PADRAO"));
    const Diferenca& almox = porColuna.at("ALMOXARIFADO_PADRAO");
    EXPECT_TRUE(almox.valorAtual.starts_with("11 - ")) << almox.valorAtual;
    EXPECT_TRUE(almox.valorOutra.starts_with("31 - ")) << almox.valorOutra;
    EXPECT_FALSE(almox.oferecida);
    EXPECT_EQ(almox.motivo, TF_ComparacaoEmpresas::kCodigoInexistente);
    // Nothing was put into the record by comparing.
    EXPECT_FALSE(lista->MainTable->updatesPending());
    EXPECT_EQ(lista->MainTable->fieldByName("ALMOXARIFADO_PADRAO").asFloat(), 11);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// By keyboard: the toolbar button, the lookup dialog picks company 3, Down to the first
// difference that can be taken, Space ticks it, Enter takes it; the save stores that column
// and nothing else.
TEST_F(ComparacaoEmpresasTest, TakingOneSettingOverChangesOnlyThatColumn) {
  const auto antes = linha(1);
  const auto tres = linha(3);
  std::string coluna;
  driver->inModal(
      [&](ui::Form&) { ASSERT_TRUE(ui::input::click(editor->Comparacao->btnComparaEmpresa)); });
  driver->inModal([&](ui::Form& f) {
    auto& pesquisa = dynamic_cast<framework::TF_PesquisaGlobalXE&>(f);
    // The other companies with a record, not this one.
    EXPECT_FALSE(pesquisa.Query1->locate("Código", Value(1)));
    EXPECT_FALSE(pesquisa.Query1->locate("Código", Value(5)));
    ASSERT_TRUE(pesquisa.Query1->locate("Código", Value(3)));
    ASSERT_TRUE(ui::input::click(*pesquisa.B_OK));
  });
  driver->inModal([&](ui::Form& f) {
    auto& janela = dynamic_cast<TF_ComparacaoEmpresas&>(f);
    ASSERT_TRUE(janela.grdDiferencas->focused());
    std::size_t alvo = janela.diferencas().size();
    for (std::size_t i = 0; i < janela.diferencas().size() && alvo == janela.diferencas().size();
         ++i) {
      if (janela.diferencas()[i].oferecida) alvo = i;
    }
    ASSERT_LT(alvo, janela.diferencas().size());
    coluna = janela.diferencas()[alvo].configuracao.coluna;
    // Each difference shows its two values as child rows below its tick.
    for (std::size_t i = 0; i < alvo; ++i) {
      const int filhas = janela.diferencas()[i].oferecida ? 3 : 4;
      for (int k = 0; k < filhas; ++k) ASSERT_TRUE(key(*janela.grdDiferencas, tecla("Down")));
    }
    ASSERT_EQ(janela.grdDiferencas->focusedRow()->name(), "Diferenca" + std::to_string(alvo + 1));
    ASSERT_TRUE(key(*janela.grdDiferencas, tecla("Space")));
    ASSERT_EQ(janela.marcadas().size(), 1u);
    ASSERT_TRUE(key(*janela.grdDiferencas, tecla("Enter")));
  });
  driver->inModal([&](ui::Form&) {
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    ASSERT_TRUE(ui::input::click(*editor->B_Grava));
  });
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
  ASSERT_TRUE(ui::input::click(*lista->btnAltera));

  ASSERT_FALSE(coluna.empty());
  const auto depois = linha(1);
  for (const auto& [nome, valor] : antes) {
    if (nome == coluna) {
      EXPECT_EQ(depois.at(nome), tres.at(nome)) << nome;
    } else {
      EXPECT_EQ(depois.at(nome), valor) << nome;
    }
  }
}

// A password differs between the companies: shown masked, never offered.
TEST_F(ComparacaoEmpresasTest, PasswordsAreMaskedAndNeverTaken) {
  altera(3, "WEB_SERVICE_SENHA = 'segredo3'");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    bool achou = false;
    for (const Diferenca& d : diferencasEntreEmpresas(e, Value(3))) {
      if (d.configuracao.coluna != "WEB_SERVICE_SENHA") continue;
      achou = true;
      EXPECT_EQ(d.valorOutra, kValorSecreto);
      EXPECT_FALSE(d.oferecida);
      assumeDiferencas(e, {d});
    }
    EXPECT_TRUE(achou);
    EXPECT_NE(lista->MainTable->fieldByName("WEB_SERVICE_SENHA").asText(), "segredo3");
    if (lista->MainTable->updatesPending()) driver->answer(ui::ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
