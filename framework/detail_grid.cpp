/*
 * Runs a modal edit window for one record of a caller's dataset, with the toolbar and menu actions
 * Novo, Grava and Sair. Each entry point (NovoRegistro, AlteraRegistro, ExcluiRegistro,
 * ConsultaRegistro) sets MainTable, reads the user's insert, update and delete rights, puts the
 * dataset into the right state and shows the window. Saving wraps post and applyUpdates in a
 * transaction and commits the cached updates only after it commits. A user without update rights
 * gets a lock when the window activates: buttons and menu items are disabled and grids made
 * read-only, with their earlier states kept in SavedObjects until DesbloqueiaControles puts them
 * back.
 */
#include "framework/detail_grid.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/data_controls.h"
#include "session/global_library.h"
#include "session/server_queries.h"

namespace korva::framework {

namespace {

// Slot 0 of SavedObjects always holds the suspended show handler, and component entries start at
// slot 1; BloqueiaControles doubles the vector when more components need saving.
constexpr int kSavedObjectsInitial = 513;  // the show handler and 512 components

// NVL turns the Null returned for a user without a rights row into 0, so that user gets no
// restriction.
constexpr const char* kPermissoes =
    "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
    "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";

constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";
constexpr const char* kMarcaWhere = "/* Clausula WHERE */";

bool editing(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

// Embedded quotes are doubled, so a"b becomes "a""b" and is usable as a quoted column name in
// ORDER BY.
std::string quotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

TCF_DetailGridXE::TCF_DetailGridXE(ui::Component* owner, std::string name)
    : TCF_Global_FormXE(owner, std::move(name)) {
  setClassName("TCF_DetailGridXE");
  SavedObjects.resize(kSavedObjectsInitial);

  B_Novo = &addToolButton("B_Novo", "&Novo", "Gravar e inserir um registro", "novo");
  B_Grava = &addToolButton("B_Grava", "&Grava", "Gravar e fechar a tela", "grava");
  ToolButton1 = &addToolDivider("ToolButton1");
  B_Sair = &addToolButton("B_Sair", "&Sair", "Fechar a janela", "sair");
  B_Novo->onClick = [this](ui::Component& sender) { B_NovoClick(sender); };
  B_Grava->onClick = [this](ui::Component& sender) { B_GravaClick(sender); };
  B_Sair->onClick = [this](ui::Component& sender) { B_SairClick(sender); };

  Main_PopupMenu = &ui::create<ui::PopupMenu>(this, "Main_PopupMenu");
  Novo1 = &addMenuItem(*Main_PopupMenu, "Novo1", "&Novo", "Ctrl+N");
  // Each menu item clicks its button, so both routes run the same button handler.
  Novo1->onClick = [this](ui::Component&) { B_Novo->click(); };
  Grava1 = &addMenuItem(*Main_PopupMenu, "Grava1", "&Grava", "Ctrl+G");
  Grava1->onClick = [this](ui::Component&) { B_Grava->click(); };
  N1 = &addMenuItem(*Main_PopupMenu, "N1", "-");
  Sair1 = &addMenuItem(*Main_PopupMenu, "Sair1", "&Sair", "Ctrl+F4");
  Sair1->onClick = [this](ui::Component&) { B_Sair->click(); };
  setPopupMenu(Main_PopupMenu);

  onShow = [this](ui::Component& sender) { FormShow(sender); };
  onActivate = [this](ui::Component& sender) { FormActivate(sender); };
  onClose = [this](ui::Component& sender, ui::CloseAction& action) { FormClose(sender, action); };
}

// ---- protocol -------------------------------------------------------------------------------

void TCF_DetailGridXE::LePermissoes(db::Dataset& MTable) {
  // Only the value 1 means the right is missing; 0 or any other value leaves the action allowed.
  MainTable = &MTable;
  db::Query query(session::mainConnection());
  query.setSql(kPermissoes);
  query.open();
  const Value one(1);
  NO_Insert = query.fieldByName("NO_INSERT").value() == one;
  NO_Update = query.fieldByName("NO_UPDATE").value() == one;
  NO_Delete = query.fieldByName("NO_DELETE").value() == one;
}

void TCF_DetailGridXE::ShowAndCancelPending() {
  // An unsaved new or changed record does not outlive the window.
  auto cancelPending = [this] {
    // Cancelling after the modal ends, whether it returned or threw, means the caller's dataset is
    // never left in insert or edit state.
    if (MainTable && editing(*MainTable)) MainTable->cancel();
  };
  try {
    showModal();
  } catch (...) {
    try {
      cancelPending();
    } catch (...) {
      // The first error is the one the owner has to see.
    }
    throw;
  }
  cancelPending();
}

void TCF_DetailGridXE::NovoRegistro(db::Dataset& MTable) {
  LePermissoes(MTable);
  // Any earlier lock is undone, and SaveObjectsNow is cleared so activation does not lock a window
  // opened for a new record.
  DesbloqueiaControles();
  SavedObjectsCount = 0;
  SaveObjectsNow = false;
  Novo();
  ShowAndCancelPending();
}

void TCF_DetailGridXE::AlteraRegistro(db::Dataset& MTable) {
  LePermissoes(MTable);
  // If a lock left the show handler parked in slot 0, it is put back before the window shows
  // again.
  if (!onShow && SavedObjectsCount > 0) onShow = SavedObjects[0].OnShow;
  // A user without update rights gets the lock, applied later in FormActivate once the window is
  // active.
  SaveObjectsNow = NO_Update;
  Altera();
  ShowAndCancelPending();
}

void TCF_DetailGridXE::ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno) {
  // Without a question, Retorno stands in for the dialog's answer, and only ModalResult::Yes goes
  // on to delete.
  const int resposta =
      Pergunta ? static_cast<int>(ui::messageDlg(kPerguntaExcluir, ui::MessageIcon::Confirmation,
                                                 ui::MessageButtons::yesNo()))
               : Retorno;
  if (resposta != static_cast<int>(ui::ModalResult::Yes)) return;
  MainTable = &MTable;
  try {
    db::Transaction transaction(MainTable->connection());
    MainTable->remove();
    MainTable->applyUpdates();
    transaction.commit();
  } catch (...) {
    // The transaction is rolled back by now; the deleted row comes back.
    Cancela();
    throw;
  }
  // The dataset's cached updates are cleared only after the database commit succeeds.
  MainTable->commitUpdates();
}

void TCF_DetailGridXE::ConsultaRegistro(db::Dataset& MTable) {
  MainTable = &MTable;
  struct Remembered {
    ui::SpeedButton* grava;
    ui::SpeedButton* novo;
    ui::MenuItem* gravaItem;
    ui::MenuItem* novoItem;
    bool states[4];
    // Runs when showModal returns or throws, restoring the four enabled states taken before they
    // were switched off.
    ~Remembered() {
      grava->setEnabled(states[0]);
      novo->setEnabled(states[1]);
      gravaItem->setEnabled(states[2]);
      novoItem->setEnabled(states[3]);
    }
  } remembered{B_Grava,
               B_Novo,
               Grava1,
               Novo1,
               {B_Grava->enabled(), B_Novo->enabled(), Grava1->enabled(), Novo1->enabled()}};
  B_Grava->setEnabled(false);
  B_Novo->setEnabled(false);
  Grava1->setEnabled(false);
  Novo1->setEnabled(false);
  showModal();
}

// ---- saving primitives ----------------------------------------------------------------------

db::Dataset& TCF_DetailGridXE::mainTable() const {
  if (!MainTable) throw Error("A janela não tem um registro para editar.");
  return *MainTable;
}

void TCF_DetailGridXE::Novo() {
  // A new record's defaults are the record's own: rules they set off must not clear them.
  ui::CauseScope byRecord(ui::Cause::Record);
  mainTable().insert();
}

void TCF_DetailGridXE::Altera() {
  mainTable().edit();
}

void TCF_DetailGridXE::Grava() {
  db::Dataset& table = mainTable();
  constexpr int kTentativas = 3;
  // Up to three attempts, retrying only on PlanoDesatualizado. For example, if attempts 1 and 2
  // throw it, the loop goes on; a third one is rethrown, and any other exception is rethrown on
  // its first occurrence.
  for (int tentativa = 1;; ++tentativa) {
    // The plan hook runs before every attempt while the record is still being edited, so a retry
    // starts from a fresh plan.
    if (PlanejaGravacao && editing(table)) PlanejaGravacao(table);
    try {
      db::Transaction transaction(table.connection());
      table.post();
      table.applyUpdates();
      transaction.commit();
      break;
    } catch (...) {
      // Rolled back by now: the record goes back to edit state with what the user typed.
      Altera();
      if (GravacaoDesfeita) {
        try {
          GravacaoDesfeita(table);
        } catch (...) {
          // The save's own error is the one to see.
        }
      }
      try {
        // Rethrows the current exception so it can be sorted by type; anything other than
        // PlanoDesatualizado leaves Grava here.
        throw;
      } catch (const PlanoDesatualizado&) {
        if (tentativa == kTentativas) throw;
      }
    }
  }
  table.commitUpdates();
}

void TCF_DetailGridXE::Cancela() {
  mainTable().cancelUpdates();
}

void TCF_DetailGridXE::ExecutaOnExit() {
  ui::Control* focused = activeControl();
  if (!focused) return;
  auto* edit = dynamic_cast<ui::DBEdit*>(focused);
  ui::NotifyEvent handler;
  // The handler is taken off the edit first, so clearing the focus below does not run it; it is
  // then called once, directly.
  if (edit) handler = std::move(edit->onExit);
  if (edit) edit->onExit = nullptr;
  // Whatever happens, the edit gets its handler and the focus back.
  struct Restore {
    TCF_DetailGridXE& form;
    ui::Control* focused;
    ui::DBEdit* edit;
    ui::NotifyEvent& handler;
    ~Restore() {
      if (edit) edit->onExit = std::move(handler);
      // Focus returns only when the control can take it and has not already got it back.
      if (focused->canFocus() && form.activeControl() != focused) {
        try {
          form.setActiveControl(focused);
        } catch (...) {
          // Unwinding already, or the control refused: the earlier error counts.
        }
      }
    }
  } restore{*this, focused, edit, handler};
  setActiveControl(nullptr);
  if (!handler) return;
  struct Marca {
    bool& flag;
    bool outer;
    ~Marca() { flag = outer; }
  } marca{executandoOnExit_, executandoOnExit_};
  executandoOnExit_ = true;
  handler(*edit);
}

// ---- the lock -------------------------------------------------------------------------------

void TCF_DetailGridXE::registraLeitura(ui::Component& acao) {
  // Adding the same action twice has no effect; registered actions are left enabled by the lock.
  if (!somenteLeitura(acao)) leituras_.push_back(&acao);
}

bool TCF_DetailGridXE::somenteLeitura(const ui::Component& acao) const {
  return std::find(leituras_.begin(), leituras_.end(), &acao) != leituras_.end();
}

void TCF_DetailGridXE::BloqueiaControles() {
  // A lock still in place keeps the true earlier states: undo it before taking them again.
  DesbloqueiaControles();
  SavedObjects[0] = TSavedObject{};
  // The show handler is moved out while locked, so showing the window does not run it until
  // DesbloqueiaControles copies it back.
  SavedObjects[0].OnShow = std::move(onShow);
  onShow = nullptr;
  SavedObjectsCount = 1;
  auto next = [this]() -> TSavedObject& {
    if (SavedObjectsCount >= static_cast<int>(SavedObjects.size())) {
      SavedObjects.resize(SavedObjects.size() * 2);
    }
    TSavedObject& entry = SavedObjects[SavedObjectsCount++];
    entry = TSavedObject{};
    return entry;
  };
  for (ui::Component* component : components()) {
    const std::string& cls = component->className();
    if (cls == "TSpeedButton") {
      auto* button = static_cast<ui::SpeedButton*>(component);
      // The exit button and any registered read-only action stay enabled, so the user can still
      // close or read.
      if (button == B_Sair || somenteLeitura(*button)) continue;
      TSavedObject& entry = next();
      entry.SavedObject = button;
      entry.SavedClass = cls;
      entry.Enabled = button->enabled();
      button->setEnabled(false);
    } else if (cls == "TMenuItem") {
      auto* item = static_cast<ui::MenuItem*>(component);
      // Menu items are matched by caption, so any item captioned "&Sair" stays usable.
      if (item->caption() == "&Sair" || somenteLeitura(*item)) continue;
      TSavedObject& entry = next();
      entry.SavedObject = item;
      entry.SavedClass = cls;
      entry.Enabled = item->enabled();
      item->setEnabled(false);
    } else if (cls == "TDBGrid") {
      auto* grid = static_cast<ui::DBGrid*>(component);
      TSavedObject& entry = next();
      entry.SavedObject = grid;
      entry.SavedClass = cls;
      entry.ReadOnly = grid->readOnly();
      // Grids are made read-only rather than disabled, so the user can still scroll and select.
      grid->setReadOnly(true);
    }
  }
}

void TCF_DetailGridXE::DesbloqueiaControles() {
  if (SavedObjectsCount <= 0) return;
  // A component freed while locked is skipped rather than touched.
  const std::unordered_set<ui::Component*> alive(components().begin(), components().end());
  for (int i = 0; i < SavedObjectsCount; ++i) {
    TSavedObject& entry = SavedObjects[i];
    if (i == 0) {
      onShow = entry.OnShow;
      continue;
    }
    if (!alive.count(entry.SavedObject)) continue;
    if (entry.SavedClass == "TSpeedButton") {
      static_cast<ui::SpeedButton*>(entry.SavedObject)->setEnabled(entry.Enabled);
    } else if (entry.SavedClass == "TMenuItem") {
      static_cast<ui::MenuItem*>(entry.SavedObject)->setEnabled(entry.Enabled);
    } else if (entry.SavedClass == "TDBGrid") {
      static_cast<ui::DBGrid*>(entry.SavedObject)->setReadOnly(entry.ReadOnly);
    }
  }
  // Resetting the count makes a second call, or a call with no lock in place, do nothing.
  SavedObjectsCount = 0;
}

// ---- events ---------------------------------------------------------------------------------

void TCF_DetailGridXE::B_NovoClick(ui::Component&) {
  ExecutaOnExit();
  Grava();
  Novo();
  // Running the show handler again puts the focus back on the first field for the new record.
  if (onShow) onShow(*this);
}

void TCF_DetailGridXE::B_GravaClick(ui::Component&) {
  ExecutaOnExit();
  Grava();
  close();
}

void TCF_DetailGridXE::B_SairClick(ui::Component&) {
  close();
}

void TCF_DetailGridXE::FormShow(ui::Component&) {
  if (!firstTabFieldTaken_) {
    firstTabFieldTaken_ = true;
    // The first field is taken once, on the first show: the one set by the caller, otherwise
    // whichever control had the focus then.
    if (!FirstTabField) FirstTabField = activeControl();
  }
  if (FirstTabField && FirstTabField->canFocus()) setActiveControl(FirstTabField);
}

void TCF_DetailGridXE::FormActivate(ui::Component&) {
  // SaveObjectsNow is set only by AlteraRegistro for a user without update rights, so the lock is
  // applied once per call.
  if (!SaveObjectsNow) return;
  show();  // to the front
  BloqueiaControles();
  SaveObjectsNow = false;
}

void TCF_DetailGridXE::FormClose(ui::Component&, ui::CloseAction& action) {
  // With no record or no update rights the window closes without any question.
  if (!MainTable || NO_Update) return;
  const ui::CloseAction closing = action;
  // Until the questions are through the window stays: an error or Cancelar keeps it open.
  action = ui::CloseAction::None;
  if (editing(*MainTable)) ExecutaOnExit();
  if (MainTable->cachedUpdates() &&
      (MainTable->updatesPending() || RegistroModificado(MainTable))) {
    switch (ui::messageDlg(kPerguntaGravar, ui::MessageIcon::Confirmation,
                           ui::MessageButtons::yesNoCancel())) {
      case ui::ModalResult::Yes:
        // If Grava throws, action is still None and the window stays open with the record in edit
        // state.
        Grava();
        break;
      case ui::ModalResult::No:
        Cancela();
        break;
      default:
        return;
    }
  }
  action = closing;
}

void TCF_DetailGridXE::FormKeyPress(ui::Component&, char32_t& key) {
  // Enter moves to the next field as Tab does, except inside a memo, where it stays a line break.
  enterActsAsTab(key, /*memoKeepsEnter=*/true);
}

void TCF_DetailGridXE::CliqueTitulo(ui::Component& sender, const ui::GridColumn& column) {
  auto* grid = dynamic_cast<ui::DBGrid*>(&sender);
  db::Dataset* dataset = grid && grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
  if (!dataset) return;
  ui::BusyCursor busy;
  const auto& lines = dataset->sql();
  std::size_t found = lines.size();
  // The search runs from the end, so the last ORDER BY marker wins.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].find(kMarcaOrderBy) != std::string::npos) {
      found = i;
      break;
    }
  }
  if (found == lines.size()) {
    // With no marker yet, a WHERE marker is added before the first ORDER BY.
    dataset->addLine(kMarcaWhere);
  } else if (found > 0) {
    // The text is cut back at the marker line, so the previous ORDER BY is replaced rather than
    // stacked: after a click on column B, the lines [SELECT, marker, ORDER BY "A"] end with ORDER
    // BY "B".
    dataset->truncateSql(found);
  }
  dataset->addLine(kMarcaOrderBy);
  dataset->addLine("ORDER BY " + quotedName(column.fieldName));
  dataset->open();
}

}  // namespace korva::framework
