/*
 * Stands in for a database driver in tests. FakeDriver hands out FakeConnections that all share
 * one FakeDatabase, and each FakeStatement prepared on them looks up its SQL text in
 * FakeDatabase::results to decide whether it yields rows. A query records its SQL and bindings in
 * opened when it is first read, any other statement records them in executed, and transaction
 * calls append to transactions, so a test can inspect what the code under test sent. Tests also
 * script rows affected, OUT values and the session user on the shared FakeDatabase.
 */
#pragma once

// A scripted driver for tests of the data-access layer's own logic: SELECT results are set up
// per statement text, every other statement is recorded with its bindings.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/driver.h"
#include "platform/db/params.h"

namespace korva::db::testing {

// State shared by the driver, every connection and every statement through one shared_ptr. Set up
// results before preparing a statement, since the lookup happens only in the statement's
// constructor.
struct FakeDatabase {
  struct Result {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Value>> rows;
  };
  struct Execution {
    std::string sql;
    std::map<std::string, Value> binds;
  };

  // Keyed by the exact SQL text. A statement whose text matches a key character for character
  // returns rows, and any other statement counts as one that returns none.
  std::map<std::string, Result> results;
  std::vector<Execution> executed;        // statements run by execute(), in order
  std::vector<Execution> opened;          // queries run by next(), in order
  std::vector<std::string> transactions;  // "BEGIN", "COMMIT", "ROLLBACK"
  // Rows affected by an execution (default 1); may throw to simulate a server error.
  std::function<std::int64_t(const Execution&)> onExecute;
  // Written back into a bound parameter after execute (a block's OUT parameter).
  std::map<std::string, Value> outValues;
  // begin sets this and a second begin while it is set throws. commit and rollback clear it.
  bool inTransaction = false;
  // Raised in FakeStatement's constructor and lowered in its destructor, so zero after a call
  // means every statement prepared during it was destroyed.
  int liveStatements = 0;
  int connects = 0;
  std::string user = "TESTE";
};

class FakeStatement : public DriverStatement {
 public:
  FakeStatement(std::shared_ptr<FakeDatabase> db, std::string sql)
      : db_(std::move(db)), sql_(std::move(sql)), names_(parseParameterNames(sql_)) {
    ++db_->liveStatements;
    // The pointer stays valid while the map entry exists, because std::map does not move its nodes
    // when other keys are inserted.
    auto it = db_->results.find(sql_);
    if (it != db_->results.end()) result_ = &it->second;
  }
  ~FakeStatement() override { --db_->liveStatements; }

  const std::vector<std::string>& parameterNames() const override { return names_; }
  void bind(std::string_view name, const Value& value) override {
    binds_[std::string(name)] = value;
  }
  // An OUT value scripted under the same name, matched exactly, wins over what was bound. A name
  // never bound gives a default Value.
  Value boundValue(std::string_view name) const override {
    auto out = db_->outValues.find(std::string(name));
    if (out != db_->outValues.end()) return out->second;
    auto it = binds_.find(std::string(name));
    return it == binds_.end() ? Value() : it->second;
  }
  bool returnsRows() const override { return result_ != nullptr; }
  const std::vector<ColumnInfo>& columns() const override {
    static const std::vector<ColumnInfo> none;
    return result_ ? result_->columns : none;
  }
  bool next() override {
    if (!result_) throw DatabaseError("não é uma consulta: " + sql_);
    // row_ is -1 after construction or reset, so only the first call records the query, with the
    // bindings as they are at that moment. With two rows, the calls return true, then true, then
    // false.
    if (row_ < 0) db_->opened.push_back({sql_, binds_});
    ++row_;
    return row_ < static_cast<int>(result_->rows.size());
  }
  // Meant for use after next() returned true. at() throws std::out_of_range past the last row or
  // column.
  Value column(int index) const override { return result_->rows.at(row_).at(index); }
  // The bindings are copied into executed before onExecute runs, so the entry is kept even when
  // onExecute throws.
  std::int64_t execute() override {
    FakeDatabase::Execution e{sql_, binds_};
    db_->executed.push_back(e);
    return db_->onExecute ? db_->onExecute(e) : 1;
  }
  // The next call to next() records the query again and starts over from the first row.
  void reset() override { row_ = -1; }

 private:
  std::shared_ptr<FakeDatabase> db_;
  std::string sql_;
  std::vector<std::string> names_;
  std::map<std::string, Value> binds_;
  const FakeDatabase::Result* result_ = nullptr;
  int row_ = -1;
};

class FakeConnection : public DriverConnection {
 public:
  explicit FakeConnection(std::shared_ptr<FakeDatabase> db) : db_(std::move(db)) {}
  std::unique_ptr<DriverStatement> prepare(std::string_view sql) override {
    return std::make_unique<FakeStatement>(db_, std::string(sql));
  }
  void begin() override {
    if (db_->inTransaction) throw DatabaseError("transação já aberta");
    db_->inTransaction = true;
    db_->transactions.push_back("BEGIN");
  }
  void commit() override {
    db_->inTransaction = false;
    db_->transactions.push_back("COMMIT");
  }
  void rollback() override {
    db_->inTransaction = false;
    db_->transactions.push_back("ROLLBACK");
  }
  bool inTransaction() const override { return db_->inTransaction; }
  std::string userName() const override { return db_->user; }

 private:
  std::shared_ptr<FakeDatabase> db_;
};

class FakeDriver : public Driver {
 public:
  std::shared_ptr<FakeDatabase> db = std::make_shared<FakeDatabase>();
  ConnectionParams lastParams;
  std::string name() const override { return "fake"; }
  std::unique_ptr<DriverConnection> connect(const ConnectionParams& params) override {
    lastParams = params;
    // The password "errada" is the scripted way to fail with code 1017. lastParams is stored
    // before the check, so a failed attempt is still visible, and connects counts only successes.
    if (params.password == "errada") throw DatabaseError("senha inválida", 1017);
    ++db->connects;
    return std::make_unique<FakeConnection>(db);
  }
};

// Builders for scripted result columns. Every value not passed is zero or empty.
inline ColumnInfo number(std::string name, int precision, int scale) {
  return {std::move(name), ColumnKind::Number, precision, scale, 0, ""};
}
inline ColumnInfo text(std::string name, int size = 40) {
  return {std::move(name), ColumnKind::Text, 0, 0, size, ""};
}
inline ColumnInfo column(std::string name, ColumnKind kind) {
  return {std::move(name), kind, 0, 0, 0, ""};
}

}  // namespace korva::db::testing
