// Pictures of the parameter editor as a person sees it under the Qt presentation, so its layout
// can be looked at: one picture per page of every page control (tabs, sub-tabs and the pages
// inside them), with the editor open on a company of a fresh small demo database.
//   xvfb-run -a build/bin/editor_screenshot /tmp/editor [COMPANY] [--janelas]
//     -> /tmp/editor-001-Parametros_Gerais.png ...
// With --janelas it pictures the editor's tool windows instead, each opened as a person would:
// the search with a typed text, the history after a save, the comparison with another company
// and "Verificar" on a record with faults (-> /tmp/editor-janela-1-Localizar.png ...).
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

#include "editor/busca_configuracao.h"
#include "editor/comparacao_empresas.h"
#include "editor/historico_configuracoes.h"
#include "editor/parametros_venda_detalhe.h"
#include "editor/verificacao_registro.h"
#include "framework/pesquisa_global.h"
#include "parameters/parametros_venda.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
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

// The editor's tool windows: each is opened by its toolbar button (a modal loop of its own),
// pictured once shown, and closed with Esc as a person would.
class ToolWindows {
 public:
  ToolWindows(editor::TF_ParametrosVendaDetalhe& editor, std::string prefix)
      : editor_(editor), prefix_(std::move(prefix)) {}

  void takeAll(int otherCompany) {
    editor_.Busca->edtBuscaConfiguracao.setText("frete");
    open("Localizar", [&] { ui::input::click(editor_.Busca->btnBuscaConfiguracao); });
    open("Historico", [&] { ui::input::click(editor_.Historico->btnHistoricoConfiguracoes); });
    open("Comparar", [&] { editor_.Comparacao->ComparaCom(Value(otherCompany)); });
    // Three faults in three places of the record, left as they were afterwards.
    db::Dataset& record = editor_.tabela();
    record.fieldByName("LIMITA_DATA_ROMANEIO").setValue(Value(1));
    record.fieldByName("DIAS_DATA_ROMANEIO").setValue(Value(0));
    record.fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value());
    record.fieldByName("COTA_FATURAMENTO_ATE").setValue(Value(1));
    record.fieldByName("COTA_QUANTIDADE_DIAS").setValue(Value(0));
    open("Verificar", [&] { ui::input::click(editor_.Verificacao->btnVerificar); });
  }

  bool failed() const { return failed_; }

 private:
  void open(const std::string& name, const std::function<void()>& action) {
    ui::Form* before = ui::Application::instance().activeForm();
    QTimer::singleShot(400, [this, name, before] {
      ui::Form* form = ui::Application::instance().activeForm();
      if (form == nullptr || form == before) {
        std::cerr << "a janela " << name << " não abriu\n";
        failed_ = true;
        return;
      }
      take(*form, name);
      ui::Control* focused = form->activeControl();
      if (!focused || !ui::input::key(*focused, *ui::parseShortCut("Esc"))) form->close();
    });
    action();
  }

  void take(ui::Form& form, const std::string& name) {
    QWidget* window = qt::windowOf(form);
    const std::string file =
        prefix_ + "-janela-" + std::to_string(++count_) + "-" + fileName(name) + ".png";
    if (window && window->grab().save(QString::fromStdString(file))) {
      std::cout << file << '\n';
    } else {
      std::cerr << "não foi possível gravar " << file << '\n';
      failed_ = true;
    }
  }

  editor::TF_ParametrosVendaDetalhe& editor_;
  std::string prefix_;
  int count_ = 0;
  bool failed_ = false;
};

// A save of the record outside the editor, so that the history has a change to list.
void saveAChange(db::Dataset& record) {
  record.edit();
  db::Field& limit = record.fieldByName("PERCENTUAL_LIMITE_TROCA");
  limit.setValue(Value(limit.isNull() ? 7 : limit.asFloat() + 5));
  record.post();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: editor_screenshot PREFIXO [EMPRESA]\n";
    return 2;
  }
  const std::string prefix = argv[1];
  int company = 1;
  bool windows = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--janelas") {
      windows = true;
    } else {
      company = std::atoi(argv[i]);
    }
  }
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
      if (windows) {
        ToolWindows tools(*detail, prefix);
        tools.takeAll(company == 3 ? 1 : 3);
        result = tools.failed() ? 1 : 0;
        // Leaves without the faults put in for "Verificar".
        list.MainTable->cancel();
        detail->Cancela();
      } else {
        Pictures pictures(qt::windowOf(*detail), prefix);
        pictures.walk(*detail, "");
        result = pictures.failed() ? 1 : 0;
      }
      detail->close();
    });
    if (windows) saveAChange(*list.MainTable);
    ui::input::click(*list.btnAltera);
  }

  qt::uninstallPresentation();
  ui::Application::reset();
  session.reset();
  return result;
}
