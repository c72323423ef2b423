#pragma once

// The integrations tab: routing and monitoring, Safe Trace, JCOM, client pre-registration and
// Multi CTe.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabIntegracao : public EditorTab {
 public:
  explicit TabIntegracao(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the session user's staff row.
  void ReabrePermissaoUsuario() {}
  // Show of a new record: the routing layout "Roteirizador".
  void SelecionaLayoutRoteirizador() {}
  // Show: the integration layouts.
  void AbreLayoutIntegracao() {}
  // Show: the panels of the chosen layout.
  void cbxLayoutIntegracaoCloseUp() {}
  // Show: monitoring types and layouts.
  void AbreMonitoramento() {}
  // Show: the Safe Trace switch.
  void RegraSafeTrace(bool /*ativo*/) {}
  // Show: the Multi CTe switch.
  void RegraMultiCTe() {}
  // Save: the Multi CTe categories; false stops the save.
  bool ValidaCategoriasMultiCTe() { return true; }
  // Save: the Multi CTe account and cost object; false stops the save.
  bool ValidaContaMultiCTe() { return true; }
};

}  // namespace korva::editor
