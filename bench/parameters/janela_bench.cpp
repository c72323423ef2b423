// The parameter windows on a demo database of 1,000 companies, in one run: the raw engine
// stepping through the list statement and reading every column, opening the list window
// (creating it and showing it, which reads the list), and showing the editor on one record (its
// show procedure with every dataset it opens). The list window should stay within twice the
// raw time. Peak resident memory is reported with each benchmark.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "editor/parametros_venda_detalhe.h"
#include "erp/demo/demo.h"
#include "parameters/parametros_record.h"
#include "parameters/parametros_venda.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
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

// The shared demo file and session, and the headless window and dialog services.
class DemoSession {
 public:
  DemoSession() : file_(demoOptions(), "bench-janelas"), session_(file_) {
    ui::Application::reset();
    ui::Application::instance().installWindows(std::make_shared<ui::headless::ScriptedWindows>());
    ui::Application::instance().installDialogs(std::make_shared<ui::headless::ScriptedDialogs>());
  }
  ~DemoSession() { ui::Application::reset(); }
  db::Connection& connection() { return session_.connection(); }

 private:
  testing::DemoFile file_;
  testing::DemoSession session_;
};

DemoSession& demo() {
  static DemoSession session;
  return session;
}

void peakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

parameters::TF_ParametrosVenda& novaLista() {
  return ui::create<parameters::TF_ParametrosVenda>(&ui::Application::instance().owner(),
                                                    &editor::TF_ParametrosVendaDetalhe::cria);
}

void BM_ListRawEngine(benchmark::State& state) {
  std::string sql;
  for (const auto& line : parameters::ParametrosRecord::listSql()) sql += line + "\n";
  db::Connection& connection = demo().connection();
  for (auto _ : state) {
    auto statement = connection.driverConnection().prepare(sql);
    const int columns = static_cast<int>(statement->columns().size());
    int rows = 0;
    while (statement->next()) {
      for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(statement->column(i));
      ++rows;
    }
    statement->reset();
    state.counters["rows"] = rows;
  }
  peakMemory(state);
}

void BM_ListWindowOpen(benchmark::State& state) {
  demo();
  for (auto _ : state) {
    parameters::TF_ParametrosVenda& lista = novaLista();
    lista.show();
    state.counters["rows"] = lista.MainTable->recordCount();
    delete &lista;
  }
  peakMemory(state);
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
  peakMemory(state);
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
  peakMemory(state);
}

BENCHMARK(BM_ListRawEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCreateShowFree)->Unit(benchmark::kMillisecond);

}  // namespace
