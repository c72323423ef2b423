// Cost of the data-access layer over the raw SQLite API: a one-row keyed lookup and a
// 10,000-row fetch, both on the same file database and with the same SQL text.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace {

using korva::Value;
namespace db = korva::db;

constexpr int kRows = 10000;
constexpr const char* kLookup = "SELECT ID, NOME, VALOR, DATA FROM BENCH_ITEM WHERE ID = :id";
constexpr const char* kFetch = "SELECT ID, NOME, VALOR, DATA FROM BENCH_ITEM ORDER BY ID";

// SQLITE_DONE counts as success so that stepping an INSERT passes here; any other code throws with
// the connection's last error message.
void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// One database file for the whole run, written with the raw API (dates as the engine keeps
// them: days since 1899-12-30) and then opened through the layer.
class BenchDatabase {
 public:
  // A function-local static: the first benchmark to ask builds the file before its timed loop, and
  // the directory is removed at program exit.
  static BenchDatabase& instance() {
    static BenchDatabase db;
    return db;
  }
  const std::string& path() const { return path_; }
  db::Connection& connection() { return *connection_; }

 private:
  BenchDatabase() {
    // The process id in the directory name keeps runs that happen at the same time from sharing a
    // file.
    dir_ =
        std::filesystem::temp_directory_path() / ("korva-bench-db-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "bench.db").string();
    sqlite3* raw = nullptr;
    check(sqlite3_open(path_.c_str(), &raw), raw);
    // The script creates the table and opens a transaction, so all kRows inserts below are
    // committed together at the COMMIT after the loop.
    check(sqlite3_exec(raw,
                       "CREATE TABLE BENCH_ITEM (ID NUMBER(9,0) PRIMARY KEY, NOME VARCHAR2(60), "
                       "VALOR NUMBER(12,2), DATA DATE); BEGIN;",
                       nullptr, nullptr, nullptr),
          raw);
    sqlite3_stmt* insert = nullptr;
    check(
        sqlite3_prepare_v2(raw, "INSERT INTO BENCH_ITEM VALUES (?, ?, ?, ?)", -1, &insert, nullptr),
        raw);
    // Row i gets NOME "Cliente número i", VALOR i * 1.25 and DATA 45000 + i % 365; for example, i
    // = 2 gives 2.5 and 45002, and i = 365 gives 456.25 and 45000.
    for (int i = 1; i <= kRows; ++i) {
      const std::string nome = "Cliente número " + std::to_string(i);
      sqlite3_bind_int64(insert, 1, i);
      // SQLITE_TRANSIENT makes SQLite copy the text, because nome is destroyed at the end of each
      // pass.
      sqlite3_bind_text(insert, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 3, i * 1.25);
      sqlite3_bind_double(insert, 4, 45000.0 + i % 365);
      check(sqlite3_step(insert), raw);
      // Reset makes the statement runnable again; the bindings stay, and each one is overwritten
      // on the next pass.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    sqlite3_close(raw);

    // The raw handle is closed before the layer opens the file, so the layer sees only committed
    // rows.
    connection_ = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
    connection_->setDatabase(path_);
    connection_->setTypeMappingRules(db::oracleSessionTypeRules());
    connection_->open();
  }
  // The connection is released before the directory is removed, so the file is no longer open when
  // it is deleted.
  ~BenchDatabase() {
    connection_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<db::Connection> connection_;
};

// What a raw caller keeps of a row.
struct RawRow {
  std::int64_t id;
  std::string nome;
  double valor;
  double data;
};

class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    // Read-write without SQLITE_OPEN_CREATE, so a missing file fails the open instead of creating
    // an empty database.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("open failed");
    }
  }
  ~RawDatabase() { sqlite3_close(db_); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    return stmt;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Column indexes follow the SELECT order ID, NOME, VALOR, DATA; the text is copied with its byte
// length because SQLite's pointer is valid only until the next step or reset.
RawRow readRow(sqlite3_stmt* stmt) {
  return {sqlite3_column_int64(stmt, 0),
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))),
          sqlite3_column_double(stmt, 2), sqlite3_column_double(stmt, 3)};
}

void Lookup_Query(benchmark::State& state) {
  auto& conn = BenchDatabase::instance().connection();
  // The query and its SQL are set once; each iteration only binds, opens, reads one field and
  // closes.
  db::Query q(conn);
  q.setSql(kLookup);
  int key = 0;
  for (auto _ : state) {
    // The key cycles through 1..kRows: 0 gives 1, and kRows gives kRows % kRows + 1 = 1.
    key = key % kRows + 1;
    q.paramByName("id") = Value(key);
    q.open();
    benchmark::DoNotOptimize(q.fieldByName("NOME").asText());
    q.close();
  }
}

void Lookup_Raw(benchmark::State& state) {
  RawDatabase raw(BenchDatabase::instance().path());
  // The raw side keeps its prepared statement, as a cache would.
  sqlite3_stmt* stmt = raw.prepare(kLookup);
  int key = 0;
  for (auto _ : state) {
    key = key % kRows + 1;
    sqlite3_bind_int64(stmt, 1, key);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("no row");
    RawRow row = readRow(stmt);
    benchmark::DoNotOptimize(row.nome);
    // Reset rewinds the statement for the next bind and step while keeping it prepared.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

void Fetch10k_Query(benchmark::State& state) {
  auto& conn = BenchDatabase::instance().connection();
  db::Query q(conn);
  q.setSql(kFetch);
  for (auto _ : state) {
    q.open();
    // Comparing with kRows checks that the whole result was read on each opening.
    if (q.recordCount() != kRows) state.SkipWithError("wrong count");
    q.close();
  }
  // Items are rows, so the report gives a rate of rows per second that both fetch benchmarks
  // share.
  state.SetItemsProcessed(state.iterations() * kRows);
}

void Fetch10k_Raw(benchmark::State& state) {
  RawDatabase raw(BenchDatabase::instance().path());
  sqlite3_stmt* stmt = raw.prepare(kFetch);
  for (auto _ : state) {
    // The vector is rebuilt on each pass, so its growth and the row copies are timed along with
    // the steps.
    std::vector<RawRow> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(readRow(stmt));
    if (rows.size() != kRows) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(rows.data());
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(Lookup_Query);
BENCHMARK(Lookup_Raw);
BENCHMARK(Fetch10k_Query)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch10k_Raw)->Unit(benchmark::kMillisecond);

}  // namespace
