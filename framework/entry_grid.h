#pragma once

#include <memory>
#include <string>

#include "framework/global_form.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

namespace korva::framework {

// The list window: a toolbar over one dataset, `MainTable`, from which records are created,
// changed and deleted through a record editor. Descendants give the buttons their actions,
// set MainTable's statement and show it in a grid through `dsMainTable`.
class TCF_EntryGridXE : public TCF_Global_FormXE {
 public:
  explicit TCF_EntryGridXE(ui::Component* owner, std::string name = {});

  ui::SpeedButton* btnNovo = nullptr;
  ui::SpeedButton* btnAltera = nullptr;
  ui::SpeedButton* btnExclui = nullptr;
  ui::Bevel* ToolButton1 = nullptr;
  ui::SpeedButton* btnLocaliza = nullptr;
  ui::SpeedButton* btnPesquisa = nullptr;
  ui::SpeedButton* btnFiltro = nullptr;
  ui::SpeedButton* btnImprime = nullptr;
  ui::Bevel* ToolButton2 = nullptr;
  ui::SpeedButton* btnSair = nullptr;

  // On the session's main connection when there is a session.
  std::unique_ptr<db::Dataset> MainTable;
  std::unique_ptr<db::DataSource> dsMainTable;

  ui::PopupMenu* Main_PopupMenu = nullptr;
  ui::MenuItem* Novo1 = nullptr;
  ui::MenuItem* Altera1 = nullptr;
  ui::MenuItem* Exclui1 = nullptr;
  ui::MenuItem* N1 = nullptr;
  ui::MenuItem* Localizar1 = nullptr;
  ui::MenuItem* LimparFiltro1 = nullptr;
  ui::MenuItem* N2 = nullptr;
  ui::MenuItem* Imprime1 = nullptr;
  ui::MenuItem* N3 = nullptr;
  ui::MenuItem* Sair1 = nullptr;

  bool notInsert = false;
  bool notUpdate = false;
  bool notDelete = false;

  // The button-state rule: "&Novo" unless notInsert; "&Altera", "&Exclui" (unless notDelete)
  // and "&Imprime" follow whether MainTable has a record, hidden buttons untouched; the menu
  // entries copy their buttons.
  void ControlaBotoes();

  virtual void btnSairClick(ui::Component& sender);
  // MainTable's after-open, after-post and after-delete events; each runs ControlaBotoes.
  virtual void MainTableAfterOpen(db::Dataset& dataset);
  virtual void MainTableAfterPost(db::Dataset& dataset);
  virtual void MainTableAfterDelete(db::Dataset& dataset);

  // Binds (or hides) the "Localizar" and "Limpar Filtro" entries; see bindFilterEntries.
  void LocalizaFiltro();
};

}  // namespace korva::framework
