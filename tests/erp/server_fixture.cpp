/*
 * Builds a fresh database file in the temp directory for each test and connects to it as DEMO. It
 * then creates the schema, inserts companies 1, 2, 3 and 12 in one committed write scope, and
 * saves the users demo (every company) and consulta (companies 1 and 2, no update). connect opens
 * more sessions on that file through the same engine. TearDown releases the sessions before it
 * deletes the file.
 */
#include "tests/erp/server_fixture.h"

#include <unistd.h>
#include <atomic>

#include "erp/schema.h"

namespace korva::erp::testing {

namespace {

// The process id and a counter shared by every call keep paths apart across parallel test
// processes and across tests in one process, e.g. korva_server_test_4711_0.db, then _1.db.
std::filesystem::path uniquePath() {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("korva_server_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) +
          ".db");
}

void removeDatabase(const std::filesystem::path& path) {
  std::error_code ignored;
  // Removes the file and each journal side file. Errors such as a missing file are swallowed, so
  // the call works both before setup and after teardown.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path.string() + suffix, ignored);
  }
}

}  // namespace

void ServerTest::SetUp() {
  engine_ = makeEngine();
  path_ = uniquePath();
  // Clears whatever a run that stopped before TearDown left at this path.
  removeDatabase(path_);
  // A new file has no users yet: the first session creates the schema and them.
  db::ConnectionParams params;
  params.database = path_.string();
  params.user = "DEMO";
  admin_ = engine_->connect(params);
  createSchema(*admin_);
  server::WriteScope scope(*admin_);
  for (int company : {1, 2, 3, 12}) {
    exec(*admin_,
         "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:codigo, :razao)",
         {{"codigo", Value(company)}, {"razao", Value("Empresa " + std::to_string(company))}});
  }
  scope.commit();
  UserRights everything;
  everything.allCompanies = true;
  saveUser(*admin_, "demo", kDemoPassword, everything);
  UserRights consulta;
  consulta.canUpdate = false;
  consulta.companies = {1, 2};
  saveUser(*admin_, "consulta", kConsultaPassword, consulta);
}

void ServerTest::TearDown() {
  // Both sessions and the engine are released before the files are removed.
  admin_.reset();
  engine_.reset();
  removeDatabase(path_);
}

std::unique_ptr<db::DriverConnection> ServerTest::connect(const std::string& user,
                                                          const std::string& password) {
  db::ConnectionParams params;
  params.database = path_.string();
  params.user = user;
  params.password = password;
  return engine_->connect(params);
}

}  // namespace korva::erp::testing
