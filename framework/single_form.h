#pragma once

#include <string>

#include "framework/global_form.h"

namespace korva::framework {

// A small stand-alone dialog: the toolbar with "&Sair" and the window's context menu.
class TCF_Single_FormXE : public TCF_Global_FormXE {
 public:
  explicit TCF_Single_FormXE(ui::Component* owner, std::string name = {});

  ui::SpeedButton* B_Sair = nullptr;
  ui::PopupMenu* Main_PopupMenu = nullptr;
  ui::MenuItem* Localizar1 = nullptr;
  ui::MenuItem* LimparFiltro1 = nullptr;
  ui::MenuItem* N1 = nullptr;
  ui::MenuItem* Sair1 = nullptr;

  virtual void B_SairClick(ui::Component& sender);
  // Binds (or hides) the "Localizar" and "Limpar Filtro" entries; see bindFilterEntries.
  void LocalizaFiltro();
};

// A consultation dialog: adds "&Imprime", whose action the descendant gives.
class TCF_Consult_FormXE : public TCF_Single_FormXE {
 public:
  explicit TCF_Consult_FormXE(ui::Component* owner, std::string name = {});

  ui::Bevel* ToolButton2 = nullptr;
  ui::SpeedButton* b_imprime = nullptr;
};

}  // namespace korva::framework
