// Reprocessing the largest accumulation of every client for one day on the large demo
// (1,000,000 clients, three receivable titles each), next to its floor: the engine stepping
// through the titles the routine has to read, and nothing else. Peak memory with each.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/large_demo.h"
#include "bench/support/peak_memory.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/driver.h"
#include "platform/db/query.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;

// The day is part of the cache name. Large demos cached before the generator wrote receivable
// titles have none, so this benchmark keeps a file of its own day, made by today's generator.
constexpr double kDiaReferencia = 46030.0;  // 2026-01-08
constexpr double kDiaReprocessado = kDiaReferencia - 1;

erp::DemoOptions demoOptions() {
  erp::DemoOptions options = bench::largeDemoOptions();
  options.referenceDate = DateTime(kDiaReferencia);
  return options;
}

const testing::DemoFile& demoFile() {
  static const testing::DemoFile file = testing::DemoFile::cached(demoOptions());
  return file;
}

std::unique_ptr<db::Connection> connect() {
  return demoFile().connect("DEMO", "demo");
}

double contagem(db::Connection& connection, const std::string& sql) {
  db::Query query(connection);
  query.setSql(sql);
  query.open();
  return query.field(0).asFloat();
}

void BM_ReprocessaMaiorAcumuloTodosClientesUmDia(benchmark::State& state) {
  auto connection = connect();
  db::Query bloco(*connection);
  bloco.setSql(
      "BEGIN\n"
      "  KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(:CLIENTE, :DATA_INICIO, "
      ":DATA_FIM);\n"
      "  COMMIT;\n"
      "END;");
  bloco.paramByName("CLIENTE").setValue(Value(0));
  bloco.paramByName("DATA_INICIO").setValue(Value(DateTime(kDiaReprocessado)));
  bloco.paramByName("DATA_FIM").setValue(Value(DateTime(kDiaReprocessado)));
  for (auto _ : state) bloco.exec();  // a rerun replaces the day's rows
  state.counters["clientes"] =
      contagem(*connection, "SELECT COUNT(*) FROM KORVA_FIN.CLIENTE_MAIOR_ACUMULO");
  bench::reportPeakMemory(state);
}

// The floor: the routine's own reading of the titles open on that day, stepped through by the
// engine with every column read.
void BM_PisoLeituraTitulosDoDia(benchmark::State& state) {
  auto connection = connect();
  db::DriverConnection& motor = connection->driverConnection();
  double titulos = 0;
  for (auto _ : state) {
    auto leitura = motor.prepare(
        "SELECT T.CODIGO_CLIENTE, T.VALOR, TRUNC(T.DATA_EMISSAO), TRUNC(T.DATA_PAGAMENTO) "
        "  FROM KORVA_FIN.TITULO_RECEBER T "
        " WHERE TRUNC(T.DATA_EMISSAO) <= :fim "
        "   AND (T.DATA_PAGAMENTO IS NULL OR TRUNC(T.DATA_PAGAMENTO) > :inicio) "
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA E "
        "                WHERE E.PARTICIPA_CREDITO_COBRANCA = 1 "
        "                  AND E.CODIGO_EMPRESA = NVL((SELECT F.CODIGO_EMPRESA "
        "                                                FROM KORVA_FIS.FILIAL F "
        "                                               WHERE F.CODIGO_EMPRESA_FILIAL = "
        "T.CODIGO_EMPRESA), T.CODIGO_EMPRESA)) "
        " ORDER BY T.CODIGO_CLIENTE");
    leitura->bind("inicio", Value(DateTime(kDiaReprocessado)));
    leitura->bind("fim", Value(DateTime(kDiaReprocessado)));
    titulos = 0;
    while (leitura->next()) {
      for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(leitura->column(c));
      ++titulos;
    }
  }
  state.counters["titulos"] = titulos;
  bench::reportPeakMemory(state);
}

BENCHMARK(BM_PisoLeituraTitulosDoDia)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ReprocessaMaiorAcumuloTodosClientesUmDia)
    ->Unit(benchmark::kSecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
