// The credit package's copy of rules and the stand-ins that record their calls.

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

// Helpers read the credit tables back through admin_ for comparison.
class PackagesTest : public ServerTest {
 protected:
  // (company, user, request, approve) rows of the credit-analysis permissions.
  using Permission = std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t>;

  // Rows are sorted in byte order, so uppercase names such as BRUNO come before "ana".
  std::vector<Permission> permissions() {
    std::vector<Permission> rows;
    auto statement = admin_->prepare(
        "SELECT CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO, APROVAR_CREDITO FROM "
        "KORVA_VEN.PERMISSAO_ANALISE_CREDITO ORDER BY CODIGO_EMPRESA, USUARIO");
    while (statement->next()) {
      rows.emplace_back(statement->column(0).asInteger(), statement->column(1).asText(),
                        statement->column(2).asInteger(), statement->column(3).asInteger());
    }
    return rows;
  }
  // NVL maps null to -1 so an unset setting differs from 0. The company must have a PARAMETROS
  // row.
  std::vector<std::int64_t> approvalSettings(int company) {
    auto statement = admin_->prepare(
        "SELECT NVL(ALCADA_APROVAR_AVFINANCEIRA, -1), NVL(APROVAR_DESBLOQUEIO_INATIVOS, -1), "
        "NVL(APROVAR_DESBLOQ_INADIMPLENTE, -1) FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = "
        ":empresa");
    statement->bind("empresa", Value(company));
    EXPECT_TRUE(statement->next());
    return {statement->column(0).asInteger(), statement->column(1).asInteger(),
            statement->column(2).asInteger()};
  }
};

// The block ends in COMMIT, so the copy is stored when exec returns.
constexpr const char* kCopiarRegras =
    "BEGIN KORVA_VEN.PKG_ALCADA_LIMITE_CREDITO.COPIAR_REGRAS_ANALISE_CREDITO(:P_CODIGO_EMPRESA, "
    ":P_ALCADA, :P_INATIVOS, :P_INADIMPLENTE); COMMIT; END;";

// Four companies start with settings 0, 0, 0. Company 2 is the source.
TEST_F(PackagesTest, CreditRulesAreCopiedToTheCompaniesOfTheGroup) {
  // 1 is the head office of 2 and 3; 12 stands alone.
  exec(*admin_,
       "INSERT INTO KORVA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 2)");
  exec(*admin_,
       "INSERT INTO KORVA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3)");
  for (int company : {1, 2, 3, 12}) {
    exec(*admin_,
         "INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, ALCADA_APROVAR_AVFINANCEIRA, "
         "APROVAR_DESBLOQUEIO_INATIVOS, APROVAR_DESBLOQ_INADIMPLENTE) VALUES (:empresa, 0, 0, 0)",
         {{"empresa", Value(company)}});
  }
  // The pre-increment gives ids 1001 to 1004.
  int id = 0;
  for (const auto& [company, user, request, approve] : std::vector<Permission>{
           {2, "ANA", 1, 0}, {2, "BRUNO", 1, 1}, {1, "ana", 0, 0}, {1, "CARLA", 1, 0}}) {
    exec(
        *admin_,
        "INSERT INTO KORVA_VEN.PERMISSAO_ANALISE_CREDITO (ID_PERMISSAO_CREDITO, CODIGO_EMPRESA, "
        "USUARIO, SOLICITAR_CREDITO, APROVAR_CREDITO) VALUES (:id, :empresa, :usuario, :solicitar, "
        ":aprovar)",
        {{"id", Value(1000 + ++id)},
         {"empresa", Value(company)},
         {"usuario", Value(user)},
         {"solicitar", Value(request)},
         {"aprovar", Value(approve)}});
  }

  // From a branch: its head office and the other branch take its rules.
  exec(*admin_, kCopiarRegras,
       {{"P_CODIGO_EMPRESA", Value(2.0)},
        {"P_ALCADA", Value(1)},
        {"P_INATIVOS", Value(2)},
        {"P_INADIMPLENTE", Value(1)}});

  EXPECT_EQ(approvalSettings(1), (std::vector<std::int64_t>{1, 2, 1}));
  EXPECT_EQ(approvalSettings(3), (std::vector<std::int64_t>{1, 2, 1}));
  EXPECT_EQ(approvalSettings(2), (std::vector<std::int64_t>{0, 0, 0})) << "the source is untouched";
  EXPECT_EQ(approvalSettings(12), (std::vector<std::int64_t>{0, 0, 0})) << "outside the group";

  // Users of the source take its flags everywhere in the group; other users stay.
  EXPECT_EQ(permissions(), (std::vector<Permission>{{1, "BRUNO", 1, 1},
                                                    {1, "CARLA", 1, 0},
                                                    {1, "ana", 1, 0},
                                                    {2, "ANA", 1, 0},
                                                    {2, "BRUNO", 1, 1},
                                                    {3, "ANA", 1, 0},
                                                    {3, "BRUNO", 1, 1}}));
  // Seven rows with seven distinct ids, so the added rows got new keys.
  EXPECT_EQ(scalar(*admin_,
                   "SELECT COUNT(DISTINCT ID_PERMISSAO_CREDITO) FROM "
                   "KORVA_VEN.PERMISSAO_ANALISE_CREDITO"),
            Value(7));
}

// Company 3 is set first, so the log records it together with the session user.
TEST_F(PackagesTest, RecalculationRecordsItsCallWithTheArguments) {
  exec(*admin_, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;");
  // As the reprocessing dialog calls it, and in named notation.
  exec(*admin_,
       "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(:CLIENTE, :DATA_INICIO, "
       ":DATA_FIM); COMMIT; END;",
       {{"CLIENTE", Value(0.0)},
        {"DATA_INICIO", Value(encodeDate(2026, 12, 10))},
        {"DATA_FIM", Value(encodeDate(2026, 12, 11))}});
  // The named arguments are given in reverse order but logged in declaration order, P_CLIENTE
  // first.
  exec(*admin_,
       "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(p_data_base => "
       ":DATA_BASE, p_cliente => 42); END;",
       {{"DATA_BASE", Value(encodeDate(2026, 12, 14))}});

  auto log = admin_->prepare(
      "SELECT ROUTINE, ARGUMENTS, USERNAME, CODIGO_EMPRESA FROM \"KORVA$CALL_LOG\" ORDER BY ID");
  ASSERT_TRUE(log->next());
  EXPECT_EQ(log->column(0), Value("KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"));
  EXPECT_EQ(log->column(1), Value("P_CLIENTE => 0, P_DATA_INICIO => 10/12/2026 00:00:00, "
                                  "P_DATA_FIM => 11/12/2026 00:00:00"));
  EXPECT_EQ(log->column(2), Value("DEMO"));
  EXPECT_EQ(log->column(3), Value(3));
  ASSERT_TRUE(log->next());
  EXPECT_EQ(log->column(1), Value("P_CLIENTE => 42, P_DATA_BASE => 14/12/2026 00:00:00"));
  EXPECT_FALSE(log->next());
}

TEST_F(PackagesTest, WrongArgumentsAreRefusedAndNotRecorded) {
  // The calls are: one argument where two are taken elsewhere, a routine with one argument, the
  // unknown name p_data instead of p_data_base, and a positional argument after a named one.
  for (const char* call :
       {"BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(0); END;",
        "BEGIN KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE(1); END;",
        "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(p_cliente => 0, "
        "p_data => SYSDATE); END;",
        "BEGIN KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(p_cliente => 0, "
        "SYSDATE); END;"}) {
    SCOPED_TRACE(call);
    EXPECT_THROW(exec(*admin_, call), DatabaseError);
  }
  // Refused calls must leave nothing in the call log.
  EXPECT_EQ(scalar(*admin_, "SELECT COUNT(*) FROM \"KORVA$CALL_LOG\""), Value(0));
}

}  // namespace
}  // namespace korva::erp::testing
