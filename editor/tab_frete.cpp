#include "editor/tab_frete.h"

#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"

namespace korva::editor {

TabFrete::TabFrete(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet6", "Frete") {}

void TabFrete::ReabreModalidades() {
  editor().TabSheet5->ReabreModalidades();
}

}  // namespace korva::editor
