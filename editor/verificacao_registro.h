#pragma once

// "Verificar" in the editor's toolbar (or Ctrl+K): runs every check of the save on the record
// as it stands, without stopping at the first, without asking and without writing, and lists
// every refusal with its message and the place of the setting it concerns. Enter or a double
// click on a row closes the window and goes to that setting.

#include <optional>
#include <string>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "parameters/validacao_gravacao.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

// A refusal with the setting it concerns, when a control of the editor shows it.
struct FalhaRegistro {
  parameters::FalhaVerificacao falha;
  std::optional<Configuracao> configuracao;
  // "tab › … › caption", or the check's name when no setting is known.
  std::string lugar;
};

// The refusals of the open record, each with its setting: the control the refusal would focus,
// else the check's column.
std::vector<FalhaRegistro> verificaRegistro(TF_ParametrosVendaDetalhe& editor);

class TF_VerificacaoRegistro : public ui::Form {
 public:
  static constexpr const char* kLegenda = "Verificar Registro";
  static constexpr const char* kNenhuma = "Nenhuma inconsistência encontrada.";

  TF_VerificacaoRegistro(ui::Component* owner, std::vector<FalhaRegistro> falhas);

  const std::vector<FalhaRegistro>& falhas() const { return falhas_; }
  // The refusal the user went to, after the window closed with OK.
  const FalhaRegistro* escolhida() const { return escolhida_; }

  ui::Panel* pnlResumo = nullptr;
  ui::Label* lblResumo = nullptr;
  // One row per refusal, "Falha1", "Falha2"...: the place as caption, the message as text.
  ui::DBPropertyGrid* grdFalhas = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnIrPara = nullptr;
  ui::Button* btnFechar = nullptr;

 private:
  void escolhe();

  std::vector<FalhaRegistro> falhas_;
  std::vector<ui::EditorRow*> linhas_;
  const FalhaRegistro* escolhida_ = nullptr;
};

// The toolbar button and menu entry of "Verificar" in the editor.
class VerificacaoRegistro {
 public:
  explicit VerificacaoRegistro(TF_ParametrosVendaDetalhe& editor);
  void Verifica();

  ui::SpeedButton& btnVerificar;
  ui::MenuItem& Verificar1;

 private:
  TF_ParametrosVendaDetalhe& editor_;
};

}  // namespace korva::editor
