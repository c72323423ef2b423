#pragma once

// The sanitary inspection certificate tab: the certificate's print settings and the standard
// notes of the company, kept in a child table edited through a detail dialog.

#include <memory>

#include "editor/child_grids.h"
#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"

namespace korva::editor {

class TabCertificadoInspecao : public EditorTab {
 public:
  explicit TabCertificadoInspecao(TF_ParametrosVendaDetalhe& editor);
  ~TabCertificadoInspecao() override;

  // "Parâmetros de Impressão"
  ui::GroupBox* grbParametrosImpressao = nullptr;
  ui::DBEdit* edtSerieCertificado = nullptr;
  ui::DBEdit* edtGrausCertificado = nullptr;
  ui::DBEdit* edtViasCertificado = nullptr;
  ui::DBCheckBox* chkInformarNumeroSif = nullptr;
  ui::DBCheckBox* chkDataProducaoValidadeConservacao = nullptr;

  // "Observações"
  ui::GroupBox* grbObservacoes = nullptr;
  ui::DBGrid* DBGrid3 = nullptr;
  ui::SpeedButton* b_AdicionaObs = nullptr;
  ui::SpeedButton* b_ModificaObs = nullptr;
  ui::SpeedButton* b_ExcluiObs = nullptr;
  ui::PopupMenu* pmObservacoes = nullptr;
  ui::MenuItem* MenuItem1 = nullptr;  // "Ad&iciona"
  ui::MenuItem* MenuItem2 = nullptr;  // "Modi&fica"
  ui::MenuItem* MenuItem3 = nullptr;  // "Excl&ui"

  void b_AdicionaObsClick(ui::Component& sender);
  void b_ModificaObsClick(ui::Component& sender);
  void b_ExcluiObsClick(ui::Component& sender);
  void DBGrid3DblClick(ui::Component& sender);
  void DBGrid3TitleClick(ui::Component& sender, const ui::GridColumn& column);

 private:
  std::unique_ptr<db::DataSource> DS_Certificado_Inspecao;
  std::unique_ptr<DetailDialogGrid> observacoes_;
};

}  // namespace korva::editor
