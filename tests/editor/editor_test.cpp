// The parameter editor shell: its layout, the show procedure on a new and a stored record, the
// save, renew and close procedures with their checks, and the state each show derives.

#include <string>
#include <vector>

#include "editor/detalhe_certificado_inspecao.h"
#include "editor/detalhe_fornecedor_uf.h"
#include "editor/detalhe_historico_dados_adicionais.h"
#include "editor/tab_credito_cobranca.h"
#include "editor/tab_expedicao.h"
#include "editor/tab_parametros_gerais.h"
#include "parameters/validacao_gravacao.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Opens company 1's stored record and checks, by index, each page's component name, caption and
// owner against the list below. Adding, removing or moving a tab breaks the size assertion or a
// pair, so the list must follow the editor's page order.
TEST_F(EditorTest, TwelveTabsInOrderTheCompanySelectorAndTheSubDialogs) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(e.caption(), "Detalhes Parâmetros Módulo de Vendas");
    // Pairs of component name and caption in page order. Both are compared, so renaming a page
    // component is caught even when its caption stays the same.
    const std::vector<std::pair<std::string, std::string>> esperadas = {
        {"TabSheet2", "Parâmetros Gerais"},
        {"tabEstoqueCentralizado", "Estoque"},
        {"TabSheet7", "Pedido"},
        {"TabSheet5", "Faturamento"},
        {"TabSheet6", "Frete"},
        {"TabSheetExp", "Expedição"},
        {"TabSheet15", "Recepção de Produtos"},
        {"TabSheet8", "ICMS"},
        {"TabSheet9", "Crédito e Cobrança"},
        {"TabSheet10", "Certificado Inspeção Sanitária"},
        {"TabSheet24", "Devolução Nota de Saída"},
        {"tabRoteirizacao", "Integração"}};
    const auto paginas = e.PageControl1->pages();
    ASSERT_EQ(paginas.size(), esperadas.size());
    for (std::size_t i = 0; i < paginas.size(); ++i) {
      EXPECT_EQ(paginas[i]->name(), esperadas[i].first);
      EXPECT_EQ(paginas[i]->caption(), esperadas[i].second);
      EXPECT_EQ(paginas[i]->owner(), &e);
    }
    // The companies the user may see, "(" + code as '09' + ") " + name, by that text.
    const auto itens = e.DBLookupComboBox1->listItems();
    // The demo has companies 1 to 5 and the demo user sees all five. Company 5 is listed even
    // though it has no parameter record, which is what lets a new record pick it later.
    ASSERT_EQ(itens.size(), 5u);
    // The expected text is built from the name stored in korva_fis.empresa, so renaming the
    // company in the demo does not break the test; only the prefix is fixed here.
    EXPECT_EQ(
        itens.front(),
        "( 01) " + scalar("SELECT NOME FROM korva_fis.empresa WHERE CODIGO_EMPRESA = 1").asText());
    // Items are compared as plain strings, so this checks ordering by the displayed text, not by
    // company code.
    EXPECT_TRUE(std::is_sorted(itens.begin(), itens.end()));
    // A stored record selects its own company. For company 1 that is the first item.
    EXPECT_EQ(e.DBLookupComboBox1->text(), itens.front());

    EXPECT_EQ(e.F_ParametrosVendaDetalheCertificadoInspecao->caption(),
              "Detalhes Observação Certificado Inspeção Sanitária");
    EXPECT_EQ(e.F_ParametrosVendaDetalheHistoricoDadosAdicionais->caption(),
              "Detalhe Vendas  Histórico Dados Adicionais");
    EXPECT_EQ(e.F_ParametrosVendaDetalheFornecedorUF->caption(), "Fornecedores por UF");
    // The three sub-dialogs are created with the editor as owner and stay hidden until their own
    // buttons open them.
    for (ui::Form* dialogo :
         {static_cast<ui::Form*>(e.F_ParametrosVendaDetalheCertificadoInspecao),
          static_cast<ui::Form*>(e.F_ParametrosVendaDetalheHistoricoDadosAdicionais),
          static_cast<ui::Form*>(e.F_ParametrosVendaDetalheFornecedorUF)}) {
      EXPECT_EQ(dialogo->owner(), &e);
      EXPECT_FALSE(dialogo->visible());
    }
    // No answer is queued, so closing an unchanged record must ask nothing. Closing also ends this
    // single modal step.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Company 0 makes the fixture click "&Novo". The show then puts the dataset in Insert, makes the
// selector editable and focused, and writes the defaults read back below.
TEST_F(EditorTest, ANewRecordStartsInTheCompanySelectorPresetToTheSessionCompany) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(e.DBLookupComboBox1->enabled());
    // The Window color goes with an enabled selector. A stored record gets ButtonFace instead
    // (next test), so the color follows the insert/edit split.
    EXPECT_EQ(e.DBLookupComboBox1->color(), ui::Color::Window);
    EXPECT_TRUE(e.DBLookupComboBox1->focused());
    EXPECT_EQ(e.PageControl1->activePage(), e.PageControl1->pages().front());
    db::Dataset& r = *lista->MainTable;
    // The new record is preset to the session's company, 1, before anyone chooses.
    EXPECT_EQ(r.fieldByName("CODIGO_EMPRESA").value(), Value(1));
    EXPECT_EQ(r.fieldByName("RECOLHIMENTO_FUNDEINFRA").value(), Value("A"));
    EXPECT_EQ(r.fieldByName("DIAS_VENCIMENTO_FUNDEINFRA").value(), Value(20));
    EXPECT_EQ(r.fieldByName("VENCIMENTO_PROX_MES_FUNDEINFRA").value(), Value(1));
    EXPECT_EQ(r.fieldByName("PREFIXO_DOCUMENTO_FUNDEINFRA").value(), Value("FUNDEINFRA / "));
    EXPECT_TRUE(e.vValidaObjetoCustoDaContaContabil);
    // Choosing another company writes it into the record.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    EXPECT_EQ(r.fieldByName("CODIGO_EMPRESA").value(), Value(5));
    driver->answer(ModalResult::No);  // "Dados alterados..."
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
}

// A stored record opens in Edit with the selector locked, so its company cannot be changed. Focus
// goes to the first general-parameters field, which is also what FirstTabField points at.
TEST_F(EditorTest, AStoredRecordKeepsItsCompanyAndStartsInLimiteTroca) {
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    EXPECT_FALSE(e.DBLookupComboBox1->enabled());
    EXPECT_EQ(e.DBLookupComboBox1->color(), ui::Color::ButtonFace);
    EXPECT_TRUE(e.TabSheet2->DBEdit4->focused());
    EXPECT_EQ(e.TabSheet2->Label4->caption(), "Limite Troca");
    EXPECT_EQ(e.FirstTabField, e.TabSheet2->DBEdit4);
    EXPECT_EQ(e.PageControl1->activePage(), e.PageControl1->pages().front());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Each pass installs a different workstation before the show. The values must follow it, which
// shows they are read on every show rather than once when the editor is built. In this demo only
// "C001-REC01" permits the chamber addressing.
TEST_F(EditorTest, EachShowReadsTheConfigurationAndTheWorkstation) {
  struct Caso {
    const char* estacao;
    int permite;
  } casos[] = {{"C001-REC01", 1}, {"C001-BAL01", 0}, {"SEM-BALANCA", 0}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.estacao);
    ui::Application::instance().installEnvironment(
        std::make_shared<ui::FixedEnvironment>(caso.estacao));
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      EXPECT_EQ(e.nomeTerminal, caso.estacao);
      EXPECT_EQ(e.permite_enderecar_camara, caso.permite);
      EXPECT_EQ(e.plano_contas_unificado, 1);
      EXPECT_EQ(e.ValidaUsuarioFaturamento, "N");
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  exec("UPDATE korva.config_korva SET PLANO_CONTAS_UNIFICADO = 0");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(e.plano_contas_unificado, 0);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// A company-2 row with a known user lets the test tell the companies apart. deOutra counts company
// 1's rows in the database before any show.
TEST_F(EditorTest, ChildDatasetsHoldTheRecordsCompanyAndAreReadOnEveryShow) {
  exec(
      "INSERT INTO KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM (ID_PERMISSAO_REMOV_PEDIDO_ROM, "
      "CODIGO_EMPRESA, USUARIO) VALUES (9001, 2, 'OUTRA_EMPRESA')");
  const Value deOutra = scalar(
      "SELECT COUNT(*) FROM KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM WHERE CODIGO_EMPRESA = 1");
  // Both companies open in turn on the same editor instance. Every child dataset must be reopened
  // for the second company rather than keep company 1's rows.
  for (int empresa : {1, 2}) {
    SCOPED_TRACE(empresa);
    edita(empresa, [&](TF_ParametrosVendaDetalhe& e) {
      for (ChildDataset* filho :
           {e.Q_AnaliseCredito.get(), e.Q_PermissoesControleVida.get(),
            e.Q_Certificado_Inspecao.get(), e.Q_NFE_Contingencia.get(),
            e.Q_Autorizacao_Download_XML.get(), e.QParametroUsuarioCobranca.get(),
            e.Q_ExcecaoPorAgenteVendas.get(), e.Q_CancelamentoRomaneio.get(),
            e.Q_RemocaoPedido.get(), e.Q_ExcecoesUsuarioPedidos.get(),
            e.Q_ExcecoesUsuarioDataEntrega.get(), e.Q_UsuarioFormaExpedicao.get()}) {
        SCOPED_TRACE(filho->table().name);
        ASSERT_TRUE(filho->active());
        for (filho->first(); !filho->eof(); filho->next()) {
          EXPECT_EQ(filho->fieldByName("CODIGO_EMPRESA").value(), Value(empresa));
        }
      }
      // This dataset is checked only through its parameter, which must hold the company code.
      EXPECT_EQ(e.Q_Permissao_Agente->paramByName("id_parametro").value(), Value(empresa));
      if (empresa == 1) {
        // Equal to the database count for company 1, so the company-2 row is left out and no
        // company-1 row is missing.
        EXPECT_EQ(Value(e.Q_RemocaoPedido->recordCount()), deOutra);
        EXPECT_FALSE(e.Q_Certificado_Inspecao->isEmpty());
      } else {
        // The row inserted for company 2 shows up when company 2 is opened.
        EXPECT_TRUE(e.Q_RemocaoPedido->locate("USUARIO", Value("OUTRA_EMPRESA")));
      }
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

// ---- the checks of the save and of closing

TEST_F(EditorTest, AClientLabelWithoutLayoutBlocksSavingAndClosingWithTheSameWarning) {
  // Sets the client label to be printed with no layout. altera re-reads the list so the editor
  // opens on these values.
  altera(2, "IMPRIME_ETQ_CLIENTE_EXPEDICAO = 'U', LAYOUT_ETQ_CLIENTE_EXPEDICAO = NULL");
  const std::string aviso = TF_ParametrosVendaDetalhe::kAvisoLayoutEtiquetaCliente;
  edita(2, {[&](TF_ParametrosVendaDetalhe& e) {
              // Typing makes the record modified. Without it the close below would not reach the
              // changed-data question in the second step.
              ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "7"));
              driver->answer(ModalResult::OK);
              ASSERT_TRUE(ui::input::click(*e.B_Grava));
              EXPECT_EQ(mensagem().text, aviso);
              EXPECT_EQ(mensagem().icon, ui::MessageIcon::Warning);
              // A refused save switches to the Expedição tab, where the setting lives, and keeps
              // the editor open.
              EXPECT_EQ(e.PageControl1->activePage(), e.TabSheetExp);
              EXPECT_TRUE(e.visible());

              // Moves away from Expedição so the next check can prove that the close check
              // switches tabs by itself.
              e.PageControl1->setActivePage(e.TabSheet2);
              driver->answer(ModalResult::OK);
              // The close runs the same check, shows the same warning (answered OK) and is
              // refused. The click still succeeds, and the second action runs in the next modal
              // step.
              ASSERT_TRUE(ui::input::click(*e.B_Sair));
            },
            // The close was refused: the editor is still open for the next action.
            [&](TF_ParametrosVendaDetalhe& e) {
              EXPECT_TRUE(e.visible());
              EXPECT_EQ(mensagem().text, aviso);
              EXPECT_EQ(e.PageControl1->activePage(), e.TabSheetExp);
              // With printing off the label check passes. The typed 7 still counts as a change, so
              // closing asks "Dados alterados..." and the queued No discards it.
              lista->MainTable->fieldByName("IMPRIME_ETQ_CLIENTE_EXPEDICAO").setValue(Value("N"));
              driver->answer(ModalResult::No);  // "Dados alterados..."
              ASSERT_TRUE(ui::input::click(*e.B_Sair));
            }});
  // Three messages: the warning from the save, the warning from the close, and the changed-data
  // question.
  EXPECT_EQ(driver->messages().size(), 3u);
  EXPECT_NE(armazenado("PERCENTUAL_LIMITE_TROCA", 2), Value(7));
}

// With both columns NULL, neither check fires. The first pass closes untouched; the second types
// and saves.
TEST_F(EditorTest, AnOlderRowWithoutTheLabelSettingNeitherBlocksSavingNorClosing) {
  altera(2, "IMPRIME_ETQ_CLIENTE_EXPEDICAO = NULL, LAYOUT_ETQ_CLIENTE_EXPEDICAO = NULL");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) { ASSERT_TRUE(ui::input::click(*e.B_Sair)); });
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "7"));
    // A successful save closes the editor, which is why this single action ends its modal step.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_TRUE(driver->messages().empty());
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 2), Value(7));
}

TEST_F(EditorTest, TheSeparationAreaWithoutAChamberStopsTheSaveButNotClosing) {
  altera(2, "UTILIZA_AREA_SEPARACAO = 1, ID_CAMARA_SEPARACAO = NULL");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    driver->answer(ModalResult::OK);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(mensagem().text,
              "Ao marcar o parâmetro \"Utiliza Área de Separação\" é obrigatório informar o "
              "campo \"Câmara\".");
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(e.PageControl1->activePage(), e.TabSheetExp);
    EXPECT_TRUE(e.visible());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(driver->messages().size(), 1u);
  // Either the editor was never created or it is hidden after the close.
  EXPECT_FALSE(editor && editor->visible());
}

TEST_F(EditorTest, TheAccumulationHourIsRequiredOnlyWhileTheAccumulationIsOn) {
  struct Caso {
    bool ativo;
    const char* hora;  // typed into the hour; nullptr: left as shown
    bool grava;
  } casos[] = {
      {true, "", false},      // an empty mask shows no digit
      {true, nullptr, true},  // the record's hour
      {false, "", true},      // off: no hour needed
      {true, "06:30", true},
  };
  // Gives the record a stored hour, so the case that leaves the field as shown has a value to
  // keep.
  altera(2, "HR_EXECUCAO_MAIOR_ACUMULO = 0.25");
  // No other company runs the accumulation: its hour is not shared, so a save asks nothing.
  for (int outra : {1, 4})
    altera(outra, "PROCESSA_MAIOR_ACUMULO = 0, NUMERO_JOB_MAIOR_ACUMULO = NULL");
  // limite rises by one per case, so each save types a value no earlier case stored. For example,
  // the first case types 11 and the second types 12, so the stored value shows which saves went
  // through.
  int limite = 10;
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.ativo ? "ativo " : "inativo ") +
                 (caso.hora ? caso.hora : "(hora do registro)"));
    ++limite;
    edita(2, [&](TF_ParametrosVendaDetalhe& e) {
      ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, std::to_string(limite)));
      TabCreditoCobranca& credito = *e.TabSheet9;
      e.PageControl1->setActivePage(&credito);
      credito.pgCreditoCobranca->setActivePage(credito.tbsMaiorAcumulo);
      if (credito.chkAtivarAcumulo->checked() != caso.ativo) {
        ASSERT_TRUE(ui::input::click(*credito.chkAtivarAcumulo));
      }
      EXPECT_EQ(credito.edtHrExec->enabled(), caso.ativo);
      if (caso.hora) credito.edtHrExec->setText(caso.hora);
      // In a refused case, OK answers "informe uma hora" and No discards the typed limit when
      // closing.
      if (!caso.grava) driver->answer(ModalResult::OK);
      ASSERT_TRUE(ui::input::click(*e.B_Grava));
      if (!caso.grava) {
        EXPECT_EQ(mensagem().text, "informe uma hora");
        driver->answer(ModalResult::No);
        ASSERT_TRUE(ui::input::click(*e.B_Sair));
      }
    });
    // Holds exactly for the saving cases. A refused save leaves the earlier value, which differs
    // from this case's limite.
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 2) == Value(limite), caso.grava);
  }
}

// ---- renew

// The editor's save plans once, after its own checks, with no transaction open; the post
// applies that plan without planning again.
TEST_F(EditorTest, ASavePlansOnceOutsideTheTransaction) {
  // The hook counts each planning call and checks, at that moment, that no transaction is open.
  int planos = 0;
  lista->AoPlanejar = [&](parameters::ValidacaoGravacao&) {
    ++planos;
    EXPECT_FALSE(session->connection().inTransaction());
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "6"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // One save means one planning call, so the post did not plan a second time.
  EXPECT_EQ(planos, 1);
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 3), Value(6));
  // Clears the hook so the list no longer holds a lambda that refers to this test's local counter.
  lista->AoPlanejar = nullptr;
}

// The clients enrolled in the Safe Trace integration, the same list for every company, read
// again each time the save asks.
TEST_F(EditorTest, TheSafeTraceClientListIsReadAgainWhenTheSaveAsks) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    // Nothing in the demo is enrolled. The update that follows is seen by the next call with no
    // new show, so each call runs its query again.
    EXPECT_EQ(e.ClientesSafeTrace(), 0);
    exec("UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE IN (4, 9)");
    EXPECT_EQ(e.ClientesSafeTrace(), 2);
    std::vector<std::string> razoes;
    for (e.Q_ClientesSafeTrace->first(); !e.Q_ClientesSafeTrace->eof();
         e.Q_ClientesSafeTrace->next()) {
      razoes.push_back(e.Q_ClientesSafeTrace->fieldByName("RAZAO_SOCIAL").asText());
    }
    ASSERT_EQ(razoes.size(), 2u);
    // The two names come back in order.
    EXPECT_LE(razoes[0], razoes[1]);
    EXPECT_FALSE(e.Q_ClientesSafeTrace->fieldByName("CGC").isNull());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// A complete new record (the defaults plus the columns the save demands) is stored with its
// defaults: the record's own and those its first show writes.
TEST_F(EditorTest, ACompleteNewRecordStoresItsDefaults) {
  // A new record for company 5, completed with the columns the save demands, is saved. The save
  // also closes the editor.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    completaNovoRegistro();
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // No message at all, so the completed record passes every save check on the first try.
  EXPECT_TRUE(driver->messages().empty());
  // The company 5 row is read back column by column. The series and cancellation codes come from
  // completaNovoRegistro; the rest come from the record's defaults or the first show.
  const struct {
    const char* coluna;
    Value valor;
  } padroes[] = {
      {"PESO_MINIMO_EXPEDICAO", Value(60)},
      {"PESO_MAXIMO_EXPEDICAO", Value(40)},
      {"PESO_LIMITE_EXPEDICAO", Value(100)},
      {"IDENTIFICACAO_AMBIENTE_NFE", Value(1)},
      {"IDENTIFICACAO_AMBIENTE_CTE", Value(2)},
      {"HORA_NOTIFICACAO_LEMBRETE_TIT", Value(0.25)},
      {"EXIBIR_PEDIDO_NOTA_AVULSA", Value(0)},
      {"IMPRIME_ETQ_CLIENTE_EXPEDICAO", Value("N")},
      {"RECOLHIMENTO_FUNDEINFRA", Value("A")},
      {"DIAS_VENCIMENTO_FUNDEINFRA", Value(20)},
      {"PREFIXO_DOCUMENTO_FUNDEINFRA", Value("FUNDEINFRA / ")},
      {"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("920")},
      {"CODIGO_INSTRUCAO_CANCELAMENTO", Value(1)},
  };
  for (const auto& p : padroes) {
    SCOPED_TRACE(p.coluna);
    EXPECT_EQ(armazenado(p.coluna, 5), p.valor);
  }
}

// "&Novo" first saves the open record with every check. It switches to a new record only if that
// save succeeds.
TEST_F(EditorTest, RenewRunsTheWholeSaveBeforeStartingTheNextRecord) {
  altera(2, "UTILIZA_AREA_SEPARACAO = 1, ID_CAMARA_SEPARACAO = NULL");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "9"));
    driver->answer(ModalResult::OK);
    // Refused by the separation-area check (answered OK). The record stays in Edit with its
    // company locked.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    EXPECT_EQ(mensagem().text, TF_ParametrosVendaDetalhe::kAvisoAreaSeparacao);
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    EXPECT_FALSE(e.DBLookupComboBox1->enabled());

    lista->MainTable->fieldByName("ID_CAMARA_SEPARACAO").setValue(Value(1));
    // No answer is queued: with a chamber set, the save passes silently and the show runs again
    // for a new record.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    // Saved; the show ran again for the new record.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(e.DBLookupComboBox1->enabled());
    EXPECT_TRUE(e.DBLookupComboBox1->focused());
    EXPECT_EQ(lista->MainTable->fieldByName("RECOLHIMENTO_FUNDEINFRA").value(), Value("A"));
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    // A new record's defaults alone are refused with the series error. Nothing is stored, and the
    // record stays in Insert.
    esperaRecusaDosPadroes(*e.B_Grava, 5);
    completaNovoRegistro();
    // The completed record saves and closes the editor, ending the single modal step.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 2), Value(9));
  EXPECT_EQ(armazenado("ID_CAMARA_SEPARACAO", 2), Value(1));
  EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
  // Two messages: the separation-area warning and the series error.
  EXPECT_EQ(driver->messages().size(), 2u);
}

}  // namespace
}  // namespace korva::editor::testing
