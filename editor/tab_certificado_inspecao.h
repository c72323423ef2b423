#pragma once

// The sanitary inspection certificate tab: the certificate settings and the standard notes of
// the company, kept in a child table edited through a detail dialog.

#include <memory>

#include "editor/child_grids.h"
#include "editor/editor_tab.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TabCertificadoInspecao : public EditorTab {
 public:
  explicit TabCertificadoInspecao(TF_ParametrosVendaDetalhe& editor);
  ~TabCertificadoInspecao() override;

  ui::GroupBox* grbObservacoes = nullptr;
  ui::DBGrid* grdObservacoes = nullptr;
  ui::SpeedButton* b_AdicionaObs = nullptr;
  ui::SpeedButton* b_ModificaObs = nullptr;
  ui::SpeedButton* b_ExcluiObs = nullptr;

  void b_AdicionaObsClick(ui::Component& sender);
  void b_ModificaObsClick(ui::Component& sender);
  void b_ExcluiObsClick(ui::Component& sender);

 private:
  std::unique_ptr<db::DataSource> DS_Certificado_Inspecao;
  std::unique_ptr<DetailDialogGrid> observacoes_;
};

}  // namespace korva::editor
