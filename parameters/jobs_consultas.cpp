/*
 * Builds and runs the statements over the automatic-process jobs. Q_ValidaJob is assembled once,
 * as a UNION ALL of one select per process that has a letter. Each branch is gated by :TIPO equal
 * to its letter, so only the requested process returns rows. The copy block gives every other
 * company that has the process on the new hour and, where the process has one, the job number. The
 * remaining queries read the database job queue (DBA_JOBS) and server clock for the caller's
 * scheduling decisions.
 */
#include "parameters/jobs_consultas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace korva::parameters::jobs {

namespace {

// One select of Q_ValidaJob: enabled only for its letter.
std::string selectValidaJob(const ProcessoJob& p) {
  // The letter and column names are written into the text; only :TIPO and :CODIGO_EMPRESA are
  // bound.
  const std::string letra(1, p.letra);
  // The reminder has no hour column. HORARIO_JOB is the constant 1 and the description is a typed
  // NULL, so every UNION branch keeps the same columns.
  if (p.processo == Processo::Lembrete) {
    return "SELECT P.CODIGO_EMPRESA, 1 HORARIO_JOB, CAST(NULL AS VARCHAR2(10)) "
           "DESC_HR_EXECUCAO_CANCEL_PED FROM KORVA_VEN.PARAMETROS P WHERE :TIPO = '" +
           letra + "' AND P.CODIGO_EMPRESA <> :CODIGO_EMPRESA AND P." + std::string(p.chave) +
           " = 1";
  }
  // The other processes return the stored fraction and its hour text, cut to 10 characters.
  const std::string hora = "P." + std::string(p.colunaHora);
  return "SELECT P.CODIGO_EMPRESA, " + hora +
         " HORARIO_JOB, SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(" + hora +
         "), 1, 10) DESC_HR_EXECUCAO_CANCEL_PED FROM KORVA_VEN.PARAMETROS P WHERE :TIPO = '" +
         letra + "' AND P.CODIGO_EMPRESA <> :CODIGO_EMPRESA AND P." + std::string(p.chave) + " = 1";
}

std::string montaValidaJob() {
  std::string sql;
  for (const ProcessoJob& p : processos()) {
    // Processes with no letter get no branch in Q_ValidaJob.
    if (p.letra == '\0') continue;
    if (!sql.empty()) sql += " UNION ALL ";
    sql += selectValidaJob(p);
  }
  // ORDER BY 1 orders the whole union by company code.
  return sql + " ORDER BY 1";
}

// A NULL first column reads as nullopt, which covers MAX over an empty queue.
std::optional<std::int64_t> primeiroNumero(db::Query& query) {
  query.open();
  if (query.isEmpty() || query.field(0).value().isNull()) return std::nullopt;
  return query.field(0).value().asInteger();
}

}  // namespace

const std::string& ConsultasJobs::sqlValidaJob() {
  // A function-local static, assembled on the first call and then reused.
  static const std::string sql = montaValidaJob();
  return sql;
}

std::string ConsultasJobs::sqlCopia(const ProcessoJob& p) {
  // A process with no job-number column sets only the hour, for example "HORA = :hora".
  std::string sets = std::string(p.colunaHora) + " = :hora";
  if (!p.colunaNumeroJob.empty()) sets += ", " + std::string(p.colunaNumeroJob) + " = :job";
  // The update runs inside an anonymous block, over every company except the given one that has
  // the process's key set to 1.
  return "BEGIN UPDATE KORVA_VEN.PARAMETROS SET " + sets +
         " WHERE CODIGO_EMPRESA <> :codigo_empresa AND " + std::string(p.chave) + " = 1; END;";
}

std::vector<OutraEmpresa> ConsultasJobs::validaJob(db::Connection& connection, std::int64_t empresa,
                                                   char letra) {
  db::Query query(connection);
  query.setSql(sqlValidaJob());
  query.paramByName("CODIGO_EMPRESA") = Value(empresa);
  query.paramByName("TIPO") = Value(std::string(1, letra));
  query.open();
  std::vector<OutraEmpresa> linhas;
  // Every row is collected; a NULL description becomes "".
  for (query.first(); !query.eof(); query.next()) {
    const Value descricao = query.field(2).value();
    linhas.push_back({query.field(0).value().asInteger(), query.field(1).value(),
                      descricao.isNull() ? std::string() : descricao.asText()});
  }
  return linhas;
}

void ConsultasJobs::copia(db::Connection& connection, const ProcessoJob& p, std::int64_t empresa,
                          double hora, std::optional<std::int64_t> job) {
  db::Query query(connection);
  query.setSql(sqlCopia(p));
  query.paramByName("codigo_empresa") = Value(empresa);
  query.paramByName("hora") = Value(hora);
  // :job is bound only when the statement contains it. nullopt binds NULL.
  if (!p.colunaNumeroJob.empty()) query.paramByName("job") = job ? Value(*job) : Value();
  query.exec();
}

std::optional<std::int64_t> ConsultasJobs::jobDoProcesso(db::Connection& connection,
                                                         const ProcessoJob& p) {
  db::Query query(connection);
  // There is no company filter; ORDER BY makes the lowest matching job number the one returned.
  query.setSql("SELECT J.JOB FROM DBA_JOBS J JOIN KORVA_VEN.PARAMETROS P ON J.JOB = P." +
               std::string(p.colunaNumeroJob) + " ORDER BY J.JOB");
  return primeiroNumero(query);
}

std::optional<std::int64_t> ConsultasJobs::jobExposicaoDaEmpresa(db::Connection& connection,
                                                                 std::int64_t empresa) {
  db::Query query(connection);
  query.setSql(
      "SELECT J.JOB FROM DBA_JOBS J JOIN KORVA_VEN.PARAMETROS P ON J.JOB = "
      "P.NUMERO_JOB_MAIOR_EXPOSICAO WHERE P.CODIGO_EMPRESA = :empresa");
  query.paramByName("empresa") = Value(empresa);
  return primeiroNumero(query);
}

bool ConsultasJobs::jobExiste(db::Connection& connection, std::int64_t job) {
  db::Query query(connection);
  query.setSql("SELECT 1 FROM DBA_JOBS WHERE JOB = :job");
  query.paramByName("job") = Value(job);
  query.open();
  return !query.isEmpty();
}

std::int64_t ConsultasJobs::proximoJob(db::Connection& connection) {
  db::Query query(connection);
  query.setSql("SELECT MAX(JOB) FROM DBA_JOBS");
  // An empty queue makes MAX NULL, so the result is 0 + 1 = 1.
  return primeiroNumero(query).value_or(0) + 1;
}

DateTime ConsultasJobs::dataHoraServidor(db::Connection& connection) {
  db::Query query(connection);
  query.setSql("SELECT SYSDATE FROM DUAL");
  query.open();
  return query.field(0).value().asDateTime();
}

}  // namespace korva::parameters::jobs
