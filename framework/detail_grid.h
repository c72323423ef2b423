#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/global_form.h"
#include "platform/core/errors.h"
#include "platform/ui/grids.h"

namespace korva::db {
class Dataset;
}

namespace korva::framework {

// Raised by an apply that finds the database no longer as its plan read it (another
// workstation wrote meanwhile): Grava rolls back and plans again, a few times at most.
class PlanoDesatualizado : public Error {
 public:
  using Error::Error;
};

// What the update-permission lock changed on one component, so that it can be undone.
// Entry 0 holds the window's show handler while the lock is on.
struct TSavedObject {
  ui::Component* SavedObject = nullptr;
  std::string SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
  bool Enabled = false;
  bool ReadOnly = false;
  ui::NotifyEvent OnShow;
  ui::NotifyEvent OnEnter;
  ui::NotifyEvent OnExit;
  ui::KeyEvent OnKeyDown;
};

// The record editor: edits the current record of a dataset that belongs to its owner (a list
// window's MainTable or a child dataset). The owner calls NovoRegistro, AlteraRegistro,
// ExcluiRegistro or ConsultaRegistro; the editor puts the dataset into the right state, shows
// itself modally and saves with Grava in a transaction. A user without update permission gets
// a locked view: every speed button but "&Sair" and every menu entry but "&Sair" disabled
// (save the actions registered as reading), classic grids read-only, and closing asks nothing.
class TCF_DetailGridXE : public TCF_Global_FormXE {
 public:
  explicit TCF_DetailGridXE(ui::Component* owner, std::string name = {});

  static constexpr const char* kPerguntaExcluir = "Deseja excluir registro?";
  static constexpr const char* kPerguntaGravar = "Dados alterados. Deseja gravar o registro?";

  // The owner's dataset being edited; set by each protocol operation.
  db::Dataset* MainTable = nullptr;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  // When true, the next activation of the window locks its controls.
  bool SaveObjectsNow = false;
  // Starts with room for the show handler and 512 components, and grows when a window holds
  // more, so that every lockable component is locked and restored.
  std::vector<TSavedObject> SavedObjects;
  int SavedObjectsCount = 0;
  // Set by the record's owner. PlanejaGravacao runs in Grava before its transaction opens, so
  // that the save's reads, questions and refusals hold no write lock; a throw ends the save
  // with nothing written and the record as it is. GravacaoDesfeita runs after a failed
  // transaction was rolled back, with the record in edit state again.
  std::function<void(db::Dataset& registro)> PlanejaGravacao;
  std::function<void(db::Dataset& registro)> GravacaoDesfeita;
  // Receives the focus when the window is shown; until a descendant sets it, the window's
  // designed active control (taken when the window is first shown).
  ui::Control* FirstTabField = nullptr;

  // An action that only reads (a find, a look at the history, a check): the update lock leaves
  // it enabled. Its own writes, if any, are refused where they happen.
  void registraLeitura(ui::Component& acao);
  bool somenteLeitura(const ui::Component& acao) const;

  ui::SpeedButton* B_Novo = nullptr;
  ui::SpeedButton* B_Grava = nullptr;
  ui::Bevel* ToolButton1 = nullptr;
  ui::SpeedButton* B_Sair = nullptr;
  ui::PopupMenu* Main_PopupMenu = nullptr;
  ui::MenuItem* Novo1 = nullptr;
  ui::MenuItem* Grava1 = nullptr;
  ui::MenuItem* N1 = nullptr;
  ui::MenuItem* Sair1 = nullptr;

  // ---- protocol
  void NovoRegistro(db::Dataset& MTable);
  void AlteraRegistro(db::Dataset& MTable);
  // `Retorno` is the answer used when not asking (a modal result: 6 is Yes).
  void ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno = 0);
  void ConsultaRegistro(db::Dataset& MTable);

  // ---- saving primitives
  void Novo();
  void Altera();
  // Lets the record's owner plan the save (PlanejaGravacao), then posts and writes the record
  // in one transaction; on failure rolls back, puts the record back into edit state with the
  // user's input, tells the owner (GravacaoDesfeita) and raises the error again.
  void Grava();
  // Discards every cached change of MainTable.
  void Cancela();
  // Runs the focused data-bound edit's exit handler once, after its text is in the field.
  void ExecutaOnExit();
  // True while ExecutaOnExit runs a handler: a check that lets the user move on may still stop
  // the save (or close) that ran it.
  bool ExecutandoOnExit() const { return executandoOnExit_; }

  // Sorts the grid's query by the clicked column, keeping its search condition.
  void CliqueTitulo(ui::Component& sender, const ui::GridColumn& column);

  // ---- events (descendants extend them and call these)
  virtual void B_NovoClick(ui::Component& sender);
  virtual void B_GravaClick(ui::Component& sender);
  virtual void B_SairClick(ui::Component& sender);
  virtual void FormShow(ui::Component& sender);
  virtual void FormActivate(ui::Component& sender);
  virtual void FormClose(ui::Component& sender, ui::CloseAction& action);
  // Enter: next column in a classic grid, a line break in a memo, else the next control.
  void FormKeyPress(ui::Component& sender, char32_t& key) override;

 private:
  db::Dataset& mainTable() const;
  void LePermissoes(db::Dataset& MTable);
  void BloqueiaControles();
  void DesbloqueiaControles();
  void ShowAndCancelPending();
  bool firstTabFieldTaken_ = false;
  bool executandoOnExit_ = false;
  std::vector<const ui::Component*> leituras_;
};

}  // namespace korva::framework
