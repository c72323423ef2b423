/*
 * Implements one connection to the SQLite file: opening and configuring the handle, registering
 * session-bound SQL functions, caching translated statements with pools of prepared handles,
 * turning engine failures into DatabaseError, and keeping the clock, sequences and routine state.
 * Engine callbacks find their Session through the function's user data; C++ exceptions thrown
 * inside them are parked with setPendingException and rethrown by raise once the step reports the
 * error. open must run first: configure registers functions and creates the internal tables, then
 * the connect hooks run. Statements get handles from acquire and hand them back with release.
 */
#include "platform/db/sqlite/session.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>

#include "platform/core/text.h"
#include "platform/db/sqlite/column_types.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/procedure_catalogue.h"
#include "platform/db/sqlite/statement.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// Converts a routine's result for the engine: a DateTime becomes Float days, and an empty Text
// becomes NULL, since Oracle treats empty text as NULL. SQLITE_TRANSIENT makes the engine copy the
// bytes, so the Value may die right after.
void resultFromValue(sqlite3_context* ctx, const Value& v) {
  switch (v.type()) {
    case ValueType::Null:
      sqlite3_result_null(ctx);
      break;
    case ValueType::Float:
      sqlite3_result_double(ctx, v.floatValue());
      break;
    case ValueType::Integer:
      sqlite3_result_int64(ctx, v.integerValue());
      break;
    case ValueType::DateTime:
      sqlite3_result_double(ctx, v.dateTimeValue().days);
      break;
    case ValueType::Text:
      if (v.textValue().empty()) {
        sqlite3_result_null(ctx);
      } else {
        sqlite3_result_text(ctx, v.textValue().data(), static_cast<int>(v.textValue().size()),
                            SQLITE_TRANSIENT);
      }
      break;
    case ValueType::Blob:
      sqlite3_result_blob(ctx, v.asBlob().data(), static_cast<int>(v.asBlob().size()),
                          SQLITE_TRANSIENT);
      break;
  }
}

// Reports a C++ failure inside an engine callback: the session keeps the exception and
// rethrows it when the statement's step returns the error.
void reportFailure(sqlite3_context* ctx, Session& session) {
  // Rethrows the exception being handled, so this must be called only from inside a catch block;
  // the exception is kept for raise and the engine gets only its text.
  try {
    throw;
  } catch (const std::exception& e) {
    session.setPendingException(std::current_exception());
    sqlite3_result_error(ctx, e.what(), -1);
  } catch (...) {
    session.setPendingException(std::current_exception());
    sqlite3_result_error(ctx, "Falha numa rotina do banco embutido", -1);
  }
}

void sysdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  // The Session pointer is the user data given in registerSessionFunctions; the result is the
  // clock plus the stored offset, in Float days.
  auto* session = static_cast<Session*>(sqlite3_user_data(ctx));
  sqlite3_result_double(ctx, session->now().days);
}

void userFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  auto* session = static_cast<Session*>(sqlite3_user_data(ctx));
  const std::string& user = session->user();
  // No user name gives SQL NULL rather than empty text.
  if (user.empty()) {
    sqlite3_result_null(ctx);
  } else {
    sqlite3_result_text(ctx, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  }
}

std::string_view argText(sqlite3_value* v) {
  // The text pointer is fetched before the byte count, so the count measures the UTF-8 text; SQL
  // NULL gives an empty view.
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

void nextvalFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* session = static_cast<Session*>(sqlite3_user_data(ctx));
  try {
    // The four-argument form (name, statement id, occurrence, count) is written by the translation
    // when NEXTVAL appears several times in one statement; every other call takes a fresh number.
    if (argc == 4) {
      sqlite3_result_int64(
          ctx, session->nextvalInRow(argText(argv[0]), sqlite3_value_int64(argv[1]),
                                     sqlite3_value_int(argv[2]), sqlite3_value_int(argv[3])));
      return;
    }
    sqlite3_result_int64(ctx, session->nextval(argText(argv[0])));
  } catch (...) {
    reportFailure(ctx, *session);
  }
}

void currvalFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* session = static_cast<Session*>(sqlite3_user_data(ctx));
  try {
    sqlite3_result_int64(ctx, session->currval(argText(argv[0])));
  } catch (...) {
    reportFailure(ctx, *session);
  }
}

}  // namespace

// ---- RoutineContext --------------------------------------------------------------------

DriverConnection& RoutineContext::connection() {
  // The Session itself is the connection, so a routine's statements share the caller's handle and
  // open transaction.
  return session_;
}
const std::string& RoutineContext::user() const {
  return session_.user();
}
Value RoutineContext::state(std::string_view key) const {
  return session_.state(key);
}
void RoutineContext::setState(std::string_view key, Value value) {
  session_.setState(key, std::move(value));
}
const std::map<std::string, std::string>& RoutineContext::settings() const {
  return session_.settings();
}
DateTime RoutineContext::now() const {
  return session_.now();
}

// ---- engine values ----------------------------------------------------------------------

Value valueFromEngine(sqlite3_value* value) {
  // Anything not integer, float, text or blob, which is SQL NULL, falls to the default case and
  // becomes Null.
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return Value(sqlite3_value_double(value));
    case SQLITE_TEXT:
      // Oracle has no empty text: an engine built-in that yields one gives NULL.
      if (sqlite3_value_bytes(value) == 0) return Value();
      return Value(std::string(argText(value)));
    case SQLITE_BLOB: {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(value));
      return Value(Blob(p, p + sqlite3_value_bytes(value)));
    }
    default:
      return Value();
  }
}

// ---- Session ----------------------------------------------------------------------------

Session::Session(std::shared_ptr<const RoutineRegistry> registry, SqliteOptions options,
                 const ConnectionParams& params)
    : registry_(std::move(registry)),
      options_(options),
      user_(upperCase(params.user)),
      settings_(params.settings),
      random_(
          static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                     reinterpret_cast<std::uintptr_t>(this))) {}

// Cached and internal handles are finalized before the handle is closed; handles still held by
// live statements are not in the idle lists.
Session::~Session() {
  for (auto& [text, entry] : cache_) {
    for (auto& slot : entry->slots) {
      for (sqlite3_stmt* stmt : slot.idle) sqlite3_finalize(stmt);
    }
  }
  for (auto& [sql, stmt] : internal_) sqlite3_finalize(stmt);
  if (db_) {
    // Disconnecting never commits: the engine undoes an open transaction on close.
    sqlite3_close_v2(db_);
  }
}

// NOMUTEX leaves serialization to the caller, so one session must be used by one thread at a time;
// URI lets the database name be a file: URI.
void Session::open(const ConnectionParams& params, bool create) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_URI |
                    SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(params.database.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The handle can exist even when opening failed, and then carries the more specific message;
    // the destructor still closes it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    throw SqliteError(
        "Não foi possível abrir o banco de dados \"" + params.database + "\": " + message, rc,
        std::string());
  }
  configure();
  RoutineContext context(*this);
  // The hooks run after configure, so they can already use the SQL functions and internal tables;
  // a throw from either aborts the open.
  if (const auto& hook = registry_->connectHook()) hook(context, user_, params.password);
  if (const auto& hook = registry_->afterConnectHook()) hook(context);
}

void Session::configure() {
  // Extended result codes let raise and oracleMessage tell constraint kinds apart.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &Session::onBusy, this);
  // A double-quoted name that matches no column is an error, as on the server; otherwise the
  // engine would quietly read it as a text literal and a misspelt alias would compare a constant.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // WAL lets workstations read while one writes; foreign keys as the server enforces them;
  // LIKE compares case-sensitively as Oracle does.
  exec("PRAGMA journal_mode = WAL");
  exec("PRAGMA foreign_keys = ON");
  exec("PRAGMA case_sensitive_like = ON");
  registerOracleFunctions(db_);
  registerSessionFunctions();
  registerProcedureCatalogue(db_, *registry_);
  // The internal tables must exist before refreshClock, which reads the clock offset from one of
  // them.
  ensureInternalTables();
  refreshClock();
}

// Waits for another workstation's write transaction with short, slightly random sleeps, up
// to the busy timeout. The engine's own handler sleeps up to 100 ms at a time, and a burst of
// short transactions from other workstations can then starve the waiting one.
int Session::onBusy(void* self, int attempts) {
  auto* session = static_cast<Session*>(self);
  const auto now = std::chrono::steady_clock::now();
  // Attempt zero starts a new wait, so the timeout counts from the first busy report of this wait,
  // not from the session's start.
  if (attempts == 0) session->busySince_ = now;
  if (now - session->busySince_ >= std::chrono::milliseconds(session->options_.busyTimeoutMs)) {
    // Returning 0 makes the engine give up with SQLITE_BUSY; 1 makes it try again after the sleep.
    // With busyTimeoutMs 5000 a waiter retries for about five seconds.
    return 0;
  }
  // Sleeps between 200 and 1500 microseconds, varied per session by random_ so waiting sessions do
  // not retry in step.
  std::uniform_int_distribution<int> jitter(200, 1500);
  std::this_thread::sleep_for(std::chrono::microseconds(jitter(session->random_)));
  return 1;
}

void Session::registerSessionFunctions() {
  struct Definition {
    const char* name;
    int args;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
  };
  static const std::string nextvalName(kNextvalFunction);
  static const std::string currvalName(kCurrvalFunction);
  // NEXTVAL is registered twice, for one and for four arguments; the engine picks by argument
  // count. None is marked deterministic, so each call is evaluated.
  const Definition definitions[] = {
      {"SYSDATE", 0, sysdateFunction},           {"USER", 0, userFunction},
      {nextvalName.c_str(), 1, nextvalFunction}, {nextvalName.c_str(), 4, nextvalFunction},
      {currvalName.c_str(), 1, currvalFunction},
  };
  for (const Definition& d : definitions) {
    const int rc = sqlite3_create_function_v2(db_, d.name, d.args, SQLITE_UTF8, this, d.function,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raise(rc, d.name);
  }
}

// The objects the translation relies on: DUAL, the sequence counters and the engine settings.
void Session::ensureInternalTables() {
  // Fast path: when all three tables exist, nothing is written and no write lock is taken.
  sqlite3_stmt* check = internal(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
      "('DUAL', 'KORVA$SEQUENCES', 'KORVA$ENGINE_SETTINGS')");
  int rc = sqlite3_step(check);
  const int present = rc == SQLITE_ROW ? sqlite3_column_int(check, 0) : 0;
  sqlite3_reset(check);
  if (rc != SQLITE_ROW) raise(rc, "sqlite_master");
  if (present == 3) return;
  // BEGIN IMMEDIATE takes the write lock up front, so two sessions creating a new file at once run
  // one after the other; IF NOT EXISTS and the NOT EXISTS insert keep DUAL at one row either way.
  exec("BEGIN IMMEDIATE");
  try {
    exec("CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1))");
    exec("INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)");
    exec(
        "CREATE TABLE IF NOT EXISTS \"KORVA$SEQUENCES\" "
        "(NAME VARCHAR2(128) PRIMARY KEY, LAST_VALUE NUMBER NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS \"KORVA$ENGINE_SETTINGS\" "
        "(NAME VARCHAR2(60) PRIMARY KEY, VALUE VARCHAR2(4000))");
    exec("COMMIT");
  } catch (...) {
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Prepares each internal text once and keeps the handle for the session's life; the transparent
// hash lets a string_view find it without allocating. The handle is shared, so every caller resets
// it before returning.
sqlite3_stmt* Session::internal(std::string_view sql) {
  auto it = internal_.find(sql);
  if (it != internal_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) raise(rc, sql);
  internal_.emplace(std::string(sql), stmt);
  return stmt;
}

void Session::exec(std::string_view sql) {
  sqlite3_stmt* stmt = internal(sql);
  int rc = sqlite3_step(stmt);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  // Reset before raising, so the shared handle can be used again even after a failure.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) raise(rc, sql);
}

void Session::raise(int rc, std::string_view diagnosticSql, std::string_view engineSql) {
  // A routine's own exception wins over the engine's code, which only echoes that failure.
  if (pending_) {
    std::exception_ptr e = std::move(pending_);
    pending_ = nullptr;
    std::rethrow_exception(e);
  }
  int code = db_ ? sqlite3_extended_errcode(db_) : rc;
  // The extended code is preferred, with rc as a fallback when the handle reports no error.
  if (code == SQLITE_OK) code = rc;
  std::string engineMessage =
      db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // Reading the catalogue runs statements of its own: the engine's text is taken first.
  if (db_ && needsConstraintCatalog(code)) constraints_.refresh(db_);
  std::string message =
      oracleMessage(code, engineMessage, engineSql, constraints_).value_or(engineMessage);
  throw SqliteError(message, code, maskSecrets(diagnosticSql), std::move(engineMessage));
}

std::unique_ptr<DriverStatement> Session::prepare(std::string_view sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    // The cache is keyed by the Oracle text, so each distinct text is translated once per session.
    auto translation = std::make_shared<Translation>(translate(sql, *this));
    if (translation->kind == StatementKind::SetRole) {
      // Never cached: the text holds a password.
      return std::make_unique<Statement>(shared_from_this(), nullptr, std::move(translation),
                                         maskSecrets(sql));
    }
    // Eviction runs before inserting, so the new entry is never the victim.
    evictIfNeeded();
    auto entry = std::make_unique<CacheEntry>();
    if (translation->kind == StatementKind::Sql) {
      entry->slots.push_back(PreparedSlot{translation->sql, {}});
    } else {
      for (const BlockStep& step : translation->steps) {
        entry->slots.push_back(PreparedSlot{step.sql, {}});
      }
    }
    entry->translation = std::move(translation);
    it = cache_.emplace(std::string(sql), std::move(entry)).first;
    // The entry points at its own map key; unordered_map keys keep their address until that entry
    // is erased.
    it->second->text = &it->first;
  }
  CacheEntry* entry = it->second.get();
  entry->lastUse = ++useCounter_;
  // shared_from_this requires the Session to be owned by a shared_ptr; the statement keeps the
  // session alive and marks its use with lastUse.
  return std::make_unique<Statement>(shared_from_this(), entry, entry->translation, std::string());
}

void Session::evictIfNeeded() {
  // Evicts the least recently used entry not in use until there is room, with a limit of at least
  // one. With a limit of 2 and both entries in use, nothing is evicted and the cache grows to 3.
  while (cache_.size() >= std::max<std::size_t>(options_.statementCacheSize, 1)) {
    auto victim = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (it->second->inUse == 0 &&
          (victim == cache_.end() || it->second->lastUse < victim->second->lastUse)) {
        victim = it;
      }
    }
    if (victim == cache_.end()) return;  // everything is in use: grow instead
    for (auto& slot : victim->second->slots) {
      for (sqlite3_stmt* stmt : slot.idle) sqlite3_finalize(stmt);
    }
    cache_.erase(victim);
  }
}

sqlite3_stmt* Session::acquire(PreparedSlot& slot, const std::string& diagnosticSql) {
  // An idle handle of this text is reused; otherwise a new one is prepared.
  if (!slot.idle.empty()) {
    sqlite3_stmt* stmt = slot.idle.back();
    slot.idle.pop_back();
    return stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db_, slot.sql.c_str(), static_cast<int>(slot.sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) raise(rc, diagnosticSql, slot.sql);
  // A text of only blanks or comments prepares to a null handle, which is rejected.
  if (!stmt) throw SqliteError("Comando SQL vazio", SQLITE_MISUSE, maskSecrets(diagnosticSql));
  if (tail && *tail) {
    // Only blanks and comments may follow the one statement of a text.
    const auto rest = tokenize(tail);
    if (std::any_of(rest.begin(), rest.end(), [](const Token& t) { return t.significant(); })) {
      sqlite3_finalize(stmt);
      throw SqliteError("O texto contém mais de um comando SQL", SQLITE_MISUSE,
                        maskSecrets(diagnosticSql));
    }
  }
  return stmt;
}

void Session::release(PreparedSlot& slot, sqlite3_stmt* stmt) {
  // Reset and cleared bindings mean the next user of the handle starts with no leftover row or
  // bound value.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // A few idle handles cover nested use of one text; more are not worth keeping.
  if (slot.idle.size() < 4) {
    slot.idle.push_back(stmt);
  } else {
    sqlite3_finalize(stmt);
  }
}

void Session::begin() {
  // IMMEDIATE takes the write lock at the start, so a transaction never fails midway while
  // upgrading from a read lock.
  exec("BEGIN IMMEDIATE");
}

void Session::commit() {
  exec("COMMIT");
}

void Session::rollback() {
  // No-op when no transaction is open, for example after the engine has already rolled one back.
  if (inTransaction()) exec("ROLLBACK");
}

bool Session::inTransaction() const {
  // The engine leaves autocommit mode while a transaction is open, so zero means one is active.
  return db_ && sqlite3_get_autocommit(db_) == 0;
}

bool Session::tableExists(std::string_view name) {
  sqlite3_stmt* stmt = internal(
      "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE");
  // SQLITE_STATIC is enough because the handle is stepped and its bindings are cleared before name
  // can go away.
  sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) raise(rc, "sqlite_master");
  return rc == SQLITE_ROW;
}

std::vector<std::pair<std::string, ColumnKind>> Session::columnsOf(std::string_view table) {
  sqlite3_stmt* stmt = internal("SELECT name, type FROM pragma_table_info(?1)");
  sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
  std::vector<std::pair<std::string, ColumnKind>> columns;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    // Names are upper-cased and declared types are reduced to a ColumnKind; a table that does not
    // exist yields no rows and an empty list.
    columns.emplace_back(asciiUpper(name ? name : ""), parseDeclaredType(type ? type : "").kind);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) raise(rc, "pragma_table_info");
  return columns;
}

void Session::useFunction(const RoutineRegistry::FunctionEntry& function) {
  // Registers a registry function with the engine once per session, on its first use in a
  // translated statement.
  if (registeredFunctions_.count(function.name)) return;
  auto binding = std::make_unique<FunctionBinding>(
      FunctionBinding{this, registry_->functionEntry(function.name)});
  // A name the registry no longer has registers nothing.
  if (!binding->entry) return;
  auto callback = [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* b = static_cast<FunctionBinding*>(sqlite3_user_data(ctx));
    try {
      std::vector<Value> args;
      args.reserve(static_cast<std::size_t>(argc));
      for (int i = 0; i < argc; ++i) args.push_back(valueFromEngine(argv[i]));
      RoutineContext context(*b->session);
      resultFromValue(ctx, b->entry->function(context, args));
    } catch (...) {
      reportFailure(ctx, *b->session);
    }
  };
  const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
  // An argument count of -1 accepts any number of arguments; the binding's address is the user
  // data, so bindings_ holds it for the whole session.
  const int rc = sqlite3_create_function_v2(db_, function.name.c_str(), -1, flags, binding.get(),
                                            callback, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise(rc, function.name);
  bindings_.push_back(std::move(binding));
  registeredFunctions_.insert(function.name);
}

// ---- clock ------------------------------------------------------------------------------

void Session::refreshClock() {
  sqlite3_stmt* stmt =
      internal("SELECT VALUE FROM \"KORVA$ENGINE_SETTINGS\" WHERE NAME = 'CLOCK OFFSET'");
  const int rc = sqlite3_step(stmt);
  double offset = 0.0;
  // A missing row means no offset; a non-finite stored value is also read as zero.
  if (rc == SQLITE_ROW) offset = sqlite3_column_double(stmt, 0);
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) raise(rc, "KORVA$ENGINE_SETTINGS");
  clockOffset_ = std::isfinite(offset) ? offset : 0.0;
}

DateTime Session::now() const {
  // Whole seconds, as Oracle's SYSDATE.
  const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(std::llround(clockOffset_));
  std::tm local{};
  localtime_r(&t, &local);
  DateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  // A leap second (tm_sec 60) is clamped to 59 so the date encodes.
  p.second = std::min(local.tm_sec, 59);
  return encodeDateTime(p);
}

void Session::setClockOffset(std::optional<double> seconds) {
  if (seconds && !std::isfinite(*seconds)) throw DatabaseError("Deslocamento de relógio inválido");
  // The offset is stored in the file, so every session that opens later reads it through
  // refreshClock; nullopt deletes it.
  if (seconds) {
    sqlite3_stmt* stmt = internal(
        "INSERT INTO \"KORVA$ENGINE_SETTINGS\" (NAME, VALUE) VALUES ('CLOCK OFFSET', ?1) "
        "ON CONFLICT (NAME) DO UPDATE SET VALUE = excluded.VALUE");
    sqlite3_bind_double(stmt, 1, *seconds);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) raise(rc, "KORVA$ENGINE_SETTINGS");
  } else {
    exec("DELETE FROM \"KORVA$ENGINE_SETTINGS\" WHERE NAME = 'CLOCK OFFSET'");
  }
  clockOffset_ = seconds.value_or(0.0);
}

// ---- sequences --------------------------------------------------------------------------

std::int64_t Session::nextval(std::string_view sequence) {
  // The registry lookup upper-cases the name, and the counter row uses the registered name.
  const SequenceDefinition* def = registry_->findSequence(sequence);
  if (!def) throw DatabaseError("A sequência " + std::string(sequence) + " não existe");
  // Runs in the caller's transaction (the statement that asks holds the write lock), so
  // no two connections see the same value.
  sqlite3_stmt* stmt = internal(
      "INSERT INTO \"KORVA$SEQUENCES\" (NAME, LAST_VALUE) VALUES (?1, ?2) "
      "ON CONFLICT (NAME) DO UPDATE SET LAST_VALUE = LAST_VALUE + ?3 RETURNING LAST_VALUE");
  sqlite3_bind_text(stmt, 1, def->name.data(), static_cast<int>(def->name.size()), SQLITE_STATIC);
  sqlite3_bind_int64(stmt, 2, def->start);
  sqlite3_bind_int64(stmt, 3, def->increment);
  int rc = sqlite3_step(stmt);
  const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  // The statement is stepped to completion so the write finishes before the handle is reset.
  if (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) raise(rc, "KORVA$SEQUENCES");
  // Remembers the value per session for CURRVAL, under the registered upper-case name.
  currval_[def->name] = value;
  return value;
}

std::int64_t Session::nextvalInRow(std::string_view sequence, std::int64_t statement,
                                   int occurrence, int count) {
  // Counts above 64 cannot fit the 64-bit seen mask and counts below 2 need no sharing, so these,
  // and out-of-range occurrences, take a plain nextval.
  if (count <= 1 || count > 64 || occurrence < 0 || occurrence >= count) return nextval(sequence);
  const auto key = std::make_pair(statement, std::string(sequence));
  auto it = rowNextval_.find(key);
  const std::uint64_t bit = std::uint64_t{1} << occurrence;
  // With count 2: occurrence 0 draws 7 and marks bit 0; occurrence 1 reuses 7, all bits are set
  // and the row is erased; the next occurrence 0 draws a new number. An occurrence already marked
  // also starts a new row.
  if (it == rowNextval_.end() || (it->second.seen & bit) != 0) {
    const std::int64_t value = nextval(sequence);
    it = rowNextval_.insert_or_assign(key, RowNextval{value, 0}).first;
  }
  RowNextval& row = it->second;
  row.seen |= bit;
  const std::int64_t value = row.value;
  // Shifting a 64-bit one by 64 is undefined, so the full mask is spelled out for count 64.
  const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
  if (row.seen == all) rowNextval_.erase(it);  // the row is complete
  return value;
}

std::int64_t Session::currval(std::string_view sequence) const {
  // Fails until this session has called nextval for the sequence; the lookup upper-cases but does
  // not trim.
  auto it = currval_.find(asciiUpper(sequence));
  if (it == currval_.end()) {
    throw DatabaseError("A sequência " + std::string(sequence) +
                        ".CURRVAL ainda não foi definida nesta sessão");
  }
  return it->second;
}

// ---- state and routines -----------------------------------------------------------------

Value Session::state(std::string_view key) const {
  // The transparent comparator lets a string_view find the key without allocating; an unset key
  // gives Null.
  auto it = state_.find(key);
  return it == state_.end() ? Value() : it->second;
}

void Session::setState(std::string_view key, Value value) {
  // Finding first means an update assigns in place without building a new key string.
  auto it = state_.find(key);
  if (it == state_.end()) {
    state_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

// Calls the registered function directly from C++, without the engine; the Value arguments are
// handed over as a span.
Value Session::callFunction(std::string_view name, std::vector<Value> args) {
  const auto* entry = registry_->findFunction(name);
  if (!entry) throw DatabaseError("Rotina não registrada no banco embutido: " + std::string(name));
  RoutineContext context(*this);
  return entry->function(context, args);
}

void Session::callProcedure(std::string_view name, std::vector<ProcedureArgument>& args) {
  const Procedure* procedure = registry_->findProcedure(name);
  if (!procedure) {
    throw DatabaseError("Rotina não registrada no banco embutido: " + std::string(name));
  }
  // The procedure may write OUT values into args, which the caller reads after the call.
  RoutineContext context(*this);
  (*procedure)(context, args);
}

}  // namespace korva::db::sqlite
