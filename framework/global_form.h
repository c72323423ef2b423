#pragma once

#include <string>
#include <vector>

#include "framework/toolbar.h"
#include "platform/db/field.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

namespace korva::db {
class Query;
}

namespace korva::framework {

// A filter bar a window may hold: its find and clear actions become the window's "Localizar"
// and "Limpar Filtro" menu entries. No window of this module holds one.
class FilterComponent : public ui::Component {
 public:
  explicit FilterComponent(ui::Component* owner, std::string name = {});
  ui::NotifyEvent onFind;
  ui::NotifyEvent onClear;
};

// Base of every framework window: fixed border, centred, the toolbar strip, and Enter acting as
// Tab (the window sees keys before its controls).
class TCF_Global_FormXE : public ui::Form {
 public:
  explicit TCF_Global_FormXE(ui::Component* owner, std::string name = {});

  ui::Panel* Panel_ToolBar = nullptr;
  ui::Panel* Panel_TopToolBar = nullptr;
  ui::ToolBar* ToolBar1 = nullptr;
  ui::Bevel* Bevel_Panel = nullptr;

  // Rows are found by the key columns alone: for every column and every name in `Keys`, the
  // column with that exact name gets in-update, in-where and in-key; any other loses in-where.
  static void SetFlagKey(db::Query& dataset, const std::vector<std::string>& Keys);
  // Gives each named column exactly `Flags` and makes it not required (the empty set keeps
  // read-only description columns out of every write). An unknown name is an error.
  static void SetFlagField(db::Query& dataset, const std::vector<std::string>& Field,
                           db::ProviderFlags Flags);

  // Enter: next column in a classic grid (wrapping), else the next control in tab order.
  virtual void FormKeyPress(ui::Component& sender, char32_t& key);

 protected:
  ui::SpeedButton& addToolButton(std::string name, std::string caption, std::string hint,
                                 std::string glyph);
  ui::Bevel& addToolDivider(std::string name = {});
  ui::MenuItem& addMenuItem(ui::PopupMenu& menu, std::string name, std::string caption,
                            std::string shortCut = {});
  // Binds "Localizar"/"Limpar Filtro" to the first filter component among the window's
  // components, or hides both when there is none. Runs at creation; a descendant that adds a
  // filter component calls it again afterwards.
  void bindFilterEntries(ui::MenuItem& localizar, ui::MenuItem& limparFiltro);
};

}  // namespace korva::framework
