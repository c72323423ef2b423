#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passosCadastros() {}

}  // namespace korva::parameters
