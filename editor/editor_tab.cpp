/*
 * Creates a tab owned by the editor window and placed in its PageControl1; registro simply
 * forwards to the editor's record source.
 */
#include "editor/editor_tab.h"

#include "editor/parametros_venda_detalhe.h"

namespace korva::editor {

EditorTab::EditorTab(TF_ParametrosVendaDetalhe& editor, std::string name, std::string caption)
    : ui::TabSheet(&editor, std::move(name)), editor_(editor) {
  setCaption(std::move(caption));
  setParent(editor.PageControl1);
}

db::DataSource& EditorTab::registro() const {
  return editor_.registro();
}

}  // namespace korva::editor
