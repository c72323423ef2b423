/*
 * Creates the sales-parameters form owned by `owner` and hands it the detail form's `cria`
 * function as its factory.
 */
#include "library/windows.h"

#include "editor/parametros_venda_detalhe.h"
#include "parameters/parametros_venda.h"

namespace korva::library {

ui::Form* createParametrosVendaWindow(ui::Component* owner) {
  return new parameters::TF_ParametrosVenda(owner, &editor::TF_ParametrosVendaDetalhe::cria);
}

}  // namespace korva::library
