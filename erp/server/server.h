#pragma once

// The server objects of the embedded ERP database: the routines, sequences and hooks that the
// ERP's Oracle database holds, registered with an engine by their Oracle names.

#include <memory>
#include <string>

#include "platform/db/sqlite/registry.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::erp {

// Registers every server object with an engine, before its first connection: the company and
// rights package KORVA.PKG_KORVA, KORVA.PERMISSAO_EMPRESA, KORVA.SET_NLS_PARAMETERS, the hour and
// document functions, the job packages, the account and credit packages, the stand-ins of the
// processes the jobs run, the schema's sequences, the login check and the role check.
void registerServerObjects(db::sqlite::RoutineRegistry& registry);

// An engine with every server object registered.
std::shared_ptr<db::sqlite::SqliteDriver> makeEngine(db::sqlite::SqliteOptions options = {});

// Shifts the engine clock (SYSDATE) of a database file by `seconds` against the machine's clock:
// negative for a server clock behind, 0 to clear (korva-host --clock-offset FILE SECONDS).
// Throws korva::Error for a missing file or an offset that is not a finite number of at most
// 100 years.
void setClockOffset(const std::string& path, double seconds);

}  // namespace korva::erp
