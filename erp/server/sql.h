#pragma once

// Short statements that the server objects run on the caller's session.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/value.h"
#include "platform/db/driver.h"

namespace korva::erp::server {

using Binds = std::initializer_list<std::pair<std::string_view, Value>>;

// Prepares `sql` (Oracle dialect) and binds the values by parameter name (without the colon).
std::unique_ptr<db::DriverStatement> prepare(db::DriverConnection& connection, std::string_view sql,
                                             Binds binds = {});

// The first column of the first row; Null when there is no row.
Value selectValue(db::DriverConnection& connection, std::string_view sql, Binds binds = {});

bool rowExists(db::DriverConnection& connection, std::string_view sql, Binds binds = {});

// Runs a statement without rows; returns the rows affected.
std::int64_t execute(db::DriverConnection& connection, std::string_view sql, Binds binds = {});

// Whether the file holds a table or view of that name (as stored: "KORVA$ROLES").
bool tableExists(db::DriverConnection& connection, std::string_view name);

// Runs writes atomically: opens a transaction when the session has none and commits it in
// commit(); rolls it back when left without commit(). Inside the caller's transaction it does
// nothing, so the caller's commit or rollback decides.
class WriteScope {
 public:
  explicit WriteScope(db::DriverConnection& connection);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  void commit();

 private:
  db::DriverConnection& connection_;
  bool owner_ = false;
};

}  // namespace korva::erp::server
