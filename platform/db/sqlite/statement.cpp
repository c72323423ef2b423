/*
 * Runs one translated statement over a session's cached prepared handles. The constructor counts
 * itself on the cache entry, takes the first slot's handle for plain SQL, and fills the entry's
 * column list once; the destructor returns the handle and drops the count. Bound values live in
 * binds_ and reach the engine through bindSlot. next() and execute() move state_ from Ready to Row
 * to Done, and reset() returns it to Ready. Plain SQL either steps its handle live or, when it
 * writes outside a transaction, buffers every row inside a short transaction. Blocks run their
 * steps under a savepoint or a transaction of their own.
 */
#include "platform/db/sqlite/statement.h"

#include <sqlite3.h>

#include "platform/core/errors.h"
#include "platform/db/sqlite/column_types.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// Function-local: other files' start-up and shut-down code may ask a statement for its columns
// whatever the order in which this file's own objects are made and destroyed.
const std::vector<ColumnInfo>& noColumns() {
  // Built on first call, so it exists whenever any caller reaches it.
  static const std::vector<ColumnInfo> none;
  return none;
}

// One fixed savepoint name is used; runBlock releases it or rolls back to it before returning.
constexpr std::string_view kBlockSavepoint = "SAVEPOINT \"KORVA$BLOCK\"";
constexpr std::string_view kBlockRelease = "RELEASE \"KORVA$BLOCK\"";
constexpr std::string_view kBlockRollbackTo = "ROLLBACK TO \"KORVA$BLOCK\"";

Value readColumn(sqlite3_stmt* stmt, int index, ColumnKind kind) {
  // The branch follows the storage class of this row's value, not the declared column type. The
  // kind only decides whether a number becomes a DateTime; for example, integer 45000 in a Date
  // column reads as DateTime(45000.0), the same day count that bindSlot writes.
  switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
      if (kind == ColumnKind::Date) {
        return Value(DateTime(static_cast<double>(sqlite3_column_int64(stmt, index))));
      }
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
      if (kind == ColumnKind::Date) return Value(DateTime(sqlite3_column_double(stmt, index)));
      return Value(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
      // The text is fetched before sqlite3_column_bytes, so that the byte count measures the text
      // form.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, index));
      // Oracle has no empty text: whatever yields one (an engine built-in, a row written
      // around the driver) reads as NULL.
      if (n == 0) return Value();
      return Value(std::string(p, n));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, index));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, index));
      // For a zero-length blob SQLite returns a null pointer; the empty range then yields an empty
      // Blob.
      return Value(Blob(p, p + n));
    }
    default:
      // SQLITE_NULL.
      return Value();
  }
}

}  // namespace

Statement::Statement(std::shared_ptr<Session> session, CacheEntry* entry,
                     std::shared_ptr<const Translation> translation, std::string ownSql)
    : session_(std::move(session)),
      entry_(entry),
      translation_(std::move(translation)),
      ownSql_(std::move(ownSql)),
      binds_(translation_->paramNames.size()) {
  // The count is raised before anything can throw, and the catch below lowers it again, so it
  // matches the statements that are alive.
  if (entry_) ++entry_->inUse;
  // Blocks and SET ROLE take no handle here; a block acquires one handle per step in runStep.
  if (translation_->kind != StatementKind::Sql) return;
  try {
    stmt_ = session_->acquire(entry_->slots[0], diagnosticSql());
    // Columns are described once per cache entry and shared by every statement made from it.
    if (!entry_->columnsReady) {
      entry_->columns = describeColumns(stmt_, translation_->dateColumns);
      entry_->columnsReady = true;
    }
  } catch (...) {
    // Returns the handle if describeColumns threw after acquire succeeded.
    if (stmt_) session_->release(entry_->slots[0], stmt_);
    --entry_->inUse;
    throw;
  }
}

Statement::~Statement() {
  if (stmt_) session_->release(entry_->slots[0], stmt_);
  if (entry_) --entry_->inUse;
}

const std::string& Statement::diagnosticSql() const {
  return entry_ ? *entry_->text : ownSql_;
}

void Statement::bind(std::string_view name, const Value& value) {
  std::string_view key = name;
  // ":ID" and "ID" name the same parameter.
  if (!key.empty() && key[0] == ':') key.remove_prefix(1);
  const int index = translation_->paramIndex(key);
  if (index < 0) throw DatabaseError("Parâmetro inexistente no comando: " + std::string(name));
  // Rebinding after a run, or in the middle of one, restarts the statement, so the next next()
  // steps again with the new value.
  if (state_ != State::Ready) reset();
  binds_[static_cast<std::size_t>(index)] = value;
  // Blocks have no stmt_; their values are bound per step in runStep.
  if (stmt_) bindSlot(stmt_, index);
}

Value Statement::boundValue(std::string_view name) const {
  std::string_view key = name;
  if (!key.empty() && key[0] == ':') key.remove_prefix(1);
  const int index = translation_->paramIndex(key);
  if (index < 0) throw DatabaseError("Parâmetro inexistente no comando: " + std::string(name));
  return binds_[static_cast<std::size_t>(index)];
}

// The engine reads the value in place (no copy): binds_ keeps it alive until it is bound
// again, and the handle's bindings are cleared before the handle goes back to the cache.
void Statement::bindSlot(sqlite3_stmt* stmt, int index) const {
  const Value& v = binds_[static_cast<std::size_t>(index)];
  // SQLite numbers its parameters from 1, so translation index 0 is bound at position 1.
  const int position = index + 1;
  int rc = SQLITE_OK;
  switch (v.type()) {
    case ValueType::Null:
      rc = sqlite3_bind_null(stmt, position);
      break;
    case ValueType::Float:
      rc = sqlite3_bind_double(stmt, position, v.floatValue());
      break;
    case ValueType::Integer:
      rc = sqlite3_bind_int64(stmt, position, v.integerValue());
      break;
    case ValueType::DateTime:
      // Dates are stored as a REAL day count, which readColumn turns back into a DateTime for Date
      // columns.
      rc = sqlite3_bind_double(stmt, position, v.dateTimeValue().days);
      break;
    case ValueType::Text: {
      const std::string& s = v.textValue();
      // Oracle stores the empty text as NULL.
      rc = s.empty() ? sqlite3_bind_null(stmt, position)
                     : sqlite3_bind_text(stmt, position, s.data(), static_cast<int>(s.size()),
                                         SQLITE_STATIC);
      break;
    }
    case ValueType::Blob: {
      const Blob& b = v.asBlob();
      rc = sqlite3_bind_blob(stmt, position, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
      break;
    }
  }
  // A parameter that this handle does not have (a block step using a subset) is no error.
  if (rc != SQLITE_OK && rc != SQLITE_RANGE) session_->raise(rc, diagnosticSql());
}

bool Statement::returnsRows() const {
  // Blocks and SET ROLE hold no handle, so they report no rows.
  return stmt_ != nullptr && sqlite3_column_count(stmt_) > 0;
}

const std::vector<ColumnInfo>& Statement::columns() const {
  // The column list belongs to the cache entry; a statement without a handle has none.
  return stmt_ ? entry_->columns : noColumns();
}

void Statement::startPlain() {
  // The clock is refreshed once, before the first step, so every row sees the same SYSDATE offset.
  if (translation_->usesSysdate) session_->refreshClock();
  // Inside a transaction the write is simply part of that transaction, so rows are stepped live.
  if (translation_->needsWrite && !session_->inTransaction()) bufferAllRows();
}

// Runs the whole statement inside BEGIN IMMEDIATE ... COMMIT and keeps its rows, so that the
// write lock is held only for this call.
void Statement::bufferAllRows() {
  // BEGIN IMMEDIATE takes the write lock before any row is read, so waiting on another writer
  // happens here.
  session_->exec("BEGIN IMMEDIATE");
  try {
    const int count = sqlite3_column_count(stmt_);
    rows_.clear();
    for (;;) {
      const int rc = sqlite3_step(stmt_);
      if (rc == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
          row.push_back(readColumn(stmt_, i, entry_->columns[static_cast<std::size_t>(i)].kind));
        rows_.push_back(std::move(row));
        continue;
      }
      if (rc != SQLITE_DONE) {
        // The handle is reset before raising, so the cached handle stays reusable.
        sqlite3_reset(stmt_);
        session_->raise(rc, diagnosticSql(), translation_->sql);
      }
      break;
    }
    sqlite3_reset(stmt_);
    session_->exec("COMMIT");
  } catch (...) {
    sqlite3_reset(stmt_);
    // ROLLBACK is sent only if the transaction is still open. A failure of the ROLLBACK itself is
    // swallowed, so the original error propagates.
    if (session_->inTransaction()) {
      try {
        session_->exec("ROLLBACK");
      } catch (...) {
      }
    }
    throw;
  }
  // Set only after the COMMIT succeeded; on error the statement stays unbuffered.
  buffered_ = true;
  rowIndex_ = 0;
}

bool Statement::stepPlain() {
  if (buffered_) {
    // The first call comes in state Ready, so it shows row 0. With 2 rows the calls show rows 0
    // and 1, and the third call finds index 2 and returns false.
    if (state_ == State::Row) ++rowIndex_;
    if (rowIndex_ < rows_.size()) return true;
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // State goes back to Ready, so a later call starts the statement over.
  sqlite3_reset(stmt_);
  state_ = State::Ready;
  session_->raise(rc, diagnosticSql(), translation_->sql);
}

bool Statement::next() {
  switch (translation_->kind) {
    case StatementKind::Sql:
      break;
    case StatementKind::Block:
      // A block runs once, at the first next(), and never yields rows.
      if (state_ == State::Ready) runBlock();
      state_ = State::Done;
      return false;
    case StatementKind::SetRole:
      if (state_ == State::Ready) runSetRole();
      state_ = State::Done;
      return false;
  }
  // Done stays false until reset() or bind() returns the statement to Ready.
  if (state_ == State::Done) return false;
  if (state_ == State::Ready) startPlain();
  const bool row = stepPlain();
  state_ = row ? State::Row : State::Done;
  return row;
}

Value Statement::column(int index) const {
  if (state_ != State::Row) throw DatabaseError("Nenhuma linha corrente no comando");
  if (index < 0 || static_cast<std::size_t>(index) >= entry_->columns.size()) {
    throw DatabaseError("Coluna fora do intervalo: " + std::to_string(index));
  }
  // Buffered rows were already converted in bufferAllRows.
  if (buffered_) return rows_[rowIndex_][static_cast<std::size_t>(index)];
  return readColumn(stmt_, index, entry_->columns[static_cast<std::size_t>(index)].kind);
}

std::int64_t Statement::execute() {
  // execute() always starts fresh, discarding a half-read cursor.
  if (state_ != State::Ready) reset();
  switch (translation_->kind) {
    case StatementKind::Block: {
      const std::int64_t changed = runBlock();
      return changed;
    }
    case StatementKind::SetRole:
      runSetRole();
      return 0;
    case StatementKind::Sql:
      break;
  }
  startPlain();
  // A buffered statement already ran to completion in bufferAllRows.
  if (!buffered_) {
    while (stepPlain()) {
    }
  }
  // A read-only statement reports 0, since the connection's count would still be that of an
  // earlier write.
  const std::int64_t changed =
      sqlite3_stmt_readonly(stmt_) ? 0 : sqlite3_changes64(session_->handle());
  // Leaves the handle idle, ready for the next run with the same bindings.
  reset();
  return changed;
}

void Statement::reset() {
  // sqlite3_reset keeps the engine's bindings, and binds_ is untouched, so a rerun uses the same
  // values.
  if (stmt_) sqlite3_reset(stmt_);
  buffered_ = false;
  rows_.clear();
  rowIndex_ = 0;
  state_ = State::Ready;
}

void Statement::runSetRole() {
  const auto& hook = session_->registry().setRoleHook();
  if (!hook) throw DatabaseError("SET ROLE: nenhum papel está registrado no banco embutido");
  RoutineContext context(*session_);
  hook(context, translation_->role, translation_->password);
}

// The block is one statement: it runs inside the connection's transaction and, on failure,
// undoes only its own work (savepoint). Outside a transaction it takes one of its own.
// A COMMIT or ROLLBACK step ends the connection's transaction; the steps after it run in a
// new transaction that the block commits at its end.
std::int64_t Statement::runBlock() {
  // Inside a transaction the block nests under a savepoint; otherwise it opens and commits its
  // own.
  Session& s = *session_;
  if (translation_->usesSysdate) s.refreshClock();
  bool savepoint = false;
  bool own = false;
  if (s.inTransaction()) {
    s.exec(kBlockSavepoint);
    savepoint = true;
  } else {
    s.exec("BEGIN IMMEDIATE");
    own = true;
  }
  std::int64_t changed = 0;
  const auto& steps = translation_->steps;
  try {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const BlockStep& step = steps[i];
      if (step.type == BlockStep::Type::Commit || step.type == BlockStep::Type::Rollback) {
        if (s.inTransaction()) {
          if (step.type == BlockStep::Type::Commit) {
            s.exec("COMMIT");
          } else {
            s.exec("ROLLBACK");
          }
        }
        // A COMMIT or ROLLBACK step ends the savepoint with the transaction, so the end of the
        // block must not release it. A later failure undoes only the new transaction.
        savepoint = false;
        own = false;
        // A new transaction starts only if steps remain. For example, the block [insert, COMMIT]
        // ends with no transaction open.
        if (i + 1 < steps.size()) {
          s.exec("BEGIN IMMEDIATE");
          own = true;
        }
        continue;
      }
      changed += runStep(i, step);
    }
    // RELEASE folds the block's work into the caller's transaction; only a transaction of the
    // block's own is committed.
    if (savepoint && s.inTransaction()) s.exec(kBlockRelease);
    if (own && s.inTransaction()) s.exec("COMMIT");
  } catch (...) {
    try {
      // ROLLBACK TO undoes the block's work but keeps the savepoint, so RELEASE follows to drop it
      // while the caller's transaction stays open.
      if (savepoint && s.inTransaction()) {
        s.exec(kBlockRollbackTo);
        s.exec(kBlockRelease);
      } else if (own && s.inTransaction()) {
        s.exec("ROLLBACK");
      }
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  return changed;
}

std::int64_t Statement::runStep(std::size_t index, const BlockStep& step) {
  Session& s = *session_;
  // The slots are indexed like the steps, so each step keeps its own prepared handle.
  PreparedSlot& slot = entry_->slots[index];
  std::vector<Value> evaluated;
  std::int64_t changed = 0;
  if (!step.sql.empty()) {
    sqlite3_stmt* stmt = s.acquire(slot, diagnosticSql());
    // The guard returns the handle even when raise throws.
    struct Release {
      Session& s;
      PreparedSlot& slot;
      sqlite3_stmt* stmt;
      ~Release() { s.release(slot, stmt); }
    } guard{s, slot, stmt};
    // Only the parameters this step uses are bound; the rest of the statement's parameters are
    // absent from this handle and are ignored by bindSlot.
    for (int b : step.binds) bindSlot(stmt, b);
    int rc = sqlite3_step(stmt);
    // A Call step's SQL is a query expected to produce one row, which evaluates the argument
    // expressions.
    if (step.type == BlockStep::Type::Call) {
      if (rc != SQLITE_ROW) {
        sqlite3_reset(stmt);
        // No row at all is reported as SQLITE_ERROR, since SQLITE_DONE is not itself an error
        // code.
        s.raise(rc == SQLITE_DONE ? SQLITE_ERROR : rc, diagnosticSql());
      }
      const int count = sqlite3_column_count(stmt);
      evaluated.reserve(static_cast<std::size_t>(count));
      for (int c = 0; c < count; ++c) evaluated.push_back(readColumn(stmt, c, ColumnKind::Unknown));
      // A second step is expected to finish the query; any other result is raised below.
      rc = sqlite3_step(stmt);
    } else {
      while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) changed = sqlite3_changes64(s.handle());
    }
    if (rc != SQLITE_DONE) {
      sqlite3_reset(stmt);
      s.raise(rc, diagnosticSql(), step.sql);
    }
  }
  if (step.type != BlockStep::Type::Call) return changed;

  std::vector<ProcedureArgument> arguments;
  arguments.reserve(step.arguments.size());
  for (const auto& a : step.arguments) {
    ProcedureArgument arg;
    arg.name = a.name;
    // Each argument comes from a bound parameter, else an evaluated column, else a constant.
    if (a.bind >= 0) {
      // A bound '' reaches a routine as NULL, as it reaches a statement.
      const Value& bound = binds_[static_cast<std::size_t>(a.bind)];
      arg.value = bound.type() == ValueType::Text && bound.textValue().empty() ? Value() : bound;
      // The parameter name travels with the value.
      arg.bind = translation_->paramNames[static_cast<std::size_t>(a.bind)];
    } else if (a.evalColumn >= 0) {
      arg.value = evaluated[static_cast<std::size_t>(a.evalColumn)];
    } else {
      arg.value = a.constant;
    }
    arguments.push_back(std::move(arg));
  }
  RoutineContext context(s);
  (*step.procedure)(context, arguments);
  // Values the routine left in bound arguments are written back to binds_, where boundValue reads
  // them.
  for (std::size_t k = 0; k < step.arguments.size(); ++k) {
    const int b = step.arguments[k].bind;
    if (b >= 0) binds_[static_cast<std::size_t>(b)] = std::move(arguments[k].value);
  }
  // A procedure call counts no changed rows.
  return 0;
}

}  // namespace korva::db::sqlite
