#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "erp/demo/demo.h"
#include "session/global_library.h"

namespace korva::testing {

// A demo database file of the test program's own, made once per options and copied for each
// test that asks, so every test starts from the same data and may write freely.
class DemoDatabase {
 public:
  // A fresh copy of the demo database made with `options` (companies, clients, seed).
  static std::filesystem::path freshCopy(const erp::DemoOptions& options = smallOptions());
  static erp::DemoOptions smallOptions();
};

// A library session (`Global_Library`) connected to a fresh demo database as `user`, with the
// library's default role password, as DBSyncXE would leave it. Restores the previous session
// and removes the file when it goes.
class DemoSession {
 public:
  explicit DemoSession(const std::string& user = "demo", const std::string& password = "demo",
                       int company = 1,
                       const erp::DemoOptions& options = DemoDatabase::smallOptions());
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  session::TGlobal_Library& session() { return *session_; }
  db::Connection& connection() { return session_->DBXConnection(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<session::TGlobal_Library> session_;
  session::TGlobal_Library* previous_ = nullptr;
};

}  // namespace korva::testing
