/*
 * Carries out the model's dialog, window, cursor, clock and environment requests with Qt. A
 * message becomes a QMessageBox over the front form window, with the model's buttons in
 * kButtonOrder; the button pressed, or the one Escape or closing stands for, is turned back into a
 * modal result. Modal forms run in a nested event loop that ends when the form gets a result or is
 * destroyed. Showing and hiding forms is passed on to the current Renderer, and does nothing when
 * none exists. The busy cursor is a single application override cursor, pushed and popped in
 * pairs.
 */
#include "platform/qt/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QWidget>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/renderer.h"
#include "platform/qt/view.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace korva::qt {

namespace {

QMessageBox::Icon boxIcon(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Error:
      return QMessageBox::Critical;
    case ui::MessageIcon::Warning:
      return QMessageBox::Warning;
    case ui::MessageIcon::Information:
      return QMessageBox::Information;
    case ui::MessageIcon::Confirmation:
      return QMessageBox::Question;
    case ui::MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole buttonRole(ui::MessageButton button) {
  switch (button) {
    case ui::MessageButton::Yes:
      return QMessageBox::YesRole;
    case ui::MessageButton::No:
      return QMessageBox::NoRole;
    case ui::MessageButton::Cancel:
    case ui::MessageButton::Abort:
      // Cancel and Abort take the reject role; OK, Retry and Ignore fall through to the accept
      // role.
      return QMessageBox::RejectRole;
    case ui::MessageButton::OK:
    case ui::MessageButton::Retry:
    case ui::MessageButton::Ignore:
      break;
  }
  return QMessageBox::AcceptRole;
}

// The answer of a box closed without a button: Cancel when it has one, else No, else OK.
ui::MessageButton closeAnswer(ui::MessageButtons buttons) {
  if (buttons.has(ui::MessageButton::Cancel)) return ui::MessageButton::Cancel;
  if (buttons.has(ui::MessageButton::No)) return ui::MessageButton::No;
  return ui::MessageButton::OK;
}

// The window in front, so that a message appears over it.
QWidget* frontWindow() {
  if (Renderer* renderer = Renderer::instance()) {
    if (ui::Form* form = ui::Application::instance().activeForm()) {
      if (FormWindow* window = renderer->windowFor(*form, false)) {
        // A hidden form window is not used as the parent; the active Qt window is taken instead.
        if (window->isVisible()) return window;
      }
    }
  }
  // May be nullptr, giving the message box no parent.
  return QApplication::activeWindow();
}

}  // namespace

std::string dialogTitle(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Error:
      return "Erro";
    case ui::MessageIcon::Warning:
      return "Aviso";
    case ui::MessageIcon::Information:
      return "Informação";
    case ui::MessageIcon::Confirmation:
      return "Confirmação";
    case ui::MessageIcon::None:
      break;
  }
  return fromQt(QGuiApplication::applicationDisplayName());
}

std::optional<std::string> QtFolders::chooseFolder(const ui::FolderRequest& request) {
  const QString chosen =
      QFileDialog::getExistingDirectory(QApplication::activeWindow(), toQt(request.title),
                                        toQt(request.start), QFileDialog::ShowDirsOnly);
  // An empty path is what the dialog returns when it is cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  return fromQt(QDir::toNativeSeparators(chosen));
}

ui::ModalResult QtDialogs::showMessage(const ui::MessageRequest& request) {
  // A request with no buttons gets a single OK.
  ui::MessageButtons buttons = request.buttons.empty() ? ui::MessageButtons::ok() : request.buttons;
  QMessageBox box(frontWindow());
  box.setIcon(boxIcon(request.icon));
  // Only a Box keeps the caller's title; every other kind gets the icon's title from dialogTitle.
  box.setWindowTitle(
      toQt(request.kind == ui::MessageKind::Box ? request.title : dialogTitle(request.icon)));
  // Messages carry data from the database: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  QString text = toQt(request.text);
  // CR LF is replaced first, so each pair becomes one break and not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A lone CR breaks the line as well, as the messages built with it expect.
  text.replace(QChar(u'\r'), QChar(u'\n'));
  box.setText(text);

  std::vector<std::pair<QAbstractButton*, ui::MessageButton>> added;
  for (ui::MessageButton button : ui::kButtonOrder) {
    if (!buttons.has(button)) continue;
    QPushButton* b = box.addButton(toQt(ui::buttonCaption(button)), buttonRole(button));
    added.emplace_back(b, button);
  }
  // The first button in kButtonOrder's order is the default one, the one Enter presses.
  box.setDefaultButton(static_cast<QPushButton*>(added.front().first));
  const ui::MessageButton onClose = closeAnswer(buttons);
  for (const auto& [b, button] : added) {
    // For Yes and No, closeAnswer gives No, so Escape presses No; for OK alone, Escape presses OK.
    if (button == onClose) box.setEscapeButton(b);
  }

  // A message waits for a person: no hourglass over it.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // Runs the box's own nested event loop until a button is pressed or the box is closed.
  box.exec();
  QApplication::restoreOverrideCursor();

  for (const auto& [b, button] : added) {
    if (box.clickedButton() == b) return ui::resultOf(button);
  }
  // Closed from the title bar, with no button clicked: the same answer as Escape.
  return ui::resultOf(onClose);
}

void QtWindows::runModalLoop(ui::Form& form) {
  // A result that is already set would end the loop at once; without this check the loop would
  // wait for a change that has already happened.
  if (form.modalResult() != ui::ModalResult::None) return;
  QEventLoop loop;
  // The loop ends when the form gets a result, or goes away under it.
  ui::Subscription watch = form.subscribe([&loop](ui::Component& c, ui::Property p) {
    if (p == ui::Property::Destroyed ||
        (p == ui::Property::ModalResult &&
         static_cast<ui::Form&>(c).modalResult() != ui::ModalResult::None)) {
      loop.quit();
    }
  });
  // DialogExec is the loop mode Qt uses for modal dialogs.
  loop.exec(QEventLoop::DialogExec);
}

void QtWindows::formShown(ui::Form& form) {
  if (Renderer* renderer = Renderer::instance()) renderer->formShown(form);
}

void QtWindows::formHidden(ui::Form& form) {
  if (Renderer* renderer = Renderer::instance()) renderer->formHidden(form);
}

void QtWindows::processPaint() {
  // Pending layouts first (a panel just shown gets its place), then every visible window is
  // painted synchronously; user input stays queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->repaint();
  }
}

QtCursor::~QtCursor() {
  // busy_ means one override cursor is still pushed, so exactly one is popped.
  if (busy_ && qApp) QApplication::restoreOverrideCursor();
}

void QtCursor::setCursor(ui::Cursor cursor) {
  const bool busy = cursor == ui::Cursor::HourGlass;
  // Repeated HourGlass calls do not stack overrides, so a single restore always undoes the busy
  // period.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

DateTime QtClock::now() const {
  // Local time, broken into parts for encodeDateTime.
  const QDateTime local = QDateTime::currentDateTime();
  const QDate date = local.date();
  const QTime time = local.time();
  DateParts parts;
  parts.year = date.year();
  parts.month = date.month();
  parts.day = date.day();
  parts.hour = time.hour();
  parts.minute = time.minute();
  parts.second = time.second();
  parts.millisecond = time.msec();
  return encodeDateTime(parts);
}

std::optional<std::string> QtEnvironment::variable(std::string_view name) const {
  // A string_view may lack a terminating NUL, so the name is copied into a QByteArray, whose
  // constData is terminated.
  const QByteArray key(name.data(), static_cast<qsizetype>(name.size()));
  // Tells an unset variable (nullopt) from one that is set but empty.
  if (!qEnvironmentVariableIsSet(key.constData())) return std::nullopt;
  return fromQt(qEnvironmentVariable(key.constData()));
}

std::string QtEnvironment::computerName() const {
  return fromQt(QSysInfo::machineHostName());
}

}  // namespace korva::qt
