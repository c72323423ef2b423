// A library with the four exports of libkorvavendas, for testing korva-host on its own: it
// records each call in the file named by KORVA_TEST_LOG (the password masked), connects to
// the database named in its settings and publishes that session for scripts, and opens a
// small window: a name, a button that asks a question, a button that closes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "erp/server/server.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/db/type_mapping.h"
#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "platform/ui/session.h"

// C linkage and default visibility make each export findable by its plain name through dlsym.
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace korva;

// Set once at load and read by LibExit, so Qt is uninstalled only when the constructor installed
// it. `session` owns the library's connection for as long as it is published.
bool qtPresentation = false;
std::unique_ptr<db::Connection> session;

// Opens, appends and closes on every record, so lines survive an abrupt exit and land in call
// order. Does nothing without KORVA_TEST_LOG.
void record(const std::string& line) {
  const char* path = std::getenv("KORVA_TEST_LOG");
  if (!path || !*path) return;
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

// Only ASCII letters change, so the 8-bit code page bytes in the settings are left alone.
std::string asciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The settings lines as received (8-bit), with the password's value masked.
std::string masked(const std::string& settings) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = settings.find('\n', start);
    std::string line = settings.substr(start, end == std::string::npos ? end : end - start);
    // The CR is kept, so a masked line still ends in CR LF. Example: "password=x\r" becomes
    // "PASSWORD=***\r", since the key test is case-insensitive.
    const bool cr = !line.empty() && line.back() == '\r';
    if (asciiUpper(line.substr(0, 9)) == "PASSWORD=")
      line = "PASSWORD=***" + std::string(cr ? "\r" : "");
    out += line;
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Returns what follows the first '=' of the first line whose uppercased key equals `key`, without
// a trailing CR, or "" if no line matches. Example: "user name=demo\r" with "USER NAME" gives
// "demo", and a value like "s3nha=1" stays whole.
std::string value(const std::string& settings, const std::string& key) {
  std::size_t start = 0;
  while (start < settings.size()) {
    std::size_t end = settings.find('\n', start);
    if (end == std::string::npos) end = settings.size();
    std::string line = settings.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq != std::string::npos && asciiUpper(line.substr(0, eq)) == key) {
      return line.substr(eq + 1);
    }
    start = end + 1;
  }
  return {};
}

// Runs during dlopen, before any export. Any KORVA_PRESENTATION other than "headless", including
// none, installs Qt.
__attribute__((constructor)) void startUp() {
  const char* presentation = std::getenv("KORVA_PRESENTATION");
  qtPresentation = !presentation || std::string(presentation) != "headless";
  record(std::string("load ") + (qtPresentation ? "qt" : "headless"));
  if (qtPresentation) korva::qt::installPresentation();
}

// A question and a result label let a script check that answering Yes stores the typed name.
// Fechar's OK result ends the modal loop.
ui::Form& buildWindow() {
  auto& form = ui::create<ui::Form>(&ui::Application::instance().owner(), "TF_Teste");
  form.setCaption("Janela de Teste");
  ui::FieldRow row(form, "Nome", "lblNome");
  auto& nome = row.add<ui::Edit>("edtNome", {.widthChars = 20});
  auto& pergunta = ui::create<ui::Button>(&form, "btnPergunta");
  pergunta.setCaption("Pergunta");
  pergunta.setParent(&form);
  auto& resultado = ui::create<ui::Label>(&form, "lblResultado");
  resultado.setParent(&form);
  auto& fechar = ui::create<ui::Button>(&form, "btnFechar");
  fechar.setCaption("Fechar");
  fechar.setModalResult(ui::ModalResult::OK);
  fechar.setParent(&form);
  pergunta.onClick = [&nome, &resultado](ui::Component&) {
    if (ui::messageDlg("Gravar o nome?", ui::MessageIcon::Confirmation,
                       ui::MessageButtons::yesNo()) == ui::ModalResult::Yes) {
      resultado.setCaption("gravado: " + nome.text());
    }
  };
  // Without a person in front of the screen the window closes itself once shown.
  if (const char* autoClose = std::getenv("KORVA_TEST_AUTOCLOSE"); autoClose && *autoClose) {
    form.onShow = [&form](ui::Component&) { form.setModalResult(ui::ModalResult::OK); };
  }
  return form;
}

}  // namespace

TEST_EXPORT void DBSyncXE(void*, void*, const char* settings) {
  const std::string bytes = settings ? settings : "";
  record("DBSyncXE " + masked(bytes));
  // The host sends the system's 8-bit code page; names and paths are UTF-8 here.
  const std::string text = cp1252ToUtf8(bytes);
  const std::string file = value(text, "SERVER NAME");
  std::error_code error;
  // A missing or non-file server name leaves the current session as it is.
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
  ui::Application::instance().runUserAction([&] {
    // Withdrawn before the reset, so scripts never reach a connection being destroyed. The new one
    // is published only after `open` succeeds.
    ui::publishSessionConnection(nullptr);
    session.reset();
    auto connection = std::make_unique<db::Connection>(erp::makeEngine());
    connection->setDatabase(file);
    connection->setUser(value(text, "USER NAME"));
    connection->setPassword(value(text, "PASSWORD"));
    connection->setTypeMappingRules(db::oracleSessionTypeRules());
    connection->open();
    session = std::move(connection);
    ui::publishSessionConnection(session.get());
  });
}

TEST_EXPORT void SetEmpresa(double company) {
  // The company is recorded truncated to an integer.
  record("SetEmpresa " + std::to_string(static_cast<long long>(company)));
}

TEST_EXPORT void Ex_F_ParametrosVenda(void*, bool modal) {
  record(std::string("Ex_F_ParametrosVenda modal=") + (modal ? "1" : "0") +
         " qt=" + (korva::qt::presentationInstalled() ? "1" : "0"));
  ui::Form& form = buildWindow();
  // A non-modal window stays with the application's owner. A modal one is deleted after its result
  // is recorded.
  if (!modal) {
    form.show();
    return;
  }
  const ui::ModalResult result = form.showModal();
  record("closed " + std::to_string(static_cast<int>(result)));
  delete &form;
}

TEST_EXPORT void LibExit() {
  record("LibExit");
  // The session is withdrawn and closed before Qt is removed.
  ui::publishSessionConnection(nullptr);
  session.reset();
  if (qtPresentation) korva::qt::uninstallPresentation();
}
