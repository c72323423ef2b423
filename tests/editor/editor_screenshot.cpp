// Pictures of the parameter editor as a person sees it under the Qt presentation, so its layout
// can be looked at: one picture per page of every page control (tabs, sub-tabs and the pages
// inside them), with the editor open on a company of a fresh small demo database.
//   xvfb-run -a build/bin/editor_screenshot /tmp/editor [COMPANY]
//     -> /tmp/editor-001-Parametros_Gerais.png ...
// Not a test: it only writes the pictures and lists them.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "editor/parametros_venda_detalhe.h"
#include "framework/pesquisa_global.h"
#include "parameters/parametros_venda.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "platform/ui/services.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

void wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Letters, digits and '_' only: the caption names the file.
std::string fileName(const std::string& caption) {
  std::string name;
  for (char c : ui::stripAccelerators(caption)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name += c;
    } else if (u < 0x80 && !name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "pagina" : name;
}

class Pictures {
 public:
  Pictures(QWidget* window, std::string prefix) : window_(window), prefix_(std::move(prefix)) {}

  // Every page control below `root` that is not inside another one below it: each of its shown
  // pages is made active, pictured, and walked the same way.
  void walk(ui::Control& root, const std::string& path) {
    for (ui::Control* child : root.controls()) {
      if (auto* pages = dynamic_cast<ui::PageControl*>(child)) {
        for (ui::TabSheet* page : pages->pages()) {
          if (!page->tabVisible()) continue;
          // As a person picks the tab: the page control's change handlers run.
          if (!ui::input::page(*pages, page->caption())) pages->setActivePage(page);
          const std::string here =
              path.empty() ? fileName(page->caption()) : path + "-" + fileName(page->caption());
          take(here);
          walk(*page, here);
        }
      } else if (child->isContainer()) {
        walk(*child, path);
      }
    }
  }

  bool failed() const { return failed_; }

 private:
  void take(const std::string& name) {
    wait(80);
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++count_);
    const std::string file = prefix_ + "-" + number + "-" + name + ".png";
    if (window_->grab().save(QString::fromStdString(file))) {
      std::cout << file << '\n';
    } else {
      std::cerr << "não foi possível gravar " << file << '\n';
      failed_ = true;
    }
  }

  QWidget* window_;
  std::string prefix_;
  int count_ = 0;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: editor_screenshot PREFIXO [EMPRESA]\n";
    return 2;
  }
  const std::string prefix = argv[1];
  const int company = argc >= 3 ? std::atoi(argv[2]) : 1;
  QApplication application(argc, argv);

  ui::Application::reset();
  ui::Application::instance().installEnvironment(
      std::make_shared<ui::FixedEnvironment>("C001-REC01"));
  auto session = std::make_unique<testing::DemoSession>("demo", "demo");
  ui::Component& owner = ui::Application::instance().owner();
  framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE(&owner);
  editor::TF_ParametrosVendaDetalhe* detail = nullptr;
  auto& list = ui::create<parameters::TF_ParametrosVenda>(
      &owner,
      [&detail](ui::Component* o,
                parameters::TF_ParametrosVenda& l) -> parameters::ParametrosVendaEditor& {
        detail = &ui::create<editor::TF_ParametrosVendaDetalhe>(o, l);
        return *detail;
      });
  qt::installPresentation();
  list.show();

  int result = 1;
  if (!list.MainTable->locate("CODIGO_EMPRESA", Value(company))) {
    std::cerr << "a empresa " << company << " não tem registro\n";
  } else {
    // The editor runs its own loop while open: the pictures are taken from inside it.
    QTimer::singleShot(500, [&] {
      if (detail == nullptr || qt::windowOf(*detail) == nullptr) {
        std::cerr << "o editor não abriu\n";
        return;
      }
      Pictures pictures(qt::windowOf(*detail), prefix);
      pictures.walk(*detail, "");
      result = pictures.failed() ? 1 : 0;
      detail->close();
    });
    ui::input::click(*list.btnAltera);
  }

  qt::uninstallPresentation();
  ui::Application::reset();
  session.reset();
  return result;
}
