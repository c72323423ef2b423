#pragma once

// The general parameters tab: the exchange limit, the default carrier and the other company-wide
// sales settings, and the lower page control with transfers, client pre-registration and the
// users allowed to remove orders from and cancel a shipping list.

#include <memory>

#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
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
  std::unique_ptr<CodeField> Transportadora;      // DBEdit5, SpeedButton1
  std::unique_ptr<CodeField> Almoxarifado;        // DBEdit9, b_almoxarifado
  std::unique_ptr<CodeField> TabelaPrecoEstoque;  // DBEdit46, SpeedButton24
  ui::DBRadioGroup* rdgAlteraComissaoItem = nullptr;
  ui::DBRadioGroup* rdgCondicaoDesconto = nullptr;
  // "Limitar Data do Romaneio até" [box] [days] "Dias".
  ui::Label* lblLimitarDias = nullptr;
  ui::DBCheckBox* DBCHK_LimitarDias = nullptr;
  ui::DBEdit* edtDiasDataRomaneio = nullptr;
  ui::Label* lblDias = nullptr;
  ui::DBCheckBox* chkPedidoTrocaRomaneio = nullptr;
  ui::DBCheckBox* chkUtilizaPesoMinimo = nullptr;
  ui::DBCheckBox* chkUtilizaCustoTabela = nullptr;
  ui::DBCheckBox* chkExibeObsClientePedido = nullptr;
  ui::DBCheckBox* chkDescontoAbatimentoBoleto = nullptr;
  ui::DBCheckBox* chkAtualizaPrecoTabela = nullptr;
  ui::DBCheckBox* chkBloqueioTabelaPreco = nullptr;
  ui::DBCheckBox* chkContaCorrenteAcordo = nullptr;
  ui::DBCheckBox* chkObrigaHorarioRecebimento = nullptr;
  ui::DBCheckBox* chkControleLogEtiqueta = nullptr;

  ui::PageControl* PGC_Bottom = nullptr;
  ui::TabSheet* tbsTransferencia = nullptr;
  ui::TabSheet* tbsPreCadastro = nullptr;
  ui::TabSheet* tbsPermissoes = nullptr;
  std::unique_ptr<CodeField> CategoriaTransferencia;       // DBEdit57, SpeedButton27
  std::unique_ptr<CodeField> CategoriaEntrada;             // DBEdit10, b_CategoriaEntrada
  std::unique_ptr<CodeField> TransportadoraTransferencia;  // DBEdit16, SpeedButton11
  ui::DBCheckBox* chkInfAdicionaisPreCadastro = nullptr;
  ui::DBCheckBox* chkEmailPreCadastro = nullptr;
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
  // The day count follows its box: run by the box and by every show (looks only).
  void DBCHK_LimitarDiasClick();

 private:
  std::unique_ptr<db::DataSource> DS_RemocaoPedido;
  std::unique_ptr<db::DataSource> DS_CancelamentoRomaneio;
  std::unique_ptr<ChildGrid> remocaoPedido_;
  std::unique_ptr<ChildGrid> cancelamentoRomaneio_;
  std::unique_ptr<DependentControls> limitarDias_;
};

}  // namespace korva::editor
