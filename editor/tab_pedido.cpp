#include "editor/tab_pedido.h"

namespace korva::editor {

TabPedido::TabPedido(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet7", "Pedido") {}

}  // namespace korva::editor
