#pragma once

// The database job queue (DBA_JOBS): the packages that create and drop jobs, and the runner that
// executes the jobs that are due (korva-host --run-jobs FILE).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/datetime.h"

namespace korva::erp {

struct JobRun {
  std::int64_t job = 0;
  bool succeeded = false;
  DateTime startedAt;                // engine clock
  std::optional<DateTime> nextDate;  // after a success; none when the job ended (null interval)
  std::int64_t failures = 0;         // consecutive failures after this run
  std::string error;                 // the failure's message
};

struct JobRunSummary {
  std::vector<JobRun> runs;
  int succeeded() const;
  int failed() const;
  // One line per job and a closing count, in Portuguese, for the host to print.
  std::string report() const;
};

// Runs, one after another, every job of the file whose NEXT_DATE has passed by the engine clock
// and that is not broken, each in a session of its own as the user that created it: evaluates
// its INTERVAL (at the start, as the server does), executes its body and commits. A success sets
// LAST_DATE to the start and NEXT_DATE to the interval's value (a null interval ends the job and
// removes it); a failure rolls the body back, keeps the schedule and counts the failure. Throws
// korva::Error when the file is missing or is not a database of this build.
JobRunSummary runDueJobs(const std::string& path);

}  // namespace korva::erp
