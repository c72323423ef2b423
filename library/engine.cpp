/*
 * Creates the library's SQLite driver with the ERP server's objects registered in its registry,
 * and hands it out shared.
 */
#include "library/engine.h"

#include "erp/server/server.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::library {

std::shared_ptr<db::Driver> createEngineDriver() {
  auto driver = std::make_shared<db::sqlite::SqliteDriver>();
  erp::registerServerObjects(driver->registry());
  return driver;
}

}  // namespace korva::library
