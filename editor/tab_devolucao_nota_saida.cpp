#include "editor/tab_devolucao_nota_saida.h"

namespace korva::editor {

TabDevolucaoNotaSaida::TabDevolucaoNotaSaida(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet24", "Devolução Nota de Saída") {}

}  // namespace korva::editor
