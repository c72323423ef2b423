#pragma once

// The demo database and a library session on it, for the tests and the benchmarks alike.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "erp/demo/demo.h"
#include "platform/db/connection.h"
#include "session/global_library.h"

namespace korva::testing {

// A demo database file made with `options` (companies, clients, seed) at a path of its own in
// the temporary folder, removed with its side files when the object goes. The benchmarks make
// one large file for their run; tests use DemoDatabase's copies instead.
class DemoFile {
 public:
  explicit DemoFile(const erp::DemoOptions& options, std::string_view name = "demo");
  // The demo file of `options` kept in a cache folder outside the repository
  // (KORVA_DEMO_CACHE, else ~/.cache/korva): made by the first run that asks, reused by the
  // later ones (a new schema version makes a new file), never removed. Without a reference
  // date in `options` a fixed one is used, so the file stays the same from day to day. Only
  // for programs that do not write (the benchmarks of large databases).
  static DemoFile cached(const erp::DemoOptions& options);
  ~DemoFile();
  DemoFile(const DemoFile&) = delete;
  DemoFile& operator=(const DemoFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A connection of its own on the file, with the session's type rules but none of the
  // library's session steps (role, language, company): for measuring the data-access layer.
  std::unique_ptr<db::Connection> connect(const std::string& user = "demo",
                                          const std::string& password = "demo") const;

 private:
  DemoFile(std::filesystem::path path, bool owned);

  std::filesystem::path path_;
  bool owned_ = true;
};

// A demo database file of the test program's own, made once per options and copied for each
// test that asks, so every test starts from the same data and may write freely.
class DemoDatabase {
 public:
  // A fresh copy of the demo database made with `options` (companies, clients, seed).
  static std::filesystem::path freshCopy(const erp::DemoOptions& options = smallOptions());
  static erp::DemoOptions smallOptions();
};

// A library session (`Global_Library`) connected to a demo database as `user`, with the
// library's default role password, as DBSyncXE would leave it. Restores the previous session
// when it goes.
class DemoSession {
 public:
  // On a fresh copy of the demo database, removed when the session goes.
  explicit DemoSession(const std::string& user = "demo", const std::string& password = "demo",
                       int company = 1,
                       const erp::DemoOptions& options = DemoDatabase::smallOptions());
  // On a demo file that outlives the session and stays as it is.
  explicit DemoSession(const DemoFile& file, const std::string& user = "demo",
                       const std::string& password = "demo", int company = 1);
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  session::TGlobal_Library& session() { return *session_; }
  db::Connection& connection() { return session_->DBXConnection(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  DemoSession(std::filesystem::path path, bool ownsFile, const std::string& user,
              const std::string& password, int company);

  std::filesystem::path path_;
  bool ownsFile_ = false;
  std::unique_ptr<session::TGlobal_Library> session_;
  session::TGlobal_Library* previous_ = nullptr;
};

}  // namespace korva::testing
