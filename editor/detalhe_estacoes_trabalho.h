#pragma once

// "Estações de Trabalho - Expedição": the scale stations of the record's company permitted to
// dispatch boxes, or bone-in meat.

#include "editor/detalhe_lista_escolha.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao : public TF_DetalheListaEscolha {
 public:
  // `caixaria`: the box stations, else the bone-in ones.
  TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao(ui::Component* owner, db::Connection& conexao,
                                                     bool caixaria, std::function<Value()> empresa,
                                                     bool somenteLeitura);

  // 1 for the box stations, 0 for the bone-in ones.
  const int v_caixaria;
  ChildDataset& Q_ParametrosEstacao() const { return dataset(); }
};

// The permission column of a workstation kind.
const char* ColunaPermissaoEstacao(bool caixaria);

}  // namespace korva::editor
