#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::registraJobsLembreteCancelamento() {}

void ValidacaoGravacao::registraJobsProcessos() {}

}  // namespace korva::parameters
