#pragma once

// The orders tab: web orders, price tables, product cost, Sintegra, automatic cancellation,
// campaigns, order closing, dispatch form, delivery dates and order-entry hours.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabPedido : public EditorTab {
 public:
  explicit TabPedido(TF_ParametrosVendaDetalhe& editor);

  // Rules that the shell runs; each acts once the controls it needs are on this tab.
  // Show: the caption of the delivery-date check box on the left.
  void AlinhaValidarDataEntrega() {}
  // Show of a new record: price tables filtered by company.
  void MarcaTabelaPrecoDescentralizada() {}
  // Show: the automatic-cancellation switch.
  void chkCancelarAutPedidosClick() {}
  // Show: the delivery-date state rule.
  void RegraDataEntrega() {}
  // Show: the sub-tab "Pedido WEB".
  void SelecionaPedidoWeb() {}
  // Show: the order-entry hours switch.
  void RegraHorarioPedido() {}
  // Show: the price-release notification.
  void RegraNotificacaoLiberacaoPreco() {}
  // Show: the validation type only with one delivery-date tab.
  void HabilitaTipoValidacaoData() {}
  // Show: the dispatch-form switch.
  void RegraFormaExpedicao() {}
};

}  // namespace korva::editor
