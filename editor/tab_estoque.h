#pragma once

// The stock tab: the commercial stock quota of the record (how it is segmented, which quota is
// validated, the quantity range "sob consulta" and what is deducted from it).

#include "editor/editor_tab.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TabEstoque : public EditorTab {
 public:
  explicit TabEstoque(TF_ParametrosVendaDetalhe& editor);

  ui::GroupBox* grbCotaEstoqueComercial = nullptr;
  ui::DBRadioGroup* rdgSegmentarCota = nullptr;
  ui::DBRadioGroup* rdgValidarCota = nullptr;
  ui::DBCheckBox* chkDeduzirPedidosCarteira = nullptr;
  ui::Label* lblQtdeSobConsulta = nullptr;
  ui::DBEdit* edtQtdeInicialSobConsulta = nullptr;
  ui::Label* lblQtdeSobConsultaAte = nullptr;
  ui::DBEdit* edtQtdeFinalSobConsulta = nullptr;
  ui::DBCheckBox* chkDescontarQtdReservada = nullptr;
};

}  // namespace korva::editor
