#pragma once

// "Fornecedores por UF": the supplier of the advance ICMS-ST title for each state.

#include "framework/print_form.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheFornecedorUF : public framework::TF_Print_FormXE {
 public:
  explicit TF_ParametrosVendaDetalheFornecedorUF(ui::Component* owner);
};

}  // namespace korva::editor
