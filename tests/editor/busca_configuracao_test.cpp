// Finding a setting by its caption in the editor open on the demo's company 1: the matching
// rule, one setting of every tab reached by keyboard alone, disabled settings listed as such,
// and the toolbar box.

#include <functional>
#include <string>
#include <vector>

#include "editor/busca_configuracao.h"
#include "editor/catalogo_configuracoes.h"
#include "platform/core/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/property_grid.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::input::key;
using ui::input::type;

ui::ShortCut tecla(const char* texto) {
  return *ui::parseShortCut(texto);
}

// The caption as a hurried user types it: upper case, accents left out.
std::string semAcentosMaiusculas(const std::string& legenda) {
  return upperCase(searchKey(legenda));
}

class BuscaConfiguracaoTest : public EditorTest {
 protected:
  using AcaoBusca = std::function<void(TF_BuscaConfiguracao&)>;

  // Opens company 1's record; in the editor `abre` opens the search window, `naBusca` acts in
  // it (and must close it), then `depois` checks the editor, which is then closed unchanged.
  void busca(const Acao& abre, const AcaoBusca& naBusca, const Acao& depois) {
    driver->inModal([this, abre](ui::Form&) { abre(*editor); });
    driver->inModal([naBusca](ui::Form& f) {
      auto* janela = dynamic_cast<TF_BuscaConfiguracao*>(&f);
      ASSERT_NE(janela, nullptr) << f.caption();
      naBusca(*janela);
    });
    driver->inModal([this, depois](ui::Form&) {
      depois(*editor);
      if (lista->MainTable->updatesPending()) driver->answer(ui::ModalResult::No);
      ASSERT_TRUE(ui::input::click(*editor->B_Sair));
    });
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
    ASSERT_TRUE(ui::input::click(*lista->btnAltera));
  }

  // Ctrl+F from wherever the focus is in the editor.
  static void ctrlF(TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(key(*e.activeControl(), tecla("Ctrl+F")));
  }

  // Where the focus is after going to `c`: its control, or its row of the property grid.
  static void expectEm(TF_ParametrosVendaDetalhe& e, const Configuracao& c) {
    for (ui::Control* p = c.controle; p; p = p->parent()) {
      if (auto* aba = dynamic_cast<ui::TabSheet*>(p)) {
        EXPECT_EQ(aba->pageControl()->activePage(), aba) << c.lugar;
      }
    }
    EXPECT_EQ(e.activeControl(), c.controle) << c.lugar;
    if (!c.linhaGrade.empty()) {
      auto* grade = dynamic_cast<ui::DBPropertyGrid*>(c.controle);
      ASSERT_NE(grade, nullptr);
      ASSERT_NE(grade->focusedRow(), nullptr) << c.lugar;
      EXPECT_EQ(grade->focusedRow()->name(), c.linhaGrade);
    }
  }
};

TEST_F(BuscaConfiguracaoTest, MatchesEveryWordOfTheCaptionIgnoringCaseAndAccents) {
  edita(1, [](TF_ParametrosVendaDetalhe& e) {
    const std::vector<Configuracao> catalogo = catalogoConfiguracoes(e);
    auto legendas = [&](const char* texto) {
      std::vector<std::string> out;
      for (const Configuracao& c : buscaConfiguracoes(catalogo, texto)) out.push_back(c.legenda);
      return out;
    };
    const std::vector<std::string> frete = legendas("frete");
    for (const char* esperada :
         {"Frete", "Modalidade de Frete Padrão", "Realizar Fechamento de Frete no Faturamento"}) {
      EXPECT_NE(std::find(frete.begin(), frete.end(), esperada), frete.end()) << esperada;
    }
    for (const std::string& l : frete) EXPECT_NE(searchKey(l).find("frete"), std::string::npos);
    // Accents, case and word order do not matter; every word must be there.
    EXPECT_EQ(legendas("PADRAO modalidade FRETE"),
              std::vector<std::string>{"Modalidade de Frete Padrão"});
    EXPECT_TRUE(legendas("frete inexistente").empty());
    EXPECT_TRUE(legendas("   ").empty());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// One bound, enabled setting of every tab, typed without accents in upper case and reached by
// keyboard alone: Ctrl+F, the caption, Down to its row of the results, Enter.
TEST_F(BuscaConfiguracaoTest, FindsASettingOnEveryTabAndLandsTheFocusOnIt) {
  std::vector<std::string> abas;
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (ui::TabSheet* aba : e.PageControl1->pages()) abas.push_back(aba->caption());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  for (const std::string& aba : abas) {
    SCOPED_TRACE(aba);
    Configuracao alvo{};
    busca(
        [&](TF_ParametrosVendaDetalhe& e) {
          for (const Configuracao& c : catalogoConfiguracoes(e)) {
            if (c.lugar.starts_with(aba + std::string(kSeparadorLugar)) && !c.coluna.empty() &&
                c.habilitado && c.visivel && c.tipo != TipoConfiguracao::Aba) {
              alvo = c;
              break;
            }
          }
          ASSERT_FALSE(alvo.legenda.empty());
          ctrlF(e);
        },
        [&](TF_BuscaConfiguracao& janela) {
          ASSERT_TRUE(janela.edtTextoBusca->focused());
          ASSERT_TRUE(type(*janela.edtTextoBusca, semAcentosMaiusculas(alvo.legenda)));
          const auto& r = janela.resultados();
          std::size_t indice = r.size();
          for (std::size_t i = 0; i < r.size() && indice == r.size(); ++i) {
            if (r[i].controle == alvo.controle && r[i].linhaGrade == alvo.linhaGrade) indice = i;
          }
          ASSERT_LT(indice, r.size()) << alvo.legenda;
          ASSERT_TRUE(key(*janela.edtTextoBusca, tecla("Down")));
          for (std::size_t i = 0; i < indice; ++i) {
            ASSERT_TRUE(key(*janela.grdResultados, tecla("Down")));
          }
          ASSERT_TRUE(key(*janela.grdResultados, tecla("Enter")));
        },
        [&](TF_ParametrosVendaDetalhe& e) { expectEm(e, alvo); });
  }
}

TEST_F(BuscaConfiguracaoTest, DisabledSettingsAreListedAsSuch) {
  Configuracao desabilitada{};
  busca(
      [&](TF_ParametrosVendaDetalhe& e) {
        for (const Configuracao& c : catalogoConfiguracoes(e)) {
          if (!c.habilitado && c.visivel && !c.coluna.empty()) {
            desabilitada = c;
            break;
          }
        }
        ASSERT_FALSE(desabilitada.legenda.empty());
        ASSERT_TRUE(ui::input::click(e.Busca->btnBuscaConfiguracao));
      },
      [&](TF_BuscaConfiguracao& janela) {
        ASSERT_TRUE(type(*janela.edtTextoBusca, desabilitada.legenda));
        const auto& r = janela.resultados();
        bool achou = false;
        for (std::size_t i = 0; i < r.size(); ++i) {
          if (r[i].controle != desabilitada.controle) continue;
          achou = true;
          auto* linha = dynamic_cast<ui::EditorRow*>(
              janela.findComponent("Resultado" + std::to_string(i + 1)));
          ASSERT_NE(linha, nullptr);
          EXPECT_EQ(linha->displayText(), desabilitada.lugar + TF_BuscaConfiguracao::kDesabilitada);
          EXPECT_FALSE(linha->editing());
          EXPECT_EQ(linha->fontColor(), ui::Color::GrayText);
          janela.grdResultados->setFocusedRow(linha);
        }
        EXPECT_TRUE(achou);
        ASSERT_TRUE(ui::input::doubleClick(*janela.grdResultados));
      },
      [&](TF_ParametrosVendaDetalhe& e) {
        // Its tab is shown; a disabled control cannot take the focus.
        for (ui::Control* p = desabilitada.controle; p; p = p->parent()) {
          if (auto* aba = dynamic_cast<ui::TabSheet*>(p)) {
            EXPECT_EQ(aba->pageControl()->activePage(), aba);
          }
        }
        EXPECT_NE(e.activeControl(), desabilitada.controle);
      });
}

// The toolbar box: Enter opens the window with what was typed; no match keeps it open and
// says so; Esc closes it and the focus stays where it was.
TEST_F(BuscaConfiguracaoTest, TheToolbarBoxOpensTheSearchWithItsText) {
  busca(
      [](TF_ParametrosVendaDetalhe& e) {
        ASSERT_TRUE(type(e.Busca->edtBuscaConfiguracao, "xyzzy"));
        ASSERT_TRUE(key(e.Busca->edtBuscaConfiguracao, tecla("Enter")));
      },
      [](TF_BuscaConfiguracao& janela) {
        EXPECT_EQ(janela.edtTextoBusca->text(), "xyzzy");
        EXPECT_TRUE(janela.resultados().empty());
        EXPECT_EQ(janela.lblResultado->caption(), TF_BuscaConfiguracao::kNenhuma);
        ASSERT_TRUE(key(*janela.edtTextoBusca, tecla("Enter")));
        EXPECT_TRUE(janela.isShown());
        ASSERT_TRUE(type(*janela.edtTextoBusca, "modalidade frete padrao"));
        EXPECT_EQ(janela.lblResultado->caption(), "1 configuração encontrada.");
        ASSERT_TRUE(key(*janela.edtTextoBusca, tecla("Esc")));
      },
      [](TF_ParametrosVendaDetalhe& e) {
        EXPECT_EQ(e.activeControl(), &e.Busca->edtBuscaConfiguracao);
        EXPECT_EQ(e.PageControl1->activePage(), e.PageControl1->pages().front());
      });
}

}  // namespace
}  // namespace korva::editor::testing
