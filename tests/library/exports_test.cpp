// Drives the built library as the host does: loaded at run time, called through its four
// exports, with the windows answered by automation scripts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless/interpreter.h"
#include "platform/ui/session.h"
#include "tests/support/demo_session.h"

namespace korva {
namespace {

// Loads the built library for one test and exposes its exports to the script interpreter. The
// environment is set before dlopen so it is already in place when the library starts. RTLD_NOW
// makes a missing dependency fail here. The dlsym results are not checked;
// OnlyTheFourExportsAreVisible covers them.
class LoadedLibrary {
 public:
  LoadedLibrary() {
    setenv("KORVA_PRESENTATION", "headless", 1);
    logFile_ = std::filesystem::temp_directory_path() /
               ("korvavendas-test-" + std::to_string(::getpid()) + ".log");
    setenv("KORVA_LOG_FILE", logFile_.c_str(), 1);
    handle_ = dlopen(KORVA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    dbSync_ = reinterpret_cast<void (*)(void*, void*, const char*)>(dlsym(handle_, "DBSyncXE"));
    setEmpresa_ = reinterpret_cast<void (*)(double)>(dlsym(handle_, "SetEmpresa"));
    open_ = reinterpret_cast<void (*)(void*, bool)>(dlsym(handle_, "Ex_F_ParametrosVenda"));
    exit_ = reinterpret_cast<void (*)()>(dlsym(handle_, "LibExit"));
  }
  // Calls LibExit only if the script did not, so the library is released once before dlclose.
  ~LoadedLibrary() {
    if (!exited_) exit_();
    dlclose(handle_);
    std::error_code ignored;
    std::filesystem::remove(logFile_, ignored);
  }

  void* handle() const { return handle_; }
  std::string log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ui::headless::Exports exports() {
    ui::headless::Exports table;
    // Scripts are UTF-8. Converting to code page 1252 matches what korva-host passes.
    table.DBSyncXE = [this](const std::string& settings) {
      const std::string bytes = utf8ToCp1252(settings);
      dbSync_(nullptr, nullptr, bytes.c_str());
    };
    table.SetEmpresa = [this](double company) { setEmpresa_(company); };
    table.Ex_F_ParametrosVenda = [this](bool modal) { open_(nullptr, modal); };
    // Marks the exit, so the destructor does not call LibExit a second time.
    table.LibExit = [this]() {
      exit_();
      exited_ = true;
    };
    return table;
  }

 private:
  void* handle_ = nullptr;
  std::filesystem::path logFile_;
  void (*dbSync_)(void*, void*, const char*) = nullptr;
  void (*setEmpresa_)(double) = nullptr;
  void (*open_)(void*, bool) = nullptr;
  void (*exit_)() = nullptr;
  bool exited_ = false;
};

class ExportsTest : public ::testing::Test {
 protected:
  // Resets the application so forms and clocks from the previous test are gone. Each test gets a
  // fresh copy of the database, and the library loads only after the copy exists.
  void SetUp() override {
    ui::Application::reset();
    // Twelve companies, so that company 12 exists.
    erp::DemoOptions options = testing::DemoDatabase::smallOptions();
    options.companies = 12;
    database_ = testing::DemoDatabase::freshCopy(options);
    library_ = std::make_unique<LoadedLibrary>();
  }
  void TearDown() override {
    // The library is released first, while the application and the database file still exist.
    library_.reset();
    ui::Application::reset();
    std::error_code ignored;
    std::filesystem::remove(database_, ignored);
  }

  // The connection text of the demo database, with `extra` lines.
  std::string settings(const std::string& password = "demo", const std::string& company = "1") {
    // "\\n" puts a backslash-n into the script, keeping the quoted argument on one script line.
    // Example: settings("x", "") gives "SERVER NAME=<path>\nUSER NAME=demo\nPASSWORD=x" with no
    // company line.
    std::string text =
        "SERVER NAME=" + database_.string() + "\\nUSER NAME=demo\\nPASSWORD=" + password;
    if (!company.empty()) text += "\\nDEFAULT COMPANY=" + company;
    return text;
  }

  // Each call uses a new interpreter, but all of them write to the same transcript. Its SQL runs
  // on whatever session the library has published.
  ui::headless::ScriptResult run(const std::string& script) {
    ui::headless::ScriptInterpreter interpreter(transcript_);
    interpreter.setExports(library_->exports());
    interpreter.setConnectionProvider([] { return ui::sessionConnection(); });
    return interpreter.run(script);
  }

  std::filesystem::path database_;
  std::unique_ptr<LoadedLibrary> library_;
  std::ostringstream transcript_;
};

TEST_F(ExportsTest, OnlyTheFourExportsAreVisible) {
  for (const char* name : {"DBSyncXE", "SetEmpresa", "Ex_F_ParametrosVenda", "LibExit"})
    EXPECT_NE(dlsym(library_->handle(), name), nullptr) << name;
  // An internal C++ symbol of the library must not be resolvable.
  EXPECT_EQ(dlsym(library_->handle(), "_ZN5korva7library12libraryStateEv"), nullptr);
}

TEST_F(ExportsTest, HostCallOrderConnectsSwitchesCompanyOpensAndReleases) {
  const auto result = run("call DBSyncXE \"" + settings() +
                          "\"\n"
                          "expect-sql \"select KORVA.PKG_KORVA.Get_Empresa from dual\" \"1\"\n"
                          "expect-sql \"select user from dual\" \"DEMO\"\n"
                          "call SetEmpresa 12\n"
                          "expect-sql \"select KORVA.PKG_KORVA.Get_Empresa from dual\" \"12\"\n"
                          "call Ex_F_ParametrosVenda modal\n"
                          "expect-window \"Parâmetros Módulo de Vendas\"\n"
                          "close\n"
                          "expect-no-message\n"
                          "call LibExit\n");
  // The company is 1 after DBSyncXE and 12 after SetEmpresa. Closing the window must raise no
  // message.
  EXPECT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript_.str();
}

// Without a DEFAULT COMPANY line, the session works on company 0.
TEST_F(ExportsTest, MissingDefaultCompanyGivesCompanyZero) {
  const auto result = run("call DBSyncXE \"" + settings("demo", "") +
                          "\"\n"
                          "expect-sql \"select KORVA.PKG_KORVA.Get_Empresa from dual\" \"0\"\n");
  EXPECT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript_.str();
}

TEST_F(ExportsTest, AWrongPasswordIsShownAndACorrectedCallConnects) {
  const auto result = run("call DBSyncXE \"" + settings("errada") +
                          "\"\n"
                          "answer OK\n"
                          "call DBSyncXE \"" +
                          settings() +
                          "\"\n"
                          "expect-no-message\n"
                          "expect-sql \"select user from dual\" \"DEMO\"\n");
  EXPECT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript_.str();
  // The failed login must be reported, but neither the transcript nor the library's log may
  // contain the password.
  EXPECT_NE(transcript_.str().find("error"), std::string::npos) << transcript_.str();
  EXPECT_EQ(transcript_.str().find("errada"), std::string::npos) << "the password must not show";
  EXPECT_EQ(library_->log().find("errada"), std::string::npos) << "nor reach the log";
}

TEST_F(ExportsTest, ModalOpeningRefusesAServerClockMoreThanThreeHoursAway) {
  struct Case {
    double localBehindSeconds;
    bool opens;
  };
  // The two clocks are read a moment apart, so a second can tick between them: the cases stand a
  // few seconds off the limit. The exact limit is the comparison's own test.
  constexpr double kLimit = 3 * 3600;
  const Case cases[] = {
      {kLimit - 5, true}, {-kLimit + 5, true}, {kLimit + 5, false}, {-kLimit - 5, false}};
  for (const auto& c : cases) {
    // The workstation clock runs `localBehindSeconds` behind the server's: it reads SYSDATE
    // through the session, so both clocks tick together.
    struct ShiftedClock : ui::Clock {
      double shift;
      explicit ShiftedClock(double s) : shift(s) {}
      // Derives the workstation time from the server's SYSDATE minus the shift in days. Example: a
      // shift of 10795 s is about 0.1249 days, so the local time lags by just under 3 hours; a
      // negative shift puts it ahead.
      DateTime now() const override {
        db::Query query(*ui::sessionConnection());
        query.setSql("SELECT SYSDATE FROM DUAL");
        query.open();
        return DateTime(query.field(0).asDateTime().days - shift / 86400.0);
      }
    };
    // Each case installs its own clock, replacing the previous one.
    ui::Application::instance().installClock(std::make_shared<ShiftedClock>(c.localBehindSeconds));
    const std::string opened = "expect-window \"Parâmetros Módulo de Vendas\"\nclose\n";
    const std::string refused =
        "expect-message \"Data/hora do servidor é muito diferente do computador local.\"\n"
        "answer OK\n";
    const auto result = run("call DBSyncXE \"" + settings() +
                            "\"\n"
                            "call Ex_F_ParametrosVenda modal\n" +
                            (c.opens ? opened : refused) + "expect-no-message\n");
    EXPECT_TRUE(result.ok) << c.localBehindSeconds << " line " << result.line << ": "
                           << result.reason << "\n"
                           << transcript_.str();
  }
}

TEST_F(ExportsTest, NonModalOpeningIgnoresTheClockAndEachCallMakesANewWindow) {
  struct FarClock : ui::Clock {
    // One whole day behind the system clock, far past the modal limit.
    DateTime now() const override { return DateTime(ui::SystemClock().now().days - 1.0); }
  };
  ui::Application::instance().installClock(std::make_shared<FarClock>());
  const auto result = run("call DBSyncXE \"" + settings() +
                          "\"\n"
                          "call Ex_F_ParametrosVenda nonmodal\n"
                          "expect-window \"Parâmetros Módulo de Vendas\"\n"
                          "call Ex_F_ParametrosVenda nonmodal\n"
                          "expect-no-message\n");
  EXPECT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript_.str();
  int windows = 0;
  // Two non-modal calls must leave two separate TF_ParametrosVenda forms and two "window opened"
  // lines.
  for (ui::Form* form : ui::Application::instance().forms())
    if (form->className() == "TF_ParametrosVenda") ++windows;
  EXPECT_EQ(windows, 2);
  const std::string transcript = transcript_.str();
  int opened = 0;
  for (auto at = transcript.find("window opened \"Parâmetros Módulo de Vendas\"");
       at != std::string::npos;
       at = transcript.find("window opened \"Parâmetros Módulo de Vendas\"", at + 1))
    ++opened;
  EXPECT_EQ(opened, 2) << transcript;
}

TEST_F(ExportsTest, CallsAfterLibExitDoNothing) {
  // After LibExit, every export must be ignored without a message. The library notes the ignored
  // calls in its log as "depois de LibExit".
  const auto result = run("call DBSyncXE \"" + settings() +
                          "\"\n"
                          "call LibExit\n"
                          "call SetEmpresa 3\n"
                          "call Ex_F_ParametrosVenda modal\n"
                          "call DBSyncXE \"" +
                          settings() +
                          "\"\n"
                          "call LibExit\n"
                          "expect-no-message\n");
  EXPECT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript_.str();
  EXPECT_NE(library_->log().find("depois de LibExit"), std::string::npos);
}

}  // namespace
}  // namespace korva
