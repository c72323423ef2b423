#pragma once

// The dispatch tab: the dispatch property grid, workstations, label layouts and dispatch
// exceptions.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabExpedicao : public EditorTab {
 public:
  explicit TabExpedicao(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the traceability-label row for dispatch type "B".
  void MostraEtiquetaRastreabilidade() {}
  // Show: the label-layout lists.
  void ReabreLayoutsEtiqueta() {}
  // Show and renew: the sub-levels of the dispatch grid.
  void HabilitaDesabilitaSubNiveisExpedicao() {}
  // Show: auto texts, movement types, cold rooms and layouts.
  void ReabreListas() {}
  // Show: the edit buttons of the exception and workstation rows.
  void HabilitaBotoesGrade() {}
  // Save and close checks: the client-label layout row takes the focus.
  void FocaLayoutEtiquetaCliente() {}
  // Tab change: every row of the dispatch grid expanded.
  void ExpandeGrade() {}
};

}  // namespace korva::editor
