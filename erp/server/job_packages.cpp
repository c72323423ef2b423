// KORVA.PKG_NOTIFICACAO and the job part of KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO: jobs under a
// number chosen by the caller, as the classic queue's ISUBMIT and REMOVE.

#include <array>

#include "erp/server/arguments.h"
#include "erp/server/job_queue.h"
#include "erp/server/registration.h"
#include "erp/server/sql.h"
#include "platform/core/errors.h"

namespace korva::erp::server {

namespace {

using db::sqlite::ProcedureArgument;
using db::sqlite::RoutineContext;

constexpr std::array<FormalParameter, 4> kCriarJob = {{
    {"JOB", ArgumentKind::Number},
    {"P_NEXTDATE", ArgumentKind::Date},
    {"P_INTERVAL", ArgumentKind::Text},
    {"P_WHAT", ArgumentKind::Text},
}};
constexpr std::array<FormalParameter, 1> kDropJob = {{{"JOB", ArgumentKind::Number}}};

// Sizes of DBA_JOBS.INTERVAL and WHAT.
constexpr std::size_t kIntervalSize = 200;
constexpr std::size_t kWhatSize = 4000;

std::string timeOfDay(DateTime value) {
  const std::string text = describeValue(Value(value), ArgumentKind::Date);
  return text.substr(text.size() - 8);
}

void createJob(RoutineContext& context, std::vector<ProcedureArgument>& args,
               std::string_view routine, std::string_view schemaUser) {
  const RoutineArguments in(routine, kCriarJob, args);
  const std::int64_t job = wholeNumber(in[0], "Número de job");
  if (job == 0) throw DatabaseError("Número de job inválido: 0");
  if (in[1].isNull())
    throw DatabaseError("ORA-23420: a data da próxima execução do job é obrigatória", 23420);
  const DateTime nextDate = in[1].asDateTime();
  // A null interval is the queue's one-time job.
  const std::string interval = in[2].isNull() ? std::string("null") : in[2].asText();
  if (in[3].isNull()) throw DatabaseError("ORA-23420: o texto do job é obrigatório", 23420);
  const std::string what = in[3].asText();
  if (interval.size() > kIntervalSize || what.size() > kWhatSize) {
    throw DatabaseError("ORA-12899: valor muito grande para a coluna do job", 12899);
  }

  auto& connection = context.connection();
  // Both texts are checked as the queue does when a job is submitted, so that a job that could
  // never run is refused here, in the transaction of the save, instead of failing every night.
  evaluateInterval(connection, interval);
  connection.prepare(what);

  if (rowExists(connection, "SELECT 1 FROM DBA_JOBS WHERE JOB = :job", {{"job", Value(job)}})) {
    throw DatabaseError("ORA-00001: restrição exclusiva (SYS.I_JOB_JOB) violada: o job " +
                            std::to_string(job) + " já existe",
                        1);
  }
  execute(connection,
          "INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, NEXT_DATE, NEXT_SEC, "
          "TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (:job, :log_user, :log_user, "
          ":schema_user, :next_date, :next_sec, 0, 'N', :interval, 0, :what)",
          {{"job", Value(job)},
           {"log_user", Value(context.user())},
           {"schema_user", Value(schemaUser)},
           {"next_date", Value(nextDate)},
           {"next_sec", Value(timeOfDay(nextDate))},
           {"interval", Value(interval)},
           {"what", Value(what)}});
}

// Dropping a job that is not there does nothing: a stale number in a parameter row must never
// stop a save.
void dropJob(RoutineContext& context, std::vector<ProcedureArgument>& args,
             std::string_view routine) {
  const RoutineArguments in(routine, kDropJob, args);
  if (in[0].isNull()) return;
  execute(context.connection(), "DELETE FROM DBA_JOBS WHERE JOB = :job",
          {{"job", Value(wholeNumber(in[0], "Número de job"))}});
}

void addJobPackage(db::sqlite::RoutineRegistry& registry, std::string_view create,
                   std::string_view drop, std::string_view schemaUser) {
  registry.addProcedure(create, [routine = std::string(create), schema = std::string(schemaUser)](
                                    RoutineContext& context, std::vector<ProcedureArgument>& args) {
    createJob(context, args, routine, schema);
  });
  registry.addProcedure(drop, [routine = std::string(drop)](RoutineContext& context,
                                                            std::vector<ProcedureArgument>& args) {
    dropJob(context, args, routine);
  });
}

}  // namespace

Value evaluateInterval(db::DriverConnection& connection, std::string_view interval) {
  // The interval is one date expression; a ';' could only smuggle in another statement.
  if (interval.find(';') != std::string_view::npos) {
    throw DatabaseError("ORA-23319: intervalo de job inválido: '" + std::string(interval) + "'",
                        23319);
  }
  auto statement = connection.prepare("SELECT " + std::string(interval) + " FROM DUAL");
  // "trunc(SYSDATE) + 1 + 0,25" (a decimal comma) would read as two columns.
  const bool oneColumn = statement->columns().size() == 1;
  const Value next = oneColumn && statement->next() ? statement->column(0) : Value();
  if (next.isNull() && oneColumn) return next;
  if (!oneColumn || (!next.isNumber() && next.type() != ValueType::DateTime)) {
    throw DatabaseError(
        "ORA-23319: o intervalo do job não resulta em uma data: '" + std::string(interval) + "'",
        23319);
  }
  return Value(next.asDateTime());
}

void registerJobPackages(db::sqlite::RoutineRegistry& registry) {
  addJobPackage(registry, "KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO",
                "KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO", "KORVA");
  addJobPackage(registry, "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CRIAR_JOB_MAIOR_EXPOSICAO",
                "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO", "KORVA_FIN");
}

}  // namespace korva::erp::server
