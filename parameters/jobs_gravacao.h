#pragma once

// The jobs of a save, from the row to the recorded writes: per process the hour derivation, the
// routine and required-hour checks and the collision question, then the decision; the apply
// runs them in the save's transaction.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/jobs_servidor.h"

namespace korva::db {
class Connection;
class Dataset;
}  // namespace korva::db

namespace korva::parameters::jobs {

// What the decisions need of the user and of the editor.
class InteracaoJobs {
 public:
  virtual ~InteracaoJobs() = default;
  // Shows the warning, focuses `foco` when given and stops the save (throws).
  [[noreturn]] virtual void recusa(const std::string& aviso, std::string_view foco) = 0;
  // Stops the save silently (the user has seen the reason).
  [[noreturn]] virtual void interrompe() = 0;
  // The confirmation box with Sim and Não; true for Sim.
  virtual bool confirma(const std::string& pergunta) = 0;
  // The text of the delinquency routine as the editor shows it.
  virtual std::string textoRotina() = 0;
};

// The row's values of a process, read from the record.
LinhaProcesso linhaDoRegistro(const db::Dataset& registro, const ProcessoJob& processo);

// Decides the processes in order, on the record's connection (no transaction needed). May write
// the derived hours into the row and stop the save through `interacao`.
std::vector<JobPlanejado> planejaJobs(db::Dataset& registro, InteracaoJobs& interacao,
                                      std::initializer_list<Processo> processos);

// The apply of the planned jobs, for the save's plan: throws JobsDesatualizados when the
// database changed since the plan. `anteriores` (optional) receives the row's values before
// the apply, so that a rollback can put them back.
std::function<void(db::Connection&)> aplicacaoJobs(
    db::Dataset& registro, std::vector<JobPlanejado> planejados,
    std::function<void(std::vector<ValorAnterior>)> anteriores = {});

}  // namespace korva::parameters::jobs
