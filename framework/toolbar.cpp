/*
 * Builds the white toolbar strip and the buttons that go on it. createToolbarStrip returns
 * pointers to the strip's four parts, all owned by the form, and addToolButton and addToolDivider
 * then add fixed-size controls to the strip's bar.
 */
#include "framework/toolbar.h"

namespace korva::framework {

namespace {
constexpr int kStripHeight = 37;
constexpr int kTopMargin = 5;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 26;
}  // namespace

ToolbarStrip createToolbarStrip(ui::Form& form) {
  ToolbarStrip strip;
  // Each part is owned by the form but parented to the strip's panel, so the form frees them while
  // the panel lays them out.
  auto& panel = ui::create<ui::Panel>(&form, "Panel_ToolBar");
  panel.setParent(&form);
  panel.setAlign(ui::Align::Top);
  panel.setColor(ui::Color::White);
  // Of the 37 pixels, the 5-pixel margin and the 26-pixel bar take 31, leaving 6 for the line
  // docked at the bottom.
  panel.setSize(0, kStripHeight);
  strip.Panel_ToolBar = &panel;

  auto& top = ui::create<ui::Panel>(&form, "Panel_TopToolBar");
  top.setParent(&panel);
  top.setAlign(ui::Align::Top);
  top.setColor(ui::Color::White);
  top.setSize(0, kTopMargin);
  strip.Panel_TopToolBar = &top;

  auto& bar = ui::create<ui::ToolBar>(&form, "ToolBar1");
  bar.setParent(&panel);
  bar.setAlign(ui::Align::Top);
  bar.setColor(ui::Color::White);
  bar.setSize(0, kButtonHeight);
  strip.ToolBar1 = &bar;

  auto& line = ui::create<ui::Bevel>(&form, "Bevel_Panel");
  line.setParent(&panel);
  line.setAlign(ui::Align::Bottom);
  strip.Bevel_Panel = &line;
  return strip;
}

ui::SpeedButton& addToolButton(ui::ToolBar& bar, std::string name, std::string caption,
                               std::string hint, std::string glyph) {
  // The bar's form owns the button when there is one, so the button goes with the form; a bar that
  // is not on a form owns the button itself.
  ui::Component* owner = bar.form() ? static_cast<ui::Component*>(bar.form()) : &bar;
  auto& button = ui::create<ui::SpeedButton>(owner, std::move(name));
  button.setParent(&bar);
  button.setCaption(std::move(caption));
  button.setHint(std::move(hint));
  button.setShowHint(true);
  button.setFlat(true);
  button.setGlyph(std::move(glyph));
  button.setFontBold(true);
  button.setFontColor(ui::Color::Navy);
  button.setSize(kButtonWidth, kButtonHeight);
  return button;
}

ui::Bevel& addToolDivider(ui::ToolBar& bar, std::string name) {
  ui::Component* owner = bar.form() ? static_cast<ui::Component*>(bar.form()) : &bar;
  auto& divider = ui::create<ui::Bevel>(owner, std::move(name));
  divider.setParent(&bar);
  // As tall as a button, so the row stays even; 8 pixels wide against a button's 70.
  divider.setSize(8, kButtonHeight);
  return divider;
}

}  // namespace korva::framework
