#pragma once

// The orders tab: web orders, price tables, product cost, Sintegra, automatic cancellation,
// campaigns, order closing, dispatch form, delivery dates and order-entry hours.

#include <memory>

#include "editor/child_grids.h"
#include "editor/code_field.h"
#include "editor/dependent_controls.h"
#include "editor/editor_tab.h"
#include "editor/hour_field.h"
#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class DataEntrega;

class TabPedido : public EditorTab {
 public:
  explicit TabPedido(TF_ParametrosVendaDetalhe& editor);
  ~TabPedido() override;

  // Rules that the shell runs.
  // Show: the caption of the delivery-date check box on the left.
  void AlinhaValidarDataEntrega();
  // Show of a new record: price tables filtered by company. The record's insert default (1)
  // already checks the bound box, so the show has nothing to write.
  void MarcaTabelaPrecoDescentralizada() {}
  // Show: the automatic-cancellation switch.
  void chkCancelarAutPedidosClick();
  // Show: the delivery-date state rule.
  void RegraDataEntrega();
  // Show: the sub-tab "Pedido WEB".
  void SelecionaPedidoWeb();
  // Show: the order-entry hours switch.
  void RegraHorarioPedido();
  // Show: the price-release notification.
  void RegraNotificacaoLiberacaoPreco();
  // Show: the validation type only with one delivery-date tab.
  void HabilitaTipoValidacaoData();
  // Show: the dispatch-form switch.
  void RegraFormaExpedicao();
  // The tab shown: the filter captions in the regular style.
  void TabSheet7Show();
  // Save: a rule row typed and not yet posted is stored first.
  void GravaPendentes();

  // ---- upper panel
  ui::Panel* pnlPedido = nullptr;
  ui::DBRadioGroup* rgModoEstoqueComercial = nullptr;
  ui::DBRadioGroup* cxRgFiltroPedido = nullptr;
  ui::DBRadioGroup* cxRgFiltroCategoriaPed = nullptr;
  ui::DBRadioGroup* rgTipoNomeCliente = nullptr;
  ui::DBRadioGroup* rgModeloImpressaoPedido = nullptr;
  ui::DBCheckBox* chkEspecieCobranca = nullptr;
  std::unique_ptr<CodeField> EspecieCobranca;  // edt_EspecieCobranca, B_EspecieCobranca

  ui::PageControl* pgPedidos = nullptr;
  ui::TabSheet* tabPedidoWeb = nullptr;
  ui::TabSheet* tabTabelaPreco = nullptr;
  ui::PageControl* pgTabelaPreco = nullptr;
  ui::TabSheet* tabTabelaPrecoGeral = nullptr;
  ui::TabSheet* tabAtualizacaoTabelaFilha = nullptr;
  ui::TabSheet* tabCustoProduto = nullptr;
  ui::TabSheet* tabSintegra = nullptr;
  ui::TabSheet* tabCancelamentoPedido = nullptr;
  ui::TabSheet* tabDataEntrega = nullptr;
  ui::TabSheet* tabCampanhaVenda = nullptr;
  ui::TabSheet* tabHorarioDigitacao = nullptr;
  ui::TabSheet* tabFechamentoPedido = nullptr;
  ui::TabSheet* tabFormaExpedicao = nullptr;

  // ---- price tables and cost
  ui::DBCheckBox* chkTabelaPrecoDescentralizada = nullptr;
  std::unique_ptr<CodeField> IndiceTaxa;  // DBEdit20, b_indice_taxa

  // ---- automatic cancellation
  ui::DBCheckBox* chkCancelarAutPedidos = nullptr;
  ui::Label* lblDiasCancelamento = nullptr;
  ui::DBEdit* edtDiasCancelamentoPedido = nullptr;
  std::unique_ptr<HourField> HorarioCancelamento;  // edtHorarioCancelamentoPedido
  ui::GroupBox* grbExcecaoAgente = nullptr;
  ui::DBGrid* grdExcecaoAgente = nullptr;
  ui::SpeedButton* btnAdicionarExcecaoAgente = nullptr;
  ui::SpeedButton* btnExcluirExcecaoAgente = nullptr;

  // ---- campaigns
  std::unique_ptr<CodeField> APIIntegracaoSMS;        // edtAPIIntegracaoSMS
  std::unique_ptr<CodeField> AutoTextoSMS;            // edtAutoTextoSMS
  std::unique_ptr<CodeField> APIIntegracaoLinkCurto;  // edtAPIIntegracaoLinkCurto
  ui::DBEdit* edtLinkBaseCampanhaVenda = nullptr;     // shares the link-shortener check
  std::unique_ptr<CodeField> AutoTextoEmailCampanhaVenda;

  // ---- order closing
  ui::DBCheckBox* ckbUtilizaNotificacaoLiberacaoPreco = nullptr;
  std::unique_ptr<CodeField> AutoTextoLiberacaoPreco;  // edtAutoTextoLiberacaoPreco
  ui::DBCheckBox* ckbContaCorrenteFlexUtiliza = nullptr;
  ui::DBEdit* edtContaCorrenteFlexInicio = nullptr;

  // ---- dispatch form
  ui::DBCheckBox* dbchk_bloqueia_formaexpedicao = nullptr;
  ui::GroupBox* grbUsuariosFormaExpedicao = nullptr;
  ui::DBGrid* grdUsuarioFormaExpedicao = nullptr;
  ui::SpeedButton* btn_adicionarUsuarioExpedicao = nullptr;
  ui::SpeedButton* btn_ExcluirUsuarioExpedicao = nullptr;

  // ---- order-entry hours
  ui::DBCheckBox* dbchkAtivaHorario = nullptr;
  std::unique_ptr<HourField> HoraInicial;
  std::unique_ptr<HourField> HoraFinal;
  ui::GroupBox* grbExcecoesHorario = nullptr;
  ui::DBGrid* grdExcecoesHorario = nullptr;
  ui::SpeedButton* btnAdicionarHorarioPedido = nullptr;
  ui::SpeedButton* btnAtualizaHorarioPedido = nullptr;
  ui::SpeedButton* btnExcluirHorarioPedido = nullptr;

  // ---- delivery dates (sub-tab "Data Entrega")
  std::unique_ptr<DataEntrega> dataEntrega;

 private:
  void criaPainel();
  void criaCancelamento();
  void criaCampanha();
  void criaFechamento();
  void criaFormaExpedicao();
  void criaHorarioDigitacao();
  void chkTabelaPrecoDescentralizadaClick();
  // Checks of an exception hour before it is posted (only while the switch is on).
  void VerificaExcecaoHorario(db::Dataset& dataset);
  void atualizaExclusaoFormaExpedicao();

  std::unique_ptr<DependentControls> especieCobranca_;
  std::unique_ptr<DependentControls> cancelamento_;
  std::unique_ptr<DependentControls> notificacao_;
  std::unique_ptr<DependentControls> contaFlex_;
  std::unique_ptr<DependentControls> formaExpedicao_;
  std::unique_ptr<DependentControls> horario_;
  std::unique_ptr<db::DataSource> DS_ExcecaoPorAgenteVendas;
  std::unique_ptr<db::DataSource> DS_UsuarioFormaExpedicao;
  std::unique_ptr<db::DataSource> DS_ExcecoesUsuarioPedidos;
  std::unique_ptr<ChildGrid> excecaoAgente_;
  std::unique_ptr<InPlaceGrid> diasExcecaoAgente_;
  std::unique_ptr<ChildGrid> usuariosFormaExpedicao_;
  std::unique_ptr<DetailDialogGrid> excecoesHorario_;
};

}  // namespace korva::editor
