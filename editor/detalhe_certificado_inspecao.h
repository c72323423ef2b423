#pragma once

// "Detalhes Observação Certificado Inspeção Sanitária": one standard note of the sanitary
// inspection certificate (a row of the editor's certificate child table).

#include <memory>

#include "framework/detail_grid.h"
#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheCertificadoInspecao : public framework::TCF_DetailGridXE {
 public:
  TF_ParametrosVendaDetalheCertificadoInspecao(ui::Component* owner, db::Dataset& notas);
  ~TF_ParametrosVendaDetalheCertificadoInspecao() override;

  ui::DBText* DBText1 = nullptr;  // "Código"
  ui::DBMemo* DBMemo1 = nullptr;  // "Observação Geral"
  ui::DBMemo* DBMemo2 = nullptr;  // "Observação Corpo"

  void FormShow(ui::Component& sender) override;

 private:
  std::unique_ptr<db::DataSource> DS_Certificado_Inspecao;
};

}  // namespace korva::editor
