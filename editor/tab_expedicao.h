#pragma once

// The dispatch tab: one property grid over the record (weighing, labels, separation, logistics
// e-mails, truck-scale limits, workstation permissions), the lists its rows choose from, the
// rules between its rows, and the two sub-dialogs of the tendal exceptions and the permitted
// workstations.

#include <memory>
#include <string>

#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/property_rows.h"
#include "platform/db/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

class TabExpedicao : public EditorTab {
 public:
  explicit TabExpedicao(TF_ParametrosVendaDetalhe& editor);
  ~TabExpedicao() override;

  // Rules that the shell runs (looks only: they never change the record).
  // Show: the traceability-label row for dispatch type "B", the sex-validation row with it.
  void MostraEtiquetaRastreabilidade();
  // Show: the label-layout lists.
  void ReabreLayoutsEtiqueta();
  // Show and renew: the sub-levels of the dispatch grid.
  void HabilitaDesabilitaSubNiveisExpedicao();
  // Show: auto texts, movement types, cold rooms and layouts; the workstation summaries.
  void ReabreListas();
  // Show: the edit buttons of the exception and workstation rows.
  void HabilitaBotoesGrade();
  // Save and close checks: the client-label layout row takes the focus.
  void FocaLayoutEtiquetaCliente();
  // Tab change: every row of the dispatch grid expanded.
  void ExpandeGrade();

  // The tendal-exceptions summary: the shell's Q_ExcecoesExpedicao read again for the record's
  // company, every product joined by ";".
  void LeResumoExcecoes();
  // The permitted aliases of each workstation kind, joined by ";".
  void LeResumoEstacoes();
  // Both, for the record's company (the company of a new record was chosen).
  void LeResumos();
  const std::string& ResumoEstacoesCaixaria() const { return estacoesCaixaria_; }
  const std::string& ResumoEstacoesCarneOsso() const { return estacoesCarneOsso_; }

  // Button cells.
  void cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick();
  void AbreEstacoesTrabalho(bool caixaria);
  void b_ExpandirClick();
  void b_RetrairClick();

  ui::EditorRow& linha(const std::string& nome) const { return linhas_->editor(nome); }

  ui::DBPropertyGrid* cxDBVerticalGrid1 = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* b_Expandir = nullptr;
  ui::Button* b_Retrair = nullptr;

  // Lists of the list rows: "Descrição" shown, "Código" stored.
  std::unique_ptr<db::Dataset> Q_LayoutEtiqueta;
  std::unique_ptr<db::Dataset> Q_LayoutEtiquetaClienteOsso;
  std::unique_ptr<db::Dataset> Q_Layout;
  std::unique_ptr<db::Dataset> Q_AutoTexto;
  std::unique_ptr<db::Dataset> Q_TipoMovimentacao;
  std::unique_ptr<db::Dataset> Q_Camaras;

 private:
  Value coluna(const char* nome) const;
  int inteiro(const char* nome) const { return ValorInteiro(coluna(nome)); }
  void criaListas();
  void criaRegras();

  // Rules after the user's change (the value is in the record already).
  void RegraTipoExpedicao();
  void RegraEtiquetaRastreabilidade();
  void RegraEtiquetaAutomatica();

  std::unique_ptr<db::DataSource> DS_LayoutEtiqueta, DS_LayoutEtiquetaClienteOsso, DS_Layout,
      DS_AutoTexto, DS_TipoMovimentacao, DS_Camaras;
  std::unique_ptr<LinhasPropriedade> linhas_;

  std::unique_ptr<DependentControls> rastreabilidade_;  // shown for "Balança"
  std::unique_ptr<DependentControls> validaSexo_;       // shown with traceability labels
  std::unique_ptr<DependentControls> etiquetaAutomatica_;
  std::unique_ptr<DependentControls> limiteDias_;
  std::unique_ptr<DependentControls> armazenagem_;
  std::unique_ptr<DependentControls> camara_;
  std::unique_ptr<DependentControls> quantidadeLote_;
  std::unique_ptr<DependentControls> quantidadeCarrinho_;
  std::unique_ptr<DependentControls> layoutVeiculo_;
  std::unique_ptr<DependentControls> botaoExcecoes_;
  std::unique_ptr<DependentControls> botoesEstacoes_;

  std::string estacoesCaixaria_;
  std::string estacoesCarneOsso_;
};

}  // namespace korva::editor
