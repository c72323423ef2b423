#pragma once

// The embedded engine: one SQLite file that runs the Oracle SQL of the module.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/driver.h"
#include "platform/db/sqlite/registry.h"

namespace korva::db::sqlite {

struct SqliteOptions {
  // How long a statement waits for another workstation's write transaction to end before it
  // fails with "database is locked".
  int busyTimeoutMs = 5000;
  // Distinct statement texts kept translated and prepared per connection.
  std::size_t statementCacheSize = 256;
};

class SqliteDriver : public Driver {
 public:
  explicit SqliteDriver(SqliteOptions options = {});
  ~SqliteDriver() override;

  std::string name() const override { return "sqlite"; }

  // `params.database` is a file path, ":memory:", or a "file:" URI (for example
  // "file:name?mode=memory&cache=shared" to share one in-memory database between connections).
  // Creates DUAL (one row, DUMMY 'X') and the engine's own tables "KORVA$SEQUENCES" and
  // "KORVA$ENGINE_SETTINGS" when they are missing; then runs the registry's connect hook with
  // the user and password, then its after-connect hook. Sessions use WAL, foreign keys,
  // case-sensitive LIKE (as Oracle) and BEGIN IMMEDIATE for begin().
  std::unique_ptr<DriverConnection> connect(const ConnectionParams& params) override;

  // Fill before the first connect.
  RoutineRegistry& registry() { return *registry_; }
  const RoutineRegistry& registry() const { return *registry_; }
  const SqliteOptions& options() const { return options_; }

  // Runs a registered routine on an open connection of this driver, as SQL would call it
  // (for tests and the job runner). Throws DatabaseError when the name is not registered or
  // the connection is not one of this engine's.
  static Value callFunction(DriverConnection& connection, std::string_view name,
                            std::vector<Value> args);
  static void callProcedure(DriverConnection& connection, std::string_view name,
                            std::vector<ProcedureArgument>& args);

  // The engine clock: SYSDATE is the machine's local time plus an offset in seconds stored in
  // the database file, so that a server clock different from the workstation's can be shown.
  // std::nullopt clears the offset. Other connections see the change at their next statement
  // that reads the clock.
  static void setClockOffset(DriverConnection& connection, std::optional<double> seconds);
  // The same on a database file without a session (korva-host --clock-offset FILE SECONDS);
  // a file that does not exist is an error, not a new database.
  static void setClockOffset(const std::string& database, std::optional<double> seconds);
  static double clockOffset(DriverConnection& connection);

 private:
  SqliteOptions options_;
  std::shared_ptr<RoutineRegistry> registry_;
};

}  // namespace korva::db::sqlite
