#pragma once

// The settings of the parameter editor as a person finds them: each caption tied to the control
// that holds the value, where it sits (tab, sub-tab, group, property-grid category) and which
// column of the record it shows. Read from the presentation model of an open editor, so a tab
// is covered by declaring its controls the usual way: captions of labels tied to their control,
// check boxes, radio groups and radio buttons, property-grid rows, grid column titles and the
// tabs themselves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

// What kind of place in the editor a setting is.
enum class TipoConfiguracao {
  Campo,        // a control captioned by its label, or a check box, radio group or button
  LinhaGrade,   // a row of a vertical property grid
  ColunaGrade,  // a column title of a grid (a child table's column)
  Aba,          // a tab or sub-tab
};

struct Configuracao {
  std::string legenda;     // the caption the user reads ("Modalidade de Frete Padrão")
  std::string lugar;       // tab › sub-tab › … › caption
  ui::Control* controle;   // the control to focus (the property grid for a grid row)
  std::string linhaGrade;  // the property-grid row's name, empty otherwise
  std::string coluna;      // the bound column of korva_ven.parametros, empty when none
  bool habilitado;         // enabled and on an enabled chain of parents
  TipoConfiguracao tipo = TipoConfiguracao::Campo;
  bool visivel = true;  // shown (and every parent shown), whichever page is active
};

// The separator of the parts of a place.
inline constexpr std::string_view kSeparadorLugar = " \u203A ";

// Every setting of the editor, in tab order.
std::vector<Configuracao> catalogoConfiguracoes(TF_ParametrosVendaDetalhe& editor);
// The setting bound to a column of the record (not case sensitive), nullopt when no control
// shows it.
std::optional<Configuracao> configuracaoDaColuna(TF_ParametrosVendaDetalhe& editor,
                                                 std::string_view coluna);
// Makes the setting's tab and sub-tabs active and gives its control the focus (selects the
// property-grid row). Tabs are picked as the user picks them, so their change handlers run; a
// control that cannot take the focus (hidden, disabled) is shown but not focused.
void vaiParaConfiguracao(TF_ParametrosVendaDetalhe& editor, const Configuracao& configuracao);

}  // namespace korva::editor
