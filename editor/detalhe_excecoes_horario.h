#pragma once

// "Detalhe Exceções": one user's own order-entry window (a row of the editor's exception-hours
// child table), made for each add, change or delete and freed after it.

#include <memory>

#include "editor/child_dataset.h"
#include "editor/code_field.h"
#include "editor/hour_field.h"
#include "framework/detail_grid.h"
#include "platform/db/datasource.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheExcecoesHorario : public framework::TCF_DetailGridXE {
 public:
  TF_ParametrosVendaDetalheExcecoesHorario(ui::Component* owner, ChildDataset& excecoes);
  ~TF_ParametrosVendaDetalheExcecoesHorario() override;

  std::unique_ptr<CodeField> Usuario;  // edtUsuario, btnUsuario
  std::unique_ptr<HourField> HorarioInicial;
  std::unique_ptr<HourField> HorarioFinal;

  void FormShow(ui::Component& sender) override;

 private:
  std::unique_ptr<db::DataSource> DS_ExcecoesUsuarioPedidos;
};

}  // namespace korva::editor
