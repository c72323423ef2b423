// The lookup dialog over every client of the large demo (bench/support/large_demo.h:
// 1,000,000 clients): opening it, a "Contendo" search and a title sort, each next to the same
// statement run through the raw SQLite API on the same file: all its rows, and the first
// screen (100 rows), which is what the user waits for. The modal part is driven by a window
// service that acts at once, so nothing blocks. Counters: rows fetched (the dialog fetches a
// screen at a time), the whole count the grid shows, heap bytes held per fetched row and the
// process's peak resident memory.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/large_demo.h"
#include "bench/support/peak_memory.h"
#include "erp/demo/demo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace {

namespace fw = korva::framework;
namespace ui = korva::ui;
using korva::Value;

constexpr const char* kClientes =
    "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM korva_fin.cliente";
// What the dialog runs, as the engine sees it once the schema names are translated.
constexpr const char* kRawOpen =
    "SELECT * FROM (\nSELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM "
    "\"KORVA_FIN.CLIENTE\"\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */";
constexpr const char* kRawSearch =
    "SELECT * FROM (\nSELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM "
    "\"KORVA_FIN.CLIENTE\"\n)\n/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE "
    "?1\n/* Clausula ORDER BY */";
constexpr const char* kRawSort =
    "SELECT * FROM (\nSELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM "
    "\"KORVA_FIN.CLIENTE\"\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY "
    "\"Descrição\"";
constexpr const char* kTermo = "silva";
// The rows of a screen of the grid: what the user waits for.
constexpr std::size_t kScreen = 100;

std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // Large blocks (the row tables) are mapped, outside the arena.
  return info.uordblks + info.hblkhd;
}

int clientCount() {
  return korva::bench::largeDemoOptions().clients;
}

korva::erp::DemoOptions demoOptions() {
  return korva::bench::largeDemoOptions();
}

// The demo database, made once for the run, and a library session on it.
class BenchSession {
 public:
  static BenchSession& instance() {
    static BenchSession session;
    return session;
  }
  const std::string& path() const { return path_; }
  int clients() const { return clients_; }

 private:
  BenchSession()
      : clients_(clientCount()),
        start_(std::chrono::steady_clock::now()),
        file_(korva::testing::DemoFile::cached(demoOptions())),
        path_(file_.path().string()) {
    std::cerr << "demo database with " << clients_ << " clients ready in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count()
              << " s\n";
    session_ = std::make_unique<korva::testing::DemoSession>(file_);

    windows_ = std::make_shared<ui::headless::ScriptedWindows>();
    ui::Application::instance().installWindows(windows_);
    fw::F_PesquisaGlobalXE = new fw::TF_PesquisaGlobalXE(&ui::Application::instance().owner());
  }
  ~BenchSession() {
    delete fw::F_PesquisaGlobalXE;
    session_.reset();
  }

 public:
  // What the modal loop does: one action, then the dialog's result decides.
  void onModal(std::function<void(fw::TF_PesquisaGlobalXE&)> action) {
    windows_->setStep([action](ui::Form& form) {
      action(static_cast<fw::TF_PesquisaGlobalXE&>(form));
      if (form.modalResult() == ui::ModalResult::None) form.setModalResult(ui::ModalResult::OK);
      return true;
    });
  }

 private:
  int clients_;
  std::chrono::steady_clock::time_point start_;
  korva::testing::DemoFile file_;
  std::string path_;
  std::unique_ptr<korva::testing::DemoSession> session_;
  std::shared_ptr<ui::headless::ScriptedWindows> windows_;
};

// ---- the module -----------------------------------------------------------------------------

void Open_Pesquisa(benchmark::State& state) {
  auto& session = BenchSession::instance();
  auto& dialog = *fw::F_PesquisaGlobalXE;
  std::size_t rows = 0;
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    session.onModal([&](fw::TF_PesquisaGlobalXE& d) {
      rows = static_cast<std::size_t>(d.Query1->fetchedCount());
      bytes = static_cast<double>(heapInUse() - before);
    });
    const Value code = dialog.Open(kClientes, 1, 2, 3, fw::pgWordSearch);
    benchmark::DoNotOptimize(code);
  }
  // The whole count is what the grid's indicator asks for, once an opening; not part of the
  // opening, and asked once here after the timed ones: its scan of every row would leave the
  // engine's page cache in another state than the raw floor's before each opening.
  std::size_t total = 0;
  session.onModal(
      [&](fw::TF_PesquisaGlobalXE& d) { total = static_cast<std::size_t>(d.DBGrid1->rowCount()); });
  dialog.Open(kClientes, 1, 2, 3, fw::pgWordSearch);
  if (total != static_cast<std::size_t>(session.clients())) state.SkipWithError("wrong count");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["total"] = static_cast<double>(total);
  state.counters["bytes_per_row"] = rows ? bytes / static_cast<double>(rows) : 0;
  korva::bench::reportPeakMemory(state);
}

// The search alone: the dialog is opened untimed, then "Contendo" runs on its column.
void Search_Pesquisa(benchmark::State& state) {
  BenchSession& session = BenchSession::instance();
  auto& dialog = *fw::F_PesquisaGlobalXE;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.onModal([&](fw::TF_PesquisaGlobalXE& d) {
      d.ComboBox2->setItemIndex(2);  // "Contendo"
      d.Word_Search->setText(kTermo);
      state.ResumeTiming();
      d.Localiza();
      state.PauseTiming();
      rows = static_cast<std::size_t>(d.Query1->fetchedCount());
    });
    dialog.Open(kClientes, 1, 2, 3, fw::pgWordSearch);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  korva::bench::reportPeakMemory(state);
}

// ---- the raw engine -------------------------------------------------------------------------

struct RawRow {
  std::int64_t code;
  std::string name;
};

// The engine's UPPER (Unicode-aware), so that both sides run the same comparison.
void rawUpper(sqlite3_context* context, int, sqlite3_value** args) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  if (!text) {
    sqlite3_result_null(context);
    return;
  }
  const std::string upper = korva::upperCase(text);
  sqlite3_result_text(context, upper.c_str(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
}

class RawDatabase {
 public:
  RawDatabase() {
    if (sqlite3_open_v2(BenchSession::instance().path().c_str(), &db_, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
      throw std::runtime_error("open failed");
    }
    sqlite3_create_function(db_, "UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rawUpper,
                            nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
  }
  ~RawDatabase() { sqlite3_close(db_); }

  // Every row, or the first `limit` (a screen of the grid).
  std::vector<RawRow> fetch(const char* sql, const char* pattern, std::size_t limit = SIZE_MAX) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    if (pattern) sqlite3_bind_text(stmt, 1, pattern, -1, SQLITE_TRANSIENT);
    std::vector<RawRow> rows;
    while (rows.size() < limit && sqlite3_step(stmt) == SQLITE_ROW) {
      rows.push_back({sqlite3_column_int64(stmt, 0),
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)))});
    }
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

void Open_Raw(benchmark::State& state) {
  const int clients = BenchSession::instance().clients();
  RawDatabase raw;
  std::size_t rows = 0;
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    auto fetched = raw.fetch(kRawOpen, nullptr);
    rows = fetched.size();
    bytes = static_cast<double>(heapInUse() - before);
    benchmark::DoNotOptimize(fetched.data());
  }
  if (rows != static_cast<std::size_t>(clients)) state.SkipWithError("wrong count");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["bytes_per_row"] = rows ? bytes / static_cast<double>(rows) : 0;
}

void Search_Raw(benchmark::State& state) {
  RawDatabase raw;
  const std::string pattern = "%" + korva::upperCase(kTermo) + "%";
  std::size_t rows = 0;
  for (auto _ : state) {
    auto fetched = raw.fetch(kRawSearch, pattern.c_str());
    rows = fetched.size();
    benchmark::DoNotOptimize(fetched.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The floors of a dialog that shows its first screen at once.
void Open_RawFirstScreen(benchmark::State& state) {
  RawDatabase raw;
  std::size_t rows = 0;
  for (auto _ : state) {
    auto fetched = raw.fetch(kRawOpen, nullptr, kScreen);
    rows = fetched.size();
    benchmark::DoNotOptimize(fetched.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void Search_RawFirstScreen(benchmark::State& state) {
  RawDatabase raw;
  const std::string pattern = "%" + korva::upperCase(kTermo) + "%";
  std::size_t rows = 0;
  for (auto _ : state) {
    auto fetched = raw.fetch(kRawSearch, pattern.c_str(), kScreen);
    rows = fetched.size();
    benchmark::DoNotOptimize(fetched.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// A title click on "Descrição": the engine sorts every row before the first one comes.
void Sort_RawFirstScreen(benchmark::State& state) {
  RawDatabase raw;
  for (auto _ : state) {
    auto fetched = raw.fetch(kRawSort, nullptr, kScreen);
    benchmark::DoNotOptimize(fetched.data());
  }
}

// The sort alone: the dialog is opened untimed, then its "Descrição" title is clicked.
void Sort_Pesquisa(benchmark::State& state) {
  BenchSession& session = BenchSession::instance();
  auto& dialog = *fw::F_PesquisaGlobalXE;
  Value first;
  for (auto _ : state) {
    state.PauseTiming();
    session.onModal([&](fw::TF_PesquisaGlobalXE& d) {
      state.ResumeTiming();
      d.Ordena("Descrição");
      first = d.Query1->fieldByName("Descrição").value();
      state.PauseTiming();
    });
    dialog.Open(kClientes, 1, 2, 3, fw::pgWordSearch);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(first);
  korva::bench::reportPeakMemory(state);
}

// The dialog's own benchmarks first: the raw fetches of every row below raise the process's
// peak memory, which the dialog's counters report as it stood after them.
BENCHMARK(Open_Pesquisa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open_RawFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Search_Pesquisa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Search_RawFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Sort_Pesquisa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Sort_RawFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Search_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
