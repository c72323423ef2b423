/*
 * Holds the seven process descriptions as a constant table, with lookups over it. processo finds
 * an entry by its enum value. processoDaLetra finds an entry by its Q_ValidaJob type letter.
 * corpoJob builds the text a job executes: the stored call alone, or, for entries with
 * envolveEmpresa, a block that sets the company, runs the call and commits.
 */
#include "parameters/jobs_processos.h"

#include <stdexcept>

namespace korva::parameters::jobs {

namespace {

// The suffix for order cancellation's collision question; every other process uses kSufixo.
constexpr std::string_view kSufixoCancelamento = "  , desejá realmente alterar o horário do JOB?";
constexpr std::string_view kSufixo = "  , deseja realmente alterar o horário do JOB?";

// The call text of the delinquency process is the routine the user configured.
constexpr std::string_view kRotinaConfigurada = "";

// clang-format off
constexpr std::array<ProcessoJob, 7> kProcessos = {{
    {Processo::Lembrete, 'N', "NOTIFICAR_TITULO_VENCENDO", "DESC_HORA_NOTIF_LEMBRETE_TIT", "HORA_NOTIFICACAO_LEMBRETE_TIT", "", "Q_AtualizaParametrosNotificacao",
     "",
     " begin      KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;             ",
     false, false, kSufixo},
    {Processo::CancelamentoPedido, 'P', "CANCELAR_AUT_PEDIDOS", "DESC_HR_EXECUCAO_CANCEL_PED", "HR_EXECUCAO_JOB_CANCEL_PEDIDO", "NUMERO_JOB_CANCEL_PEDIDO", "Q_AtualizaParametrosCancelamento",
     "É necessário informar o horário para o cancelamento dos pedidos! Verifique a Aba Pedido.",
     " begin      KORVA_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES;     COMMIT;        end;             ",
     false, true, kSufixoCancelamento},
    {Processo::Pontualidade, 'T', "ATIVA_POLITICA_PONTUALIDADE", "DESC_HR_EXECUCAO_PONTUALIDADE", "HR_EXECUCAO_JOB_PONTUALIDADE", "NUMERO_JOB_PONTUALIDADE", "Q_AtualizaParametroPontualidade",
     "É necessário informar o horário para o JOB de Pontualidade! Verifique a Bloqueio / Desbloqueio.",
     "    korva_fin.pkg_historico_pontual_cliente.gerar_pontualidade_cliente; ",
     true, false, kSufixo},
    {Processo::Inatividade, 'I', "PROCESSA_BLOQUEIO_INATIVIDADE", "DESC_HR_EXECUCAO_INATIVIDADE", "HORA_BLOQUEIO_INATIVIDADE", "NUMERO_JOB_INATIVIDADE", "Q_AtualizaParametroInatividade",
     "",
     "    korva_fin.pkg_cliente.bloqueio_inatividade; ",
     true, false, kSufixo},
    {Processo::Inadimplencia, 'D', "PROCESSA_BLOQUEIO_AUTOMATICO", "DESC_HR_EXECUCAO_INADIMPLE", "HORA_BLOQUEIO_INADIMPLENCIA", "NUMERO_JOB_INADIMPLENCIA", "Q_AtualizaParametroInadimplencia",
     "É necessário informar o horário para o JOB de Inadimplência! Verifique a Bloqueio / Desbloqueio.",
     kRotinaConfigurada,
     true, false, kSufixo},
    {Processo::MaiorAcumulo, 'M', "PROCESSA_MAIOR_ACUMULO", "DESC_HR_EXECUCAO_MAC", "HR_EXECUCAO_MAIOR_ACUMULO", "NUMERO_JOB_MAIOR_ACUMULO", "Q_AtualizaParametroMaiorAcumulo",
     "",
     "    KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(0, SYSDATE-1, SYSDATE-1); ",
     true, false, kSufixo},
    {Processo::MaiorExposicao, '\0', "PROCESSA_MAIOR_EXPOSICAO", "DESC_HR_EXECUCAO_MEC", "HR_EXECUCAO_MAIOR_EXPOSICAO", "NUMERO_JOB_MAIOR_EXPOSICAO", "",
     "É necessário informar o horário para o JOB de Maior Exposição Cliente! Verifique na aba \"Maior Acúmulo (CISP) / Maior Exposição Cliente\".",
     " begin        korva_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, SYSDATE-1);    COMMIT;  end;      ",
     false, false, kSufixo},
}};
// clang-format on

}  // namespace

const std::array<ProcessoJob, 7>& processos() {
  return kProcessos;
}

// A linear scan. Every enumerator has an entry in the table, so the logic_error is reached only
// for a value outside the enum.
const ProcessoJob& processo(Processo p) {
  for (const ProcessoJob& candidato : kProcessos) {
    if (candidato.processo == p) return candidato;
  }
  throw std::logic_error("processo de job desconhecido");
}

const ProcessoJob* processoDaLetra(char letra) {
  // '\0' marks the largest exposure in the table, so it is refused here rather than matched. The
  // reminder's letter is found like any other.
  if (letra == '\0') return nullptr;
  for (const ProcessoJob& candidato : kProcessos) {
    if (candidato.letra == letra) return &candidato;
  }
  return nullptr;
}

// Without envolveEmpresa, the stored call is the whole body; this is the reminder, order
// cancellation and the largest exposure. Example: company 3 with Pontualidade gives a block that
// runs Set_Empresa(3 ), then the pontualidade call, then COMMIT.
std::string corpoJob(const ProcessoJob& p, std::int64_t empresa, std::string_view rotina) {
  if (!p.envolveEmpresa) return std::string(p.chamada);
  // For delinquency, the table's call text is never read. The checked routine takes its place and
  // gets the ';' that the other wrapped calls already end with.
  const std::string chamada =
      p.processo == Processo::Inadimplencia ? std::string(rotina) + ";" : std::string(p.chamada);
  return " begin      korva.pkg_korva.Set_Empresa(" + std::to_string(empresa) + " ) ;  " + chamada +
         "    COMMIT;       " + " end;             ";
}

}  // namespace korva::parameters::jobs
