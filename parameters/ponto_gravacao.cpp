/*
 * Holds one process-wide listener in a function-local static; passouPor calls it only when
 * non-empty, and replacing it returns the old one for restoring.
 */
#include "parameters/ponto_gravacao.h"

#include <utility>

namespace korva::parameters {

namespace {
OuvintePontoGravacao& ouvinte() {
  static OuvintePontoGravacao atual;
  return atual;
}
}  // namespace

OuvintePontoGravacao defineOuvintePontoGravacao(OuvintePontoGravacao novo) {
  return std::exchange(ouvinte(), std::move(novo));
}

void passouPor(PontoGravacao ponto) {
  if (const auto& o = ouvinte()) o(ponto);
}

}  // namespace korva::parameters
