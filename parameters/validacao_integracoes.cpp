#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passosIntegracoes() {}

}  // namespace korva::parameters
