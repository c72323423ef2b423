#pragma once

// The sub-tab "Análise Crédito" of the credit and collection tab: who requests and approves
// client credit in the record's company, the approval levels with their authorised users
// (global to the database, shared by every company), and the copy of these rules to the
// company's group.
//
// Every row posted or deleted here is written at once, through the permission gate. Posting a
// level or an authorised user while the record is being edited stores the record first with the
// editor's whole save (its checks included): a refused save stops the post.

#include <memory>
#include <string>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "editor/dependent_controls.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

class AnaliseCredito {
 public:
  static constexpr const char* kUsuarioJaSelecionado = "Usuário Já Selecionado, Selecione Outro!";
  static constexpr const char* kValorInicialObrigatorio =
      "Atenção! É obrigatório informar o Valor Inicial da Alçada.";
  static constexpr const char* kValorFinalObrigatorio =
      "Atenção! É obrigatório informar o Valor Final da Alçada.";
  static constexpr const char* kFaixaSobreposta =
      "Atenção! Já existe faixa de valor cadastrada para o intervalo informado.!";
  static constexpr const char* kFaixaComUsuarios =
      "Existe Usuários Autorizados Cadastrado para essa faixa.";
  static constexpr const char* kPerguntaExcluir = "Deseja excluir registro?";
  static constexpr const char* kSemFaixa = "Atenção! Não existe faixa de Alçada Cadastrado.";
  static constexpr const char* kUsuarioObrigatorio = "Atenção! É obrigatório informar o Usuário.";
  static constexpr const char* kOperacaoObrigatoria = "Atenção! É obrigatório informar a Operação.";
  static constexpr const char* kUsuarioNaoCadastrado = "Usuário não cadastrado!";
  static constexpr const char* kNadaACopiar = "Não existe parametrização para ser copiada.";
  static constexpr const char* kPerguntaCopiar =
      "Deseja copiar essas regras para todas as filiais relacionadas a essa empresa?";
  static constexpr const char* kCopiaRealizada = "Copia realizada com sucesso";
  static constexpr const char* kErroCopia = "Erro ao realizar a copia.";
  static constexpr const char* kFormatoValor = "##,###,##0.00";

  AnaliseCredito(TF_ParametrosVendaDetalhe& editor, ui::TabSheet& pagina);
  ~AnaliseCredito();
  AnaliseCredito(const AnaliseCredito&) = delete;
  AnaliseCredito& operator=(const AnaliseCredito&) = delete;

  ui::DBCheckBox* chkAtivarControleAnaliseCredito = nullptr;
  ui::DBRadioGroup* RG_AlcadaParaAprovacao = nullptr;
  ui::DBRadioGroup* RG_DesbloqueioManualInadimplentes = nullptr;
  ui::DBRadioGroup* RG_DesbloqueioManualInativos = nullptr;
  // ---- "Limites de Crédito"
  ui::DBTableView* gridAnaliseCredito = nullptr;
  ui::TableColumn* gridAnaliseCreditoUSUARIO = nullptr;
  ui::TableColumn* gridAnaliseCreditoSOLICITAR_CREDITO = nullptr;
  ui::TableColumn* colAprovarCredito = nullptr;
  ui::Button* btnAdicionaAnaliseCredito = nullptr;
  ui::Button* btnExcluiAnaliseCredito = nullptr;
  ui::SpeedButton* SpB_CopiarRegrasAnaliseCredito = nullptr;
  // ---- "Alçadas Para Aprovação"
  ui::Panel* Pn_AlcadaParaAprovacao = nullptr;
  ui::DBTableView* Grid_Alcadas = nullptr;
  ui::TableColumn* Grid_AlcadasID_ALCADA_LIMITE_CREDITO = nullptr;
  ui::TableColumn* Grid_AlcadasVALOR_INICIAL = nullptr;
  ui::TableColumn* Grid_AlcadasVALOR_FINAL = nullptr;
  ui::PopupMenu* pmAlcadas = nullptr;
  ui::MenuItem* AdicionaAlcada = nullptr;
  ui::MenuItem* ModificaAlcada = nullptr;
  ui::MenuItem* ExcluiAlcada = nullptr;
  ui::DBTableView* Grid_UsuarioAutorizados = nullptr;
  ui::TableColumn* Grid_UsuarioAutorizadosUSUARIO = nullptr;
  ui::TableColumn* Grid_UsuarioAutorizadosOPERACAO = nullptr;
  ui::PopupMenu* pmUsuariosAutorizados = nullptr;
  ui::MenuItem* AdicionaUsuarioAutorizado = nullptr;
  ui::MenuItem* ModificaUsuarioAutorizado = nullptr;
  ui::MenuItem* ExcluiUsuarioAutorizado = nullptr;

  std::unique_ptr<ChildDataset> Qr_Alcada_Limite_Credito;
  std::unique_ptr<ChildDataset> Qr_Alcada_Limite_Credito_Usuario;
  // "N": the typed user still has to be checked; "S": the last check failed.
  std::string ValidaUsuarioAlcada = "N";

  // The sub-tab was chosen: the panel and the nine controls follow the record.
  void EvAtivaAnaliseCreditoChange();
  // The approval panel with the levels is shown exactly when levels are used.
  void AplicaPainelAlcada(bool utiliza);

  void btnAdicionaAnaliseCreditoClick();
  // The editor's delete on the credit users; the editor's own dataset is given back after.
  void EvExcluirAnaliseCredityoClick();
  void SpB_CopiarRegrasAnaliseCreditoClick();

  void AdicionaFaixa();
  void ModificaFaixa();
  void ExcluiFaixa();
  void AdicionaUsuario();
  // Picks a user for the current (or a new) row of the authorised users.
  void EscolheUsuario();
  void ExcluiUsuario();

  // Save: levels and users in progress are posted (each written at once), except the one whose
  // post is storing the record.
  void GravaPendentes();

 private:
  void montaLimites(ui::TabSheet& pagina);
  void montaAlcadas(ui::TabSheet& pagina);
  void montaCopia(ui::TabSheet& pagina);
  void antesGravarFaixa();
  void antesGravarUsuario();
  // The user as the database spells it; refuses (message, flag "S", Abort) an unknown user or
  // one the level already has.
  std::string confereUsuario(const std::string& digitado);
  void reabreUsuarios();
  bool registroLigado(const char* coluna) const;
  std::string textoValor(const char* coluna) const;
  void gravaRegistro(const db::Dataset& filho);

  TF_ParametrosVendaDetalhe& editor_;
  std::unique_ptr<db::DataSource> dsAnaliseCredito_;
  std::unique_ptr<db::DataSource> dsAlcadas_;
  std::unique_ptr<db::DataSource> dsUsuarios_;
  std::unique_ptr<ChildGrid> limites_;
  std::unique_ptr<InPlaceGrid> faixasEmLinha_;
  std::unique_ptr<InPlaceGrid> usuariosEmLinha_;
  std::unique_ptr<DependentControls> controle_;
};

}  // namespace korva::editor
