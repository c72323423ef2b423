#pragma once

// The general parameters tab: the exchange limit, the default carrier and the other company-wide
// sales settings, and the lower page control with transfers, client pre-registration and the
// users allowed to remove orders from and cancel a shipping list.

#include <memory>

#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TabParametrosGerais : public EditorTab {
 public:
  explicit TabParametrosGerais(TF_ParametrosVendaDetalhe& editor);
  ~TabParametrosGerais() override;

  // "Limite Troca": the first field of a stored record.
  ui::Label* Label4 = nullptr;
  ui::DBEdit* DBEdit4 = nullptr;
  std::unique_ptr<CodeField> Transportadora;

  ui::PageControl* PGC_Bottom = nullptr;
  ui::TabSheet* tbsTransferencia = nullptr;
  ui::TabSheet* tbsPreCadastro = nullptr;
  ui::TabSheet* tbsPermissoes = nullptr;
  ui::GroupBox* GBX_RemocaoPedidos = nullptr;
  ui::DBGrid* grdRemocaoPedido = nullptr;
  ui::SpeedButton* btnAddUsuarioRecep = nullptr;
  ui::SpeedButton* B_ExcluiUserRemovePedido = nullptr;
  ui::GroupBox* GBX_CancelRomaneio = nullptr;
  ui::DBGrid* grdCancelRomaneio = nullptr;
  ui::SpeedButton* B_AddUserCancelRomaneio = nullptr;
  ui::SpeedButton* B_ExcluiUserCancelRomaneio = nullptr;

  // Show: the first sub-tab, and the two permission groups sharing the lower height.
  void AjustaPaginaInferior();

 private:
  std::unique_ptr<db::DataSource> DS_RemocaoPedido;
  std::unique_ptr<db::DataSource> DS_CancelamentoRomaneio;
  std::unique_ptr<ChildGrid> remocaoPedido_;
  std::unique_ptr<ChildGrid> cancelamentoRomaneio_;
};

}  // namespace korva::editor
