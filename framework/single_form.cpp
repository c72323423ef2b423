/*
 * Adds the close button and the window's context menu to the inherited form, and for consultations
 * an "&Imprime" button placed before "&Sair".
 */
#include "framework/single_form.h"

namespace korva::framework {

TCF_Single_FormXE::TCF_Single_FormXE(ui::Component* owner, std::string name)
    : TCF_Global_FormXE(owner, std::move(name)) {
  setClassName("TCF_Single_FormXE");
  B_Sair = &addToolButton("B_Sair", "&Sair", "Fechar a janela", "sair");
  B_Sair->onClick = [this](ui::Component& sender) { B_SairClick(sender); };

  Main_PopupMenu = &ui::create<ui::PopupMenu>(this, "Main_PopupMenu");
  Localizar1 = &addMenuItem(*Main_PopupMenu, "Localizar1", "Localizar", "F9");
  LimparFiltro1 = &addMenuItem(*Main_PopupMenu, "LimparFiltro1", "Limpar Filtro", "F10");
  N1 = &addMenuItem(*Main_PopupMenu, "N1", "-");
  Sair1 = &addMenuItem(*Main_PopupMenu, "Sair1", "&Sair", "Ctrl+F4");
  // The menu entry clicks the button, so it runs whatever handler is on B_Sair, including one a
  // descendant assigns.
  Sair1->onClick = [this](ui::Component&) { B_Sair->click(); };
  setPopupMenu(Main_PopupMenu);
  // Runs after both entries exist, since it takes them by reference.
  LocalizaFiltro();
}

void TCF_Single_FormXE::B_SairClick(ui::Component&) {
  close();
}

void TCF_Single_FormXE::LocalizaFiltro() {
  bindFilterEntries(*Localizar1, *LimparFiltro1);
}

TCF_Consult_FormXE::TCF_Consult_FormXE(ui::Component* owner, std::string name)
    : TCF_Single_FormXE(owner, std::move(name)) {
  setClassName("TCF_Consult_FormXE");
  b_imprime = &addToolButton("b_imprime", "&Imprime", "Imprimir os dados da consulta", "imprime");
  ToolButton2 = &addToolDivider("ToolButton2");
  // "&Sair" stays the last button of the strip.
  B_Sair->setParent(nullptr);
  // Detached and re-added, the button is appended after b_imprime and ToolButton2, which were
  // added to the bar after it.
  B_Sair->setParent(ToolBar1);
}

}  // namespace korva::framework
