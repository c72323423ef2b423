// The delinquency routine's name: only an existing procedure, named by its parts, passes.

#include <gtest/gtest.h>

#include <string>

#include "parameters/rotina_valida.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

// Runs ValidaRotina over a table of typed names and checks, for each one, whether it was accepted,
// the name it returned and the kind of reason it gave. An accepted name comes back upper-cased and
// trimmed, as the mixed-case and padded rows show, with an empty motivo. Every refused input comes
// back with an empty nome. Each reason is matched only by a fragment, so the rest of a message can
// be reworded without breaking the test. SCOPED_TRACE quotes each input, which makes leading and
// trailing spaces visible in a failure.
TEST(ValidaRotinaTest, AcceptsOnlyTheNameOfAnExistingProcedure) {
  testing::DemoSession demo;
  // Inexistente and Malformada are told apart only by their reason. Inexistente is a well-formed
  // name that is not a procedure, such as a package or a function.
  enum Resultado { Aceita, Inexistente, Malformada, Vazia };
  // "KORVA." plus these 30 characters is still well formed and only fails because it names no
  // procedure. One more character makes the name malformed.
  const std::string trinta(30, 'A');
  const struct {
    std::string texto;
    Resultado resultado;
    std::string nome;  // Aceita: the checked name
  } casos[] = {
      {"KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA", Aceita,
       "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"},
      {"korva_fin.Pkg_Cliente.bloqueio_inadimplencia", Aceita,
       "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"},
      {"  KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE ", Aceita,
       "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE"},
      {"KORVA.SET_NLS_PARAMETERS", Aceita, "KORVA.SET_NLS_PARAMETERS"},
      {"KORVA_FIN.PKG_CLIENTE.NAO_EXISTE", Inexistente, ""},
      {"KORVA_FIN.PKG_CLIENTE", Inexistente, ""},        // a package is no procedure
      {"KORVA.PKG_KORVA.GET_EMPRESA", Inexistente, ""},  // a function
      {"KORVA." + trinta, Inexistente, ""},              // 30 characters: well formed
      {"KORVA." + trinta + "B", Malformada, ""},
      {"X; DROP TABLE Y", Malformada, ""},
      {"begin null; end", Malformada, ""},
      {"KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA;", Malformada, ""},
      {"KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA(1)", Malformada, ""},
      {"KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA; COMMIT", Malformada, ""},
      {"BLOQUEIO_INADIMPLENCIA", Malformada, ""},
      {"A.B.C.D", Malformada, ""},
      {"KORVA_FIN..BLOQUEIO_INADIMPLENCIA", Malformada, ""},
      {"1KORVA.PKG.ROTINA", Malformada, ""},
      {"KORVA_FIN.PKG CLIENTE.BLOQUEIO", Malformada, ""},
      {"\"KORVA_FIN\".PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA", Malformada, ""},
      {"", Vazia, ""},
      {"   ", Vazia, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("'" + caso.texto + "'");
    const RotinaValidada rotina = ValidaRotina(caso.texto);
    // valida must be true only for the Aceita rows. The other three outcomes all count as
    // refusals.
    EXPECT_EQ(rotina.valida, caso.resultado == Aceita);
    EXPECT_EQ(rotina.nome, caso.nome);
    switch (caso.resultado) {
      case Aceita:
        EXPECT_EQ(rotina.motivo, "");
        break;
      case Inexistente:
        EXPECT_NE(rotina.motivo.find("não existe"), std::string::npos) << rotina.motivo;
        break;
      case Malformada:
        EXPECT_NE(rotina.motivo.find("Rotina inválida"), std::string::npos) << rotina.motivo;
        break;
      case Vazia:
        // Empty and blank input both get this prompt rather than the malformed reason, so text
        // made only of spaces counts as nothing typed.
        EXPECT_NE(rotina.motivo.find("Informe"), std::string::npos) << rotina.motivo;
        break;
    }
  }
}

}  // namespace
}  // namespace korva::parameters
