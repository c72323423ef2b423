// KORVA_VEN.PKG_ALCADA_LIMITE_CREDITO: copy of a company's credit-analysis rules to the other
// companies of its head-office/branch group.

#include <array>
#include <set>

#include "erp/server/arguments.h"
#include "erp/server/registration.h"
#include "erp/server/sql.h"

namespace korva::erp::server {

namespace {

using db::sqlite::ProcedureArgument;
using db::sqlite::RoutineContext;

constexpr std::string_view kCopiarRegras =
    "KORVA_VEN.PKG_ALCADA_LIMITE_CREDITO.COPIAR_REGRAS_ANALISE_CREDITO";

// All four kinds default to Number. The three flag values are not checked and are written as
// given, NULL included.
constexpr std::array<FormalParameter, 4> kCopiarRegrasFormals = {{
    {"P_CODIGO_EMPRESA"},
    {"P_ALCADA_APROVAR_AVFINANCEIRA"},
    {"P_APROVAR_DESBLOQUEIO_INATIVOS"},
    {"P_APROVAR_DESBLOQ_INADIMPLENTE"},
}};

// Collects the first column of every row as an integer, for the one bound company; the set drops
// repeats.
std::set<std::int64_t> readCompanies(db::DriverConnection& connection, std::string_view sql,
                                     std::int64_t company) {
  std::set<std::int64_t> companies;
  auto statement = prepare(connection, sql, {{"empresa", Value(company)}});
  while (statement->next()) companies.insert(statement->column(0).asInteger());
  return companies;
}

// The company's group: its head offices (itself when it has branches) and all their branches.
std::set<std::int64_t> relatedCompanies(db::DriverConnection& connection, std::int64_t company) {
  // Example: company 5 is a branch of head 1, and head 1 has branches 5 and 7. Then heads becomes
  // {1, 5}, the group becomes {1, 5, 7}, and after 5 is erased the result is {1, 7}.
  std::set<std::int64_t> heads = readCompanies(
      connection,
      "SELECT CODIGO_EMPRESA FROM KORVA_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa",
      company);
  // The company itself is always treated as a head, so its own branches join the group as well.
  heads.insert(company);
  std::set<std::int64_t> group = heads;
  for (std::int64_t head : heads) {
    group.merge(readCompanies(
        connection,
        "SELECT CODIGO_EMPRESA_FILIAL FROM KORVA_FIS.FILIAL WHERE CODIGO_EMPRESA = :empresa",
        head));
  }
  // The source is removed last, so the loop below never writes over the rows it copies from.
  group.erase(company);
  return group;
}

// Copies the approval settings into the group's parameter rows and merges the credit-analysis
// users: a user of the source gets the source's flags in every company of the group; users that
// only a branch has are kept.
void copiarRegras(RoutineContext& context, std::vector<ProcedureArgument>& args) {
  const RoutineArguments in(kCopiarRegras, kCopiarRegrasFormals, args);
  // The flags still reach the group when the source has no permission rows; only the merge of
  // users is then empty.
  const std::int64_t company = wholeNumber(in[0], "Código de empresa");
  auto& connection = context.connection();
  WriteScope scope(connection);

  struct Permission {
    Value user, request, approve;
  };
  std::vector<Permission> permissions;
  {
    // The source's permissions are read in ID order and kept in memory before any write, because
    // each one is applied to every company of the group.
    auto statement =
        prepare(connection,
                "SELECT USUARIO, SOLICITAR_CREDITO, APROVAR_CREDITO "
                "FROM KORVA_VEN.PERMISSAO_ANALISE_CREDITO WHERE CODIGO_EMPRESA = :empresa "
                "ORDER BY ID_PERMISSAO_CREDITO",
                {{"empresa", Value(company)}});
    while (statement->next()) {
      permissions.push_back({statement->column(0), statement->column(1), statement->column(2)});
    }
  }

  for (std::int64_t target : relatedCompanies(connection, company)) {
    // A group company without a PARAMETROS row stays without one: the update changes zero rows,
    // and nothing is inserted.
    execute(
        connection,
        "UPDATE KORVA_VEN.PARAMETROS SET ALCADA_APROVAR_AVFINANCEIRA = :alcada, "
        "APROVAR_DESBLOQUEIO_INATIVOS = :inativos, APROVAR_DESBLOQ_INADIMPLENTE = :inadimplente "
        "WHERE CODIGO_EMPRESA = :empresa",
        {{"alcada", in[1]},
         {"inativos", in[2]},
         {"inadimplente", in[3]},
         {"empresa", Value(target)}});
    for (const auto& permission : permissions) {
      // The user match ignores case, so every row of that user in the target takes the source's
      // flags, whatever its case.
      const std::int64_t updated =
          execute(connection,
                  "UPDATE KORVA_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = :solicitar, "
                  "APROVAR_CREDITO = :aprovar WHERE CODIGO_EMPRESA = :empresa AND UPPER(USUARIO) = "
                  "UPPER(:usuario)",
                  {{"solicitar", permission.request},
                   {"aprovar", permission.approve},
                   {"empresa", Value(target)},
                   {"usuario", permission.user}});
      // A row is inserted only when no row matched, with a new sequence id and the user spelled as
      // in the source. A second source row for the same user in another case therefore updates the
      // row just inserted.
      if (updated > 0) continue;
      execute(connection,
              "INSERT INTO KORVA_VEN.PERMISSAO_ANALISE_CREDITO (ID_PERMISSAO_CREDITO, "
              "CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO, APROVAR_CREDITO) VALUES "
              "(KORVA_VEN.SQ_PERMISSAO_ANALISE_CREDITO.NEXTVAL, :empresa, :usuario, :solicitar, "
              ":aprovar)",
              {{"empresa", Value(target)},
               {"usuario", permission.user},
               {"solicitar", permission.request},
               {"aprovar", permission.approve}});
    }
  }
  // Every update and insert above ran inside this one WriteScope and is committed together here.
  scope.commit();
}

}  // namespace

void registerCreditPackage(db::sqlite::RoutineRegistry& registry) {
  registry.addProcedure(kCopiarRegras, copiarRegras);
}

}  // namespace korva::erp::server
