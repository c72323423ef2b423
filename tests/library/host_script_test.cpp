// The module as the stand-in host runs it: korva-host loads the built library and takes every
// user action from an automation script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/demo_session.h"

namespace korva {
namespace {

namespace fs = std::filesystem;

// Exit code of the host, or -1 when the pipe could not be opened or the host did not exit
// normally; output holds stdout and stderr together, since the command redirects 2>&1.
struct HostRun {
  int status = -1;
  std::string output;
};

HostRun runScript(const std::string& script) {
  // The process id in the name keeps test processes running at once from writing the same script
  // file.
  const fs::path file =
      fs::temp_directory_path() / ("korva-host-script-" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is flushed and closed at the end of this statement, so the script is
  // complete on disk before the host is started.
  std::ofstream(file) << script;
  // Each path is wrapped in single quotes so the shell passes paths with spaces as one argument.
  const std::string command = std::string("'") + KORVA_HOST_FILE + "' --library '" +
                              KORVA_LIBRARY_FILE + "' --script '" + file.string() + "' 2>&1";
  HostRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the host to exit and returns its wait status, which WIFEXITED/WEXITSTATUS
    // turn into the plain exit code.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The script file is removed whether or not the host ran.
  fs::remove(file);
  return run;
}

class HostScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    erp::DemoOptions options = testing::DemoDatabase::smallOptions();
    // Twelve companies, so that company 12 exists for the SetEmpresa call in the first test.
    options.companies = 12;
    database_ = testing::DemoDatabase::freshCopy(options);
  }
  void TearDown() override { fs::remove(database_); }

  // The connection string goes into the script as one quoted argument; its fields are separated by
  // the two characters backslash and n, not by real line breaks.
  std::string connect(const std::string& password) const {
    return "call DBSyncXE \"SERVER NAME=" + database_.string() +
           "\\nUSER NAME=demo\\nPASSWORD=" + password + "\\nDEFAULT COMPANY=1\"\n";
  }

  fs::path database_;
};

TEST_F(HostScriptTest, OpensTheWindowModallyAndReleasesTheLibrary) {
  const HostRun run =
      runScript(connect("demo") +
                "call SetEmpresa 12\n"
                "expect-sql \"select KORVA.PKG_KORVA.Get_Empresa from dual\" \"12\"\n"
                "call Ex_F_ParametrosVenda modal\n"
                "expect-window \"Parâmetros Módulo de Vendas\"\n"
                "close\n"
                "call LibExit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window opened \"Parâmetros Módulo de Vendas\""), std::string::npos)
      << run.output;
}

TEST_F(HostScriptTest, AWrongPasswordShowsTheErrorAndACorrectedCallConnects) {
  // The first connect fails and raises an error message; "answer OK" dismisses it before the
  // second connect, which must then raise no message.
  const HostRun run = runScript(connect("errada") + "answer OK\n" + connect("demo") +
                                "expect-no-message\n"
                                "expect-sql \"select user from dual\" \"DEMO\"\n"
                                "call LibExit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("message error"), std::string::npos) << run.output;
}

TEST_F(HostScriptTest, AFailingCheckExitsOneNamingTheLine) {
  const HostRun run = runScript(connect("demo") +
                                "call Ex_F_ParametrosVenda modal\n"
                                "expect-window \"Outra Janela\"\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace korva
