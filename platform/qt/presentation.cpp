#include "platform/qt/presentation.h"

#include <QApplication>
#include <QStyleFactory>
#include <memory>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/renderer.h"
#include "platform/qt/services.h"
#include "platform/qt/view.h"
#include "platform/qt/views.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace korva::qt {

namespace {

struct Presentation {
  std::unique_ptr<QApplication> ownApplication;
  std::unique_ptr<Renderer> renderer;
};

Presentation* installed = nullptr;

// QApplication keeps references to its arguments for its whole life.
int applicationArgc = 1;
char applicationName[] = "korvavendas";
char* applicationArgv[] = {applicationName, nullptr};

}  // namespace

void installPresentation() {
  if (installed) return;
  auto presentation = std::make_unique<Presentation>();
  if (!qApp) {
    presentation->ownApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    // A desktop tool's look on every platform, and windows that come and go without ending
    // a host that never runs a main loop of ours.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
      QApplication::setStyle(style);
    }
    QApplication::setApplicationDisplayName(QStringLiteral("KORVA"));
    QApplication::setQuitOnLastWindowClosed(false);
  }
  presentation->renderer = std::make_unique<Renderer>();

  auto& app = ui::Application::instance();
  app.installDialogs(std::make_shared<QtDialogs>());
  app.installWindows(std::make_shared<QtWindows>());
  ui::installFolderDialogs(std::make_shared<QtFolders>());
  app.installCursor(std::make_shared<QtCursor>());
  app.installClock(std::make_shared<QtClock>());
  app.installEnvironment(std::make_shared<QtEnvironment>());
  installed = presentation.release();
}

void uninstallPresentation() {
  if (!installed) return;
  std::unique_ptr<Presentation> presentation(installed);
  installed = nullptr;
  auto& app = ui::Application::instance();
  app.installDialogs(nullptr);
  app.installWindows(nullptr);
  ui::installFolderDialogs(nullptr);
  app.installCursor(nullptr);
  app.installClock(nullptr);
  app.installEnvironment(nullptr);
  presentation->renderer.reset();
  // Windows and views go through deferred deletion; run it before the application goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  presentation->ownApplication.reset();
}

bool presentationInstalled() {
  return installed != nullptr;
}

QWidget* windowOf(const ui::Form& form) {
  Renderer* renderer = Renderer::instance();
  if (!renderer) return nullptr;
  return renderer->windowFor(const_cast<ui::Form&>(form), false);
}

QWidget* widgetOf(const ui::Control& control) {
  ui::Form* form = control.form();
  if (!form) return nullptr;
  auto* window = static_cast<FormWindow*>(windowOf(*form));
  if (!window) return nullptr;
  if (&control == form) return window;
  // Pages not shown yet get their widgets now, the outer ones first.
  std::vector<const ui::Control*> pages;
  for (const ui::Control* c = control.parent(); c && c != form; c = c->parent()) {
    if (dynamic_cast<const ui::TabSheet*>(c)) pages.push_back(c);
  }
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    if (auto* sheet = dynamic_cast<TabSheetView*>(window->viewOf(*page))) sheet->realize();
  }
  ControlView* view = window->viewOf(&control);
  return view ? view->widget() : nullptr;
}

}  // namespace korva::qt
