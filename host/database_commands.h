#pragma once

// The ERP database commands of korva-host: a demo database, the job queue, the engine clock.
// Each prints what it did (Portuguese) and returns the exit status.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace korva::host {

struct DemoCommand {
  std::string file;
  int companies = 5;
  int clients = 200;
  std::uint64_t seed = 1;
};

int createDemoDatabase(const DemoCommand& command, std::ostream& out, std::ostream& err);
// 1 when a job failed (its error is in the report).
int runDueJobs(const std::string& file, std::ostream& out, std::ostream& err);
int setClockOffset(const std::string& file, double seconds, std::ostream& out, std::ostream& err);

}  // namespace korva::host
