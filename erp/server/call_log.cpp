/*
 * Writes one KORVA$CALL_LOG row per routine call through the routine context's connection, so the
 * row shares the caller's transaction. An empty argument text is stored as NULL, and the company
 * comes from the session state under kCompanyState.
 */
#include "erp/server/call_log.h"

#include "erp/server/registration.h"
#include "erp/server/sql.h"

namespace korva::erp::server {

void logCall(db::sqlite::RoutineContext& context, std::string_view routine,
             std::string_view arguments) {
  execute(
      context.connection(),
      "INSERT INTO \"KORVA$CALL_LOG\" (CALLED_AT, USERNAME, CODIGO_EMPRESA, ROUTINE, ARGUMENTS) "
      "VALUES (:called_at, :username, :empresa, :routine, :arguments)",
      {{"called_at", Value(context.now())},
       {"username", Value(context.user())},
       {"empresa", context.state(kCompanyState)},
       {"routine", Value(routine)},
       {"arguments", arguments.empty() ? Value() : Value(arguments)}});
}

}  // namespace korva::erp::server
