#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passosIniciais() {}

}  // namespace korva::parameters
