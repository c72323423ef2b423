#pragma once

// The receiving tab: labels and pallets at reception, mandatory documents, the default
// warehouse, physical returns and the shelf-life permissions.

#include <memory>
#include <vector>

#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TabRecepcao : public EditorTab {
 public:
  static constexpr const char* kNotaPadrao =
      "Bloqueado automaticamente na Devolução para análise da Qualidade";

  explicit TabRecepcao(TF_ParametrosVendaDetalhe& editor);
  ~TabRecepcao() override;

  // Rules that the shell runs on show; they set looks only.
  // The pallet code enabled with PALLETIZA_AUTOMATICO_RECEPCAO.
  void RegraPallet();
  // The default warehouse enabled with UTILIZA_ALMOX_PADRAO_RECEPCAO.
  void RegraAlmoxarifadoPadrao();
  // The pallet return form enabled with its box.
  void chbFormaDevolucaoClick();
  // Sector, motive and note writable while the blocking is on.
  void RegraBloqueioDevolucao(bool ativo);

  ui::PageControl* PageControl7 = nullptr;
  ui::TabSheet* tabRecProdutoGeral = nullptr;
  ui::TabSheet* tabRecProdutoDevEntradaFisica = nullptr;
  ui::TabSheet* tabRecProdutoPermissoes = nullptr;

  // ---- "Geral"
  ui::DBCheckBox* chkTaraRecepcao = nullptr;  // "P" / "B"
  ui::DBCheckBox* chkUtilizarDataAtualBO = nullptr;
  ui::DBCheckBox* chkPermitirReceberProdPesoPadrao = nullptr;
  ui::DBCheckBox* DbCbPalletizaAutomatico = nullptr;
  std::unique_ptr<CodeField> Pallet;  // dbPalletRecepcaoPrd, btnPsqPallet
  ui::DBCheckBox* ckbUtilizaAlmoxarifadoPadrao = nullptr;
  std::unique_ptr<CodeField> AlmoxarifadoPadrao;  // edtAlmoxarifadoPadrao, btnAlmoxarifadoPadrao
  std::unique_ptr<CodeField> LayoutTesteira;      // dbLayoutTesteira, bPsqdbLayoutTesteira
  std::unique_ptr<CodeField> LayoutTendal;        // dbLayoutTendal, bPsqLayoutTendal
  std::unique_ptr<CodeField> LayoutEtiquetaLote;  // edtEtiquetaLote, btnEtiquetaLote
  ui::GroupBox* grbCamposSolicitados = nullptr;
  // One pair per field reception may ask for: asked, and whether it is mandatory.
  struct CampoSolicitado {
    ui::DBCheckBox* utiliza = nullptr;
    ui::DBRadioGroup* obrigatorio = nullptr;
  };
  std::vector<CampoSolicitado> camposSolicitados;

  // ---- "Devolução Entrada Física"
  std::unique_ptr<CodeField> AlmoxarifadoDevolucao;  // DBEdit49, SpeedButton37
  ui::DBCheckBox* chbFormaDevolucao = nullptr;
  ui::DBRadioGroup* rdgFormaDevolucao = nullptr;
  ui::DBCheckBox* CkB_AtivaBloqueioAutomaticoEtiquetas = nullptr;
  std::unique_ptr<CodeField> SetorResponsavel;  // Edit_CodigoSetor, SpB_SetorResponsavel
  std::unique_ptr<CodeField> MotivoBloqueio;    // Edt_CodigoMotivoBloqueio, SpB_MotivoBloqueio
  ui::DBMemo* Memo_ObservacaoBloqueioEtiquetas = nullptr;

  // ---- "Permissões"
  ui::DBCheckBox* chkUtilizaControleVida = nullptr;
  ui::DBGrid* grdPermissoesControleVida = nullptr;
  ui::SpeedButton* btnUsuarioPermissaoPedido = nullptr;
  ui::SpeedButton* btnExcluiUsuarioRecep = nullptr;

 private:
  bool ligado(const char* coluna) const;
  void CkB_AtivaBloqueioAutomaticoEtiquetasClick(bool ativo);

  std::unique_ptr<DependentControls> pallet_;
  std::unique_ptr<DependentControls> almoxarifadoPadrao_;
  std::unique_ptr<DependentControls> formaDevolucao_;
  std::unique_ptr<DependentControls> bloqueioCodigos_;
  std::unique_ptr<DependentControls> bloqueioNota_;
  std::unique_ptr<db::DataSource> DS_PermissoesControleVida;
  std::unique_ptr<ChildGrid> permissoesControleVida_;
};

}  // namespace korva::editor
