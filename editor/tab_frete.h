#pragma once

// The freight tab: incoming and outgoing freight notes, CT-e, operation natures and sales
// freight closing. Every control edits a column of the record; nothing here writes elsewhere.

#include <memory>

#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabFrete : public EditorTab {
 public:
  explicit TabFrete(TF_ParametrosVendaDetalhe& editor);
  ~TabFrete() override;

  // Rules that the shell runs.
  // Show: the CT-e group follows its check box.
  void HabilitaGrupoCTe();
  // Show: the sub-tab "Entradas - CTRC".
  void SelecionaEntradasCTRC();
  // Show: account captions after the chart of accounts.
  void RotulosPlanoContas(bool unificado);
  // Show: the freight modality lists (kept on the invoicing tab's "Frete" sub-tab).
  void ReabreModalidades();
  // Show: the delivery-fee switch.
  void RegraTaxaEntrega(bool ativa);

  ui::DBCheckBox* chkControlaCTRCEmpresa = nullptr;
  ui::GroupBox* grbFreteCTRC = nullptr;
  ui::PageControl* PageControl2 = nullptr;
  ui::TabSheet* tabEntradasCTRC = nullptr;
  ui::TabSheet* tabSaidasCTRC = nullptr;
  ui::TabSheet* tabObservacaoCTRC = nullptr;
  ui::TabSheet* tabCTe = nullptr;
  ui::PageControl* pgcEntradasCTRC = nullptr;
  ui::TabSheet* tabTitulosPagarCTRC = nullptr;
  ui::TabSheet* tabNotasEntradaCTRC = nullptr;
  ui::PageControl* pgcSaidasCTRC = nullptr;
  ui::TabSheet* tabTituloReceberCTRC = nullptr;
  ui::TabSheet* tabNotasSaidaCTRC = nullptr;
  ui::PageControl* PageControl10 = nullptr;
  ui::TabSheet* tabNaturezaCTRC = nullptr;
  ui::TabSheet* tabNaturezaNotaEntrada = nullptr;
  ui::TabSheet* tabFechamentoFreteVenda = nullptr;

  // ---- "Entradas - CTRC" / "Títulos a Pagar"
  std::unique_ptr<CodeField> EmpenhoFrete;  // Label35
  std::unique_ptr<CodeField> EmpresaLocal;
  ui::Label* Label35 = nullptr;

  // ---- "Entradas - CTRC" / "Notas de Entrada"
  ui::DBEdit* edtEspecieNotaFrete = nullptr;
  ui::DBEdit* edtSerieNotaFrete = nullptr;
  std::unique_ptr<CodeField> CategoriaVenda;
  std::unique_ptr<CodeField> CategoriaTransferencia;
  ui::DBEdit* edtObservacaoNotaFrete = nullptr;
  std::unique_ptr<CodeField> FornecedorFrete;
  std::unique_ptr<CodeField> FornecedorTitulo;
  std::unique_ptr<CodeField> FornecedorImportacao;

  // ---- "Saídas - CTRC" / "Título a Receber"
  std::unique_ptr<CodeField> EmpresaLocalReceber;
  std::unique_ptr<CodeField> Moeda;
  std::unique_ptr<CodeField> EmpenhoDentroEstado;  // Label65
  std::unique_ptr<CodeField> EmpenhoForaEstado;    // Label66
  std::unique_ptr<CodeField> ObjetoCusto;
  std::unique_ptr<CodeField> EspecieCobranca;
  std::unique_ptr<CodeField> Agente;
  std::unique_ptr<CodeField> EspecieTitulo;
  ui::DBCheckBox* chkGerarReceberTerceiro = nullptr;
  ui::Label* Label65 = nullptr;
  ui::Label* Label66 = nullptr;

  // ---- "Saídas - CTRC" / "Notas de Saída"
  std::unique_ptr<CodeField> CategoriaSaida;  // DBEdit58
  ui::DBCheckBox* CKB_ICMSPagoTomador = nullptr;
  ui::DBCheckBox* chkCreditaIcmsFrete = nullptr;

  // ---- "Observação"
  ui::DBEdit* edtObservacaoCTRC = nullptr;

  // ---- "CT-e"
  ui::DBCheckBox* DBCheckBox57 = nullptr;
  ui::GroupBox* GroupBox25 = nullptr;
  ui::DBEdit* edtVersaoProcessoCTe = nullptr;
  ui::DBEdit* edtVersaoLayoutCTe = nullptr;
  ui::DBEdit* edtModeloCTe = nullptr;
  ui::DBRadioGroup* rgpAmbienteCTe = nullptr;
  ui::DBCheckBox* chkImprimeDacteConferencia = nullptr;
  ui::GroupBox* grbSerieFreteCTe = nullptr;
  ui::DBEdit* edtSerieCTe = nullptr;
  ui::DBCheckBox* chkObrigatorioMotoristaCTe = nullptr;
  ui::DBCheckBox* chkObrigatorioVeiculoCTe = nullptr;
  std::unique_ptr<CodeField> Emitente;           // edtEmitente
  std::unique_ptr<CodeField> InstrucaoCobranca;  // upper case

  // ---- operation natures
  std::unique_ptr<CodeField> NaturezaDentroCTRC;
  std::unique_ptr<CodeField> NaturezaForaCTRC;
  std::unique_ptr<CodeField> NaturezaDentroNota;
  std::unique_ptr<CodeField> NaturezaForaNota;

  // ---- "Fechamento Frete de Venda"
  std::unique_ptr<CodeField> CategoriaViagem;
  std::unique_ptr<CodeField> DespesaMonitoramento;
  std::unique_ptr<CodeField> DespesaDescarga;  // edtDespesaDescarga
  std::unique_ptr<CodeField> AutoTextoEmail;   // edtAutoTextoEmail
  ui::DBCheckBox* chkFreteRPA = nullptr;
  ui::DBCheckBox* chkPesoBrutoNotaFrete = nullptr;
  ui::DBCheckBox* chkValidaCanhotoFrete = nullptr;
  ui::GroupBox* GroupBox7 = nullptr;
  ui::DBCheckBox* ckbCalcularTaxaEntregaSetor = nullptr;
  std::unique_ptr<CodeField> DespesaTaxaEntrega;  // edtDespesaTaxaEntrega

 private:
  std::unique_ptr<DependentControls> cte_;          // GroupBox25 after DBCheckBox57
  std::unique_ptr<DependentControls> taxaEntrega_;  // the fee expense after its switch
};

}  // namespace korva::editor
