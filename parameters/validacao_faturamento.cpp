#include "parameters/validacao_gravacao.h"

namespace korva::parameters {

void ValidacaoGravacao::passosFaturamento() {}

}  // namespace korva::parameters
