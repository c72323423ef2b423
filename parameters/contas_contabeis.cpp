/*
 * Reads accounting accounts and their cost objects through bound-parameter queries on one
 * connection. The three account lookups (by number in a company's chart, by number among
 * finance-usable accounts, by commitment) assemble SQL from shared fragments. Each passes its
 * prepared query to `read`, which maps the first row into a `ContaContabil` and, when exactly one
 * cost object is linked, runs a second query to fill that object in. `ObjetoCusto` checks a single
 * object, optionally limited to one account's links. The static `Pesquisa*` builders return lookup
 * SQL whose parameters the caller binds, and the free functions turn a read account into the state
 * of the cost-object field.
 */
#include "parameters/contas_contabeis.h"

#include "platform/db/query.h"
#include "session/global_library.h"

namespace korva::parameters {

namespace {

// The column list shared by every account statement, without a FROM, which each builder appends.
// POSSUI_OBJETO_CUSTO is a count of link rows, not a flag, so `read` can tell a single linked
// object from several.
constexpr const char* kSelectConta =
    "SELECT CC.CODIGO_CONTA_CONTABIL, CC.CODIGO_EMPRESA, CC.CONTA, CC.DESCRICAO, CC.ATIVA,\n"
    "       CC.VISIVEL_FINANCEIRO, CC.POSSUI_CENTRO_CUSTO,\n"
    "       (SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO R\n"
    "         WHERE R.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO\n";

// The company's chart, or its head office's: a branch keeps no chart of its own.
constexpr const char* kDaEmpresa =
    "   AND (CC.CODIGO_EMPRESA = :EMPRESA\n"
    "        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
    "                                  WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n";

// POSSUI_FILHOS = 0 keeps only accounts without children, on top of the active and
// visible-to-finance flags.
constexpr const char* kUsavelFinanceiro =
    "   AND CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1\n"
    "   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0\n";

// The company's own account before its head office's.
constexpr const char* kPrimeiroDaEmpresa =
    " ORDER BY CASE WHEN CC.CODIGO_EMPRESA = :EMPRESA THEN 0 ELSE 1 END, "
    "CC.CODIGO_CONTA_CONTABIL";

// The fragments must go in this order: WHERE, then kDaEmpresa's leading AND, then the optional
// finance filter, and ORDER BY last. With `financeira` false the account's flags are not filtered
// at all.
std::string contaSql(bool financeira) {
  std::string sql = kSelectConta;
  sql += "  FROM KORVA_FIS.CONTA_CONTABIL CC\n WHERE CC.CONTA = :CONTA\n";
  sql += kDaEmpresa;
  if (financeira) sql += kUsavelFinanceiro;
  sql += kPrimeiroDaEmpresa;
  return sql;
}

// No company filter and no ORDER BY: the commitment key alone picks the account. A commitment
// whose account column is NULL matches nothing in the inner join, so `read` returns nullopt.
std::string empenhoSql() {
  std::string sql = kSelectConta;
  sql +=
      "  FROM KORVA_GER.EMPENHO E\n"
      "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = E.ID_CONTA_CONTABIL\n"
      " WHERE E.CODIGO_EMPENHO = :EMPENHO";
  return sql;
}

}  // namespace

ContasContabeis::ContasContabeis(db::Connection& connection) : connection_(connection) {}

ContasContabeis::ContasContabeis() : ContasContabeis(session::mainConnection()) {}

// Only the first row is read. kPrimeiroDaEmpresa's ordering makes it the company's own account
// whenever both its chart and its head office's have the number. The query is closed before the
// cost-object query runs.
std::optional<ContaContabil> ContasContabeis::read(db::Query& query) {
  query.open();
  if (query.isEmpty()) return std::nullopt;

  ContaContabil conta;
  conta.codigo_conta_contabil = query.fieldByName("CODIGO_CONTA_CONTABIL").asFloat();
  conta.codigo_empresa = query.fieldByName("CODIGO_EMPRESA").asFloat();
  conta.conta = query.fieldByName("CONTA").asFloat();
  conta.descricao = query.fieldByName("DESCRICAO").asText();
  // Only a stored 1 counts as true for the three flags; any other number reads as false.
  conta.ativa = query.fieldByName("ATIVA").asInteger() == 1;
  conta.visivel_financeiro = query.fieldByName("VISIVEL_FINANCEIRO").asInteger() == 1;
  conta.possui_centro_custo = query.fieldByName("POSSUI_CENTRO_CUSTO").asInteger() == 1;
  conta.possui_objeto_custo =
      static_cast<int>(query.fieldByName("POSSUI_OBJETO_CUSTO").asInteger());
  query.close();

  // Only a count of exactly 1 loads the object. With 0 or 2+ links, codigo_objeto_custo stays
  // Null. For example, a count of 3 leaves it Null, and EstadoObjetoCustoDaConta then answers
  // Libera.
  if (conta.possui_objeto_custo == 1) {
    db::Query objeto(connection_);
    objeto.setSql(
        "SELECT R.CODIGO_OBJETO_CUSTO, O.DESCRICAO\n"
        "  FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO R\n"
        "  LEFT JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = R.CODIGO_OBJETO_CUSTO\n"
        " WHERE R.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL");
    objeto.paramByName("CODIGO_CONTA_CONTABIL") = Value(conta.codigo_conta_contabil);
    objeto.open();
    // The LEFT JOIN keeps the link row even when OBJETO_CUSTO has no matching object, so the code
    // still comes back.
    if (!objeto.isEmpty()) {
      conta.codigo_objeto_custo = Value(objeto.fieldByName("CODIGO_OBJETO_CUSTO").asFloat());
      conta.descricao_objeto_custo = objeto.fieldByName("DESCRICAO").asText();
    }
  }
  return conta;
}

// A Null number or company returns nullopt without querying.
std::optional<ContaContabil> ContasContabeis::DaEmpresa(const Value& conta, const Value& empresa) {
  if (conta.isNull() || empresa.isNull()) return std::nullopt;
  db::Query query(connection_);
  query.setSql(contaSql(false));
  query.paramByName("CONTA") = conta;
  query.paramByName("EMPRESA") = empresa;
  return read(query);
}

// Same binding as DaEmpresa; contaSql(true) adds the finance-usable filter.
std::optional<ContaContabil> ContasContabeis::Financeira(const Value& conta, const Value& empresa) {
  if (conta.isNull() || empresa.isNull()) return std::nullopt;
  db::Query query(connection_);
  query.setSql(contaSql(true));
  query.paramByName("CONTA") = conta;
  query.paramByName("EMPRESA") = empresa;
  return read(query);
}

std::optional<ContaContabil> ContasContabeis::DoEmpenho(const Value& codigoEmpenho) {
  if (codigoEmpenho.isNull()) return std::nullopt;
  db::Query query(connection_);
  query.setSql(empenhoSql());
  query.paramByName("EMPENHO") = codigoEmpenho;
  return read(query);
}

// Only active objects match. Without `daConta`, any active object with that code is accepted.
std::optional<std::string> ContasContabeis::ObjetoCusto(const Value& codigoObjeto,
                                                        const ContaContabil* daConta) {
  if (codigoObjeto.isNull()) return std::nullopt;
  db::Query query(connection_);
  query.setSql(
      "SELECT O.DESCRICAO FROM KORVA_GER.OBJETO_CUSTO O\n"
      " WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO AND O.ATIVO = 1");
  query.paramByName("CODIGO_OBJETO_CUSTO") = codigoObjeto;
  // The account restriction is appended after the first binding and binds the account key as its
  // own parameter.
  if (daConta != nullptr) {
    query.addLine(
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO R\n"
        "                WHERE R.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
        "                  AND R.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL)");
    query.paramByName("CODIGO_CONTA_CONTABIL") = Value(daConta->codigo_conta_contabil);
  }
  query.open();
  if (query.isEmpty()) return std::nullopt;
  return query.fieldByName("DESCRICAO").asText();
}

// `WHERE 1 = 1` gives kDaEmpresa's leading AND something to attach to. The text uses :EMPRESA
// twice under one name, and it has no ORDER BY.
std::string ContasContabeis::PesquisaContasSql() {
  std::string sql =
      "SELECT CC.DESCRICAO \"Descrição\", CC.CONTA \"Conta\"\n"
      "  FROM KORVA_FIS.CONTA_CONTABIL CC\n"
      " WHERE 1 = 1\n";
  sql += kDaEmpresa;
  sql += kUsavelFinanceiro;
  return sql;
}

// ORDER BY 2 sorts by the second column, the object code.
std::string ContasContabeis::PesquisaObjetosSql(bool daConta) {
  std::string sql =
      "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\"\n"
      "  FROM KORVA_GER.OBJETO_CUSTO O\n"
      " WHERE O.ATIVO = 1\n";
  if (daConta) {
    sql +=
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO R\n"
        "                WHERE R.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
        "                  AND R.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL)\n";
  }
  sql += " ORDER BY 2";
  return sql;
}

// Both conditions are needed: an account with linked objects but no cost centres does not restrict
// the choice.
bool RestringeObjetosCusto(const std::optional<ContaContabil>& conta) {
  return conta && conta->possui_centro_custo && conta->possui_objeto_custo > 0;
}

// Traced cases: no account, or no cost centres, keeps the default Limpa. A count of 1 gives
// PreencheUnico with the object `read` loaded. A count of 0 or of 2+ with cost centres gives
// Libera.
EstadoObjetoCusto EstadoObjetoCustoDaConta(const std::optional<ContaContabil>& conta) {
  EstadoObjetoCusto estado;
  if (!conta || !conta->possui_centro_custo) return estado;  // Limpa
  if (conta->possui_objeto_custo == 1) {
    estado.acao = EstadoObjetoCusto::Acao::PreencheUnico;
    estado.codigo_objeto_custo = conta->codigo_objeto_custo;
    estado.descricao = conta->descricao_objeto_custo;
  } else {
    estado.acao = EstadoObjetoCusto::Acao::Libera;
  }
  return estado;
}

}  // namespace korva::parameters
