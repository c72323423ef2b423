#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passosChavesContas() {}

}  // namespace korva::parameters
