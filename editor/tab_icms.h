#pragma once

// The ICMS tab: ICMS settings, commitment accounts and advance ICMS-ST.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabIcms : public EditorTab {
 public:
  explicit TabIcms(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show of a stored record with the unified chart: the two account rules.
  void ReavaliaContasContabeis() {}
  // Show: account captions after the chart of accounts.
  void RotulosPlanoContas(bool /*unificado*/) {}
  // Show: the advance ICMS-ST group.
  void MostraIcmsStAntecipado(bool /*utiliza*/) {}
  // Show: the advance ICMS number shown with its check box.
  void MostraNumeroIcmsAntecipado() {}
  // Show: the advance ICMS check box enabled with its group.
  void HabilitaDBCheckBox68() {}
};

}  // namespace korva::editor
