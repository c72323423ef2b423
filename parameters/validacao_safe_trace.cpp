#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passoSafeTrace() {}

}  // namespace korva::parameters
