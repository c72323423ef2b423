#pragma once

// The invoicing tab: the invoicing grid, species and series, electronic invoices and the
// Fundeinfra contribution, invoicing documents (the DANFE additional data among them).

#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabFaturamento : public EditorTab {
 public:
  explicit TabFaturamento(TF_ParametrosVendaDetalhe& editor);

  ui::GroupBox* grbDadosAdicionaisDanfe = nullptr;
  // The DANFE additional data; the list window stores its whole text with the record.
  ui::DBMemo* mmDados = nullptr;

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the invoice type rule of the electronic invoice.
  void VerificaTipoNF() {}
  // Show: the NF-e group follows its check box.
  void HabilitaGrupoNFe() {}
  // Show: the dependent rows of the quota invoicing.
  void RegraFaturamentoCota() {}
  // Show: the documents switch.
  void DBCheckBox37Click() {}
  // Show: the environment and issuer groups locked in production and own issuing.
  void BloqueiaAmbienteEmissor() {}
  // Show: the sub-tabs "Espécie / Série Notas Fiscais" and "Geral".
  void SelecionaSubAbas() {}
  // Show: the stock exit of the invoice import.
  void RegraSaidaEstoqueImportacao() {}
  // Show of a stored record: the dependent rows of the pending receipts.
  void RegraCanhotoPendente() {}
  // Show: the ICMS retention on freight.
  void chkRetencaoICMSFreteClick() {}
  // Show of a stored record: the dependent rows of the quota "até".
  void RegraCotaFaturamentoAte() {}
  // Show: the reception destination follows the automatic return.
  void HabilitaDestinoRecepcao() {}
  // Show: the automatic return box from the record.
  void MarcaRetornoAutomatico() {}
  // Show: the dependent rows of the invoicing date control.
  void RegraControleDataFaturamento() {}
  // Tab change: the two lists of the invoicing grid closed, and opened on this tab.
  void FechaListasGrade() {}
  void AbreListasGrade() {}
  // Save: the Fundeinfra account and cost object; false stops the save.
  bool ValidaContaFundeinfra() { return true; }
  // Save: the stock-exit row being edited is posted.
  void GravaGeraSaidaEstoque() {}
};

}  // namespace korva::editor
