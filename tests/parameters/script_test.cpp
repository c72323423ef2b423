// The list window and the editor driven through the built library, as the host drives it, by
// automation scripts: a change of a stored record and a new record, checked in the database.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "erp/server/server.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/type_mapping.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/interpreter.h"
#include "platform/ui/session.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

// Holds one load of the built library for a single test. The environment is set before dlopen, and
// the destructor calls LibExit, unloads the library and then removes the log.
class Biblioteca {
 public:
  Biblioteca() {
    // These are set before dlopen and overwritten (third argument 1), so each load gets the
    // headless presentation and this process's log path even when a value is already present.
    setenv("KORVA_PRESENTATION", "headless", 1);
    // The process id in the name keeps runs in separate processes from sharing one log file.
    log_ = std::filesystem::temp_directory_path() /
           ("korvavendas-parametros-" + std::to_string(::getpid()) + ".log");
    setenv("KORVA_LOG_FILE", log_.c_str(), 1);
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
    // here rather than at its first call. RTLD_LOCAL keeps its symbols out of other lookups.
    handle_ = dlopen(KORVA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    // The loader's own reason from dlerror becomes the exception text, so a failed load reports
    // why in SetUp.
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
  }
  ~Biblioteca() {
    // LibExit runs while the library is still mapped. Every script built by executa already ends
    // with call LibExit, so this is normally a second call.
    exports().LibExit();
    dlclose(handle_);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove(log_, ignored);
  }

  // Looks the four exports up again on each call and wraps them for the interpreter. The lambdas
  // hold raw function pointers, so the table is usable only while handle_ stays loaded.
  ui::headless::Exports exports() {
    auto dbSync = reinterpret_cast<void (*)(void*, void*, const char*)>(dlsym(handle_, "DBSyncXE"));
    auto setEmpresa = reinterpret_cast<void (*)(double)>(dlsym(handle_, "SetEmpresa"));
    auto abre = reinterpret_cast<void (*)(void*, bool)>(dlsym(handle_, "Ex_F_ParametrosVenda"));
    auto sai = reinterpret_cast<void (*)()>(dlsym(handle_, "LibExit"));
    ui::headless::Exports table;
    table.DBSyncXE = [dbSync](const std::string& settings) {
      // The settings are converted from UTF-8 to CP1252 before the call, and the first two pointer
      // arguments are null. The converted temporary lives until the end of the statement, which
      // covers the call.
      dbSync(nullptr, nullptr, utf8ToCp1252(settings).c_str());
    };
    table.SetEmpresa = [setEmpresa](double company) { setEmpresa(company); };
    table.Ex_F_ParametrosVenda = [abre](bool modal) { abre(nullptr, modal); };
    table.LibExit = [sai] { sai(); };  // a second call is ignored by the library
    return table;
  }

 private:
  void* handle_ = nullptr;
  std::filesystem::path log_;
};

// Each test gets a fresh copy of the demo database and a fresh load of the library. TearDown
// unloads the library before it deletes the copy.
class ScriptParametrosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Application::reset runs before the library loads and again after it unloads, so no UI state
    // is carried from one test to the next.
    ui::Application::reset();
    banco_ = korva::testing::DemoDatabase::freshCopy();
    biblioteca_ = std::make_unique<Biblioteca>();
  }
  void TearDown() override {
    // The library is unloaded first, so its shutdown finishes before the database file it was
    // synced to is removed.
    biblioteca_.reset();
    ui::Application::reset();
    std::error_code ignored;
    std::filesystem::remove(banco_, ignored);
  }

  // The first column of the first row, read on a connection of its own before the script runs.
  std::string consulta(const std::string& sql) {
    db::Connection connection(erp::makeEngine());
    connection.setDatabase(banco_.string());
    connection.setUser("DEMO");
    connection.setPassword("demo");
    connection.setTypeMappingRules(db::oracleSessionTypeRules());
    connection.open();
    db::Query query(connection);
    query.setSql(sql);
    query.open();
    // When there is no row, this returns an empty string, so callers test for a missing row with
    // empty().
    return query.isEmpty() ? std::string() : query.field(0).asText();
  }

  ui::headless::ScriptResult executa(const std::string& corpo) {
    // Every script syncs to this test's database copy as demo, with default company 1, opens the
    // window as modal and checks its title. It then runs the body and ends with close and call
    // LibExit. Inside the single quoted DBSyncXE argument, the settings lines are separated by a
    // backslash-n escape.
    const std::string script = "call DBSyncXE \"SERVER NAME=" + banco_.string() +
                               "\\nUSER NAME=demo\\nPASSWORD=demo\\nDEFAULT COMPANY=1\"\n"
                               "call Ex_F_ParametrosVenda modal\n"
                               "expect-window \"Parâmetros Módulo de Vendas\"\n" +
                               corpo + "close\ncall LibExit\n";
    // transcript_ collects the interpreter's output for the whole test, and a failure prints it.
    ui::headless::ScriptInterpreter interpreter(transcript_);
    interpreter.setExports(biblioteca_->exports());
    // The lambda asks for ui::sessionConnection() each time an expect-sql step needs a connection,
    // not when the interpreter is built.
    interpreter.setConnectionProvider([] { return ui::sessionConnection(); });
    return interpreter.run(script);
  }

  std::filesystem::path banco_;
  std::unique_ptr<Biblioteca> biblioteca_;
  std::ostringstream transcript_;
};

// Company 3: company 2's save is refused for its repeated price-table numbers.
TEST_F(ScriptParametrosTest, AChangedLimiteTrocaIsStored) {
  // The fourth of the four rows (index 3) is opened by a double click. The limit is typed with a
  // decimal comma, and expect-sql compares the stored value with that same text.
  const auto resultado = executa(
      "expect cxGridParametros rows 4\n"
      "row cxGridParametros 3\n"
      "dblclick cxGridParametros\n"
      "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
      "expect DBLookupComboBox1 disabled\n"
      "expect @PERCENTUAL_LIMITE_TROCA focused\n"
      "type @PERCENTUAL_LIMITE_TROCA \"12,5\"\n"
      "click B_Grava\n"
      "expect-no-message\n"
      "expect-window \"Parâmetros Módulo de Vendas\"\n"
      "expect-sql \"SELECT percentual_limite_troca FROM korva_ven.parametros "
      "WHERE codigo_empresa = 3\" \"12,5\"\n");
  // On failure, the failing script line, its reason and the whole transcript are printed.
  EXPECT_TRUE(resultado.ok) << resultado.line << ": " << resultado.reason << "\n"
                            << transcript_.str();
}

// A new record holding only its defaults is refused by its producer series ("1", outside
// 920..969) before anything is written; a complete new record stores its defaults (the editor's
// tests fill the columns that no control of the built tabs reaches yet).
TEST_F(ScriptParametrosTest, ANewRecordWithItsDefaultsAloneIsRefusedAndNothingStored) {
  // The text that choose must find in DBLookupComboBox1 is built in SQL from company 5's code and
  // name before the script runs.
  const std::string empresa = consulta(
      "SELECT '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || NOME "
      "FROM korva_fis.empresa WHERE CODIGO_EMPRESA = 5");
  ASSERT_FALSE(empresa.empty());
  // Company 5 must exist and must have no parameters row yet, or the case would not be a new
  // record.
  ASSERT_EQ(consulta("SELECT COUNT(*) FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 5"), "0");
  const std::string corpo =
      "click btnNovo\n"
      "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
      "expect DBLookupComboBox1 enabled\n"
      "expect DBLookupComboBox1 focused\n"
      "choose DBLookupComboBox1 \"" +
      empresa +
      "\"\n"
      "click B_Grava\n"
      "expect-message \"Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a "
      "969)! Por favor, verifique!\"\n"
      "answer OK\n"
      "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
      "expect-sql \"SELECT COUNT(*) FROM korva_ven.parametros WHERE codigo_empresa = 5\" \"0\"\n"
      "close\n"
      "expect-message \"Dados alterados. Deseja gravar o registro?\"\n"
      "answer Não\n"
      "expect-window \"Parâmetros Módulo de Vendas\"\n"
      "expect cxGridParametros rows 4\n";
  const auto resultado = executa(corpo);
  EXPECT_TRUE(resultado.ok) << resultado.line << ": " << resultado.reason << "\n"
                            << transcript_.str();
  // This is read on the fixture's own connection after the library has exited, and it confirms
  // that neither the refusal nor answering Não to the close prompt wrote a row.
  EXPECT_EQ(consulta("SELECT COUNT(*) FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 5"), "0");
}

}  // namespace
}  // namespace korva::parameters
