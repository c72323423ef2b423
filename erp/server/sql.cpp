/*
 * Small statement helpers over a driver connection, all built on prepare. Also WriteScope, which
 * owns a transaction only when it was the one to open it.
 */
#include "erp/server/sql.h"

namespace korva::erp::server {

std::unique_ptr<db::DriverStatement> prepare(db::DriverConnection& connection, std::string_view sql,
                                             Binds binds) {
  auto statement = connection.prepare(sql);
  for (const auto& [name, value] : binds) statement->bind(name, value);
  return statement;
}

Value selectValue(db::DriverConnection& connection, std::string_view sql, Binds binds) {
  auto statement = prepare(connection, sql, binds);
  // Only the first row is fetched; any further rows are ignored.
  return statement->next() ? statement->column(0) : Value();
}

bool rowExists(db::DriverConnection& connection, std::string_view sql, Binds binds) {
  // True when the statement yields at least one row; only one fetch is made.
  return prepare(connection, sql, binds)->next();
}

std::int64_t execute(db::DriverConnection& connection, std::string_view sql, Binds binds) {
  return prepare(connection, sql, binds)->execute();
}

bool tableExists(db::DriverConnection& connection, std::string_view name) {
  return rowExists(connection,
                   "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = :name",
                   {{"name", Value(name)}});
}

WriteScope::WriteScope(db::DriverConnection& connection) : connection_(connection) {
  if (!connection_.inTransaction()) {
    connection_.begin();
    owner_ = true;
  }
}

WriteScope::~WriteScope() {
  // Nothing happens after commit(), or when this scope joined a transaction it did not open.
  if (owner_ && connection_.inTransaction()) {
    try {
      connection_.rollback();
    } catch (...) {
      // the error that left the scope matters more than a failed rollback
    }
  }
}

void WriteScope::commit() {
  // If the driver's commit throws, owner_ stays true and the destructor rolls the transaction
  // back.
  if (owner_ && connection_.inTransaction()) connection_.commit();
  owner_ = false;
}

}  // namespace korva::erp::server
