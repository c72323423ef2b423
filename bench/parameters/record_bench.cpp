// The parameter list on a demo database of 1,000 companies: the record opened through the
// dataset (fetch, typing, write flags, formats) next to the raw engine stepping through the same
// statement and reading every column, in the same run. The dataset should stay within twice the
// raw time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "erp/demo/demo.h"
#include "parameters/parametros_record.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

constexpr int kCompanies = 1000;

erp::DemoOptions demoOptions() {
  erp::DemoOptions options;
  options.companies = kCompanies;
  options.seed = 1;
  return options;
}

const testing::DemoFile& demoFile() {
  static const testing::DemoFile file(demoOptions(), "bench-parameters");
  return file;
}

// The demo's user who sees every company.
std::unique_ptr<db::Connection> connect() {
  return demoFile().connect("DEMO", "demo");
}

std::string listText() {
  std::string text;
  for (const auto& line : parameters::ParametrosRecord::listSql()) text += line + "\n";
  return text;
}

void BM_ListThroughDataset(benchmark::State& state) {
  auto connection = connect();
  db::Dataset dataset(*connection);
  parameters::ParametrosRecord::configure(dataset);
  for (auto _ : state) {
    dataset.open();
    benchmark::DoNotOptimize(dataset.recordCount());
    state.counters["rows"] = dataset.recordCount();
    state.counters["columns"] = dataset.fieldCount();
    dataset.close();
  }
}

void BM_ListRawEngine(benchmark::State& state) {
  auto connection = connect();
  const std::string sql = listText();
  for (auto _ : state) {
    auto statement = connection->driverConnection().prepare(sql);
    const int columns = static_cast<int>(statement->columns().size());
    int rows = 0;
    while (statement->next()) {
      for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(statement->column(i));
      ++rows;
    }
    statement->reset();
    state.counters["rows"] = rows;
    state.counters["columns"] = columns;
  }
}

BENCHMARK(BM_ListRawEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListThroughDataset)->Unit(benchmark::kMillisecond);

}  // namespace
