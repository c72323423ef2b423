// The general parameters and stock tabs over the small demo: the code fields' exit checks and
// searches, the day count following its box, every control storing its column, and the two
// permission lists. Demo facts used: carrier 4 is inactive; warehouses 24 and 44 are inactive,
// 21 belongs to company 2; price-table numbers 1 to 3 repeat in every company, 11 is company
// 1's only and 14 company 4's only; order category 8 is an inactive transfer, entry category 9
// inactive. Companies 2 and 4 limit the shipping-list date, 1 and 3 do not.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/tab_parametros_gerais.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;
using Colunas = std::vector<std::pair<std::string, Value>>;

// Drives the sales-parameters detail editor through its general-parameters and stock tabs over the
// demo database. It checks what each code field does when the user leaves it and when its search
// runs, how the shipping-list day count follows its box, that the lower page control resets on
// every show, that each control writes its column, and that the two permission lists write and
// delete rows at once. Each test runs its steps in a callback given to edita with a company number
// (0 where a new record is made), then checks stored values through armazenado, scalar or the
// driver's message log. Modal answers and search-form callbacks are always queued on the driver
// before the action that raises them.
constexpr const char* kTransportadoraInativa =
    "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
    "Verificar o Cadastro de Entidades! ";
// Compared with EXPECT_EQ against the shown box, so the text must match exactly, including the
// trailing space.
constexpr const char* kTransportadoraTransferenciaInativa =
    "Atenção! Essa Transportadora (Guia Parametros Gerais / Transferencia) encontra-se inativada "
    "no Sistema. Verificar o Cadastro de Entidades! ";
// One text serves both the inactive warehouse (24) and the unknown code (999).
constexpr const char* kAlmoxarifado =
    "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";

class TabGeraisEstoqueTest : public EditorTest {
 protected:
  // ASSERT in SetUp stops the test at once, so a changed demo fails here rather than deep inside a
  // case table that depends on carrier 4 being inactive and 2 and 6 active.
  void SetUp() override {
    EditorTest::SetUp();
    // The demo facts the cases rely on.
    const auto ativa = [&](int transportadora) {
      // Activity is kept on the entity row, so the carrier is joined to its entity through
      // ID_ENTIDADE.
      return scalar(
          "SELECT E.ATIVA FROM korva_ven.transportadora T JOIN korva_ven.entidade E ON "
          "E.ID_ENTIDADE = T.ID_ENTIDADE WHERE T.SEQUENCIAL_TRANSPORTADORA = " +
          std::to_string(transportadora));
    };
    ASSERT_EQ(ativa(4), Value(0));
    ASSERT_EQ(ativa(2), Value(1));
    ASSERT_EQ(ativa(6), Value(1));
  }
  TabParametrosGerais& gerais(TF_ParametrosVendaDetalhe& e) {
    // The page switch is only EXPECTed, so TabSheet2 is still returned when the caption is not
    // found.
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Parâmetros Gerais"));
    return *e.TabSheet2;
  }
  // The code fields by their edit's name.
  CodeField& campoCodigo(TF_ParametrosVendaDetalhe& e, const std::string& edit) {
    // Searches the six code fields of TabSheet2 for the one whose edit has the given component
    // name, so case tables can name fields the way the form does.
    TabParametrosGerais& g = *e.TabSheet2;
    for (CodeField* f : {g.Transportadora.get(), g.Almoxarifado.get(), g.TabelaPrecoEstoque.get(),
                         g.CategoriaTransferencia.get(), g.CategoriaEntrada.get(),
                         g.TransportadoraTransferencia.get()}) {
      if (f->edit.name() == edit) return *f;
    }
    // A non-fatal failure is recorded and the carrier field returned, because a reference must be
    // returned.
    ADD_FAILURE() << "no code field " << edit;
    return *g.Transportadora;
  }
  // Makes the page holding `control` visible: the general tab and, below it, its sub-tab.
  void mostra(TF_ParametrosVendaDetalhe& e, ui::Control& control) {
    // Walks from the control up through its parents, innermost first, so the sub-tab is set before
    // the top-level page. A TabSheet on PGC_Bottom is activated directly, one on PageControl1
    // through its caption, and pages of any other page control are left as they are.
    for (ui::Control* c = &control; c; c = c->parent()) {
      auto* pagina = dynamic_cast<ui::TabSheet*>(c);
      if (!pagina) continue;
      if (pagina->pageControl() == e.TabSheet2->PGC_Bottom) {
        e.TabSheet2->PGC_Bottom->setActivePage(pagina);
      } else if (pagina->pageControl() == e.PageControl1) {
        ASSERT_TRUE(ui::input::page(*e.PageControl1, pagina->caption()));
      }
    }
  }
  // The tests read and write the edited record's columns through lista's MainTable, where the
  // editor's controls store them.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  // Expected carrier names are read from the database, so the case tables hold no names. Because
  // the tables are built before edita, these queries see the data as it was before the session.
  Value transportadora(int codigo) {
    return scalar(
        "SELECT RAZAO_SOCIAL FROM korva_ven.transportadora WHERE SEQUENCIAL_TRANSPORTADORA = " +
        std::to_string(codigo));
  }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Runs Query1's cursor from first to end and leaves it at eof. Values are gathered as text, so
  // codes are compared as strings such as "11".
  std::set<std::string> listados(const std::string& coluna) {
    std::set<std::string> valores;
    db::Dataset& q = *pesquisa().Query1;
    for (q.first(); !q.eof(); q.next()) valores.insert(q.fieldByName(coluna).asText());
    return valores;
  }
  // Query1's field names in order, compared with the column titles each search must show.
  std::vector<std::string> titulos() {
    std::vector<std::string> nomes;
    for (const auto& f : pesquisa().Query1->fields()) nomes.push_back(f->name());
    return nomes;
  }
};

// ---- exit checks

TEST_F(TabGeraisEstoqueTest, CodeFieldExitChecks) {
  // One exit check: the edit to type in, the text typed, the expected error text (null when no box
  // may appear), and the column values expected after leaving.
  struct Caso {
    const char* edit;
    const char* digitado;
    const char* mensagem;  // an error box that keeps the focus, or none
    Colunas depois;        // the description column was "antes" before the case
  };
  // nulo is a default-constructed Value, used as the expected empty column.
  const Value antes("antes"), nulo;
  const std::vector<Caso> casos = {
      // Carriers: the typed code stays, with the inactive carrier's name.
      {"DBEdit5",
       "4",
       kTransportadoraInativa,
       {{"SEQUENCIAL_TRANSPORTADORA", Value(4)},
        {"RAZAO_SOCIAL_TRANSPORTADORA", transportadora(4)}}},
      {"DBEdit16",
       "4",
       kTransportadoraTransferenciaInativa,
       {{"TRANSPORTADORA_TRANSFERENCIA", Value(4)},
        {"DESC_TRANSPORTADORA_TRANSF", transportadora(4)}}},
      {"DBEdit16",
       "6",
       nullptr,
       {{"TRANSPORTADORA_TRANSFERENCIA", Value(6)},
        {"DESC_TRANSPORTADORA_TRANSF", transportadora(6)}}},
      {"DBEdit16", "", nullptr, {{"DESC_TRANSPORTADORA_TRANSF", nulo}}},
      // Warehouses: another company's accepted; inactive or unknown refused and emptied.
      {"DBEdit9",
       "21",
       nullptr,
       {{"ALMOXARIFADO_PADRAO", Value(21)},
        {"DESCRICAO_ALMOXARIFADO", Value("Almoxarifado Central")}}},
      {"DBEdit9",
       "24",
       kAlmoxarifado,
       {{"ALMOXARIFADO_PADRAO", nulo}, {"DESCRICAO_ALMOXARIFADO", nulo}}},
      {"DBEdit9",
       "999",
       kAlmoxarifado,
       {{"ALMOXARIFADO_PADRAO", nulo}, {"DESCRICAO_ALMOXARIFADO", nulo}}},
      {"DBEdit9", "", nullptr, {{"ALMOXARIFADO_PADRAO", nulo}, {"DESCRICAO_ALMOXARIFADO", nulo}}},
      // Transfer category: inactive reads as none; an empty code keeps the old description.
      {"DBEdit57",
       "4",
       nullptr,
       {{"CATEGORIA_TRANSFERENCIA", Value(4)},
        {"DESC_CATEGORIA_TRANSF", Value("Remessa para Armazenagem")}}},
      {"DBEdit57",
       "8",
       nullptr,
       {{"CATEGORIA_TRANSFERENCIA", Value(8)}, {"DESC_CATEGORIA_TRANSF", nulo}}},
      {"DBEdit57",
       "",
       nullptr,
       {{"CATEGORIA_TRANSFERENCIA", nulo}, {"DESC_CATEGORIA_TRANSF", antes}}},
      // Entry category.
      {"DBEdit10",
       "2",
       nullptr,
       {{"CATEGORIA_ENTRADA", Value(2)},
        {"DESCRICAO_CATEGORIA_ENTRADA", Value("Compra de Suprimentos")}}},
      {"DBEdit10",
       "",
       nullptr,
       {{"CATEGORIA_ENTRADA", nulo}, {"DESCRICAO_CATEGORIA_ENTRADA", nulo}}},
      // Stock price table: by number within the record's company.
      {"DBEdit46",
       "11",
       nullptr,
       {{"TABELA_PRECO_ESTOQUE", Value(14)},
        {"DESC_TABELA_PRECO", Value("Tabela Promocional SP")}}},
      {"DBEdit46", "14", nullptr, {{"TABELA_PRECO_ESTOQUE", nulo}, {"DESC_TABELA_PRECO", nulo}}},
      {"DBEdit46",
       "2",
       nullptr,
       {{"TABELA_PRECO_ESTOQUE", Value(12)}, {"DESC_TABELA_PRECO", Value("Tabela Atacado SP")}}},
      {"DBEdit46", "", nullptr, {{"TABELA_PRECO_ESTOQUE", nulo}, {"DESC_TABELA_PRECO", nulo}}},
  };
  // All cases share one session on company 1, so each case starts from the field state the
  // previous one left. For that reason an error case empties its edit before the next case runs.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(::testing::Message() << c.edit << " '" << c.digitado << "'");
      CodeField& f = campoCodigo(e, c.edit);
      mostra(e, f.edit);
      // The description column is set to a marker first, so a case can tell a rewritten
      // description from one left alone. Only the empty transfer-category code expects the marker
      // to survive.
      campo(f.definition().descriptionColumn).setValue(antes);
      // Snapshot of the message log, so an error case can require exactly one new box and a clean
      // case none.
      const std::size_t mensagens = driver->messages().size();
      ASSERT_TRUE(ui::input::type(f.edit, c.digitado));
      // The error box is modal, so its OK has to be queued before the leave that shows it.
      if (c.mensagem) driver->answer(ModalResult::OK);
      // leave reports whether the focus could go. It must fail exactly when an error box is
      // expected, which is how the box keeps the focus.
      EXPECT_EQ(ui::input::leave(f.edit), c.mensagem == nullptr);
      if (c.mensagem) {
        // ASSERT, because the following checks read the last message and would read an older one
        // if none was added.
        ASSERT_EQ(driver->messages().size(), mensagens + 1);
        EXPECT_EQ(mensagem().text, c.mensagem);
        EXPECT_EQ(mensagem().icon, MessageIcon::Error);
        EXPECT_EQ(mensagem().kind, ui::MessageKind::Dialog);
        EXPECT_TRUE(f.edit.focused());
      } else {
        EXPECT_EQ(driver->messages().size(), mensagens);
      }
      for (const auto& [coluna, valor] : c.depois) {
        EXPECT_EQ(campo(coluna).value(), valor) << coluna;
      }
      if (c.mensagem) {  // emptied, so that the focus may go on to the next case
        ASSERT_TRUE(ui::input::type(f.edit, ""));
        ASSERT_TRUE(ui::input::leave(f.edit));
      }
    }
    // The record was changed, so leaving raises a question. No closes the session without saving,
    // as the inactive-category test shows by finding the stored value unchanged.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Each company runs in its own saved session. Typing 2 stores 12 on company 1, 32 on company 3 and
// 42 on company 4: the number is resolved inside the record's company.
TEST_F(TabGeraisEstoqueTest, AStockPriceTableNumberIsTheRecordsCompanysTable) {
  // Number 2 is in every company: each record takes its own company's table.
  for (const auto& [empresa, tabela] : {std::pair{1, 12}, std::pair{3, 32}, std::pair{4, 42}}) {
    SCOPED_TRACE(empresa);
    edita(empresa, [&](TF_ParametrosVendaDetalhe& e) {
      CodeField& f = *gerais(e).TabelaPrecoEstoque;
      ASSERT_TRUE(ui::input::type(f.edit, "2"));
      ASSERT_TRUE(ui::input::leave(f.edit));
      ASSERT_TRUE(ui::input::click(*e.B_Grava));
    });
    EXPECT_EQ(armazenado("TABELA_PRECO_ESTOQUE", empresa), Value(tabela));
  }
  // Emptied and saved: the stock price table is gone.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = *gerais(e).TabelaPrecoEstoque;
    ASSERT_TRUE(ui::input::type(f.edit, ""));
    ASSERT_TRUE(ui::input::leave(f.edit));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_TRUE(armazenado("TABELA_PRECO_ESTOQUE", 1).isNull());
  // No box appears across all four saves, since number 2 exists in every company.
  EXPECT_TRUE(driver->messages().empty());
}

// The warehouse view is dropped mid-session, so the test passes only if an empty code clears both
// columns without querying warehouses at all.
TEST_F(TabGeraisEstoqueTest, AnEmptyWarehouseIsClearedWithoutReadingTheWarehouses) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = *gerais(e).Almoxarifado;
    // Precondition: the description starts filled, so the later null proves the clear happened.
    ASSERT_FALSE(campo("DESCRICAO_ALMOXARIFADO").isNull());
    // Any read of the warehouse view would fail now.
    exec("DROP VIEW \"KORVA_MAT.V_ALMOXARIFADO\"");
    ASSERT_TRUE(ui::input::type(f.edit, ""));
    ASSERT_TRUE(ui::input::leave(f.edit));
    EXPECT_TRUE(campo("DESCRICAO_ALMOXARIFADO").isNull());
    EXPECT_TRUE(campo("ALMOXARIFADO_PADRAO").isNull());
    EXPECT_TRUE(driver->messages().empty());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// The category is set straight in the dataset while the focus sits in DBEdit4, so the edit's own
// exit check never runs. The save alone must notice that category 8 is inactive, refuse the save,
// and move the focus into the category edit.
TEST_F(TabGeraisEstoqueTest, AnInactiveTransferCategoryStopsTheSaveInItsEdit) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = *gerais(e).CategoriaTransferencia;
    e.TabSheet2->PGC_Bottom->setActivePage(e.TabSheet2->tbsPreCadastro);
    ASSERT_TRUE(ui::input::focus(*e.TabSheet2->DBEdit4));
    campo("CATEGORIA_TRANSFERENCIA").setValue(Value(8));
    e.TabSheet2->PGC_Bottom->setActivePage(e.TabSheet2->tbsTransferencia);
    // Answers the modal warning the save raises.
    driver->answer(ModalResult::OK);
    // The click returns false because the save is refused.
    EXPECT_FALSE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(mensagem().text, "Atenção! Esta categoria está desativada!");
    EXPECT_TRUE(f.edit.focused());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Closing with No discards the change, so the stored category is still 3.
  EXPECT_EQ(armazenado("CATEGORIA_TRANSFERENCIA", 1), Value(3));
}

// ---- searches

TEST_F(TabGeraisEstoqueTest, SearchesOpenOnTheirQueryWithTheirPresets) {
  // coluna and operador are the combo items the search must preselect, counted from 1 (1 is the
  // first item). presentes and ausentes are first-column codes that must and must not be listed.
  // escolhido is the code then picked through F3.
  struct Caso {
    const char* edit;
    std::vector<std::string> titulos;
    int coluna, operador;                       // preselected, 1-based
    std::set<std::string> presentes, ausentes;  // in the first column
    const char* escolhido;
    Colunas depois;
  };
  // The warehouse search leaves out 21 (another company) and 24 (inactive), although typing 21 is
  // accepted on exit. The price-table search lists numbers, not ids, so picking 3 stores 13. The
  // transfer-category search alone preselects the second operator.
  const std::vector<Caso> casos = {
      {"DBEdit5",
       {"Código", "Descrição"},
       2,
       1,
       {"1", "4", "6"},
       {},
       "6",
       {{"SEQUENCIAL_TRANSPORTADORA", Value(6)},
        {"RAZAO_SOCIAL_TRANSPORTADORA", transportadora(6)}}},
      {"DBEdit9",
       {"Código", "Descrição"},
       2,
       1,
       {"11", "12", "13"},
       {"21", "24"},
       "12",
       {{"ALMOXARIFADO_PADRAO", Value(12)},
        {"DESCRICAO_ALMOXARIFADO", Value("Câmara de Estocagem")}}},
      {"DBEdit46",
       {"Tabela", "Nome"},
       2,
       1,
       {"1", "2", "3", "11"},
       {"13", "14"},
       "3",
       {{"TABELA_PRECO_ESTOQUE", Value(13)},
        {"DESC_TABELA_PRECO", Value("Tabela Food Service SP")}}},
      {"DBEdit57",
       {"Código", "Categoria"},
       2,
       2,
       {"3", "4"},
       {"1", "8"},
       "4",
       {{"CATEGORIA_TRANSFERENCIA", Value(4)},
        {"DESC_CATEGORIA_TRANSF", Value("Remessa para Armazenagem")}}},
      {"DBEdit10",
       {"Código", "Descrição"},
       2,
       1,
       {"1", "7", "8"},
       {"9"},
       "7",
       {{"CATEGORIA_ENTRADA", Value(7)},
        {"DESCRICAO_CATEGORIA_ENTRADA", Value("Transferência de Entrada")}}},
      {"DBEdit16",
       {"Código", "Descrição"},
       2,
       1,
       {"1", "4", "6"},
       {},
       "2",
       {{"TRANSPORTADORA_TRANSFERENCIA", Value(2)},
        {"DESC_TRANSPORTADORA_TRANSF", transportadora(2)}}},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.edit);
      CodeField& f = campoCodigo(e, c.edit);
      mostra(e, f.edit);
      std::string sql;
      // The button: cancelled, nothing changes.
      Colunas antes;
      // Snapshot of the columns the case touches, so the cancelled search can be shown to change
      // none of them.
      for (const auto& [coluna, valor] : c.depois) antes.push_back({coluna, campo(coluna).value()});
      // The callback runs while the search form is modal after the button click below. It captures
      // the SQL for the later F3 comparison.
      driver->inModal([&](ui::Form&) {
        sql = pesquisa().Query1->sqlText();
        // The record's company restricts a search as a bound value, never as text.
        const bool daEmpresa =
            std::string(c.edit) == "DBEdit9" || std::string(c.edit) == "DBEdit46";
        // Only the warehouse and price-table searches filter by company, and they must do it
        // through the :EMPRESA parameter. No search may carry company 1 as literal text.
        EXPECT_EQ(sql.find(":EMPRESA") != std::string::npos, daEmpresa) << sql;
        EXPECT_EQ(sql.find("CODIGO_EMPRESA = 1"), std::string::npos) << sql;
        EXPECT_EQ(titulos(), c.titulos);
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), c.coluna - 1);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.operador - 1);
        // The first title is the code column, the same column the case's escolhido is located in
        // later.
        const std::set<std::string> codigos = listados(c.titulos.front());
        for (const auto& p : c.presentes) EXPECT_TRUE(codigos.count(p)) << p;
        for (const auto& a : c.ausentes) EXPECT_FALSE(codigos.count(a)) << a;
        ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
      });
      ASSERT_TRUE(ui::input::click(f.button));
      // After a cancelled search, the focus returns to the edit.
      EXPECT_TRUE(f.edit.focused());
      for (const auto& [coluna, valor] : antes) EXPECT_EQ(campo(coluna).value(), valor) << coluna;
      // F3: the same search; the chosen code is written and checked.
      driver->inModal([&](ui::Form&) {
        // F3 must open the very same query text as the button.
        EXPECT_EQ(pesquisa().Query1->sqlText(), sql);
        // locate moves Query1 to the chosen row, so OK returns that row's code to the field.
        ASSERT_TRUE(pesquisa().Query1->locate(c.titulos.front(), Value(c.escolhido)));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::key(f.edit, {ui::keys::F3}));
      for (const auto& [coluna, valor] : c.depois) {
        // Values are compared through asText.
        EXPECT_EQ(campo(coluna).value().asText(), valor.asText()) << coluna;
      }
    }
    // Every chosen code is valid, so the whole session raises no box.
    EXPECT_TRUE(driver->messages().empty());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- the day count

TEST_F(TabGeraisEstoqueTest, TheDayCountFollowsItsBox) {
  // The day-count edit is enabled with window colour only while the box is on. Off, it is disabled
  // and painted ButtonFace.
  auto segue = [](TabParametrosGerais& g, bool ligado) {
    EXPECT_EQ(g.DBCHK_LimitarDias->checked(), ligado);
    EXPECT_EQ(g.edtDiasDataRomaneio->enabled(), ligado);
    EXPECT_EQ(g.edtDiasDataRomaneio->color(), ligado ? ui::Color::Window : ui::Color::ButtonFace);
  };
  // On show, with the box on and off; closing untouched asks nothing.
  for (const auto& [empresa, ligado] :
       {std::pair{1, false}, std::pair{2, true}, std::pair{4, true}}) {
    SCOPED_TRACE(empresa);
    edita(empresa, [&](TF_ParametrosVendaDetalhe& e) {
      segue(gerais(e), ligado);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  // Closing without changes asked nothing in any of the three sessions.
  EXPECT_TRUE(driver->messages().empty());

  // The user's click, both ways; then a renew from a record with the box on to a new one.
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabParametrosGerais& g = gerais(e);
    // Turning the box off writes 0 but keeps the stored count of 3; the edit is only disabled.
    ASSERT_TRUE(ui::input::click(*g.DBCHK_LimitarDias));
    segue(g, false);
    EXPECT_EQ(campo("LIMITA_DATA_ROMANEIO").value(), Value(0));
    EXPECT_EQ(campo("DIAS_DATA_ROMANEIO").value(), Value(3));  // kept, only disabled
    ASSERT_TRUE(ui::input::click(*g.DBCHK_LimitarDias));
    segue(g, true);
    // B_Novo on a record whose box is on: the new record in Insert state must show the box off,
    // with the edit disabled again.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    ASSERT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    segue(gerais(e), false);
    // The insert is cancelled directly, so B_Sair closes without asking.
    lista->MainTable->cancel();
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_TRUE(driver->messages().empty());
}

// ---- the lower page control

TEST_F(TabGeraisEstoqueTest, EveryShowStartsOnTheFirstSubTabWithThePermissionGroupsHalfHigh) {
  // The first sub-tab is active, and both permission group boxes take half of PGC_Bottom's height
  // rounded up: a height of 301 gives 151 each.
  auto confere = [](TabParametrosGerais& g) {
    EXPECT_EQ(g.PGC_Bottom->activePage(), g.tbsTransferencia);
    const int metade = (g.PGC_Bottom->height() + 1) / 2;
    // Guards against a zero height, which would make both height checks pass trivially.
    EXPECT_GT(metade, 0);
    EXPECT_EQ(g.GBX_RemocaoPedidos->height(), metade);
    EXPECT_EQ(g.GBX_CancelRomaneio->height(), metade);
  };
  // Each session ends on the Permissões sub-tab, so the second show has to reset it to the first.
  // The second pass also checks that B_Novo shows the tab again the same way.
  for (int vez = 0; vez < 2; ++vez) {
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabParametrosGerais& g = gerais(e);
      confere(g);
      ASSERT_TRUE(ui::input::page(*g.PGC_Bottom, "Permissões"));
      if (vez == 1) {  // a renew shows again
        ASSERT_TRUE(ui::input::click(*e.B_Novo));
        confere(g);
        lista->MainTable->cancel();
      }
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  EXPECT_TRUE(driver->messages().empty());
}

// ---- every control stores its column

TEST_F(TabGeraisEstoqueTest, EveryControlOfBothTabsStoresItsColumn) {
  // A known starting point that differs from every value below.
  altera(1,
         "PERCENTUAL_LIMITE_TROCA = 2, ALTERA_COMISSAO_ITEM_PEDIDO = 0, CONDICAO_DESCONTO = 'D', "
         "LIMITA_DATA_ROMANEIO = 0, DIAS_DATA_ROMANEIO = NULL, PEDIDO_TROCA_ROMANEIO = 0, "
         "UTILIZA_PESO_MINIMO = 0, UTILIZA_CUSTO_TABELA = 0, EXIBE_OBS_DO_CLIENTE_PEDIDO = 0, "
         "DESCONTO_ABATIMENTO_BOLETO = 0, ATUALIZA_PRECO_MARGEM_COMISSAO = 0, "
         "BLOQUEIO_TABELA_PRECO = 0, UTILIZA_CONTA_CORRENTE_ACORDO = 0, "
         "OBRIGA_INF_HORARIO_RECEBIMENTO = 0, ATIVA_CONTROLE_LOG_ETIQUETA = 0, "
         "OBRIG_INF_ADIC_PRE_CADASTRO = 0, OBRIGA_EMAIL_PRECADASTRO = 0, "
         "COTA_ESTOQUE_SEGMENTAR = 'R', TIPO_VALIDACAO_COTA = 'U', "
         "DEDUZIR_PED_CARTEIRA_COTA_DIA = 0, QTDE_INICIAL_SOB_CONSULTA = 0, "
         "QTDE_FINAL_SOB_CONSULTA = 0, FIFO_DESCONTAR_QTD_RESERVADA = 0");
  // Digita types and then leaves, so exit checks run. Clica toggles a check box. Escolhe picks a
  // radio item by its caption.
  enum class Acao { Digita, Clica, Escolhe };
  struct Caso {
    const char* controle;
    Acao acao;
    const char* valor;  // typed text or chosen caption
    const char* coluna;
    Value armazenado;
  };
  // Typed text goes through the form's decimal comma: "7,5" is stored as 7.5. Price number 3 is
  // stored as id 13. DBCHK_LimitarDias comes before edtDiasDataRomaneio because the day edit stays
  // disabled while the box is off, and the starting state has it off.
  const std::vector<Caso> casos = {
      {"DBEdit4", Acao::Digita, "7,5", "PERCENTUAL_LIMITE_TROCA", Value(7.5)},
      {"DBEdit5", Acao::Digita, "2", "SEQUENCIAL_TRANSPORTADORA", Value(2)},
      {"DBEdit9", Acao::Digita, "12", "ALMOXARIFADO_PADRAO", Value(12)},
      {"DBEdit46", Acao::Digita, "3", "TABELA_PRECO_ESTOQUE", Value(13)},
      {"rdgAlteraComissaoItem", Acao::Escolhe, "Sim", "ALTERA_COMISSAO_ITEM_PEDIDO", Value(1)},
      {"rdgCondicaoDesconto", Acao::Escolhe, "Por Cliente", "CONDICAO_DESCONTO", Value("C")},
      {"DBCHK_LimitarDias", Acao::Clica, nullptr, "LIMITA_DATA_ROMANEIO", Value(1)},
      {"edtDiasDataRomaneio", Acao::Digita, "5", "DIAS_DATA_ROMANEIO", Value(5)},
      {"chkPedidoTrocaRomaneio", Acao::Clica, nullptr, "PEDIDO_TROCA_ROMANEIO", Value(1)},
      {"chkUtilizaPesoMinimo", Acao::Clica, nullptr, "UTILIZA_PESO_MINIMO", Value(1)},
      {"chkUtilizaCustoTabela", Acao::Clica, nullptr, "UTILIZA_CUSTO_TABELA", Value(1)},
      {"chkExibeObsClientePedido", Acao::Clica, nullptr, "EXIBE_OBS_DO_CLIENTE_PEDIDO", Value(1)},
      {"chkDescontoAbatimentoBoleto", Acao::Clica, nullptr, "DESCONTO_ABATIMENTO_BOLETO", Value(1)},
      {"chkAtualizaPrecoTabela", Acao::Clica, nullptr, "ATUALIZA_PRECO_MARGEM_COMISSAO", Value(1)},
      {"chkBloqueioTabelaPreco", Acao::Clica, nullptr, "BLOQUEIO_TABELA_PRECO", Value(1)},
      {"chkContaCorrenteAcordo", Acao::Clica, nullptr, "UTILIZA_CONTA_CORRENTE_ACORDO", Value(1)},
      {"chkObrigaHorarioRecebimento", Acao::Clica, nullptr, "OBRIGA_INF_HORARIO_RECEBIMENTO",
       Value(1)},
      {"chkControleLogEtiqueta", Acao::Clica, nullptr, "ATIVA_CONTROLE_LOG_ETIQUETA", Value(1)},
      {"DBEdit57", Acao::Digita, "4", "CATEGORIA_TRANSFERENCIA", Value(4)},
      {"DBEdit10", Acao::Digita, "2", "CATEGORIA_ENTRADA", Value(2)},
      {"DBEdit16", Acao::Digita, "6", "TRANSPORTADORA_TRANSFERENCIA", Value(6)},
      {"chkInfAdicionaisPreCadastro", Acao::Clica, nullptr, "OBRIG_INF_ADIC_PRE_CADASTRO",
       Value(1)},
      {"chkEmailPreCadastro", Acao::Clica, nullptr, "OBRIGA_EMAIL_PRECADASTRO", Value(1)},
      {"rdgSegmentarCota", Acao::Escolhe, "Produto", "COTA_ESTOQUE_SEGMENTAR", Value("P")},
      {"rdgValidarCota", Acao::Escolhe, "Cota do Dia", "TIPO_VALIDACAO_COTA", Value("D")},
      {"chkDeduzirPedidosCarteira", Acao::Clica, nullptr, "DEDUZIR_PED_CARTEIRA_COTA_DIA",
       Value(1)},
      {"edtQtdeInicialSobConsulta", Acao::Digita, "10", "QTDE_INICIAL_SOB_CONSULTA", Value(10)},
      {"edtQtdeFinalSobConsulta", Acao::Digita, "250", "QTDE_FINAL_SOB_CONSULTA", Value(250)},
      {"chkDescontarQtdReservada", Acao::Clica, nullptr, "FIFO_DESCONTAR_QTD_RESERVADA", Value(1)},
  };
  // Each column must differ from its target beforehand, so every equality after the save proves a
  // write took place.
  for (const Caso& c : casos) {
    EXPECT_NE(armazenado(c.coluna, 1).asText(), c.armazenado.asText()) << c.coluna;
  }
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.controle);
      // Controls are found by component name, and mostra brings each one's page into view before
      // input, since they are spread over both tabs and the sub-tabs.
      auto* controle = dynamic_cast<ui::Control*>(e.findComponent(c.controle));
      ASSERT_NE(controle, nullptr);
      mostra(e, *controle);
      switch (c.acao) {
        case Acao::Digita:
          ASSERT_TRUE(ui::input::type(*controle, c.valor));
          ASSERT_TRUE(ui::input::leave(*controle));
          break;
        case Acao::Clica:
          ASSERT_TRUE(ui::input::click(*controle));
          break;
        case Acao::Escolhe:
          ASSERT_TRUE(ui::input::choose(*controle, c.valor));
          break;
      }
    }
    // One save at the end stores every change. The columns are checked only after the session has
    // closed.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_TRUE(driver->messages().empty());
  for (const Caso& c : casos) {
    EXPECT_EQ(armazenado(c.coluna, 1).asText(), c.armazenado.asText()) << c.coluna;
  }
}

// ---- the permission lists

TEST_F(TabGeraisEstoqueTest, PermissionListsStoreAndRemoveTheirUsersAtOnce) {
  // Bundles what differs between the two permission lists: the add and delete buttons, the child
  // dataset shown in the grid, the table it is stored in, and its key column.
  struct Lista {
    const char* nome;
    std::function<ui::SpeedButton*(TabParametrosGerais&)> adiciona, exclui;
    std::function<ChildDataset&(TF_ParametrosVendaDetalhe&)> dataset;
    const char* tabela;
    const char* chave;
  };
  const std::vector<Lista> listas = {
      {"remoção", [](TabParametrosGerais& g) { return g.btnAddUsuarioRecep; },
       [](TabParametrosGerais& g) { return g.B_ExcluiUserRemovePedido; },
       [](TF_ParametrosVendaDetalhe& e) -> ChildDataset& { return *e.Q_RemocaoPedido; },
       "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM", "ID_PERMISSAO_REMOV_PEDIDO_ROM"},
      {"cancelamento", [](TabParametrosGerais& g) { return g.B_AddUserCancelRomaneio; },
       [](TabParametrosGerais& g) { return g.B_ExcluiUserCancelRomaneio; },
       [](TF_ParametrosVendaDetalhe& e) -> ChildDataset& { return *e.Q_CancelamentoRomaneio; },
       "KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO", "ID_PERMISSAO_CANCELAR_ROMANEIO"},
  };
  // Counts rows in the database directly, bypassing the dataset, to prove a write happened
  // immediately.
  auto linhas = [&](const Lista& l, int empresa, const char* usuario) {
    return scalar(std::string("SELECT COUNT(*) FROM ") + l.tabela + " WHERE CODIGO_EMPRESA = " +
                  std::to_string(empresa) + " AND USUARIO = '" + usuario + "'")
        .asInteger();
  };
  for (const Lista& l : listas) {
    SCOPED_TRACE(l.nome);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabParametrosGerais& g = gerais(e);
      g.PGC_Bottom->setActivePage(g.tbsPermissoes);
      ChildDataset& dataset = l.dataset(e);
      // The list must already hold users on company 1, so the check that listed users are not
      // offered has something to test.
      const int antes = dataset.recordCount();
      ASSERT_GT(antes, 0);
      // Cancelled: nothing added.
      driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
      ASSERT_TRUE(ui::input::click(*l.adiciona(g)));
      EXPECT_EQ(dataset.recordCount(), antes);
      // Listed users are not offered; the one chosen is stored at once with key and company.
      driver->inModal([&](ui::Form&) {
        const std::set<std::string> candidatos = listados("Usuário");
        for (dataset.first(); !dataset.eof(); dataset.next()) {
          EXPECT_FALSE(candidatos.count(dataset.fieldByName("USUARIO").asText()));
        }
        EXPECT_TRUE(candidatos.count("JSOUZA"));
        ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("JSOUZA")));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::click(*l.adiciona(g)));
      EXPECT_EQ(dataset.recordCount(), antes + 1);
      // The row is in the table right after OK, with no B_Grava.
      EXPECT_EQ(linhas(l, 1, "JSOUZA"), 1);
      ASSERT_TRUE(dataset.locate("USUARIO", Value("JSOUZA")));
      // The dataset's key must be the key of the stored row, so a later delete through the grid
      // hits the right row.
      const Value chave = dataset.fieldByName(l.chave).value();
      ASSERT_FALSE(chave.isNull());
      EXPECT_EQ(scalar(std::string("SELECT USUARIO FROM ") + l.tabela + " WHERE " + l.chave +
                       " = " + chave.asText()),
                Value("JSOUZA"));
      // Delete: Não keeps, Sim removes.
      driver->answer(ModalResult::No);
      // With No, the click returns false, and both the table row and the dataset row remain.
      EXPECT_FALSE(ui::input::click(*l.exclui(g)));
      EXPECT_EQ(mensagem().text, "Deseja excluir registro?");
      EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
      EXPECT_EQ(linhas(l, 1, "JSOUZA"), 1);
      ASSERT_TRUE(dataset.locate("USUARIO", Value("JSOUZA")));
      // With Yes, the row leaves the table and the list is back to its starting size.
      driver->answer(ModalResult::Yes);
      ASSERT_TRUE(ui::input::click(*l.exclui(g)));
      EXPECT_EQ(linhas(l, 1, "JSOUZA"), 0);
      EXPECT_EQ(dataset.recordCount(), antes);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));  // the record itself is untouched
    });

    // A new record is stored before its first user.
    edita(0, [&](TF_ParametrosVendaDetalhe& e) {
      ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
      ASSERT_EQ(campo("CODIGO_EMPRESA").value(), Value(5));
      completaNovoRegistro();
      TabParametrosGerais& g = gerais(e);
      g.PGC_Bottom->setActivePage(g.tbsPermissoes);
      driver->inModal([&](ui::Form&) {
        // Checked while the search is open: no parameters row exists for company 5 yet.
        EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
        ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("RCOSTA")));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::click(*l.adiciona(g)));
      // Adding the first user must also have stored the parameters record for company 5.
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
      EXPECT_EQ(linhas(l, 5, "RCOSTA"), 1);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
    // The next list starts from a company without a record again.
    exec("DELETE FROM " + std::string(l.tabela) + " WHERE CODIGO_EMPRESA = 5");
    exec("DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 5");
    lista->btnLocalizaClick(*lista);
  }
  // Each list raised two delete questions (the No and the Yes) and nothing else.
  EXPECT_EQ(driver->messages().size(), 2 * listas.size());  // the delete questions
}

}  // namespace
}  // namespace korva::editor::testing
