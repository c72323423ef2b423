#pragma once

// The outgoing-invoice returns tab: deductions, cancellation codes, compensation accounts and
// return behaviours. Every control edits a column of the record; nothing here writes elsewhere.

#include <memory>

#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabDevolucaoNotaSaida : public EditorTab {
 public:
  explicit TabDevolucaoNotaSaida(TF_ParametrosVendaDetalhe& editor);
  ~TabDevolucaoNotaSaida() override;

  // Rules that the shell runs.
  // Show: "Tipo Baixa" shown with the deduction switch.
  void DBCheckBox16Click();
  // Show and renew: a stored cancellation code cannot be changed here; an empty one can.
  void TravaCodigosCancelamento();

  ui::DBCheckBox* DBCheckBox16 = nullptr;
  std::unique_ptr<CodeField> TipoBaixa;  // DBEdit23, b_BaixaDev
  ui::DBCheckBox* chkIncluirNotaDevRegEntrada = nullptr;
  ui::DBCheckBox* chkIncluirFretes = nullptr;
  ui::DBCheckBox* chkRastreabilidadeRefaturamento = nullptr;
  ui::DBCheckBox* chkPermiteNfeNaoAutorizadaDev = nullptr;
  ui::DBCheckBox* chkGeraDescTitAcordoComercial = nullptr;
  ui::DBCheckBox* chkExpedirComUmaDevPendente = nullptr;
  ui::DBCheckBox* chkAddBoInformAdicionaisNfe = nullptr;

  ui::GroupBox* grbCancelamentoReceber = nullptr;
  std::unique_ptr<CodeField> InstrucaoCancelamento;  // DBEdit95, SpeedButton44
  ui::GroupBox* grbCancelamentoPagar = nullptr;
  std::unique_ptr<CodeField> OcorrenciaPagar;  // DBEdit96, b_OcorrenciaPagar
  std::unique_ptr<CodeField> EspecieCredito;   // DBEdit97, b_EspeciedebitoComissao

  ui::GroupBox* grbCompensacaoDevolucao = nullptr;
  std::unique_ptr<CodeField> ContaBancaria;     // DBEDT_Conta, B_ContaBancaria
  std::unique_ptr<CodeField> TipoBaixaReceber;  // DBEDT_BaixaReceber, B_BaixaReceber
  std::unique_ptr<CodeField> TipoBaixaPagar;    // DBEDT_BaixaPagar, B_BaixaPagar

  ui::GroupBox* grbQuebraPeso = nullptr;
  ui::DBEdit* edtLimiteQuebraPeso = nullptr;
  ui::Label* lblUnidadeQuebraPeso = nullptr;  // "KG"

 private:
  std::unique_ptr<DependentControls> tipoBaixa_;  // shown with DBCheckBox16
};

}  // namespace korva::editor
