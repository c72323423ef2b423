#pragma once

// The steps of a save's write transaction, each reported once it is done, so that a test can
// step in there (stop the process as a power cut would). Nothing listens in normal use.

#include <functional>

namespace korva::parameters {

enum class PontoGravacao {
  Plano,                 // the plan's writes (jobs, other companies' rows) are done
  Registro,              // the record's row is written
  DadosAdicionaisDanfe,  // the DANFE text is written
  Observacao,            // the return-blocking note is written; the commit comes next
};

using OuvintePontoGravacao = std::function<void(PontoGravacao)>;

// Replaces the listener (an empty one removes it); returns the previous one.
OuvintePontoGravacao defineOuvintePontoGravacao(OuvintePontoGravacao ouvinte);
void passouPor(PontoGravacao ponto);

}  // namespace korva::parameters
