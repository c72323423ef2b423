#pragma once

// Where the demo generator writes its rows: straight into the SQLite file for the bulk load, or
// through an engine connection (in-memory databases, rows keyed by the engine's sequences).

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/driver.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korva::erp::demo {

// One prepared statement with the positional binds :1, :2, ... run once per row.
class SinkStatement {
 public:
  virtual ~SinkStatement() = default;
  virtual void run(std::span<const Value> values) = 0;
};

class Sink {
 public:
  virtual ~Sink() = default;
  virtual std::unique_ptr<SinkStatement> prepare(const std::string& sql) = 0;
  // Ends the current batch (commit) and starts the next one.
  virtual void checkpoint() = 0;
  // Whether `NAME.NEXTVAL` can be written in a statement (only through the engine).
  virtual bool hasSequences() const = 0;
};

// Writes to a database file with the raw SQLite API, in large transactions, with the journal
// and synchronous writes off for the duration (the file is new; a failed load is deleted).
class FileSink : public Sink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  std::unique_ptr<SinkStatement> prepare(const std::string& sql) override;
  void checkpoint() override;
  bool hasSequences() const override { return false; }
  // Commits, restores write-ahead logging and closes the file.
  void finish();

 private:
  void exec(const char* sql);
  sqlite3* db_ = nullptr;
};

// Writes through an engine connection, one transaction per batch.
class EngineSink : public Sink {
 public:
  explicit EngineSink(db::DriverConnection& connection);
  ~EngineSink() override;
  std::unique_ptr<SinkStatement> prepare(const std::string& sql) override;
  void checkpoint() override;
  bool hasSequences() const override { return true; }
  void finish();

 private:
  db::DriverConnection& connection_;
};

// INSERT INTO "table" (columns...) VALUES (:1, ...), prepared once. A key column filled from a
// sequence is written as `SEQUENCE.NEXTVAL` (engine sinks only).
class Inserter {
 public:
  Inserter(Sink& sink, std::string_view table, std::initializer_list<std::string_view> columns);
  Inserter(Sink& sink, std::string_view table, std::string_view keyColumn,
           std::string_view sequence, std::initializer_list<std::string_view> columns);
  Inserter(Sink& sink, std::string_view table, std::span<const std::string> columns);

  void row(std::initializer_list<Value> values);
  void row(std::span<const Value> values);
  std::size_t rows() const { return rows_; }

 private:
  std::unique_ptr<SinkStatement> statement_;
  std::size_t columns_ = 0;
  std::size_t rows_ = 0;
  std::string table_;
};

}  // namespace korva::erp::demo
