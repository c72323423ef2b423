// The print window base: its toolbar, the guarded report actions and the Enter key.

#include <string>
#include <vector>

#include "framework/print_form.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

// A report dialog that puts its actions straight on the buttons, as a designed form does.
class RelatorioTeste : public TF_Print_FormXE {
 public:
  // Builds the two edits and the memo as owned and parented children, puts both handlers straight
  // on the buttons and calls FormCreate last, so the handlers are already on the buttons when the
  // creation step runs; the tests below expect them to run guarded.
  explicit RelatorioTeste(ui::Component* owner) : TF_Print_FormXE(owner, "RelatorioTeste") {
    setCaption("Fornecedores por UF");
    edtUF = &ui::create<ui::Edit>(this, "edtUF");
    edtUF->setParent(this);
    memo = &ui::create<ui::Memo>(this, "Memo1");
    memo->setParent(this);
    edtFim = &ui::create<ui::Edit>(this, "edtFim");
    edtFim->setParent(this);
    // The sender's name and the typed UF go into each entry, so "visualiza B_Visualiza GO" shows
    // both which button fired and that the typed text reached the handler.
    B_Visualiza->onClick = [this](ui::Component& sender) {
      log.push_back("visualiza " + sender.name() + " " + edtUF->text());
      if (reenter) B_Visualiza->click();  // a second click while the first runs
      if (fail) throw Error("Relatório sem dados");
    };
    B_Imprime->onClick = [this](ui::Component&) { log.push_back("imprime"); };
    FormCreate();
  }
  ui::Edit* edtUF = nullptr;
  ui::Memo* memo = nullptr;
  ui::Edit* edtFim = nullptr;
  std::vector<std::string> log;
  bool reenter = false;
  bool fail = false;
};

// A bare base window with no descendant: the default caption, key preview on, and its toolbar
// checked control by control.
TEST_F(FrameworkTest, PrintWindowToolbar) {
  auto& w = ui::create<TF_Print_FormXE>(app());
  EXPECT_EQ(w.caption(), "Relatorio");
  EXPECT_TRUE(w.keyPreview());
  struct Button {
    ui::Control* control;
    const char* caption;
    const char* hint;
    bool visible;
  };
  // Expected toolbar in left-to-right order; Exportar and Envia exist but are hidden, and
  // ToolButton1 has no caption or hint.
  const std::vector<Button> buttons = {
      {w.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true},
      {w.B_Imprime, "&Imprime", "Imprimir o relatório", true},
      {w.B_Exportar, "E&xportar", "Exportar", false},
      {w.B_Envia, "&Envia", "Enviar E-mail", false},
      {w.B_Sair, "&Sair", "Fechar a janela", true},
      {w.ToolButton1, "", "", true},
  };
  // Comparing the counts first means the loop below can index both lists without running past
  // either.
  ASSERT_EQ(w.ToolBar1->controls().size(), buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i].caption);
    EXPECT_EQ(w.ToolBar1->controls()[i], buttons[i].control);  // left to right
    EXPECT_EQ(buttons[i].control->caption(), buttons[i].caption);
    EXPECT_EQ(buttons[i].control->hint(), buttons[i].hint);
    EXPECT_EQ(buttons[i].control->visible(), buttons[i].visible);
  }
  w.show();
  ASSERT_TRUE(ui::input::click(*w.B_Sair));
  EXPECT_FALSE(w.visible());
}

// Expected log, traced: the first Visualiza, then Imprime, then the reentrant click logging once
// because its inner click is ignored, then the failing click logging before it throws, then the
// last click, five entries in all.
TEST_F(FrameworkTest, ReportActionsRunGuardedWithTheTypedTextStored) {
  auto& w = ui::create<RelatorioTeste>(app());
  w.show();
  ASSERT_TRUE(ui::input::type(*w.edtUF, "GO"));
  ASSERT_TRUE(ui::input::click(*w.B_Visualiza));
  EXPECT_FALSE(w.edtUF->focused());  // the focus was taken away first
  ASSERT_TRUE(ui::input::click(*w.B_Imprime));

  // A click while an action runs does nothing; the guard is released also after an error.
  w.reenter = true;
  ASSERT_TRUE(ui::input::click(*w.B_Visualiza));
  w.reenter = false;
  w.fail = true;
  // The driver answers the error dialog raised by the throwing handler with OK, and the click then
  // reports false.
  driver->answer(ui::ModalResult::OK);
  EXPECT_FALSE(ui::input::click(*w.B_Visualiza));
  // BotaoClicado is false again after the throw, which is why the next click still runs.
  EXPECT_FALSE(w.BotaoClicado);
  w.fail = false;
  ASSERT_TRUE(ui::input::click(*w.B_Visualiza));
  EXPECT_EQ(w.log, (std::vector<std::string>{"visualiza B_Visualiza GO", "imprime",
                                             "visualiza B_Visualiza GO", "visualiza B_Visualiza GO",
                                             "visualiza B_Visualiza GO"}));
}

// Here Enter in an edit moves to the memo without typing, but Enter in the memo adds "\r\n" and
// keeps the focus, unlike the base single window where Enter in a memo moves on.
TEST_F(FrameworkTest, EnterInAPrintWindowMovesOnButKeepsLineBreaksInAMemo) {
  auto& w = ui::create<RelatorioTeste>(app());
  w.show();
  const ui::ShortCut enter{ui::keys::Return, ui::ShiftState::None};
  ASSERT_TRUE(ui::input::type(*w.edtUF, "GO"));
  ASSERT_TRUE(ui::input::key(*w.edtUF, enter));
  EXPECT_TRUE(w.memo->focused());
  EXPECT_EQ(w.edtUF->text(), "GO");
  ASSERT_TRUE(ui::input::key(*w.memo, enter));
  EXPECT_TRUE(w.memo->focused());
  EXPECT_EQ(w.memo->text(), "\r\n");
}

}  // namespace
}  // namespace korva::framework
