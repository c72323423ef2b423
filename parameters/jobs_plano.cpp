/*
 * Decides, per process and without writing, which job actions a save needs, and checks the row's
 * hour before that. derivaHora, horaObrigatoria and perguntaColisao look only at a LinhaProcesso.
 * leEstado reads from the database the other companies that have the process on and the job that
 * serves it. decide hands that state to one of three private deciders: the reminder, the largest
 * exposure, or the default for the company-wide processes. The DecisaoJob keeps the state it
 * relied on, so the apply can read it again and compare.
 */
#include "parameters/jobs_plano.h"

#include "parameters/horas.h"

namespace korva::parameters::jobs {

namespace {

// A missing hour reads as midnight, as the numeric column always has.
int minutos(const Value& fracao) {
  return fracao.isNull() ? 0 : horas::minutosDaFracao(fracao.asFloat());
}

// Null against a value counts as a change even when that value is midnight, which minutos alone
// would read as equal; two Nulls are equal.
bool horaDifere(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() != b.isNull();
  return minutos(a) != minutos(b);
}

// Null reads as 0, which the deciders treat as no job; any fraction part is truncated by the cast.
std::int64_t numeroJob(const Value& numero) {
  return numero.isNull() ? 0 : static_cast<std::int64_t>(numero.asFloat());
}

// The reminder job always has the number kJobLembrete, so moving it means drop and re-create.
// Example: stored 08:00, new 09:00, job present, switch on gives Copia, Remove 200001, Cria
// 200001.
void decideLembrete(const LinhaProcesso& linha, const EstadoJobs& estado, DecisaoJob& d) {
  const bool ligado = linha.ligado();
  bool existe = estado.job.has_value();
  // horaGravada is Null for a new record, so only a stored row is checked for a change.
  const bool mudou = !linha.novo && horaDifere(linha.horaGravada, linha.hora);
  if (existe && ligado && (linha.novo || mudou)) {
    d.acoes.push_back({TipoAcao::Copia, std::nullopt});
    // A new record re-creates the job too, so that it runs at the hour the rows now say.
    d.acoes.push_back({TipoAcao::Remove, kJobLembrete});
    // Marks the job as gone so that the next step creates it again.
    existe = false;
  }
  if (!existe && ligado) {
    d.acoes.push_back({TipoAcao::Cria, kJobLembrete});
  } else if (existe && !ligado && estado.outras.empty()) {
    // With the switch off, the job is dropped only when no other company still has the process on.
    d.acoes.push_back({TipoAcao::Remove, kJobLembrete});
  }
}

// Actions run in the order pushed, and Copia comes last so the copy reads the row's new number.
// Example: stored 08:00, new 09:00, job 15 exists, switch on gives Remove 15, Cria with the next
// free number, then Copia.
void decideEmpresas(const LinhaProcesso& linha, const EstadoJobs& estado, bool confirmado,
                    DecisaoJob& d) {
  const bool ligado = linha.ligado();
  // Here a stored Null hour counts as midnight, unlike in horaDifere; a new record's old hour is
  // 0.
  const int horaVelha = !linha.novo && !linha.horaGravada.isNull() ? minutos(linha.horaGravada) : 0;
  // A confirmed collision always moves the job, also when the new hour is midnight.
  const bool mudou = confirmado || minutos(linha.hora) != horaVelha;
  bool existe = estado.job.has_value();
  const bool copia = existe && ligado && (linha.novo || mudou);
  // A new record moves the job only after the question: otherwise it adopts the job's hour.
  const bool move = linha.novo ? confirmado : mudou;
  // A job numbered 0 is never dropped. Without a move, an existing job is adopted at its current
  // number.
  if (ligado && existe && *estado.job != 0 && move) {
    d.acoes.push_back({TipoAcao::Remove, estado.job});
    existe = false;
  }
  if (ligado) {
    d.acoes.push_back(existe ? AcaoJob{TipoAcao::Adota, estado.job}
                             : AcaoJob{TipoAcao::Cria, std::nullopt});
  } else {
    // With the switch off, the number to drop comes from the row, not from the database state.
    const std::int64_t numero = numeroJob(linha.numeroJob);
    // The job stays while another company still runs the process.
    if (numero != 0 && estado.outras.empty()) d.acoes.push_back({TipoAcao::Remove, numero});
    d.acoes.push_back({TipoAcao::Limpa, std::nullopt});
  }
  // copia was fixed before existe was cleared, so a moved job still copies its new hour to the
  // other companies.
  if (copia) d.acoes.push_back({TipoAcao::Copia, std::nullopt});
}

// Example: with the switch on, the row number 42 and job 42 in the queue give Remove 42 through
// the exposure package, then Cria 42. A Null number gives Cria with the next free number.
void decideExposicao(const LinhaProcesso& linha, const EstadoJobs& estado, DecisaoJob& d) {
  const std::int64_t numero = numeroJob(linha.numeroJob);
  if (!linha.ligado()) {
    // With the switch off, the job dropped is the one leEstado found for the company, and Limpa
    // clears the hour too. A row with no positive number leaves everything as it is.
    if (numero > 0 && estado.job) {
      d.acoes.push_back({TipoAcao::Remove, estado.job});
      d.acoes.push_back({TipoAcao::Limpa, std::nullopt});
    }
    return;
  }
  // Every save with the switch on reschedules the job under the company's number; 0 is no
  // number (job 0 cannot be created).
  if (numero > 0 && estado.job) d.acoes.push_back({TipoAcao::Remove, numero, true});
  d.acoes.push_back(
      {TipoAcao::Cria, numero > 0 ? std::optional<std::int64_t>(numero) : std::nullopt});
}

}  // namespace

bool LinhaProcesso::ligado() const {
  // Only exactly 1 is on; Null, 0 and every other value are off.
  return !chave.isNull() && chave.asFloat() == 1;
}

// A refusal returns with hora unset. When the text's minutes equal the column's minutes, hora
// stays nullopt and the row is not rewritten.
HoraDerivada derivaHora(const LinhaProcesso& linha) {
  HoraDerivada d;
  if (!horas::horaValida(linha.textoHora)) {
    d.recusa = std::string(kHoraInvalida);
    return d;
  }
  const int novos = horas::minutosDoTexto(linha.textoHora);
  if (novos != minutos(linha.hora)) d.hora = horas::fracaoDeMinutos(novos);
  return d;
}

std::string horaObrigatoria(const ProcessoJob& processo, const LinhaProcesso& linha) {
  if (processo.mensagemHoraObrigatoria.empty() || !linha.ligado()) return {};
  // Only checked with the switch on. When zeroEhVazio is set, a stored 00:00 counts as missing
  // too.
  const bool falta = linha.hora.isNull() || (processo.zeroEhVazio && minutos(linha.hora) == 0);
  return falta ? std::string(processo.mensagemHoraObrigatoria) : std::string();
}

std::string perguntaColisao(const ProcessoJob& processo, const LinhaProcesso& linha,
                            const EstadoJobs& estado) {
  // The reminder and the largest exposure never ask.
  if (processo.letra == '\0' || processo.processo == Processo::Lembrete) return {};
  if (estado.outras.empty() || !linha.ligado()) return {};
  const OutraEmpresa& primeira = estado.outras.front();
  // Only the first other company's hour is compared, and the question is asked only when the
  // minutes differ.
  if (minutos(linha.hora) == minutos(primeira.horario)) return {};
  return "Atenção! Já existe um outro JOB cadastrado no horário: " + primeira.descricao +
         std::string(processo.sufixoConfirmacao);
}

DecisaoJob decide(const ProcessoJob& processo, const LinhaProcesso& linha, const EstadoJobs& estado,
                  bool confirmado) {
  // A Null hour becomes 0 here, the schedule the job is created with.
  DecisaoJob d{processo.processo, estado, linha.hora.isNull() ? 0 : linha.hora.asFloat(), {}};
  switch (processo.processo) {
    case Processo::Lembrete:
      decideLembrete(linha, estado, d);
      break;
    case Processo::MaiorExposicao:
      decideExposicao(linha, estado, d);
      break;
    default:
      decideEmpresas(linha, estado, confirmado, d);
      break;
  }
  return d;
}

// Runs both at plan time and again inside the apply's transaction. The two reads must stay
// identical for the equality check to mean anything.
EstadoJobs leEstado(db::Connection& connection, const ProcessoJob& processo, std::int64_t empresa,
                    const LinhaProcesso& linha) {
  EstadoJobs estado;
  switch (processo.processo) {
    case Processo::Lembrete:
      estado.outras = ConsultasJobs::validaJob(connection, empresa, processo.letra);
      if (ConsultasJobs::jobExiste(connection, kJobLembrete)) estado.job = kJobLembrete;
      break;
    case Processo::MaiorExposicao: {
      const std::int64_t numero = numeroJob(linha.numeroJob);
      // A row with no positive number reads as no job, whatever the switch.
      if (numero <= 0) break;
      if (linha.ligado()) {
        if (ConsultasJobs::jobExiste(connection, numero)) estado.job = numero;
      } else {
        estado.job = ConsultasJobs::jobExposicaoDaEmpresa(connection, empresa);
      }
      break;
    }
    default:
      estado.outras = ConsultasJobs::validaJob(connection, empresa, processo.letra);
      estado.job = ConsultasJobs::jobDoProcesso(connection, processo);
      break;
  }
  return estado;
}

}  // namespace korva::parameters::jobs
