/*
 * Runs the DBA_JOBS rows that are due. runDueJobs opens one queue session as SYS with the connect
 * hook off, opens the schema, reads the due jobs and hands each one to runJob in turn. runJob
 * opens a fresh session as the job's creator, evaluates the job's interval, runs the WHAT text as
 * one statement and commits whatever that statement left open. It then records the outcome in
 * DBA_JOBS through the queue session. The JobRun results gather in a JobRunSummary, whose report
 * renders them as Portuguese text.
 */
#include <chrono>
#include <filesystem>
#include <memory>

#include "erp/schema.h"
#include "erp/server/arguments.h"
#include "erp/server/job_queue.h"
#include "erp/server/jobs.h"
#include "erp/server/server.h"
#include "erp/server/sql.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::erp {

namespace {

using server::execute;
using server::selectValue;
using server::WriteScope;

// Sessions of the queue belong to the server itself; "SYS" owns jobs whose creator is unknown.
constexpr std::string_view kQueueUser = "SYS";

// One due row of DBA_JOBS; user is its LOG_USER, the account the body runs as.
struct DueJob {
  std::int64_t job = 0;
  std::string what;
  std::string interval;
  std::string user;
};

std::string dateText(DateTime value) {
  return server::describeValue(Value(value), server::ArgumentKind::Date);
}

// The time part of the date text: the ten characters of the day and the space after them are
// skipped, leaving hh:mm:ss.
std::string timeOfDay(DateTime value) {
  return dateText(value).substr(11);
}

std::unique_ptr<db::DriverConnection> openSession(db::Driver& driver, const std::string& path,
                                                  std::string_view user) {
  db::ConnectionParams params;
  params.database = path;
  params.user = user.empty() ? std::string(kQueueUser) : std::string(user);
  return driver.connect(params);
}

std::vector<DueJob> dueJobs(db::DriverConnection& queue) {
  std::vector<DueJob> jobs;
  // A job is due when NEXT_DATE has passed by the engine clock. A NULL BROKEN counts as not
  // broken, and jobs with the same date run in job order.
  auto statement = queue.prepare(
      "SELECT JOB, WHAT, INTERVAL, LOG_USER FROM DBA_JOBS "
      "WHERE NEXT_DATE <= SYSDATE AND NVL(BROKEN, 'N') <> 'Y' ORDER BY NEXT_DATE, JOB");
  while (statement->next()) {
    jobs.push_back({statement->column(0).asInteger(), statement->column(1).asText(),
                    statement->column(2).asText(), statement->column(3).asText()});
  }
  return jobs;
}

void rollbackQuietly(db::DriverConnection& session) {
  try {
    if (session.inTransaction()) session.rollback();
  } catch (...) {
    // the body's error is the one to report
  }
}

JobRun runJob(db::Driver& driver, const std::string& path, db::DriverConnection& queue,
              const DueJob& due) {
  JobRun run;
  run.job = due.job;
  const auto started = std::chrono::steady_clock::now();
  Value next;
  try {
    auto session = openSession(driver, path, due.user);
    run.startedAt = selectValue(*session, "SELECT SYSDATE FROM DUAL").asDateTime();
    try {
      // The interval is evaluated in the job's session before the body runs. The next date is
      // therefore reckoned from the start of the run, and an interval that no longer evaluates
      // fails the job without running its body.
      next = server::evaluateInterval(*session, due.interval);
      session->begin();
      session->prepare(due.what)->execute();
      // What the body left uncommitted is committed when it ends well, as on the server.
      if (session->inTransaction()) session->commit();
      run.succeeded = true;
    } catch (...) {
      rollbackQuietly(*session);
      throw;
    }
  } catch (const std::exception& e) {
    // Any std::exception from opening the session, the interval or the body is kept as the
    // message, and the queue row is still updated below.
    run.error = e.what();
  }

  // The queue's write is a separate transaction on the queue session, so the outcome is recorded
  // apart from the job's own work.
  WriteScope scope(queue);
  if (run.succeeded) {
    // The measured time covers the whole run, session opening and interval included, and is added
    // to TOTAL_TIME.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A null next date marks a one-time job, which is removed once it succeeds.
    if (next.isNull()) {
      execute(queue, "DELETE FROM DBA_JOBS WHERE JOB = :job", {{"job", Value(due.job)}});
    } else {
      run.nextDate = next.asDateTime();
      execute(queue,
              "UPDATE DBA_JOBS SET LAST_DATE = :last_date, LAST_SEC = :last_sec, THIS_DATE = NULL, "
              "THIS_SEC = NULL, NEXT_DATE = :next_date, NEXT_SEC = :next_sec, FAILURES = 0, "
              "TOTAL_TIME = NVL(TOTAL_TIME, 0) + :seconds WHERE JOB = :job",
              {{"last_date", Value(run.startedAt)},
               {"last_sec", Value(timeOfDay(run.startedAt))},
               {"next_date", Value(*run.nextDate)},
               {"next_sec", Value(timeOfDay(*run.nextDate))},
               {"seconds", Value(seconds)},
               {"job", Value(due.job)}});
    }
  } else {
    // On failure NEXT_DATE is left as it was, so the job is due again on the next pass. Because
    // success resets FAILURES to 0, the count read back is the number of failures since the last
    // success.
    execute(queue, "UPDATE DBA_JOBS SET FAILURES = NVL(FAILURES, 0) + 1 WHERE JOB = :job",
            {{"job", Value(due.job)}});
    run.failures = selectValue(queue, "SELECT FAILURES FROM DBA_JOBS WHERE JOB = :job",
                               {{"job", Value(due.job)}})
                       .asInteger();
  }
  scope.commit();
  return run;
}

}  // namespace

int JobRunSummary::succeeded() const {
  int count = 0;
  for (const auto& run : runs) count += run.succeeded;
  return count;
}

int JobRunSummary::failed() const {
  // Every run that did not succeed counts as failed.
  return static_cast<int>(runs.size()) - succeeded();
}

std::string JobRunSummary::report() const {
  if (runs.empty()) return "Nenhum job a executar.\n";
  std::string text;
  // One line per run, in the order the runs happened, then one total line.
  for (const auto& run : runs) {
    text += "Job " + std::to_string(run.job) + ": ";
    if (run.succeeded) {
      text += "executado em " + dateText(run.startedAt);
      text += run.nextDate ? "; próxima execução em " + dateText(*run.nextDate) + ".\n"
                           : "; sem próxima execução (removido da fila).\n";
    } else {
      text +=
          "falhou (" + std::to_string(run.failures) + " falha(s) seguida(s)): " + run.error + "\n";
    }
  }
  text += std::to_string(runs.size()) + " job(s) executado(s): " + std::to_string(succeeded()) +
          " com sucesso, " + std::to_string(failed()) + " com falha.\n";
  return text;
}

// A path starting with file: is taken as a URI and opened without the existence check.
JobRunSummary runDueJobs(const std::string& path) {
  // Opening a missing path would create an empty database instead of running its jobs.
  if (!path.starts_with("file:") && !std::filesystem::exists(path)) {
    throw Error("Arquivo de banco de dados não encontrado: " + path);
  }
  auto driver = makeEngine();
  // The queue's sessions run inside the server: they do not log in.
  driver->registry().setConnectHook({});

  auto queue = openSession(*driver, path, kQueueUser);
  openSchema(*queue);
  JobRunSummary summary;
  // Jobs run one after another in the order read. The list is read once, so a job that falls due
  // during the pass waits for the next pass.
  for (const DueJob& due : dueJobs(*queue))
    summary.runs.push_back(runJob(*driver, path, *queue, due));
  return summary;
}

}  // namespace korva::erp
