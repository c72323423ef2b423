#pragma once

// The credit and collection tab: client blocking and unblocking, credit analysis with approval
// levels, collection follow-up and reminders, and the largest accumulation and exposure.
//
// The automatic processes switched here become database jobs when the record is saved: the
// save reads their switch, hour-text and hour columns from the record and the delinquency
// routine from `edtRotinaInadimplencia` (checked there against the dictionary); the job numbers
// and run dates it writes back are only shown here.

#include <memory>

#include "editor/analise_credito.h"
#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/hour_field.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TabCreditoCobranca : public EditorTab {
 public:
  static constexpr const char* kRotinaPadrao = "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA";
  static constexpr const char* kAutoTextoNaoLocalizado =
      "ATENÇÃO! Auto Texto não localizado. Por favor verifique.";

  explicit TabCreditoCobranca(TF_ParametrosVendaDetalhe& editor);
  ~TabCreditoCobranca() override;

  ui::PageControl* pgCreditoCobranca = nullptr;
  ui::TabSheet* TabSheet29 = nullptr;  // "Bloqueio / Desbloqueio Cliente"
  ui::TabSheet* tbsMaiorAcumulo = nullptr;
  ui::TabSheet* tbsAnaliseCredito = nullptr;
  ui::TabSheet* TabSheet30 = nullptr;  // "Acompanhamento de Cobrança"
  ui::TabSheet* TabSheet31 = nullptr;  // "Lembrete Vencimento"

  // ---- "Bloqueio / Desbloqueio Cliente": punctuality
  ui::DBCheckBox* chkAtivarControlePontualidade = nullptr;
  std::unique_ptr<HourField> horaPontualidade;  // edtHoraPontualidade
  // ---- delinquency blocking
  ui::DBCheckBox* chkAtivarBloqueioPorInadimplencia = nullptr;
  ui::DBEdit* DBEdit101 = nullptr;  // days overdue
  ui::DBEdit* DBEdit103 = nullptr;  // blocking reason
  ui::DBCheckBox* chkAlterarSituacaoInadimplencia = nullptr;
  std::unique_ptr<CodeField> situacaoInadimplencia;  // DBEdit3, B_Situacao, DBText2
  ui::DBCheckBox* dbChkBloqueioEmRede = nullptr;
  ui::DBCheckBox* chkExecutaBloqueioDiasUteis = nullptr;
  ui::DBEdit* edtRotinaInadimplencia = nullptr;
  std::unique_ptr<HourField> horaInadimplencia;  // edtHoraInadimplencia
  // ---- inactivity blocking
  ui::DBCheckBox* chkAtivarBloqueioInatividade = nullptr;
  ui::DBEdit* edtUltimaCompraRealizada = nullptr;
  ui::DBEdit* edtQtdDiasDesbloqueado = nullptr;
  ui::DBCheckBox* chkAlterarSituacaoInatividade = nullptr;
  std::unique_ptr<CodeField> situacaoInatividade;  // DBEdit56, btnSituacaoInativo, DBText31
  std::unique_ptr<HourField> horaInatividade;      // edtHoraInatividade
  // ---- unblocking
  ui::DBCheckBox* chkDesbloqueioPorInadimplencia = nullptr;
  ui::DBEdit* DBEdit7 = nullptr;  // unblocking reason
  ui::DBCheckBox* chkAlterarSituacaoDesbloqueio = nullptr;
  std::unique_ptr<CodeField> situacaoDesbloqueio;  // DBEdit8, SpeedButton2, DBText4
  ui::DBCheckBox* DBCheckBox10 = nullptr;          // "Desbloqueio em Rede de Lojas"
  ui::DBCheckBox* DBChkValidarExistenciaTitulosVencidos = nullptr;
  // ---- " Outros Controles "
  std::unique_ptr<CodeField> situacaoPreCadastro;  // DBEdit83, btn_sitcliprecad, DBText58
  ui::DBCheckBox* DBCheckBox4 = nullptr;           // "Bloquear Cliente na Alteração"

  // ---- "Maior Acúmulo (CISP) / Maior Exposição Cliente"
  ui::GroupBox* grbMaiorAcumulo = nullptr;
  ui::DBCheckBox* chkAtivarAcumulo = nullptr;
  ui::Button* btn_Empresas = nullptr;
  ui::Button* btn_Reprocessar = nullptr;
  ui::Label* lblHrExec = nullptr;
  ui::MaskEdit* edtHrExec = nullptr;
  ui::GroupBox* grbMaiorAcumuloMEC = nullptr;
  ui::DBCheckBox* chkAtivarAcumuloMEC = nullptr;
  ui::Button* btn_EmpresasMEC = nullptr;
  ui::Button* btn_ReprocessarMEC = nullptr;
  std::unique_ptr<HourField> horaMaiorExposicao;  // edtHrExecMEC

  // ---- "Análise Crédito"
  std::unique_ptr<AnaliseCredito> analiseCredito;

  // ---- "Acompanhamento de Cobrança"
  static constexpr const char* kPerguntaExcluirUsuario =
      "Você tem certeza que deseja excluir o registro?";
  ui::DBCheckBox* DBPermiteExcluir = nullptr;
  ui::DBCheckBox* DBPermiteOutroExcluir = nullptr;
  ui::DBGrid* DBGrid1 = nullptr;
  ui::Button* btn_Add_Usuario = nullptr;
  ui::Button* btn_Del_Usuario = nullptr;

  // ---- "Lembrete Vencimento"
  ui::DBCheckBox* chkJob = nullptr;
  std::unique_ptr<HourField> horaLembrete;       // edtHoraLembreteTitulo
  std::unique_ptr<CodeField> autoTextoLembrete;  // edtAutoTextoLembrete, btnAutoTextoLembrete

  // Show: the sub-tab "Bloqueio / Desbloqueio Cliente".
  void SelecionaBloqueioDesbloqueio();
  // Show: the largest-accumulation switch from the record.
  void MarcaMaiorAcumulo();
  // True while the largest accumulation is on and its hour holds no digit.
  bool FaltaHoraMaiorAcumulo() const;

  // Rules that the shell runs on show; they set looks only.
  // The delinquency and inactivity switches from the record, with every blocking rule.
  void MarcaBloqueios();
  // The collection follow-up buttons and the client-change blocking box.
  void HabilitaAcompanhamentoCobranca();
  // The overdue-titles check only with the network unblocking.
  void MostraValidarTitulosVencidos();
  // The reminder job switch.
  void chkJobClick();
  // The punctuality switch.
  void chkAtivarControlePontualidadeClick();
  // Save: the approval levels and their users are posted and written.
  void GravaAlcadas();

  // Both "Empresas" buttons: the participation of the head offices.
  void btn_EmpresasClick();
  void btn_ReprocessarClick();
  void btn_ReprocessarMECClick();

  // <edtRotinaInadimplencia>Enter: an empty routine takes the default one.
  void edtRotinaInadimplenciaEnter();

 private:
  bool ligado(const char* coluna) const;
  void montaBloqueioDesbloqueio();
  void montaMaiorAcumulo();
  void montaAcompanhamentoCobranca();
  void montaLembrete();

  std::unique_ptr<DependentControls> pontualidade_;
  std::unique_ptr<DependentControls> inadimplencia_;
  std::unique_ptr<DependentControls> alteraInadimplencia_;
  std::unique_ptr<DependentControls> inatividade_;
  std::unique_ptr<DependentControls> alteraInatividade_;
  std::unique_ptr<DependentControls> desbloqueio_;
  std::unique_ptr<DependentControls> alteraDesbloqueio_;
  std::unique_ptr<DependentControls> titulosVencidos_;
  std::unique_ptr<DependentControls> maiorAcumulo_;
  std::unique_ptr<DependentControls> maiorExposicao_;
  std::unique_ptr<DependentControls> lembrete_;
  std::unique_ptr<DependentControls> acompanhamento_;
  std::unique_ptr<db::DataSource> dsUsuarioCobranca_;
  std::unique_ptr<ChildGrid> usuariosCobranca_;
  std::unique_ptr<HourField> horaMaiorAcumulo_;
};

}  // namespace korva::editor
