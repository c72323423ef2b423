#include "editor/tab_estoque.h"

namespace korva::editor {

TabEstoque::TabEstoque(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "tabEstoqueCentralizado", "Estoque") {}

}  // namespace korva::editor
