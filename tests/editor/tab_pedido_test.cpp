// The orders tab over the small demo: the cancellation switch and hour, the agent exceptions,
// the campaign and price-release code fields, the dispatch-form users, the delivery-date rules
// with their exceptions, and the order-entry hour exceptions. In the demo company 1 cancels
// orders, validates delivery dates (general rules and one region exception) and limits order
// hours; companies 2 and 4 validate no delivery dates and have no rules.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "editor/data_entrega.h"
#include "editor/detalhe_excecoes_horario.h"
#include "editor/hour_field.h"
#include "editor/tab_pedido.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/ui/keys.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

constexpr const char* kRegras = "KORVA_VEN.PARAMETROS_DT_ENTREGA_PED";

class TabPedidoTest : public EditorTest {
 protected:
  // Switches the editor to its "Pedido" page and returns that tab. EXPECT rather than ASSERT is
  // used because the helper must still return a reference; a failed page switch is reported and
  // the test goes on.
  TabPedido& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Pedido"));
    return *e.TabSheet7;
  }
  // Goes through aba and then opens the "Data Entrega" sub-page, so callers get the delivery-date
  // panel already on screen.
  DataEntrega& datas(TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    EXPECT_TRUE(ui::input::page(*t.pgPedidos, "Data Entrega"));
    return *t.dataEntrega;
  }
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Registers a handler for the next modal search. It must be called before the click that opens
  // the dialog. The handler locates the row whose column holds valor and confirms with OK. coluna
  // and valor are captured by value because the lambda runs later, after escolhe has returned.
  void escolhe(const std::string& coluna, const Value& valor) {
    driver->inModal([this, coluna, valor](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate(coluna, valor));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
  }
  // Runs a query that yields one number and returns it as an integer; every COUNT(*) check in this
  // file goes through it.
  std::int64_t conta(const std::string& sql) { return scalar(sql).asInteger(); }
  // Counts company empresa's delivery-date rules that meet condicao. The default "1 = 1" matches
  // every row, so regras(1) is the company's total of general and exception rows.
  std::int64_t regras(int empresa, const std::string& condicao = "1 = 1") {
    return conta(std::string("SELECT COUNT(*) FROM ") + kRegras +
                 " WHERE CODIGO_EMPRESA = " + std::to_string(empresa) + " AND " + condicao);
  }
  // Stored hours are fractions of a day. Multiplying by the 1440 minutes of a day and rounding
  // gives whole minutes. For example, 0.3125 * 1440 = 450, which is 07:30, and 0.75 gives 1080,
  // which is 18:00.
  int minutos(const Value& fracao) {
    return static_cast<int>(std::lround(fracao.asFloat() * 1440));
  }
  // The demo's region exception of company 1.
  double regiaoDemo() {
    // MIN skips NULLs, so general rows, whose region is NULL, do not count; the lowest region
    // sequential among company 1's exception rows is returned.
    return scalar(std::string("SELECT MIN(SEQUENCIAL_REGIAO_VENDA) FROM ") + kRegras +
                  " WHERE CODIGO_EMPRESA = 1")
        .asFloat();
  }
  // Prepares a new record for company 5 that a save will accept.
  void novaEmpresa5(TF_ParametrosVendaDetalhe& e) {
    // The last item of the company lookup is company 5; the next assertion confirms the choice
    // reached CODIGO_EMPRESA before the record is completed.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    ASSERT_EQ(campo("CODIGO_EMPRESA").value(), Value(5));
    completaNovoRegistro();
  }
};

// ---- upper panel and cancellation

TEST_F(TabPedidoTest, RadioGroupsShowTheStoredNumbersAndANewRecordPrintsModelA) {
  // Stores 2 and 3 so the radio groups must map stored numbers to the items "Ambas" and "Utilizar
  // Liberação".
  altera(1, "FILTRO_CATEGORIA_PEDIDO = 2, MODO_ESTOQUE_COMERCIAL = 3");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    EXPECT_EQ(t.cxRgFiltroCategoriaPed->itemIndex(), t.cxRgFiltroCategoriaPed->indexOf("Ambas"));
    EXPECT_EQ(t.rgModoEstoqueComercial->itemIndex(),
              t.rgModoEstoqueComercial->indexOf("Utilizar Liberação"));
    EXPECT_FALSE(t.cxRgFiltroPedido->fontBold());
    EXPECT_EQ(t.pgPedidos->activePage(), t.tabPedidoWeb);
    // The order sub-pages number ten; a page added or removed shows up here.
    EXPECT_EQ(t.pgPedidos->pages().size(), 10u);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // edita(0, ...) works on a new record, so these checks show the defaults a new record gets.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(campo("MODELO_IMPRESSAO_PEDIDO").value(), Value("A"));
    // The hour a new record stores is the hour it shows, so the save can derive the job.
    EXPECT_EQ(campo("DESC_HR_EXECUCAO_CANCEL_PED").value(), Value("06:00"));
    EXPECT_EQ(aba(e).HorarioCancelamento->edit.text(), "06:00");
    // No answers the question raised when a changed record is closed, as before every such close
    // in this file.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, TheCancellationSwitchFollowsTheBoxOnShowAndOnClick) {
  struct Caso {
    int empresa;
    bool ligado;
  } casos[] = {{1, true}, {3, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.empresa);
    edita(caso.empresa, [&](TF_ParametrosVendaDetalhe& e) {
      TabPedido& t = aba(e);
      ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Cancelamento Pedido"));
      // Checks that every dependent control is enabled exactly when on is true, and that the
      // day-count edit turns from the window colour to the button-face colour when disabled.
      auto confere = [&](bool on) {
        for (ui::Control* c : std::vector<ui::Control*>{
                 t.edtDiasCancelamentoPedido, &t.HorarioCancelamento->edit, t.grbExcecaoAgente,
                 t.btnAdicionarExcecaoAgente, t.btnExcluirExcecaoAgente}) {
          EXPECT_EQ(c->enabled(), on) << c->name();
        }
        EXPECT_EQ(t.edtDiasCancelamentoPedido->color(),
                  on ? ui::Color::Window : ui::Color::ButtonFace);
      };
      confere(caso.ligado);
      ASSERT_TRUE(ui::input::click(*t.chkCancelarAutPedidos));
      confere(!caso.ligado);
      // The stored values stay: switching is a look.
      EXPECT_FALSE(campo("DIAS_CANCELAMENTO_PEDIDO").isNull());
      driver->answer(ModalResult::No);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

TEST_F(TabPedidoTest, RenewingSwitchesTheCancellationOffForTheNewRecord) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(t.edtDiasCancelamentoPedido->enabled());
    // "&Novo" saves company 1 and starts a new record, whose cancellation is off.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_FALSE(t.chkCancelarAutPedidos->checked());
    EXPECT_FALSE(t.edtDiasCancelamentoPedido->enabled());
    EXPECT_FALSE(t.btnAdicionarExcecaoAgente->enabled());
    EXPECT_EQ(t.HorarioCancelamento->edit.text(), "06:00");
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Covers the other check boxes in one table: each row names the page to open, the box, and one
// control that must follow it.
TEST_F(TabPedidoTest, EachSwitchFollowsItsBoxOnClick) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    struct Caso {
      const char* pagina;  // nullptr: the upper panel
      ui::DBCheckBox* caixa;
      ui::Control* dependente;
    } casos[] = {
        {nullptr, t.chkEspecieCobranca, &t.EspecieCobranca->edit},
        {nullptr, t.chkEspecieCobranca, &t.EspecieCobranca->button},
        {"Fechamento Pedido", t.ckbContaCorrenteFlexUtiliza, t.edtContaCorrenteFlexInicio},
        {"Forma Expedição", t.dbchk_bloqueia_formaexpedicao, t.btn_adicionarUsuarioExpedicao},
        {"Forma Expedição", t.dbchk_bloqueia_formaexpedicao, t.grdUsuarioFormaExpedicao},
        {"Horário Digitação", t.dbchkAtivaHorario, &t.HoraInicial->edit},
        {"Horário Digitação", t.dbchkAtivaHorario, t.btnAdicionarHorarioPedido},
    };
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.dependente->name());
      if (caso.pagina) {
        ASSERT_TRUE(ui::input::page(*t.pgPedidos, caso.pagina));
      }
      // Two clicks check both states and leave the box as it was stored, which is why the close at
      // the end needs no answer.
      for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(ui::input::click(*caso.caixa));
        EXPECT_EQ(caso.dependente->enabled(), caso.caixa->checked());
      }
    }
    // Each box clicked twice: the record is as stored, closing asks nothing.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, ThePriceTableFilterIsCheckedOnTheUsersClickOnly) {
  // Showing the record runs nothing; clicking the box runs the check with its new state.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    // No message may appear while the record is only shown; the check runs only on a user's click.
    EXPECT_TRUE(driver->messages().empty());
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Tabela de Preço"));
    const bool antes = t.chkTabelaPrecoDescentralizada->checked();
    ASSERT_TRUE(antes);
    // OK is queued before the click because the check's message appears during it.
    driver->answer(ModalResult::OK);
    // The box is focused first so the following click counts as the user's.
    ASSERT_TRUE(ui::input::focus(*t.chkTabelaPrecoDescentralizada));
    // The click is expected to report failure while the check's single message is shown.
    EXPECT_FALSE(ui::input::click(*t.chkTabelaPrecoDescentralizada));
    ASSERT_EQ(driver->messages().size(), 1u);
    // Without the filter every company's tables count: numbers 1 to 3 repeat.
    EXPECT_NE(mensagem().text.find("-> 1 - "), std::string::npos) << mensagem().text;
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, TheExecutionHourRefusesInvalidHoursAndReadsBlanksAsZero) {
  struct Caso {
    const char* digitado;
    bool recusado;
    int minutos;
  } casos[] = {{"2500", true, 0}, {"2360", true, 0}, {"073", false, 7 * 60 + 30}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.digitado);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabPedido& t = aba(e);
      ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Cancelamento Pedido"));
      // Saved so a refused hour can be shown to leave the job hour unchanged.
      const Value antes = campo("HR_EXECUCAO_JOB_CANCEL_PEDIDO").value();
      ui::MaskEdit& hora = t.HorarioCancelamento->edit;
      ASSERT_TRUE(ui::input::type(hora, caso.digitado));
      // The refusal message is answered OK before the leave that raises it.
      if (caso.recusado) driver->answer(ModalResult::OK);
      // Leaving the field succeeds only for an accepted hour; a refused one keeps the focus.
      EXPECT_EQ(ui::input::leave(hora), !caso.recusado);
      if (caso.recusado) {
        EXPECT_EQ(mensagem().text, kHoraInvalida);
        EXPECT_EQ(mensagem().icon, MessageIcon::Error);
        EXPECT_EQ(campo("HR_EXECUCAO_JOB_CANCEL_PEDIDO").value(), antes);
      } else {
        EXPECT_EQ(hora.text(), "07:30");
        EXPECT_EQ(campo("DESC_HR_EXECUCAO_CANCEL_PED").value(), Value("07:30"));
        EXPECT_EQ(minutos(campo("HR_EXECUCAO_JOB_CANCEL_PEDIDO").value()), caso.minutos);
      }
      driver->answer(ModalResult::No);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

TEST_F(TabPedidoTest, AnAgentWithoutExceptionIsAddedAndTheExceptionDeleted) {
  const std::string excecoes =
      "SELECT COUNT(*) FROM korva_ven.parametros_excecao_agente_can WHERE CODIGO_EMPRESA = 1";
  const std::int64_t antes = conta(excecoes);
  ASSERT_GT(antes, 0);
  // Picks the lowest agent that company 1 has no exception for yet, so the add has a row to
  // create.
  const Value novo = scalar(
      "SELECT MIN(R.CODIGO_REPRESENTANTE) FROM korva_fin.representante R INNER JOIN "
      "korva_ven.v_entidade E ON E.ID_ENTIDADE = R.ID_ENTIDADE WHERE NOT EXISTS (SELECT 1 FROM "
      "korva_ven.parametros_excecao_agente_can X WHERE X.CODIGO_EMPRESA = 1 AND "
      "X.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE)");
  ASSERT_FALSE(novo.isNull());
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Cancelamento Pedido"));
    // The handler runs in the agent search opened by the add button below. It checks that no agent
    // already holding an exception is among the offered codes in the first column, then picks the
    // new agent.
    driver->inModal([&](ui::Form&) {
      db::Dataset& q = *pesquisa().Query1;
      // Agents that already have an exception are not offered.
      std::set<double> listados;
      for (q.first(); !q.eof(); q.next()) listados.insert(q.field(0).asFloat());
      for (e.Q_ExcecaoPorAgenteVendas->first(); !e.Q_ExcecaoPorAgenteVendas->eof();
           e.Q_ExcecaoPorAgenteVendas->next()) {
        EXPECT_EQ(listados.count(
                      e.Q_ExcecaoPorAgenteVendas->fieldByName("CODIGO_REPRESENTANTE").asFloat()),
                  0u);
      }
      ASSERT_TRUE(q.locate("Código", novo));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // This click opens the search; the handler registered above answers it.
    ASSERT_TRUE(ui::input::click(*t.btnAdicionarExcecaoAgente));
    // The insert is visible in the database at once, one row more than before.
    EXPECT_EQ(conta(excecoes), antes + 1);
    ASSERT_TRUE(e.Q_ExcecaoPorAgenteVendas->locate("CODIGO_REPRESENTANTE", novo));
    // The grid's name for the agent must be the stored NOME_FANTASIA of that agent.
    EXPECT_EQ(e.Q_ExcecaoPorAgenteVendas->fieldByName("NOME_FANTASIA").value(),
              scalar("SELECT NOME_FANTASIA FROM korva_fin.representante WHERE "
                     "CODIGO_REPRESENTANTE = " +
                     novo.asText()));
    // A new exception starts with zero cancellation days.
    EXPECT_EQ(e.Q_ExcecaoPorAgenteVendas->fieldByName("DIAS_CANCELAMENTO").value(), Value(0));

    // Yes is queued for the delete confirmation, which restores the starting count.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.btnExcluirExcecaoAgente));
    EXPECT_EQ(mensagem().text, "Deseja excluir registro?");
    EXPECT_EQ(mensagem().icon, MessageIcon::Confirmation);
    EXPECT_EQ(conta(excecoes), antes);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // An empty grid: the delete asks nothing and does nothing.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(e.Q_ExcecaoPorAgenteVendas->isEmpty());
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Cancelamento Pedido"));
    // Company 3's cancellation is off, so the box is clicked first to enable the delete button for
    // the empty-grid check.
    ASSERT_TRUE(ui::input::click(*t.chkCancelarAutPedidos));
    const std::size_t mensagens = driver->messages().size();
    ASSERT_TRUE(ui::input::click(*t.btnExcluirExcecaoAgente));
    EXPECT_EQ(driver->messages().size(), mensagens);
    // The box click changed the record, so closing is answered No.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- code fields

TEST_F(TabPedidoTest, CampaignFieldsFindClearOrRefuseTheirCodes) {
  // Takes real ids from the demo tables: an integration API, an auto text of notification process
  // 7, and one of another process that the e-mail field must refuse.
  const Value api = scalar("SELECT MIN(ID_INTEGRACAO_API) FROM KORVA_MAT.INTEGRACAO_API");
  const Value texto =
      scalar("SELECT MIN(ID_AUTO_TEXTO) FROM KORVA.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 7");
  const Value outroProcesso =
      scalar("SELECT MIN(ID_AUTO_TEXTO) FROM KORVA.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO <> 7");
  ASSERT_FALSE(api.isNull());
  ASSERT_FALSE(texto.isNull());
  ASSERT_FALSE(outroProcesso.isNull());
  const Value nomeApi =
      scalar("SELECT NOME FROM KORVA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = " + api.asText());
  const Value nomeTexto =
      scalar("SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = " + texto.asText());
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Campanha Venda"));
    // Each row types a code into a field. It gives the description expected afterwards and the
    // warning text, or nullptr when leaving must succeed.
    struct Linha {
      const char* nome;
      CodeField& campo;
      std::string digitado;
      Value descricao;
      const char* recusa;
    } linhas[] = {
        {"API found", *t.APIIntegracaoSMS, api.asText(), nomeApi, nullptr},
        {"API not found", *t.APIIntegracaoSMS, "99999", Value(),
         "API SMS não localizada. Por favor verifique."},
        {"API empty", *t.APIIntegracaoSMS, "", Value(), nullptr},
        {"link API not found", *t.APIIntegracaoLinkCurto, "99999", Value(),
         "API Encurtador de Link não localizada. Por favor verifique."},
        {"auto text found", *t.AutoTextoSMS, texto.asText(), nomeTexto, nullptr},
        {"auto text of another process", *t.AutoTextoEmailCampanhaVenda, outroProcesso.asText(),
         Value(), "Auto Texto não localizado. Por favor verifique."},
    };
    for (const Linha& l : linhas) {
      SCOPED_TRACE(l.nome);
      const std::string coluna = l.campo.definition().descriptionColumn;
      // The description is set to a marker first, so each row proves the field overwrote or
      // cleared it, never kept it.
      campo(coluna).setValue(Value("antes"));
      ASSERT_TRUE(ui::input::type(l.campo.edit, l.digitado));
      // A refused code raises a warning during the leave, so OK is queued before it.
      if (l.recusa) driver->answer(ModalResult::OK);
      EXPECT_EQ(ui::input::leave(l.campo.edit), l.recusa == nullptr);
      if (l.recusa) {
        EXPECT_EQ(mensagem().text, l.recusa);
        EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
        // A refused code keeps the focus in the field until the field is emptied.
        EXPECT_TRUE(l.campo.edit.focused());
        // Emptied, the field lets the focus go.
        ASSERT_TRUE(ui::input::type(l.campo.edit, ""));
        ASSERT_TRUE(ui::input::leave(l.campo.edit));
      }
      // A found code stores the source's NOME. An empty or refused code leaves the description
      // null, since Value() is null.
      EXPECT_EQ(campo(coluna).value(), l.descricao);
    }
    // The link base shares the link-shortener check.
    campo("ID_API_INTEGRACAO_LINK_CURTO").setValue(Value(99999));
    ASSERT_TRUE(ui::input::type(*t.edtLinkBaseCampanhaVenda, "https://exemplo.com.br"));
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::leave(*t.edtLinkBaseCampanhaVenda));
    EXPECT_EQ(mensagem().text, "API Encurtador de Link não localizada. Por favor verifique.");
    // Cleared so that closing the record does not run the check again.
    campo("ID_API_INTEGRACAO_LINK_CURTO").clear();
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, ThePriceReleaseNotificationClearsOnlyWhenTheUserUnticks) {
  const Value texto =
      scalar("SELECT MIN(ID_AUTO_TEXTO) FROM KORVA.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 7");
  // Company 3 is given an auto text so the notification box starts ticked with a stored value.
  altera(3, "ID_AUTO_TEXTO_LIBERACAO_PRECO = " + texto.asText());
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Fechamento Pedido"));
    // Shown: writable, nothing cleared.
    EXPECT_TRUE(t.ckbUtilizaNotificacaoLiberacaoPreco->checked());
    EXPECT_FALSE(t.AutoTextoLiberacaoPreco->edit.readOnly());
    EXPECT_TRUE(t.AutoTextoLiberacaoPreco->button.enabled());
    EXPECT_EQ(campo("ID_AUTO_TEXTO_LIBERACAO_PRECO").value().asFloat(), texto.asFloat());
    // Showing the ticked box must not modify the record; only the user's untick clears the fields.
    EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));

    // Unticking clears the auto-text id and its description and locks the field: read-only,
    // button-face colour, button disabled.
    ASSERT_TRUE(ui::input::click(*t.ckbUtilizaNotificacaoLiberacaoPreco));
    EXPECT_TRUE(campo("ID_AUTO_TEXTO_LIBERACAO_PRECO").isNull());
    EXPECT_TRUE(campo("DESC_AUTO_TEXTO_LIB_PRECO").isNull());
    EXPECT_TRUE(t.AutoTextoLiberacaoPreco->edit.readOnly());
    EXPECT_EQ(t.AutoTextoLiberacaoPreco->edit.color(), ui::Color::ButtonFace);
    EXPECT_FALSE(t.AutoTextoLiberacaoPreco->button.enabled());
    // F3 clicks the disabled button, which searches nothing: no dialog opens.
    ASSERT_TRUE(ui::input::key(t.AutoTextoLiberacaoPreco->edit, {114, {}}));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- dispatch-form users

TEST_F(TabPedidoTest, DispatchFormUsersHoldNoTransactionAcrossTheSearchAndShowAFailedWrite) {
  const std::string usuarios =
      "SELECT COUNT(*) FROM KORVA_VEN.USUARIO_FORMA_EXPEDICAO WHERE CODIGO_EMPRESA = 3";
  // Counts company 3's dispatch-form users before each step; every failed or cancelled step must
  // leave this count.
  const std::int64_t antes = conta(usuarios);
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Forma Expedição"));
    ASSERT_TRUE(t.dbchk_bloqueia_formaexpedicao->checked());
    EXPECT_TRUE(t.btn_adicionarUsuarioExpedicao->enabled());
    // Cancelled: no transaction was open while the dialog was, none is left.
    driver->inModal([&](ui::Form&) {
      EXPECT_FALSE(session->connection().inTransaction());
      ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
    });
    ASSERT_TRUE(ui::input::click(*t.btn_adicionarUsuarioExpedicao));
    EXPECT_FALSE(session->connection().inTransaction());
    EXPECT_EQ(conta(usuarios), antes);

    // A write that fails is rolled back, its error shown and the stored rows shown again.
    exec(
        "CREATE TRIGGER falha_forma BEFORE INSERT ON \"KORVA_VEN.USUARIO_FORMA_EXPEDICAO\" "
        "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
    escolhe("Usuário", Value("MSILVA"));
    // The failed write's error message is answered OK; the click itself is expected to report
    // failure.
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::click(*t.btn_adicionarUsuarioExpedicao));
    EXPECT_NE(mensagem().text.find("falha simulada"), std::string::npos) << mensagem().text;
    EXPECT_FALSE(session->connection().inTransaction());
    EXPECT_EQ(conta(usuarios), antes);
    // After the failure the grid is back in Browse with only the stored rows, so no unsaved row is
    // left in it.
    EXPECT_EQ(e.Q_UsuarioFormaExpedicao->state(), db::DatasetState::Browse);
    EXPECT_EQ(e.Q_UsuarioFormaExpedicao->recordCount(), antes);
    // The trigger is dropped so the next add can succeed.
    exec("DROP TRIGGER falha_forma");

    escolhe("Usuário", Value("MSILVA"));
    ASSERT_TRUE(ui::input::click(*t.btn_adicionarUsuarioExpedicao));
    EXPECT_EQ(conta(usuarios), antes + 1);
    // Yes is queued for the delete confirmation; the row located just before is the one deleted.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(e.Q_UsuarioFormaExpedicao->locate("USUARIO", Value("MSILVA")));
    ASSERT_TRUE(ui::input::click(*t.btn_ExcluirUsuarioExpedicao));
    EXPECT_EQ(mensagem().text, "Deseja excluir o registro?");
    EXPECT_EQ(conta(usuarios), antes);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- delivery dates

TEST_F(TabPedidoTest, ActivatingCreatesTheSevenDefaultRulesOnce) {
  // Company 4 starts with no rules, so every row counted after the click was created by
  // activation.
  ASSERT_EQ(regras(4), 0);
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    // Before activation the rule tabs are disabled and empty.
    EXPECT_FALSE(d.tabControlDataEntrega->enabled());
    EXPECT_TRUE(d.tabControlDataEntrega->tabs().empty());
    ASSERT_TRUE(ui::input::click(*d.ckbValidarDataEntregaPedido));
    EXPECT_EQ(regras(4), 7);
    // Saturday, day 7, gets until 11:00, 2 days, or 3 after that hour. Every other day gets 17:00
    // with 1 and 2 days. No default rule has a region.
    for (int dia = 1; dia <= 7; ++dia) {
      SCOPED_TRACE(dia);
      const std::string onde = std::string(" FROM ") + kRegras +
                               " WHERE CODIGO_EMPRESA = 4 AND DIA_SEMANA = " + std::to_string(dia);
      const bool sabado = dia == 7;
      EXPECT_EQ(minutos(scalar("SELECT ATE_HORARIO" + onde)), sabado ? 11 * 60 : 17 * 60);
      EXPECT_EQ(minutos(scalar("SELECT APOS_HORARIO" + onde)), sabado ? 11 * 60 : 17 * 60);
      EXPECT_EQ(scalar("SELECT ATE_NUMERO_DIAS" + onde).asInteger(), sabado ? 2 : 1);
      EXPECT_EQ(scalar("SELECT APOS_NUMERO_DIAS" + onde).asInteger(), sabado ? 3 : 2);
      EXPECT_TRUE(scalar("SELECT SEQUENCIAL_REGIAO_VENDA" + onde).isNull());
    }
    // Only the general tab exists, holding the seven days, and the exception kind can still be
    // chosen.
    EXPECT_EQ(d.tabControlDataEntrega->tabs(), std::vector<std::string>{"Geral"});
    EXPECT_EQ(d.Q_TabelaHorariosDataEntrega->recordCount(), 7);
    EXPECT_TRUE(d.rdgTipoValidacaoData->enabled());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Rules already there: none are added.
  altera(3, "VALIDAR_DATA_ENTREGA_PEDIDO = 0");
  const std::int64_t antes = regras(3);
  ASSERT_GT(antes, 0);
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::click(*datas(e).ckbValidarDataEntregaPedido));
    EXPECT_EQ(regras(3), antes);
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, DeactivatingAsksThenKeepsEveryEditOrDeletesAllRules) {
  const std::int64_t antes = regras(1);
  // More than seven rows means company 1 holds general rules and at least one exception.
  ASSERT_GT(antes, 7);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    // An unrelated edit proves that answering No keeps every other change in the record.
    campo("PERCENTUAL_LIMITE_TROCA").setValue(Value(7.5));
    // No is queued for the deactivation warning raised by the click.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*d.ckbValidarDataEntregaPedido));
    EXPECT_EQ(mensagem().text, DataEntrega::kPerguntaDesativar);
    EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
    // Não: the box is back, the other edit stays, the record is still the one being edited.
    EXPECT_EQ(campo("VALIDAR_DATA_ENTREGA_PEDIDO").value(), Value(1));
    EXPECT_TRUE(d.ckbValidarDataEntregaPedido->checked());
    EXPECT_EQ(campo("PERCENTUAL_LIMITE_TROCA").value(), Value(7.5));
    EXPECT_EQ(campo("CODIGO_EMPRESA").value(), Value(1));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    EXPECT_EQ(regras(1), antes);

    // Yes deletes all of company 1's rules in one step, empties the tabs and leaves no transaction
    // open.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*d.ckbValidarDataEntregaPedido));
    EXPECT_EQ(regras(1), 0);
    EXPECT_TRUE(d.tabControlDataEntrega->tabs().empty());
    EXPECT_FALSE(d.btnAdicionarExcecaoRegiaoVenda->enabled());
    EXPECT_FALSE(session->connection().inTransaction());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Other companies keep theirs.
  EXPECT_GT(regras(3), 0);
}

TEST_F(TabPedidoTest, MixedExceptionKindsGetTheirOwnTabsAndDeleteOnlyTheirScope) {
  // The region sequential is reused as a line sequential. A line exception with the same number as
  // the region exception shows whether each tab and each delete keeps to its own column.
  const double regiao = regiaoDemo();
  // A product line numbered like the demo's region.
  exec("INSERT INTO KORVA_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (" +
       std::to_string(static_cast<long long>(regiao)) + ", 990, 'Linha Espelho')");
  // Copies company 1's seven general rows as exceptions for the mirror line, with ids offset by
  // 900000 and day counts set to 5 and 6.
  exec(std::string("INSERT INTO ") + kRegras +
       " (ID_PARAMETROS_DT_ENTREGA_PED, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO, "
       "ATE_NUMERO_DIAS, APOS_HORARIO, APOS_NUMERO_DIAS, SEQUENCIAL_LINHA) SELECT "
       "ID_PARAMETROS_DT_ENTREGA_PED + 900000, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO, 5, "
       "APOS_HORARIO, 6, " +
       std::to_string(regiao) + " FROM " + kRegras +
       " WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_REGIAO_VENDA IS NULL AND SEQUENCIAL_LINHA IS "
       "NULL");
  // std::to_string of a double prints six decimals, for example 3.000000, which the numeric
  // comparison still matches.
  const std::string daRegiao = "SEQUENCIAL_REGIAO_VENDA = " + std::to_string(regiao);
  const std::string daLinha = "SEQUENCIAL_LINHA = " + std::to_string(regiao);
  ASSERT_EQ(regras(1, daRegiao), 7);
  ASSERT_EQ(regras(1, daLinha), 7);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    // Three tabs: general first, then the region exception, then the line exception named after
    // the line's DESCRICAO.
    ASSERT_EQ(d.abas().size(), 3u);
    EXPECT_EQ(d.abas()[1].escopo, DataEntrega::Escopo::Regiao);
    EXPECT_EQ(d.abas()[2].escopo, DataEntrega::Escopo::Linha);
    EXPECT_EQ(d.tabControlDataEntrega->tabs()[2], "Linha Espelho");
    // "Forma de Exceção" is locked while exceptions exist.
    EXPECT_FALSE(d.rdgTipoValidacaoData->enabled());
    // Delete is disabled on the general tab, which is active when the panel opens.
    EXPECT_FALSE(d.btnExcluirExcecaoRegiaoVenda->enabled());

    ASSERT_TRUE(ui::input::page(*d.tabControlDataEntrega, "Linha Espelho"));
    db::Dataset& q = *d.Q_TabelaHorariosDataEntrega;
    ASSERT_EQ(q.recordCount(), 7);
    // The line tab lists only its own seven rows; none carries the region, although both share the
    // number.
    for (q.first(); !q.eof(); q.next()) {
      EXPECT_EQ(q.fieldByName("ATE_NUMERO_DIAS").asInteger(), 5);
      EXPECT_TRUE(q.fieldByName("SEQUENCIAL_REGIAO_VENDA").isNull());
    }
    EXPECT_TRUE(d.btnExcluirExcecaoRegiaoVenda->enabled());
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*d.btnExcluirExcecaoRegiaoVenda));
    EXPECT_EQ(mensagem().text, "Deseja excluir a Exceção por Região Venda (Linha Espelho)?");
    EXPECT_EQ(mensagem().icon, MessageIcon::Confirmation);
    // Only the line's rows are gone; the region's seven stay, and the panel returns to the general
    // tab.
    EXPECT_EQ(regras(1, daLinha), 0);
    EXPECT_EQ(regras(1, daRegiao), 7);
    EXPECT_EQ(d.abas().size(), 2u);
    EXPECT_EQ(d.tabControlDataEntrega->tabIndex(), 0);

    // The last exception gone, the kind may change again.
    ASSERT_TRUE(ui::input::page(*d.tabControlDataEntrega, d.abas()[1].descricao));
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*d.btnExcluirExcecaoRegiaoVenda));
    EXPECT_EQ(regras(1, daRegiao), 0);
    // With the last exception deleted only the seven general rules remain, and the kind is
    // unlocked.
    EXPECT_EQ(regras(1), 7);
    EXPECT_TRUE(d.rdgTipoValidacaoData->enabled());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabPedidoTest, AnExceptionCopiesTheGeneralRulesWithoutSavingAnUnchangedRecord) {
  struct Caso {
    const char* tipo;
    const char* coluna;
  } casos[] = {{"R", "SEQUENCIAL_REGIAO_VENDA"}, {"L", "SEQUENCIAL_LINHA"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tipo);
    // Company 3 has general rules only.
    altera(3, std::string("TIPO_VALIDACAO_DATA_ENTREGA = '") + caso.tipo + "'");
    ASSERT_EQ(regras(3), 7);
    int planejadas = 0;
    // AoPlanejar counts planned saves; none may happen, because the record was not changed.
    lista->AoPlanejar = [&](parameters::ValidacaoGravacao&) { ++planejadas; };
    edita(3, [&](TF_ParametrosVendaDetalhe& e) {
      DataEntrega& d = datas(e);
      // Filled by the search handler with the first column of the first offered row.
      Value escolhido;
      driver->inModal([&](ui::Form&) {
        db::Dataset& q = *pesquisa().Query1;
        ASSERT_FALSE(q.isEmpty());
        escolhido = q.field(0).value();
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::click(*d.btnAdicionarExcecaoRegiaoVenda));
      // For regions the first column is the sequential itself. For lines it is CODIGO_LINHA,
      // looked up in LINHA to get its sequential.
      const double sequencial =
          std::string(caso.tipo) == "R"
              ? escolhido.asFloat()
              : scalar("SELECT SEQUENCIAL_LINHA FROM KORVA_VEN.LINHA WHERE CODIGO_LINHA = " +
                       escolhido.asText())
                    .asFloat();
      const std::string escopo = std::string(caso.coluna) + " = " + std::to_string(sequencial);
      EXPECT_EQ(regras(3, escopo), 7);
      // The copy has the general rows' values, day by day.
      EXPECT_EQ(conta(std::string("SELECT COUNT(*) FROM ") + kRegras + " C JOIN " + kRegras +
                      " G ON G.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND G.DIA_SEMANA = "
                      "C.DIA_SEMANA AND G.SEQUENCIAL_REGIAO_VENDA IS NULL AND "
                      "G.SEQUENCIAL_LINHA IS NULL AND G.ATE_HORARIO = C.ATE_HORARIO AND "
                      "G.ATE_NUMERO_DIAS = C.ATE_NUMERO_DIAS AND G.APOS_NUMERO_DIAS = "
                      "C.APOS_NUMERO_DIAS WHERE C.CODIGO_EMPRESA = 3 AND C." +
                      escopo),
                7);
      // The new exception gets its own tab, which becomes active, and the kind locks while it
      // exists.
      ASSERT_EQ(d.abas().size(), 2u);
      EXPECT_EQ(d.tabControlDataEntrega->tabIndex(), 1);
      EXPECT_FALSE(d.rdgTipoValidacaoData->enabled());
      EXPECT_EQ(planejadas, 0);
      EXPECT_FALSE(session->connection().inTransaction());
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
    // Reset so the hook does not stay set for the next iteration or test.
    lista->AoPlanejar = nullptr;
    // The exceptions are deleted so the next iteration again finds company 3 with its seven
    // general rules only.
    exec(std::string("DELETE FROM ") + kRegras + " WHERE CODIGO_EMPRESA = 3 AND " + caso.coluna +
         " IS NOT NULL");
  }
}

TEST_F(TabPedidoTest, AnExceptionAddedToAnEditedRecordSavesTheRecordFirst) {
  int planejadas = 0;
  // Counts the saves planned while the add runs.
  lista->AoPlanejar = [&](parameters::ValidacaoGravacao&) { ++planejadas; };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    campo("PERCENTUAL_LIMITE_TROCA").setValue(Value(4.5));
    // The search is cancelled, yet the changed record must already have been saved before it
    // opened.
    driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
    ASSERT_TRUE(ui::input::click(*d.btnAdicionarExcecaoRegiaoVenda));
    // One planned save, the stored value matches the edit, and the record stays in Edit.
    EXPECT_EQ(planejadas, 1);
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 3), Value(4.5));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  lista->AoPlanejar = nullptr;
}

TEST_F(TabPedidoTest, ATypedRuleIsStoredByEnterTabChangeAndSave) {
  const std::string segunda = std::string(" FROM ") + kRegras +
                              " WHERE CODIGO_EMPRESA = 1 AND DIA_SEMANA = 2 AND "
                              "SEQUENCIAL_REGIAO_VENDA IS NULL AND SEQUENCIAL_LINHA IS NULL";
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    ui::DBTableView& grade = *d.cxGridDataEntregaPedidoDBTV;
    // Row 1 of the general grid is the rule that the segunda query reads: DIA_SEMANA 2.
    ASSERT_TRUE(ui::input::row(grade, 1));
    auto* hora = grade.columnByField("DESC_ATE_HORARIO");
    auto* dias = grade.columnByField("ATE_NUMERO_DIAS");
    // An invalid hour is refused by the cell.
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::type(*hora, "2500"));
    EXPECT_EQ(mensagem().text, kHoraInvalida);
    ASSERT_TRUE(ui::input::type(*hora, "1830"));
    ASSERT_TRUE(ui::input::type(*dias, "2"));
    // Return stores the row. The after-hour copies the until-hour, 18:30 = 1110 minutes, and the
    // after-days are the until-days plus one: 2 gives 3.
    ASSERT_TRUE(ui::input::key(grade, {ui::keys::Return, {}}));
    EXPECT_EQ(minutos(scalar("SELECT ATE_HORARIO" + segunda)), 18 * 60 + 30);
    EXPECT_EQ(minutos(scalar("SELECT APOS_HORARIO" + segunda)), 18 * 60 + 30);
    EXPECT_EQ(scalar("SELECT APOS_NUMERO_DIAS" + segunda), Value(3));

    // Typed, then the tab changes: kept.
    ASSERT_TRUE(ui::input::row(grade, 1));
    ASSERT_TRUE(ui::input::type(*dias, "4"));
    // Changing the tab stores the typed 4, so the after-days become 5.
    ASSERT_TRUE(ui::input::page(*d.tabControlDataEntrega, d.abas()[1].descricao));
    EXPECT_EQ(scalar("SELECT ATE_NUMERO_DIAS" + segunda), Value(4));
    EXPECT_EQ(scalar("SELECT APOS_NUMERO_DIAS" + segunda), Value(5));

    // Typed, then "&Grava": kept, an emptied day count read as none.
    ASSERT_TRUE(ui::input::page(*d.tabControlDataEntrega, "Geral"));
    ASSERT_TRUE(ui::input::row(grade, 1));
    ASSERT_TRUE(ui::input::type(*dias, ""));
    // The save also stores the pending row. The values are read from the database after the editor
    // closes.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // The emptied day count is stored as 0, so the after-days become 1.
  EXPECT_EQ(scalar("SELECT ATE_NUMERO_DIAS" + segunda), Value(0));
  EXPECT_EQ(scalar("SELECT APOS_NUMERO_DIAS" + segunda), Value(1));
}

TEST_F(TabPedidoTest, ANewRecordIsStoredBeforeItsFirstRules) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    novaEmpresa5(e);
    DataEntrega& d = datas(e);
    ASSERT_TRUE(ui::input::click(*d.ckbValidarDataEntregaPedido));
    // Passing COUNT(*) as the column checks that exactly one row for company 5 was stored before
    // its rules were written.
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
    EXPECT_EQ(regras(5), 7);
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Checked after closing: the switch itself stayed stored as on.
  EXPECT_EQ(armazenado("VALIDAR_DATA_ENTREGA_PEDIDO", 5), Value(1));
}

TEST_F(TabPedidoTest, ARefusedSaveOfANewRecordWritesNoRules) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    // Unlike novaEmpresa5, completaNovoRegistro is not called, so the record is left incomplete
    // and saving it must be refused.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    DataEntrega& d = datas(e);
    esperaRecusaDosPadroes(*d.ckbValidarDataEntregaPedido, 5);
    // With the save refused, no rules exist for company 5 and the box is unticked again.
    EXPECT_EQ(regras(5), 0);
    EXPECT_FALSE(d.ckbValidarDataEntregaPedido->checked());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- order-entry hours

TEST_F(TabPedidoTest, AnExceptionWindowIsRefusedUntilItsHoursMakeSense) {
  // Each case types an entry window and must be refused with its own message: missing start,
  // missing end, start after end, or equal hours.
  struct Caso {
    const char* inicial;
    const char* final;
    const char* mensagem;
    MessageIcon icone;
  } casos[] = {
      {"", "1800",
       "Foi ativado a regra de horário para digitação de pedidos, e o Horário Inicial não foi "
       "configurado, por favor verifique!",
       MessageIcon::Warning},
      {"0800", "",
       "Foi ativado a regra de horário para digitação de pedidos, e o Horário Final não foi "
       "configurado, por favor verifique!",
       MessageIcon::Warning},
      {"1800", "0800", "Hora inicial não pode ser maior que hora final. Por favor verifique!",
       MessageIcon::Error},
      {"0800", "0800", "Horário Inicial e Horário Final não podem ser iguais. Por favor verifique!",
       MessageIcon::Error},
  };
  const std::string excecoes =
      "SELECT COUNT(*) FROM KORVA_VEN.USUARIO_EXCECAO_HORARIO WHERE CODIGO_EMPRESA = 1";
  const std::int64_t antes = conta(excecoes);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabPedido& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgPedidos, "Horário Digitação"));
    ASSERT_TRUE(t.btnAdicionarHorarioPedido->enabled());
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.mensagem);
      // The handler runs in the exception dialog opened by the add button below. Each case gets a
      // fresh dialog.
      driver->inModal([&](ui::Form& f) {
        auto& dialogo = dynamic_cast<TF_ParametrosVendaDetalheExcecoesHorario&>(f);
        EXPECT_EQ(dialogo.caption(), "Detalhe Exceções");
        ASSERT_TRUE(ui::input::type(dialogo.Usuario->edit, "msilva"));
        ASSERT_TRUE(ui::input::leave(dialogo.Usuario->edit));
        // Leaving the user field stores the name upper-cased: "msilva" becomes "MSILVA".
        EXPECT_EQ(e.Q_ExcecoesUsuarioPedidos->fieldByName("USUARIO").value(), Value("MSILVA"));
        // An empty string in the table means that hour is left untyped.
        if (*caso.inicial) {
          ASSERT_TRUE(ui::input::type(dialogo.HorarioInicial->edit, caso.inicial));
        }
        if (*caso.final) {
          ASSERT_TRUE(ui::input::type(dialogo.HorarioFinal->edit, caso.final));
        }
        // OK answers the refusal. A refused save keeps the dialog open, and it is then closed
        // answering No.
        driver->answer(ModalResult::OK);
        EXPECT_FALSE(ui::input::click(*dialogo.B_Grava));
        EXPECT_EQ(mensagem().text, caso.mensagem);
        EXPECT_EQ(mensagem().icon, caso.icone);
        EXPECT_TRUE(dialogo.isShown());
        driver->answer(ModalResult::No);
        ASSERT_TRUE(ui::input::click(*dialogo.B_Sair));
      });
      ASSERT_TRUE(ui::input::click(*t.btnAdicionarHorarioPedido));
      // No refused window reaches the table.
      EXPECT_EQ(conta(excecoes), antes);
    }
    // A sound window is stored, its hours as times of day.
    driver->inModal([&](ui::Form& f) {
      auto& dialogo = dynamic_cast<TF_ParametrosVendaDetalheExcecoesHorario&>(f);
      ASSERT_TRUE(ui::input::type(dialogo.Usuario->edit, "msilva"));
      ASSERT_TRUE(ui::input::type(dialogo.HorarioInicial->edit, "0730"));
      ASSERT_TRUE(ui::input::type(dialogo.HorarioFinal->edit, "1900"));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    ASSERT_TRUE(ui::input::click(*t.btnAdicionarHorarioPedido));
    EXPECT_EQ(conta(excecoes), antes + 1);
    ASSERT_TRUE(e.Q_ExcecoesUsuarioPedidos->locate("USUARIO", Value("MSILVA")));
    // The stored start reads back as "07:30".
    EXPECT_EQ(e.Q_ExcecoesUsuarioPedidos->fieldByName("DESC_HORARIO_INICIAL").value(),
              Value("07:30"));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// The demo user "consulta": companies 1 and 2, no update permission.
class TabPedidoConsultaTest : public TabPedidoTest {
 protected:
  // Set in the constructor, before any test body runs, so edita works as this user.
  TabPedidoConsultaTest() { usuario = "consulta"; }
};

TEST_F(TabPedidoConsultaTest, ARuleWritingControlStaysLockedAndItsWritePointsStop) {
  const std::int64_t antes = regras(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    DataEntrega& d = datas(e);
    // For this user e.portao() reports travado, and every control that writes rules or exceptions
    // must be disabled.
    ASSERT_TRUE(e.portao().travado());
    for (ui::Control* c : std::vector<ui::Control*>{
             d.ckbValidarDataEntregaPedido, d.btnAdicionarExcecaoRegiaoVenda,
             d.btnExcluirExcecaoRegiaoVenda, d.SpeedButton45,
             e.TabSheet7->btnAdicionarHorarioPedido, e.TabSheet7->btnAdicionarExcecaoAgente}) {
      EXPECT_FALSE(c->enabled()) << c->name();
    }
    EXPECT_TRUE(d.cxGridDataEntregaPedidoDBTV->readOnly());
    // A rule typed in anyway is not written.
    db::Dataset& q = *d.Q_TabelaHorariosDataEntrega;
    q.first();
    q.edit();
    q.fieldByName("ATE_NUMERO_DIAS").setValue(Value(9));
    // The pending-rule write throws Abort for this user; the edit is then cancelled so the close
    // asks nothing.
    EXPECT_THROW(d.GravaRegraPendente(), Abort);
    q.cancel();
    EXPECT_EQ(regras(1), antes);
    // Neither the count nor any row with 9 days changed, so nothing was written.
    EXPECT_EQ(regras(1, "ATE_NUMERO_DIAS = 9"), 0);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
