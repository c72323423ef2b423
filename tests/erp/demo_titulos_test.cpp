// The demo's receivable titles: a few per client, with the mix the client-debt figures need.

#include <gtest/gtest.h>

#include "erp/demo/demo.h"
#include "erp/schema.h"
#include "tests/erp/schema_support.h"

namespace korva::erp::testing {
namespace {

// The demo is built with 300 clients and 7 companies, and exactly 900 titles are expected, three
// per client on average; the NOT EXISTS count then proves that no client is left without a title.
TEST(DemoTitulosTest, EveryClientHasTitlesSomeOverdueSomePaidLateNoneInTheFuture) {
  TempDatabase database;
  DemoOptions options;
  options.companies = 7;
  options.clients = 300;
  options.seed = 7;
  options.referenceDate = encodeDate(2024, 3, 14);
  createDemo(database.path(), options);
  db::sqlite::SqliteDriver driver;
  auto connection = openFile(driver, database.path());
  auto conta = [&](const std::string& condicao) {
    return scalar(*connection, "SELECT COUNT(*) FROM KORVA_FIN.TITULO_RECEBER WHERE " + condicao)
        .asInteger();
  };
  // The reference date enters the SQL as its day count, so it compares directly with the title
  // date columns, which these queries treat as plain numbers.
  const std::string hoje = std::to_string(options.referenceDate->days);

  EXPECT_EQ(conta("1 = 1"), 900);
  EXPECT_EQ(scalar(*connection,
                   "SELECT COUNT(*) FROM KORVA_FIN.CLIENTE C WHERE NOT EXISTS (SELECT 1 FROM "
                   "KORVA_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE)")
                .asInteger(),
            0);
  const std::int64_t vencidos = conta("DATA_PAGAMENTO IS NULL AND DATA_VENCIMENTO < " + hoje);
  // An unpaid title has a NULL DATA_PAGAMENTO, so both payment comparisons are unknown for it and
  // it counts as neither paid late nor paid on time.
  const std::int64_t pagosComAtraso = conta("DATA_PAGAMENTO > DATA_VENCIMENTO");
  const std::int64_t pagosEmDia = conta("DATA_PAGAMENTO <= DATA_VENCIMENTO");
  // Each kind must exceed 90, a tenth of the 900 titles, so that every figure built from overdue,
  // late-paid and on-time titles has data behind it.
  EXPECT_GT(vencidos, 90);
  EXPECT_GT(pagosComAtraso, 90);
  EXPECT_GT(pagosEmDia, 90);
  // A row is counted here if it was paid or issued on or after the reference date, paid before it
  // was issued, or has a value of zero or less. None may exist.
  EXPECT_EQ(conta("DATA_PAGAMENTO >= " + hoje + " OR DATA_EMISSAO >= " + hoje +
                  " OR DATA_PAGAMENTO < DATA_EMISSAO OR VALOR <= 0"),
            0);
  // Every company issues some, so that participation shows in the figures.
  EXPECT_EQ(
      scalar(*connection, "SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM KORVA_FIN.TITULO_RECEBER")
          .asInteger(),
      7);
}

}  // namespace
}  // namespace korva::erp::testing
