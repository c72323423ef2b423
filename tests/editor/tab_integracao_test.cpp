// The integrations tab over the small demo: the pages and fixed lists, the layout visibility
// rule, the toll expense, the API names (the Ravex API with a description of its own), the
// digits-only PGR code, the Safe Trace switch and its client flags, JCOM's stored "0".
// Demo: companies 1 and 3 route with layout 1; company 1 monitors with "P", 3 and 4 with "R";
// expense types 101-103 and 108 are credits, 104-107 debits; APIs 3 (PathFind), 4 (Trafegus)
// and 5 (Ravex 2.0); no client takes part in Safe Trace.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/tab_integracao.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/headless/folder_dialogs.h"
#include "platform/ui/keys.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// Fixture for the integrations tab. It installs scripted folder dialogs for each test and puts the
// previous service back afterwards. It also offers helpers to open a sub-page, close without
// saving, and read which monitoring pages and import-path controls show.
class TabIntegracaoTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The previous folder service is kept so TearDown can reinstall it, leaving later tests with
    // the service they had before.
    pastasAntes_ = ui::sharedFolderDialogs();
    ui::installFolderDialogs(pastas);
  }
  void TearDown() override {
    // Restored before the base teardown, the reverse of the order in SetUp.
    ui::installFolderDialogs(pastasAntes_);
    EditorTest::TearDown();
  }

  // Opens the outer "Integração" page, then `pagina` on the tab's inner control. Failures are only
  // recorded, and the tab is returned anyway.
  TabIntegracao& aba(TF_ParametrosVendaDetalhe& e, const char* pagina) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Integração"));
    EXPECT_TRUE(ui::input::page(*e.tabRoteirizacao->PageControl8, pagina));
    return *e.tabRoteirizacao;
  }
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Closes the editor without saving. "No" is queued only when the record has pending updates or
  // is modified, because only then does closing ask a question.
  void fechaSemGravar(TF_ParametrosVendaDetalhe& e) {
    if (lista->MainTable->updatesPending() || RegistroModificado(lista->MainTable.get())) {
      driver->answer(ModalResult::No);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Captions of the visible monitoring sub-pages, in the fixed order Ravex, PathFind, Trafegus,
  // Ravex 2.0.
  static std::vector<std::string> abasVisiveis(TabIntegracao& t) {
    std::vector<std::string> visiveis;
    for (ui::TabSheet* p : {t.tbsRavex, t.tbsPathFind, t.tbsTrafegus, t.tbsRavex2}) {
      if (p->tabVisible()) visiveis.push_back(p->caption());
    }
    return visiveis;
  }
  // The import path's label, edit and button must share one visibility. The label's is returned,
  // and the other two are checked against it.
  static bool importacaoVisivel(TabIntegracao& t) {
    const bool label = t.CaminhoArquivoImportacao->label.visible();
    EXPECT_EQ(t.CaminhoArquivoImportacao->edit.visible(), label);
    EXPECT_EQ(t.CaminhoArquivoImportacao->button.visible(), label);
    return label;
  }

  // Scripted folder dialog: tests queue the folder it answers with and read the start folder of
  // each time it was shown.
  std::shared_ptr<ui::headless::ScriptedFolders> pastas =
      std::make_shared<ui::headless::ScriptedFolders>();

 private:
  std::shared_ptr<ui::FolderDialogService> pastasAntes_;
};

// ---- the tab and its fixed lists

TEST_F(TabIntegracaoTest, TheTabHasItsSixPagesAndTheFixedListsTheirRowsInOrder) {
  // Company 3 routes with layout 1 and monitors with "R", so the two layout lists show
  // "Roteirizador" and "RAVEX 1.0".
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema de Roteirização");
    std::vector<std::string> paginas;
    for (ui::TabSheet* p : t.PageControl8->pages()) paginas.push_back(p->caption());
    EXPECT_EQ(paginas, (std::vector<std::string>{"Sistema de Roteirização", "Sistema Monitoramento",
                                                 "Safe Trace - Garantia Procedência", "JCOM",
                                                 "Integração Pré Cadastro Cliente", "Multi CTe"}));
    EXPECT_EQ(t.cbxLayoutIntegracao->listItems(),
              (std::vector<std::string>{"Roteirizador", "Roteirizador Visilog", "Pathfind",
                                        "Ravex 2.0", "Roadnet"}));
    EXPECT_EQ(t.cmbDistribuicao->listItems(),
              (std::vector<std::string>{"Distribuição", "Distribuição com gerenciamento de risco",
                                        "Transfência", "Transferência com gerenciamento de risco",
                                        "Apenas gerenciamento de risco"}));
    // The monitoring list is sorted before comparing, so only its items are checked, not their
    // order.
    std::vector<std::string> monitoramento = t.cmbLayoutIntegracao->listItems();
    std::sort(monitoramento.begin(), monitoramento.end());
    EXPECT_EQ(monitoramento,
              (std::vector<std::string>{"PATHFIND", "RAVEX 1.0", "Ravex 2.0", "TRAFEGUS"}));
    // The stored layouts show by their texts.
    EXPECT_EQ(t.cbxLayoutIntegracao->text(), "Roteirizador");
    EXPECT_EQ(t.cmbLayoutIntegracao->text(), "RAVEX 1.0");
    fechaSemGravar(e);
  });
}

// ---- layout visibility rule

TEST_F(TabIntegracaoTest, TheRoutingLayoutShowsItsPanels) {
  // One row per routing layout, giving which of five panels it shows.
  struct Caso {
    const char* layout;  // nullptr: no value
    bool webservice, pedagio, apiRavex, exportacao, coordenadas;
  };
  // Only Visilog shows the webservice panel. Only Pathfind shows the toll expense and coordinates
  // panels. Only Ravex 2.0 shows the Ravex API and hides the export panel. The last row, with no
  // value, shows what Roteirizador and Roadnet show.
  const std::vector<Caso> casos = {
      {"Roteirizador", false, false, false, true, false},
      {"Roteirizador Visilog", true, false, false, true, false},
      {"Pathfind", false, true, false, true, true},
      {"Ravex 2.0", false, false, true, false, false},
      {"Roadnet", false, false, false, true, false},
      {nullptr, false, false, false, true, false},
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema de Roteirização");
    // The coordinates box is hidden until a layout asks for it.
    EXPECT_FALSE(t.pnlAtualizaCoordenadasCliente->visible());
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.layout ? c.layout : "(none)");
      if (c.layout) {
        // choose picks the item the way a user would, which runs the list's close-up handler.
        ASSERT_TRUE(ui::input::choose(*t.cbxLayoutIntegracao, c.layout));
      } else {
        // No item stands for NULL, so the column is cleared directly and the close-up handler is
        // called by hand to run the rule.
        campo("LAYOUT_EXPORTACAO_DADOS").setValue(Value());
        t.cbxLayoutIntegracaoCloseUp();
      }
      EXPECT_EQ(t.pnlWebservice->visible(), c.webservice);
      EXPECT_EQ(t.pnlDespesaPedagio->visible(), c.pedagio);
      EXPECT_EQ(t.pnlApiRavex->visible(), c.apiRavex);
      EXPECT_EQ(t.pnlExportacao->visible(), c.exportacao);
      EXPECT_EQ(t.pnlAtualizaCoordenadasCliente->visible(), c.coordenadas);
      // The import-path and order-route panels show for every layout.
      EXPECT_TRUE(t.pnlCaminhoImportacao->visible());
      EXPECT_TRUE(t.pnlRotaPedido->visible());
    }
    fechaSemGravar(e);
  });
}

TEST_F(TabIntegracaoTest, TheImportPathFollowsRavexMonitoringAndOnlyIt) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema Monitoramento");
    // Stored "R" with routing layout 1.
    EXPECT_EQ(abasVisiveis(t), std::vector<std::string>{"Ravex 1.0"});
    EXPECT_TRUE(importacaoVisivel(t));

    ASSERT_TRUE(ui::input::page(*t.PageControl8, "Sistema de Roteirização"));
    // Roadnet hides the import path even though monitoring is still "R".
    ASSERT_TRUE(ui::input::choose(*t.cbxLayoutIntegracao, "Roadnet"));
    EXPECT_FALSE(importacaoVisivel(t));

    // "P" shows its own page and leaves the import path as "R" left it.
    ASSERT_TRUE(ui::input::page(*t.PageControl8, "Sistema Monitoramento"));
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "PATHFIND"));
    EXPECT_EQ(abasVisiveis(t), std::vector<std::string>{"PathFind"});
    EXPECT_EQ(t.pgcLayoutIntegracao->activePage(), t.tbsPathFind);
    ASSERT_TRUE(ui::input::page(*t.PageControl8, "Sistema de Roteirização"));
    ASSERT_TRUE(ui::input::choose(*t.cbxLayoutIntegracao, "Roteirizador"));
    // Back on Roteirizador, but with monitoring "P" the path stays hidden.
    EXPECT_FALSE(importacaoVisivel(t));

    ASSERT_TRUE(ui::input::page(*t.PageControl8, "Sistema Monitoramento"));
    // Each monitoring text shows only its own sub-page. The last one, RAVEX 1.0, brings back "R".
    for (const auto& [texto, pagina] : std::vector<std::pair<const char*, const char*>>{
             {"TRAFEGUS", "Trafegus"}, {"Ravex 2.0", "Ravex 2.0"}, {"RAVEX 1.0", "Ravex 1.0"}}) {
      ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, texto));
      EXPECT_EQ(abasVisiveis(t), std::vector<std::string>{pagina});
    }
    // "R" together with Roteirizador shows the path again.
    EXPECT_TRUE(importacaoVisivel(t));

    // Showing the page again applies the rule with what the record holds now.
    campo("LAYOUT_INTEGRACAO").setValue(Value("T"));
    // Leaving for another page and coming back runs the rule on show.
    ASSERT_TRUE(ui::input::page(*t.PageControl8, "JCOM"));
    ASSERT_TRUE(ui::input::page(*t.PageControl8, "Sistema Monitoramento"));
    EXPECT_EQ(abasVisiveis(t), std::vector<std::string>{"Trafegus"});
    fechaSemGravar(e);
  });
}

TEST_F(TabIntegracaoTest, AMonitoringLayoutWithoutValueLeavesTheSubPagesAsTheyWere) {
  // Monitoring layout NULL, routing layout 5.
  altera(3, "LAYOUT_INTEGRACAO = NULL, LAYOUT_EXPORTACAO_DADOS = 5");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema Monitoramento");
    // With no monitoring layout stored, the show makes every sub-page visible, and the import path
    // shows too.
    EXPECT_EQ(abasVisiveis(t),
              (std::vector<std::string>{"Ravex 1.0", "PathFind", "Trafegus", "Ravex 2.0"}));
    EXPECT_TRUE(importacaoVisivel(t));
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "TRAFEGUS"));
    campo("LAYOUT_INTEGRACAO").setValue(Value());
    // The close-up handler run by hand with a NULL value leaves the sub-pages as TRAFEGUS set
    // them.
    t.cbxLayoutIntegracaoCloseUp();
    EXPECT_EQ(abasVisiveis(t), std::vector<std::string>{"Trafegus"});
    fechaSemGravar(e);
  });
}

TEST_F(TabIntegracaoTest, TheInvoicingDefaultFreightListAndTheMonitoringTypeRunTheLayoutRule) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = *e.tabRoteirizacao;
    // Changed behind the lists' backs: only a close-up shows the new layout.
    campo("LAYOUT_EXPORTACAO_DADOS").setValue(Value(4));
    // Layout 4 is not applied yet, so the export panel still shows as layout 1 left it.
    EXPECT_TRUE(t.pnlExportacao->visible());
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Faturamento"));
    // The freight-modality list sits on the "Faturamento" page and is found by component name.
    ui::DBLookupComboBox& modalidade =
        *dynamic_cast<ui::DBLookupComboBox*>(e.findComponent("dblkModalidadeFrete"));
    ASSERT_FALSE(modalidade.listItems().empty());
    // A user pick in this list also runs the layout rule. Layout 4 then hides the export panel and
    // shows the Ravex API.
    modalidade.userSelect(0);
    EXPECT_FALSE(t.pnlExportacao->visible());
    EXPECT_TRUE(t.pnlApiRavex->visible());

    // Layout 2 is applied this time through the monitoring-type list, and it shows the webservice
    // panel.
    campo("LAYOUT_EXPORTACAO_DADOS").setValue(Value(2));
    aba(e, "Sistema Monitoramento");
    ASSERT_TRUE(ui::input::choose(*t.cmbDistribuicao, "Transfência"));
    // The "Transfência" item is stored as the code TRF.
    EXPECT_EQ(campo("TIPO_MONITORAMENTO").asText(), "TRF");
    EXPECT_TRUE(t.pnlWebservice->visible());
    fechaSemGravar(e);
  });
}

// ---- "Despesa Pedágio"

TEST_F(TabIntegracaoTest, TheTollExpenseTakesCreditTypesOnlyWithTheirKey) {
  // Per typed expense type: the warning expected (or none), and the description and key the record
  // holds afterwards.
  struct Caso {
    const char* digitado;
    const char* mensagem;
    Value descricao, chave;
  };
  // 999 is unknown and 104 is a debit: both warn, keep the focus, and clear description and key.
  // 101, a credit, writes "Pedágio" and key 1. An empty code clears both without a message.
  const std::vector<Caso> casos = {
      {"999", "Tipo Despesa inválido ou não cadastrado.", Value(), Value()},
      {"104", "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.", Value(),
       Value()},
      {"101", nullptr, Value("Pedágio"), Value(1)},
      {"", nullptr, Value(), Value()},
  };
  // Layout 3 shows the toll expense panel, as Pathfind does in the panel test.
  altera(3, "LAYOUT_EXPORTACAO_DADOS = 3");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema de Roteirização");
    CodeField& f = *t.DespesaPedagio;
    ASSERT_TRUE(t.pnlDespesaPedagio->visible());
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.digitado);
      // Stale values are written before each case, so every row shows what it writes or clears.
      campo("DESCRICAO_DESPESA_PEDAGIO").setValue(Value("anterior"));
      campo("ID_TIPO_DESPESA_PEDAGIO").setValue(Value(99));
      const std::size_t antes = driver->messages().size();
      ASSERT_TRUE(ui::input::type(f.edit, c.digitado));
      if (c.mensagem) driver->answer(ModalResult::OK);
      EXPECT_EQ(ui::input::leave(f.edit), c.mensagem == nullptr);
      if (c.mensagem) {
        ASSERT_EQ(driver->messages().size(), antes + 1);
        EXPECT_EQ(mensagem().text, c.mensagem);
        // Both refusals use a warning icon.
        EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
        EXPECT_TRUE(f.edit.focused());
      } else {
        EXPECT_EQ(driver->messages().size(), antes);
      }
      EXPECT_EQ(campo("DESCRICAO_DESPESA_PEDAGIO").value(), c.descricao);
      EXPECT_EQ(campo("ID_TIPO_DESPESA_PEDAGIO").value(), c.chave);
    }
    fechaSemGravar(e);
  });
}

// ---- API names

TEST_F(TabIntegracaoTest, TheRavexApiHasItsOwnNameAndLeavesTheTrafegusOneAlone) {
  // Ravex API 5 and Trafegus API 4 are stored side by side.
  altera(3, "ID_API_RAVEX = 5, ID_API_CARGA_TRAFEGUS = 4");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema Monitoramento");
    // Read by the list: each label shows its own API.
    EXPECT_EQ(campo("DSC_API_RAVEX").asText(), "Ravex 2.0 - Roteirização");
    EXPECT_EQ(campo("DSC_API_CARGA_TRAFEGUS").asText(), "Trafegus - Monitoramento");

    // The Ravex 2.0 monitoring layout shows the ApiRavex2 field, whose button opens the API
    // search.
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "Ravex 2.0"));
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 0);  // "Iniciado"
      ASSERT_TRUE(pesquisa().Query1->locate("Código", Value(3)));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // Picking API 3 writes its id and name into the Ravex columns and the ApiRavex label, while
    // the Trafegus columns keep 4 and its name.
    ASSERT_TRUE(ui::input::click(t.ApiRavex2->button));
    EXPECT_EQ(campo("ID_API_RAVEX").asFloat(), 3);
    EXPECT_EQ(campo("DSC_API_RAVEX").asText(), "PathFind - Cargas");
    EXPECT_EQ(t.ApiRavex->description.text(), "PathFind - Cargas");
    EXPECT_EQ(campo("ID_API_CARGA_TRAFEGUS").asFloat(), 4);
    EXPECT_EQ(campo("DSC_API_CARGA_TRAFEGUS").asText(), "Trafegus - Monitoramento");

    // No F3 on the Ravex fields; an unknown id empties the name without a message.
    ASSERT_TRUE(ui::input::key(t.ApiRavex2->edit, {ui::keys::F3}));
    // 999 is not an API: leave succeeds with no message, and the name is emptied.
    ASSERT_TRUE(ui::input::type(t.ApiRavex2->edit, "999"));
    EXPECT_TRUE(ui::input::leave(t.ApiRavex2->edit));
    EXPECT_TRUE(campo("DSC_API_RAVEX").isNull());
    // An empty id changes nothing.
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "TRAFEGUS"));
    // A marker name that the empty id below must leave in place.
    campo("DSC_API_CARGA_TRAFEGUS").setValue(Value("mantida"));
    ASSERT_TRUE(ui::input::type(t.ApiTrafegus->edit, ""));
    EXPECT_TRUE(ui::input::leave(t.ApiTrafegus->edit));
    EXPECT_EQ(campo("DSC_API_CARGA_TRAFEGUS").asText(), "mantida");
    EXPECT_TRUE(driver->messages().empty());

    // Trafegus id 3 is typed here, and the save stores it, as the check after closing shows.
    ASSERT_TRUE(ui::input::type(t.ApiTrafegus->edit, "3"));
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "Ravex 2.0"));
    ASSERT_TRUE(ui::input::type(t.ApiRavex2->edit, "5"));
    ASSERT_TRUE(ui::input::leave(t.ApiRavex2->edit));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // After the save, Ravex keeps 5 and Trafegus stores 3.
  EXPECT_EQ(armazenado("ID_API_RAVEX", 3), Value(5));
  EXPECT_EQ(armazenado("ID_API_CARGA_TRAFEGUS", 3), Value(3));
  // Reopened, each label shows its own API again.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema de Roteirização");
    // Each label shows its own API: Ravex 5's name, and for Trafegus id 3 the PathFind name.
    EXPECT_EQ(t.ApiRavex->description.text(), "Ravex 2.0 - Roteirização");
    EXPECT_EQ(t.ApiTrafegus->description.text(), "PathFind - Cargas");
    fechaSemGravar(e);
  });
}

// ---- "Código PGR Padrão"

TEST_F(TabIntegracaoTest, ThePgrCodeTakesDigitsTypedOrPastedAndNothingElse) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema Monitoramento");
    ASSERT_TRUE(ui::input::choose(*t.cmbLayoutIntegracao, "TRAFEGUS"));
    DigitsEdit& pgr = *t.dbCodigoPGR_Padrao;
    // Typed text keeps only its digits, so "12a-3 " becomes "123".
    ASSERT_TRUE(ui::input::type(pgr, "12a-3 "));
    EXPECT_EQ(pgr.text(), "123");
    // The clipboard keys and backspace are not dropped.
    for (char32_t controle : {char32_t(3), char32_t(22), char32_t(24)}) {
      // onKeyPress takes the key by reference, so a copy is passed and then checked unchanged. The
      // three control characters are the clipboard keys.
      char32_t key = controle;
      pgr.onKeyPress(pgr, key);
      EXPECT_EQ(key, controle);
    }
    // Backspace still deletes, turning "123" into "12".
    ASSERT_TRUE(ui::input::key(pgr, {ui::keys::Back}));
    EXPECT_EQ(pgr.text(), "12");

    // Caret at the end, so setSelText appends.
    pgr.setSelStart(pgr.text().size());
    // "45" is all digits and is taken.
    pgr.setSelText("45");
    EXPECT_EQ(pgr.text(), "1245");
    // Text with any non-digit is refused as a whole: "6x" and " 7" leave "1245" unchanged.
    pgr.setSelText("6x");
    EXPECT_EQ(pgr.text(), "1245");
    pgr.setSelText(" 7");
    EXPECT_EQ(pgr.text(), "1245");
    ASSERT_TRUE(ui::input::leave(pgr));
    // Leaving writes the filtered text to the column.
    EXPECT_EQ(campo("CODIGO_PGR_PADRAO").asText(), "1245");
    fechaSemGravar(e);
  });
}

// ---- folders

TEST_F(TabIntegracaoTest, TheThreeFolderButtonsStoreTheChosenFolderOnlyWhileEditing) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Sistema de Roteirização");
    // Each folder field paired with the record column it writes.
    struct Pasta {
      FolderField* campo;
      const char* coluna;
    };
    const std::vector<Pasta> pastasDoTab = {
        {t.CaminhoArquivoExportacao.get(), "CAMINHO_GRAVACAO_ARQUIVO_EXP"},
        {t.CaminhoArquivoImportacao.get(), "CAMINHO_IMP_PED_ROTEIRIZADOR"},
        {t.CaminhoExportacaoXml.get(), "CAMINHO_EXPORTACAO_XML"},
    };
    for (const Pasta& p : pastasDoTab) {
      SCOPED_TRACE(p.coluna);
      // The edits are read-only; only the button, or a key press (below), changes the folder.
      EXPECT_TRUE(p.campo->edit.readOnly());
      // The XML export path lives on the monitoring page; the other two are on the routing page.
      ASSERT_TRUE(ui::input::page(*t.PageControl8, p.campo == t.CaminhoExportacaoXml.get()
                                                       ? "Sistema Monitoramento"
                                                       : "Sistema de Roteirização"));
      // Stored with spaces around it, so the check below shows the dialog opens at the trimmed
      // folder.
      campo(p.coluna).setValue(Value("  /srv/antes  "));
      // Answer queued for the next dialog.
      pastas->answer("/srv/escolhida");
      ASSERT_TRUE(ui::input::click(p.campo->button));
      ASSERT_FALSE(pastas->shown().empty());
      EXPECT_EQ(pastas->shown().back().start, "/srv/antes");
      EXPECT_EQ(campo(p.coluna).asText(), "/srv/escolhida");
      // nullopt stands for a cancelled dialog, which must leave the chosen folder in place.
      pastas->answer(std::nullopt);
      ASSERT_TRUE(ui::input::click(p.campo->button));
      EXPECT_EQ(campo(p.coluna).asText(), "/srv/escolhida");
    }
    // Any key in the Ravex export path opens its dialog.
    const std::size_t abertos = pastas->shown().size();
    pastas->answer("/srv/por-tecla");
    // Any key, here 'A', opens the dialog instead of typing.
    ASSERT_TRUE(ui::input::key(t.CaminhoExportacaoXml->edit, {U'A'}));
    EXPECT_EQ(pastas->shown().size(), abertos + 1);
    EXPECT_EQ(campo("CAMINHO_EXPORTACAO_XML").asText(), "/srv/por-tecla");

    // Not editing: no dialog.
    lista->MainTable->cancel();
    const std::size_t antes = pastas->shown().size();
    ASSERT_TRUE(ui::input::click(t.CaminhoExportacaoXml->button));
    // Once the table is no longer editing, the button opens no dialog.
    EXPECT_EQ(pastas->shown().size(), antes);
    fechaSemGravar(e);
  });
}

// ---- Safe Trace

TEST_F(TabIntegracaoTest, TheSafeTraceSwitchSetsLooksOnShowAndClickAndChangesNoColumn) {
  // Clients 4 and 9 take part, so the grid lists two rows while the switch is on.
  exec("UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE IN (4, 9)");
  // Both stored states, so the click is tested both from off to on and from on to off.
  for (int integra : {0, 1}) {
    SCOPED_TRACE(integra);
    // User and host are stored in both states, to show the switch leaves them alone.
    altera(3, "INTEGRA_SAFE_TRACE = " + std::to_string(integra) +
                  ", USUARIO_SAFE_TRACE = 'u', HOST_SAFE_TRACE = 'h'");
    edita(3, [&](TF_ParametrosVendaDetalhe& e) {
      TabIntegracao& t = aba(e, "Safe Trace - Garantia Procedência");
      // Checks the looks for one state. When off, the six edits are read-only and ButtonFace. When
      // on, they are editable and Window. The auto-text and client buttons are enabled only when
      // on, and the grid lists two clients when on and none when off.
      auto confere = [&](bool ligado) {
        for (ui::Control* c : std::vector<ui::Control*>{
                 t.edtHostSafeTrace, &t.UrlSafeTrace->edit, t.edtUsuarioSafeTrace,
                 &t.SenhaSafeTrace->edit, &t.DestinatarioSafeTrace->edit,
                 &t.AutoTextoSafeTrace->edit}) {
          SCOPED_TRACE(c->name());
          EXPECT_EQ(c->readOnly(), !ligado);
          EXPECT_EQ(c->color(), ligado ? ui::Color::Window : ui::Color::ButtonFace);
        }
        EXPECT_EQ(t.AutoTextoSafeTrace->button.enabled(), ligado);
        EXPECT_EQ(t.btnIncluirClienteSafeTrace->enabled(), ligado);
        EXPECT_EQ(t.btnExcluirClienteSafeTrace->enabled(), ligado);
        EXPECT_EQ(t.grdClientesSafeTrace->rowCount(), ligado ? 2 : 0);
      };
      confere(integra == 1);
      // The show sets looks only, so the record is unmodified.
      EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));
      // The click flips the switch, and the looks follow the new state.
      ASSERT_TRUE(ui::input::click(*t.ckbRealizaIntegracaoSafeTrace));
      confere(integra == 0);
      // Switching off leaves the columns to the save.
      EXPECT_EQ(campo("USUARIO_SAFE_TRACE").asText(), "u");
      EXPECT_EQ(campo("HOST_SAFE_TRACE").asText(), "h");
      fechaSemGravar(e);
    });
  }
}

TEST_F(TabIntegracaoTest, SafeTraceClientsAreCommittedAtOnceAndSurviveACancelledEdit) {
  altera(3, "INTEGRA_SAFE_TRACE = 1");
  // The client with the first company name, which the search below locates.
  const Value cliente = scalar(
      "SELECT CODIGO_CLIENTE FROM korva_fin.cliente WHERE RAZAO_SOCIAL = "
      "(SELECT MIN(RAZAO_SOCIAL) FROM korva_fin.cliente)");
  ASSERT_FALSE(cliente.isNull());
  // Reads a client's flag straight from the database, to see what has been committed.
  const auto ativo = [&](const Value& c) {
    return scalar("SELECT ATIVO_SAFE_TRACE FROM korva_fin.cliente WHERE CODIGO_CLIENTE = " +
                  c.asText());
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Safe Trace - Garantia Procedência");
    EXPECT_EQ(t.grdClientesSafeTrace->rowCount(), 0);
    // Exclude with no current row does nothing (no question).
    ASSERT_TRUE(ui::input::click(*t.btnExcluirClienteSafeTrace));
    EXPECT_TRUE(driver->messages().empty());

    // Every client is a candidate, since none takes part yet.
    const Value candidatos = scalar("SELECT COUNT(*) FROM korva_fin.cliente");
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 2);  // "Razão Social"
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 1);  // "Finalizado"
      EXPECT_EQ(pesquisa().Query1->recordCount(), candidatos.asFloat());
      ASSERT_TRUE(pesquisa().Query1->locate("Código", cliente));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // The pick is written to the client at once and appears in the grid.
    ASSERT_TRUE(ui::input::click(*t.btnIncluirClienteSafeTrace));
    EXPECT_EQ(t.grdClientesSafeTrace->rowCount(), 1);
    EXPECT_EQ(ativo(cliente), Value(1));
    // No transaction is left open: the change is committed and does not wait for the save.
    EXPECT_FALSE(session->connection().inTransaction());
    // Enrolled clients leave the include list.
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().Query1->recordCount(), candidatos.asFloat() - 1);
      ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
    });
    // Opens the search once more; the handler above checks the count and cancels.
    ASSERT_TRUE(ui::input::click(*t.btnIncluirClienteSafeTrace));
    fechaSemGravar(e);
  });
  // Still 1 after closing without saving, so the include did not depend on the record's save.
  EXPECT_EQ(ativo(cliente), Value(1));

  // Another company lists it too; "Não" keeps it, "Sim" takes it out at once.
  altera(4, "INTEGRA_SAFE_TRACE = 1");
  // Company 4 lists the same client, because the flag lives on the client, not on the parameters
  // record.
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Safe Trace - Garantia Procedência");
    ASSERT_EQ(t.grdClientesSafeTrace->rowCount(), 1);
    // "No" queued for the delete question.
    driver->answer(ModalResult::No);
    // The click's result is not asserted; what matters is the question asked and the client kept.
    ui::input::click(*t.btnExcluirClienteSafeTrace);
    EXPECT_EQ(mensagem().text, "Deseja excluir o Cliente selecionado?");
    EXPECT_EQ(ativo(cliente), Value(1));
    // "Yes" removes the client from the grid and clears its flag in the database at once.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.btnExcluirClienteSafeTrace));
    EXPECT_EQ(t.grdClientesSafeTrace->rowCount(), 0);
    EXPECT_EQ(ativo(cliente), Value(0));
    fechaSemGravar(e);
  });
}

// Same fixture, but the session user is "consulta", the user the test below treats as lacking
// update permission.
class TabIntegracaoConsultaTest : public TabIntegracaoTest {
 protected:
  TabIntegracaoConsultaTest() { usuario = "consulta"; }
};

TEST_F(TabIntegracaoConsultaTest, AUserWithoutUpdatePermissionChangesNoSafeTraceClient) {
  // One enrolled client and Safe Trace on for company 1, written straight to the tables.
  exec("UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE = 4");
  exec("UPDATE korva_ven.parametros SET INTEGRA_SAFE_TRACE = 1 WHERE CODIGO_EMPRESA = 1");
  // The list's search handler runs before editing, after the direct updates.
  lista->btnLocalizaClick(*lista);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "Safe Trace - Garantia Procedência");
    EXPECT_EQ(t.grdClientesSafeTrace->rowCount(), 1);
    // Even with the switch on, both buttons stay disabled for this user.
    EXPECT_FALSE(t.btnIncluirClienteSafeTrace->enabled());
    EXPECT_FALSE(t.btnExcluirClienteSafeTrace->enabled());
    // A rule run again (as the show does) does not unlock them.
    t.RegraSafeTrace(true);
    EXPECT_FALSE(t.btnIncluirClienteSafeTrace->enabled());
    EXPECT_FALSE(t.btnExcluirClienteSafeTrace->enabled());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Still exactly one enrolled client after closing.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_fin.cliente WHERE ATIVO_SAFE_TRACE = 1"), Value(1));
}

// ---- JCOM

TEST_F(TabIntegracaoTest, JcomClientIntegrationShowsNoItemForTheStoredZeroAndKeepsIt) {
  // The stored "0" matches no radio item.
  altera(3, "INTEGRACAO_CLIENTE_JCOM = '0'");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "JCOM");
    // -1 means no item is selected.
    EXPECT_EQ(t.rgIntegracaoClienteJCOM->itemIndex(), -1);
    // Changing another field modifies the record, so the save below writes it.
    ASSERT_TRUE(ui::input::click(*t.chkAgrupaPedidosJCOM));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // The save keeps "0" as stored, since no item was chosen.
  EXPECT_EQ(armazenado("INTEGRACAO_CLIENTE_JCOM", 3), Value("0"));
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = aba(e, "JCOM");
    // Choosing this item stores "E".
    ASSERT_TRUE(ui::input::choose(*t.rgIntegracaoClienteJCOM, "Integrar direto na Entidade"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("INTEGRACAO_CLIENTE_JCOM", 3), Value("E"));
}

}  // namespace
}  // namespace korva::editor::testing

namespace korva::editor::testing {
namespace {

// ---- "Integração Pré Cadastro Cliente"
// Demo: client types 1-6 (2 has no channel rows and its own channel 1; 1 has rows for service
// types 2 (channel 2) and 3; 6 only for 3 (channel 4)); service types 1-3 have items, 4 none.
// Every record holds client type 1 and service type 1.

class PreCadastroTest : public TabIntegracaoTest {
 protected:
  // Opens the pre-registration sub-page.
  TabIntegracao& preCadastro(TF_ParametrosVendaDetalhe& e) {
    return aba(e, "Integração Pré Cadastro Cliente");
  }
  // Types the code and leaves; `texto` is the message expected (answered OK), or none.
  bool digita(CodeField& f, const std::string& codigo, const char* texto = nullptr) {
    // Messages counted first, so exactly one new message is expected when `texto` is given, and
    // none otherwise.
    const std::size_t antes = driver->messages().size();
    EXPECT_TRUE(ui::input::type(f.edit, codigo));
    // OK is queued before leaving, because the message box opens during leave.
    if (texto) driver->answer(ModalResult::OK);
    const bool saiu = ui::input::leave(f.edit);
    if (texto) {
      EXPECT_EQ(driver->messages().size(), antes + 1);
      // Guarded so mensagem() is read only when a new message exists, even if the count check
      // above failed.
      if (driver->messages().size() > antes) {
        EXPECT_EQ(mensagem().text, texto);
      }
    } else {
      EXPECT_EQ(driver->messages().size(), antes);
    }
    return saiu;
  }
};

TEST_F(PreCadastroTest, TheSalesChannelComesFromTheClientTypeAndTheServiceType) {
  struct Caso {
    const char *tipoCliente, *atendimento;
    Value canal;
    const char* descricao;
  };
  // Client type 1 has a row for service type 2 (channel 2) and none for service type 1, so the
  // last case has no channel.
  const std::vector<Caso> casos = {
      {"2", "1", Value(1), "Varejo"},       // no channel rows: the type's own channel
      {"6", "1", Value(), nullptr},         // rows only for other service types: none
      {"6", "3", Value(4), "Key Account"},  // the row of the service type
      {"1", "2", Value(2), "Atacado"},      //
      {"1", "1", Value(), nullptr},         //
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.tipoCliente) + "/" + c.atendimento);
      // The service type is emptied first, so the client type is typed without one and the channel
      // starts empty.
      EXPECT_TRUE(digita(*t.TipoAtendimento, ""));
      EXPECT_TRUE(campo("ID_CANAL_VENDAS").isNull());
      EXPECT_TRUE(digita(*t.TipoCliente, c.tipoCliente));
      EXPECT_TRUE(digita(*t.TipoAtendimento, c.atendimento));
      EXPECT_EQ(campo("ID_CANAL_VENDAS").value(), c.canal);
      EXPECT_EQ(t.lblCanalVendas->text(), c.descricao ? c.descricao : "");
    }
    // With a service type, the client type derives the channel itself.
    EXPECT_TRUE(digita(*t.TipoCliente, "2"));
    // Service type 1 is still set from the last case. Type 2 has no channel rows, so its own
    // channel 1 is written.
    EXPECT_EQ(campo("ID_CANAL_VENDAS").value(), Value(1));
    fechaSemGravar(e);
  });
}

TEST_F(PreCadastroTest, TheServiceTypeCopiesItsItemsAndRefusesWhatItCannotRead) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    // Service type 2 copies its items: floor area 2, employees 1, levels 2, BANDEJADO "0", and
    // their descriptions.
    EXPECT_TRUE(digita(*t.TipoAtendimento, "2"));
    EXPECT_EQ(campo("DESCRICAO_TIPO_ATENDIMENTO").asText(), "Televendas");
    EXPECT_EQ(campo("ID_CLIENTE_METRAGEM").value(), Value(2));
    EXPECT_EQ(campo("ID_CLIENTE_FUNCIONARIOS").value(), Value(1));
    EXPECT_EQ(campo("ID_CLIENTE_NIVEIS").value(), Value(2));
    EXPECT_EQ(campo("BANDEJADO").asText(), "0");
    EXPECT_EQ(campo("DESCRICAO_CLIENTE_METRAGEM").asText(), "De 101 a 300 m²");
    EXPECT_EQ(campo("DESCRICAO_CLIENTE_FUNCIONARIO").asText(), "Até 5 funcionários");
    EXPECT_EQ(campo("DESCRICAO_NIVEIS").asText(), "Prata");
    // BANDEJADO "0" selects the first radio item.
    EXPECT_EQ(t.rgBandejado->itemIndex(), 0);

    // A floor area the service type does not list is refused.
    EXPECT_FALSE(
        digita(*t.Metragem, "4", "Metragem Cliente não Cadastrada para este Tipo de Atendimento!"));
    // The refusal keeps the focus; 2, which the service type lists, passes.
    EXPECT_TRUE(t.Metragem->edit.focused());
    EXPECT_TRUE(digita(*t.Metragem, "2"));

    // Unknown, or without items: refused, and refused again when left a second time.
    for (const auto& [codigo, texto] : std::vector<std::pair<const char*, const char*>>{
             {"99", "Tipo Atendimento não Cadastrado!"},
             {"4", "Itens do Tipo de Atendimento não Cadastrado!"}}) {
      SCOPED_TRACE(codigo);
      EXPECT_FALSE(digita(*t.TipoAtendimento, codigo, texto));
      EXPECT_TRUE(t.TipoAtendimento->edit.focused());
      // Leaving a second time runs the check again; the refused code is not remembered as checked.
      EXPECT_FALSE(digita(*t.TipoAtendimento, codigo, texto));
      // The items copied from service type 2 survive both refusals.
      EXPECT_EQ(campo("ID_CLIENTE_METRAGEM").value(), Value(2));
    }

    // Emptied: items, their descriptions and the channel go.
    campo("ID_CANAL_VENDAS").setValue(Value(2));
    EXPECT_TRUE(digita(*t.TipoAtendimento, ""));
    for (const char* coluna :
         {"ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS", "ID_CANAL_VENDAS",
          "DESCRICAO_CANAL_VENDAS", "DESCRICAO_CLIENTE_METRAGEM", "DESCRICAO_NIVEIS"}) {
      // A cleared column may be NULL or empty text, so either passes.
      EXPECT_TRUE(campo(coluna).isNull() || campo(coluna).asText().empty()) << coluna;
    }
    // The items need a service type, to search and to leave.
    EXPECT_FALSE(digita(*t.Nivel, "1", "É Necessário Informar o Tipo de Atendimento!"));
    EXPECT_TRUE(t.Nivel->edit.focused());
    // OK queued for the message the Funcionarios button shows.
    driver->answer(ModalResult::OK);
    // Nivel is emptied so that leaving it for the button raises no message of its own.
    ASSERT_TRUE(ui::input::type(t.Nivel->edit, ""));
    ui::input::click(t.Funcionarios->button);
    EXPECT_EQ(mensagem().text, "É Necessário Informar o Tipo de Atendimento!");
    // That message sends the focus to the service type.
    EXPECT_TRUE(t.TipoAtendimento->edit.focused());

    // No client type: the service type is refused and the focus goes to the client type.
    EXPECT_TRUE(digita(*t.TipoCliente, ""));
    EXPECT_FALSE(digita(*t.TipoAtendimento, "1", "É Necessário informar o Tipo de Cliente!"));
    EXPECT_TRUE(t.TipoCliente->edit.focused());
    fechaSemGravar(e);
  });
}

TEST_F(PreCadastroTest, TheRememberedTypesBelongToTheOpenRecord) {
  // Company 4 stores types other than the codes company 3 uses, so a valid code remembered in
  // company 3 cannot be taken for company 4's.
  altera(4, "SEQUENCIAL_TIPO_CLIENTE = 3, ID_TIPO_ATENDIMENTO = 3");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    EXPECT_TRUE(digita(*t.TipoCliente, "2"));
    EXPECT_EQ(campo("SEQUENCIAL_TIPO_CLIENTE").value(), Value(2));
    EXPECT_TRUE(digita(*t.TipoAtendimento, "2"));
    // A refused code is checked again each time it is left.
    EXPECT_FALSE(digita(*t.TipoCliente, "99", "Tipo Cliente não Cadastrado!"));
    EXPECT_FALSE(digita(*t.TipoCliente, "99", "Tipo Cliente não Cadastrado!"));
    // The refused code leaves the column at the last accepted type, 2.
    EXPECT_EQ(campo("SEQUENCIAL_TIPO_CLIENTE").value(), Value(2));
    EXPECT_TRUE(digita(*t.TipoCliente, "2"));
    // Leaving the unchanged valid code reads nothing.
    campo("DESCRICAO_TIPO_CLIENTE").setValue(Value("sem leitura"));
    EXPECT_TRUE(digita(*t.TipoCliente, "2"));
    EXPECT_EQ(campo("DESCRICAO_TIPO_CLIENTE").asText(), "sem leitura");
    fechaSemGravar(e);
  });
  // The codes processed in company 3 mean nothing to company 4's record.
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    EXPECT_TRUE(digita(*t.TipoCliente, "2"));
    EXPECT_EQ(campo("SEQUENCIAL_TIPO_CLIENTE").value(), Value(2));
    // Company 4 reads type 2 afresh and writes its description.
    EXPECT_EQ(campo("DESCRICAO_TIPO_CLIENTE").asText(), "Açougue");
    EXPECT_TRUE(digita(*t.TipoAtendimento, "2"));
    EXPECT_EQ(campo("DESCRICAO_TIPO_ATENDIMENTO").asText(), "Televendas");
    EXPECT_EQ(campo("ID_CLIENTE_METRAGEM").value(), Value(2));
    // The save stores both new types for company 4.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("SEQUENCIAL_TIPO_CLIENTE", 4), Value(2));
  EXPECT_EQ(armazenado("ID_TIPO_ATENDIMENTO", 4), Value(2));
}

TEST_F(PreCadastroTest, AgentAndRegionAreReportedButLetTheFocusGo) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    // The demo's region is not one of the agent's: emptied, it is not checked while the agent
    // changes.
    EXPECT_TRUE(digita(*t.RegiaoVenda, ""));
    // The record's agent, typed back below after the unknown one.
    const Value agente = campo("CODIGO_REPRESENTANTE").value();
    // An unknown agent is reported with an error icon, but leave succeeds. The typed code stays,
    // and the name is emptied.
    EXPECT_TRUE(
        digita(*t.Agente, "987654", "ATENÇÃO! Agente não localizado. Por favor verifique."));
    EXPECT_EQ(mensagem().icon, MessageIcon::Error);
    EXPECT_EQ(campo("CODIGO_REPRESENTANTE").asText(), "987654");
    EXPECT_TRUE(campo("NOME_FANTASIA_AGENTE").isNull());
    // Typing the record's agent back reads its name again.
    EXPECT_TRUE(digita(*t.Agente, agente.asText()));
    EXPECT_FALSE(campo("NOME_FANTASIA_AGENTE").isNull());

    // A region of another agent is not found for this one.
    const Value alheia = scalar(
        "SELECT MIN(SEQUENCIAL_REGIAO_VENDA) FROM korva_fin.regiao_venda R WHERE NOT EXISTS "
        "(SELECT 1 FROM korva_fin.regiao_representante RR WHERE RR.SEQUENCIAL_REGIAO_VENDA = "
        "R.SEQUENCIAL_REGIAO_VENDA AND RR.CODIGO_REPRESENTANTE = " +
        agente.asText() + ")");
    // The demo must hold a region that is not linked to this agent.
    ASSERT_FALSE(alheia.isNull());
    // That region is reported and leave still succeeds. The code stays, and the description is
    // emptied.
    EXPECT_TRUE(digita(*t.RegiaoVenda, alheia.asText(),
                       "ATENÇÃO! Região de Venda não localizado. Por favor verifique."));
    EXPECT_TRUE(campo("DESCRICAO_REGIAO_VENDA").isNull());
    EXPECT_EQ(campo("SEQUENCIAL_REGIAO_VENDA").asText(), alheia.asText());
    // Lowest region linked to the agent, which must be found.
    const Value propria = scalar(
        "SELECT MIN(SEQUENCIAL_REGIAO_VENDA) FROM korva_fin.regiao_representante WHERE "
        "CODIGO_REPRESENTANTE = " +
        agente.asText());
    EXPECT_TRUE(digita(*t.RegiaoVenda, propria.asText()));
    EXPECT_FALSE(campo("DESCRICAO_REGIAO_VENDA").isNull());
    fechaSemGravar(e);
  });
}

TEST_F(PreCadastroTest, TheRegionSearchBindsTheRecordsAgentWhateverTheEditShows) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    const Value agente = campo("CODIGO_REPRESENTANTE").value();
    // Number of regions linked to the record's agent; the search must list exactly that many.
    const Value regioes =
        scalar("SELECT COUNT(*) FROM korva_fin.regiao_representante WHERE CODIGO_REPRESENTANTE = " +
               agente.asText());
    ASSERT_GT(regioes.asFloat(), 0);
    // Region emptied first.
    EXPECT_TRUE(digita(*t.RegiaoVenda, ""));
    // Text that is not a number never reaches the statement.
    t.Agente->edit.setText("0 OR 1=1");
    // The search still lists the record's agent's regions, since it binds the CODIGO_REPRESENTANTE
    // column and not the edit's text.
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().Query1->recordCount(), regioes.asFloat());
      ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
    });
    ASSERT_TRUE(ui::input::click(t.RegiaoVenda->button));
    // No agent: agent 0, which has no region.
    campo("CODIGO_REPRESENTANTE").setValue(Value());
    driver->inModal([&](ui::Form&) {
      // With no agent the search binds 0 and lists nothing.
      EXPECT_EQ(pesquisa().Query1->recordCount(), 0);
      ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
    });
    ASSERT_TRUE(ui::input::click(t.RegiaoVenda->button));
    fechaSemGravar(e);
  });
}

TEST_F(PreCadastroTest, AUserWhoMayNotSeeEveryRegionFindsOnlyTheGrantedOnes) {
  // Agent 3 has the regions 31 to 33 of company 3 and 21 of company 2; only 21 is granted.
  exec("UPDATE korva_rh.funcionario SET VISUALIZAR_REGIOES = 0 WHERE USERNAME = 'DEMO'");
  // Region 21 is granted to the session user.
  exec(
      "INSERT INTO korva_fin.regiao_usuario (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (21, "
      "'DEMO')");
  // Agent 3 set and the region cleared, so the search and the typed check start from no region.
  altera(3, "CODIGO_REPRESENTANTE = 3, SEQUENCIAL_REGIAO_VENDA = NULL");
  // Four regions are linked to the agent, and the search must show only the granted one.
  ASSERT_EQ(scalar("SELECT COUNT(*) FROM korva_fin.regiao_representante WHERE "
                   "CODIGO_REPRESENTANTE = 3"),
            Value(4));
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = preCadastro(e);
    driver->inModal([&](ui::Form&) {
      // Only region 21 is listed.
      EXPECT_EQ(pesquisa().Query1->recordCount(), 1);
      EXPECT_EQ(pesquisa().Query1->fieldByName("Região").asFloat(), 21);
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(t.RegiaoVenda->button));
    EXPECT_EQ(campo("SEQUENCIAL_REGIAO_VENDA").asFloat(), 21);
    EXPECT_FALSE(campo("DESCRICAO_REGIAO_VENDA").isNull());
    // 31 is the agent's but not granted: it is reported, and the focus is released.
    EXPECT_TRUE(digita(*t.RegiaoVenda, "31",
                       "ATENÇÃO! Região de Venda não localizado. Por favor verifique."));
    EXPECT_TRUE(digita(*t.RegiaoVenda, ""));
    fechaSemGravar(e);
  });
}

}  // namespace
}  // namespace korva::editor::testing

namespace korva::editor::testing {
namespace {

// ---- "Multi CTe"
// Demo: head offices 1 and 4 keep a chart each with the same numbers (company 3 is a branch of
// 1); 310202 has cost centres and two linked objects, 210201 no cost centre; the unified chart
// is on. The session's company is 1.

constexpr const char* kContaNaoEncontrada = "Conta Contábil não encontrada, por favor, verifique";

// Fixture for the Multi CTe page. It builds on PreCadastroTest to reuse digita.
class MultiCTeTest : public PreCadastroTest {
 protected:
  TabIntegracao& multi(TF_ParametrosVendaDetalhe& e) { return aba(e, "Multi CTe"); }
  // Switches the integration on for `empresa` with both categories, branch code 101, API 6 and
  // account `conta`, and clears the cost object. `conta` is spliced into the SQL, so "NULL" clears
  // the account.
  void ligaMultiCTe(int empresa, const std::string& conta) {
    altera(empresa,
           "ATIVAR_INTEGRACAO_MULTI_CTE = 1, MULTICTE_CATEGORIA = 3, MULTICTE_COMP_CATEGORIA = 5, "
           "CODIGO_FILIAL_INTEG_MULTI_CTE = 101, ID_INTEGRACAO_API_MULTI_CTE = 6, "
           "MULTICTE_CONTA_CONTABIL = " +
               conta + ", MULTICTE_OBJETO_CUSTO = NULL");
  }
};

TEST_F(MultiCTeTest, AnAccountIsLookedUpInTheRecordsCompanyNotTheSessions) {
  // 310201 is usable in company 1's chart only.
  exec(
      "UPDATE korva_fis.conta_contabil SET ATIVA = 0 WHERE CODIGO_EMPRESA = 4 AND CONTA = "
      "310201");
  // Company 4 starts with account 210201.
  ligaMultiCTe(4, "210201");
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = multi(e);
    // 310201 is inactive in company 4's chart, though active in the session's company 1, and is
    // refused. The code stays in the record, and the description stays empty.
    EXPECT_FALSE(digita(*t.ContaMultiCTe, "310201", kContaNaoEncontrada));
    EXPECT_TRUE(t.ContaMultiCTe->edit.focused());
    EXPECT_EQ(campo("MULTICTE_CONTA_CONTABIL").asText(), "310201");
    EXPECT_TRUE(campo("DESCR_CONTA_CONTABIL_MC").isNull());
    // Its search lists the record's company's accounts: 310201 is not among them.
    driver->inModal([&](ui::Form&) {
      // The search lists company 4's usable accounts only.
      EXPECT_FALSE(pesquisa().Query1->locate("Conta", Value(310201)));
      EXPECT_TRUE(pesquisa().Query1->locate("Conta", Value(210201)));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // The pick writes 210201 and reads its description.
    ASSERT_TRUE(ui::input::click(t.ContaMultiCTe->button));
    EXPECT_EQ(campo("MULTICTE_CONTA_CONTABIL").asFloat(), 210201);
    EXPECT_FALSE(campo("DESCR_CONTA_CONTABIL_MC").isNull());

    // The save refuses it too, however it got into the record.
    ASSERT_TRUE(ui::input::focus(*t.edtCodigoFilialIntegracaoMultiCTe));
    // Written straight to the column, skipping the exit check.
    campo("MULTICTE_CONTA_CONTABIL").setValue(Value(310201));
    const std::size_t antes = driver->messages().size();
    driver->answer(ModalResult::OK);
    // The result is not asserted; the message count shows the save stopped with one message.
    ui::input::click(*e.B_Grava);
    ASSERT_EQ(driver->messages().size(), antes + 1);
    EXPECT_EQ(mensagem().text, kContaNaoEncontrada);
    // The refusal puts the focus back in the account edit and keeps the editor open.
    EXPECT_TRUE(t.ContaMultiCTe->edit.focused());
    EXPECT_TRUE(e.isShown());
    EXPECT_TRUE(digita(*t.ContaMultiCTe, "210201"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("MULTICTE_CONTA_CONTABIL", 4), Value(210201));
  // After the save the list can still locate company 4's row.
  EXPECT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(4)));
}

TEST_F(MultiCTeTest, TheSaveRequiresBothCategoriesAndTheAccountsCostObject) {
  // Account 310202 has cost centres and two linked objects, and no cost object is stored.
  ligaMultiCTe(3, "310202");
  // The first category is cleared, so the category check fires first.
  altera(3, "MULTICTE_CATEGORIA = NULL");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = *e.tabRoteirizacao;
    // OK queued for the save's message.
    driver->answer(ModalResult::OK);
    ui::input::click(*e.B_Grava);
    EXPECT_EQ(mensagem().text,
              "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar os "
              "campos \"Categoria CTe\" e \"Categoria CTe Complementar\".");
    // The focus goes to the missing category.
    EXPECT_TRUE(t.CategoriaCTe->edit.focused());
    // With category 3 back, the next save stops on the missing cost object.
    EXPECT_TRUE(digita(*t.CategoriaCTe, "3"));
    driver->answer(ModalResult::OK);
    ui::input::click(*e.B_Grava);
    EXPECT_EQ(mensagem().text,
              "É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\" informada na "
              "aba \"Integração -> Multi CTe\".");
    fechaSemGravar(e);
  });
  // Closed without saving, so the stored category stays NULL.
  EXPECT_TRUE(armazenado("MULTICTE_CATEGORIA", 3).isNull());
}

TEST_F(MultiCTeTest, TheCostObjectFollowsTheAccountWithTheUnifiedChart) {
  // No account at first, so the cost-object button refuses to search.
  ligaMultiCTe(3, "NULL");
  // Objects linked to 310202 in company 1's chart; company 3 is a branch of 1.
  const std::string ligados =
      "SELECT R.CODIGO_OBJETO_CUSTO FROM korva_fis.conta_contabil_objeto_custo R JOIN "
      "korva_fis.conta_contabil CC ON CC.CODIGO_CONTA_CONTABIL = R.CODIGO_CONTA_CONTABIL WHERE "
      "CC.CONTA = 310202 AND CC.CODIGO_EMPRESA = 1";
  // One linked object and one active unlinked object, both needed below.
  const Value ligado = scalar("SELECT MIN(CODIGO_OBJETO_CUSTO) FROM (" + ligados + ")");
  const Value solto = scalar(
      "SELECT MIN(CODIGO_OBJETO_CUSTO) FROM korva_ger.objeto_custo WHERE ATIVO = 1 AND "
      "CODIGO_OBJETO_CUSTO NOT IN (" +
      ligados + ")");
  ASSERT_FALSE(ligado.isNull());
  ASSERT_FALSE(solto.isNull());
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = multi(e);
    driver->answer(ModalResult::OK);
    ui::input::click(t.ObjetoCustoMultiCTe->button);
    // Without an account, the button asks for one.
    EXPECT_EQ(mensagem().text, "Informe o campo \"Conta Contábil\".");

    EXPECT_TRUE(digita(*t.ContaMultiCTe, "310202"));
    // The unlinked object is refused, and its column and description stay empty.
    EXPECT_FALSE(digita(*t.ObjetoCustoMultiCTe, solto.asText(),
                        "O \"Objeto Custo\" informado não pode ser usado para a \"Conta "
                        "Contábil\" informada."));
    EXPECT_TRUE(campo("MULTICTE_OBJETO_CUSTO").isNull());
    EXPECT_TRUE(campo("DESCR_OBJETO_CUSTO_MC").isNull());
    // The search lists the linked objects only; its choice is taken without a second check.
    driver->inModal([&](ui::Form&) {
      // Only the two linked objects are listed.
      EXPECT_EQ(pesquisa().Query1->recordCount(), 2);
      ASSERT_TRUE(pesquisa().Query1->locate("Código", ligado));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(t.ObjetoCustoMultiCTe->button));
    EXPECT_EQ(campo("MULTICTE_OBJETO_CUSTO").asFloat(), ligado.asFloat());
    EXPECT_FALSE(campo("DESCR_OBJETO_CUSTO_MC").isNull());
    EXPECT_TRUE(e.vValidaObjetoCustoDaContaContabil);
    // An account without cost centres allows every active object.
    EXPECT_TRUE(digita(*t.ContaMultiCTe, "210201"));
    // With 210201, which has no cost centre, the unlinked object is accepted and stored.
    EXPECT_TRUE(digita(*t.ObjetoCustoMultiCTe, solto.asText()));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("MULTICTE_OBJETO_CUSTO", 3), solto);
}

TEST_F(MultiCTeTest, UntickingClearsTheElevenColumnsAndOpeningARecordNone) {
  // The eleven columns that unticking must clear.
  const std::vector<const char*> colunas = {
      "CODIGO_FILIAL_INTEG_MULTI_CTE", "ID_INTEGRACAO_API_MULTI_CTE",
      "DESC_INTEGRACAO_API_MULTI_CTE", "DESCR_CATEGORIA_CTE_COMPL",
      "DESCR_CATEGORIA_CTE",           "MULTICTE_CATEGORIA",
      "MULTICTE_COMP_CATEGORIA",       "MULTICTE_CONTA_CONTABIL",
      "MULTICTE_OBJETO_CUSTO",         "DESCR_CONTA_CONTABIL_MC",
      "DESCR_OBJETO_CUSTO_MC"};
  const std::string valores =
      "CODIGO_FILIAL_INTEG_MULTI_CTE = 101, ID_INTEGRACAO_API_MULTI_CTE = 6, MULTICTE_CATEGORIA "
      "= 3, MULTICTE_COMP_CATEGORIA = 5, MULTICTE_CONTA_CONTABIL = 310202, "
      "MULTICTE_OBJETO_CUSTO = 5";
  // The integration is stored off while every value is set, to show that opening the record clears
  // nothing.
  altera(3, "ATIVAR_INTEGRACAO_MULTI_CTE = 0, " + valores);
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = multi(e);
    // While off, the fields are disabled, but the values stay and the record is unmodified.
    EXPECT_FALSE(t.ContaMultiCTe->edit.enabled());
    EXPECT_FALSE(t.edtCodigoFilialIntegracaoMultiCTe->enabled());
    EXPECT_EQ(campo("MULTICTE_CATEGORIA").value(), Value(3));
    EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Switched on for the second opening.
  altera(3, "ATIVAR_INTEGRACAO_MULTI_CTE = 1");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = multi(e);
    EXPECT_TRUE(t.ContaMultiCTe->edit.enabled());
    for (const char* c : colunas) EXPECT_FALSE(campo(c).isNull()) << c;
    // Unticking clears all eleven columns and disables the API button.
    ASSERT_TRUE(ui::input::click(*t.ckbAtivarIntegracaoMultiCTe));
    for (const char* c : colunas) EXPECT_TRUE(campo(c).isNull()) << c;
    EXPECT_FALSE(t.ApiMultiCTe->button.enabled());
    // Ticking again restores no value; it only re-enables the button.
    ASSERT_TRUE(ui::input::click(*t.ckbAtivarIntegracaoMultiCTe));
    for (const char* c : colunas) EXPECT_TRUE(campo(c).isNull()) << c;
    EXPECT_TRUE(t.ApiMultiCTe->button.enabled());
    // Unticked again and saved, so the stored flag is 0 and the account NULL.
    ASSERT_TRUE(ui::input::click(*t.ckbAtivarIntegracaoMultiCTe));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("ATIVAR_INTEGRACAO_MULTI_CTE", 3), Value(0));
  EXPECT_TRUE(armazenado("MULTICTE_CONTA_CONTABIL", 3).isNull());
}

TEST_F(MultiCTeTest, CategoriesAndApiAreCheckedWhenLeft) {
  // Account 210201 has no cost centre, so no cost object is needed here.
  ligaMultiCTe(3, "210201");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabIntegracao& t = multi(e);
    // An unknown complementary category is refused; the code stays, and the description stays
    // empty.
    EXPECT_FALSE(digita(*t.CategoriaCTeComplementar, "999",
                        "Categoria CTe Complementar não encontrada, por favor, verifique"));
    EXPECT_EQ(campo("MULTICTE_COMP_CATEGORIA").asText(), "999");
    EXPECT_TRUE(campo("DESCR_CATEGORIA_CTE_COMPL").isNull());
    EXPECT_TRUE(digita(*t.CategoriaCTeComplementar, "5"));
    EXPECT_FALSE(campo("DESCR_CATEGORIA_CTE_COMPL").isNull());
    // An unknown API is reported; the id stays and the focus moves on.
    EXPECT_TRUE(digita(*t.ApiMultiCTe, "999",
                       "ATENÇÃO! API Integração não localizad. Por favor verifique."));
    // The API message uses an error icon, and leave still succeeds.
    EXPECT_EQ(mensagem().icon, MessageIcon::Error);
    EXPECT_EQ(campo("ID_INTEGRACAO_API_MULTI_CTE").asText(), "999");
    // API 6 reads its name.
    EXPECT_TRUE(digita(*t.ApiMultiCTe, "6"));
    EXPECT_EQ(campo("DESC_INTEGRACAO_API_MULTI_CTE").asText(), "Multi CTe - Distribuição");
    fechaSemGravar(e);
  });
}

}  // namespace
}  // namespace korva::editor::testing
