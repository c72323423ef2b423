#include "editor/child_grids.h"

#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"

namespace korva::editor {

// ---- user list ------------------------------------------------------------------------------

UserListGrid::UserListGrid(ChildDataset& dataset, ui::Control& addButton, ui::Control& deleteButton)
    : dataset_(dataset) {
  addButton.onClick = [this](ui::Component&) { Adiciona(); };
  deleteButton.onClick = [this](ui::Component&) { Exclui(); };
}

std::string UserListGrid::candidatos() const {
  // The company is a number of the record; nothing typed by the user reaches the text.
  const std::string empresa = std::to_string(dataset_.empresa().asInteger());
  return "SELECT F.USERNAME \"Usuário\"\n"
         "  FROM KORVA_RH.FUNCIONARIO F\n"
         " WHERE F.USERNAME IS NOT NULL\n"
         "   AND NOT EXISTS (SELECT 1 FROM " +
         dataset_.table().updateTable +
         " X\n"
         "                    WHERE X.USUARIO = F.USERNAME AND X.CODIGO_EMPRESA = " +
         empresa + ")";
}

void UserListGrid::Adiciona() {
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const Value usuario =
      framework::F_PesquisaGlobalXE->Open(candidatos(), 1, 1, 1, framework::pgWordSearch);
  if (usuario.isNull()) return;
  dataset_.insert();
  dataset_.fieldByName("USUARIO").setValue(usuario);
  dataset_.post();
  dataset_.reabre();
}

void UserListGrid::Exclui() {
  if (dataset_.chaveAtual().isNull()) return;
  if (ui::messageDlg("Deseja excluir registro?", ui::MessageIcon::Warning,
                     ui::MessageButtons::yesNo()) != ui::ModalResult::Yes) {
    throw Abort();
  }
  dataset_.remove();
  dataset_.reabre();
}

// ---- detail dialog --------------------------------------------------------------------------

DetailDialogGrid::DetailDialogGrid(framework::TCF_DetailGridXE& editor, ChildDataset& dataset,
                                   framework::TCF_DetailGridXE& dialog)
    : editor_(editor), dataset_(dataset), dialog_(dialog) {}

template <class Operation>
void DetailDialogGrid::comReabertura(Operation operation) {
  try {
    operation();
  } catch (...) {
    try {
      dataset_.reabre();
    } catch (...) {
      // The operation's error is the one to show.
    }
    throw;
  }
  dataset_.reabre();
}

void DetailDialogGrid::Adiciona() {
  if (editor_.MainTable && editor_.MainTable->state() == db::DatasetState::Insert) {
    editor_.Grava();
    editor_.Altera();
  }
  comReabertura([this] { dialog_.NovoRegistro(dataset_); });
}

void DetailDialogGrid::Modifica() {
  if (dataset_.chaveAtual().isNull()) return;
  comReabertura([this] { dialog_.AlteraRegistro(dataset_); });
}

void DetailDialogGrid::Exclui() {
  if (dataset_.chaveAtual().isNull()) return;
  comReabertura([this] { dialog_.ExcluiRegistro(dataset_, true); });
}

}  // namespace korva::editor
