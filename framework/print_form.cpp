/*
 * Builds the report dialog's toolbar and sends the "&Visualiza" and "&Imprime" clicks through one
 * guard. FormCreate moves each button's own click handler into EventoVisualizaFilho or
 * EventoImprimeFilho and puts a GuardedAction in its place. A click then calls runGuarded, which
 * runs the kept handler only while BotaoClicado is clear.
 */
#include "framework/print_form.h"

namespace korva::framework {

// The click action FormCreate installs; recognisable so that a second FormCreate keeps it.
struct TF_Print_FormXE::GuardedAction {
  TF_Print_FormXE* form;
  ui::NotifyEvent TF_Print_FormXE::*kept;
  // The kept event is read through the member pointer at each click, so a handler assigned to
  // EventoVisualizaFilho after FormCreate still runs.
  void operator()(ui::Component& sender) const { form->runGuarded(sender, form->*kept); }
};

TF_Print_FormXE::TF_Print_FormXE(ui::Component* owner, std::string name)
    : ui::Form(owner, std::move(name)) {
  setClassName("TF_Print_FormXE");
  setCaption("Relatorio");
  setBorderStyle(ui::BorderStyle::Single);
  setPosition(ui::FormPosition::ScreenCenter);
  setKeyPreview(true);

  const ToolbarStrip strip = createToolbarStrip(*this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  Bevel_Panel = strip.Bevel_Panel;
  B_Visualiza = &addToolButton(*ToolBar1, "B_Visualiza", "&Visualiza",
                               "Exibir o relatório em vídeo", "visualiza");
  B_Imprime = &addToolButton(*ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório", "imprime");
  B_Exportar = &addToolButton(*ToolBar1, "B_Exportar", "E&xportar", "Exportar", "exportar");
  B_Exportar->setVisible(false);
  B_Envia = &addToolButton(*ToolBar1, "B_Envia", "&Envia", "Enviar E-mail", "envia");
  B_Envia->setVisible(false);
  B_Sair = &addToolButton(*ToolBar1, "B_Sair", "&Sair", "Fechar a janela", "sair");
  B_Sair->onClick = [this](ui::Component& sender) { B_SairClick(sender); };
  ToolButton1 = &addToolDivider(*ToolBar1, "ToolButton1");

  onKeyPress = [this](ui::Component& sender, char32_t& key) { FormKeyPress(sender, key); };
  FormCreate();
}

void TF_Print_FormXE::FormCreate() {
  auto guard = [this](ui::SpeedButton& button, ui::NotifyEvent TF_Print_FormXE::*kept) {
    // A handler that is already a GuardedAction is not kept, so a second FormCreate neither wraps
    // the guard in itself nor overwrites the kept action; an empty onClick leaves the kept action
    // as it was.
    if (button.onClick && !button.onClick.target<GuardedAction>()) {
      this->*kept = std::move(button.onClick);
    }
    button.onClick = GuardedAction{this, kept};
  };
  guard(*B_Visualiza, &TF_Print_FormXE::EventoVisualizaFilho);
  guard(*B_Imprime, &TF_Print_FormXE::EventoImprimeFilho);
  BotaoClicado = false;
}

void TF_Print_FormXE::runGuarded(ui::Component& sender, ui::NotifyEvent action) {
  // Whatever is being typed is stored before the report reads it.
  setActiveControl(nullptr);
  if (BotaoClicado) return;
  BotaoClicado = true;
  // The destructor clears the flag whether the action returns or throws, so a failed report does
  // not leave both buttons dead.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{BotaoClicado};
  if (action) action(sender);
}

void TF_Print_FormXE::B_SairClick(ui::Component&) {
  close();
}

void TF_Print_FormXE::FormKeyPress(ui::Component&, char32_t& key) {
  enterActsAsTab(key, /*memoKeepsEnter=*/true);
}

}  // namespace korva::framework
