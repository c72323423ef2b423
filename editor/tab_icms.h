#pragma once

// The ICMS tab: the supplier, commitment (or account), cost object and species of the ICMS
// guide's payable title and, for companies that pay ICMS-ST in advance, the payable and
// receivable titles of the advance tax. It owns the two account rules, which decide the cost
// object of the guide and of the advance title from the chosen account.

#include <memory>
#include <optional>

#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "parameters/contas_contabeis.h"
#include "parameters/parametros_venda.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabIcms : public EditorTab {
 public:
  explicit TabIcms(TF_ParametrosVendaDetalhe& editor);
  ~TabIcms() override;

  // An account dataset of the tab: closed until its rule first runs, then the account that
  // rule read (none when nothing matched).
  struct ContaLida {
    bool aberta = false;
    std::optional<parameters::ContaContabil> conta;
    // As the save reads it: nullopt while closed, zeros when nothing matched.
    std::optional<parameters::ParametrosVendaEditor::ContaAberta> comoAberta() const;
  };
  // The commitment's account (verifica_conta_contabil) and the advance title's account,
  // looked up in the record's company's chart first (verifica_conta_contabil_st_antecipado).
  ContaLida Q_ContaContabil;
  ContaLida Q_ContaContabilAnt;

  // The account rules: the cost object that the account allows, its looks always, its columns
  // only on the user's cause.
  void verifica_conta_contabil(double codigoEmpenho);
  void verifica_conta_contabil_st_antecipado(double conta);

  // Rules that the shell runs.
  // Show of a stored record with the unified chart: the two account rules.
  void ReavaliaContasContabeis();
  // Show of a new record, or without the unified chart: both account datasets closed.
  void FechaContasContabeis();
  // Show: account captions after the chart of accounts.
  void RotulosPlanoContas(bool unificado);
  // Show: the advance ICMS-ST group.
  void MostraIcmsStAntecipado(bool utiliza);
  // Show: the due days shown with their check box.
  void MostraNumeroIcmsAntecipado();
  // Show: the separate-title box enabled with the advance-receivable box.
  void HabilitaDBCheckBox68();

  // ---- guide of ICMS
  ui::GroupBox* grbGuiaIcms = nullptr;
  std::unique_ptr<CodeField> Fornecedor;     // DBEdit12, SpeedButton3
  std::unique_ptr<CodeField> Empenho;        // DBEdit14, SpeedButton4
  std::unique_ptr<CodeField> ObjetoCusto;    // DBEdit15, SpeedButton6
  std::unique_ptr<CodeField> EspecieTitulo;  // DBEdit17, SpeedButton7
  ui::Label* Label18 = nullptr;              // "Empenho" or "Conta Contábil"

  // ---- advance ICMS-ST
  ui::GroupBox* GroupBox20 = nullptr;
  ui::DBCheckBox* chkExibirIcmsAntecipadoDanfe = nullptr;
  ui::GroupBox* quadroStAntecipado = nullptr;
  std::unique_ptr<CodeField> EmpresaLocal;      // DBEdit88, b_empresaLocal
  ui::Button* b_configurarUF = nullptr;         // suppliers per state
  std::unique_ptr<CodeField> ContaAnt;          // DBEdit85, b_empenho_ant
  std::unique_ptr<CodeField> ObjetoCustoAnt;    // DBEdit86, b_objeto_custo
  std::unique_ptr<CodeField> EspecieTituloAnt;  // DBEdit87, b_especie_ant
  ui::GroupBox* grbTituloReceber = nullptr;
  ui::DBCheckBox* DBcheckIncluiICMSAntecipado = nullptr;
  ui::DBCheckBox* DBCheckBox68 = nullptr;
  ui::Label* Label106 = nullptr;
  ui::DBEdit* DBEdit98 = nullptr;

 private:
  bool unificado() const;
  Value coluna(const char* nome) const;
  // The cost-object field after its account: looks always; on the user's cause the record is
  // put into edit state when needed and the object and its description written.
  void aplicaObjetoCusto(const parameters::EstadoObjetoCusto& estado, CodeField& campo,
                         const char* objeto, const char* descricao);
  void escreve(const char* nome, const Value& valor);
  // The advance-account check after a code was read.
  void verificaContaAnt();

  parameters::ContasContabeis contas_;
  std::unique_ptr<DependentControls> separado_;    // DBCheckBox68 after DBcheckInclui...
  std::unique_ptr<DependentControls> vencimento_;  // Label106/DBEdit98 after DBCheckBox68
};

}  // namespace korva::editor
