#include "editor/tab_recepcao.h"

namespace korva::editor {

TabRecepcao::TabRecepcao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet15", "Recepção de Produtos") {}

}  // namespace korva::editor
