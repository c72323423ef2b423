// KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO: the clients' largest accumulated debt over a period and
// their exposure on a base date, computed from the receivable titles. A title is open on a day
// from its issue until the day before its payment. Titles of companies whose head office does
// not take part in credit and collection are left out. A rerun of the same period (or base
// date) replaces its rows.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "erp/server/arguments.h"
#include "erp/server/call_log.h"
#include "erp/server/registration.h"
#include "erp/server/sql.h"
#include "platform/core/errors.h"

namespace korva::erp::server {

namespace {

using db::sqlite::ProcedureArgument;
using db::sqlite::RoutineContext;

constexpr std::string_view kCalculaAcumulo =
    "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE";
constexpr std::string_view kCalculaExposicao =
    "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO";

constexpr std::array<FormalParameter, 3> kAcumuloFormals = {{
    {"P_CLIENTE", ArgumentKind::Number},
    {"P_DATA_INICIO", ArgumentKind::Date},
    {"P_DATA_FIM", ArgumentKind::Date},
}};

constexpr std::array<FormalParameter, 2> kExposicaoFormals = {{
    {"P_CLIENTE", ArgumentKind::Number},
    {"P_DATA_BASE", ArgumentKind::Date},
}};

// Days of a date as the engine gives it (a date-time or its float days), time dropped.
double dias(const Value& value) {
  return std::floor(value.type() == ValueType::DateTime ? value.asDateTime().days
                                                        : value.asFloat());
}

// The day of a date argument; throws when it is missing.
double dia(const Value& value, std::string_view what) {
  if (value.isNull()) {
    throw DatabaseError("ORA-20001: " + std::string(what) + " não informada.", 20001);
  }
  return dias(value);
}

// The largest open amount of a client over [inicio, fim] and its first day.
struct Maior {
  double valor = 0;
  double dia = 0;
};

struct Movimento {
  double dia;
  double valor;  // + issued (or open at the start), - paid
};

Maior maiorEmAberto(std::vector<Movimento>& movimentos, double inicio) {
  std::sort(movimentos.begin(), movimentos.end(),
            [](const Movimento& a, const Movimento& b) { return a.dia < b.dia; });
  Maior maior{0, inicio};
  double aberto = 0;
  for (std::size_t i = 0; i < movimentos.size();) {
    const double d = movimentos[i].dia;
    // Every movement of a day counts before the day's amount is compared.
    for (; i < movimentos.size() && movimentos[i].dia == d; ++i) aberto += movimentos[i].valor;
    // Cents, as the amounts are stored.
    const double centavos = std::round(aberto * 100) / 100;
    if (centavos > maior.valor) maior = {centavos, d};
  }
  return maior;
}

// Computes every client's figure of [inicio, fim] (one client, or all for 0) and hands it to
// `grava` in client order; clients without open titles get 0.
template <class Grava>
void calcula(db::DriverConnection& connection, std::int64_t cliente, double inicio, double fim,
             Grava grava) {
  auto clientes = prepare(connection,
                          "SELECT CODIGO_CLIENTE FROM KORVA_FIN.CLIENTE "
                          "WHERE (:cliente = 0 OR CODIGO_CLIENTE = :cliente) "
                          "ORDER BY CODIGO_CLIENTE",
                          {{"cliente", Value(cliente)}});
  auto titulos =
      prepare(connection,
              "SELECT T.CODIGO_CLIENTE, T.VALOR, TRUNC(T.DATA_EMISSAO), TRUNC(T.DATA_PAGAMENTO) "
              "  FROM KORVA_FIN.TITULO_RECEBER T "
              " WHERE (:cliente = 0 OR T.CODIGO_CLIENTE = :cliente) "
              "   AND TRUNC(T.DATA_EMISSAO) <= :fim "
              "   AND (T.DATA_PAGAMENTO IS NULL OR TRUNC(T.DATA_PAGAMENTO) > :inicio) "
              "   AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA E "
              "                WHERE E.PARTICIPA_CREDITO_COBRANCA = 1 "
              "                  AND E.CODIGO_EMPRESA = NVL((SELECT F.CODIGO_EMPRESA "
              "                                                FROM KORVA_FIS.FILIAL F "
              "                                               WHERE F.CODIGO_EMPRESA_FILIAL = "
              "T.CODIGO_EMPRESA), T.CODIGO_EMPRESA)) "
              " ORDER BY T.CODIGO_CLIENTE",
              {{"cliente", Value(cliente)},
               {"inicio", Value(DateTime(inicio))},
               {"fim", Value(DateTime(fim))}});
  bool haTitulo = titulos->next();
  std::vector<Movimento> movimentos;
  while (clientes->next()) {
    const std::int64_t codigo = clientes->column(0).asInteger();
    movimentos.clear();
    // Titles of clients missing from the register are skipped with them.
    while (haTitulo && titulos->column(0).asInteger() < codigo) haTitulo = titulos->next();
    for (; haTitulo && titulos->column(0).asInteger() == codigo; haTitulo = titulos->next()) {
      const double valor = titulos->column(1).asFloat();
      movimentos.push_back({std::max(dias(titulos->column(2)), inicio), valor});
      const Value pago = titulos->column(3);
      if (!pago.isNull() && dias(pago) <= fim) movimentos.push_back({dias(pago), -valor});
    }
    grava(codigo, maiorEmAberto(movimentos, inicio));
  }
}

void calculaAcumulo(RoutineContext& context, std::vector<ProcedureArgument>& args) {
  const RoutineArguments in(kCalculaAcumulo, kAcumuloFormals, args);
  const std::int64_t cliente = wholeNumber(in[0], "Código do cliente");
  const double inicio = dia(in[1], "Data inicial");
  const double fim = dia(in[2], "Data final");
  if (inicio > fim) {
    throw DatabaseError("ORA-20002: A data inicial não pode ser maior que a data final.", 20002);
  }
  auto& connection = context.connection();
  WriteScope scope(connection);
  logCall(context, kCalculaAcumulo, in.describe());
  execute(connection,
          "DELETE FROM KORVA_FIN.CLIENTE_MAIOR_ACUMULO "
          " WHERE (:cliente = 0 OR CODIGO_CLIENTE = :cliente) "
          "   AND DATA_INICIO = :inicio AND DATA_FIM = :fim",
          {{"cliente", Value(cliente)},
           {"inicio", Value(DateTime(inicio))},
           {"fim", Value(DateTime(fim))}});
  auto insere = prepare(connection,
                        "INSERT INTO KORVA_FIN.CLIENTE_MAIOR_ACUMULO (CODIGO_CLIENTE, "
                        "DATA_INICIO, DATA_FIM, VALOR_MAIOR_ACUMULO, DATA_MAIOR_ACUMULO, "
                        "DATA_PROCESSAMENTO) VALUES (:cliente, :inicio, :fim, :valor, :dia, "
                        ":agora)");
  const Value agora(context.now());
  calcula(connection, cliente, inicio, fim, [&](std::int64_t codigo, const Maior& maior) {
    insere->reset();
    insere->bind("cliente", Value(codigo));
    insere->bind("inicio", Value(DateTime(inicio)));
    insere->bind("fim", Value(DateTime(fim)));
    insere->bind("valor", Value(maior.valor));
    insere->bind("dia", Value(DateTime(maior.dia)));
    insere->bind("agora", agora);
    insere->execute();
  });
  scope.commit();
}

void calculaExposicao(RoutineContext& context, std::vector<ProcedureArgument>& args) {
  const RoutineArguments in(kCalculaExposicao, kExposicaoFormals, args);
  const std::int64_t cliente = wholeNumber(in[0], "Código do cliente");
  const double base = dia(in[1], "Data base");
  auto& connection = context.connection();
  WriteScope scope(connection);
  logCall(context, kCalculaExposicao, in.describe());
  execute(connection,
          "DELETE FROM KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO "
          " WHERE (:cliente = 0 OR CODIGO_CLIENTE = :cliente) AND DATA_BASE = :base",
          {{"cliente", Value(cliente)}, {"base", Value(DateTime(base))}});
  auto insere = prepare(connection,
                        "INSERT INTO KORVA_FIN.CLIENTE_MAIOR_EXPOSICAO (CODIGO_CLIENTE, "
                        "DATA_BASE, VALOR_EXPOSICAO, DATA_PROCESSAMENTO) VALUES (:cliente, "
                        ":base, :valor, :agora)");
  const Value agora(context.now());
  // The exposure is the open amount of the one day.
  calcula(connection, cliente, base, base, [&](std::int64_t codigo, const Maior& maior) {
    insere->reset();
    insere->bind("cliente", Value(codigo));
    insere->bind("base", Value(DateTime(base)));
    insere->bind("valor", Value(maior.valor));
    insere->bind("agora", agora);
    insere->execute();
  });
  scope.commit();
}

}  // namespace

void registerClientDebt(db::sqlite::RoutineRegistry& registry) {
  registry.addProcedure(kCalculaAcumulo, calculaAcumulo);
  registry.addProcedure(kCalculaExposicao, calculaExposicao);
}

}  // namespace korva::erp::server
