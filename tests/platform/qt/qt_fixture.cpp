/*
 * Each Qt test starts from a freshly reset application object with the Qt presentation installed
 * and a new sample database, and ends with the presentation removed before the data is dropped.
 * The helpers drive the interface from timers, so they can act while the code under test blocks in
 * a modal loop or a message box. answerNextMessage polls every 10 ms for the active message box,
 * records what it showed in messages and clicks the button with the given caption. waitFor turns
 * the event loop, deferred deletes included, until its condition holds or five seconds pass.
 */
#include "qt_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>

namespace korva::qt::testing {

// The reset comes before the presentation is installed, so no form left by an earlier test reaches
// the new presentation.
void QtTest::SetUp() {
  ui::Application::reset();
  qt::installPresentation();
  messages.clear();

  data = makeSampleData();
  param = data->param.get();
}

void QtTest::TearDown() {
  qt::uninstallPresentation();
  // Controls hold links to the sources: the windows go first.
  ui::Application::reset();
  param = nullptr;
  data.reset();
}

ui::Form& QtTest::makeForm(std::string name, std::string caption) {
  auto& form = ui::create<ui::Form>(&ui::Application::instance().owner(), std::move(name));
  form.setCaption(std::move(caption));
  return form;
}

QWidget* QtTest::showAndActivate(ui::Form& form) {
  form.show();
  QWidget* window = qt::windowOf(form);
  EXPECT_NE(window, nullptr);
  if (!window) return nullptr;
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  return window;
}

void QtTest::later(std::function<void()> action) {
  QTimer::singleShot(0, qApp, std::move(action));
}

void QtTest::answerNextMessage(const QString& caption) {
  // The timer is parented to qApp and deletes itself once it has answered a box or has waited five
  // seconds with no box to answer.
  auto* timer = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(timer, &QTimer::timeout, qApp, [this, timer, caption, started] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      if (started->elapsed() > 5000) {
        ADD_FAILURE() << "no message box to answer " << caption.toStdString();
        timer->deleteLater();
        timer->stop();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    SeenMessage seen{box->windowTitle(), box->text(), box->icon(), {}};
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      seen.buttons << b->text();
      if (b->text() == caption) target = b;
    }
    messages.push_back(seen);
    // The box is still recorded and then rejected, so the code under test does not stay blocked on
    // a box the test cannot answer.
    if (!target) {
      ADD_FAILURE() << "the box has no button " << caption.toStdString();
      box->reject();
      return;
    }
    target->click();
  });
  timer->start(10);
}

bool QtTest::waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Deferred deletes are delivered explicitly, so objects freed with deleteLater are gone before
    // done is checked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

}  // namespace korva::qt::testing
