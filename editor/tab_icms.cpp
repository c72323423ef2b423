#include "editor/tab_icms.h"

namespace korva::editor {

TabIcms::TabIcms(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet8", "ICMS") {}

}  // namespace korva::editor
