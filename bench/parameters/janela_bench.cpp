// The parameter windows on a demo database of 1,000 companies, in one run, each next to its
// floor:
//   - the floors: the raw engine stepping through the list statement and reading every column,
//     as values and as text (what any grid of the rows would cost at least);
//   - opening the list window (creating it and showing it, which reads the list): at most 3×
//     the raw fetch as text;
//   - opening a company's record from the list as a double click does and closing it
//     untouched (the editor created, the record read whole, the show procedure, the close, the
//     list read again), next to the raw read of that one whole record;
//   - the editor's show procedure alone, and its creation + show + release.
// Peak resident memory is reported with each benchmark.
//
// On the large demo of bench/support/large_demo.h (1,000 companies, 1,000,000 clients).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/large_demo.h"
#include "bench/support/peak_memory.h"
#include "editor/parametros_venda_detalhe.h"
#include "erp/demo/demo.h"
#include "parameters/parametros_record.h"
#include "parameters/parametros_venda.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

erp::DemoOptions demoOptions() {
  return bench::largeDemoOptions();
}

// The last company with a record, the one a user scrolls down to.
int lastCompany() {
  const auto options = demoOptions();
  for (int company = options.companies; company > 0; --company) {
    if (erp::demoCompanyHasParameters(company, options)) return company;
  }
  return 1;
}

// The shared demo file and session, and the headless window and dialog services.
class DemoSession {
 public:
  DemoSession()
      : file_(testing::DemoFile::cached(demoOptions())),
        session_(file_),
        windows_(std::make_shared<ui::headless::ScriptedWindows>()) {
    ui::Application::reset();
    ui::Application::instance().installWindows(windows_);
    ui::Application::instance().installDialogs(std::make_shared<ui::headless::ScriptedDialogs>());
  }
  ~DemoSession() { ui::Application::reset(); }
  db::Connection& connection() { return session_.connection(); }
  ui::headless::ScriptedWindows& windows() { return *windows_; }

 private:
  testing::DemoFile file_;
  testing::DemoSession session_;
  std::shared_ptr<ui::headless::ScriptedWindows> windows_;
};

DemoSession& demo() {
  static DemoSession session;
  return session;
}

parameters::TF_ParametrosVenda& novaLista() {
  return ui::create<parameters::TF_ParametrosVenda>(&ui::Application::instance().owner(),
                                                    &editor::TF_ParametrosVendaDetalhe::cria);
}

std::string text(const std::vector<std::string>& lines) {
  std::string sql;
  for (const auto& line : lines) sql += line + "\n";
  return sql;
}

// Steps through `sql` reading every column of every row; `asText` reads each value as text.
int rawFetch(const std::string& sql, bool asText, const Value& company = {}) {
  auto statement = demo().connection().driverConnection().prepare(sql);
  if (!company.isNull()) statement->bind("CODIGO_EMPRESA", company);
  const int columns = static_cast<int>(statement->columns().size());
  int rows = 0;
  while (statement->next()) {
    for (int i = 0; i < columns; ++i) {
      if (asText) {
        benchmark::DoNotOptimize(statement->column(i).asText());
      } else {
        benchmark::DoNotOptimize(statement->column(i));
      }
    }
    ++rows;
  }
  statement->reset();
  return rows;
}

void BM_ListRaw(benchmark::State& state) {
  const std::string sql = text(parameters::ParametrosRecord::listSql());
  const bool asText = state.range(0) != 0;
  demo();
  for (auto _ : state) state.counters["rows"] = rawFetch(sql, asText);
  bench::reportPeakMemory(state);
}

void BM_ListWindowOpen(benchmark::State& state) {
  demo();
  for (auto _ : state) {
    parameters::TF_ParametrosVenda& lista = novaLista();
    lista.show();
    state.counters["rows"] = lista.MainTable->recordCount();
    delete &lista;
  }
  bench::reportPeakMemory(state);
}

// The floor of opening a record: its one whole row, every column read.
void BM_RecordRaw(benchmark::State& state) {
  const std::string sql = text(parameters::ParametrosRecord::recordSql());
  const Value company(lastCompany());
  demo();
  for (auto _ : state) benchmark::DoNotOptimize(rawFetch(sql, false, company));
  bench::reportPeakMemory(state);
}

// A double click on the last company's row: the editor opens on it and is closed untouched.
void BM_RecordOpenClose(benchmark::State& state) {
  DemoSession& session = demo();
  parameters::TF_ParametrosVenda& lista = novaLista();
  lista.show();
  bool shown = false;
  session.windows().setStep([&](ui::Form& form) {
    shown = true;
    form.close();
    return true;
  });
  for (auto _ : state) {
    state.PauseTiming();
    lista.MainTable->locate("CODIGO_EMPRESA", Value(lastCompany()));
    state.ResumeTiming();
    lista.btnAlteraClick(*lista.cxGridParametros);
    // The closed editor is freed as the host's event loop would free it right after.
    ui::Application::instance().processReleased();
  }
  session.windows().setStep({});
  if (!shown) state.SkipWithError("the editor was not shown");
  delete &lista;
  bench::reportPeakMemory(state);
}

void BM_EditorShow(benchmark::State& state) {
  demo();
  parameters::TF_ParametrosVenda& lista = novaLista();
  lista.show();
  lista.MainTable->locate("CODIGO_EMPRESA", Value(1));
  auto& editor = ui::create<editor::TF_ParametrosVendaDetalhe>(&lista, lista);
  editor.MainTable = lista.MainTable.get();
  lista.MainTable->edit();
  for (auto _ : state) {
    editor.show();  // the show procedure
    state.PauseTiming();
    editor.hide();
    state.ResumeTiming();
  }
  state.counters["datasets_open"] = editor.Q_Empresa->active() + editor.Q_AnaliseCredito->active() +
                                    editor.Q_UsuarioFormaExpedicao->active();
  lista.MainTable->cancel();
  delete &lista;
  bench::reportPeakMemory(state);
}

// As the list window's "&Altera" does it: a new editor each time, shown and freed.
void BM_EditorCreateShowFree(benchmark::State& state) {
  demo();
  parameters::TF_ParametrosVenda& lista = novaLista();
  lista.show();
  lista.MainTable->locate("CODIGO_EMPRESA", Value(1));
  for (auto _ : state) {
    auto& editor = ui::create<editor::TF_ParametrosVendaDetalhe>(&lista, lista);
    editor.MainTable = lista.MainTable.get();
    lista.MainTable->edit();
    editor.show();
    editor.hide();
    lista.MainTable->cancel();
    delete &editor;
  }
  delete &lista;
  bench::reportPeakMemory(state);
}

BENCHMARK(BM_ListRaw)->ArgName("as_text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCreateShowFree)->Unit(benchmark::kMillisecond);

}  // namespace
