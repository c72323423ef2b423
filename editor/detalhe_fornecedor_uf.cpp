#include "editor/detalhe_fornecedor_uf.h"

namespace korva::editor {

TF_ParametrosVendaDetalheFornecedorUF::TF_ParametrosVendaDetalheFornecedorUF(ui::Component* owner)
    : framework::TF_Print_FormXE(owner, "F_ParametrosVendaDetalheFornecedorUF") {
  setClassName("TF_ParametrosVendaDetalheFornecedorUF");
  setCaption("Fornecedores por UF");
}

}  // namespace korva::editor
