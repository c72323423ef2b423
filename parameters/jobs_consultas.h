#pragma once

// The list window's queries over the jobs of the automatic processes: Q_ValidaJob (the other
// companies that have a process on, and their hour) and the six copy blocks that give those
// companies a new hour and job number. Every value is bound.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameters/jobs_processos.h"
#include "platform/core/value.h"

namespace korva::db {
class Connection;
}

namespace korva::parameters::jobs {

// A row of Q_ValidaJob: another company with the process on.
struct OutraEmpresa {
  std::int64_t empresa = 0;
  Value horario;          // HORARIO_JOB: the company's hour (1 for the reminder)
  std::string descricao;  // DESC_HR_EXECUCAO_CANCEL_PED: that hour as "HH:MM" ("" for N)
  bool operator==(const OutraEmpresa&) const = default;
};

class ConsultasJobs {
 public:
  // The SQL of Q_ValidaJob, parameters CODIGO_EMPRESA and TIPO.
  static const std::string& sqlValidaJob();
  // The copy block of a process, parameters codigo_empresa, hora and (except the reminder's)
  // job.
  static std::string sqlCopia(const ProcessoJob& processo);

  // Q_ValidaJob: the other companies with the process of `letra` on, ordered by company.
  static std::vector<OutraEmpresa> validaJob(db::Connection& connection, std::int64_t empresa,
                                             char letra);
  // Runs the copy block; `job` is ignored for the reminder.
  static void copia(db::Connection& connection, const ProcessoJob& processo, std::int64_t empresa,
                    double hora, std::optional<std::int64_t> job);

  // The job serving a company-wide process: the first DBA_JOBS row whose number is in the
  // process's job-number column of any company.
  static std::optional<std::int64_t> jobDoProcesso(db::Connection& connection,
                                                   const ProcessoJob& processo);
  // The largest-exposure job of one company, when it is in the queue.
  static std::optional<std::int64_t> jobExposicaoDaEmpresa(db::Connection& connection,
                                                           std::int64_t empresa);
  static bool jobExiste(db::Connection& connection, std::int64_t job);
  // max(JOB) + 1, 1 when the queue is empty.
  static std::int64_t proximoJob(db::Connection& connection);
  // The server's clock (SYSDATE).
  static DateTime dataHoraServidor(db::Connection& connection);
};

}  // namespace korva::parameters::jobs
