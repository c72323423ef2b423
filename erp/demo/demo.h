#pragma once

// The demo database: realistic, deterministic Brazilian data for every table of the schema, so
// that every window, lookup, check and job of the module can be tried and tested.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/driver.h"

namespace korva::erp {

struct DemoOptions {
  int companies = 5;  // numbered from 1; at least 2 (one of them has no parameter row)
  int clients = 200;  // rows of KORVA_FIN.CLIENTE
  // Companies given a parameter record whatever the layout says (the last company and every
  // tenth have none): a large demo's company 1000, which scripts open by its number.
  std::set<int> companiesWithRecord;
  std::uint64_t seed = 1;  // the same seed (and reference date) gives the same database
  // The day the data is made for: job schedules, contingency dates, history. Default: today.
  std::optional<DateTime> referenceDate;
  bool replace = false;  // createDemo: overwrite an existing file instead of refusing
  // Password of the role KORVA_USER; the default is the library's default role password
  // setting, so that the library connects to a demo database as it comes.
  std::string rolePassword = "korva_user";
};

// Rows written per table, for the caller's summary.
using DemoSummary = std::map<std::string, std::int64_t>;

// The demo's company layout, also what tests check against.
bool demoCompanyHasParameters(int company, const DemoOptions& options);
int demoHeadOffice(int company);  // the head office of a company (itself for a head office)

// Writes a new database file with the schema and the demo data. Refuses an existing file unless
// `replace`; a failed load leaves no file behind. Throws korva::Error with the reason.
DemoSummary createDemo(const std::string& path, const DemoOptions& options = {});

// Fills a database that has the schema and no data yet, through an open engine connection
// (in-memory databases of tests). The connection's engine must have the schema's sequences
// registered (registerSequences).
DemoSummary fillDemo(db::DriverConnection& connection, const DemoOptions& options = {});

}  // namespace korva::erp
