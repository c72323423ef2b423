// The job packages over DBA_JOBS and the runner of due jobs.

#include <filesystem>

#include "erp/server/jobs.h"
#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

// The job number 200001 is written into the text, so only the three schedule values are bound.
constexpr const char* kCriarLembrete =
    "BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(200001, :p_nextDate, :p_interval, "
    ":p_what); END;";
constexpr const char* kCriarJob =
    "BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job, :p_nextDate, :p_interval, :p_what); "
    "END;";
// Kept with its padding: the test compares WHAT exactly, so the stored body must not be trimmed.
constexpr const char* kLembreteBody =
    " begin      KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;"
    "             ";
// Tomorrow at 06:00. For today's date N it yields N + 1.25, which is how the tests compute the
// expected NEXT_DATE.
constexpr const char* kSixOClock = "trunc(SYSDATE) + 1 +  0.25";

class JobsTest : public ServerTest {
 protected:
  DateTime now() { return scalar(*admin_, "SELECT SYSDATE FROM DUAL").asDateTime(); }

  // The job number is bound as a double, the type the fixed-number call site would pass.
  void createJob(std::int64_t job, DateTime next, const Value& interval, const char* what) {
    exec(*admin_, kCriarJob,
         {{"job", Value(static_cast<double>(job))},
          {"p_nextDate", Value(next)},
          {"p_interval", interval},
          {"p_what", Value(what)}});
  }
  // The column name is pasted into the SQL, so only names of DBA_JOBS columns may be given.
  Value jobColumn(std::int64_t job, const std::string& column) {
    return scalar(*admin_, "SELECT " + column + " FROM DBA_JOBS WHERE JOB = :job",
                  {{"job", Value(job)}});
  }
  std::int64_t jobCount() { return scalar(*admin_, "SELECT COUNT(*) FROM DBA_JOBS").asInteger(); }
};

TEST_F(JobsTest, CreatedJobIsListedAndItsNumberCannotBeTakenTwice) {
  // If today's date is day N, this is N + 1.25, the same instant kSixOClock evaluates to.
  const DateTime tomorrowSix(dateOnly(now()).days + 1.25);
  server::Binds binds = {{"p_nextDate", Value(tomorrowSix)},
                         {"p_interval", Value(kSixOClock)},
                         {"p_what", Value(kLembreteBody)}};
  exec(*admin_, kCriarLembrete, binds);
  EXPECT_EQ(jobColumn(200001, "NEXT_DATE").asDateTime(), tomorrowSix);
  EXPECT_EQ(jobColumn(200001, "INTERVAL"), Value(kSixOClock));
  EXPECT_EQ(jobColumn(200001, "WHAT"), Value(kLembreteBody));
  // The creator is recorded from the session user, which is DEMO for admin_.
  EXPECT_EQ(jobColumn(200001, "LOG_USER"), Value("DEMO"));
  EXPECT_TRUE(jobColumn(200001, "LAST_DATE").isNull());

  // The second call must throw a DatabaseError that names 200001. ADD_FAILURE is reached only if
  // it does not throw.
  try {
    exec(*admin_, kCriarLembrete, binds);
    ADD_FAILURE() << "job 200001 created twice";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("200001"), std::string::npos) << e.what();
  }
  // Still one row, so the refused call left no partial second job.
  EXPECT_EQ(jobCount(), 1);
}

TEST_F(JobsTest, DroppingRemovesTheJobAndAMissingJobIsNoError) {
  const DateTime next(now().days + 1);
  createJob(200001, next, Value(kSixOClock), kLembreteBody);
  exec(*admin_,
       "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CRIAR_JOB_MAIOR_EXPOSICAO(:job, :p_nextDate, "
       ":p_interval, :p_what); END;",
       {{"job", Value(7.0)},
        {"p_nextDate", Value(next)},
        {"p_interval", Value(kSixOClock)},
        {"p_what",
         Value(" begin        korva_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, "
               "SYSDATE-1);    COMMIT;  end;      ")}});
  // A job created through the KORVA_FIN package is recorded under that schema.
  EXPECT_EQ(jobColumn(7, "SCHEMA_USER"), Value("KORVA_FIN"));

  // A stale number in a parameter row: nothing to drop, nothing fails.
  EXPECT_NO_THROW(exec(*admin_, "BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(200002); END;"));
  // A null job number is accepted as well and drops nothing.
  EXPECT_NO_THROW(exec(*admin_,
                       "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO(:job); "
                       "END;",
                       {{"job", Value()}}));
  // Both jobs survive the two no-op drops.
  EXPECT_EQ(jobCount(), 2);

  exec(*admin_, "BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(200001); END;");
  exec(*admin_, "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO(:job); END;",
       {{"job", Value(7.0)}});
  // Each package drops its own job: 200001 by a fixed number, 7 by a bound one.
  EXPECT_EQ(jobCount(), 0);
}

// Each case breaks one input: an interval with a decimal comma, a quoted word, a trailing second
// statement, a body calling an unknown routine, a null first date or a null body.
TEST_F(JobsTest, JobThatCouldNeverRunIsRefused) {
  struct Case {
    const char* label;
    Value next, interval, what;
  };
  const Value next(DateTime(now().days + 1));
  for (const Case& c : {
           Case{"decimal comma", next, Value("trunc(SYSDATE) + 1 + 0,25"), Value(kLembreteBody)},
           Case{"text interval", next, Value("'amanhã'"), Value(kLembreteBody)},
           Case{"second statement", next, Value("SYSDATE + 1; DELETE FROM DBA_JOBS"),
                Value(kLembreteBody)},
           Case{"unknown routine", next, Value(kSixOClock),
                Value("begin korva_fin.pkg_inexistente.processa; commit; end;")},
           Case{"no first date", Value(), Value(kSixOClock), Value(kLembreteBody)},
           Case{"no body", next, Value(kSixOClock), Value()},
       }) {
    SCOPED_TRACE(c.label);
    EXPECT_THROW(exec(*admin_, kCriarJob,
                      {{"job", Value(5.0)},
                       {"p_nextDate", c.next},
                       {"p_interval", c.interval},
                       {"p_what", c.what}}),
                 DatabaseError);
  }
  // All six cases were refused, and none of them left a row behind.
  EXPECT_EQ(jobCount(), 0);
}

// A refused save rolls back the jobs it registered.
TEST_F(JobsTest, JobCreationBelongsToTheCallersTransaction) {
  // The job insert joins this explicit transaction, so the rollback removes it too.
  admin_->begin();
  createJob(200001, DateTime(now().days + 1), Value(kSixOClock), kLembreteBody);
  EXPECT_EQ(jobCount(), 1);
  admin_->rollback();
  EXPECT_EQ(jobCount(), 0);
}

class JobRunnerTest : public JobsTest {
 protected:
  // Counts the recorded calls of one routine, which shows whether a job body ran and was kept.
  std::int64_t logCount(const char* routine) {
    return scalar(*admin_, "SELECT COUNT(*) FROM \"KORVA$CALL_LOG\" WHERE ROUTINE = :routine",
                  {{"routine", Value(routine)}})
        .asInteger();
  }
};

TEST_F(JobRunnerTest, DueJobRunsItsBodyAndMovesToItsNextDate) {
  const DateTime start = now();
  // 1/24 of a day is one hour, so jobs 5 and 7 are due and job 9 (tomorrow) is not.
  const DateTime anHourAgo(start.days - 1.0 / 24);
  // Delinquency blocking, company-wrapped as the save writes it.
  createJob(5, anHourAgo, Value(kSixOClock),
            " begin      korva.pkg_korva.Set_Empresa(12 ) ;      "
            "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA;    COMMIT;        end;             ");
  createJob(7, anHourAgo, Value(kSixOClock),
            " begin        korva_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, "
            "SYSDATE-1);    COMMIT;  end;      ");
  const DateTime tomorrow(start.days + 1);
  createJob(9, tomorrow, Value(kSixOClock), kLembreteBody);

  // Takes the file path rather than a session, so the runner opens connections of its own.
  const JobRunSummary summary = runDueJobs(path_.string());
  // Exactly jobs 5 and 7 ran. summary.report() is printed to help diagnose a failure.
  ASSERT_EQ(summary.runs.size(), 2u) << summary.report();
  EXPECT_EQ(summary.succeeded(), 2) << summary.report();

  // After a run, the next date is recomputed from the interval: today's date + 1.25.
  const DateTime sixTomorrow(dateOnly(now()).days + 1.25);
  for (std::int64_t job : {5, 7}) {
    SCOPED_TRACE(job);
    EXPECT_EQ(jobColumn(job, "NEXT_DATE").asDateTime(), sixTomorrow);
    // LAST_DATE is at or after the test start. The 1e-6 day (about 0.09 s) allows for rounding.
    EXPECT_GE(jobColumn(job, "LAST_DATE").asDateTime().days, start.days - 1e-6);
    EXPECT_EQ(jobColumn(job, "FAILURES"), Value(0));
  }
  EXPECT_EQ(jobColumn(9, "NEXT_DATE").asDateTime(), tomorrow);
  EXPECT_TRUE(jobColumn(9, "LAST_DATE").isNull());

  // The bodies ran in their own sessions as the job's creator, the first in company 12.
  auto log = admin_->prepare(
      "SELECT ROUTINE, USERNAME, CODIGO_EMPRESA, ARGUMENTS FROM \"KORVA$CALL_LOG\" ORDER BY ID");
  ASSERT_TRUE(log->next());
  EXPECT_EQ(log->column(0), Value("KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"));
  EXPECT_EQ(log->column(1), Value("DEMO"));
  EXPECT_EQ(log->column(2), Value(12));
  ASSERT_TRUE(log->next());
  EXPECT_EQ(log->column(0), Value("KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO"));
  // The second body never calls Set_Empresa, so its new session has no company.
  EXPECT_TRUE(log->column(2).isNull()) << "a session of its own has no company";
  // Only the prefix is checked, since the second argument is SYSDATE-1 at run time.
  EXPECT_TRUE(log->column(3).asText().starts_with("P_CLIENTE => 0, P_DATA_BASE => "))
      << log->column(3).asText();
  EXPECT_FALSE(log->next());

  // Nothing is due any more.
  EXPECT_TRUE(runDueJobs(path_.string()).runs.empty());
}

TEST_F(JobRunnerTest, FailingBodyKeepsItsScheduleAndCountsTheFailure) {
  // Due an hour ago, so every runner call picks it up.
  const DateTime due(now().days - 1.0 / 24);
  // The recalculation runs and is rolled back with the failure that follows it.
  createJob(5, due, Value(kSixOClock),
            " begin KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(0, SYSDATE-1, "
            "SYSDATE-1); korva.pkg_korva.Set_Empresa(99 ) ; COMMIT; end; ");

  // The job is run twice. A failed run adds one to FAILURES (1, then 2) and leaves NEXT_DATE at
  // the due time, so it is picked again.
  for (std::int64_t failures : {1, 2}) {
    SCOPED_TRACE(failures);
    const JobRunSummary summary = runDueJobs(path_.string());
    ASSERT_EQ(summary.runs.size(), 1u);
    EXPECT_FALSE(summary.runs[0].succeeded);
    // Set_Empresa(99) fails because the fixture has no company 99, and the error names it.
    EXPECT_NE(summary.runs[0].error.find("99"), std::string::npos) << summary.runs[0].error;
    EXPECT_NE(summary.report().find("falhou"), std::string::npos) << summary.report();
    EXPECT_EQ(jobColumn(5, "FAILURES"), Value(failures));
    EXPECT_EQ(jobColumn(5, "NEXT_DATE").asDateTime(), due);
    EXPECT_TRUE(jobColumn(5, "LAST_DATE").isNull());
    // The recalculation's log row is rolled back with the failure that follows it in the body.
    EXPECT_EQ(logCount("KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"), 0);
  }
}

TEST_F(JobRunnerTest, OneTimeJobLeavesTheQueueAfterItRuns) {
  // A null interval makes this a one-time job.
  createJob(5, DateTime(now().days - 1.0 / 24), Value(), kLembreteBody);
  // The null interval is stored as the text "null", not as NULL.
  EXPECT_EQ(jobColumn(5, "INTERVAL"), Value("null"));
  const JobRunSummary summary = runDueJobs(path_.string());
  ASSERT_EQ(summary.runs.size(), 1u);
  EXPECT_TRUE(summary.runs[0].succeeded) << summary.report();
  // No next date: the job is deleted instead of rescheduled.
  EXPECT_FALSE(summary.runs[0].nextDate.has_value());
  EXPECT_EQ(jobCount(), 0);
  EXPECT_EQ(logCount("KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA"), 1);
}

// Plain TEST without the fixture, because no database file should exist here.
TEST(JobRunnerFileTest, MissingFileIsRefusedAndNotCreated) {
  const auto path = std::filesystem::temp_directory_path() / "korva_server_test_sem_arquivo.db";
  // Removed first so that a leftover file cannot hide a file the runner creates.
  std::filesystem::remove(path);
  EXPECT_THROW(runDueJobs(path.string()), Error);
  // The runner must fail without creating the path it was given.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korva::erp::testing
