/*
 * Presents the procedure names held by a RoutineRegistry as a read-only virtual table.
 * registerProcedureCatalogue installs the module with the registry as client data;
 * catalogueConnect stores that pointer in its Table. Every scan runs catalogueFilter, which
 * snapshots procedureNames() into the cursor as split rows, and the Next, Eof, Column and Rowid
 * callbacks walk that vector by index. An empty name part is reported as NULL.
 */
#include "platform/db/sqlite/procedure_catalogue.h"

#include <sqlite3.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/sqlite/registry.h"

namespace korva::db::sqlite {

namespace {

// OWNER, OBJECT_NAME, PROCEDURE_NAME; a missing part is NULL.
using Row = std::array<std::string, 3>;

// A registered name is written as the SQL qualifies it: SCHEMA.PACKAGE.ROUTINE has all three
// parts, SCHEMA.ROUTINE is a stand-alone procedure (no PROCEDURE_NAME), a bare name has neither
// owner nor procedure part.
Row splitName(const std::string& name) {
  // Splits on every dot: "APP.PKG.RUN" gives {APP, PKG, RUN}, "APP.RUN" gives {APP, RUN, ""},
  // "RUN" gives {"", RUN, ""}, and "A.B.C.D" gives {A, B, "C.D"}.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
    parts.push_back(name.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(name.substr(start));
  if (parts.size() == 1) return {"", parts[0], ""};
  if (parts.size() == 2) return {parts[0], parts[1], ""};
  // More than three parts does not occur; keep the whole rest as the procedure name.
  std::string rest = parts[2];
  for (std::size_t i = 3; i < parts.size(); ++i) rest += "." + parts[i];
  return {parts[0], parts[1], rest};
}

// base is the first member so the sqlite3_vtab pointer handed to the engine can be cast back to
// Table; Cursor follows the same rule.
struct Table {
  sqlite3_vtab base{};
  const RoutineRegistry* registry = nullptr;
};

struct Cursor {
  sqlite3_vtab_cursor base{};
  std::vector<Row> rows;
  std::size_t index = 0;
};

// The registry pointer arrives as the module's client data. Table is allocated with nothrow so a
// failed allocation becomes SQLITE_NOMEM rather than an exception inside a C callback.
int catalogueConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
  const int rc =
      sqlite3_declare_vtab(db,
                           "CREATE TABLE x(OWNER VARCHAR2(128), OBJECT_NAME VARCHAR2(128), "
                           "PROCEDURE_NAME VARCHAR2(128))");
  if (rc != SQLITE_OK) return rc;
  auto* table = new (std::nothrow) Table;
  if (table == nullptr) return SQLITE_NOMEM;
  table->registry = static_cast<const RoutineRegistry*>(aux);
  *out = &table->base;
  return SQLITE_OK;
}

int catalogueDisconnect(sqlite3_vtab* vtab) {
  delete reinterpret_cast<Table*>(vtab);
  return SQLITE_OK;
}

// A few dozen rows: a full scan is all the engine needs; it filters the rows itself.
int catalogueBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  info->estimatedCost = 100;
  info->estimatedRows = 100;
  return SQLITE_OK;
}

int catalogueOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  auto* cursor = new (std::nothrow) Cursor;
  if (cursor == nullptr) return SQLITE_NOMEM;
  *out = &cursor->base;
  return SQLITE_OK;
}

int catalogueClose(sqlite3_vtab_cursor* base) {
  delete reinterpret_cast<Cursor*>(base);
  return SQLITE_OK;
}

// The rows are rebuilt on each scan, so they show the registry as it is at that moment. Any
// exception while copying is reported as SQLITE_NOMEM.
int catalogueFilter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
  auto* cursor = reinterpret_cast<Cursor*>(base);
  const auto* table = reinterpret_cast<const Table*>(base->pVtab);
  try {
    cursor->rows.clear();
    for (const std::string& name : table->registry->procedureNames()) {
      cursor->rows.push_back(splitName(name));
    }
  } catch (...) {
    return SQLITE_NOMEM;
  }
  cursor->index = 0;
  return SQLITE_OK;
}

int catalogueNext(sqlite3_vtab_cursor* base) {
  ++reinterpret_cast<Cursor*>(base)->index;
  return SQLITE_OK;
}

int catalogueEof(sqlite3_vtab_cursor* base) {
  const auto* cursor = reinterpret_cast<const Cursor*>(base);
  return cursor->index >= cursor->rows.size();
}

// index follows the declared column order OWNER, OBJECT_NAME, PROCEDURE_NAME, which matches the
// order of Row.
int catalogueColumn(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
  const auto* cursor = reinterpret_cast<const Cursor*>(base);
  const std::string& text = cursor->rows[cursor->index][static_cast<std::size_t>(index)];
  if (text.empty()) {
    sqlite3_result_null(context);
  } else {
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return SQLITE_OK;
}

// The rowid is the position in this scan's snapshot and is not stable across scans.
int catalogueRowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
  *out = static_cast<sqlite3_int64>(reinterpret_cast<const Cursor*>(base)->index);
  return SQLITE_OK;
}

// With xCreate null the table is eponymous-only: it exists under the module's name in every
// session. Without xUpdate it cannot be written.
sqlite3_module makeModule() {
  sqlite3_module module{};
  module.iVersion = 1;
  module.xCreate = nullptr;  // eponymous only: no CREATE VIRTUAL TABLE
  module.xConnect = catalogueConnect;
  module.xBestIndex = catalogueBestIndex;
  module.xDisconnect = catalogueDisconnect;
  module.xDestroy = catalogueDisconnect;
  module.xOpen = catalogueOpen;
  module.xClose = catalogueClose;
  module.xFilter = catalogueFilter;
  module.xNext = catalogueNext;
  module.xEof = catalogueEof;
  module.xColumn = catalogueColumn;
  module.xRowid = catalogueRowid;
  return module;
}

}  // namespace

void registerProcedureCatalogue(sqlite3* db, const RoutineRegistry& registry) {
  // The engine keeps a pointer to the module rather than a copy, so it is static; no destructor is
  // given because the registry is not owned here.
  static const sqlite3_module module = makeModule();
  const int rc = sqlite3_create_module_v2(db, kProcedureCatalogue, &module,
                                          const_cast<RoutineRegistry*>(&registry), nullptr);
  if (rc != SQLITE_OK) {
    throw DatabaseError(std::string("Não foi possível registrar o catálogo de procedimentos: ") +
                            sqlite3_errmsg(db),
                        rc);
  }
}

}  // namespace korva::db::sqlite
