#pragma once

// A small ERP database file for the server-object tests: the schema, a few companies and two
// users, on an engine with every server object registered.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "erp/server/accounts.h"
#include "erp/server/server.h"
#include "erp/server/sql.h"
#include "platform/db/driver.h"

namespace korva::erp::testing {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A session on the file as `user` (the login is checked).
  std::unique_ptr<db::DriverConnection> connect(const std::string& user,
                                                const std::string& password);

  Value scalar(db::DriverConnection& connection, std::string_view sql, server::Binds binds = {}) {
    return server::selectValue(connection, sql, binds);
  }
  std::int64_t exec(db::DriverConnection& connection, std::string_view sql,
                    server::Binds binds = {}) {
    return server::execute(connection, sql, binds);
  }

  std::shared_ptr<db::sqlite::SqliteDriver> engine_;
  std::filesystem::path path_;
  // Connected as DEMO, who sees every company and has every right.
  std::unique_ptr<db::DriverConnection> admin_;
};

// Users of the fixture: DEMO (every right, every company) and CONSULTA (companies 1 and 2, no
// update).
inline constexpr const char* kDemoPassword = "demo-senha";
inline constexpr const char* kConsultaPassword = "consulta-senha";

}  // namespace korva::erp::testing
