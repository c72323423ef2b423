#pragma once

// A sub-dialog of the editor that lists the child rows of the record's company, read-only, with
// an add button that picks a value in the lookup dialog and stores a row for it, and a delete
// button; each change is written at once. The framework's new and save buttons are hidden:
// only the exit remains.

#include <memory>
#include <string>
#include <vector>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "framework/detail_grid.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/grids.h"

namespace korva::editor {

struct ListaEscolhaDefinicao {
  std::string nome{};     // the window's designed name
  std::string classe{};   // its class name
  std::string legenda{};  // its caption
  ChildTable tabela{};
  std::vector<ui::GridColumn> colunas{};
  // The add and delete of the list, made for the dataset.
  std::function<GradeEscolha(ChildDataset& dataset)> grade{};
  // Stores the record first when a row would refer to a record not yet stored.
  GaranteRegistro garante{};
  // A user who may not write sees the rows only.
  bool somenteLeitura = false;
};

class TF_DetalheListaEscolha : public framework::TCF_DetailGridXE {
 public:
  // `empresa` gives the record's company; the rows are read at once.
  TF_DetalheListaEscolha(ui::Component* owner, db::Connection& conexao,
                         ListaEscolhaDefinicao definicao, std::function<Value()> empresa);
  ~TF_DetalheListaEscolha() override;

  ChildDataset& dataset() const { return *dataset_; }

  ui::DBGrid* cxGrid1 = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnIncluir = nullptr;
  ui::Button* btnExcluir = nullptr;

 private:
  std::unique_ptr<ChildDataset> dataset_;
  std::unique_ptr<db::DataSource> fonte_;
  std::unique_ptr<ChildGrid> grade_;
};

}  // namespace korva::editor
