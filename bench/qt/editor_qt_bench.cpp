// The parameter editor opened as a person opens it under the Qt presentation (offscreen), next
// to its floor in the same run: the same editor created, shown and freed headless. Each
// iteration creates the editor on a company's record, shows it (the show procedure, the
// window's widgets and its first paint), closes it and frees it, widgets included. The ratio
// printed at the end is what the Qt presentation adds to the headless editor.
//
// On the large demo of bench/support/large_demo.h (1,000 companies, 1,000,000 clients), with
// the list window open behind the editor. Peak resident memory is reported with each benchmark:
// the list and the editor open on the large demo.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/large_demo.h"
#include "bench/support/peak_memory.h"
#include "editor/parametros_venda_detalhe.h"
#include "parameters/parametros_venda.h"
#include "platform/qt/presentation.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

// The company whose record the editor opens, as in the headless window benchmarks.
constexpr int kEmpresa = 1;

class Demo {
 public:
  Demo() : file_(testing::DemoFile::cached(bench::largeDemoOptions())), session_(file_) {}

 private:
  testing::DemoFile file_;
  testing::DemoSession session_;
};

Demo& demo() {
  static Demo session;
  return session;
}

enum class Presentation { Headless, Qt };

// The application's services of one presentation for the length of a benchmark.
class PresentationScope {
 public:
  explicit PresentationScope(Presentation presentation) : qt_(presentation == Presentation::Qt) {
    auto& app = ui::Application::instance();
    if (qt_) {
      qt::installPresentation();
    } else {
      app.installWindows(std::make_shared<ui::headless::ScriptedWindows>());
      app.installDialogs(std::make_shared<ui::headless::ScriptedDialogs>());
    }
  }
  ~PresentationScope() {
    if (qt_) qt::uninstallPresentation();
    ui::Application::reset();
  }
  PresentationScope(const PresentationScope&) = delete;
  PresentationScope& operator=(const PresentationScope&) = delete;

 private:
  bool qt_;
};

// Widgets of a window (itself included).
int widgetCount(QWidget* window) {
  return window ? static_cast<int>(window->findChildren<QWidget*>().size()) + 1 : 0;
}

// "&Altera" on the company's row: a new editor, shown, closed and freed, as the list window
// does it (the record editor protocol's modal loop aside).
void createShowFree(benchmark::State& state, Presentation presentation) {
  demo();
  PresentationScope scope(presentation);
  auto& lista = ui::create<parameters::TF_ParametrosVenda>(
      &ui::Application::instance().owner(), &editor::TF_ParametrosVendaDetalhe::cria);
  lista.show();
  if (!lista.MainTable->locate("CODIGO_EMPRESA", Value(kEmpresa))) {
    state.SkipWithError("the company has no record");
    delete &lista;
    return;
  }
  int widgets = 0;
  for (auto _ : state) {
    auto& editor = ui::create<editor::TF_ParametrosVendaDetalhe>(&lista, lista);
    editor.MainTable = lista.MainTable.get();
    lista.MainTable->edit();
    editor.show();
    if (presentation == Presentation::Qt) {
      // The first paint: pending layouts placed, the window painted at once.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QWidget* window = qt::windowOf(editor);
      if (window) window->repaint();
      widgets = widgetCount(window);
    }
    editor.hide();
    lista.MainTable->cancel();
    delete &editor;
    // The window and its widgets go through Qt's deferred deletion.
    if (presentation == Presentation::Qt) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  if (presentation == Presentation::Qt) state.counters["widgets"] = widgets;
  delete &lista;
  bench::reportPeakMemory(state);
}

// The floor: the same editor headless.
void BM_EditorCreateShowFreeHeadless(benchmark::State& state) {
  createShowFree(state, Presentation::Headless);
}

void BM_EditorCreateShowFreeQt(benchmark::State& state) {
  createShowFree(state, Presentation::Qt);
}

BENCHMARK(BM_EditorCreateShowFreeHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCreateShowFreeQt)->Unit(benchmark::kMillisecond);

// The console report, then the Qt editor's time over its headless floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto floor = times_.find("BM_EditorCreateShowFreeHeadless");
    const auto qt = times_.find("BM_EditorCreateShowFreeQt");
    if (floor != times_.end() && qt != times_.end() && floor->second > 0) {
      std::printf("Qt editor / headless floor: %.1fx (%.1f ms / %.1f ms)\n",
                  qt->second / floor->second, qt->second, floor->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

// The offscreen platform says for every window shown that it cannot raise it.
void quietRaise(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.contains(QStringLiteral("does not support raise()"))) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  // No display needed: the windows are drawn offscreen unless told otherwise.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(quietRaise);
  // One application for the whole run, set up as the presentation sets up its own: the
  // presentation is installed and removed around each benchmark.
  QApplication application(argc, argv);
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(style);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
