#pragma once

// Shared set-up of the framework tests: a fresh application object with the headless test
// driver, and a library session on a fresh copy of the small demo database.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace korva::framework::testing {

class FrameworkTest : public ::testing::Test {
 protected:
  explicit FrameworkTest(std::string user = "demo", std::string password = "demo")
      : user_(std::move(user)), password_(std::move(password)) {}

  void SetUp() override {
    ui::Application::reset();
    session = std::make_unique<korva::testing::DemoSession>(user_, password_);
    driver = std::make_unique<ui::headless::TestDriver>();
  }

  void TearDown() override {
    EXPECT_TRUE(driver->unexpected.empty())
        << (driver->unexpected.empty() ? "" : driver->unexpected.front());
    EXPECT_TRUE(driver->idle()) << "answers or modal actions left unused";
    driver.reset();
    ui::Application::reset();
    session.reset();
  }

  db::Connection& connection() { return session->connection(); }

  // First column of the first row of a query on the session; Null without a row.
  Value scalar(const std::string& sql) {
    db::Query query(connection());
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? Value() : query.field(0).value();
  }

  void exec(const std::string& sql) { connection().executeDirect(sql); }

  // The owner of windows that the application frees.
  ui::Component* app() { return &ui::Application::instance().owner(); }

  std::unique_ptr<korva::testing::DemoSession> session;
  std::unique_ptr<ui::headless::TestDriver> driver;

 private:
  std::string user_;
  std::string password_;
};

}  // namespace korva::framework::testing
