// Routines whose real work belongs to other modules of the ERP (the processes the jobs run):
// here they check their arguments and record the call.

#include <array>
#include <span>

#include "erp/server/arguments.h"
#include "erp/server/call_log.h"
#include "erp/server/registration.h"

namespace korva::erp::server {

namespace {

using db::sqlite::ProcedureArgument;
using db::sqlite::RoutineContext;

// The processes that the jobs run take no arguments.
constexpr std::array<std::string_view, 5> kJobProcesses = {
    "KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA",
    "KORVA_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES",
    "KORVA_FIN.PKG_HISTORICO_PONTUAL_CLIENTE.GERAR_PONTUALIDADE_CLIENTE",
    "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE",
    "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA",
};

db::sqlite::Procedure loggedProcedure(std::string_view name,
                                      std::span<const FormalParameter> formals) {
  return [routine = std::string(name), formals](RoutineContext& context,
                                                std::vector<ProcedureArgument>& args) {
    const RoutineArguments in(routine, formals, args);
    logCall(context, routine, in.describe());
  };
}

}  // namespace

void registerStandIns(db::sqlite::RoutineRegistry& registry) {
  for (std::string_view name : kJobProcesses)
    registry.addProcedure(name, loggedProcedure(name, {}));
}

}  // namespace korva::erp::server
