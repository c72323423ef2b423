#pragma once

// The engine's constraint and lock failures in the words the ERP's users know from the server:
// the Portuguese ORA- messages with the name of the constraint that refused the row. The names
// come from the file's own DDL (CONSTRAINT clauses and unique indexes), read when a failure needs
// them. Internal to the driver.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace korva::db::sqlite {

// The declared keys of the tables of one database file, read from its DDL.
class ConstraintCatalog {
 public:
  struct Key {
    std::string name;  // as declared; empty for an unnamed key
    std::vector<std::string> columns;
  };
  struct ForeignKey {
    std::string name;
    std::string table;      // the child table, upper case
    std::string parent;     // upper case
    bool cascades = false;  // ON DELETE CASCADE / SET NULL: a parent delete never fails on it
  };

  // Reads the DDL again when the file's schema changed since the last reading; a failure to
  // read leaves the catalogue empty (the messages then go without a name).
  void refresh(sqlite3* db);

  // The unique key of `table` over exactly `columns` (any order); nullptr when none is known.
  const Key* uniqueKey(std::string_view table, const std::vector<std::string>& columns) const;
  // Foreign keys whose child is `table`, and those whose parent is `table`.
  std::vector<const ForeignKey*> foreignKeysOf(std::string_view table) const;
  std::vector<const ForeignKey*> foreignKeysTo(std::string_view table) const;

  // Adds what one CREATE TABLE or CREATE UNIQUE INDEX statement declares.
  void addDefinition(std::string_view ddl);

 private:
  std::map<std::string, std::vector<Key>, std::less<>> keys_;  // by table, upper case
  std::vector<ForeignKey> foreignKeys_;
  int schemaVersion_ = -1;
};

// The ERP database's message for a failure of the engine with this extended result code, or
// nullopt for failures that have none (they keep the engine's text). `engineMessage` is the
// engine's own text (it names table and columns of unique and not-null failures); `engineSql`
// the engine statement that failed, when known (it tells insert, update and delete apart).
std::optional<std::string> oracleMessage(int extendedCode, std::string_view engineMessage,
                                         std::string_view engineSql,
                                         const ConstraintCatalog& catalog);

// Whether a failure with this code needs the catalogue (so that lock failures read nothing).
bool needsConstraintCatalog(int extendedCode);

// "OWNER.NAME" of a declared object of `table` ("KORVA_VEN.PARAMETROS"): the table's schema as
// owner; an index name that carries the schema to stay unique in the file loses it.
std::string qualifiedObjectName(std::string_view table, std::string_view name);

}  // namespace korva::db::sqlite
