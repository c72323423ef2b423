/*
 * Builds the list window's toolbar, its MainTable with the data source a grid binds to, and a
 * popup menu, then keeps the buttons' enabled state in step with the data. MainTable's after-open,
 * after-post and after-delete events each run ControlaBotoes, which sets the buttons from whether
 * a record exists and copies each state to its menu entry. The menu entries act by clicking their
 * buttons, so a descendant only gives the buttons their handlers.
 */
#include "framework/entry_grid.h"

#include "session/global_library.h"

namespace korva::framework {

TCF_EntryGridXE::TCF_EntryGridXE(ui::Component* owner, std::string name)
    : TCF_Global_FormXE(owner, std::move(name)) {
  setClassName("TCF_EntryGridXE");
  // Every button goes onto the toolbar strip the base constructor created; only "&Sair" gets a
  // handler here.
  btnNovo = &addToolButton("btnNovo", "&Novo", "Cria um novo registro", "novo");
  btnAltera = &addToolButton("btnAltera", "&Altera", "Altera o registro corrente", "altera");
  btnExclui = &addToolButton("btnExclui", "&Exclui", "Exclui o registro corrente", "exclui");
  ToolButton1 = &addToolDivider("ToolButton1");
  btnLocaliza = &addToolButton("btnLocaliza", "&Localiza", "Localiza um registro", "localiza");
  btnPesquisa = &addToolButton("btnPesquisa", "&Pesquisa", "Localiza um registro", "pesquisa");
  // Created but hidden; ControlaBotoes never enables or disables it.
  btnPesquisa->setVisible(false);
  btnFiltro = &addToolButton("btnFiltro", "&Filtro", "Filtra os dados", "filtro");
  btnImprime =
      &addToolButton("btnImprime", "&Imprime", "Imprime relatório de conferência", "imprime");
  ToolButton2 = &addToolDivider("ToolButton2");
  btnSair = &addToolButton("btnSair", "&Sair", "Fechar a janela", "sair");
  btnSair->onClick = [this](ui::Component& sender) { btnSairClick(sender); };

  // Without a session the dataset is created with no connection.
  MainTable = session::Global_Library
                  ? std::make_unique<db::Dataset>(session::Global_Library->DBXConnection())
                  : std::make_unique<db::Dataset>();
  // ControlaBotoes thus runs whenever the data may gain or lose its last record; the handlers are
  // virtual so a descendant can add to them.
  MainTable->afterOpen = [this](db::Dataset& ds) { MainTableAfterOpen(ds); };
  MainTable->afterPost = [this](db::Dataset& ds) { MainTableAfterPost(ds); };
  MainTable->afterDelete = [this](db::Dataset& ds) { MainTableAfterDelete(ds); };
  dsMainTable = std::make_unique<db::DataSource>(MainTable.get());
  setMainDataSource(dsMainTable.get());

  Main_PopupMenu = &ui::create<ui::PopupMenu>(this, "Main_PopupMenu");
  // Each menu entry clicks its button, so it runs whatever onClick the button holds when chosen,
  // including one a descendant assigns after this constructor.
  auto pressing = [](ui::SpeedButton* button) {
    return [button](ui::Component&) { button->click(); };
  };
  Novo1 = &addMenuItem(*Main_PopupMenu, "Novo1", "&Novo", "Ins");
  Novo1->onClick = pressing(btnNovo);
  Altera1 = &addMenuItem(*Main_PopupMenu, "Altera1", "&Altera", "Ctrl+Enter");
  Altera1->onClick = pressing(btnAltera);
  Exclui1 = &addMenuItem(*Main_PopupMenu, "Exclui1", "&Exclui", "Ctrl+Del");
  Exclui1->onClick = pressing(btnExclui);
  N1 = &addMenuItem(*Main_PopupMenu, "N1", "-");
  Localizar1 = &addMenuItem(*Main_PopupMenu, "Localizar1", "Localizar", "F9");
  LimparFiltro1 = &addMenuItem(*Main_PopupMenu, "LimparFiltro1", "Limpar Filtro", "F10");
  N2 = &addMenuItem(*Main_PopupMenu, "N2", "-");
  Imprime1 = &addMenuItem(*Main_PopupMenu, "Imprime1", "&Imprime", "Ctrl+P");
  Imprime1->onClick = pressing(btnImprime);
  N3 = &addMenuItem(*Main_PopupMenu, "N3", "-");
  Sair1 = &addMenuItem(*Main_PopupMenu, "Sair1", "&Sair", "Ctrl+F4");
  Sair1->onClick = pressing(btnSair);
  setPopupMenu(Main_PopupMenu);
  // Runs last so that it sees every component created here; none of them is a filter component, so
  // both filter entries start hidden.
  LocalizaFiltro();
}

void TCF_EntryGridXE::ControlaBotoes() {
  btnNovo->setEnabled(!notInsert);
  // A closed dataset counts as having no record. Example: open and empty with notInsert false
  // leaves "&Novo" enabled and "&Altera", "&Exclui" and "&Imprime" disabled.
  const bool hasRecord = MainTable->active() && !MainTable->isEmpty();
  if (hasRecord) {
    if (btnAltera->visible()) btnAltera->setEnabled(true);
    if (btnImprime->visible()) btnImprime->setEnabled(true);
    if (btnExclui->visible() && !notDelete) btnExclui->setEnabled(true);
  } else {
    if (btnAltera->visible()) btnAltera->setEnabled(false);
    if (btnExclui->visible()) btnExclui->setEnabled(false);
    if (btnImprime->visible()) btnImprime->setEnabled(false);
  }
  // Copied after the buttons are settled, so the entry of a hidden button takes that button's
  // untouched state.
  Novo1->setEnabled(btnNovo->enabled());
  Altera1->setEnabled(btnAltera->enabled());
  Exclui1->setEnabled(btnExclui->enabled());
  Imprime1->setEnabled(btnImprime->enabled());
}

void TCF_EntryGridXE::btnSairClick(ui::Component&) {
  close();
}

void TCF_EntryGridXE::MainTableAfterOpen(db::Dataset&) {
  ControlaBotoes();
}

void TCF_EntryGridXE::MainTableAfterPost(db::Dataset&) {
  ControlaBotoes();
}

void TCF_EntryGridXE::MainTableAfterDelete(db::Dataset&) {
  ControlaBotoes();
}

void TCF_EntryGridXE::LocalizaFiltro() {
  bindFilterEntries(*Localizar1, *LimparFiltro1);
}

}  // namespace korva::framework
