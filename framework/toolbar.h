#pragma once

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace korva::framework {

// The ERP's common toolbar strip: a white band 37 pixels high across the top of a window, a
// 5-pixel top margin, the tool bar itself and a line below it. Every framework window has one.
struct ToolbarStrip {
  ui::Panel* Panel_ToolBar = nullptr;
  ui::Panel* Panel_TopToolBar = nullptr;
  ui::ToolBar* ToolBar1 = nullptr;
  ui::Bevel* Bevel_Panel = nullptr;
};

// Builds the strip on `form` (owned by the form, docked at the top).
ToolbarStrip createToolbarStrip(ui::Form& form);

// A toolbar button: 70 x 26, flat, glyph above a bold navy caption, hint shown.
ui::SpeedButton& addToolButton(ui::ToolBar& bar, std::string name, std::string caption,
                               std::string hint, std::string glyph);

// A divider between groups of toolbar buttons.
ui::Bevel& addToolDivider(ui::ToolBar& bar, std::string name = {});

}  // namespace korva::framework
