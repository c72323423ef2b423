#pragma once

// The outgoing-invoice returns tab: deductions, cancellation codes, compensation accounts and
// return behaviours.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabDevolucaoNotaSaida : public EditorTab {
 public:
  explicit TabDevolucaoNotaSaida(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the returns switch.
  void DBCheckBox16Click() {}
  // Show and renew: filled cancellation codes are locked.
  void TravaCodigosCancelamento() {}
};

}  // namespace korva::editor
