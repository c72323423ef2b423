/*
 * Builds a demo database, either as a new SQLite file at a path (createDemo) or on an empty
 * connection that has the current schema (fillDemo). Both validate the options and derive a
 * context with the reference date and company layout. They drop change logging, write master data,
 * clients, receivables, parameters and the sequenced rows, and then restore logging. Finally they
 * create the database users and return a row count per table. createDemo writes the bulk rows
 * straight into the file and deletes it if any step fails.
 */
#include "erp/demo/demo.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "erp/demo/demo_internal.h"
#include "erp/schema.h"
#include "erp/server/accounts.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::erp {

namespace {

// Gives today's date by the machine's local time zone, through localtime_r.
DateTime localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void validate(const DemoOptions& options) {
  // Both bounds are inclusive: 2 and 9000 companies pass, and zero clients are allowed.
  if (options.companies < 2 || options.companies > 9000) {
    throw Error("O número de empresas da demonstração deve estar entre 2 e 9000.");
  }
  if (options.clients < 0 || options.clients > 50000000) {
    throw Error("O número de clientes da demonstração deve estar entre 0 e 50000000.");
  }
}

demo::Context makeContext(const DemoOptions& options) {
  demo::Context ctx;
  ctx.options = options;
  // A given reference date wins over today, and dateOnly is applied to either one.
  ctx.today = dateOnly(options.referenceDate.value_or(localToday()));
  demo::buildLayout(ctx);
  return ctx;
}

// The database users of the demo and the role password, through the server objects (hashes
// only). DEMO sees every company with every right; CONSULTA sees companies 1 and 2 and may not
// change records; the other employees' accounts are locked.
void createUsers(db::DriverConnection& connection, const DemoOptions& options) {
  UserRights all;
  all.allCompanies = true;
  saveUser(connection, demo::kDemoUser, "demo", all);
  UserRights query;
  query.canUpdate = false;
  query.companies = {1, 2};
  saveUser(connection, demo::kQueryUser, "consulta", query);
  // The other employees hold credit and permission rows; their accounts exist but are locked.
  for (std::string_view funcionario : demo::kOtherUsers) saveLockedUser(connection, funcionario);
  setRolePassword(connection, "KORVA_USER", options.rolePassword);
}

DemoSummary countRows(db::DriverConnection& connection) {
  std::vector<std::string> tables;
  {
    // Table names are collected first, and the listing statement ends with this block before the
    // per-table counts run.
    auto list = connection.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name");
    while (list->next()) tables.push_back(list->column(0).asText());
  }
  DemoSummary summary;
  for (const auto& table : tables) {
    // Names are wrapped in double quotes because they can contain dots, as "KORVA_FIS.EMPRESA"
    // does.
    auto count = connection.prepare("SELECT COUNT(*) FROM \"" + table + "\"");
    if (count->next()) summary[table] = count->column(0).asInteger();
  }
  return summary;
}

std::unique_ptr<db::DriverConnection> openEngine(db::sqlite::SqliteDriver& driver,
                                                 const std::string& path) {
  // Sequences are registered on each new driver before it connects.
  registerSequences(driver.registry());
  db::ConnectionParams params;
  params.database = path;
  params.user = "KORVA";
  return driver.connect(params);
}

void removeDatabase(const std::string& path) {
  std::error_code ignored;
  // Also removes SQLite's side files; the error code is discarded, so a missing file is no error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path + suffix, ignored);
  }
}

void runAll(db::DriverConnection& connection, const std::vector<std::string>& statements) {
  for (const std::string& statement : statements) connection.prepare(statement)->execute();
}

void writeAll(demo::Context& ctx, demo::Sink& sink) {
  demo::writeMasterData(ctx, sink);
  demo::writeClients(ctx, sink);
  demo::writeReceivables(ctx, sink);
  demo::writeParameters(ctx, sink);
}

}  // namespace

// A company listed in companiesWithRecord has a record exactly when it lies between 1 and the
// company count. Other companies follow the default: with 25 companies, 10, 20 and 25 have none,
// while 11 has one.
bool demoCompanyHasParameters(int company, const DemoOptions& options) {
  // The last company and every tenth have no record, so the list shows a company missing.
  if (options.companiesWithRecord.contains(company))
    return company >= 1 && company <= options.companies;
  return company != options.companies && company % 10 != 0;
}

// Rounds the company down to the first company of its block of kCompaniesPerGroup; with blocks of
// five, companies 6 to 10 give 6.
int demoHeadOffice(int company) {
  return (company - 1) / demo::kCompaniesPerGroup * demo::kCompaniesPerGroup + 1;
}

DemoSummary createDemo(const std::string& path, const DemoOptions& options) {
  validate(options);
  if (std::filesystem::exists(path)) {
    if (!options.replace) {
      throw Error("O arquivo " + path + " já existe; escolha outro nome ou substitua-o.");
    }
    // The old file goes before anything is built, so a later failure leaves no file at all.
    removeDatabase(path);
  }
  demo::Context ctx = makeContext(options);
  try {
    {
      // This driver and connection close at the end of the block, before FileSink writes into the
      // same file.
      db::sqlite::SqliteDriver driver;
      auto connection = openEngine(driver, path);
      createSchema(*connection);
      // The demo's history is hand-made: loading the records logs nothing.
      runAll(*connection, dropChangeLogStatements());
    }
    {
      // The bulk of the rows goes straight into the file.
      demo::FileSink sink(path);
      writeAll(ctx, sink);
      sink.finish();
    }
    // The file is reopened through the engine for the sequenced rows.
    db::sqlite::SqliteDriver driver;
    auto connection = openEngine(driver, path);
    {
      demo::EngineSink sink(*connection);
      demo::writeSequencedRows(ctx, sink);
      sink.finish();
    }
    runAll(*connection, changeLogStatements());
    createUsers(*connection, options);
    return countRows(*connection);
  } catch (...) {
    // Any failure after validation deletes the partial file and rethrows.
    removeDatabase(path);
    throw;
  }
}

DemoSummary fillDemo(db::DriverConnection& connection, const DemoOptions& options) {
  validate(options);
  if (checkSchema(connection).state != SchemaState::Current) {
    throw Error("A demonstração só pode ser gravada em um banco com o esquema atual.");
  }
  {
    auto companies = connection.prepare("SELECT COUNT(*) FROM \"KORVA_FIS.EMPRESA\"");
    // Only the company table is tested; any row there refuses the fill.
    if (companies->next() && companies->column(0).asInteger() > 0) {
      throw Error("O banco de dados já contém dados; a demonstração precisa de um banco vazio.");
    }
  }
  demo::Context ctx = makeContext(options);
  runAll(connection, dropChangeLogStatements());
  {
    demo::EngineSink sink(connection);
    writeAll(ctx, sink);
    demo::writeSequencedRows(ctx, sink);
    sink.finish();
  }
  runAll(connection, changeLogStatements());
  createUsers(connection, options);
  return countRows(connection);
}

}  // namespace korva::erp
