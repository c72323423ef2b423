#pragma once

// The child-table grids of the editor, each a grid over a child dataset with the buttons (and
// pop-up entries) beside it, declared as data:
//   - Pick-and-store list: "add" picks a value in the lookup dialog (the candidates are a
//     statement with bound values) and stores a row for it, or switches a flag of another
//     table; "delete" asks its own question (or none) and removes the row or switches the flag
//     back. The dataset is reopened after each change.
//   - Detail dialog: add, modify and delete run the record editor protocol of a sub-dialog
//     (made with the editor, or for each action) on the child dataset.
//   - In-place grid: a row edited in the grid is posted on Tab, Enter or leaving the grid.
// A child row of a new record is written only after the record itself is stored, with the
// editor's whole save (its checks included); a refused save writes neither.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "editor/child_dataset.h"
#include "framework/detail_grid.h"
#include "platform/db/params.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/services.h"

namespace korva::editor {

// Stores the parameter record before a row of `filho` refers to it (the editor's save without
// closing, which leaves the row being posted alone). False when a check refused the save; its
// message has been shown.
using GaranteRegistro = std::function<bool(const db::Dataset& filho)>;

// A flag of another table switched for the chosen key, instead of a child row.
struct MarcaOutraTabela {
  std::string tabela{};        // "KORVA_VEN.PRODUTO"
  std::string colunaChave{};   // the chosen value's column in that table, and in the list
  std::string colunaMarca{};   // the flag
  Value ligado = Value(1);     // written by "add"
  Value desligado = Value(0);  // written by "delete"
};

struct AdicaoEscolhida {
  // The candidates: their first column is shown first; values are bound by name, never written
  // into the text. Read when "add" is clicked.
  std::vector<std::string> sql{};
  std::function<db::BoundValues()> valores{};
  // Lookup dialog arguments: the returned column and the preset column and operator.
  int resultField = 1;
  int defaultField = 1;
  int defaultOperator = 1;
  // The new row's column that takes the chosen value.
  std::string coluna = "USUARIO";
  // Shown (plain message) when the chosen value already has a row; nothing is written then.
  std::string jaListado{};
  // Checks the chosen value before anything is stored or inserted: false stops the add (the
  // check showed its message).
  std::function<bool(const Value& escolhido)> confere{};
  // Fills the new row from the chosen value (other columns read elsewhere, say).
  std::function<void(ChildDataset& dataset, const Value& escolhido)> preenche{};
  // Checks before the row is posted: false stops the add (the check showed its message).
  std::function<bool(ChildDataset& dataset)> verifica{};
  // Set: the add switches this flag instead of inserting a row.
  std::optional<MarcaOutraTabela> marca{};
  // The row is written in a transaction of its own, started after the lookup closed and
  // committed at once (joining one already open); a failure rolls it back.
  bool emTransacao = false;
};

struct Exclusao {
  // The question asked first (Sim/Não, warning icon); empty: deleted without a question.
  std::string pergunta = framework::TCF_DetailGridXE::kPerguntaExcluir;
  ui::MessageIcon icone = ui::MessageIcon::Warning;
  // Checks before the delete: false stops it (the check showed its message).
  std::function<bool(ChildDataset& dataset)> verifica{};
};

struct GradeEscolha {
  AdicaoEscolhida adiciona{};
  Exclusao exclui{};
};

// Where a user list finds its candidates: a statement whose first column is the user name
// (captioned "Usuário") and whose text ends inside a WHERE clause, and the expression of the
// user name in it. The list adds the condition that leaves out the users already listed.
struct CandidatosUsuarios {
  std::vector<std::string> sql{};
  std::string coluna{};
};

// The user list of the record's company: user names that are not yet in the child table.
// Without candidates, the employees that have a user name.
GradeEscolha ListaUsuarios(ChildDataset& dataset);
GradeEscolha ListaUsuarios(ChildDataset& dataset, CandidatosUsuarios candidatos);

// Pick-and-store list. `janela` is the window the grid's writes are made for (the editor or a
// sub-dialog); `garante` stores a new record first (empty: rows that do not refer to it).
class ChildGrid {
 public:
  ChildGrid(ChildDataset& dataset, ui::Component& janela, GradeEscolha grade,
            GaranteRegistro garante = {});

  // Connects the buttons (and their pop-up entries, which act only while the button is
  // enabled).
  ChildGrid& botoes(ui::Control& adiciona, ui::Control& exclui);
  ChildGrid& atalhos(ui::MenuItem* adiciona, ui::MenuItem* exclui);

  void Adiciona();
  void Exclui();

 private:
  void marca(const Value& chave, const Value& valor);

  ChildDataset& dataset_;
  ui::Component& janela_;
  GradeEscolha grade_;
  GaranteRegistro garante_;
  ui::Control* botaoAdiciona_ = nullptr;
  ui::Control* botaoExclui_ = nullptr;
};

class DetailDialogGrid {
 public:
  // Makes the sub-dialog for one action; the grid frees it afterwards.
  using FabricaDialogo = std::function<std::unique_ptr<framework::TCF_DetailGridXE>()>;

  // `dialog` edits one row of `dataset` and lives as long as the editor.
  DetailDialogGrid(ChildDataset& dataset, framework::TCF_DetailGridXE& dialog,
                   GaranteRegistro garante, Exclusao exclusao = {});
  // The sub-dialog is made for each action.
  DetailDialogGrid(ChildDataset& dataset, FabricaDialogo fabrica, GaranteRegistro garante,
                   Exclusao exclusao = {});

  void Adiciona();
  void Modifica();
  void Exclui();

 private:
  // Runs a protocol operation on the dialog and reopens the dataset afterwards, also when it
  // failed.
  template <class Operation>
  void comDialogo(Operation operation);

  ChildDataset& dataset_;
  std::variant<framework::TCF_DetailGridXE*, FabricaDialogo> dialogo_;
  GaranteRegistro garante_;
  Exclusao exclusao_;
};

// A grid whose rows are edited in place: a pending row is posted on Tab or Enter in the grid
// and when the focus leaves it, after `garante` has stored the record it refers to.
class InPlaceGrid {
 public:
  InPlaceGrid(ChildDataset& dataset, ui::Control& grade, GaranteRegistro garante = {});

  // Posts a row in edit or insert state; nothing otherwise.
  void Grava();

 private:
  ChildDataset& dataset_;
  ui::Control& grade_;
  GaranteRegistro garante_;
};

// A pop-up entry that runs its button's action only while that button is enabled.
void AtalhoDoBotao(ui::MenuItem& entrada, ui::Control& botao, std::function<void()> acao);

}  // namespace korva::editor
