// KORVA.PKG_KORVA (company context and the user's rights), KORVA.PERMISSAO_EMPRESA and
// KORVA.SET_NLS_PARAMETERS: the session state that every window of the ERP relies on.

#include <array>

#include "erp/server/arguments.h"
#include "erp/server/registration.h"
#include "erp/server/sql.h"
#include "platform/core/errors.h"

namespace korva::erp::server {

namespace {

using db::sqlite::ProcedureArgument;
using db::sqlite::RoutineContext;

constexpr std::array<FormalParameter, 1> kSetEmpresa = {{{"P_CODIGO_EMPRESA"}}};
constexpr std::array<FormalParameter, 1> kPermissaoEmpresa = {{{"P_CODIGO_EMPRESA"}}};

void setEmpresa(RoutineContext& context, std::vector<ProcedureArgument>& args) {
  const RoutineArguments in("KORVA.PKG_KORVA.SET_EMPRESA", kSetEmpresa, args);
  if (in[0].isNull()) {
    context.setState(kCompanyState, Value());
    return;
  }
  const std::int64_t company = wholeNumber(in[0], "Código de empresa");
  // 0 is the session without a company (an empty "DEFAULT COMPANY"); any other code must exist.
  if (company != 0) {
    auto& connection = context.connection();
    if (!rowExists(connection, "SELECT 1 FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa",
                   {{"empresa", Value(company)}})) {
      throw DatabaseError("ORA-20001: Empresa " + std::to_string(company) + " não cadastrada.",
                          20001);
    }
  }
  context.setState(kCompanyState, Value(company));
}

Value getEmpresa(RoutineContext& context, std::span<const Value> args) {
  if (!args.empty()) throwWrongArguments("KORVA.PKG_KORVA.GET_EMPRESA");
  return context.state(kCompanyState);
}

// 1 when the session user lacks the right; Null for a user the ERP keeps no rights for.
db::sqlite::Function missingRight(std::string column, std::string routine) {
  const std::string sql =
      "SELECT " + column + " FROM KORVA.PERMISSAO_USUARIO WHERE USUARIO = :usuario";
  return [sql, routine](RoutineContext& context, std::span<const Value> args) -> Value {
    if (!args.empty()) throwWrongArguments(routine);
    const Value flag = selectValue(context.connection(), sql, {{"usuario", Value(context.user())}});
    if (flag.isNull()) return flag;
    return Value::fromBool(flag.asInteger() == 1);
  };
}

Value permissaoEmpresa(RoutineContext& context, std::span<const Value> args) {
  const RoutineArguments in("KORVA.PERMISSAO_EMPRESA", kPermissaoEmpresa, args);
  if (in[0].isNull()) return Value(0);
  const bool allowed = rowExists(
      context.connection(),
      "SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM KORVA.PERMISSAO_USUARIO P "
      "WHERE P.USUARIO = :usuario AND P.TODAS_EMPRESAS = 1 AND EXISTS (SELECT 1 FROM "
      "KORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :empresa)) OR EXISTS (SELECT 1 FROM "
      "KORVA.USUARIO_EMPRESA U WHERE U.USUARIO = :usuario AND U.CODIGO_EMPRESA = :empresa)",
      {{"usuario", Value(context.user())}, {"empresa", Value(in[0].asFloat())}});
  return Value::fromBool(allowed);
}

// The ERP's sessions speak Brazilian Portuguese with the decimal comma and day-first dates.
// Kept per connection under the Oracle parameter names, for the routines that format values.
void setNlsParameters(RoutineContext& context, std::vector<ProcedureArgument>& args) {
  if (!args.empty()) throwWrongArguments("KORVA.SET_NLS_PARAMETERS");
  context.setState("NLS_LANGUAGE", Value("BRAZILIAN PORTUGUESE"));
  context.setState("NLS_TERRITORY", Value("BRAZIL"));
  context.setState("NLS_NUMERIC_CHARACTERS", Value(",."));
  context.setState("NLS_DATE_FORMAT", Value("DD/MM/YYYY"));
  context.setState("NLS_SORT", Value("BINARY"));
}

}  // namespace

void registerSessionObjects(db::sqlite::RoutineRegistry& registry) {
  registry.addProcedure("KORVA.PKG_KORVA.SET_EMPRESA", setEmpresa);
  registry.addFunction("KORVA.PKG_KORVA.GET_EMPRESA", getEmpresa);
  registry.addFunction("KORVA.PKG_KORVA.GET_NO_INSERT",
                       missingRight("NO_INSERT", "KORVA.PKG_KORVA.GET_NO_INSERT"));
  registry.addFunction("KORVA.PKG_KORVA.GET_NO_UPDATE",
                       missingRight("NO_UPDATE", "KORVA.PKG_KORVA.GET_NO_UPDATE"));
  registry.addFunction("KORVA.PKG_KORVA.GET_NO_DELETE",
                       missingRight("NO_DELETE", "KORVA.PKG_KORVA.GET_NO_DELETE"));
  registry.addFunction("KORVA.PERMISSAO_EMPRESA", permissaoEmpresa);
  registry.addProcedure("KORVA.SET_NLS_PARAMETERS", setNlsParameters);
}

}  // namespace korva::erp::server
