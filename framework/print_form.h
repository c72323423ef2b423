#pragma once

#include <string>

#include "framework/toolbar.h"
#include "platform/ui/form.h"

namespace korva::framework {

// Base of report-style dialogs: the toolbar strip with "&Visualiza" and "&Imprime", whose
// actions the descendant gives in EventoVisualizaFilho and EventoImprimeFilho (or puts on the
// buttons and then calls FormCreate). The buttons run them guarded: a report action never
// starts while another one is running.
class TF_Print_FormXE : public ui::Form {
 public:
  explicit TF_Print_FormXE(ui::Component* owner, std::string name = {});

  ui::Panel* Panel_ToolBar = nullptr;
  ui::Panel* Panel_TopToolBar = nullptr;
  ui::ToolBar* ToolBar1 = nullptr;
  ui::Bevel* Bevel_Panel = nullptr;
  ui::SpeedButton* B_Visualiza = nullptr;
  ui::SpeedButton* B_Imprime = nullptr;
  ui::SpeedButton* B_Exportar = nullptr;
  ui::SpeedButton* B_Envia = nullptr;
  ui::SpeedButton* B_Sair = nullptr;
  ui::Bevel* ToolButton1 = nullptr;

  ui::NotifyEvent EventoVisualizaFilho;
  ui::NotifyEvent EventoImprimeFilho;
  // A report action is running.
  bool BotaoClicado = false;

  // Keeps click actions a descendant put on "&Visualiza"/"&Imprime" as the kept actions and
  // gives both buttons the guarded action. Runs at construction; a descendant that assigns the
  // buttons' click handlers directly calls it again at the end of its own construction.
  void FormCreate();

  virtual void B_SairClick(ui::Component& sender);
  // Enter: next column in a classic grid, a line break in a memo, else the next control.
  virtual void FormKeyPress(ui::Component& sender, char32_t& key);

 private:
  struct GuardedAction;
  void runGuarded(ui::Component& sender, ui::NotifyEvent action);
};

}  // namespace korva::framework
