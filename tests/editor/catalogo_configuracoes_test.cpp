// The settings catalogue over the editor open on the demo's company 1: every tab contributes
// settings, captions are tied to their controls, property-grid rows and check boxes are found,
// a column leads to its setting, and going to a setting shows its tabs and focuses it.

#include <set>
#include <string>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "editor/tab_expedicao.h"
#include "editor/tab_faturamento.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/property_grid.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

class CatalogoConfiguracoesTest : public EditorTest {
 protected:
  // Runs `acao` on the editor open on company 1's record, then closes it.
  void comEditor(const Acao& acao) {
    edita(1, {[&](TF_ParametrosVendaDetalhe& e) {
            acao(e);
            ASSERT_TRUE(ui::input::click(*e.B_Sair));
          }});
  }
};

TEST_F(CatalogoConfiguracoesTest, EveryTabContributesBoundSettingsInTabOrder) {
  comEditor([](TF_ParametrosVendaDetalhe& e) {
    const std::vector<Configuracao> catalogo = catalogoConfiguracoes(e);
    std::vector<std::string> abasNaOrdem;
    std::set<std::string> abasComColuna;
    for (const Configuracao& c : catalogo) {
      ASSERT_NE(c.controle, nullptr) << c.lugar;
      EXPECT_FALSE(c.legenda.empty()) << c.lugar;
      const std::string aba = c.lugar.substr(0, c.lugar.find(kSeparadorLugar));
      if (abasNaOrdem.empty() || abasNaOrdem.back() != aba) abasNaOrdem.push_back(aba);
      if (!c.coluna.empty()) abasComColuna.insert(aba);
    }
    std::vector<std::string> abas;
    for (ui::TabSheet* aba : e.PageControl1->pages()) abas.push_back(aba->caption());
    EXPECT_EQ(abasNaOrdem, abas);
    EXPECT_EQ(abasComColuna, std::set<std::string>(abas.begin(), abas.end()));
  });
}

// Every control that writes a column of the record is reachable by a caption, except the
// company selector above the tabs.
TEST_F(CatalogoConfiguracoesTest, EveryBoundControlOnTheTabsHasACaption) {
  comEditor([](TF_ParametrosVendaDetalhe& e) {
    std::set<const ui::Control*> achados;
    for (const Configuracao& c : catalogoConfiguracoes(e)) achados.insert(c.controle);
    for (ui::TabSheet* aba : e.PageControl1->pages()) {
      for (ui::Control* c : e.allControlsInTabOrder()) {
        const auto* dado = dynamic_cast<const ui::DataAware*>(c);
        if (!dado || dado->dataSource() != &e.registro() || !c->acceptsFocus()) continue;
        bool naAba = false;
        for (ui::Control* p = c->parent(); p; p = p->parent()) naAba = naAba || p == aba;
        if (!naAba) continue;
        EXPECT_TRUE(achados.contains(c))
            << aba->caption() << ": " << c->name() << " (" << dado->dataField() << ")";
      }
    }
  });
}

TEST_F(CatalogoConfiguracoesTest, ColumnsLeadToTheirCaptionedControls) {
  comEditor([](TF_ParametrosVendaDetalhe& e) {
    struct Caso {
      const char* coluna;
      const char* lugar;
      ui::Control* controle;
      const char* linha;
      TipoConfiguracao tipo;
    };
    const Caso casos[] = {
        // a label tied to its lookup combo
        {"FRETE_PADRAO", "Faturamento › Frete › Geral › Modalidade de Frete Padrão",
         e.TabSheet5->dblkModalidadeFrete, "", TipoConfiguracao::Campo},
        // a check box captioned by itself
        {"fechamento_frete_faturamento",
         "Faturamento › Frete › Geral › Realizar Fechamento de Frete no Faturamento",
         e.TabSheet5->DBCheckBox37, "", TipoConfiguracao::Campo},
        // a property-grid row, under its category
        {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", nullptr, e.TabSheetExp->cxDBVerticalGrid1,
         "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO", TipoConfiguracao::LinhaGrade},
    };
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.coluna);
      const auto c = configuracaoDaColuna(e, caso.coluna);
      ASSERT_TRUE(c.has_value());
      EXPECT_EQ(c->controle, caso.controle);
      EXPECT_EQ(c->linhaGrade, caso.linha);
      EXPECT_EQ(c->tipo, caso.tipo);
      if (caso.lugar) {
        EXPECT_EQ(c->lugar, caso.lugar);
      }
      EXPECT_TRUE(c->lugar.ends_with(c->legenda)) << c->lugar;
    }
    const auto linha = configuracaoDaColuna(e, "LAYOUT_ETQ_CLIENTE_EXPEDICAO");
    ASSERT_TRUE(linha.has_value());
    EXPECT_TRUE(linha->lugar.starts_with("Expedição › ")) << linha->lugar;
    EXPECT_EQ(
        e.TabSheetExp->cxDBVerticalGrid1->rowByField("LAYOUT_ETQ_CLIENTE_EXPEDICAO")->caption(),
        linha->legenda);
    EXPECT_FALSE(configuracaoDaColuna(e, "NAO_EXISTE").has_value());
    // The company is chosen above the tabs, not a setting of them.
    EXPECT_FALSE(configuracaoDaColuna(e, "CODIGO_EMPRESA").has_value());
  });
}

TEST_F(CatalogoConfiguracoesTest, GoingToASettingShowsItsTabsAndFocusesIt) {
  comEditor([](TF_ParametrosVendaDetalhe& e) {
    const auto frete = configuracaoDaColuna(e, "FRETE_PADRAO");
    ASSERT_TRUE(frete.has_value());
    vaiParaConfiguracao(e, *frete);
    EXPECT_EQ(e.PageControl1->activePage(), e.TabSheet5);
    EXPECT_EQ(e.TabSheet5->pgcFrete->activePage(), e.TabSheet5->tbsFreteGeral);
    EXPECT_TRUE(e.TabSheet5->dblkModalidadeFrete->focused());

    const auto linha = configuracaoDaColuna(e, "LAYOUT_ETQ_CLIENTE_EXPEDICAO");
    ASSERT_TRUE(linha.has_value());
    vaiParaConfiguracao(e, *linha);
    ui::DBPropertyGrid& grade = *e.TabSheetExp->cxDBVerticalGrid1;
    EXPECT_EQ(e.PageControl1->activePage(), e.TabSheetExp);
    EXPECT_TRUE(grade.focused());
    ASSERT_NE(grade.focusedRow(), nullptr);
    EXPECT_EQ(grade.focusedRow()->name(), "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO");
  });
}

}  // namespace
}  // namespace korva::editor::testing
