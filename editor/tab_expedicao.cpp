#include "editor/tab_expedicao.h"

namespace korva::editor {

TabExpedicao::TabExpedicao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheetExp", "Expedição") {}

}  // namespace korva::editor
