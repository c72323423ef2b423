// Modal windows and messages: nested loops, close queries, message answers, and the
// toolkit's handling of exceptions that escape an event handler.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/ui/input.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

using ModalTest = UiTest;

// The driver runs the queued inModal callbacks in order, one each time a modal loop waits for
// input. That includes the editor's loop again once the lookup inside it returns.
TEST_F(ModalTest, ModalWindowsNestThreeDeep) {
  Form& list = makeForm("TF_ParametrosVenda", "Parâmetros Módulo de Vendas");
  Form& editor = makeForm("TF_ParametrosVendaDetalhe", "Detalhes Parâmetros Módulo de Vendas");
  Form& lookup = makeForm("TF_PesquisaGlobalXE", "Pesquisa ");
  auto& altera = add<SpeedButton>(list, "btnAltera");
  auto& pesquisa = add<SpeedButton>(editor, "SpeedButton5");
  auto& ok = add<Button>(lookup, "B_OK");
  ok.setModalResult(ModalResult::OK);

  std::vector<std::string> trail;
  ModalResult editorResult = ModalResult::None;
  ModalResult lookupResult = ModalResult::None;
  // showModal blocks inside the click handler, so the editor's loop runs while the list's handler
  // is still on the stack. The result is stored only after that loop ends.
  altera.onClick = [&](Component&) { editorResult = editor.showModal(); };
  pesquisa.onClick = [&](Component&) {
    lookupResult = lookup.showModal();
    // Records the active form right after the lookup closes, to check that the front window is the
    // editor and not the list.
    trail.push_back("lookup returned, front: " + Application::instance().activeForm()->name());
  };

  driver->inModal([&](Form& f) {  // list window
    trail.push_back(f.name());
    input::click(altera);
  });
  driver->inModal([&](Form& f) {  // editor, on top of the list
    trail.push_back(f.name());
    input::click(pesquisa);
  });
  driver->inModal([&](Form& f) {  // lookup dialog, on top of both
    // Three open forms here: the list, the editor and the lookup.
    trail.push_back(f.name() + " of " + std::to_string(Application::instance().openForms().size()));
    input::click(ok);
  });
  driver->inModal([&](Form& f) {  // back in the editor
    trail.push_back("again " + f.name());
    // Closing without a modal result makes the editor's showModal return Cancel.
    input::close(f);
  });
  driver->inModal([&](Form& f) { input::close(f); });  // and the list

  // This outermost call starts the whole chain and returns only after all five callbacks have run.
  EXPECT_EQ(list.showModal(), ModalResult::Cancel);
  EXPECT_EQ(editorResult, ModalResult::Cancel);
  EXPECT_EQ(lookupResult, ModalResult::OK);
  EXPECT_EQ(trail, (std::vector<std::string>{"TF_ParametrosVenda", "TF_ParametrosVendaDetalhe",
                                             "TF_PesquisaGlobalXE of 3",
                                             "lookup returned, front: TF_ParametrosVendaDetalhe",
                                             "again TF_ParametrosVendaDetalhe"}));
  EXPECT_TRUE(Application::instance().openForms().empty());
  // Every queued callback should be used up by now.
  EXPECT_TRUE(driver->idle());
}

TEST_F(ModalTest, CloseQueryThatRefusesWithAMessageKeepsTheWindowOpen) {
  Form& editor = makeForm("TF_Editor", "Editor");
  bool layoutMissing = true;
  int closes = 0;
  // Throwing Abort after the warning cancels the close. Abort itself shows nothing, so only the
  // warning is recorded as a message.
  editor.onCloseQuery = [&](Component&, bool&) {
    if (layoutMissing) {
      messageDlg("Informe o layout da etiqueta.", MessageIcon::Warning);
      throw Abort();
    }
  };
  editor.onClose = [&](Component&, CloseAction&) { ++closes; };
  driver->inModal([](Form& f) { input::close(f); });  // refused
  // This queued answer is used by the warning from the first, refused close.
  driver->answer(ModalResult::OK);
  driver->inModal([&](Form& f) {
    EXPECT_TRUE(f.visible());  // still open after the refusal
    layoutMissing = false;
    input::close(f);
  });
  EXPECT_EQ(editor.showModal(), ModalResult::Cancel);
  // onClose runs only for the close that was allowed, not for the refused one.
  EXPECT_EQ(closes, 1);
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].icon, MessageIcon::Warning);
}

TEST_F(ModalTest, CloseActionNoneKeepsAModalWindowAndFreeReleasesIt) {
  Form& dialog = makeForm("TF_Dialogo");
  CloseAction next = CloseAction::None;
  // The handler copies `next` into the action. On the first close it is None, so the dialog stays
  // open and modal. Before the second pass ends the loop through a modal result, `next` becomes
  // Free.
  dialog.onClose = [&](Component&, CloseAction& action) { action = next; };
  driver->inModal([](Form& f) { f.close(); });
  driver->inModal([&](Form& f) {
    next = CloseAction::Free;
    f.setModalResult(ModalResult::OK);
  });
  EXPECT_EQ(dialog.showModal(), ModalResult::OK);
  // Free does not destroy the form at once: it stays in forms() until processReleased runs.
  EXPECT_EQ(Application::instance().forms().size(), 1u);
  Application::instance().processReleased();
  EXPECT_TRUE(Application::instance().forms().empty());
}

TEST_F(ModalTest, MessagesReturnTheAnswerOfTheButtonPressed) {
  // Answers are queued and used in order by the next four messages, so each call returns the
  // answer queued for it.
  driver->answer(ModalResult::Yes);
  driver->answer(ModalResult::No);
  driver->answer(ModalResult::Cancel);
  driver->answer(ModalResult::OK);
  EXPECT_EQ(
      messageDlg("Deseja excluir registro?", MessageIcon::Confirmation, MessageButtons::yesNo()),
      ModalResult::Yes);
  EXPECT_EQ(
      messageDlg("Deseja excluir registro?", MessageIcon::Confirmation, MessageButtons::yesNo()),
      ModalResult::No);
  EXPECT_EQ(messageDlg("Dados alterados. Deseja gravar o registro?", MessageIcon::Confirmation,
                       MessageButtons::yesNoCancel()),
            ModalResult::Cancel);
  EXPECT_EQ(messageBox("Categoria não cadastrada!", "Atenção", MessageIcon::Warning),
            ModalResult::OK);
  const auto& shown = driver->messages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3].kind, MessageKind::Box);
  EXPECT_EQ(shown[3].title, "Atenção");
  EXPECT_TRUE(shown[2].buttons.has(MessageButton::Cancel));
  // The captions a person reads and a script answers with.
  EXPECT_EQ(buttonCaption(MessageButton::No), "Não");
  // Caption matching ignores case, including the accented letter, and ignores the '&' accelerator
  // mark.
  EXPECT_EQ(buttonFromCaption("NÃO"), MessageButton::No);
  EXPECT_EQ(buttonFromCaption("&Sim"), MessageButton::Yes);
  EXPECT_EQ(buttonFromCaption("Talvez"), std::nullopt);
}

TEST_F(ModalTest, ExceptionsInHandlersAreShownOrSwallowedAndTheWindowStaysUsable) {
  Form& form = makeForm("TF_Teste", "Teste");
  auto& grava = add<Button>(form, "B_Grava");
  auto& sair = add<Button>(form, "B_Sair");
  int step = 0;
  // step counts clicks: the first throws a database error, the second Abort, the third a generic
  // exception, and the fourth returns normally.
  grava.onClick = [&](Component&) {
    ++step;
    if (step == 1) throw DatabaseError("ORA-00001: restrição exclusiva violada", 1);
    if (step == 2) throw Abort();
    if (step == 3) throw std::runtime_error("Falha inesperada.");
  };
  sair.onClick = [&](Component&) { form.close(); };
  // Two OK answers, one for each error box; Abort shows no message and needs no answer.
  driver->answer(ModalResult::OK);
  driver->answer(ModalResult::OK);
  // click returns false when the handler threw.
  driver->inModal([&](Form&) { EXPECT_FALSE(input::click(grava)); });  // error box
  driver->inModal([&](Form&) { EXPECT_FALSE(input::click(grava)); });  // silent
  driver->inModal([&](Form&) { EXPECT_FALSE(input::click(grava)); });  // error box
  driver->inModal([&](Form&) { EXPECT_TRUE(input::click(grava)); });   // works again
  driver->inModal([&](Form&) { input::click(sair); });
  EXPECT_EQ(form.showModal(), ModalResult::Cancel);
  EXPECT_EQ(step, 4);
  const auto& shown = driver->messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].icon, MessageIcon::Error);
  // As the toolkit shows an exception: a period is added when missing.
  EXPECT_EQ(shown[0].text, "ORA-00001: restrição exclusiva violada.");
  EXPECT_EQ(shown[1].text, "Falha inesperada.");
}

TEST_F(ModalTest, ShowAndActivateRunInOrderAndTheOwnerIsReactivated) {
  Form& owner = makeForm("F_Dono");
  Form& dialog = makeForm("F_Dialogo");
  std::vector<std::string> events;
  for (Form* f : {&owner, &dialog}) {
    f->onShow = [&events, f](Component&) { events.push_back("show " + f->name()); };
    f->onActivate = [&events, f](Component&) { events.push_back("activate " + f->name()); };
    f->onDeactivate = [&events, f](Component&) { events.push_back("deactivate " + f->name()); };
  }
  owner.show();
  driver->inModal([](Form& f) { f.setModalResult(ModalResult::OK); });
  dialog.showModal();
  // The dialog is shown before the owner is deactivated, and the owner is activated again after
  // the dialog closes.
  EXPECT_EQ(events, (std::vector<std::string>{"show F_Dono", "activate F_Dono", "show F_Dialogo",
                                              "deactivate F_Dono", "activate F_Dialogo",
                                              "deactivate F_Dialogo", "activate F_Dono"}));
  // owner is still visible from show(), so showModal throws.
  EXPECT_THROW(owner.showModal(), Error);  // a visible window cannot become modal
}

}  // namespace
}  // namespace korva::ui::testing
