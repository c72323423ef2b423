#pragma once

// Finding a setting by its caption: a search box in the editor's toolbar (Enter, or the
// "Localizar" button, or Ctrl+F anywhere in the editor) opens "Localizar Configuração", which
// lists the settings whose caption holds every word typed, case and accents ignored, with their
// place. Enter or a double click on a result closes the window and goes to the setting.

#include <string>
#include <string_view>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

// The settings of `catalogo` whose caption holds every word of `texto` (case and accents
// ignored), in catalogue order; none for a blank text.
std::vector<Configuracao> buscaConfiguracoes(const std::vector<Configuracao>& catalogo,
                                             std::string_view texto);

// The search window over the settings of an open editor.
class TF_BuscaConfiguracao : public ui::Form {
 public:
  static constexpr const char* kLegenda = "Localizar Configuração";
  static constexpr const char* kNenhuma = "Nenhuma configuração encontrada.";
  static constexpr const char* kDesabilitada = " (desabilitada)";
  static constexpr const char* kOculta = " (oculta)";

  TF_BuscaConfiguracao(ui::Component* owner, std::vector<Configuracao> catalogo);

  // The results of the text now in the search box.
  const std::vector<Configuracao>& resultados() const { return resultados_; }
  // The result the user went to, after the window closed with OK.
  const Configuracao* escolhida() const { return escolhida_; }

  ui::Panel* pnlBusca = nullptr;
  ui::Edit* edtTextoBusca = nullptr;
  ui::Label* lblResultado = nullptr;
  // One row per result, "Resultado1", "Resultado2"...: the caption, and the place as its text.
  ui::DBPropertyGrid* grdResultados = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnIrPara = nullptr;
  ui::Button* btnCancelar = nullptr;

 private:
  void atualiza();
  void escolhe();

  std::vector<Configuracao> catalogo_;
  std::vector<Configuracao> resultados_;
  std::vector<ui::EditorRow*> linhas_;
  const Configuracao* escolhida_ = nullptr;
};

// The search of the editor: the box and the "Localizar" button in its toolbar and the Ctrl+F
// entry of its menu, created with the editor.
class BuscaConfiguracao {
 public:
  explicit BuscaConfiguracao(TF_ParametrosVendaDetalhe& editor);

  // Opens the search window with `texto` in its box; goes to the setting chosen there.
  void Localiza(std::string texto);

  ui::Edit& edtBuscaConfiguracao;
  ui::SpeedButton& btnBuscaConfiguracao;
  ui::MenuItem& LocalizarConfiguracao1;

 private:
  TF_ParametrosVendaDetalhe& editor_;
};

}  // namespace korva::editor
