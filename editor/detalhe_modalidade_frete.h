#pragma once

// "Detalhes Modalidade Frete": one freight modality of the electronic invoice (a row of the
// modality table shared by every company), written at once when posted.

#include <memory>

#include "framework/detail_grid.h"
#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheModalidadeFrete : public framework::TCF_DetailGridXE {
 public:
  static constexpr const char* kFaltaCodigo =
      "Atenção! É necessário informar a Código da Modalidade do Frete.";
  static constexpr const char* kFaltaDescricao =
      "Atenção! É necessário informar a Descrição da Modalidade do Frete.";
  static constexpr const char* kFaltaTipoTransporte =
      "Atenção! É necessário informar a Tipo Transporte da Modalidade do Frete.";

  TF_ParametrosVendaDetalheModalidadeFrete(ui::Component* owner, db::Dataset& modalidades);
  ~TF_ParametrosVendaDetalheModalidadeFrete() override;

  // Before a modality is posted: code, description and transport type, in this order; the
  // first one missing shows its error and stops the post.
  static void VerificaModalidade(db::Dataset& modalidade);

  ui::DBEdit* edtCodigo = nullptr;
  ui::DBEdit* edtDescricao = nullptr;
  ui::DBRadioGroup* rgTipoTransporte = nullptr;

  void FormShow(ui::Component& sender) override;

 private:
  std::unique_ptr<db::DataSource> DS_ModalidadeFrete;
};

}  // namespace korva::editor
