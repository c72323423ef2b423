#pragma once

// The registered procedures as a read-only table of every session: "KORVA$PROCEDURES" (OWNER,
// OBJECT_NAME, PROCEDURE_NAME). The dictionary views of the database read it, so that what they
// list is always what the engine can call, without a copy that could go stale.

struct sqlite3;

namespace korva::db::sqlite {

class RoutineRegistry;

inline constexpr const char* kProcedureCatalogue = "KORVA$PROCEDURES";

// Makes the table available on `db`; the registry must outlive the handle. Throws DatabaseError.
void registerProcedureCatalogue(sqlite3* db, const RoutineRegistry& registry);

}  // namespace korva::db::sqlite
