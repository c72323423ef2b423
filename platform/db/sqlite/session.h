#pragma once

// One open session on the database file: the engine handle, the statement cache, the
// per-connection routine state and the engine clock. Internal to the driver.

#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/driver.h"
#include "platform/db/sqlite/engine_errors.h"
#include "platform/db/sqlite/registry.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/sqlite/translator.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace korva::db::sqlite {

// A failure of the engine with its extended result code. The message is what the user sees:
// the ERP database's own words for constraint and lock failures, else the engine's text. The
// engine's text and the statement are kept apart, for diagnostics only (secrets masked, bound
// values never included).
class SqliteError : public DatabaseError {
 public:
  SqliteError(const std::string& message, int code, std::string sql, std::string engineMessage = {})
      : DatabaseError(message, code),
        sql_(std::move(sql)),
        engineMessage_(engineMessage.empty() ? message : std::move(engineMessage)) {}
  const std::string& sql() const noexcept { return sql_; }
  const std::string& engineMessage() const noexcept { return engineMessage_; }

 private:
  std::string sql_;
  std::string engineMessage_;
};

// Prepared handles of one engine statement text; idle ones wait here for the next user.
struct PreparedSlot {
  std::string sql;
  std::vector<sqlite3_stmt*> idle;
};

struct CacheEntry {
  const std::string* text = nullptr;  // the Oracle text (the cache key)
  std::shared_ptr<const Translation> translation;
  std::vector<PreparedSlot> slots;  // Sql: one; Block: one per step
  std::vector<ColumnInfo> columns;  // Sql: filled on the first prepare
  bool columnsReady = false;
  int inUse = 0;
  std::uint64_t lastUse = 0;
};

class Session final : public DriverConnection,
                      public TranslationEnvironment,
                      public std::enable_shared_from_this<Session> {
 public:
  Session(std::shared_ptr<const RoutineRegistry> registry, SqliteOptions options,
          const ConnectionParams& params);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the file (creating it unless `create` is false) and runs the connect hooks; throws
  // DatabaseError.
  void open(const ConnectionParams& params, bool create = true);

  // DriverConnection
  std::unique_ptr<DriverStatement> prepare(std::string_view sql) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  std::string userName() const override { return user_; }

  // TranslationEnvironment
  const RoutineRegistry& registry() const override { return *registry_; }
  bool tableExists(std::string_view name) override;
  void useFunction(const RoutineRegistry::FunctionEntry& function) override;
  std::vector<std::pair<std::string, ColumnKind>> columnsOf(std::string_view table) override;

  // For statements and routines.
  sqlite3* handle() const { return db_; }
  sqlite3_stmt* acquire(PreparedSlot& slot, const std::string& diagnosticSql);
  void release(PreparedSlot& slot, sqlite3_stmt* stmt);
  // Runs a short statement of the engine's own (BEGIN, COMMIT, SAVEPOINT ...).
  void exec(std::string_view sql);
  // Throws the exception a routine raised inside the engine, or an SqliteError for rc.
  // `engineSql` is the engine statement that failed, when the caller knows it: it names the
  // table of a foreign-key failure.
  [[noreturn]] void raise(int rc, std::string_view diagnosticSql, std::string_view engineSql = {});
  void setPendingException(std::exception_ptr e) { pending_ = std::move(e); }

  void refreshClock();
  DateTime now() const;
  void setClockOffset(std::optional<double> seconds);
  double clockOffset() const { return clockOffset_; }

  std::int64_t nextval(std::string_view sequence);
  // NEXTVAL written `count` times in one statement (`statement` tells the statements apart):
  // every occurrence of one row gets the same value, one increment per row. A row is over
  // once each occurrence was evaluated; an occurrence seen again starts the next row.
  std::int64_t nextvalInRow(std::string_view sequence, std::int64_t statement, int occurrence,
                            int count);
  std::int64_t currval(std::string_view sequence) const;

  Value state(std::string_view key) const;
  void setState(std::string_view key, Value value);
  const std::map<std::string, std::string>& settings() const { return settings_; }
  const std::string& user() const { return user_; }

  Value callFunction(std::string_view name, std::vector<Value> args);
  void callProcedure(std::string_view name, std::vector<ProcedureArgument>& args);

 private:
  struct FunctionBinding {
    Session* session;
    std::shared_ptr<const RoutineRegistry::FunctionEntry> entry;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  static int onBusy(void* self, int attempts);
  void configure();
  void ensureInternalTables();
  void registerSessionFunctions();
  void evictIfNeeded();
  sqlite3_stmt* internal(std::string_view sql);

  std::shared_ptr<const RoutineRegistry> registry_;
  SqliteOptions options_;
  sqlite3* db_ = nullptr;
  std::string user_;
  std::map<std::string, std::string> settings_;
  std::map<std::string, Value, std::less<>> state_;
  std::map<std::string, std::int64_t, std::less<>> currval_;
  struct RowNextval {
    std::int64_t value = 0;
    std::uint64_t seen = 0;  // bit per occurrence evaluated in the current row
  };
  std::map<std::pair<std::int64_t, std::string>, RowNextval> rowNextval_;
  double clockOffset_ = 0.0;
  std::exception_ptr pending_;
  ConstraintCatalog constraints_;
  std::chrono::steady_clock::time_point busySince_;
  std::minstd_rand random_;

  std::unordered_map<std::string, std::unique_ptr<CacheEntry>, StringHash, std::equal_to<>> cache_;
  std::uint64_t useCounter_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*, StringHash, std::equal_to<>> internal_;
  std::set<std::string, std::less<>> registeredFunctions_;
  std::vector<std::unique_ptr<FunctionBinding>> bindings_;
};

// Value <-> engine conversions shared by statements and routines.
Value valueFromEngine(sqlite3_value* value);

}  // namespace korva::db::sqlite
