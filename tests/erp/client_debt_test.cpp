// The clients' largest accumulation and exposure computed from a hand-made title history.
//
// Company 1 takes part in credit and collection and has branch 2; company 12 does not and has
// branch 3. Days are counted from 01/12/2026 (day 1). Client 10:
//   100,00 at company 1, issued day 1, paid day 5
//    50,00 at company 2, issued day 3, open
//    30,00 at company 1, issued day 4, paid day 6
//  1000,00 at company 3, issued day 2, open (left out: its head office does not take part)
// so its open amount is 100, 100, 150, 180, 80, 50, 50 on days 1 to 7. Client 20 owes 70,00
// from day 6; client 30 owes nothing.

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

double dia(int n) {
  return encodeDate(2026, 12, n).days;
}

class ClientDebtTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    exec(*admin_,
         "UPDATE KORVA_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = 1 "
         "WHERE CODIGO_EMPRESA = 1");
    exec(*admin_, "INSERT INTO KORVA_FIS.FILIAL VALUES (1, 2)");
    exec(*admin_, "INSERT INTO KORVA_FIS.FILIAL VALUES (12, 3)");
    for (int client : {10, 20, 30}) {
      exec(*admin_,
           "INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (:c, 'Cliente')",
           {{"c", Value(client)}});
    }
    struct Titulo {
      int cliente, empresa;
      double valor;
      int emissao, pagamento;  // 0: open
    };
    int id = 0;
    for (const Titulo& t :
         {Titulo{10, 1, 100, 1, 5}, Titulo{10, 2, 50, 3, 0}, Titulo{10, 1, 30, 4, 6},
          Titulo{10, 3, 1000, 2, 0}, Titulo{20, 1, 70, 6, 0}}) {
      ++id;
      exec(*admin_,
           "INSERT INTO KORVA_FIN.TITULO_RECEBER (ID_TITULO_RECEBER, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, NUMERO_TITULO, VALOR, DATA_EMISSAO, DATA_VENCIMENTO, DATA_PAGAMENTO) "
           "VALUES (:id, :empresa, :cliente, :numero, :valor, :emissao, :vencimento, :pagamento)",
           {{"id", Value(id)},
            {"empresa", Value(t.empresa)},
            {"cliente", Value(t.cliente)},
            {"numero", Value(std::to_string(id))},
            {"valor", Value(t.valor)},
            // A time of day on the dates: the figures count whole days.
            {"emissao", Value(DateTime(dia(t.emissao) + 0.4))},
            {"vencimento", Value(DateTime(dia(t.emissao) + 2))},
            {"pagamento", t.pagamento ? Value(DateTime(dia(t.pagamento) + 0.7)) : Value()}});
    }
  }

  void acumulo(int cliente, int inicio, int fim) {
    exec(*admin_,
         "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(:CLIENTE, "
         ":DATA_INICIO, :DATA_FIM); COMMIT; END;",
         {{"CLIENTE", Value(cliente)},
          {"DATA_INICIO", Value(DateTime(dia(inicio) + 0.5))},
          {"DATA_FIM", Value(DateTime(dia(fim)))}});
  }
  void exposicao(int cliente, int base) {
    exec(*admin_,
         "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(:CLIENTE, "
         ":DATA_BASE); COMMIT; END;",
         {{"CLIENTE", Value(cliente)}, {"DATA_BASE", Value(DateTime(dia(base)))}});
  }

  // (client, amount, day of the largest amount) of the period's rows.
  using Acumulo = std::tuple<std::int64_t, double, int>;
  std::vector<Acumulo> acumulos(int inicio, int fim) {
    std::vector<Acumulo> rows;
    auto s = admin_->prepare(
        "SELECT CODIGO_CLIENTE, VALOR_MAIOR_ACUMULO, DATA_MAIOR_ACUMULO - :um + 1 "
        "FROM KORVA_FIN.CLIENTE_MAIOR_ACUMULO "
        "WHERE DATA_INICIO = :inicio AND DATA_FIM = :fim ORDER BY CODIGO_CLIENTE");
    s->bind("um", Value(DateTime(dia(1))));
    s->bind("inicio", Value(DateTime(dia(inicio))));
    s->bind("fim", Value(DateTime(dia(fim))));
    while (s->next()) {
      rows.emplace_back(s->column(0).asInteger(), s->column(1).asFloat(),
                        static_cast<int>(s->column(2).asFloat()));
    }
    return rows;
  }
  std::vector<std::pair<std::int64_t, double>> exposicoes(int base) {
    std::vector<std::pair<std::int64_t, double>> rows;
    auto s = admin_->prepare(
        "SELECT CODIGO_CLIENTE, VALOR_EXPOSICAO FROM KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO "
        "WHERE DATA_BASE = :base ORDER BY CODIGO_CLIENTE");
    s->bind("base", Value(DateTime(dia(base))));
    while (s->next()) rows.emplace_back(s->column(0).asInteger(), s->column(1).asFloat());
    return rows;
  }
  Value calls() { return scalar(*admin_, "SELECT COUNT(*) FROM \"KORVA$CALL_LOG\""); }
};

TEST_F(ClientDebtTest, AccumulationKeepsEachClientsLargestOpenAmountOfThePeriod) {
  struct Caso {
    int inicio, fim;
    std::vector<Acumulo> esperado;
  };
  for (const Caso& c : {Caso{1, 7, {{10, 180, 4}, {20, 70, 6}, {30, 0, 1}}},
                        Caso{5, 7, {{10, 80, 5}, {20, 70, 6}, {30, 0, 5}}},
                        Caso{2, 3, {{10, 150, 3}, {20, 0, 2}, {30, 0, 2}}},
                        Caso{6, 6, {{10, 50, 6}, {20, 70, 6}, {30, 0, 6}}}}) {
    SCOPED_TRACE(std::to_string(c.inicio) + "-" + std::to_string(c.fim));
    acumulo(0, c.inicio, c.fim);
    EXPECT_EQ(acumulos(c.inicio, c.fim), c.esperado);
  }
  EXPECT_EQ(calls(), Value(4));
}

TEST_F(ClientDebtTest, ExposureIsTheOpenAmountOnTheBaseDate) {
  exposicao(0, 4);
  EXPECT_EQ(exposicoes(4),
            (std::vector<std::pair<std::int64_t, double>>{{10, 180}, {20, 0}, {30, 0}}));
  exposicao(10, 5);
  EXPECT_EQ(exposicoes(5), (std::vector<std::pair<std::int64_t, double>>{{10, 80}}));
}

TEST_F(ClientDebtTest, ARerunReplacesItsRowsAndOneClientTouchesNoOther) {
  acumulo(0, 1, 7);
  // Paid on day 4: day 3 is now the largest.
  exec(*admin_, "UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_PAGAMENTO = :d WHERE VALOR = 50",
       {{"d", Value(DateTime(dia(4)))}});
  exec(*admin_, "UPDATE KORVA_FIN.TITULO_RECEBER SET VALOR = 75 WHERE CODIGO_CLIENTE = 20");
  acumulo(10, 1, 7);
  EXPECT_EQ(acumulos(1, 7), (std::vector<Acumulo>{{10, 150, 3}, {20, 70, 6}, {30, 0, 1}}));
  acumulo(0, 1, 7);
  EXPECT_EQ(acumulos(1, 7), (std::vector<Acumulo>{{10, 150, 3}, {20, 75, 6}, {30, 0, 1}}));
  // A head office that joins brings its branches' titles.
  exec(*admin_,
       "UPDATE KORVA_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = 1 WHERE CODIGO_EMPRESA = 12");
  exposicao(0, 2);
  EXPECT_EQ(exposicoes(2),
            (std::vector<std::pair<std::int64_t, double>>{{10, 1100}, {20, 0}, {30, 0}}));
}

TEST_F(ClientDebtTest, AnInvertedPeriodIsADatabaseErrorThatWritesNothing) {
  EXPECT_THROW(acumulo(0, 5, 4), DatabaseError);
  EXPECT_EQ(scalar(*admin_, "SELECT COUNT(*) FROM KORVA_FIN.CLIENTE_MAIOR_ACUMULO"), Value(0));
  EXPECT_EQ(calls(), Value(0));
}

}  // namespace
}  // namespace korva::erp::testing
