#include "editor/tab_faturamento.h"

#include "editor/parametros_venda_detalhe.h"

namespace korva::editor {

TabFaturamento::TabFaturamento(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet5", "Faturamento") {
  grbDadosAdicionaisDanfe = &ui::create<ui::GroupBox>(&editor, "grbDadosAdicionaisDanfe");
  grbDadosAdicionaisDanfe->setCaption("Dados Adicionais Danfe");
  grbDadosAdicionaisDanfe->setParent(this);
  mmDados = &ui::create<ui::DBMemo>(&editor, "mmDados");
  mmDados->setParent(grbDadosAdicionaisDanfe);
  mmDados->setLayout({.heightLines = 8, .stretch = true});
  mmDados->setDataSource(&registro());
  mmDados->setDataField("DADOS_ADICIONAIS_DANFE");
}

}  // namespace korva::editor
