#include "editor/tab_frete.h"

namespace korva::editor {

TabFrete::TabFrete(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet6", "Frete") {}

}  // namespace korva::editor
