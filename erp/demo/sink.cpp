/*
 * Writes the demo rows through one of two sinks, either raw SQLite on a file or a driver
 * connection, and each sink batches its rows in transactions. Each sink opens a transaction when
 * it is built, `checkpoint` commits it and opens the next, and `finish` commits the last one. An
 * `Inserter` builds its INSERT text once, prepares it through the sink, and checks the value count
 * of each row before the sink statement binds and runs it. If a load stops early, the destructors
 * clean up: the file sink closes without committing, and the engine sink rolls back.
 */
#include "erp/demo/sink.h"

#include <sqlite3.h>

#include "platform/core/errors.h"

namespace korva::erp::demo {

namespace {

// Reads the message and extended code from the connection, so it must run while `db` is still
// open.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw DatabaseError(what + ": " + sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

class FileStatement : public SinkStatement {
 public:
  FileStatement(sqlite3* db, const std::string& sql) : db_(db) {
    // The persistent flag tells SQLite that the statement will be reused for many rows, and the
    // error text keeps only the first 80 characters of the SQL.
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
      fail(db, "Preparing \"" + sql.substr(0, 80) + "\"");
    }
  }
  ~FileStatement() override { sqlite3_finalize(statement_); }

  // Value i is bound to index i+1, which matches the order in which `insertSql` wrote :1, :2 and
  // so on. The reset comes before the result check so that the statement is ready again even after
  // a failed step.
  void run(std::span<const Value> values) override {
    for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
    const int rc = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE) fail(db_, "Writing a demo row");
  }

 private:
  void bind(int index, const Value& value) {
    switch (value.type()) {
      case ValueType::Null:
        sqlite3_bind_null(statement_, index);
        break;
      case ValueType::Integer:
        sqlite3_bind_int64(statement_, index, value.integerValue());
        break;
      case ValueType::Float:
        sqlite3_bind_double(statement_, index, value.floatValue());
        break;
      case ValueType::DateTime:
        // The engine keeps dates as days since 1899-12-30, as the driver writes them.
        sqlite3_bind_double(statement_, index, value.dateTimeValue().days);
        break;
      case ValueType::Text: {
        const std::string& text = value.textValue();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text before this call returns.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        break;
      }
      case ValueType::Blob: {
        const Blob& blob = value.asBlob();
        sqlite3_bind_blob(statement_, index, blob.data(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
        break;
      }
    }
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class EngineStatement : public SinkStatement {
 public:
  // The parameter names come from the prepared statement, and value i is bound to the i-th name.
  EngineStatement(db::DriverConnection& connection, const std::string& sql)
      : statement_(connection.prepare(sql)), names_(statement_->parameterNames()) {}

  void run(std::span<const Value> values) override {
    if (values.size() != names_.size()) {
      throw Error("Demo row with " + std::to_string(values.size()) + " values for " +
                  std::to_string(names_.size()) + " parameters");
    }
    for (std::size_t i = 0; i < values.size(); ++i) statement_->bind(names_[i], values[i]);
    statement_->execute();
    statement_->reset();
  }

 private:
  std::unique_ptr<db::DriverStatement> statement_;
  std::vector<std::string> names_;
};

std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// With table T, columns {A, B} and no key, this gives INSERT INTO "T" (A, B) VALUES (:1, :2). With
// key K and sequence S, it gives INSERT INTO "T" (K, A, B) VALUES (S.NEXTVAL, :1, :2). The
// numbering of the binds starts at 1 either way.
std::string insertSql(std::string_view table, std::string_view keyColumn, std::string_view sequence,
                      std::span<const std::string> columns) {
  std::string sql = "INSERT INTO " + quoted(table) + " (";
  std::string values;
  if (!keyColumn.empty()) {
    sql += keyColumn;
    values += std::string(sequence) + ".NEXTVAL";
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A comma goes before every column except the first one written, and the key, when present,
    // counts as that first one.
    if (!keyColumn.empty() || i > 0) {
      sql += ", ";
      values += ", ";
    }
    sql += columns[i];
    values += ":" + std::to_string(i + 1);
  }
  return sql + ") VALUES (" + values + ")";
}

std::vector<std::string> toStrings(std::initializer_list<std::string_view> columns) {
  return {columns.begin(), columns.end()};
}

}  // namespace

FileSink::FileSink(const std::string& path) {
  // Without the create flag the file must already exist. On failure `db_` is null only when SQLite
  // ran out of memory.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("Opening " + path + ": " + message);
  }
  // Bulk load only: the file is new and is deleted when the load fails.
  exec("PRAGMA locking_mode = EXCLUSIVE");
  exec("PRAGMA journal_mode = OFF");
  exec("PRAGMA synchronous = OFF");
  exec("PRAGMA cache_size = -65536");
  exec("PRAGMA temp_store = MEMORY");
  // Opens the first batch, which `checkpoint` and `finish` later commit.
  exec("BEGIN");
}

FileSink::~FileSink() {
  if (db_) sqlite3_close(db_);  // an unfinished load: the caller removes the file
}

void FileSink::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Prefers the message from `sqlite3_exec` and falls back to the connection's message when it
    // gives none.
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw DatabaseError(std::string(sql) + ": " + message);
  }
}

std::unique_ptr<SinkStatement> FileSink::prepare(const std::string& sql) {
  return std::make_unique<FileStatement>(db_, sql);
}

void FileSink::checkpoint() {
  exec("COMMIT");
  exec("BEGIN");
}

void FileSink::finish() {
  // The commit comes first because SQLite does not change the journal mode inside a transaction.
  exec("COMMIT");
  exec("PRAGMA locking_mode = NORMAL");
  exec("PRAGMA journal_mode = WAL");
  if (sqlite3_close(db_) != SQLITE_OK) fail(db_, "Closing the demo database");
  // Cleared so that the destructor does not close the file a second time.
  db_ = nullptr;
}

EngineSink::EngineSink(db::DriverConnection& connection) : connection_(connection) {
  connection_.begin();
}

EngineSink::~EngineSink() {
  // A transaction is still open only if the load did not reach a commit. Errors are swallowed here
  // because this is a destructor.
  if (connection_.inTransaction()) {
    try {
      connection_.rollback();
    } catch (...) {
      // the error that interrupted the load is what the caller reports
    }
  }
}

std::unique_ptr<SinkStatement> EngineSink::prepare(const std::string& sql) {
  return std::make_unique<EngineStatement>(connection_, sql);
}

void EngineSink::checkpoint() {
  connection_.commit();
  connection_.begin();
}

void EngineSink::finish() {
  connection_.commit();
}

Inserter::Inserter(Sink& sink, std::string_view table,
                   std::initializer_list<std::string_view> columns)
    : Inserter(sink, table, toStrings(columns)) {}

// No key column is used here, so this constructor works with either sink.
Inserter::Inserter(Sink& sink, std::string_view table, std::span<const std::string> columns)
    : statement_(sink.prepare(insertSql(table, {}, {}, columns))),
      columns_(columns.size()),
      table_(table) {}

Inserter::Inserter(Sink& sink, std::string_view table, std::string_view keyColumn,
                   std::string_view sequence, std::initializer_list<std::string_view> columns)
    : columns_(columns.size()), table_(table) {
  // The check runs before the prepare, so a file sink never sees SQL that contains NEXTVAL.
  if (!sink.hasSequences()) {
    throw Error("Rows of " + table_ + " take their keys from " + std::string(sequence) +
                " and must be written through the engine");
  }
  statement_ = sink.prepare(insertSql(table, keyColumn, sequence, toStrings(columns)));
}

void Inserter::row(std::initializer_list<Value> values) {
  row(std::span<const Value>(values.begin(), values.size()));
}

void Inserter::row(std::span<const Value> values) {
  if (values.size() != columns_) {
    throw Error("Demo row of " + table_ + " with " + std::to_string(values.size()) +
                " values for " + std::to_string(columns_) + " columns");
  }
  statement_->run(values);
  // Counts only the rows whose statement ran without throwing.
  ++rows_;
}

}  // namespace korva::erp::demo
