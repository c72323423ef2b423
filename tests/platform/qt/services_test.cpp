// The Qt services: message dialogs with their icons, titles and Portuguese buttons, the
// answer of a box closed without a button, the hourglass, the clock, and the uninstall.

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QSysInfo>

#include "platform/core/errors.h"
#include "platform/qt/services.h"
#include "platform/ui/application.h"
#include "qt_fixture.h"

namespace korva::qt::testing {
namespace {

using ServicesTest = QtTest;

TEST_F(ServicesTest, MessageDialogsShowIconTitleAndButtonsAndReturnTheAnswer) {
  struct Case {
    ui::MessageKind kind;
    ui::MessageIcon icon;
    ui::MessageButtons buttons;
    const char* press;  // a button caption, or "Esc"
    QString title;
    QMessageBox::Icon qtIcon;
    QStringList captions;
    ui::ModalResult result;
  };
  const Case cases[] = {
      {ui::MessageKind::Dialog,
       ui::MessageIcon::Confirmation,
       ui::MessageButtons::yesNoCancel(),
       "Não",
       "Confirmação",
       QMessageBox::Question,
       {"Sim", "Não", "Cancelar"},
       ui::ModalResult::No},
      {ui::MessageKind::Dialog,
       ui::MessageIcon::Confirmation,
       ui::MessageButtons::yesNo(),
       "Esc",
       "Confirmação",
       QMessageBox::Question,
       {"Sim", "Não"},
       ui::ModalResult::No},
      {ui::MessageKind::Dialog,
       ui::MessageIcon::Confirmation,
       ui::MessageButtons::yesNoCancel(),
       "Esc",
       "Confirmação",
       QMessageBox::Question,
       {"Sim", "Não", "Cancelar"},
       ui::ModalResult::Cancel},
      {ui::MessageKind::Dialog,
       ui::MessageIcon::Error,
       ui::MessageButtons::ok(),
       "OK",
       "Erro",
       QMessageBox::Critical,
       {"OK"},
       ui::ModalResult::OK},
      {ui::MessageKind::Dialog,
       ui::MessageIcon::Information,
       ui::MessageButtons::ok(),
       "Esc",
       "Informação",
       QMessageBox::Information,
       {"OK"},
       ui::ModalResult::OK},
      {ui::MessageKind::Box,
       ui::MessageIcon::Warning,
       ui::MessageButtons::ok(),
       "OK",
       "Atenção",
       QMessageBox::Warning,
       {"OK"},
       ui::ModalResult::OK},
  };
  QtDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " " + c.title.toStdString());
    // Each box adds one entry to messages, so clearing it per case lets the size check below count
    // only this case's box.
    messages.clear();
    QString pressed = c.press;
    // Esc cannot be sent through answerNextMessage, so a one-shot timer waits 30 ms for the modal
    // box to run its own event loop, then records its title, text, icon and captions in messages
    // and presses Escape. With yes/no the expected answer is No, with yes/no/cancel it is Cancel,
    // and with OK alone it is OK.
    if (pressed == "Esc") {
      QTimer::singleShot(30, qApp, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QStringList captions;
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        messages.push_back({box->windowTitle(), box->text(), box->icon(), captions});
        QTest::keyClick(box, Qt::Key_Escape);
      });
    } else {
      answerNextMessage(pressed);
    }
    // The text mixes CR LF, a lone CR and markup. Only the Box kind passes its own title; the
    // dialogs pass an empty one, and the expected titles follow the icon (Confirmação, Erro,
    // Informação).
    const ui::ModalResult result =
        dialogs.showMessage({c.kind, "Texto <b>da</b> mensagem\r\nsegunda linha\rterceira",
                             c.kind == ui::MessageKind::Box ? "Atenção" : "", c.icon, c.buttons});
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, c.title);
    EXPECT_EQ(messages[0].icon, c.qtIcon);
    // Both caption lists are sorted before comparing, so the order in which Qt lays out the
    // buttons does not matter.
    QStringList sorted = messages[0].buttons;
    QStringList expected = c.captions;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);
    // Shown as it is: line breaks (CR LF or a lone CR), and markup left alone.
    EXPECT_EQ(messages[0].text, QString("Texto <b>da</b> mensagem\nsegunda linha\nterceira"));
  }
}

TEST_F(ServicesTest, AnExceptionInAHandlerIsShownAsAnErrorBoxAndTheWindowStaysUsable) {
  ui::Form& form = makeForm("TF_Grava", "Grava");
  auto& grava = add<ui::Button>(form, "btnGrava");
  grava.setCaption("Grava");
  int attempts = 0;
  // The first click throws an Error whose message has no final period; the shown text has one.
  // Every later click throws Abort.
  grava.onClick = [&](ui::Component&) {
    if (++attempts == 1) throw korva::Error("Falha ao gravar o registro");
    throw korva::Abort();  // silent
  };
  ASSERT_NE(showAndActivate(form), nullptr);
  // The answer is queued before the click because the error box is modal and mouseClick returns
  // only after it closes.
  answerNextMessage("OK");
  QTest::mouseClick(qt::widgetOf(grava), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Falha ao gravar o registro."));
  EXPECT_EQ(messages[0].title, QString("Erro"));
  // A second click still reaches the handler, which shows that the window takes input after the
  // error box. Its Abort must leave messages at one entry.
  QTest::mouseClick(qt::widgetOf(grava), Qt::LeftButton);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(messages.size(), 1u);  // an abort shows nothing
  EXPECT_TRUE(qt::windowOf(form)->isVisible());
}

TEST_F(ServicesTest, HourglassClockAndEnvironment) {
  // The override cursor starts unset. A nested BusyCursor keeps the wait cursor, and only when the
  // outer scope ends does the override cursor go back to none.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    ui::BusyCursor busy;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      ui::BusyCursor nested;
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The workstation's local time, as the model's own system clock reads it.
  const double qtNow = ui::now().days;
  const double systemNow = ui::SystemClock().now().days;
  // Both clocks count days as a double, so a two-second tolerance is 2/86400 of a day.
  EXPECT_NEAR(qtNow, systemNow, 2.0 / 86400);

  qputenv("ClientName", "ESTACAO07");
  EXPECT_EQ(ui::environmentVariable("ClientName"), "ESTACAO07");
  qunsetenv("ClientName");
  // After the variable is unset, the application's environment reports no value (nullopt) rather
  // than an empty string.
  EXPECT_EQ(ui::Application::instance().environment().variable("ClientName"), std::nullopt);
  EXPECT_EQ(ui::computerName(), QSysInfo::machineHostName().toStdString());
}

// A long action that reports progress paints its windows at once, without giving the user's
// queued input a turn: the label shows the new text painted before the action returns.
TEST_F(ServicesTest, ProcessPaintPaintsTheVisibleWindowsNow) {
  ui::Form& form = makeForm("TF_Progresso", "Progresso");
  auto& etapa = add<ui::Label>(form, "lblEtapa");
  etapa.setCaption("Etapa 1 de 3");
  ASSERT_NE(showAndActivate(form), nullptr);
  auto* label = widget<QLabel>(etapa);
  ASSERT_NE(label, nullptr);

  // The filter records the label's text at each paint and returns false, so the label still paints
  // as usual.
  struct Pinturas : QObject {
    QStringList textos;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) textos << static_cast<QLabel*>(watched)->text();
      return false;
    }
  } pinturas;
  label->installEventFilter(&pinturas);
  bool clicado = false;
  auto& botao = add<ui::Button>(form, "btnOutro");
  botao.onClick = [&](ui::Component&) { clicado = true; };
  // Paints left over from showing the form and adding the button are flushed and discarded, so
  // only paints caused by processPaint are counted.
  QCoreApplication::processEvents();
  pinturas.textos.clear();

  etapa.setCaption("Etapa 2 de 3");
  // A click queued meanwhile must wait for the action to end.
  QMetaObject::invokeMethod(widget<QAbstractButton>(botao), "click", Qt::QueuedConnection);
  // processPaint must deliver the pending paint but not the queued click: clicado stays false
  // until the plain processEvents call below runs it.
  ui::Application::instance().windows().processPaint();
  EXPECT_TRUE(pinturas.textos.contains("Etapa 2 de 3")) << pinturas.textos.join(", ").toStdString();
  EXPECT_FALSE(clicado);
  QCoreApplication::processEvents();
  EXPECT_TRUE(clicado);
  label->removeEventFilter(&pinturas);
}

TEST_F(ServicesTest, UninstallClosesTheWindowsAndGivesTheDefaultsBack) {
  ui::Form& form = makeForm("TF_Janela", "Janela");
  ASSERT_NE(showAndActivate(form), nullptr);
  EXPECT_NE(dynamic_cast<QtDialogs*>(&ui::Application::instance().dialogs()), nullptr);
  // Uninstalling detaches the form from its window, removes every top-level widget titled Janela
  // and replaces the Qt dialogs service.
  qt::uninstallPresentation();
  EXPECT_FALSE(qt::presentationInstalled());
  EXPECT_EQ(qt::windowOf(form), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_NE(w->windowTitle(), QString("Janela"));
  }
  EXPECT_EQ(dynamic_cast<QtDialogs*>(&ui::Application::instance().dialogs()), nullptr);
  // Installing again shows the form in a new window.
  qt::installPresentation();
  // The form is hidden and shown again so that the freshly installed presentation builds a window
  // for it.
  form.hide();
  form.show();
  ASSERT_NE(qt::windowOf(form), nullptr);
  EXPECT_TRUE(qt::windowOf(form)->isVisible());
}

}  // namespace
}  // namespace korva::qt::testing
