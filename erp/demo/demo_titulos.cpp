// Receivable titles of the demo's clients, for the client-debt figures: three per client over
// the last four months, at companies drawn per client, some paid on time, some paid late, some
// still open (overdue once their due date has passed).

#include "erp/demo/demo_internal.h"

namespace korva::erp::demo {

namespace {

constexpr std::int64_t kTitlesPerClient = 3;
constexpr std::int64_t kTitlesPerBatch = 150000;

}  // namespace

void writeReceivables(Context& ctx, Sink& sink) {
  Inserter titulo(sink, "KORVA_FIN.TITULO_RECEBER",
                  {"ID_TITULO_RECEBER", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "NUMERO_TITULO",
                   "VALOR", "DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_PAGAMENTO"});
  Random random = ctx.random(kReceivablesStream);
  const auto companies = static_cast<std::int64_t>(ctx.companies.size());
  const double today = ctx.today.days;
  std::int64_t id = 0;
  for (std::int64_t client = 1; client <= ctx.options.clients; ++client) {
    const std::int64_t company = random.between(1, companies);
    for (std::int64_t n = 0; n < kTitlesPerClient; ++n) {
      const double issued = today - static_cast<double>(random.between(5, 120));
      const double due = issued + 30;
      Value paid;
      const auto roll = random.between(1, 100);
      if (roll <= 45) {
        paid = Value(DateTime(due - static_cast<double>(random.between(0, 5))));
      } else if (roll <= 70) {
        const double late = due + static_cast<double>(random.between(1, 25));
        if (late < today) paid = Value(DateTime(late));
      }
      // A payment never lies in the future or before the issue.
      if (!paid.isNull() && (paid.asDateTime().days >= today || paid.asDateTime().days < issued)) {
        paid = Value();
      }
      ++id;
      titulo.row({Value(id), Value(company), Value(client),
                  Value(std::to_string(client) + "/" + std::to_string(n + 1)),
                  Value(static_cast<double>(random.between(5000, 500000)) / 100),
                  Value(DateTime(issued)), Value(DateTime(due)), paid});
      if (id % kTitlesPerBatch == 0) sink.checkpoint();
    }
  }
}

}  // namespace korva::erp::demo
