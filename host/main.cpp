// korva-host: a stand-in for the ERP program. It loads libkorvavendas at run time, as the ERP
// does, and calls its exports; it also runs automation scripts headless and the commands of
// the embedded ERP database.

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/database_commands.h"
#include "host/file_connection.h"
#include "host/host_library.h"
#include "host/settings_text.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/ui/headless/interpreter.h"
#include "platform/ui/session.h"

namespace {

using namespace korva;
using namespace korva::host;

// The exit status for the host's own failures: bad options, no mode chosen, or an exception
// escaping a mode. It differs from the 0/1 the database commands return.
constexpr int kHostError = 2;

// Filled by CLI11 in main. Exactly one mode field decides what runs; clock holds two strings, the
// file and the seconds.
struct Options {
  std::string library;
  std::string db;
  std::string user;
  std::string password;
  int company = 1;
  std::string script;
  bool echo = false;
  DemoCommand demo;
  std::string jobsFile;
  std::vector<std::string> clock;
};

// Built-in logins of the demo database; the environment may name others without putting a
// password on the command line.
std::string fromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give the fallback.
  return value && *value ? value : fallback;
}

std::string libraryPath(const Options& options) {
  return options.library.empty() ? HostLibrary::defaultPath() : options.library;
}

// The library reads its presentation from its settings; the host's mode decides it.
void choosePresentation(const char* presentation) {
  // The overwrite flag is 1, so the host's mode replaces any value already in the environment.
  // Each mode calls this before constructing HostLibrary, which is what loads the library.
  setenv("KORVA_PRESENTATION", presentation, 1);
}

int openWindow(Options& options) {
  std::error_code error;
  // Checked before the library is loaded, so a mistyped path fails without loading anything.
  if (!std::filesystem::is_regular_file(options.db, error)) {
    throw Error("Banco de dados não encontrado: " + options.db);
  }
  choosePresentation("qt");
  const HostLibrary library(libraryPath(options));
  // The company travels as text, for example 1 becomes "1"; the path is made absolute before it
  // goes into the settings.
  ConnectionOptions connection{std::filesystem::absolute(options.db).string(), options.user,
                               options.password, std::to_string(options.company)};
  std::string text = buildSettingsText(connection);
  // Once the settings text holds the password, the other copies are cleared, leaving only text and
  // then bytes.
  wipe(connection.password);
  wipe(options.password);
  std::string bytes;
  try {
    bytes = toLibraryCodePage(text);
  } catch (...) {
    wipe(text);
    throw;
  }
  wipe(text);
  // The ERP's order: connect, set the company, open the function modally, release.
  library.dbSync(bytes);
  wipe(bytes);
  library.setEmpresa(static_cast<double>(options.company));
  library.openParametrosVenda(true);
  library.libExit();
  return 0;
}

int runScript(Options& options) {
  choosePresentation("headless");
  const HostLibrary library(libraryPath(options));
  // FileConnection keeps its own copy of the password, taken before options.password is wiped.
  FileConnection fileConnection(options.db, options.user, options.password);
  wipe(options.password);

  // Set when the script itself calls LibExit, so that the release below happens exactly once.
  bool released = false;
  ui::headless::Exports exports;
  // Script settings arrive as UTF-8 and are converted on each call; the 1252 bytes are wiped as
  // soon as the library has them. A conversion error throws out of the lambda into the
  // interpreter.
  exports.DBSyncXE = [&](const std::string& settings) {
    std::string bytes = toLibraryCodePage(settings);
    library.dbSync(bytes);
    wipe(bytes);
  };
  exports.SetEmpresa = [&](double company) { library.setEmpresa(company); };
  exports.Ex_F_ParametrosVenda = [&](bool modal) { library.openParametrosVenda(modal); };
  exports.LibExit = [&] {
    library.libExit();
    released = true;
  };

  ui::headless::ScriptInterpreter interpreter(std::cout);
  interpreter.setExports(exports);
  // Queries go to the library's published session connection when there is one. Otherwise they use
  // the read-only file connection, opened on first use, or get nullptr when no --db was given.
  interpreter.setConnectionProvider([&]() -> db::Connection* {
    if (db::Connection* session = ui::sessionConnection()) return session;
    return fileConnection.get();
  });
  interpreter.setEcho(options.echo);
  const ui::headless::ScriptResult result = interpreter.runFile(options.script);
  // The library expects LibExit before it goes, also when the script stopped early.
  if (!released) library.libExit();
  std::cout.flush();
  return result.exitStatus();
}

int clockOffset(const Options& options) {
  const std::string& text = options.clock.at(1);
  std::size_t used = 0;
  double seconds = 0;
  try {
    // Only a number that uses the whole argument is accepted: "30" passes, "30s" stops after 2 of
    // 3 characters, and "abc" throws. The last two are both refused with kHostError.
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) {
    std::cerr << "korva-host: deslocamento inválido: \"" << text
              << "\" (informe os segundos, negativos para um relógio atrasado)\n";
    return kHostError;
  }
  return setClockOffset(options.clock.at(0), seconds, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // The environment defaults are set before parsing, so --user and --password override them.
  options.user = fromEnvironment("KORVA_USER", "demo");
  options.password = fromEnvironment("KORVA_PASSWORD", "demo");

  CLI::App app{
      "korva-host: carrega a biblioteca libkorvavendas e abre \"Parâmetros Módulo de Vendas\", "
      "roda scripts de automação e os comandos do banco de dados ERP embutido."};
  app.set_help_flag("-h,--help", "Mostra esta ajuda");
  app.add_option("--library", options.library,
                 "Biblioteca a carregar (padrão: ../lib/libkorvavendas.so ao lado do programa)");
  app.add_option("--db", options.db, "Arquivo do banco de dados ERP");
  app.add_option("--user", options.user,
                 "Usuário da conexão (padrão: variável KORVA_USER, ou demo)");
  app.add_option("--password", options.password,
                 "Senha da conexão (padrão: variável KORVA_PASSWORD, ou demo)");
  app.add_option("--company", options.company, "Empresa de trabalho (padrão: 1)")
      ->check(CLI::NonNegativeNumber);
  auto* script =
      app.add_option("--script", options.script,
                     "Roda um script de automação sem janelas (- para a entrada padrão)");
  app.add_flag("--echo", options.echo, "Repete cada linha do script antes de executá-la")
      ->needs(script);
  auto* demo = app.add_option("--create-demo", options.demo.file,
                              "Cria um banco de demonstração novo no arquivo");
  app.add_option("--companies", options.demo.companies, "Empresas do banco de demonstração")
      ->check(CLI::Range(2, 100000))
      ->needs(demo);
  app.add_option("--clients", options.demo.clients, "Clientes do banco de demonstração")
      ->check(CLI::Range(0, 100000000))
      ->needs(demo);
  app.add_option("--seed", options.demo.seed, "Semente dos dados de demonstração")->needs(demo);
  auto* jobs =
      app.add_option("--run-jobs", options.jobsFile, "Executa os jobs vencidos do banco de dados");
  auto* clock = app.add_option("--clock-offset", options.clock,
                               "Desloca o relógio do servidor: ARQUIVO SEGUNDOS (0 remove)")
                    ->expected(2);
  // These exclusions make the four modes mutually exclusive. --db stays free because both the
  // script mode and the window mode read it.
  script->excludes(demo)->excludes(jobs)->excludes(clock);
  demo->excludes(jobs)->excludes(clock);
  jobs->excludes(clock);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // For --help, app.exit prints the help and returns its own status.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the parse error; the status is forced to kHostError.
    app.exit(e);
    return kHostError;
  }

  try {
    // Checked in this order: demo, jobs, clock, script; --db alone opens the window.
    if (!options.demo.file.empty()) return createDemoDatabase(options.demo, std::cout, std::cerr);
    if (!options.jobsFile.empty()) return runDueJobs(options.jobsFile, std::cout, std::cerr);
    if (!options.clock.empty()) return clockOffset(options);
    if (!options.script.empty()) return runScript(options);
    if (!options.db.empty()) return openWindow(options);
    std::cerr << "korva-host: informe --db ARQUIVO para abrir a janela, ou --script, "
                 "--create-demo, --run-jobs, --clock-offset (veja --help)\n";
    return kHostError;
  } catch (const std::exception& e) {
    std::cerr << "korva-host: " << e.what() << '\n';
    return kHostError;
  }
}
