/*
 * Builds the stock tab's controls inside one group box, each bound to a column of the editor's
 * record through registro(). Two local helpers create the radio groups and the check boxes with
 * the same parent and data source, so each control only needs a name, a caption and a column. The
 * quantity range is one row: a label, the first edit, an "a" label and the second edit, in that
 * order.
 */
#include "editor/tab_estoque.h"

#include <string>
#include <vector>

#include "editor/parametros_venda_detalhe.h"
#include "platform/ui/layout.h"

namespace korva::editor {

TabEstoque::TabEstoque(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "tabEstoqueCentralizado", "Estoque") {
  grbCotaEstoqueComercial = &ui::create<ui::GroupBox>(&editor, "grbCotaEstoqueComercial");
  grbCotaEstoqueComercial->setCaption("Cota de Estoque Comercial");
  grbCotaEstoqueComercial->setParent(this);

  // Sets the column count to the number of options, so every option sits in one row. Items and
  // values are matched by position, so choosing "Setor Venda" stores "S" in
  // COTA_ESTOQUE_SEGMENTAR.
  auto grupo = [&](const char* name, const char* caption, const char* column,
                   std::vector<std::string> items, std::vector<std::string> values) {
    auto& group = ui::create<ui::DBRadioGroup>(&editor, name);
    group.setCaption(caption);
    group.setParent(grbCotaEstoqueComercial);
    group.setColumns(static_cast<int>(items.size()));
    group.setItems(std::move(items));
    group.setValues(std::move(values));
    group.setDataSource(&registro());
    group.setDataField(column);
    return &group;
  };
  // A checked box stores "1" in its column and an unchecked one stores "0"; other stored values
  // match neither state.
  auto caixa = [&](const char* name, const char* caption, const char* column) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(grbCotaEstoqueComercial);
    box.setDataSource(&registro());
    box.setDataField(column);
    box.setValueChecked("1");
    box.setValueUnchecked("0");
    return &box;
  };

  rdgSegmentarCota = grupo("rdgSegmentarCota", "Segmentar Cota", "COTA_ESTOQUE_SEGMENTAR",
                           {"Produto", "Setor Venda", "Região de Venda"}, {"P", "S", "R"});
  rdgValidarCota = grupo("rdgValidarCota", "Validar Cota", "TIPO_VALIDACAO_COTA",
                         {"Última Cota Informada", "Cota do Dia"}, {"U", "D"});
  chkDeduzirPedidosCarteira =
      caixa("chkDeduzirPedidosCarteira", "Deduzir Pedidos em Carteia da cota do Dia",
            "DEDUZIR_PED_CARTEIRA_COTA_DIA");
  chkDeduzirPedidosCarteira->setHint("Deduzir dos pedidos em carteira");

  // Two plain bounds; whether the first exceeds the second is not checked.
  ui::FieldRow faixa(*grbCotaEstoqueComercial, "Quantidade Sob Consulta", "lblQtdeSobConsulta");
  lblQtdeSobConsulta = &faixa.label();
  edtQtdeInicialSobConsulta =
      &faixa.add<ui::DBEdit>("edtQtdeInicialSobConsulta", {.widthChars = 10});
  edtQtdeInicialSobConsulta->setDataSource(&registro());
  edtQtdeInicialSobConsulta->setDataField("QTDE_INICIAL_SOB_CONSULTA");
  lblQtdeSobConsultaAte = &faixa.add<ui::Label>("lblQtdeSobConsultaAte");
  lblQtdeSobConsultaAte->setCaption("a");
  edtQtdeFinalSobConsulta = &faixa.add<ui::DBEdit>("edtQtdeFinalSobConsulta", {.widthChars = 10});
  edtQtdeFinalSobConsulta->setDataSource(&registro());
  edtQtdeFinalSobConsulta->setDataField("QTDE_FINAL_SOB_CONSULTA");

  // The same text is used for both the caption and the hint, so the full wording is still readable
  // when the caption is cut short.
  constexpr const char* kDescontarReservadas =
      "Descontar da Cota quantidades reservadas em Campanhas";
  chkDescontarQtdReservada =
      caixa("chkDescontarQtdReservada", kDescontarReservadas, "FIFO_DESCONTAR_QTD_RESERVADA");
  chkDescontarQtdReservada->setHint(kDescontarReservadas);
}

}  // namespace korva::editor
