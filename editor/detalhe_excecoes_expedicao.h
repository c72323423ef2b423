#pragma once

// "Confirmação de Peso na Expedição de Tendal - Exceções": the bone-in products of the record's
// company whose tendal dispatch needs no weight confirmation.

#include "editor/detalhe_lista_escolha.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheExcecoes : public TF_DetalheListaEscolha {
 public:
  TF_ParametrosVendaDetalheExcecoes(ui::Component* owner, db::Connection& conexao,
                                    std::function<Value()> empresa, GaranteRegistro garante,
                                    bool somenteLeitura);

  // The exceptions of the company: Q_ParametrosProdutoExpedicao.
  ChildDataset& Q_ParametrosProdutoExpedicao() const { return dataset(); }
};

}  // namespace korva::editor
