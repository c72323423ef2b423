#pragma once

// The server side of the jobs of a save: the job packages' calls and the apply of the planned
// decisions in the save's transaction.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/detail_grid.h"
#include "parameters/jobs_plano.h"
#include "platform/core/datetime.h"

namespace korva::db {
class Connection;
class Dataset;
}  // namespace korva::db

namespace korva::parameters::jobs {

// "trunc(SYSDATE) + 1 +  " and the hour fraction as the shortest decimal text with a point that
// reads back as the same number (never the locale's form: the server evaluates it).
std::string intervaloJob(double hora);
// The first run: tomorrow, by the server's date, at the hour.
DateTime primeiraExecucao(DateTime servidor, double hora);

// Creates the process's job under `job` at the hour, with its body; returns its first run.
DateTime criaJob(db::Connection& connection, const ProcessoJob& processo, std::int64_t job,
                 double hora, const std::string& corpo);
// Drops a job. `pacoteExposicao`: through the largest exposure's own package.
void removeJob(db::Connection& connection, const ProcessoJob& processo, std::int64_t job,
               bool pacoteExposicao);

// A decision ready to apply: what it relied on, the row it was made for and the checked
// delinquency routine its body uses.
struct JobPlanejado {
  DecisaoJob decisao;
  LinhaProcesso linha;
  std::string rotina;
};

// A row column's value before the apply wrote it.
struct ValorAnterior {
  std::string coluna;
  Value valor;
};

struct ResultadoAplicacao {
  // False when the database no longer is what the decisions relied on; nothing was written.
  bool atual = true;
  // The row's columns the apply wrote, with their values before, in the order written.
  std::vector<ValorAnterior> anteriores;
};

// Runs the decisions on the caller's transaction: reads again what they relied on and stops
// when it changed; otherwise drops, creates (numbers from max(JOB) + 1), copies and writes the
// row's job numbers and DESC_PROXIMA_EXEC_MEC. On an error the row's columns are put back
// before the error goes on.
ResultadoAplicacao aplicaJobs(db::Connection& connection, db::Dataset& registro,
                              std::int64_t empresa, const std::vector<JobPlanejado>& planejados);

// Puts back the row's columns an apply wrote (after its transaction was rolled back).
void restauraLinha(db::Dataset& registro, const std::vector<ValorAnterior>& anteriores);

// Another workstation changed the jobs or the companies' switches after the plan: the save
// rolls back and plans again.
class JobsDesatualizados : public framework::PlanoDesatualizado {
 public:
  JobsDesatualizados();
};

}  // namespace korva::parameters::jobs
