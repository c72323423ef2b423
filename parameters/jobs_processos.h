#pragma once

// The automatic processes of the ERP that run as database jobs, as data: the record's columns
// of each one, its texts and the body its job executes. Six processes are company-wide (one job
// serves every company that has it on); the largest exposure has one job per company.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korva::parameters::jobs {

enum class Processo {
  Lembrete,
  CancelamentoPedido,
  Pontualidade,
  Inatividade,
  Inadimplencia,
  MaiorAcumulo,
  MaiorExposicao,
};

// The reminder's job always has this number; the record does not store it.
inline constexpr std::int64_t kJobLembrete = 200001;

struct ProcessoJob {
  Processo processo;
  char letra;                        // type letter of Q_ValidaJob; '\0' for the largest exposure
  std::string_view chave;            // switch column
  std::string_view colunaTextoHora;  // hour text "HH:MM"
  std::string_view colunaHora;       // day fraction
  std::string_view colunaNumeroJob;  // empty for the reminder
  std::string_view blocoCopia;       // name of the copy block; empty for the largest exposure
  std::string_view mensagemHoraObrigatoria;  // empty when an empty hour is midnight
  // The job's call: the whole body, or the call text a company wrapper goes around.
  std::string_view chamada;
  bool envolveEmpresa;
  // Order cancellation refuses 00:00 too: its hour must be non-zero.
  bool zeroEhVazio;
  // The collision question's suffix.
  std::string_view sufixoConfirmacao;
};

// The seven processes, in the order the save registers them.
const std::array<ProcessoJob, 7>& processos();
const ProcessoJob& processo(Processo p);
// The company-wide process of a type letter; nullptr for an unknown letter.
const ProcessoJob* processoDaLetra(char letra);

// The text the job executes. `rotina` is the checked delinquency routine (only read for that
// process); `empresa` the company whose save creates the job.
std::string corpoJob(const ProcessoJob& processo, std::int64_t empresa, std::string_view rotina);

}  // namespace korva::parameters::jobs
