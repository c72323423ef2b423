/*
 * Plans and applies the job changes that saving a parameter record needs. planejaJobs runs
 * planejaProcesso for each listed process, in the list's order. It reads the process's columns
 * into a LinhaProcesso and checks the hour, deriving and writing back the fraction for every
 * process but the reminder. For Inadimplencia it also validates the routine name, then reads the
 * current job state and asks the user about a collision through InteracaoJobs. aplicacaoJobs wraps
 * the finished plan in a callback that applies it on a given connection later.
 */
#include "parameters/jobs_gravacao.h"

#include "parameters/horas.h"
#include "parameters/rotina_valida.h"
#include "platform/db/dataset.h"

namespace korva::parameters::jobs {

namespace {

// An empty column name, for a process without that column, gives Null instead of a field lookup.
Value valorDe(const db::Dataset& registro, std::string_view coluna) {
  return coluna.empty() ? Value() : registro.fieldByName(coluna).value();
}

std::string textoDe(const Value& valor) {
  return valor.isNull() ? std::string() : valor.asText();
}

// Only spaces are trimmed; a text of only spaces becomes "".
std::string apara(std::string texto) {
  const auto inicio = texto.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

std::int64_t empresaDo(const db::Dataset& registro) {
  return registro.fieldByName("CODIGO_EMPRESA").value().asInteger();
}

JobPlanejado planejaProcesso(db::Dataset& registro, InteracaoJobs& interacao,
                             const ProcessoJob& p) {
  LinhaProcesso linha = linhaDoRegistro(registro, p);
  std::string rotina;
  // Hour and routine checks apply only when the process is on; the job state is read either way.
  if (linha.ligado()) {
    if (p.processo == Processo::Lembrete) {
      // Its fraction was derived before; an hour past 23:59 would run every other day.
      if (!horas::horaValida(linha.textoHora)) interacao.recusa(std::string(kHoraInvalida), {});
    } else {
      const HoraDerivada derivada = derivaHora(linha);
      if (!derivada.recusa.empty()) interacao.recusa(derivada.recusa, {});
      // The derived fraction goes into both the plan's line and the record's hour column, so the
      // stored value matches what decide sees.
      if (derivada.hora) {
        linha.hora = Value(*derivada.hora);
        registro.fieldByName(p.colunaHora).setValue(linha.hora);
      }
    }
    if (p.processo == Processo::Inadimplencia) {
      // The routine becomes code the server runs every day: only a registered procedure.
      const RotinaValidada validada =
          ValidaRotina(registro.connection(), apara(interacao.textoRotina()));
      if (!validada.valida) interacao.recusa(std::string(kRotinaInvalida), kControleRotina);
      rotina = validada.nome;
    }
    const std::string falta = horaObrigatoria(p, linha);
    if (!falta.empty()) interacao.recusa(falta, {});
  }
  const EstadoJobs estado = leEstado(registro.connection(), p, empresaDo(registro), linha);
  const std::string pergunta = perguntaColisao(p, linha, estado);
  // Any answer but Sim stops the save.
  if (!pergunta.empty() && !interacao.confirma(pergunta)) interacao.interrompe();
  // decide is told whether a collision question was asked; rotina is the validated name, or empty
  // when the process is not Inadimplencia or is off.
  return {decide(p, linha, estado, !pergunta.empty()), linha, rotina};
}

}  // namespace

LinhaProcesso linhaDoRegistro(const db::Dataset& registro, const ProcessoJob& p) {
  LinhaProcesso linha;
  linha.novo = registro.state() == db::DatasetState::Insert;
  linha.chave = valorDe(registro, p.chave);
  linha.textoHora = textoDe(valorDe(registro, p.colunaTextoHora));
  linha.hora = valorDe(registro, p.colunaHora);
  // Only a stored row has a previous hour; a new row leaves horaGravada at its default.
  if (!linha.novo) linha.horaGravada = registro.fieldByName(p.colunaHora).oldValue();
  linha.numeroJob = valorDe(registro, p.colunaNumeroJob);
  return linha;
}

std::vector<JobPlanejado> planejaJobs(db::Dataset& registro, InteracaoJobs& interacao,
                                      std::initializer_list<Processo> lista) {
  std::vector<JobPlanejado> planejados;
  // Plans come back in the same order as `lista`.
  for (Processo p : lista) planejados.push_back(planejaProcesso(registro, interacao, processo(p)));
  return planejados;
}

std::function<void(db::Connection&)> aplicacaoJobs(
    db::Dataset& registro, std::vector<JobPlanejado> planejados,
    std::function<void(std::vector<ValorAnterior>)> anteriores) {
  // The dataset is captured by reference, so it must outlive the callback. The plan is moved into
  // the callback.
  return [&registro, planejados = std::move(planejados),
          anteriores = std::move(anteriores)](db::Connection& connection) {
    ResultadoAplicacao resultado =
        aplicaJobs(connection, registro, empresaDo(registro), planejados);
    // A plan no longer current throws before `anteriores` is called, so no previous values are
    // reported.
    if (!resultado.atual) throw JobsDesatualizados();
    // An empty `anteriores` callback is skipped.
    if (anteriores) anteriores(std::move(resultado.anteriores));
  };
}

}  // namespace korva::parameters::jobs
