/*
 * Sets up the frame every framework window shares and gives descendants helpers that place buttons
 * and dividers on ToolBar1 and fill popup menus. The toolbar strip is created in the constructor,
 * so the helpers work from any descendant constructor. Key presses reach the virtual FormKeyPress
 * through the form's key preview, and bindFilterEntries connects the filter menu entries to a
 * filter component when the window holds one.
 */
#include "framework/global_form.h"

#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/keys.h"

namespace korva::framework {

FilterComponent::FilterComponent(ui::Component* owner, std::string name)
    : ui::Component(owner, std::move(name)) {
  setClassName("TFilterComponent");
}

TCF_Global_FormXE::TCF_Global_FormXE(ui::Component* owner, std::string name)
    : ui::Form(owner, std::move(name)) {
  setClassName("TCF_Global_FormXE");
  setCaption("<Inserir um Título>");
  setBorderStyle(ui::BorderStyle::Single);
  setPosition(ui::FormPosition::ScreenCenter);
  // Key preview lets the form see Enter before the focused control, which FormKeyPress needs to
  // turn it into a move.
  setKeyPreview(true);
  const ToolbarStrip strip = createToolbarStrip(*this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  Bevel_Panel = strip.Bevel_Panel;
  // Goes through the virtual so that an override, such as the record editor's, handles every key.
  onKeyPress = [this](ui::Component& sender, char32_t& key) { FormKeyPress(sender, key); };
}

void TCF_Global_FormXE::SetFlagKey(db::Query& dataset, const std::vector<std::string>& Keys) {
  for (const auto& field : dataset.fields()) {
    for (const auto& key : Keys) {
      if (field->name() == key) {
        field->setProviderFlags(db::ProviderFlags::all());
      } else {
        field->setInWhere(false);
      }
    }
  }
}

void TCF_Global_FormXE::SetFlagField(db::Query& dataset, const std::vector<std::string>& Field,
                                     db::ProviderFlags Flags) {
  db::setProviderFlags(dataset, Field, Flags);
}

void TCF_Global_FormXE::FormKeyPress(ui::Component&, char32_t& key) {
  // The memo flag is false here; the record editor's override is the one that keeps Enter in a
  // memo as a line break.
  enterActsAsTab(key, /*memoKeepsEnter=*/false);
}

ui::SpeedButton& TCF_Global_FormXE::addToolButton(std::string name, std::string caption,
                                                  std::string hint, std::string glyph) {
  return framework::addToolButton(*ToolBar1, std::move(name), std::move(caption), std::move(hint),
                                  std::move(glyph));
}

ui::Bevel& TCF_Global_FormXE::addToolDivider(std::string name) {
  return framework::addToolDivider(*ToolBar1, std::move(name));
}

ui::MenuItem& TCF_Global_FormXE::addMenuItem(ui::PopupMenu& menu, std::string name,
                                             std::string caption, std::string shortCut) {
  // The item is owned by the window and appended to the given menu after its caption and shortcut
  // are set.
  auto& item = ui::create<ui::MenuItem>(this, std::move(name));
  item.setCaption(std::move(caption));
  // An empty shortcut, as for a "-" separator, leaves the item without one; text that does not
  // parse throws, naming it.
  if (!shortCut.empty()) {
    const auto parsed = ui::parseShortCut(shortCut);
    if (!parsed) throw Error("Tecla de atalho desconhecida: " + shortCut);
    item.setShortCut(*parsed);
  }
  menu.add(item);
  return item;
}

void TCF_Global_FormXE::bindFilterEntries(ui::MenuItem& localizar, ui::MenuItem& limparFiltro) {
  // Only the first filter component found is used; the handlers check for a missing onFind or
  // onClear, so an unset action does nothing.
  for (ui::Component* component : components()) {
    auto* filter = dynamic_cast<FilterComponent*>(component);
    if (!filter) continue;
    localizar.onClick = [filter](ui::Component& sender) {
      if (filter->onFind) filter->onFind(sender);
    };
    limparFiltro.onClick = [filter](ui::Component& sender) {
      if (filter->onClear) filter->onClear(sender);
    };
    localizar.setVisible(true);
    limparFiltro.setVisible(true);
    return;
  }
  localizar.setVisible(false);
  limparFiltro.setVisible(false);
}

}  // namespace korva::framework
