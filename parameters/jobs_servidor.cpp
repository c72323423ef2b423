/*
 * Runs planned job decisions against the database and keeps the editor's row in step. aplicaJobs
 * first reads every decision's state again with leEstado, and stops before any write if one
 * differs. Then aplicaDecisao runs each action in order: criaJob and removeJob build BEGIN ... END
 * blocks around the package routines, and ConsultasJobs supplies the next number and the copy. Row
 * writes go through EscritaLinha, which records each column's value before its first write, so
 * restauraLinha can put them back.
 */
#include "parameters/jobs_servidor.h"

#include <charconv>
#include <system_error>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace korva::parameters::jobs {

namespace {

constexpr std::string_view kCriaNotificacao = "KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO";
constexpr std::string_view kRemoveNotificacao = "KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO";
constexpr std::string_view kCriaExposicao =
    "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CRIAR_JOB_MAIOR_EXPOSICAO";
constexpr std::string_view kRemoveExposicao =
    "KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO";

// The reminder's number is part of the call's text; every other number is bound.
std::string argumentoJob(const ProcessoJob& processo) {
  // The reminder's fixed number is written into the SQL text, so :job is bound only for the other
  // processes.
  return processo.processo == Processo::Lembrete ? std::to_string(kJobLembrete) : ":job";
}

// Writes the row's columns and remembers what each held first, to put it back.
class EscritaLinha {
 public:
  explicit EscritaLinha(db::Dataset& registro) : registro_(registro) {}

  // An unchanged value is neither written nor recorded. Only a column's first write is recorded,
  // so restoring gives back its value from before the apply, not an intermediate one.
  void escreve(std::string_view coluna, const Value& valor) {
    db::Field& campo = registro_.fieldByName(coluna);
    if (campo.value() == valor) return;
    bool visto = false;
    for (const auto& a : anteriores_) visto = visto || a.coluna == coluna;
    if (!visto) anteriores_.push_back({std::string(coluna), campo.value()});
    campo.setValue(valor);
  }
  Value le(std::string_view coluna) const { return registro_.fieldByName(coluna).value(); }
  std::vector<ValorAnterior>& anteriores() { return anteriores_; }

 private:
  db::Dataset& registro_;
  std::vector<ValorAnterior> anteriores_;
};

// Reads the row after the earlier actions' writes, so Copia sees the number that Cria or Adota
// just stored. No column or a Null value gives nullopt.
std::optional<std::int64_t> numeroDaLinha(const EscritaLinha& linha, const ProcessoJob& p) {
  if (p.colunaNumeroJob.empty()) return std::nullopt;
  const Value numero = linha.le(p.colunaNumeroJob);
  if (numero.isNull()) return std::nullopt;
  return static_cast<std::int64_t>(numero.asFloat());
}

void aplicaDecisao(db::Connection& connection, EscritaLinha& linha, std::int64_t empresa,
                   const JobPlanejado& planejado) {
  const DecisaoJob& d = planejado.decisao;
  const ProcessoJob& p = processo(d.processo);
  for (const AcaoJob& acao : d.acoes) {
    switch (acao.tipo) {
      case TipoAcao::Adota:
        linha.escreve(p.colunaNumeroJob, Value(*acao.job));
        break;
      case TipoAcao::Cria: {
        // Read under the save's write lock, so that two saves never take one number.
        const std::int64_t job = acao.job ? *acao.job : ConsultasJobs::proximoJob(connection);
        // The first run comes back from criaJob so that the exposure row can show it in
        // DESC_PROXIMA_EXEC_MEC.
        const DateTime primeira =
            criaJob(connection, p, job, d.hora, corpoJob(p, empresa, planejado.rotina));
        // The reminder has no number column, so only the job is created.
        if (!p.colunaNumeroJob.empty()) linha.escreve(p.colunaNumeroJob, Value(job));
        if (p.processo == Processo::MaiorExposicao) {
          linha.escreve("DESC_PROXIMA_EXEC_MEC", Value(primeira));
        }
        break;
      }
      case TipoAcao::Remove:
        // Every Remove the deciders push carries a job number.
        removeJob(connection, p, *acao.job, acao.pacoteExposicao);
        break;
      case TipoAcao::Copia:
        ConsultasJobs::copia(connection, p, empresa, d.hora, numeroDaLinha(linha, p));
        break;
      case TipoAcao::Limpa:
        linha.escreve(p.colunaNumeroJob, Value());
        if (p.processo == Processo::MaiorExposicao) linha.escreve(p.colunaHora, Value());
        break;
    }
  }
}

}  // namespace

// Fixed format without a precision gives the shortest text that reads back as the same value,
// independent of the locale. A value too long for 64 characters is thrown as logic_error. Example:
// 0.5 gives "trunc(SYSDATE) + 1 +  0.5".
std::string intervaloJob(double hora) {
  char texto[64];
  const auto [fim, erro] =
      std::to_chars(texto, texto + sizeof texto, hora, std::chars_format::fixed);
  if (erro != std::errc()) throw std::logic_error("hora de job fora do intervalo");
  return "trunc(SYSDATE) + 1 +  " + std::string(texto, fim);
}

DateTime primeiraExecucao(DateTime servidor, double hora) {
  // The server's date, plus one day, plus the day fraction. Example: hour 0.25 gives 06:00 on the
  // day after the server's date.
  return DateTime(dateOnly(servidor).days + 1 + hora);
}

DateTime criaJob(db::Connection& connection, const ProcessoJob& processo, std::int64_t job,
                 double hora, const std::string& corpo) {
  const DateTime primeira = primeiraExecucao(ConsultasJobs::dataHoraServidor(connection), hora);
  // Every process but the largest exposure is created through the notification package's routine.
  const std::string_view rotina =
      processo.processo == Processo::MaiorExposicao ? kCriaExposicao : kCriaNotificacao;
  db::Query query(connection);
  query.setSql("BEGIN " + std::string(rotina) + "(" + argumentoJob(processo) +
               ", :p_nextDate, :p_interval, :p_what); END;");
  if (processo.processo != Processo::Lembrete) query.paramByName("job") = Value(job);
  query.paramByName("p_nextDate") = Value(primeira);
  query.paramByName("p_interval") = Value(intervaloJob(hora));
  query.paramByName("p_what") = Value(corpo);
  query.exec();
  return primeira;
}

void removeJob(db::Connection& connection, const ProcessoJob& processo, std::int64_t job,
               bool pacoteExposicao) {
  db::Query query(connection);
  // pacoteExposicao chooses the package, not the process. The exposure's switch-off Remove leaves
  // it false, so it goes through the notification routine.
  query.setSql("BEGIN " + std::string(pacoteExposicao ? kRemoveExposicao : kRemoveNotificacao) +
               "(" + argumentoJob(processo) + "); END;");
  if (processo.processo != Processo::Lembrete) query.paramByName("job") = Value(job);
  query.exec();
}

ResultadoAplicacao aplicaJobs(db::Connection& connection, db::Dataset& registro,
                              std::int64_t empresa, const std::vector<JobPlanejado>& planejados) {
  ResultadoAplicacao resultado;
  // Everything is read again before the first write: a decision made on a state another
  // workstation has since changed must be made again.
  for (const JobPlanejado& planejado : planejados) {
    const ProcessoJob& p = processo(planejado.decisao.processo);
    // A difference in any process stops the whole apply before its first write, so no job and no
    // row column is touched.
    if (leEstado(connection, p, empresa, planejado.linha) != planejado.decisao.estado) {
      resultado.atual = false;
      return resultado;
    }
  }
  EscritaLinha linha(registro);
  try {
    for (const JobPlanejado& planejado : planejados) {
      aplicaDecisao(connection, linha, empresa, planejado);
    }
  } catch (...) {
    restauraLinha(registro, linha.anteriores());
    throw;
  }
  // On success the recorded values go to the caller, so the row can still be put back if the
  // transaction later rolls back.
  resultado.anteriores = std::move(linha.anteriores());
  return resultado;
}

void restauraLinha(db::Dataset& registro, const std::vector<ValorAnterior>& anteriores) {
  // Walks back from the last recorded column. Each column appears once, holding its value from
  // before the apply.
  for (auto it = anteriores.rbegin(); it != anteriores.rend(); ++it) {
    registro.fieldByName(it->coluna).setValue(it->valor);
  }
}

JobsDesatualizados::JobsDesatualizados()
    : framework::PlanoDesatualizado(
          "os jobs foram alterados por outra estação depois da validação") {}

}  // namespace korva::parameters::jobs
