#include "editor/detalhe_historico_dados_adicionais.h"

namespace korva::editor {

TF_ParametrosVendaDetalheHistoricoDadosAdicionais::
    TF_ParametrosVendaDetalheHistoricoDadosAdicionais(ui::Component* owner)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalheHistoricoDadosAdicionais") {
  setClassName("TF_ParametrosVendaDetalheHistoricoDadosAdicionais");
  setCaption("Detalhe Vendas  Histórico Dados Adicionais");
}

}  // namespace korva::editor
