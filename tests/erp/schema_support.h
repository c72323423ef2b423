#pragma once

// Small helpers of the schema and demo tests: engines on an in-memory or file database and
// reads of the engine's catalogue.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/driver.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::erp::testing {

// A session on a new in-memory database of an engine with the schema's sequences.
std::unique_ptr<db::DriverConnection> openMemory(db::sqlite::SqliteDriver& driver);
// A session on a database file, as the given user (the engine decides whether it checks it).
std::unique_ptr<db::DriverConnection> openFile(db::Driver& driver, const std::string& path,
                                               const std::string& user = "KORVA",
                                               const std::string& password = "");

using Rows = std::vector<std::vector<Value>>;
Rows rows(db::DriverConnection& connection, const std::string& sql);
Value scalar(db::DriverConnection& connection, const std::string& sql);
void execute(db::DriverConnection& connection, const std::string& sql);

// Tables and views ("table" or "view" to restrict), as stored: "KORVA_VEN.PARAMETROS".
std::set<std::string> objectNames(db::DriverConnection& connection, std::string_view type = {});

struct ColumnDefinition {
  std::string name;
  std::string type;  // declared type
  bool primaryKey = false;
};
std::vector<ColumnDefinition> tableColumns(db::DriverConnection& connection,
                                           const std::string& table);

// A temporary database path, removed with its side files when the object goes.
class TempDatabase {
 public:
  TempDatabase();
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace korva::erp::testing
