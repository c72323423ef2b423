#pragma once

// The credit and collection tab: client blocking and unblocking, credit analysis with approval
// levels, collection follow-up and reminders, and the largest accumulation and exposure.

#include <memory>

#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/hour_field.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabCreditoCobranca : public EditorTab {
 public:
  explicit TabCreditoCobranca(TF_ParametrosVendaDetalhe& editor);
  ~TabCreditoCobranca() override;

  ui::PageControl* pgCreditoCobranca = nullptr;
  ui::TabSheet* tbsBloqueioDesbloqueio = nullptr;
  ui::TabSheet* tbsMaiorAcumulo = nullptr;
  ui::GroupBox* grbMaiorAcumulo = nullptr;
  ui::DBCheckBox* chkAtivarAcumulo = nullptr;
  ui::Button* btn_Empresas = nullptr;
  ui::Button* btn_Reprocessar = nullptr;
  ui::Label* lblHrExec = nullptr;
  ui::MaskEdit* edtHrExec = nullptr;

  // Show: the sub-tab "Bloqueio / Desbloqueio Cliente".
  void SelecionaBloqueioDesbloqueio();
  // Show: the largest-accumulation switch from the record.
  void MarcaMaiorAcumulo();
  // True while the largest accumulation is on and its hour holds no digit.
  bool FaltaHoraMaiorAcumulo() const;

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the delinquency and inactivity switches from the record.
  void MarcaBloqueios() {}
  // Show: the collection follow-up buttons and the client-change blocking box.
  void HabilitaAcompanhamentoCobranca() {}
  // Show: the overdue-titles check only with the network unblocking.
  void MostraValidarTitulosVencidos() {}
  // Show: the reminder job switch.
  void chkJobClick() {}
  // Show: the punctuality switch.
  void chkAtivarControlePontualidadeClick() {}
  // Save: the approval levels and their users are posted and written.
  void GravaAlcadas() {}

 private:
  std::unique_ptr<DependentControls> maiorAcumulo_;
  std::unique_ptr<HourField> horaMaiorAcumulo_;
};

}  // namespace korva::editor
