/*
 * Helpers for the schema and demo tests. They open SQLite sessions on an in-memory database or on
 * a file, run SQL and collect the results as rows of Value, and read table names, view names and
 * column declarations from the SQLite catalogue. TempDatabase chooses a unique file path and
 * deletes that file and its side files when it is destroyed. rows, scalar and execute prepare a
 * new statement on each call, and objectNames builds on rows.
 */
#include "tests/erp/schema_support.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "erp/schema.h"

namespace korva::erp::testing {

std::unique_ptr<db::DriverConnection> openMemory(db::sqlite::SqliteDriver& driver) {
  // The schema's sequences are registered before connecting, so NEXTVAL works in the new session;
  // openFile does not register them.
  registerSequences(driver.registry());
  db::ConnectionParams params;
  params.database = ":memory:";
  params.user = "KORVA";
  return driver.connect(params);
}

std::unique_ptr<db::DriverConnection> openFile(db::Driver& driver, const std::string& path,
                                               const std::string& user,
                                               const std::string& password) {
  db::ConnectionParams params;
  params.database = path;
  params.user = user;
  params.password = password;
  return driver.connect(params);
}

Rows rows(db::DriverConnection& connection, const std::string& sql) {
  auto statement = connection.prepare(sql);
  Rows result;
  // The width is read once, and each row gets that many values in column order.
  const auto width = static_cast<int>(statement->columns().size());
  while (statement->next()) {
    std::vector<Value> row;
    for (int i = 0; i < width; ++i) row.push_back(statement->column(i));
    result.push_back(std::move(row));
  }
  return result;
}

Value scalar(db::DriverConnection& connection, const std::string& sql) {
  auto statement = connection.prepare(sql);
  // A query that matches no row yields an empty Value, not an error.
  return statement->next() ? statement->column(0) : Value();
}

void execute(db::DriverConnection& connection, const std::string& sql) {
  connection.prepare(sql)->execute();
}

std::set<std::string> objectNames(db::DriverConnection& connection, std::string_view type) {
  std::string sql = "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')";
  // An empty type keeps both kinds. Any other text is added as an extra equality filter, so only
  // "table" or "view" can match.
  if (!type.empty()) sql += " AND type = '" + std::string(type) + "'";
  std::set<std::string> names;
  for (const auto& row : rows(connection, sql)) names.insert(row[0].asText());
  return names;
}

std::vector<ColumnDefinition> tableColumns(db::DriverConnection& connection,
                                           const std::string& table) {
  // The table name is bound as a parameter, so a dotted name such as KORVA_VEN.PARAMETROS needs no
  // quoting; pk is nonzero for key columns.
  auto statement = connection.prepare("SELECT name, type, pk FROM pragma_table_info(:1)");
  statement->bind("1", Value(table));
  std::vector<ColumnDefinition> columns;
  while (statement->next()) {
    columns.push_back({statement->column(0).asText(), statement->column(1).asText(),
                       statement->column(2).asInteger() != 0});
  }
  return columns;
}

TempDatabase::TempDatabase() {
  // The process id and a process-wide counter keep paths apart across processes and across
  // instances, e.g. korva_schema_test_4321_0.db, then _1.db.
  static std::atomic<int> counter{0};
  path_ =
      (std::filesystem::temp_directory_path() / ("korva_schema_test_" + std::to_string(::getpid()) +
                                                 "_" + std::to_string(counter++) + ".db"))
          .string();
}

TempDatabase::~TempDatabase() {
  // Errors go to an ignored error_code, so the destructor never throws. SQLite's WAL,
  // shared-memory and journal files are removed as well.
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path_ + suffix, ignored);
  }
}

}  // namespace korva::erp::testing
