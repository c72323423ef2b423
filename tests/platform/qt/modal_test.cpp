// Modal windows run nested Qt event loops: a window opened from another closes back to its
// caller with its result, questions in between are answered in their own boxes, and the
// close button asks the model.

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/application.h"
#include "qt_fixture.h"

namespace korva::qt::testing {
namespace {

// Steps that wait for their moment: each runs once its condition holds, in order. A step may
// block (a click that opens a modal window); the following steps then run inside that loop,
// so every poll is a timer of its own (Qt does not fire a timer whose handler is running).
class Steps {
 public:
  // Steps keep the order they were added in; a step's action starts only after every earlier
  // step's action has started.
  void add(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
  }
  // The ten-second clock is shared by all steps, and the first poll runs from whichever event loop
  // is turning; call this before the code under test enters its modal loop.
  void start() {
    clock_.start();
    schedule();
  }
  bool finished() const { return next_ == steps_.size(); }
  // Counts the actions started, so after a timeout it tells how far the script got.
  std::size_t done() const { return next_; }

 private:
  void schedule() {
    // Polls are bound to context_, so any poll still pending is dropped when the Steps object goes
    // away.
    QTimer::singleShot(10, &context_, [this] { poll(); });
  }
  // After ten seconds no further poll is scheduled and the test fails naming the stuck step,
  // counted from one: with next_ at 2 it reports step 3.
  void poll() {
    if (finished()) return;
    if (clock_.elapsed() > 10000) {
      ADD_FAILURE() << "step " << next_ + 1 << " never became ready";
      return;
    }
    // The next poll is scheduled before the action runs, because the action may block in a nested
    // modal loop; that timer then fires inside the new loop and keeps the later steps moving.
    schedule();
    if (!steps_[next_].ready()) return;
    // next_ advances before the call, so a poll firing inside a blocking action already looks at
    // the following step.
    auto action = steps_[next_++].action;
    action();
  }

  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QObject context_;
  QElapsedTimer clock_;
};

// False when the form has no window yet, as well as when its window is hidden.
bool shown(const ui::Form& form) {
  QWidget* w = qt::windowOf(form);
  return w && w->isVisible();
}

using ModalTest = QtTest;

// The steps run while lista.showModal blocks: step 1 opens the editor from inside Lista's loop,
// step 2 runs inside the editor's loop and its Pergunta click blocks in the message box that
// answerNextMessage answers, and step 4 closes Lista once the editor's showModal has returned
// inside abrir's handler.
TEST_F(ModalTest, ANestedModalWindowClosesBackToItsCaller) {
  // Lista -> Editor (modal) -> question -> OK back in Lista's handler.
  ui::Form& lista = makeForm("TF_Lista", "Lista");
  auto& abrir = add<ui::Button>(lista, "btnAltera");
  abrir.setCaption("&Altera");
  ui::Form& editor = makeForm("TF_Editor", "Editor");
  auto& nome = add<ui::Edit>(editor, "edtNome");
  auto& pergunta = add<ui::Button>(editor, "btnPergunta");
  pergunta.setCaption("Pergunta");
  auto& gravar = add<ui::Button>(editor, "btnGrava");
  gravar.setCaption("&Grava");
  gravar.setModalResult(ui::ModalResult::OK);

  ui::ModalResult editorResult = ui::ModalResult::None;
  std::string typed;
  abrir.onClick = [&](ui::Component&) {
    editorResult = editor.showModal();
    typed = nome.text();
  };
  ui::ModalResult answer = ui::ModalResult::None;
  pergunta.onClick = [&](ui::Component&) {
    answer = ui::messageDlg("Confirma a alteração?", ui::MessageIcon::Confirmation,
                            ui::MessageButtons::yesNo());
  };

  Steps steps;
  steps.add([&] { return shown(lista); },
            [&] { QTest::mouseClick(qt::widgetOf(abrir), Qt::LeftButton); });
  // Waiting for the editor to be the active form as well makes the typed keys go to the editor and
  // not to Lista.
  steps.add([&] { return shown(editor) && ui::Application::instance().activeForm() == &editor; },
            [&] {
              QWidget* window = qt::windowOf(editor);
              EXPECT_TRUE(window->isModal());
              EXPECT_EQ(window->windowTitle(), QString("Editor"));
              auto* line = qobject_cast<QLineEdit*>(qt::widgetOf(nome));
              QTest::mouseClick(line, Qt::LeftButton);
              QTest::keyClicks(line, "Zeta");
              answerNextMessage("Sim");
              QTest::mouseClick(qt::widgetOf(pergunta), Qt::LeftButton);
            });
  steps.add([&] { return answer != ui::ModalResult::None; },
            [&] { QTest::mouseClick(qt::widgetOf(gravar), Qt::LeftButton); });
  // editorResult is set only when editor.showModal has returned in abrir's handler, so this step
  // runs back in Lista's loop.
  steps.add([&] { return !shown(editor) && editorResult != ui::ModalResult::None; },
            [&] { qt::windowOf(lista)->close(); });
  steps.start();

  const ui::ModalResult listaResult = lista.showModal();
  EXPECT_TRUE(steps.finished()) << "stopped after step " << steps.done();
  EXPECT_EQ(answer, ui::ModalResult::Yes);
  EXPECT_EQ(editorResult, ui::ModalResult::OK);
  EXPECT_EQ(typed, "Zeta");
  EXPECT_EQ(listaResult, ui::ModalResult::Cancel);  // the close button
  EXPECT_FALSE(shown(lista));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Confirma a alteração?"));
}

// The first close is answered Não, so onCloseQuery refuses and the window stays; the second step
// waits for that query and its recorded box, then answers Sim so the second close goes through and
// showModal returns Cancel.
TEST_F(ModalTest, TheCloseButtonAsksTheModelWhichMayRefuse) {
  ui::Form& editor = makeForm("TF_Editor", "Editor");
  add<ui::Edit>(editor, "edtNome");
  int queries = 0;
  editor.onCloseQuery = [&](ui::Component&, bool& canClose) {
    ++queries;
    canClose = ui::messageBox("Descartar as alterações?", "Atenção", ui::MessageIcon::Warning,
                              ui::MessageButtons::yesNo()) == ui::ModalResult::Yes;
  };
  Steps steps;
  steps.add([&] { return shown(editor); },
            [&] {
              answerNextMessage("Não");
              qt::windowOf(editor)->close();
            });
  steps.add([&] { return queries == 1 && messages.size() == 1; },
            [&] {
              EXPECT_TRUE(shown(editor));  // refused: still open
              answerNextMessage("Sim");
              qt::windowOf(editor)->close();
            });
  steps.start();
  EXPECT_EQ(editor.showModal(), ui::ModalResult::Cancel);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(queries, 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, QString("Atenção"));
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
}

// onClose asks for Free, so closing the window destroys the form; waitFor also delivers deferred
// deletes, which lets the Destroyed notification and the removal of the top-level window be seen.
TEST_F(ModalTest, AFormFreedOnCloseLosesItsWindow) {
  ui::Form& dialog = makeForm("TF_Dialogo", "Diálogo");
  dialog.onClose = [](ui::Component&, ui::CloseAction& action) { action = ui::CloseAction::Free; };
  bool destroyed = false;
  ui::Subscription watch = dialog.subscribe([&](ui::Component&, ui::Property p) {
    if (p == ui::Property::Destroyed) destroyed = true;
  });
  Steps steps;
  steps.add([&] { return shown(dialog); }, [&] { qt::windowOf(dialog)->close(); });
  steps.start();
  dialog.showModal();
  EXPECT_TRUE(waitFor([&] { return destroyed; }));
  EXPECT_TRUE(waitFor([] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowTitle() == QString("Diálogo")) return false;
    }
    return true;
  }));
  EXPECT_EQ(ui::Application::instance().openForms().size(), 0u);
}

}  // namespace
}  // namespace korva::qt::testing
