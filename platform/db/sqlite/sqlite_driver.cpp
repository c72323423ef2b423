/*
 * Adapts Session to the generic driver interface. connect() builds a shared Session from the
 * driver's one registry and options, opens it, and wraps it in a ConnectionHandle that forwards
 * each call to it. The static helpers find the Session behind any DriverConnection through
 * sessionOf, then route routine calls and clock changes to it. The path-based setClockOffset
 * instead opens a bare session of its own, with a fresh registry and default options.
 */
#include "platform/db/sqlite/sqlite_driver.h"

#include <sqlite3.h>

#include "platform/core/errors.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite {

namespace {

// What connect() hands out: the session is shared with the statements it prepared, which
// may outlive this handle.
class ConnectionHandle final : public DriverConnection {
 public:
  explicit ConnectionHandle(std::shared_ptr<Session> session) : session_(std::move(session)) {}
  ~ConnectionHandle() override {
    // A session that ends never commits what is pending.
    try {
      // Errors are swallowed because a destructor is implicitly noexcept, and an escaping
      // exception would terminate the program.
      session_->rollback();
    } catch (...) {
    }
  }

  std::unique_ptr<DriverStatement> prepare(std::string_view sql) override {
    return session_->prepare(sql);
  }
  void begin() override { session_->begin(); }
  void commit() override { session_->commit(); }
  void rollback() override { session_->rollback(); }
  bool inTransaction() const override { return session_->inTransaction(); }
  std::string userName() const override { return session_->userName(); }

  Session& session() { return *session_; }

 private:
  std::shared_ptr<Session> session_;
};

Session& sessionOf(DriverConnection& connection) {
  // A handle from connect() is tried first. A Session passed directly is accepted too. A
  // connection of any other driver is rejected with DatabaseError.
  if (auto* handle = dynamic_cast<ConnectionHandle*>(&connection)) return handle->session();
  if (auto* session = dynamic_cast<Session*>(&connection)) return *session;
  throw DatabaseError("A conexão não pertence ao banco embutido");
}

}  // namespace

SqliteDriver::SqliteDriver(SqliteOptions options)
    : options_(options), registry_(std::make_shared<RoutineRegistry>()) {}

SqliteDriver::~SqliteDriver() = default;

std::unique_ptr<DriverConnection> SqliteDriver::connect(const ConnectionParams& params) {
  // Every session shares the driver's registry, which is why routines must be registered before
  // the first connect.
  auto session = std::make_shared<Session>(registry_, options_, params);
  session->open(params);
  return std::make_unique<ConnectionHandle>(std::move(session));
}

Value SqliteDriver::callFunction(DriverConnection& connection, std::string_view name,
                                 std::vector<Value> args) {
  return sessionOf(connection).callFunction(name, std::move(args));
}

void SqliteDriver::callProcedure(DriverConnection& connection, std::string_view name,
                                 std::vector<ProcedureArgument>& args) {
  sessionOf(connection).callProcedure(name, args);
}

void SqliteDriver::setClockOffset(DriverConnection& connection, std::optional<double> seconds) {
  sessionOf(connection).setClockOffset(seconds);
}

double SqliteDriver::clockOffset(DriverConnection& connection) {
  Session& session = sessionOf(connection);
  // Re-reads the stored offset first, so that a value written by another connection is returned
  // rather than the one this session last read.
  session.refreshClock();
  return session.clockOffset();
}

void SqliteDriver::setClockOffset(const std::string& database, std::optional<double> seconds) {
  // A bare session: no connect hooks, since no user logs in.
  Session session(std::make_shared<RoutineRegistry>(), SqliteOptions{},
                  ConnectionParams{database, "", "", {}});
  // A mistyped path must not leave a new, empty database behind.
  session.open(ConnectionParams{database, "", "", {}}, false);
  // The offset is written to the file itself. The session closes when it leaves scope at the end
  // of this call.
  session.setClockOffset(seconds);
}

}  // namespace korva::db::sqlite
