/*
 * Wires every group of ERP server objects into an engine's routine registry and builds engines
 * with them already registered. It also checks a clock offset for a database file and stores it.
 */
#include "erp/server/server.h"

#include <cmath>
#include <filesystem>

#include "erp/schema.h"
#include "erp/server/accounts.h"
#include "erp/server/registration.h"
#include "platform/core/errors.h"

namespace korva::erp {

void registerServerObjects(db::sqlite::RoutineRegistry& registry) {
  registerSequences(registry);
  server::registerSessionObjects(registry);
  server::registerLookupFunctions(registry);
  server::registerJobPackages(registry);
  server::registerStandIns(registry);
  server::registerCreditPackage(registry);
  server::registerClientDebt(registry);
  server::registerAccountHooks(registry);
}

std::shared_ptr<db::sqlite::SqliteDriver> makeEngine(db::sqlite::SqliteOptions options) {
  auto driver = std::make_shared<db::sqlite::SqliteDriver>(options);
  registerServerObjects(driver->registry());
  return driver;
}

void setClockOffset(const std::string& path, double seconds) {
  // About 100 years in seconds: 100 * 366 * 86400 = 3,162,240,000.
  constexpr double kLimit = 100.0 * 366 * 86400;
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) {
    throw Error("Deslocamento do relógio inválido: informe os segundos, até 100 anos.");
  }
  // Opening a missing path would create an empty database just to hold the setting.
  if (!path.starts_with("file:") && !std::filesystem::exists(path)) {
    throw Error("Arquivo de banco de dados não encontrado: " + path);
  }
  // An offset of zero is passed as no value, which clears the setting instead of storing 0.
  db::sqlite::SqliteDriver::setClockOffset(
      path, seconds == 0 ? std::nullopt : std::optional<double>(seconds));
}

}  // namespace korva::erp
