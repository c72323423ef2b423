#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace korva::db {

// The column kinds a driver reports, as the server describes them. The connection's
// type-mapping rules turn them into the field types the program sees.
enum class ColumnKind {
  Unknown,  // no declared type (an expression): the value's own type decides
  Number,   // NUMBER(p,s); an unconstrained NUMBER reports precision 0 and scale -127
  Text,     // VARCHAR2(n), CHAR(n): size n
  Date,     // DATE
  Clob,
  Blob,
};

struct ColumnInfo {
  std::string name;          // as the statement names it (alias or column), upper case
  ColumnKind kind = ColumnKind::Unknown;
  int precision = 0;
  int scale = 0;
  int size = 0;              // text columns: declared length
  std::string declaredType;  // as written in the DDL, for diagnostics
};

struct ConnectionParams {
  std::string database;  // engine-specific: a file path (or ":memory:") for the embedded engine
  std::string user;
  std::string password;
  std::map<std::string, std::string> settings;  // free-form ("DEFAULT COMPANY", ...)
};

// One prepared statement. Values come back typed by the column kind: Date columns as
// DateTime, numbers as Integer or Float as stored, texts as Text, LOBs as Text/Blob.
class DriverStatement {
 public:
  virtual ~DriverStatement() = default;

  // Parameter names in order of first appearance, without the colon (":1" gives "1").
  virtual const std::vector<std::string>& parameterNames() const = 0;
  virtual void bind(std::string_view name, const Value& value) = 0;
  // After execution of a block, the value a routine wrote back into a bound parameter.
  virtual Value boundValue(std::string_view name) const = 0;

  virtual bool returnsRows() const = 0;
  virtual const std::vector<ColumnInfo>& columns() const = 0;

  // Starts execution on the first call; true while a row is available.
  virtual bool next() = 0;
  virtual Value column(int index) const = 0;
  // Runs a statement that returns no rows (DML, DDL, blocks); returns rows affected.
  virtual std::int64_t execute() = 0;
  // Makes the statement ready to run again with the same or new bindings.
  virtual void reset() = 0;
};

class DriverConnection {
 public:
  virtual ~DriverConnection() = default;

  virtual std::unique_ptr<DriverStatement> prepare(std::string_view sql) = 0;

  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // True to the engine: a COMMIT run inside a block ends the transaction here too.
  virtual bool inTransaction() const = 0;

  virtual std::string userName() const = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;
  virtual std::string name() const = 0;
  // Opens a session; throws DatabaseError (for example on a wrong user or password).
  virtual std::unique_ptr<DriverConnection> connect(const ConnectionParams& params) = 0;
};

}  // namespace korva::db
