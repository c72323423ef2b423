#pragma once

// "Detalhe Vendas  Histórico Dados Adicionais": earlier versions of the DANFE additional data,
// from which one is taken back into the editor's memo.

#include "framework/detail_grid.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheHistoricoDadosAdicionais : public framework::TCF_DetailGridXE {
 public:
  explicit TF_ParametrosVendaDetalheHistoricoDadosAdicionais(ui::Component* owner);
};

}  // namespace korva::editor
