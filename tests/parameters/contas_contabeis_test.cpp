// Accounts and cost objects for the record's checks, on the demo database: company 1 (head
// office of 2 and 3) and company 4 (head office of 5) keep charts with the same numbers, so an
// account number alone does not tell whose account it is.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "parameters/contas_contabeis.h"
#include "platform/db/query.h"
#include "session/server_queries.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

// Chart entries of every head office (erp/demo).
constexpr double kIcmsSobreVendas = 310201;    // cost centre, one object (11)
constexpr double kIcmsStAntecipado = 310202;   // cost centre, objects 11 and 1
constexpr double kFretesSobreVendas = 310101;  // cost centre, objects 5, 2 and 3
constexpr double kIcmsARecolher = 210201;      // no cost centre
constexpr double kDespesasTributarias = 3102;  // has child accounts
constexpr double kNaoVisivel = 310298;         // not visible to finance
constexpr double kDesativada = 310299;         // inactive
// Accounts the fixture adds: one only company 4 keeps, one only company 1 keeps, one of branch 5
// that its head office keeps too, one with cost centres but no linked object.
constexpr double kSoDaEmpresa4 = 777001;
constexpr double kSoDaEmpresa1 = 888001;
constexpr double kFundeinfra = 210203;
constexpr double kCentroSemObjetos = 777002;

// Runs each test on a demo session with four extra chart rows, so that numbers shared across
// charts, or kept by only one company, can be told apart.
class ContasContabeisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec(
        "INSERT INTO korva_fis.conta_contabil (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
        "DESCRICAO, ATIVA, VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO) VALUES "
        "(900001, 4, 777001, 'Só da empresa 4', 1, 1, 0), "
        "(900002, 1, 888001, 'Só da empresa 1', 1, 1, 0), "
        "(900003, 5, 210203, 'Fundeinfra da filial 5', 1, 1, 0), "
        "(900004, 4, 777002, 'Centro sem objetos', 1, 1, 1)");
  }

  // Runs a statement that returns no rows on the session's connection, the same one the service
  // under test reads.
  void exec(const std::string& sql) {
    db::Query query(demo_.connection());
    query.setSql(sql);
    query.exec();
  }

  // The key of the account `conta` in the chart of `empresa`, read apart from the service.
  double keyOf(double empresa, double conta) {
    db::Query query(demo_.connection());
    query.setSql(
        "SELECT CODIGO_CONTA_CONTABIL FROM korva_fis.conta_contabil "
        "WHERE CODIGO_EMPRESA = :EMPRESA AND CONTA = :CONTA");
    query.paramByName("EMPRESA") = Value(empresa);
    query.paramByName("CONTA") = Value(conta);
    query.open();
    // Any count other than one (no row or several) throws, so a wrong fixture shows up as an error
    // rather than as a comparison against the wrong key.
    if (query.recordCount() != 1) throw std::logic_error("fixture: no single account");
    return query.field(0).asFloat();
  }

  // Opens `sql` with one named parameter and gathers column `index` of every row; the set drops
  // duplicates and ignores row order.
  std::set<double> column(const std::string& sql, const std::string& name, const Value& value,
                          int index) {
    db::Query query(demo_.connection());
    query.setSql(sql);
    query.paramByName(name) = value;
    query.open();
    std::set<double> values;
    for (; !query.eof(); query.next()) values.insert(query.field(index).asFloat());
    return values;
  }

  testing::DemoSession demo_;
  // Declared after demo_ so that demo_ is constructed first and its connection exists when the
  // service is built.
  ContasContabeis contas_{demo_.connection()};
};

TEST_F(ContasContabeisTest, AnAccountIsTheRecordCompanysOwnThenItsHeadOfficesNeverAnothers) {
  const struct {
    double empresa;
    double conta;
    // The company whose chart row should be returned; for example company 5 asking for
    // kIcmsStAntecipado expects company 4's row, since 5 has no row of its own.
    double dono;  // 0: no account
  } casos[] = {
      {1, kIcmsStAntecipado, 1},
      {4, kIcmsStAntecipado, 4},  // not company 1's, whose key comes first in the table
      {5, kIcmsStAntecipado, 4},  // a branch uses its head office's chart
      {2, kIcmsStAntecipado, 1},
      {5, kFundeinfra, 5},  // the branch's own account before its head office's
      {4, kFundeinfra, 4},
      {4, kSoDaEmpresa4, 4},
      {5, kSoDaEmpresa4, 4},
      {1, kSoDaEmpresa4, 0},
      {2, kSoDaEmpresa4, 0},
      {4, kSoDaEmpresa1, 0},
      {4, 999999, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("empresa " + std::to_string(caso.empresa) + ", conta " +
                 std::to_string(caso.conta));
    const auto daEmpresa = contas_.DaEmpresa(Value(caso.conta), Value(caso.empresa));
    // Every account found in these cases is active, visible and without children, so the finance
    // lookup must return the same key as DaEmpresa.
    const auto financeira = contas_.Financeira(Value(caso.conta), Value(caso.empresa));
    if (caso.dono == 0) {
      EXPECT_FALSE(daEmpresa);
      EXPECT_FALSE(financeira);
      continue;
    }
    ASSERT_TRUE(daEmpresa);
    ASSERT_TRUE(financeira);
    // The expected key is read straight from the table for the owning company, not from the
    // service.
    EXPECT_EQ(daEmpresa->codigo_conta_contabil, keyOf(caso.dono, caso.conta));
    EXPECT_EQ(daEmpresa->codigo_empresa, caso.dono);
    EXPECT_EQ(financeira->codigo_conta_contabil, daEmpresa->codigo_conta_contabil);
  }
}

TEST_F(ContasContabeisTest, TheSessionCompanysRecordKeepsTheKeyItGotBefore) {
  // Before, the key was the first row with that number, whoever's it was.
  const Value antes = BuscaCampo("korva_fis.conta_contabil", "CODIGO_CONTA_CONTABIL", "CONTA", "",
                                 Value(kIcmsStAntecipado));
  ASSERT_FALSE(antes.isNull());
  const auto daEmpresa1 = contas_.DaEmpresa(Value(kIcmsStAntecipado), Value(1.0));
  ASSERT_TRUE(daEmpresa1);
  // BuscaCampo returns the key as a Value, and its text is parsed to compare with the service's
  // integer key; company 1 must get the same row as the plain number lookup.
  EXPECT_EQ(daEmpresa1->codigo_conta_contabil, std::stoll(antes.asText()));
  const auto daEmpresa4 = contas_.DaEmpresa(Value(kIcmsStAntecipado), Value(4.0));
  ASSERT_TRUE(daEmpresa4);
  // Company 4 keeps its own row for the same number, so its key must differ from the one the plain
  // lookup gave.
  EXPECT_NE(daEmpresa4->codigo_conta_contabil, std::stoll(antes.asText()))
      << "company 4 has its own";
}

TEST_F(ContasContabeisTest, FinanceUsesOnlyActiveVisibleAccountsWithoutChildren) {
  const struct {
    double conta;
    bool ativa;
    bool visivel;
    bool usavel;
  } casos[] = {
      {kIcmsStAntecipado, true, true, true},
      {kDesativada, false, true, false},
      {kNaoVisivel, true, false, false},
      {kDespesasTributarias, true, true, false},  // a parent account
  };
  // Company 5 has no rows for these numbers, so its cases go through head office 4's chart.
  for (double empresa : {4.0, 5.0}) {
    for (const auto& caso : casos) {
      SCOPED_TRACE("empresa " + std::to_string(empresa) + ", conta " + std::to_string(caso.conta));
      const auto conta = contas_.DaEmpresa(Value(caso.conta), Value(empresa));
      ASSERT_TRUE(conta) << "found whatever its flags, so the caller can say why";
      EXPECT_EQ(conta->ativa, caso.ativa);
      EXPECT_EQ(conta->visivel_financeiro, caso.visivel);
      // DaEmpresa finds the row whatever its flags; only Financeira applies them, so an inactive,
      // hidden or parent account is found by one lookup and refused by the other.
      EXPECT_EQ(contas_.Financeira(Value(caso.conta), Value(empresa)).has_value(), caso.usavel);
    }
  }
  // A null account number or a null company gives no account.
  EXPECT_FALSE(contas_.Financeira(Value(), Value(4.0)));
  EXPECT_FALSE(contas_.Financeira(Value(kIcmsStAntecipado), Value()));
}

TEST_F(ContasContabeisTest, ACommitmentGivesItsAccountWithItsCostObjects) {
  // Commitment 50 exists with no account and commitment 99 does not exist; both must yield no
  // account.
  exec(
      "INSERT INTO korva_ger.empenho (CODIGO_EMPENHO, DESCRICAO, ID_CONTA_CONTABIL) "
      "VALUES (50, 'Sem conta', NULL)");
  const struct {
    double empenho;
    double conta;  // 0: no account
    int objetos;
    double unico;  // the single object, 0 for none
  } casos[] = {
      {1, kIcmsSobreVendas, 1, 11},
      {2, kFretesSobreVendas, 3, 0},
      {4, kIcmsARecolher, 0, 0},
      {50, 0, 0, 0},
      {99, 0, 0, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("empenho " + std::to_string(caso.empenho));
    const auto conta = contas_.DoEmpenho(Value(caso.empenho));
    if (caso.conta == 0) {
      EXPECT_FALSE(conta);
      continue;
    }
    ASSERT_TRUE(conta);
    EXPECT_EQ(conta->conta, caso.conta);
    // The expected key is company 1's row for that number, not company 4's.
    EXPECT_EQ(conta->codigo_conta_contabil, keyOf(1, caso.conta));
    // The count of linked cost objects: 1 for ICMS sobre vendas, 3 for fretes, 0 for an account
    // with no cost centre.
    EXPECT_EQ(conta->possui_objeto_custo, caso.objetos);
    // The object code is filled only when exactly one object is linked, as with object 11 for ICMS
    // sobre vendas; with three or none it stays null.
    if (caso.unico == 0) {
      EXPECT_TRUE(conta->codigo_objeto_custo.isNull());
    } else {
      EXPECT_EQ(conta->codigo_objeto_custo.asFloat(), caso.unico);
      EXPECT_EQ(conta->descricao_objeto_custo, "Fiscal e Tributário");
    }
  }
}

TEST_F(ContasContabeisTest, ACostObjectIsAllowedWhenActiveAndLinkedToTheAccount) {
  const auto icms = contas_.DaEmpresa(Value(kIcmsSobreVendas), Value(4.0));
  const auto fretes = contas_.DaEmpresa(Value(kFretesSobreVendas), Value(5.0));
  ASSERT_TRUE(icms);
  ASSERT_TRUE(fretes);
  const struct {
    // With an account, the object must be active and linked to it; with nullptr, being active is
    // enough. So object 4 is refused for fretes but accepted on its own, and object 1 is refused
    // for ICMS sobre vendas.
    const ContaContabil* conta;
    double objeto;
    std::optional<std::string> descricao;
  } casos[] = {
      {&*icms, 11, "Fiscal e Tributário"},
      {&*icms, 1, std::nullopt},
      {&*fretes, 2, "Comercial - Vendas Capital"},
      {&*fretes, 4, std::nullopt},
      {nullptr, 4, "Logística - Frota Própria"},
      {nullptr, 12, std::nullopt},  // inactive
      {nullptr, 99, std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("objeto " + std::to_string(caso.objeto) + (caso.conta ? " da conta" : ""));
    EXPECT_EQ(contas_.ObjetoCusto(Value(caso.objeto), caso.conta), caso.descricao);
  }
  // A null object code gives no description.
  EXPECT_FALSE(contas_.ObjetoCusto(Value(), nullptr));
}

TEST_F(ContasContabeisTest, TheCostObjectFieldFollowsTheAccount) {
  using Acao = EstadoObjetoCusto::Acao;
  const struct {
    double conta;  // 0: no account
    Acao acao;
    double objeto;
    bool restringe;
  } casos[] = {
      {kIcmsSobreVendas, Acao::PreencheUnico, 11, true},
      {kIcmsStAntecipado, Acao::Libera, 0, true},
      {kFretesSobreVendas, Acao::Libera, 0, true},
      {kCentroSemObjetos, Acao::Libera, 0, false},
      {kIcmsARecolher, Acao::Limpa, 0, false},
      {0, Acao::Limpa, 0, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("conta " + std::to_string(caso.conta));
    // Accounts are taken from company 4's chart; 0 stands for no account at all.
    const std::optional<ContaContabil> conta =
        caso.conta == 0 ? std::nullopt : contas_.DaEmpresa(Value(caso.conta), Value(4.0));
    ASSERT_EQ(conta.has_value(), caso.conta != 0);
    const EstadoObjetoCusto estado = EstadoObjetoCustoDaConta(conta);
    EXPECT_EQ(estado.acao, caso.acao);
    // The field can be edited only in the Libera case; PreencheUnico fills it with the single
    // object, and Limpa empties it.
    EXPECT_EQ(estado.habilitado(), caso.acao == Acao::Libera);
    if (caso.objeto == 0) {
      EXPECT_TRUE(estado.codigo_objeto_custo.isNull());
    } else {
      EXPECT_EQ(estado.codigo_objeto_custo.asFloat(), caso.objeto);
      EXPECT_EQ(estado.descricao, "Fiscal e Tributário");
    }
    // An account with a cost centre but no linked object (kCentroSemObjetos) leaves the field free
    // yet does not restrict the choice, because there is nothing to restrict it to.
    EXPECT_EQ(RestringeObjetosCusto(conta), caso.restringe);
  }
}

TEST_F(ContasContabeisTest, SearchesListTheCompanysUsableAccountsAndTheAccountsObjects) {
  for (double empresa : {4.0, 5.0}) {
    SCOPED_TRACE("empresa " + std::to_string(empresa));
    // Column 1 of the account search is the account number; company 5 must see company 4's own
    // account through its head office's chart.
    const auto contas = column(ContasContabeis::PesquisaContasSql(), "EMPRESA", Value(empresa), 1);
    EXPECT_TRUE(contas.count(kIcmsStAntecipado));
    EXPECT_TRUE(contas.count(kSoDaEmpresa4));
    EXPECT_FALSE(contas.count(kSoDaEmpresa1));
    for (double recusada : {kDesativada, kNaoVisivel, kDespesasTributarias}) {
      EXPECT_FALSE(contas.count(recusada)) << recusada;
    }
  }
  const auto fretes = contas_.DaEmpresa(Value(kFretesSobreVendas), Value(4.0));
  ASSERT_TRUE(fretes);
  // With a key, the object search lists only that account's objects: fretes has 5, 2 and 3.
  EXPECT_EQ(column(ContasContabeis::PesquisaObjetosSql(true), "CODIGO_CONTA_CONTABIL",
                   Value(fretes->codigo_conta_contabil), 1),
            (std::set<double>{2, 3, 5}));
  db::Query todos(demo_.connection());
  todos.setSql(ContasContabeis::PesquisaObjetosSql(false));
  todos.open();
  EXPECT_EQ(todos.recordCount(), 11) << "every active object, the closed project left out";
}

// The guard lowers the flag for its lifetime and restores it in its destructor, which also runs
// while the exception unwinds the try block.
TEST(SemValidarObjetoCustoTest, LowersTheFlagForTheScopeAndRaisesItAlsoAfterAFailure) {
  bool vValidaObjetoCustoDaContaContabil = true;
  try {
    SemValidarObjetoCusto semValidar(vValidaObjetoCustoDaContaContabil);
    EXPECT_FALSE(vValidaObjetoCustoDaContaContabil);
    throw std::runtime_error("exit check refused");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(vValidaObjetoCustoDaContaContabil);
}

}  // namespace
}  // namespace korva::parameters
