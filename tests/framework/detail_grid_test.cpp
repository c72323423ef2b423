// The record editor protocol: new, change, delete and view; the save in a transaction; the
// update-permission lock and its undo; the close question; the Enter key; title clicks.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/detail_grid.h"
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
using ui::ModalResult;

// A record editor as the module's sub-dialogs are: data-bound edits on the owner's dataset, a
// grid, a memo, a toolbar button and a menu entry of its own.
class JanelaTeste : public TCF_DetailGridXE {
 public:
  // Builds the controls that the lock tests compare, since each speed button, menu entry and grid
  // is part of lockableStates. extraButtons adds that many "+" buttons, named B_Mais0, B_Mais1 and
  // so on; the 600 used in the large-window test makes the window's component count pass 512.
  JanelaTeste(ui::Component* owner, db::Dataset& table, int extraButtons = 0)
      : TCF_DetailGridXE(owner, "JanelaTeste"), source(&table) {
    setCaption("Detalhe de Teste");
    edtCodigo = &add<ui::DBEdit>("edtCodigo", "CODIGO_CLIENTE");
    edtRazao = &add<ui::DBEdit>("edtRazao", "RAZAO_SOCIAL");
    edtCidade = &add<ui::DBEdit>("edtCidade", "CIDADE");
    memo = &add<ui::Memo>("Memo1");
    grade = &add<ui::DBGrid>("DBGrid1");
    // The grid shares the edits' source, so its rows and its Enter handling act on the owner's
    // table.
    grade->setDataSource(&source);
    // This grid has no source until the title-click test gives it one, and it starts read-only, so
    // the lock test expects it to still be read-only afterwards.
    gradeSomenteLeitura = &add<ui::DBGrid>("DBGrid2");
    gradeSomenteLeitura->setReadOnly(true);
    bExtra = &addToolButton("B_Extra", "E&xtra", "", "");
    // bDesligado and mnExtra start disabled, so undoing a lock must give them back as disabled; a
    // restore that just enabled every control would change the state map and fail the comparison.
    bDesligado = &addToolButton("B_Desligado", "&Desligado", "", "");
    bDesligado->setEnabled(false);
    // The entry goes on the base window's popup menu, so the lock reaches it through the window's
    // components like the inherited entries.
    mnExtra = &addMenuItem(*Main_PopupMenu, "Extra1", "E&xtra");
    mnExtra->setEnabled(false);
    for (int i = 0; i < extraButtons; ++i) {
      addToolButton("B_Mais" + std::to_string(i), "+", "", "");
    }
    // GravaSavesAndCloses expects this edit to have the focus when the window opens.
    setActiveControl(edtCidade);  // the designed active control
  }

  // The counter shows whether the show handler ran: the lock clears onShow, and NovoRegistro or
  // B_Novo must call it again.
  void FormShow(ui::Component& sender) override {
    ++shows;
    TCF_DetailGridXE::FormShow(sender);
  }

  // Creates the control owned and parented by the window; only data-aware types are bound to this
  // window's source and the given field, so the memo and the grids ignore the field argument.
  template <class C>
  C& add(const std::string& name, const std::string& field = {}) {
    auto& control = ui::create<C>(this, name);
    control.setParent(this);
    if constexpr (std::is_base_of_v<ui::DataAware, C>) {
      control.setDataSource(&source);
      control.setDataField(field);
    }
    return control;
  }

  // Wraps the owner's dataset, so text typed in the bound edits goes into the current record of
  // the test's table.
  db::DataSource source;
  ui::DBEdit* edtCodigo = nullptr;
  ui::DBEdit* edtRazao = nullptr;
  ui::DBEdit* edtCidade = nullptr;
  ui::Memo* memo = nullptr;
  ui::DBGrid* grade = nullptr;
  ui::DBGrid* gradeSomenteLeitura = nullptr;
  ui::SpeedButton* bExtra = nullptr;
  ui::SpeedButton* bDesligado = nullptr;
  ui::MenuItem* mnExtra = nullptr;
  int shows = 0;
};

class DetailGridTest : public FrameworkTest {
 protected:
  // The two clients get codes above 900000, which is what the window's query selects; ordered by
  // code, the current record after open is 900001.
  void SetUp() override {
    FrameworkTest::SetUp();
    exec(
        "INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE) VALUES "
        "(900001, 'Açougue Bom Corte', 'Goiânia')");
    exec(
        "INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE) VALUES "
        "(900002, 'Mercado Central', 'Anápolis')");
    table = std::make_unique<db::Dataset>(connection());
    table->setSql(
        "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM korva_fin.cliente WHERE "
        "CODIGO_CLIENTE > 900000 ORDER BY CODIGO_CLIENTE");
    // With cached updates, changes stay in the dataset until applied, so tests check
    // updatesPending to prove nothing was left behind.
    table->setCachedUpdates(true);
    table->setUpdateTable("korva_fin.cliente");
    table->open();
    // CODIGO_CLIENTE is registered as the key; the Write case of FailingSaveTest changes that key
    // in the database so the write finds no row.
    TCF_Global_FormXE::SetFlagKey(*table, {"CODIGO_CLIENTE"});
  }

  // Owned by the application object, so the fixture's TearDown frees the window when it resets the
  // application.
  JanelaTeste& janela(int extraButtons = 0) {
    return ui::create<JanelaTeste>(app(), *table, extraButtons);
  }

  // The permission is read when the record is opened, not when the window is built:
  // NovoRegistroAfterLockedSessions creates the window first and still gets a locked session.
  void setNoUpdate(bool on) {
    exec(std::string("UPDATE korva.permissao_usuario SET NO_UPDATE = ") + (on ? "1" : "0") +
         " WHERE USUARIO = 'DEMO'");
  }

  // Reads the committed value from the database instead of from the dataset, which tells a saved
  // change apart from one that is only cached.
  Value stored(const std::string& column, int code = 900001) {
    return scalar("SELECT " + column +
                  " FROM korva_fin.cliente WHERE CODIGO_CLIENTE = " + std::to_string(code));
  }

  // What the lock touches: enabled of every speed button and menu entry, read-only of grids.
  static std::map<std::string, bool> lockableStates(JanelaTeste& w) {
    // Keys join the kind and the name, so two maps are equal only when every button, menu entry
    // and grid has the same state; for grids the state is read-only, not enabled.
    std::map<std::string, bool> states;
    for (ui::Component* c : w.components()) {
      if (auto* b = dynamic_cast<ui::SpeedButton*>(c)) states["button " + b->name()] = b->enabled();
      if (auto* m = dynamic_cast<ui::MenuItem*>(c)) states["menu " + m->name()] = m->enabled();
      if (auto* g = dynamic_cast<ui::DBGrid*>(c)) states["grid " + g->name()] = g->readOnly();
    }
    return states;
  }

  std::unique_ptr<db::Dataset> table;
};

TEST_F(DetailGridTest, ToolbarOfTheRecordEditor) {
  auto& w = janela();
  EXPECT_EQ(w.B_Novo->caption(), "&Novo");
  EXPECT_EQ(w.B_Novo->hint(), "Gravar e inserir um registro");
  EXPECT_EQ(w.B_Grava->caption(), "&Grava");
  EXPECT_EQ(w.B_Grava->hint(), "Gravar e fechar a tela");
  EXPECT_EQ(w.B_Sair->caption(), "&Sair");
  EXPECT_EQ(w.B_Sair->hint(), "Fechar a janela");
  // No states are saved before a lock, and the store is expected to have at least 513 slots before
  // it has to grow.
  EXPECT_EQ(w.SavedObjectsCount, 0);
  EXPECT_GE(w.SavedObjects.size(), 513u);
}

TEST_F(DetailGridTest, WithoutUpdatePermissionTheViewIsLockedAndNothingIsKept) {
  setNoUpdate(true);
  auto& w = janela();
  const auto before = lockableStates(w);
  // inModal only queues the actions; they run once AlteraRegistro shows the window modally, which
  // is why they come before that call.
  driver->inModal([&](ui::Form&) {
    EXPECT_TRUE(w.NO_Update);
    EXPECT_FALSE(w.NO_Insert);
    for (const auto& [name, state] : lockableStates(w)) {
      SCOPED_TRACE(name);
      // The Sair pair keeps its state so that a locked window can still be closed.
      if (name == "button B_Sair" || name == "menu Sair1") {
        EXPECT_EQ(state, before.at(name));
      } else if (name.rfind("grid ", 0) == 0) {
        EXPECT_TRUE(state);  // read-only
      } else {
        EXPECT_FALSE(state);
      }
    }
    EXPECT_TRUE(w.edtRazao->enabled());         // other controls are not touched
    EXPECT_FALSE(static_cast<bool>(w.onShow));  // held in entry 0 while locked
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Outro Nome"));
    ASSERT_TRUE(ui::input::click(*w.B_Sair));  // no question is asked
  });
  // After the locked session the typed name is dropped without a question: the table is back in
  // browse with the old name, nothing is pending and no message was shown.
  w.AlteraRegistro(*table);
  EXPECT_EQ(table->state(), db::DatasetState::Browse);
  EXPECT_EQ(table->fieldByName("RAZAO_SOCIAL").value(), Value("Açougue Bom Corte"));
  EXPECT_FALSE(table->updatesPending());
  EXPECT_EQ(stored("RAZAO_SOCIAL"), Value("Açougue Bom Corte"));
  EXPECT_TRUE(driver->messages().empty());
}

TEST_F(DetailGridTest, NovoRegistroAfterLockedSessionsRestoresEveryControlExactly) {
  auto& w = janela();
  const auto before = lockableStates(w);
  setNoUpdate(true);
  // Two locked sessions in a row: the second lock must not take the locked states as the
  // ones to restore.
  for (int i = 0; i < 2; ++i) {
    // Each session only closes the window, so any change to the control states comes from the lock
    // itself.
    driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*w.B_Sair)); });
    w.AlteraRegistro(*table);
  }
  EXPECT_NE(lockableStates(w), before);  // a locked window stays locked...

  setNoUpdate(false);
  // Records the show count so the test can prove that NovoRegistro calls the restored show handler
  // again.
  const int shows = w.shows;
  driver->inModal([&](ui::Form&) {
    EXPECT_EQ(lockableStates(w), before);  // ...until NovoRegistro undoes the lock
    EXPECT_EQ(table->state(), db::DatasetState::Insert);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  // Sair on the untouched new record cancels the insert, so the table keeps its two rows.
  w.NovoRegistro(*table);
  EXPECT_EQ(w.shows, shows + 1);  // the show handler is back
  // The store is emptied after the undo, so a later lock saves fresh states.
  EXPECT_EQ(w.SavedObjectsCount, 0);
  EXPECT_EQ(table->state(), db::DatasetState::Browse);
  EXPECT_EQ(table->recordCount(), 2);  // the unsaved new record is gone
}

TEST_F(DetailGridTest, LockCoversWindowsWithMoreThan512Components) {
  setNoUpdate(true);
  auto& w = janela(600);
  const auto before = lockableStates(w);
  driver->inModal([&](ui::Form&) {
    // More than 600 saved states proves the store grew past its initial size; the last extra
    // button is disabled as well.
    EXPECT_GT(w.SavedObjectsCount, 600);
    auto* last = dynamic_cast<ui::SpeedButton*>(w.findComponent("B_Mais599"));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->enabled());
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  w.AlteraRegistro(*table);
  setNoUpdate(false);
  driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*w.B_Sair)); });
  // The unlock after such a large lock gives back the exact states from before it.
  w.NovoRegistro(*table);
  EXPECT_EQ(lockableStates(w), before);
}

// B_Grava applies the change and closes the window: it is hidden, the database holds the new name,
// nothing is pending, and no transaction is left open.
TEST_F(DetailGridTest, GravaSavesAndCloses) {
  auto& w = janela();
  driver->inModal([&](ui::Form&) {
    EXPECT_TRUE(w.edtCidade->focused());  // the designed active control
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Açougue Novo Corte"));
    ASSERT_TRUE(ui::input::click(*w.B_Grava));
  });
  w.AlteraRegistro(*table);
  EXPECT_FALSE(w.visible());
  EXPECT_EQ(stored("RAZAO_SOCIAL"), Value("Açougue Novo Corte"));
  EXPECT_EQ(table->state(), db::DatasetState::Browse);
  EXPECT_FALSE(table->updatesPending());
  EXPECT_FALSE(connection().inTransaction());
}

// B_Novo saves the typed client 900010 and starts another insert with empty fields, running the
// show handler again; Sair then discards that empty record, which leaves 2 + 1 = 3 rows.
TEST_F(DetailGridTest, NovoSavesTheRecordAndStartsAnother) {
  auto& w = janela();
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*w.edtCodigo, "900010"));
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Frigorífico Um"));
    const int shows = w.shows;
    ASSERT_TRUE(ui::input::click(*w.B_Novo));
    EXPECT_EQ(w.shows, shows + 1);
    EXPECT_EQ(table->state(), db::DatasetState::Insert);
    EXPECT_TRUE(table->fieldByName("RAZAO_SOCIAL").isNull());
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  w.NovoRegistro(*table);
  EXPECT_EQ(stored("RAZAO_SOCIAL", 900010), Value("Frigorífico Um"));
  EXPECT_EQ(table->recordCount(), 3);
}

// A save that fails while posting (a refused validation) or while writing (the row was changed
// by another workstation) leaves the window open in edit state with the input, and nothing of
// the save in the database: also not what the post had already written.
class FailingSaveTest : public DetailGridTest, public ::testing::WithParamInterface<bool> {};

// In both cases beforePost changes client 900002 first. true: beforePost then throws, so posting
// fails. false: only the write fails, because the key was moved away. The city of 900002 still
// being Anápolis proves that the change made during the save was undone.
TEST_P(FailingSaveTest, KeepsTheWindowOpenWithTheInputAndWritesNothing) {
  const bool failInValidation = GetParam();
  table->beforePost = [this, failInValidation](db::Dataset&) {
    exec("UPDATE korva_fin.cliente SET CIDADE = 'Alterada' WHERE CODIGO_CLIENTE = 900002");
    if (failInValidation) throw Error("Razão social recusada");
  };
  if (!failInValidation) {
    // The table was opened in SetUp with the old key 900001, so the update it sends finds no row.
    exec("UPDATE korva_fin.cliente SET CODIGO_CLIENTE = 900009 WHERE CODIGO_CLIENTE = 900001");
  }
  auto& w = janela();
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Nome Recusado"));
    // The answer is queued before the click and closes the error box; the click reports false
    // because the save failed.
    driver->answer(ModalResult::OK);  // the error box
    EXPECT_FALSE(ui::input::click(*w.B_Grava));
  });
  // The window stays shown after the failure, so this second queued action runs in the same modal
  // session.
  driver->inModal([&](ui::Form&) {
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    EXPECT_EQ(table->fieldByName("RAZAO_SOCIAL").value(), Value("Nome Recusado"));
    EXPECT_EQ(w.edtRazao->text(), "Nome Recusado");
    EXPECT_FALSE(connection().inTransaction());
    // Cleared so that no later post can fail again.
    table->beforePost = nullptr;
    driver->answer(ModalResult::No);  // "Dados alterados..."
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  w.AlteraRegistro(*table);
  // Two messages are expected: the error, then the save question answered No.
  ASSERT_EQ(driver->messages().size(), 2u);
  EXPECT_EQ(driver->messages()[0].icon, ui::MessageIcon::Error);
  EXPECT_NE(driver->messages()[0].text.find(
                failInValidation ? "Razão social recusada" : "Registro não encontrado ou alterado"),
            std::string::npos)
      << driver->messages()[0].text;
  EXPECT_EQ(stored("CIDADE", 900002), Value("Anápolis"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_fin.cliente WHERE RAZAO_SOCIAL = 'Nome Recusado'"),
            Value(0));
}

// Names the instances Validation and Write after the parameter.
INSTANTIATE_TEST_SUITE_P(PostOrWrite, FailingSaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Validation" : "Write"; });

// Each close with a change asks the same yes/no/cancel question. Cancel keeps the window and the
// input, Yes saves and closes, and No closes and drops the input.
TEST_F(DetailGridTest, ClosingAfterAChangeAsksWhetherToSave) {
  auto& w = janela();
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*w.edtCidade, "Trindade"));
    driver->answer(ModalResult::Cancel);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  driver->inModal([&](ui::Form&) {
    EXPECT_TRUE(w.visible());  // Cancelar keeps the window open, with the input
    EXPECT_EQ(table->fieldByName("CIDADE").value(), Value("Trindade"));
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  // Both queued actions run in this one session, because Cancel keeps the window open.
  w.AlteraRegistro(*table);
  ASSERT_EQ(driver->messages().size(), 2u);
  for (const auto& m : driver->messages()) {
    EXPECT_EQ(m.text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(m.icon, ui::MessageIcon::Confirmation);
    EXPECT_EQ(m.buttons, ui::MessageButtons::yesNoCancel());
  }
  EXPECT_EQ(stored("CIDADE"), Value("Trindade"));

  // Não discards the change.
  driver->inModal([&](ui::Form&) {
    // Second session, starting from Trindade, which is now saved.
    ASSERT_TRUE(ui::input::type(*w.edtCidade, "Inhumas"));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  w.AlteraRegistro(*table);
  EXPECT_EQ(table->fieldByName("CIDADE").value(), Value("Trindade"));
  EXPECT_EQ(stored("CIDADE"), Value("Trindade"));
}

// Before saving, B_Grava runs the focused edit's exit check. If the check throws Abort, the save
// is stopped, the focus goes back to the edit and its handler is still assigned, so the next save
// runs the check again.
TEST_F(DetailGridTest, SaveRunsTheFocusedEditsExitCheckFirst) {
  auto& w = janela();
  std::vector<std::string> seen;
  w.edtRazao->onExit = [&](ui::Component& sender) {
    // The typed text is in the field when the check runs.
    seen.push_back(table->fieldByName("RAZAO_SOCIAL").asText());
    EXPECT_EQ(&sender, w.edtRazao);
    if (seen.back() == "Inativo") {
      // Queued for the error box that the handler shows itself.
      driver->answer(ModalResult::OK);
      ui::messageDlg("Cliente inativo.", ui::MessageIcon::Error);
      throw Abort();
    }
  };
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Inativo"));
    EXPECT_FALSE(ui::input::click(*w.B_Grava));
    EXPECT_TRUE(w.edtRazao->focused());  // the focus is back in the edit
    EXPECT_TRUE(static_cast<bool>(w.edtRazao->onExit));
    EXPECT_EQ(stored("RAZAO_SOCIAL"), Value("Açougue Bom Corte"));
    ASSERT_TRUE(ui::input::type(*w.edtRazao, "Ativo"));
    ASSERT_TRUE(ui::input::click(*w.B_Grava));
  });
  w.AlteraRegistro(*table);
  // The check ran once for each save attempt, each time with the text then in the field.
  EXPECT_EQ(seen, (std::vector<std::string>{"Inativo", "Ativo"}));
  EXPECT_EQ(stored("RAZAO_SOCIAL"), Value("Ativo"));
}

// With pergunta true, the question "Deseja excluir registro?" decides: only Yes deletes. With
// pergunta false no question is asked, and retorno alone decides: ModalResult::Yes deletes,
// ModalResult::No keeps. The window is never shown.
TEST_F(DetailGridTest, ExcluiRegistroDeletesOnlyOnYes) {
  auto& w = janela();
  struct Case {
    bool pergunta;
    int retorno;
    ModalResult answer;  // None: no question expected
    bool deleted;
  };
  const std::vector<Case> cases = {
      {true, 0, ModalResult::No, false},
      {false, static_cast<int>(ModalResult::No), ModalResult::None, false},
      {false, static_cast<int>(ModalResult::Yes), ModalResult::None, true},
      {true, 0, ModalResult::Yes, true},
  };
  // Starts at the two rows from SetUp and drops by one for each case that deletes.
  int remaining = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pergunta) + " " + std::to_string(c.retorno));
    // Clears what the driver recorded, so that each case counts only its own message.
    driver->dialogs().clearShown();
    if (c.answer != ModalResult::None) driver->answer(c.answer);
    // Read before the call, because after a deletion another row is current.
    const Value code = table->fieldByName("CODIGO_CLIENTE").value();
    w.ExcluiRegistro(*table, c.pergunta, c.retorno);
    if (c.deleted) --remaining;
    EXPECT_EQ(table->recordCount(), remaining);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM korva_fin.cliente WHERE CODIGO_CLIENTE = " + code.asText()),
        Value(c.deleted ? 0 : 1));
    EXPECT_FALSE(table->updatesPending());
    if (c.answer != ModalResult::None) {
      ASSERT_EQ(driver->messages().size(), 1u);
      EXPECT_EQ(driver->messages()[0].text, "Deseja excluir registro?");
      EXPECT_EQ(driver->messages()[0].buttons, ui::MessageButtons::yesNo());
    } else {
      EXPECT_TRUE(driver->messages().empty());
    }
  }
  EXPECT_FALSE(w.visible());
}

// The row is deleted from the database behind the dataset. ExcluiRegistro then throws
// DatabaseError and puts the row back as the current record, with nothing pending and no open
// transaction.
TEST_F(DetailGridTest, FailedDeletionPutsTheRowBack) {
  auto& w = janela();
  exec("DELETE FROM korva_fin.cliente WHERE CODIGO_CLIENTE = 900001");  // by someone else
  EXPECT_THROW(w.ExcluiRegistro(*table, false, static_cast<int>(ModalResult::Yes)), DatabaseError);
  EXPECT_EQ(table->recordCount(), 2);
  EXPECT_EQ(table->fieldByName("CODIGO_CLIENTE").value(), Value(900001));
  EXPECT_FALSE(table->updatesPending());
  EXPECT_FALSE(connection().inTransaction());
}

// ConsultaRegistro shows the record in browse state with Grava and Novo disabled. Afterwards each
// control gets back its state from before the call, so Grava1, disabled beforehand, stays
// disabled.
TEST_F(DetailGridTest, ConsultaRegistroShowsWithoutSaving) {
  auto& w = janela();
  w.Grava1->setEnabled(false);  // remembered as it was
  driver->inModal([&](ui::Form&) {
    EXPECT_FALSE(w.B_Grava->enabled());
    EXPECT_FALSE(w.B_Novo->enabled());
    EXPECT_FALSE(w.Grava1->enabled());
    EXPECT_FALSE(w.Novo1->enabled());
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  w.ConsultaRegistro(*table);
  EXPECT_TRUE(w.B_Grava->enabled());
  EXPECT_TRUE(w.B_Novo->enabled());
  EXPECT_FALSE(w.Grava1->enabled());
  EXPECT_TRUE(w.Novo1->enabled());
}

// Enter works in three ways. In the memo it adds a line break and keeps the focus. In an edit it
// moves the focus to the next edit, so from edtRazao to edtCidade. In a grid on its last column it
// wraps to column 0.
TEST_F(DetailGridTest, EnterKeepsLineBreaksInAMemoAndWrapsInAGrid) {
  auto& w = janela();
  driver->inModal([&](ui::Form&) {
    const ui::ShortCut enter{ui::keys::Return, ui::ShiftState::None};
    ASSERT_TRUE(ui::input::type(*w.memo, "a"));
    ASSERT_TRUE(ui::input::key(*w.memo, enter));
    EXPECT_TRUE(w.memo->focused());
    EXPECT_EQ(w.memo->text(), "a\r\n");
    ASSERT_TRUE(ui::input::key(*w.edtRazao, enter));
    EXPECT_TRUE(w.edtCidade->focused());
    w.grade->setSelectedIndex(w.grade->columnCount() - 1);
    ASSERT_TRUE(ui::input::key(*w.grade, enter));
    EXPECT_EQ(w.grade->selectedIndex(), 0);
    ASSERT_TRUE(ui::input::click(*w.B_Sair));
  });
  // The queued key presses run while ConsultaRegistro shows the window.
  w.ConsultaRegistro(*table);
}

// CliqueTitulo replaces only the line after the ORDER BY marker with the quoted field name, keeps
// the WHERE lines and reopens the dataset; ordered by name, Açougue comes first.
TEST_F(DetailGridTest, TitleClickOrdersByTheColumnKeepingTheCondition) {
  auto& w = janela();
  db::Dataset lista(connection());
  lista.setSqlLines({"SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM korva_fin.cliente",
                     "/* Clausula WHERE */", "WHERE CODIGO_CLIENTE > 900000",
                     "/* Clausula ORDER BY */", "ORDER BY CODIGO_CLIENTE DESC"});
  lista.open();
  // Only this one grid is pointed at the local list, so the click orders that list and not the
  // window's table.
  db::DataSource source(&lista);
  w.gradeSomenteLeitura->setDataSource(&source);
  w.CliqueTitulo(*w.gradeSomenteLeitura, {.fieldName = "RAZAO_SOCIAL"});
  EXPECT_EQ(lista.sql(),
            (std::vector<std::string>{"SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM korva_fin.cliente",
                                      "/* Clausula WHERE */", "WHERE CODIGO_CLIENTE > 900000",
                                      "/* Clausula ORDER BY */", "ORDER BY \"RAZAO_SOCIAL\""}));
  ASSERT_TRUE(lista.active());
  EXPECT_EQ(lista.recordCount(), 2);
  EXPECT_EQ(lista.fieldByName("RAZAO_SOCIAL").value(), Value("Açougue Bom Corte"));

  // A statement without markers gets them.
  lista.close();
  lista.setSqlLines(
      {"SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM korva_fin.cliente WHERE "
       "CODIGO_CLIENTE > 900000"});
  // The list was closed before the click; the one-line statement becomes four lines (statement,
  // WHERE marker, ORDER BY marker, ORDER BY line) and is opened again on 900001.
  w.CliqueTitulo(*w.gradeSomenteLeitura, {.fieldName = "CODIGO_CLIENTE"});
  EXPECT_EQ(lista.sql().size(), 4u);
  EXPECT_EQ(lista.sql()[1], "/* Clausula WHERE */");
  EXPECT_EQ(lista.fieldByName("CODIGO_CLIENTE").value(), Value(900001));
}

}  // namespace
}  // namespace korva::framework
