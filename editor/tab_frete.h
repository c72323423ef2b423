#pragma once

// The freight tab: incoming and outgoing freight notes, CT-e, operation natures and sales
// freight closing.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabFrete : public EditorTab {
 public:
  explicit TabFrete(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the CT-e group follows its check box.
  void HabilitaGrupoCTe() {}
  // Show: the sub-tab "Entradas - CTRC".
  void SelecionaEntradasCTRC() {}
  // Show: account captions after the chart of accounts.
  void RotulosPlanoContas(bool /*unificado*/) {}
  // Show: the freight modality lists (kept on the invoicing tab's "Frete" sub-tab).
  void ReabreModalidades();
  // Show: the delivery-fee switch.
  void RegraTaxaEntrega(bool /*ativa*/) {}
};

}  // namespace korva::editor
