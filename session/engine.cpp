#include "session/engine.h"

#include "erp/schema.h"
#include "erp/server/server.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::session {

std::shared_ptr<db::Driver> createEngineDriver() {
  auto driver = std::make_shared<db::sqlite::SqliteDriver>();
  erp::registerServerObjects(driver->registry());
  // A file of another build (or no ERP database at all) is refused with its reason before the
  // module reads anything from it; an older one is upgraded.
  driver->registry().setAfterConnectHook(
      [](db::sqlite::RoutineContext& context) { erp::openSchema(context.connection()); });
  return driver;
}

}  // namespace korva::session
