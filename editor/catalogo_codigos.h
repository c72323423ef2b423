#pragma once

// The code-field lookups that several tabs declare: one builder each. The tab says where the
// field stands (its columns and controls) and what differs between its uses; the builder keeps
// the search, the read and the checks the same everywhere.

#include <optional>
#include <string>

#include "editor/code_field.h"

namespace korva::editor::catalogo {

// Where a code field stands on its tab: its caption, the record's columns and the controls'
// names (`label` only when the label is a designed control of its own).
struct Lugar {
  std::string caption;
  std::string codigo;     // the record's column holding the code
  std::string descricao;  // the record's column showing the description
  std::string edit;
  std::string botao;
  std::string label{};
};

// The commitments of finance (or, with the unified chart, their accounts): active and of
// finance.
CodeFieldDefinition empenho(const Lugar& lugar);

// The company whose titles are generated; none means the title's own company.
CodeFieldDefinition empresaLocal(const Lugar& lugar);

// An active entry category.
CodeFieldDefinition categoriaEntrada(const Lugar& lugar);

// An entry category the user may use: active, and either open to all or granted to him. Shown
// and refused only while the record is edited.
CodeFieldDefinition categoriaEntradaDoUsuario(const Lugar& lugar, const std::string& naoEncontrada);

// A supplier; an inactive entity is refused, naming the field as `quem`.
CodeFieldDefinition fornecedor(const Lugar& lugar, const std::string& quem);

// A carrier that issues transport bills. The code stays when it is not found (the save refuses
// it); an inactive entity is refused.
CodeFieldDefinition transportadoraEmissoraCte(const Lugar& lugar, const std::string& naoLocalizada,
                                              const std::string& inativa);

// The auto-text of notification process `processo`. With `deOutroProcesso`, a text of another
// process is found and refused with that message; without it, it is not found at all.
CodeFieldDefinition autoTexto(const Lugar& lugar, int processo, Refusal naoCadastrado,
                              std::optional<Refusal> deOutroProcesso = std::nullopt);

// An active cost object, any account.
CodeFieldDefinition objetoCusto(const Lugar& lugar);

}  // namespace korva::editor::catalogo
