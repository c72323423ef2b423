#pragma once

// The schema of the embedded ERP database: every table and view the module touches, kept as
// .sql scripts (erp/schema/*.sql, erp/server/*.sql) that the build embeds into the library.
// Creation is versioned: a row of "KORVA$SCHEMA_VERSION" records the version and a fingerprint of
// the scripts that made the file, so that a file of another build is upgraded or refused with a
// clear message instead of being misread.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/driver.h"

namespace korva::db::sqlite {
class RoutineRegistry;
}

namespace korva::erp {

// Version of the schema this build creates. Raise it together with a Migration from the
// previous version whenever files made by earlier builds must stay usable.
inline constexpr int kSchemaVersion = 3;

struct SqlScript {
  std::string name;  // path under erp/, e.g. "schema/korva_ven.sql"
  std::string text;  // statements separated by ';'
};

// Brings a file of version `fromVersion` to `fromVersion + 1`.
struct Migration {
  int fromVersion = 0;
  std::vector<std::string> statements;
};

struct SchemaDefinition {
  int version = kSchemaVersion;
  std::vector<SqlScript> scripts;  // run in this order by createSchema
  std::vector<Migration> migrations;

  // Identifies the statements of the scripts (comments and layout do not count).
  std::string fingerprint() const;
};

// The schema of this build: the embedded scripts and the known migrations.
const SchemaDefinition& currentSchema();

enum class SchemaState {
  Empty,    // no table of ours: createSchema may run
  Current,  // made by this schema
  Older,    // an earlier version; upgradable when `upgradable` is true
  Newer,    // a later version: refused
  Altered,  // same version, other statements (another build of the same version): refused
  Foreign,  // tables without a version row: not an ERP database of this module
};

struct SchemaStatus {
  SchemaState state = SchemaState::Empty;
  int fileVersion = 0;      // 0 when the file has no version row
  bool upgradable = false;  // Older and a migration chain reaches the current version
  std::string message;      // Portuguese, for the user; empty for Empty and Current
};

// Reads the state of the database behind `connection` without changing it.
SchemaStatus checkSchema(db::DriverConnection& connection,
                         const SchemaDefinition& schema = currentSchema());

// The version recorded in the database; 0 when there is none.
int schemaVersion(db::DriverConnection& connection);

// Creates every object of `schema` in an empty database, in one transaction. Throws
// korva::Error when the database is not empty; a failing statement rolls everything back and
// throws DatabaseError naming its script.
void createSchema(db::DriverConnection& connection,
                  const SchemaDefinition& schema = currentSchema());

// Makes sure the database can be used by this build: nothing for a current one, the migrations
// for an older upgradable one (in one transaction). Every other state throws DatabaseError with
// the status message (an empty database too: it has no schema to use).
void openSchema(db::DriverConnection& connection, const SchemaDefinition& schema = currentSchema());

// Splits a script into its statements: ';' ends a statement outside strings, quoted names and
// comments. Comments are kept in the statement text; empty statements are dropped.
std::vector<std::string> splitStatements(std::string_view script);

// A sequence that gives the keys of a table (`name.NEXTVAL`).
struct SequenceKey {
  std::string_view sequence;  // as the SQL names it, upper case: "KORVA_VEN.SQ_..."
  std::string_view table;     // "KORVA_VEN.PARAMETROS_OBS_CERTIFICADO"
  std::string_view keyColumn;
};

// Every sequence of the schema with the table column it keys.
std::span<const SequenceKey> schemaSequences();

// The change log of the DANFE text: the statements that create its triggers (those of the
// schema's scripts) and set its sequence past the keys the log holds. A bulk load of earlier
// history drops the triggers (dropChangeLog) and runs these afterwards.
std::vector<std::string> changeLogStatements();
std::vector<std::string> dropChangeLogStatements();

// Registers the schema's sequences with an engine (before its first connection).
void registerSequences(db::sqlite::RoutineRegistry& registry);

}  // namespace korva::erp
