/*
 * Keeps menu entries in a two-way tree. Each entry has either a parent entry or a menu, and that
 * holder lists it in items_. Both add methods detach the entry from its old holder first, so it
 * appears in one place. Destructors call beginDestroy, then unlink children without deleting them.
 * findShortCut searches the tree depth-first for the first matching entry.
 */
#include "platform/ui/menus.h"

#include <algorithm>

namespace korva::ui {

MenuItem::MenuItem(Component* owner, std::string name) : Component(owner, std::move(name)) {
  setClassName("TMenuItem");
}

MenuItem::~MenuItem() {
  beginDestroy();
  // Children outlive this entry; they only lose their back-pointer, which also makes their own
  // later remove calls here no-ops.
  for (MenuItem* item : items_) item->parentItem_ = nullptr;
  items_.clear();
  if (parentItem_) parentItem_->remove(*this);
  if (menu_) menu_->remove(*this);
}

void MenuItem::setCaption(std::string caption) {
  // Every setter returns early when the value is the same, so changed() fires only on real
  // changes.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  changed(Property::Caption);
}

void MenuItem::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed(Property::Enabled);
}

void MenuItem::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed(Property::Visible);
}

void MenuItem::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(Property::Checked);
}

void MenuItem::setShortCut(ShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  changed(Property::ShortCut);
}

void MenuItem::add(MenuItem& item) {
  if (item.parentItem_) item.parentItem_->remove(item);
  if (item.menu_) item.menu_->remove(item);
  item.parentItem_ = this;
  items_.push_back(&item);
  changed(Property::Items);
}

void MenuItem::remove(MenuItem& item) {
  if (item.parentItem_ != this) return;
  item.parentItem_ = nullptr;
  std::erase(items_, &item);
  // No Items notification is sent while this entry is itself being destroyed.
  if (!destroying()) changed(Property::Items);
}

Menu* MenuItem::menu() const {
  const MenuItem* item = this;
  while (item->parentItem_) item = item->parentItem_;
  return item->menu_;
}

void MenuItem::click() {
  if (!enabled_) return;
  if (onClick) onClick(*this);
}

Menu::Menu(Component* owner, std::string name) : Component(owner, std::move(name)) {
  setClassName("TMenu");
}

Menu::~Menu() {
  beginDestroy();
  for (MenuItem* item : items_) item->menu_ = nullptr;
  items_.clear();
}

void Menu::add(MenuItem& item) {
  if (item.parentItem_) item.parentItem_->remove(item);
  if (item.menu_) item.menu_->remove(item);
  item.menu_ = this;
  items_.push_back(&item);
  changed(Property::Items);
}

void Menu::remove(MenuItem& item) {
  if (item.menu_ != this) return;
  item.menu_ = nullptr;
  std::erase(items_, &item);
  if (!destroying()) changed(Property::Items);
}

namespace {
// Pre-order search: the first match wins and shadows later or deeper entries with the same
// shortcut. Hidden entries are skipped with their whole subtree, and disabled entries are neither
// matched nor searched into.
MenuItem* findIn(const std::vector<MenuItem*>& items, ShortCut shortCut) {
  for (MenuItem* item : items) {
    if (!item->visible()) continue;
    if (!item->shortCut().empty() && item->shortCut() == shortCut && item->enabled()) return item;
    if (item->enabled()) {
      if (MenuItem* inner = findIn(item->items(), shortCut)) return inner;
    }
  }
  return nullptr;
}
}  // namespace

MenuItem* Menu::findShortCut(ShortCut shortCut) const {
  if (shortCut.empty()) return nullptr;
  return findIn(items_, shortCut);
}

MainMenu::MainMenu(Component* owner, std::string name) : Menu(owner, std::move(name)) {
  setClassName("TMainMenu");
}

PopupMenu::PopupMenu(Component* owner, std::string name) : Menu(owner, std::move(name)) {
  setClassName("TPopupMenu");
}

}  // namespace korva::ui
