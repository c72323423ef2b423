// A full save of company 1's record, unchanged, on a demo database of 1,000 companies: the
// editor's save procedure (its checks, the focused edit's exit check, the plan with the whole
// save validation, the apply in one transaction with the row, its DANFE text and the note),
// next to its floor: the raw engine running the very statements that save ran (recorded from
// one save of the same run, with their bound values), prepared, bound and stepped, between
// the same BEGIN and COMMIT. The ratio is what the layers above the engine cost.
//
// Company 1 has its automatic processes on (order cancellation, shared with every fourth
// company; reminder; largest accumulation), so the unchanged save also reads each job's state.
// The second pair moves the order-cancellation job: company 1's hour changes on every save,
// the collision question is answered Sim, the job is dropped and created under a new number and
// the hour and number are copied to the other ~250 companies that have the process on. Its floor
// replays one such save's statements and rolls them back, so every round starts from the same
// state (a rollback costs the engine a little less than the commit the save pays).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/parametros_venda_detalhe.h"
#include "erp/demo/demo.h"
#include "parameters/parametros_venda.h"
#include "platform/db/connection.h"
#include "platform/db/driver.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "session/engine.h"
#include "session/global_library.h"
#include "session/library_settings.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

constexpr int kCompanies = 1000;

// ---- the engine, with a record of what it is asked to run

struct Passo {
  enum Tipo { Sql, Begin, Commit, Rollback } tipo = Sql;
  std::string sql;
  std::vector<std::pair<std::string, Value>> valores;
};

struct Gravador {
  bool ligado = false;
  std::vector<Passo> passos;
};

class StatementGravado : public db::DriverStatement {
 public:
  StatementGravado(std::unique_ptr<db::DriverStatement> real, std::string sql, Gravador& g)
      : real_(std::move(real)), sql_(std::move(sql)), gravador_(g) {}
  const std::vector<std::string>& parameterNames() const override {
    return real_->parameterNames();
  }
  void bind(std::string_view name, const Value& value) override {
    // Bindings outlive reset(), as the engine's do.
    bool novo = true;
    for (auto& [nome, valor] : valores_) {
      if (nome == name) {
        valor = value;
        novo = false;
      }
    }
    if (novo) valores_.emplace_back(std::string(name), value);
    real_->bind(name, value);
  }
  Value boundValue(std::string_view name) const override { return real_->boundValue(name); }
  bool returnsRows() const override { return real_->returnsRows(); }
  const std::vector<db::ColumnInfo>& columns() const override { return real_->columns(); }
  bool next() override {
    if (!iniciado_) grava();
    iniciado_ = true;
    return real_->next();
  }
  Value column(int index) const override { return real_->column(index); }
  std::int64_t execute() override {
    grava();
    return real_->execute();
  }
  void reset() override {
    iniciado_ = false;
    real_->reset();
  }

 private:
  void grava() {
    if (gravador_.ligado) gravador_.passos.push_back({Passo::Sql, sql_, valores_});
  }
  std::unique_ptr<db::DriverStatement> real_;
  std::string sql_;
  Gravador& gravador_;
  std::vector<std::pair<std::string, Value>> valores_;
  bool iniciado_ = false;
};

class ConexaoGravada : public db::DriverConnection {
 public:
  ConexaoGravada(std::unique_ptr<db::DriverConnection> real, Gravador& g)
      : real_(std::move(real)), gravador_(g) {}
  std::unique_ptr<db::DriverStatement> prepare(std::string_view sql) override {
    return std::make_unique<StatementGravado>(real_->prepare(sql), std::string(sql), gravador_);
  }
  void begin() override {
    marca(Passo::Begin);
    real_->begin();
  }
  void commit() override {
    marca(Passo::Commit);
    real_->commit();
  }
  void rollback() override {
    marca(Passo::Rollback);
    real_->rollback();
  }
  bool inTransaction() const override { return real_->inTransaction(); }
  std::string userName() const override { return real_->userName(); }
  db::DriverConnection& real() { return *real_; }

 private:
  void marca(Passo::Tipo tipo) {
    if (gravador_.ligado) gravador_.passos.push_back({tipo, {}, {}});
  }
  std::unique_ptr<db::DriverConnection> real_;
  Gravador& gravador_;
};

class DriverGravado : public db::Driver {
 public:
  explicit DriverGravado(Gravador& g) : real_(session::createEngineDriver()), gravador_(g) {}
  std::string name() const override { return real_->name(); }
  std::unique_ptr<db::DriverConnection> connect(const db::ConnectionParams& params) override {
    return std::make_unique<ConexaoGravada>(real_->connect(params), gravador_);
  }

 private:
  std::shared_ptr<db::Driver> real_;
  Gravador& gravador_;
};

// ---- the demo, the session and the windows

erp::DemoOptions demoOptions() {
  erp::DemoOptions options;
  options.companies = kCompanies;
  options.seed = 1;
  return options;
}

class Bancada {
 public:
  Bancada()
      : file_(demoOptions(), "bench-gravacao"),
        session_(std::make_shared<DriverGravado>(gravador),
                 std::string(session::LibrarySettings::kDefaultRolePassword)) {
    db::Connection& c = session_.DBXConnection();
    c.setDatabase(file_.path().string());
    c.setUser("demo");
    c.setPassword("demo");
    c.setSetting("DEFAULT COMPANY", "1");
    c.open();
    session::Global_Library = &session_;
    ui::Application::reset();
    ui::Application::instance().installWindows(std::make_shared<ui::headless::ScriptedWindows>());
    // The only question a save may ask here is the move of a shared job: Sim. Any other message
    // is a refusal, which the benchmark reports.
    dialogs_ = std::make_shared<ui::headless::ScriptedDialogs>([](const ui::MessageRequest& m) {
      return m.icon == ui::MessageIcon::Confirmation ? ui::ModalResult::Yes : ui::ModalResult::OK;
    });
    ui::Application::instance().installDialogs(dialogs_);
    lista_ = &ui::create<parameters::TF_ParametrosVenda>(&ui::Application::instance().owner(),
                                                         &editor::TF_ParametrosVendaDetalhe::cria);
    lista_->show();
    lista_->MainTable->locate("CODIGO_EMPRESA", Value(1));
    // The editor as "&Altera" opens it: the record in edit state, the show procedure run, and
    // the save hooks the list window sets.
    editor_ = &ui::create<editor::TF_ParametrosVendaDetalhe>(lista_, *lista_);
    editor_->MainTable = lista_->MainTable.get();
    editor_->PlanejaGravacao = [this](db::Dataset& r) { lista_->PlanejaGravacao(r); };
    editor_->GravacaoDesfeita = [this](db::Dataset& r) { lista_->GravacaoDesfeita(r); };
    lista_->F_ParametrosVendaDetalhe = editor_;
    lista_->MainTable->edit();
    editor_->show();
  }
  ~Bancada() {
    lista_->MainTable->cancel();
    delete lista_;
    ui::Application::reset();
    session::Global_Library = nullptr;
  }

  // One save of the unchanged record, back in edit state for the next.
  bool grava() {
    const bool gravou = editor_->GravaRegistro();
    lista_->MainTable->edit();
    return gravou;
  }
  // One save that moves the order-cancellation job to `hora`; false when refused or when a
  // message other than the move question was shown.
  bool moveCancelamento(const std::string& hora) {
    dialogs_->clearShown();
    lista_->MainTable->fieldByName("DESC_HR_EXECUCAO_CANCEL_PED").setValue(Value(hora));
    const bool gravou = grava();
    for (const ui::MessageRequest& m : dialogs_->shown()) {
      if (m.icon != ui::MessageIcon::Confirmation) return false;
    }
    return gravou && dialogs_->shown().size() == 1;
  }
  db::DriverConnection& engine() {
    return static_cast<ConexaoGravada&>(session_.DBXConnection().driverConnection()).real();
  }

  Gravador gravador;

 private:
  testing::DemoFile file_;
  session::TGlobal_Library session_;
  std::shared_ptr<ui::headless::ScriptedDialogs> dialogs_;
  parameters::TF_ParametrosVenda* lista_ = nullptr;
  editor::TF_ParametrosVendaDetalhe* editor_ = nullptr;
};

Bancada& bancada() {
  static Bancada b;
  return b;
}

// The statements of one save, recorded once.
const std::vector<Passo>& passosDeUmaGravacao() {
  static const std::vector<Passo> passos = [] {
    Bancada& b = bancada();
    b.gravador.passos.clear();
    b.gravador.ligado = true;
    b.grava();
    b.gravador.ligado = false;
    return b.gravador.passos;
  }();
  return passos;
}

// SQL statements run by one save (transaction marks not counted).
double instrucoes(const std::vector<Passo>& passos) {
  double n = 0;
  for (const Passo& p : passos) n += p.tipo == Passo::Sql ? 1 : 0;
  return n;
}

// The two hours the move benchmark alternates between; the demo's is 06:00.
constexpr const char* kHorasMovidas[] = {"07:00", "08:00"};

// The statements of one save that moves the shared job, recorded once. The move before it
// leaves the job under the number the recorded save drops and creates again (the highest
// number is free again once the job holding it is dropped), so the floor's replay, rolled
// back each round, finds the state the recorded save found.
const std::vector<Passo>& passosDeUmaMudanca() {
  static const std::vector<Passo> passos = [] {
    Bancada& b = bancada();
    if (!b.moveCancelamento(kHorasMovidas[0])) return std::vector<Passo>{};
    b.gravador.passos.clear();
    b.gravador.ligado = true;
    const bool gravou = b.moveCancelamento(kHorasMovidas[1]);
    b.gravador.ligado = false;
    return gravou ? b.gravador.passos : std::vector<Passo>{};
  }();
  return passos;
}

// Replays recorded statements on the raw engine: prepared, bound and stepped, every row read.
// With `desfaz`, the COMMIT becomes a ROLLBACK.
void reexecuta(db::DriverConnection& engine, const std::vector<Passo>& passos, bool desfaz) {
  for (const Passo& p : passos) {
    switch (p.tipo) {
      case Passo::Begin:
        engine.begin();
        break;
      case Passo::Commit:
        if (desfaz) {
          engine.rollback();
        } else {
          engine.commit();
        }
        break;
      case Passo::Rollback:
        engine.rollback();
        break;
      case Passo::Sql: {
        auto statement = engine.prepare(p.sql);
        for (const auto& [nome, valor] : p.valores) statement->bind(nome, valor);
        if (statement->returnsRows()) {
          const int columns = static_cast<int>(statement->columns().size());
          while (statement->next()) {
            for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(statement->column(i));
          }
        } else {
          statement->execute();
        }
        break;
      }
    }
  }
}

void BM_SaveUnchangedCompany1(benchmark::State& state) {
  Bancada& b = bancada();
  const double statements = instrucoes(passosDeUmaGravacao());
  for (auto _ : state) {
    if (!b.grava()) state.SkipWithError("the save was refused");
  }
  state.counters["statements"] = statements;
}

void BM_SaveFloorRawEngine(benchmark::State& state) {
  const std::vector<Passo>& passos = passosDeUmaGravacao();
  db::DriverConnection& engine = bancada().engine();
  for (auto _ : state) reexecuta(engine, passos, false);
  state.counters["statements"] = instrucoes(passos);
}

void BM_MoveCancellationJobShared(benchmark::State& state) {
  Bancada& b = bancada();
  const double statements = instrucoes(passosDeUmaMudanca());
  // The framework calls this more than once: each round moves the job away from where the last
  // one left it.
  static int vez = 0;
  for (auto _ : state) {
    if (!b.moveCancelamento(kHorasMovidas[vez++ % 2])) {
      state.SkipWithError("the save was refused or asked something else");
      break;
    }
  }
  state.counters["statements"] = statements;
}

void BM_MoveCancellationJobFloorRawEngine(benchmark::State& state) {
  const std::vector<Passo>& passos = passosDeUmaMudanca();
  if (passos.empty()) {
    state.SkipWithError("the recorded move was refused");
    return;
  }
  db::DriverConnection& engine = bancada().engine();
  for (auto _ : state) reexecuta(engine, passos, true);
  state.counters["statements"] = instrucoes(passos);
}

BENCHMARK(BM_SaveFloorRawEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUnchangedCompany1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCancellationJobFloorRawEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCancellationJobShared)->Unit(benchmark::kMillisecond);

}  // namespace
