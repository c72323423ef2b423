#include "tests/support/demo_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

#include "erp/schema.h"
#include "erp/server/server.h"
#include "platform/core/errors.h"
#include "platform/db/type_mapping.h"
#include "session/engine.h"
#include "session/library_settings.h"

namespace korva::testing {

namespace {

std::filesystem::path scratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("korva-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

struct TemplateFiles {
  // Kept here: at exit, the folder's own static may already be gone when this one goes.
  std::filesystem::path folder = scratchFolder();
  std::mutex mutex;
  std::map<std::tuple<int, int, std::uint64_t, std::string>, std::filesystem::path> paths;
  ~TemplateFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

TemplateFiles& templates() {
  static TemplateFiles files;
  return files;
}

void removeDatabase(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(path.string() + suffix, ignored);
  }
}

// Companies given a record against the layout make another file: "-r1000".
std::string withRecordTag(const erp::DemoOptions& options) {
  std::string tag;
  for (int company : options.companiesWithRecord) tag += "-r" + std::to_string(company);
  return tag;
}

// Makes the demo as `folder`/`name`: made aside and renamed, so that a process that stops
// half-way leaves nothing that looks done, and two processes making it at once each rename a
// whole file. Throws when the demo cannot be made or put in place.
std::filesystem::path makeDemoAside(const std::filesystem::path& folder, const std::string& name,
                                    erp::DemoOptions options) {
  const auto partial = folder / (name + ".part-" + std::to_string(::getpid()));
  const auto path = folder / name;
  options.replace = true;
  try {
    erp::createDemo(partial.string(), options);
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::remove(partial.string() + suffix, ignored);
    }
    std::filesystem::rename(partial, path);
  } catch (...) {
    removeDatabase(partial);
    throw;
  }
  return path;
}

// The day the demo is made for, as a number of days: its data depends on it.
long long demoDay(const erp::DemoOptions& options) {
  if (options.referenceDate) return static_cast<long long>(std::floor(options.referenceDate->days));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// A template shared by every test process of this build of this binary, kept beside the
// binary: ctest runs each test in a process of its own, and making the demo is most of a short
// test's time. The name carries the binary's stamp, so a rebuilt binary makes a new template
// and removes its older ones. Empty when the binary cannot be found: the caller makes its own.
std::filesystem::path sharedTemplate(const erp::DemoOptions& options) {
  std::error_code error;
  const auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
  struct stat status {};
  if (error || ::stat(binary.c_str(), &status) != 0) return {};
  const auto folder = binary.parent_path() / "test-templates";
  std::filesystem::create_directories(folder, error);
  if (error) return {};
  const std::string family = binary.filename().string() + "-";
  const std::string stamp = family + std::to_string(status.st_mtim.tv_sec) + "." +
                            std::to_string(status.st_mtim.tv_nsec) + "-" +
                            std::to_string(status.st_size) + "-";
  const std::string name = stamp + "e" + std::to_string(options.companies) + "-c" +
                           std::to_string(options.clients) + "-s" + std::to_string(options.seed) +
                           "-d" + std::to_string(demoDay(options)) + "-p" +
                           std::to_string(std::hash<std::string>{}(options.rolePassword) % 100000) +
                           withRecordTag(options) + ".db";
  const auto path = folder / name;
  if (std::filesystem::exists(path)) return path;

  try {
    makeDemoAside(folder, name, options);
  } catch (const std::filesystem::filesystem_error&) {
    return {};  // the folder refused the file: the caller makes its own
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string other = entry.path().filename().string();
    if (other.starts_with(family) && !other.starts_with(stamp)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
  return path;
}

}  // namespace

DemoFile::DemoFile(const erp::DemoOptions& options, std::string_view name)
    : path_(std::filesystem::temp_directory_path() /
            ("korva-" + std::string(name) + "-" + std::to_string(::getpid()) + ".db")) {
  erp::DemoOptions made = options;
  made.replace = true;
  erp::createDemo(path_.string(), made);
}

DemoFile::DemoFile(std::filesystem::path path, bool owned)
    : path_(std::move(path)), owned_(owned) {}

DemoFile DemoFile::cached(const erp::DemoOptions& options) {
  std::filesystem::path folder;
  if (const char* cache = std::getenv("KORVA_DEMO_CACHE"); cache && *cache) {
    folder = cache;
  } else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    folder = std::filesystem::path(xdg) / "korva";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".cache" / "korva";
  } else {
    folder = std::filesystem::temp_directory_path() / "korva-cache";
  }
  std::filesystem::create_directories(folder);

  erp::DemoOptions made = options;
  // 2026-01-05: any fixed day serves; the day is part of the data.
  if (!made.referenceDate) made.referenceDate = DateTime(46027.0);
  const auto day = static_cast<long long>(made.referenceDate->days);
  const std::string name = "demo-v" + std::to_string(erp::kSchemaVersion) + "-e" +
                           std::to_string(made.companies) + "-c" + std::to_string(made.clients) +
                           "-s" + std::to_string(made.seed) + "-d" + std::to_string(day) +
                           withRecordTag(made) + ".db";
  const std::filesystem::path path = folder / name;
  if (!std::filesystem::exists(path)) makeDemoAside(folder, name, made);
  return DemoFile(path, false);
}

DemoFile::~DemoFile() {
  if (owned_) removeDatabase(path_);
}

std::unique_ptr<db::Connection> DemoFile::connect(const std::string& user,
                                                  const std::string& password) const {
  auto connection = std::make_unique<db::Connection>(erp::makeEngine());
  connection->setDatabase(path_.string());
  connection->setUser(user);
  connection->setPassword(password);
  connection->setTypeMappingRules(db::oracleSessionTypeRules());
  connection->open();
  return connection;
}

erp::DemoOptions DemoDatabase::smallOptions() {
  erp::DemoOptions options;
  options.companies = 5;
  options.clients = 50;
  options.seed = 7;
  return options;
}

std::filesystem::path DemoDatabase::freshCopy(const erp::DemoOptions& options) {
  static std::atomic<int> counter{0};
  TemplateFiles& files = templates();
  std::filesystem::path source;
  {
    std::lock_guard lock(files.mutex);
    const auto key =
        std::make_tuple(options.companies, options.clients, options.seed, withRecordTag(options));
    auto found = files.paths.find(key);
    if (found == files.paths.end()) {
      auto path = sharedTemplate(options);
      if (path.empty()) {
        path = scratchFolder() / ("template-" + std::to_string(files.paths.size()) + ".db");
        erp::DemoOptions made = options;
        made.replace = true;
        erp::createDemo(path.string(), made);
      }
      found = files.paths.emplace(key, path).first;
    }
    source = found->second;
  }
  auto copy = scratchFolder() / ("copy-" + std::to_string(counter++) + ".db");
  // A process killed earlier under the same pid may have left its files here: a stale
  // write-ahead log beside the fresh copy would make the copy read as a damaged database.
  removeDatabase(copy);
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

DemoSession::DemoSession(const std::string& user, const std::string& password, int company,
                         const erp::DemoOptions& options)
    : DemoSession(DemoDatabase::freshCopy(options), true, user, password, company) {}

DemoSession::DemoSession(const DemoFile& file, const std::string& user, const std::string& password,
                         int company)
    : DemoSession(file.path(), false, user, password, company) {}

DemoSession::DemoSession(std::filesystem::path path, bool ownsFile, const std::string& user,
                         const std::string& password, int company)
    : path_(std::move(path)),
      ownsFile_(ownsFile),
      session_(std::make_unique<session::TGlobal_Library>(
          session::createEngineDriver(),
          std::string(session::LibrarySettings::kDefaultRolePassword))) {
  db::Connection& connection = session_->DBXConnection();
  connection.setDatabase(path_.string());
  connection.setUser(user);
  connection.setPassword(password);
  connection.setSetting("DEFAULT COMPANY", std::to_string(company));
  connection.open();
  previous_ = session::Global_Library;
  session::Global_Library = session_.get();
}

DemoSession::~DemoSession() {
  session::Global_Library = previous_;
  session_.reset();
  if (ownsFile_) removeDatabase(path_);
}

}  // namespace korva::testing
