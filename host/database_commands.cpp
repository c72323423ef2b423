/*
 * Runs the host's three database commands: building a demo database, running the due jobs and
 * shifting the server clock. Each one calls into the ERP server code, prints a report in
 * Portuguese to out and turns the outcome into an exit status. The status is 0 on success and 1
 * when a std::exception escapes or a job failed; the exception's message goes to err after the
 * program name.
 */
#include "host/database_commands.h"

#include <cmath>
#include <ostream>

#include "erp/demo/demo.h"
#include "erp/server/jobs.h"
#include "erp/server/server.h"
#include "platform/core/errors.h"

namespace korva::host {

int createDemoDatabase(const DemoCommand& command, std::ostream& out, std::ostream& err) {
  try {
    erp::DemoOptions options;
    options.companies = command.companies;
    options.clients = command.clients;
    options.seed = command.seed;
    const erp::DemoSummary summary = erp::createDemo(command.file, options);
    std::int64_t rows = 0;
    // The summary is read as (table, count) pairs. The header line gives the number of entries and
    // the summed rows, so tables of 5 and 200 rows print "(2 tabelas, 205 linhas)".
    for (const auto& [table, count] : summary) rows += count;
    out << "Banco de demonstração criado: " << command.file << " (" << summary.size()
        << " tabelas, " << rows << " linhas)\n";
    for (const auto& [table, count] : summary) out << "  " << table << ": " << count << '\n';
    return 0;
  } catch (const std::exception& e) {
    err << "korva-host: " << e.what() << '\n';
    return 1;
  }
}

int runDueJobs(const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    const erp::JobRunSummary summary = erp::runDueJobs(file);
    out << summary.report();
    // A report is printed even when jobs failed; only the status tells the caller.
    return summary.failed() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    err << "korva-host: " << e.what() << '\n';
    return 1;
  }
}

int setClockOffset(const std::string& file, double seconds, std::ostream& out, std::ostream& err) {
  try {
    erp::setClockOffset(file, seconds);
    // An offset of exactly zero gets its own message, since it puts the server clock back in step
    // with the workstation.
    if (seconds == 0) {
      out << "Relógio do servidor igual ao da estação: " << file << '\n';
    } else {
      out << "Relógio do servidor deslocado em " << seconds << " segundos: " << file << '\n';
    }
    return 0;
  } catch (const std::exception& e) {
    err << "korva-host: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace korva::host
