#pragma once

// The decisions of a save about the jobs of the automatic processes. Each process is decided
// from the row's old and new values and the state read from the database, with no write: the
// result is the hour to keep in the row, a question or a refusal, and the actions (adopt,
// create, drop, copy, clear) that the save's transaction runs later.
//
// Hours are compared in whole minutes, so that a fraction read back from the database never
// looks different from the text it came from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameters/jobs_consultas.h"
#include "parameters/jobs_processos.h"
#include "platform/core/value.h"

namespace korva::parameters::jobs {

inline constexpr std::string_view kHoraInvalida = "Atenção! Hora Inválida. Por favor verifique.";
inline constexpr std::string_view kRotinaInvalida =
    "Atenção! Rotina de Bloqueio por Inadimplência inválida ou não cadastrada. Verifique a Aba "
    "Bloqueio / Desbloqueio.";
inline constexpr std::string_view kControleRotina = "edtRotinaInadimplencia";

// The row's values of one process.
struct LinhaProcesso {
  bool novo = false;  // insert state
  Value chave;        // the switch column; on when exactly 1
  std::string textoHora;
  Value hora;         // the hour column
  Value horaGravada;  // the hour column as stored (Null for a new record)
  Value numeroJob;    // the job-number column (Null for the reminder)
  bool ligado() const;
};

// What a decision read from the database; the save's transaction reads it again and goes on
// only when it is unchanged.
struct EstadoJobs {
  std::vector<OutraEmpresa> outras;  // Q_ValidaJob (company-wide processes)
  // The reminder: 200001 when it exists. A company-wide process: the job serving it. The
  // largest exposure: the company's job when it is in the queue.
  std::optional<std::int64_t> job;
  bool operator==(const EstadoJobs&) const = default;
};

// The hour derivation: the hour column the row keeps (nullopt: unchanged) or the refusal.
struct HoraDerivada {
  std::optional<double> hora;
  std::string recusa;  // non-empty: refused with this warning
};
// For every process but the reminder, run when the switch is on: the hour text's fraction
// replaces the hour column when their minutes differ; an hour past 23:59 is refused.
HoraDerivada derivaHora(const LinhaProcesso& linha);
// The required-hour message when the process's hour is missing ("" when it may be saved).
std::string horaObrigatoria(const ProcessoJob& processo, const LinhaProcesso& linha);
// The collision question of a company-wide process ("" when nothing is asked).
std::string perguntaColisao(const ProcessoJob& processo, const LinhaProcesso& linha,
                            const EstadoJobs& estado);

enum class TipoAcao {
  Adota,   // the row takes the number of the job that serves the process
  Cria,    // creates the job (number fixed, or the next free one) and the row takes it
  Remove,  // drops a job
  Copia,   // other companies with the process on take this hour and the row's number
  Limpa,   // clears the row's job number (and, for the largest exposure, its hour)
};

struct AcaoJob {
  TipoAcao tipo;
  // Adota, Remove: the job; Cria: the fixed number, nullopt for the next free one.
  std::optional<std::int64_t> job;
  // Remove with the largest exposure's own package (its switch-on re-creation).
  bool pacoteExposicao = false;
  bool operator==(const AcaoJob&) const = default;
};

struct DecisaoJob {
  Processo processo;
  EstadoJobs estado;  // what the decision relied on
  double hora = 0;    // the hour the row keeps (the job's schedule)
  std::vector<AcaoJob> acoes;
};

// The decision of one process. `confirmado`: the user answered Sim to the collision question.
DecisaoJob decide(const ProcessoJob& processo, const LinhaProcesso& linha, const EstadoJobs& estado,
                  bool confirmado);

// Reads the state the decision of a process relies on.
EstadoJobs leEstado(db::Connection& connection, const ProcessoJob& processo, std::int64_t empresa,
                    const LinhaProcesso& linha);

}  // namespace korva::parameters::jobs
