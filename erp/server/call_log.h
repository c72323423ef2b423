#pragma once

// The log of calls of the routines whose real work lies outside this database.

#include <string_view>

#include "platform/db/sqlite/registry.h"

namespace korva::erp::server {

// Adds a row to "KORVA$CALL_LOG" with the engine clock, the session user and company, in the
// caller's transaction: a call that is rolled back leaves no row, as its work would not stay.
void logCall(db::sqlite::RoutineContext& context, std::string_view routine,
             std::string_view arguments);

}  // namespace korva::erp::server
