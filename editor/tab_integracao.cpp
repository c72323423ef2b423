#include "editor/tab_integracao.h"

namespace korva::editor {

TabIntegracao::TabIntegracao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "tabRoteirizacao", "Integração") {}

}  // namespace korva::editor
