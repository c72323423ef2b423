#pragma once

// The receiving tab: labels and pallets at reception, mandatory documents, the default
// warehouse, physical returns and the shelf-life permissions.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabRecepcao : public EditorTab {
 public:
  explicit TabRecepcao(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the pallet rule.
  void RegraPallet() {}
  // Show: the default-warehouse rule.
  void RegraAlmoxarifadoPadrao() {}
  // Show: the pallet return form.
  void chbFormaDevolucaoClick() {}
  // Show: the return-blocking rule.
  void RegraBloqueioDevolucao(bool /*ativo*/) {}
};

}  // namespace korva::editor
