// korva-host as a program: it loads a library and calls its exports in the ERP's order, runs
// automation scripts against it headless, reports a library it cannot use, and runs the
// database commands.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "erp/demo/demo.h"
#include "erp/server/server.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::host {
namespace {

namespace fs = std::filesystem;

// Result of one korva-host run. `status` is the exit code, or -1 when the shell did not exit
// normally (for example when killed by a signal). `out` and `err` hold everything written to
// standard output and standard error.
struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Wraps text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so any argument reaches korva-host as one word, including one with
// spaces or CR LF. Example: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Reads the whole file as bytes. A file that was never created gives an empty string, because the
// failed stream supplies no characters; the "nothing was loaded" checks rely on that.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Truncates and writes in binary mode, so CR LF and non-ASCII bytes arrive unchanged.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class HostProcessTest : public ::testing::Test {
 protected:
  // One demo database serves the whole suite. The folder name carries the process id, so
  // concurrent runs of the suite do not share files. The paths are heap pointers created here and
  // freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    folder =
        new fs::path(fs::temp_directory_path() / ("korva-host-test-" + std::to_string(::getpid())));
    fs::create_directories(*folder);
    // The non-ASCII file name is what WindowModeCallsTheExportsInTheErpsOrder expects to reach the
    // library converted to its code page.
    database = new fs::path(*folder / "demonstração.db");
    erp::DemoOptions options;
    options.companies = 2;
    options.clients = 5;
    options.seed = 3;
    // Two companies, so the `--company 2` of window mode names one that exists.
    erp::createDemo(database->string(), options);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // Removes the folder while the path still exists, ignoring errors, and only then frees the
    // pointers.
    fs::remove_all(*folder, ignored);
    delete database;
    delete folder;
  }
  // One log per test. The test library appends to it, so a test reads only its own calls, and a
  // test whose runs never load the library reads "".
  void SetUp() override { log = *folder / (std::string(testName()) + ".log"); }

  static const char* testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Runs korva-host with the arguments and environment; standard input from `input`.
  HostRun host(const std::vector<std::string>& args, std::map<std::string, std::string> env = {},
               const std::string& input = {}) {
    // `emplace` does not replace a key the caller already passed, so a test can override these
    // defaults. The offscreen platform lets Qt window mode run without a display.
    env.emplace("KORVA_TEST_LOG", log.string());
    env.emplace("QT_QPA_PLATFORM", "offscreen");
    // The library's own log goes to the test folder, not to the machine's temporary folder.
    env.emplace("KORVA_LOG_FILE", (*folder / "korvavendas.log").string());
    // Every run reuses these three fixed files. The captured output is copied into the HostRun
    // before returning, so a later run cannot change it.
    const fs::path out = *folder / "out.txt";
    const fs::path err = *folder / "err.txt";
    const fs::path in = *folder / "in.txt";
    writeFile(in, input);
    // Builds `env NAME=value... <host> args <in >out 2>err` and runs it through the shell. Every
    // piece is quoted, so values containing CR LF or spaces pass through intact.
    std::string command = "env";
    for (const auto& [name, value] : env) command += " " + quoted(name + "=" + value);
    command += " " + quoted(KORVA_HOST_EXE);
    for (const auto& arg : args) command += " " + quoted(arg);
    command +=
        " <" + quoted(in.string()) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    HostRun run;
    // `std::system` returns a wait status. Only a normal exit gives a code; anything else becomes
    // -1, which no test expects.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  // Writes the script to a file named after the test and returns its path for `--script`.
  std::string script(const std::string& text) {
    const fs::path path = *folder / (std::string(testName()) + ".txt");
    writeFile(path, text);
    return path.string();
  }

  static fs::path* folder;
  static fs::path* database;
  fs::path log;
};

fs::path* HostProcessTest::folder = nullptr;
fs::path* HostProcessTest::database = nullptr;

// KORVA_TEST_AUTOCLOSE makes the test library's window close itself once shown, so the modal call
// returns without input.
TEST_F(HostProcessTest, WindowModeCallsTheExportsInTheErpsOrder) {
  const HostRun run = host({"--library", KORVA_TEST_LIBRARY, "--db", database->string(), "--user",
                            "demo", "--password", "demo", "--company", "2"},
                           {{"KORVA_TEST_AUTOCLOSE", "1"}});
  ASSERT_EQ(run.status, 0) << run.err;
  // The settings in code page 1252 ("ç", "ã" of the file name as single bytes), the password
  // masked by the library; the window shown modally through Qt, then the release.
  std::string path = fs::absolute(*database).string();
  // In UTF-8 the "ção" takes 5 bytes (two two-byte letters and 'o'). They are replaced by the
  // three single bytes the library should receive.
  path.replace(path.find("ção"), 5, "\xE7\xE3o");
  // Each export records one line. The DBSyncXE record keeps the CR LF separators of the settings,
  // and "closed 1" is the OK result set by the autoclose handler.
  EXPECT_EQ(readFile(log),
            "load qt\n"
            "DBSyncXE SERVER NAME=" +
                path +
                "\r\nUSER NAME=demo\r\nPASSWORD=***\r\n"
                "DEFAULT COMPANY=2\n"
                "SetEmpresa 2\n"
                "Ex_F_ParametrosVenda modal=1 qt=1\n"
                "closed 1\n"
                "LibExit\n");
  EXPECT_EQ(run.out.find("demo"), std::string::npos);  // the host prints no settings
}

// The first expect-sql runs before any DBSyncXE, so it can only use the host's own connection
// (user DEMO). After DBSyncXE, the session the library published answers as CONSULTA. After
// LibExit withdraws that session, DEMO answers again.
TEST_F(HostProcessTest, ScriptModeDrivesTheLibraryHeadless) {
  const std::string db = database->string();
  const HostRun run =
      host({"--library", KORVA_TEST_LIBRARY, "--db", db, "--script",
            script("# before the library connects: the host's file, as the host's user\n"
                   "expect-sql \"SELECT USER FROM DUAL\" \"DEMO\"\n"
                   "call DBSyncXE \"SERVER NAME=" +
                   db +
                   "\\nUSER NAME=consulta\\nPASSWORD=consulta\\nDEFAULT COMPANY=1\"\n"
                   "expect-sql \"SELECT USER FROM DUAL\" \"CONSULTA\"\n"
                   "call SetEmpresa 2\n"
                   "call Ex_F_ParametrosVenda modal\n"
                   "expect-window \"Janela de Teste\"\n"
                   "type edtNome \"Maria\"\n"
                   "click btnPergunta\n"
                   "expect-message \"Gravar o nome?\"\n"
                   "answer Sim\n"
                   "expect lblResultado text \"gravado: Maria\"\n"
                   "click btnFechar\n"
                   "call LibExit\n"
                   "expect-sql \"SELECT USER FROM DUAL\" \"DEMO\"\n")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Janela de Teste"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Gravar o nome?"), std::string::npos) << run.out;
  // The host's last output line is "ok" only when every script line passed.
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "ok\n") << run.out;
  const std::string calls = readFile(log);
  // Script mode starts the library headless, so its constructor records "load headless" and the
  // later window record shows qt=0.
  EXPECT_EQ(calls.substr(0, calls.find('\n')), "load headless");
  EXPECT_NE(calls.find("Ex_F_ParametrosVenda modal=1 qt=0\nclosed 1\nLibExit\n"), std::string::npos)
      << calls;
}

TEST_F(HostProcessTest, AFailingScriptExitsOneNamingItsLineAndStillReleasesTheLibrary) {
  const HostRun run = host({"--library", KORVA_TEST_LIBRARY, "--script",
                            script("call Ex_F_ParametrosVenda modal\n"
                                   "expect-window \"Janela de Teste\"\n"
                                   "type edtNome \"Ana\"\n"
                                   "expect edtNome text \"Beto\"\n"
                                   "click btnFechar\n")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("line 4"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\nok\n"), std::string::npos) << run.out;
  // The open window is closed without saving, then the library is released.
  EXPECT_NE(run.out.find("window closed \"Janela de Teste\""), std::string::npos) << run.out;
  const std::string calls = readFile(log);
  // "LibExit\n" is exactly 8 bytes, so this compares the last record.
  EXPECT_EQ(calls.substr(calls.size() - 8), "LibExit\n") << calls;
}

// "-" takes the script from standard input. `close` dismisses the window, which is recorded as
// "closed 2" rather than the Fechar button's 1.
TEST_F(HostProcessTest, AScriptFromStandardInput) {
  const HostRun run = host({"--library", KORVA_TEST_LIBRARY, "--script", "-"}, {},
                           "call Ex_F_ParametrosVenda modal\nclose\ncall LibExit\n");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(readFile(log).find("closed 2\nLibExit\n"), std::string::npos);  // closed: Cancel
}

// Three ways a library cannot be used: the file is missing, the file is text rather than a shared
// library, or the library lacks DBSyncXE. Each must exit with 2 and name the path on standard
// error.
TEST_F(HostProcessTest, ALibraryThatCannotBeUsedIsReportedClearly) {
  const fs::path notElf = *folder / "texto.so";
  writeFile(notElf, "isto não é uma biblioteca\n");
  struct Case {
    std::string library;
    std::string message;
  };
  const Case cases[] = {
      {(*folder / "nao-existe" / "libkorvavendas.so").string(), "Biblioteca não encontrada"},
      {notElf.string(), "Não foi possível carregar a biblioteca " + notElf.string()},
      {KORVA_OTHER_LIBRARY, "não exporta DBSyncXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    const HostRun run = host({"--library", c.library, "--script", "-"}, {}, "call LibExit\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.library), std::string::npos) << run.err;
  }
  // Window mode too, and a database that is not there is named before anything is loaded.
  const HostRun missingDb = host({"--library", KORVA_TEST_LIBRARY, "--db", "/nao/existe.db"});
  EXPECT_EQ(missingDb.status, 2);
  EXPECT_NE(missingDb.err.find("/nao/existe.db"), std::string::npos);
  EXPECT_EQ(readFile(log), "");
}

// A user name containing CR LF would add a PASSWORD line. The host must refuse it, name the USER
// NAME field, and never reach DBSyncXE.
TEST_F(HostProcessTest, SettingsThatWouldAddLinesAreRefused) {
  const HostRun run = host({"--library", KORVA_TEST_LIBRARY, "--db", database->string(), "--user",
                            "demo\r\nPASSWORD=outra"},
                           {{"KORVA_TEST_AUTOCLOSE", "1"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("USER NAME"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(log).find("DBSyncXE"), std::string::npos);
}

// Creating the demo prints a row count per table. Three clients must show as 3 in
// KORVA_FIN.CLIENTE. A second create on the same file exits with 1.
TEST_F(HostProcessTest, DatabaseCommands) {
  const std::string file = (*folder / "novo.db").string();
  HostRun run = host({"--create-demo", file, "--companies", "2", "--clients", "3", "--seed", "7"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_NE(run.out.find("KORVA_FIN.CLIENTE: 3"), std::string::npos) << run.out;
  // An existing file is not overwritten.
  run = host({"--create-demo", file});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.err.empty());

  // The engine clock: a negative offset is a server behind the workstation.
  run = host({"--clock-offset", file, "-3600"});
  ASSERT_EQ(run.status, 0) << run.err;
  {
    // Opens the file directly to read back the stored offset. The block closes the connection
    // before the next host runs.
    db::Connection connection(erp::makeEngine());
    connection.setDatabase(file);
    connection.setUser("demo");
    connection.setPassword("demo");
    connection.open();
    EXPECT_EQ(db::sqlite::SqliteDriver::clockOffset(connection.driverConnection()), -3600);
  }
  // A non-numeric offset exits with 2, like other refused arguments. A missing database exits with
  // 1 and must not be created by the attempt.
  EXPECT_EQ(host({"--clock-offset", file, "uma hora"}).status, 2);
  EXPECT_EQ(host({"--clock-offset", (*folder / "nao-existe.db").string(), "60"}).status, 1);
  EXPECT_FALSE(fs::exists(*folder / "nao-existe.db"));

  run = host({"--run-jobs", file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.out.empty());
  EXPECT_EQ(host({"--run-jobs", (*folder / "nao-existe.db").string()}).status, 1);
}

}  // namespace
}  // namespace korva::host
