// The base, single, consultation and list windows: their toolbars and menus, the Enter key,
// the button-state rule of the list window, the filter entries and the write-flag helpers.

#include <string>
#include <vector>

#include "framework/entry_grid.h"
#include "framework/single_form.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

// One row of expectButtons: the button is found by name, so the order of rows does not matter.
struct ExpectedButton {
  const char* name;
  const char* caption;
  const char* hint;
  bool visible;
};

// One row of expectMenu, compared in order against the popup menu's items.
struct ExpectedMenuItem {
  const char* name;
  const char* caption;
  const char* shortCut;  // "" for none
  bool visible;
};

// Checks each listed button by name, wherever it sits, and also expects every one to be a
// TSpeedButton of 70 by 26; the left-to-right order is checked apart with toolbarOrder.
void expectButtons(ui::Form& form, const std::vector<ExpectedButton>& expected) {
  for (const auto& item : expected) {
    SCOPED_TRACE(item.name);
    auto* button = dynamic_cast<ui::SpeedButton*>(form.findComponent(item.name));
    // A failed ASSERT here returns only from this helper, so the checks of the remaining rows are
    // skipped.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->className(), "TSpeedButton");
    EXPECT_EQ(button->caption(), item.caption);
    EXPECT_EQ(button->hint(), item.hint);
    EXPECT_EQ(button->visible(), item.visible);
    EXPECT_EQ(button->width(), 70);
    EXPECT_EQ(button->height(), 26);
  }
}

// Unlike expectButtons, order and count count here: item i of the popup menu must match row i.
void expectMenu(ui::Form& form, const std::vector<ExpectedMenuItem>& expected) {
  ASSERT_NE(form.popupMenu(), nullptr);
  const auto& items = form.popupMenu()->items();
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].caption);
    EXPECT_EQ(items[i]->name(), expected[i].name);
    EXPECT_EQ(items[i]->caption(), expected[i].caption);
    // An empty shortCut text yields no parsed value and so falls back to the default ShortCut,
    // which is how "" stands for no shortcut.
    EXPECT_EQ(items[i]->shortCut(),
              ui::parseShortCut(expected[i].shortCut).value_or(ui::ShortCut{}));
    EXPECT_EQ(items[i]->visible(), expected[i].visible);
  }
}

// Left to right, as the toolbar shows them.
std::vector<std::string> toolbarOrder(ui::Control& bar) {
  std::vector<std::string> names;
  for (ui::Control* c : bar.controls()) {
    // Hidden controls are left out, so a child such as btnPesquisa, hidden by default, never
    // appears in the order.
    if (c->visible()) names.push_back(c->name());
  }
  return names;
}

// Defaults of the list window: placeholder caption, key preview, single border, centred on screen,
// and the toolbar panel sizes and colours.
TEST_F(FrameworkTest, ListWindowHasTheToolbarAndMenuOfTheFramework) {
  auto& window = ui::create<TCF_EntryGridXE>(app(), "ListaTeste");
  EXPECT_EQ(window.caption(), "<Inserir um Título>");
  EXPECT_TRUE(window.keyPreview());
  EXPECT_EQ(window.borderStyle(), ui::BorderStyle::Single);
  EXPECT_EQ(window.position(), ui::FormPosition::ScreenCenter);
  EXPECT_EQ(window.Panel_ToolBar->height(), 37);
  EXPECT_EQ(window.Panel_ToolBar->color(), ui::Color::White);
  EXPECT_EQ(window.Panel_TopToolBar->height(), 5);
  EXPECT_TRUE(window.btnNovo->fontBold());
  EXPECT_EQ(window.btnNovo->fontColor(), ui::Color::Navy);

  expectButtons(window, {
                            {"btnNovo", "&Novo", "Cria um novo registro", true},
                            {"btnAltera", "&Altera", "Altera o registro corrente", true},
                            {"btnExclui", "&Exclui", "Exclui o registro corrente", true},
                            {"btnLocaliza", "&Localiza", "Localiza um registro", true},
                            {"btnPesquisa", "&Pesquisa", "Localiza um registro", false},
                            {"btnFiltro", "&Filtro", "Filtra os dados", true},
                            {"btnImprime", "&Imprime", "Imprime relatório de conferência", true},
                            {"btnSair", "&Sair", "Fechar a janela", true},
                        });
  // ToolButton1 and ToolButton2 split the buttons into groups; btnPesquisa is absent because it is
  // hidden.
  EXPECT_EQ(
      toolbarOrder(*window.ToolBar1),
      (std::vector<std::string>{"btnNovo", "btnAltera", "btnExclui", "ToolButton1", "btnLocaliza",
                                "btnFiltro", "btnImprime", "ToolButton2", "btnSair"}));
  // Localizar1 and LimparFiltro1 start hidden; a filter component is what brings them out.
  expectMenu(window, {
                         {"Novo1", "&Novo", "Ins", true},
                         {"Altera1", "&Altera", "Ctrl+Enter", true},
                         {"Exclui1", "&Exclui", "Ctrl+Del", true},
                         {"N1", "-", "", true},
                         {"Localizar1", "Localizar", "F9", false},
                         {"LimparFiltro1", "Limpar Filtro", "F10", false},
                         {"N2", "-", "", true},
                         {"Imprime1", "&Imprime", "Ctrl+P", true},
                         {"N3", "-", "", true},
                         {"Sair1", "&Sair", "Ctrl+F4", true},
                     });
  // All three write flags start off, which lets the button-state rule enable Novo and Exclui.
  EXPECT_FALSE(window.notInsert);
  EXPECT_FALSE(window.notUpdate);
  EXPECT_FALSE(window.notDelete);
  // MainTable uses the fixture's connection and dsMainTable feeds from MainTable itself.
  EXPECT_EQ(&window.MainTable->connection(), &connection());
  EXPECT_EQ(window.dsMainTable->dataset(), window.MainTable.get());
}

// The single and consultation windows share one menu; the consultation window adds b_imprime,
// whose name is lower case.
TEST_F(FrameworkTest, SingleAndConsultationWindowsHaveSairAndTheirMenu) {
  auto& single = ui::create<TCF_Single_FormXE>(app(), "Simples");
  expectButtons(single, {{"B_Sair", "&Sair", "Fechar a janela", true}});
  const std::vector<ExpectedMenuItem> menu = {
      {"Localizar1", "Localizar", "F9", false},
      {"LimparFiltro1", "Limpar Filtro", "F10", false},
      {"N1", "-", "", true},
      {"Sair1", "&Sair", "Ctrl+F4", true},
  };
  expectMenu(single, menu);

  auto& consult = ui::create<TCF_Consult_FormXE>(app(), "Consulta");
  expectButtons(consult, {{"B_Sair", "&Sair", "Fechar a janela", true},
                          {"b_imprime", "&Imprime", "Imprimir os dados da consulta", true}});
  expectMenu(consult, menu);
  EXPECT_EQ(toolbarOrder(*consult.ToolBar1),
            (std::vector<std::string>{"b_imprime", "ToolButton2", "B_Sair"}));
}

// Both ways of closing are checked: the Ctrl+F4 shortcut sent to the form, and a click on btnSair.
TEST_F(FrameworkTest, SairAndItsShortcutCloseTheWindow) {
  auto& single = ui::create<TCF_Single_FormXE>(app(), "Simples");
  single.show();
  ASSERT_TRUE(ui::input::key(single, *ui::parseShortCut("Ctrl+F4")));
  EXPECT_FALSE(single.visible());

  auto& list = ui::create<TCF_EntryGridXE>(app(), "Lista");
  list.show();
  ASSERT_TRUE(ui::input::click(*list.btnSair));
  EXPECT_FALSE(list.visible());
}

// With no filter component the list window keeps both filter entries hidden.
TEST_F(FrameworkTest, FilterEntriesFollowAFilterComponentOnly) {
  auto& list = ui::create<TCF_EntryGridXE>(app(), "Lista");
  EXPECT_FALSE(list.Localizar1->visible());
  EXPECT_FALSE(list.LimparFiltro1->visible());

  // A window that holds a filter gets both entries, bound to the filter's actions.
  auto& single = ui::create<TCF_Single_FormXE>(app(), "Simples");
  // The filter is owned by the window, and LocalizaFiltro is called after it exists; the entries
  // are expected visible only after that call.
  auto& filter = ui::create<FilterComponent>(&single, "Filtro1");
  std::vector<std::string> actions;
  filter.onFind = [&](ui::Component&) { actions.push_back("find"); };
  filter.onClear = [&](ui::Component&) { actions.push_back("clear"); };
  single.LocalizaFiltro();
  EXPECT_TRUE(single.Localizar1->visible());
  EXPECT_TRUE(single.LimparFiltro1->visible());
  single.show();
  // F9 is expected to run the filter's onFind and F10 its onClear, in that order.
  ASSERT_TRUE(ui::input::key(single, *ui::parseShortCut("F9")));
  ASSERT_TRUE(ui::input::key(single, *ui::parseShortCut("F10")));
  EXPECT_EQ(actions, (std::vector<std::string>{"find", "clear"}));
}

// ---- the Enter key --------------------------------------------------------------------------

class EnterKeyTest : public FrameworkTest {
 protected:
  // Controls are added in the order Edit1, Memo1, DBGrid1, Edit2, and the Enter tests expect focus
  // to move in that order.
  void SetUp() override {
    FrameworkTest::SetUp();
    window = &ui::create<TCF_Single_FormXE>(app(), "Janela");
    edit1 = add<ui::Edit>("Edit1");
    memo = add<ui::Memo>("Memo1");
    grid = add<ui::DBGrid>("DBGrid1");
    edit2 = add<ui::Edit>("Edit2");
    // The query's three columns give the grid the three columns the wrap test counts.
    dataset = std::make_unique<db::Dataset>(connection());
    dataset->setSql("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, NOME FROM korva_fis.empresa");
    dataset->open();
    source = std::make_unique<db::DataSource>(dataset.get());
    grid->setDataSource(source.get());
    window->show();
  }

  // Each control is both owned by and parented to the window, as the print window tests also do.
  template <class C>
  C* add(const char* name) {
    auto& control = ui::create<C>(window, name);
    control.setParent(window);
    return &control;
  }

  void pressEnter(ui::Control& control) {
    ASSERT_TRUE(ui::input::key(control, {ui::keys::Return, ui::ShiftState::None}));
  }

  TCF_Single_FormXE* window = nullptr;
  ui::Edit* edit1 = nullptr;
  ui::Memo* memo = nullptr;
  ui::DBGrid* grid = nullptr;
  ui::Edit* edit2 = nullptr;
  std::unique_ptr<db::Dataset> dataset;
  std::unique_ptr<db::DataSource> source;
};

// Traced from column 0: 0 to 1, 1 to 2, then from the last column back to 0, with the focus kept
// in the grid.
TEST_F(EnterKeyTest, EnterInAGridMovesToTheNextColumnAndWrapsFromTheLast) {
  ASSERT_EQ(grid->columnCount(), 3);
  pressEnter(*grid);
  EXPECT_EQ(grid->selectedIndex(), 1);
  pressEnter(*grid);
  EXPECT_EQ(grid->selectedIndex(), 2);
  pressEnter(*grid);
  EXPECT_EQ(grid->selectedIndex(), 0);
  EXPECT_TRUE(grid->focused());
}

// Enter moves on and leaves the text as it was: "abc" in Edit1, and "linha" in the memo with no
// line break added.
TEST_F(EnterKeyTest, EnterElsewhereMovesToTheNextControlWithoutTyping) {
  edit1->setText("abc");
  pressEnter(*edit1);
  EXPECT_TRUE(memo->focused());
  EXPECT_EQ(edit1->text(), "abc");
  // In the base window's rule a memo is no exception.
  memo->setText("linha");
  pressEnter(*memo);
  EXPECT_TRUE(grid->focused());
  EXPECT_EQ(memo->text(), "linha");
}

// ---- the button-state rule --------------------------------------------------------------------

class ListStateTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    window = &ui::create<TCF_EntryGridXE>(app(), "Lista");
    // The :ULTIMA parameter limits the rows; the tests use openWith(0) as the case with no rows
    // and openWith(3) as a case with rows.
    window->MainTable->setSql(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM korva_fis.empresa WHERE CODIGO_EMPRESA <= "
        ":ULTIMA ORDER BY CODIGO_EMPRESA");
  }

  void openWith(int lastCompany) {
    // Closing before setting the parameter and reopening makes every call a fresh open, so the
    // rule runs again each time.
    window->MainTable->close();
    window->MainTable->paramByName("ULTIMA").setAsInteger(lastCompany);
    window->MainTable->open();
  }

  // Enabled states of Novo, Altera, Exclui, Imprime and of their menu entries.
  std::string states() const {
    std::string s;
    for (auto* b : {window->btnNovo, window->btnAltera, window->btnExclui, window->btnImprime})
      s += b->enabled() ? 'E' : '-';
    s += ' ';
    for (auto* m : {window->Novo1, window->Altera1, window->Exclui1, window->Imprime1})
      s += m->enabled() ? 'E' : '-';
    return s;
  }

  TCF_EntryGridXE* window = nullptr;
};

// The rule follows the rows both ways: enabled when rows appear, disabled again when they go.
TEST_F(ListStateTest, ButtonsFollowWhetherTheListHasRows) {
  openWith(0);
  EXPECT_EQ(states(), "E--- E---");
  openWith(3);
  EXPECT_EQ(states(), "EEEE EEEE");
  openWith(0);
  EXPECT_EQ(states(), "E--- E---");
}

// notInsert and notDelete keep Novo and Exclui off even with rows, so "-E-E" leaves only Altera
// and Imprime enabled.
TEST_F(ListStateTest, FlagsKeepNovoAndExcluiOff) {
  window->notInsert = true;
  window->notDelete = true;
  openWith(0);
  EXPECT_EQ(states(), "---- ----");
  openWith(3);
  EXPECT_EQ(states(), "-E-E -E-E");
}

// The rule leaves hidden buttons as they are, and each menu entry copies its button's state.
TEST_F(ListStateTest, HiddenButtonsKeepTheirState) {
  // Imprime hidden while enabled, Altera hidden while disabled: the rule leaves both alone.
  openWith(0);
  window->btnImprime->setEnabled(true);
  window->btnImprime->setVisible(false);
  openWith(0);
  EXPECT_TRUE(window->btnImprime->enabled());
  EXPECT_TRUE(window->Imprime1->enabled());  // the entry copies its button

  window->btnAltera->setVisible(false);
  openWith(3);
  // Altera, hidden while disabled, stays disabled when rows appear, while the visible Exclui is
  // enabled.
  EXPECT_FALSE(window->btnAltera->enabled());
  EXPECT_FALSE(window->Altera1->enabled());
  EXPECT_TRUE(window->btnExclui->enabled());
}

TEST_F(ListStateTest, RuleRunsAfterPostAndDelete) {
  // Cached updates with an update table let remove, insert and post run here; the rule is expected
  // to follow each change.
  window->MainTable->setCachedUpdates(true);
  window->MainTable->setUpdateTable("korva_fis.empresa");
  openWith(1);
  ASSERT_EQ(window->MainTable->recordCount(), 1);
  EXPECT_EQ(states(), "EEEE EEEE");
  // Removing the only row empties the list, so only Novo stays enabled.
  window->MainTable->remove();
  EXPECT_EQ(states(), "E--- E---");
  window->MainTable->insert();
  window->MainTable->fieldByName("CODIGO_EMPRESA").setValue(Value(99));
  window->MainTable->fieldByName("RAZAO_SOCIAL").setValue(Value("Nova"));
  // Posting the new row gives the list a row again, so all four are enabled once more.
  window->MainTable->post();
  EXPECT_EQ(states(), "EEEE EEEE");
}

// The shortcuts are sent to a grid on the window and are expected to press a button only while it
// is enabled.
TEST_F(ListStateTest, MenuShortcutsPressTheirButtonsOnlyWhenEnabled) {
  int novo = 0;
  int altera = 0;
  window->btnNovo->onClick = [&](ui::Component&) { ++novo; };
  window->btnAltera->onClick = [&](ui::Component&) { ++altera; };
  auto& grid = ui::create<ui::DBGrid>(window, "Grade");
  grid.setParent(window);
  grid.setDataSource(window->dsMainTable.get());
  openWith(0);
  window->show();
  ASSERT_TRUE(ui::input::key(grid, *ui::parseShortCut("Ins")));
  // The key call still reports true when Altera is disabled, yet its handler does not run, so
  // altera stays 0.
  ASSERT_TRUE(ui::input::key(grid, *ui::parseShortCut("Ctrl+Enter")));  // no row: disabled
  EXPECT_EQ(novo, 1);
  EXPECT_EQ(altera, 0);
  openWith(3);
  ASSERT_TRUE(ui::input::key(grid, *ui::parseShortCut("Ctrl+Enter")));
  EXPECT_EQ(altera, 1);
}

// ---- write flags ------------------------------------------------------------------------------

class WriteFlagsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    dataset = std::make_unique<db::Dataset>(connection());
    // NOME_REPRESENTANTE comes from a subquery on another table, so it is a column of the query
    // but not of the update table korva_fin.cliente.
    dataset->setSql(
        "SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.CIDADE, (SELECT R.RAZAO_SOCIAL FROM "
        "korva_fin.representante R WHERE R.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE) "
        "NOME_REPRESENTANTE FROM korva_fin.cliente C WHERE C.CODIGO_CLIENTE = :CODIGO");
    // Uses the smallest client code, so exactly that one client is opened.
    dataset->paramByName("CODIGO").setAsInteger(
        scalar("SELECT MIN(CODIGO_CLIENTE) FROM korva_fin.cliente").asInteger());
    dataset->setCachedUpdates(true);
    dataset->setUpdateTable("korva_fin.cliente");
    dataset->open();
  }

  // Returns U, W and K for in-update, in-where and in-key, or - for each one that is off, so "U-K"
  // is in update and key but not in where.
  std::string flags(const char* field) const {
    const db::Field& f = dataset->fieldByName(field);
    return std::string(f.inUpdate() ? "U" : "-") + (f.inWhere() ? "W" : "-") +
           (f.inKey() ? "K" : "-");
  }

  std::unique_ptr<db::Dataset> dataset;
};

TEST_F(WriteFlagsTest, SetFlagKeyFindsRowsByTheExactKeyNames) {
  struct Case {
    std::vector<std::string> keys;
    const char* codigo;
    const char* razao;
  };
  // Per the expected results, only an exact key name keeps in-where, the other columns lose it,
  // and all keep update and key.
  const std::vector<Case> cases = {
      {{"CODIGO_CLIENTE"}, "UWK", "U-K"},
      // Names are compared exactly: a lower-case name matches no column.
      {{"codigo_cliente"}, "U-K", "U-K"},
      // With several names the last one decides whether a key column keeps in-where.
      {{"CODIGO_CLIENTE", "RAZAO_SOCIAL"}, "U-K", "UWK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front());
    // Every field is reset to all flags before each case, so the cases do not depend on each
    // other.
    for (const auto& field : dataset->fields()) field->setProviderFlags(db::ProviderFlags::all());
    TCF_Global_FormXE::SetFlagKey(*dataset, c.keys);
    EXPECT_EQ(flags("CODIGO_CLIENTE"), c.codigo);
    EXPECT_EQ(flags("RAZAO_SOCIAL"), c.razao);
    EXPECT_EQ(flags("CIDADE"), "U-K");
  }
}

TEST_F(WriteFlagsTest, ReadOnlyColumnsStayOutOfTheWrite) {
  dataset->fieldByName("NOME_REPRESENTANTE").setRequired(true);
  // SetFlagField with no flags is expected to clear all three flags of the read-only column and
  // its required mark too.
  TCF_Global_FormXE::SetFlagKey(*dataset, {"CODIGO_CLIENTE"});
  TCF_Global_FormXE::SetFlagField(*dataset, {"NOME_REPRESENTANTE"}, db::ProviderFlags::none());
  EXPECT_EQ(flags("NOME_REPRESENTANTE"), "---");
  EXPECT_FALSE(dataset->fieldByName("NOME_REPRESENTANTE").required());

  const Value codigo = dataset->fieldByName("CODIGO_CLIENTE").value();
  dataset->edit();
  dataset->fieldByName("CIDADE").setValue(Value("São José do Rio Preto"));
  dataset->post();
  // applyUpdates then writes CIDADE, and reading it back from the table confirms the write went
  // through without the subquery column.
  dataset->applyUpdates();
  EXPECT_EQ(
      scalar("SELECT CIDADE FROM korva_fin.cliente WHERE CODIGO_CLIENTE = " + codigo.asText()),
      Value("São José do Rio Preto"));

  // A name that matches no field raises Error.
  EXPECT_THROW(TCF_Global_FormXE::SetFlagField(*dataset, {"NAO_EXISTE"}, db::ProviderFlags::none()),
               Error);
}

}  // namespace
}  // namespace korva::framework
