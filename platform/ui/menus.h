#pragma once

#include <string>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/control.h"
#include "platform/ui/keys.h"

namespace korva::ui {

class Menu;

// One menu entry; entries nest. A caption of "-" is a separator.
class MenuItem : public Component {
 public:
  MenuItem(Component* owner, std::string name = {});
  ~MenuItem() override;

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  ShortCut shortCut() const { return shortCut_; }
  void setShortCut(ShortCut shortCut);
  const std::string& hint() const { return hint_; }
  void setHint(std::string hint) { hint_ = std::move(hint); }
  bool isSeparator() const { return caption_ == "-"; }

  // Sub-entries in order. An entry can be in one place only.
  void add(MenuItem& item);
  void remove(MenuItem& item);
  const std::vector<MenuItem*>& items() const { return items_; }
  MenuItem* parentItem() const { return parentItem_; }
  Menu* menu() const;

  // Programmatic click (the handler runs; a disabled entry does nothing, as in the toolkit).
  void click();
  NotifyEvent onClick;

 private:
  friend class Menu;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  ShortCut shortCut_;
  std::vector<MenuItem*> items_;
  MenuItem* parentItem_ = nullptr;
  Menu* menu_ = nullptr;
};

// A menu: the root entries of a window's main menu or a pop-up (context) menu.
class Menu : public Component {
 public:
  Menu(Component* owner, std::string name = {});
  ~Menu() override;
  void add(MenuItem& item);
  void remove(MenuItem& item);
  const std::vector<MenuItem*>& items() const { return items_; }
  // The enabled, visible entry (at any depth) whose shortcut this is; nullptr when none.
  MenuItem* findShortCut(ShortCut shortCut) const;

 private:
  friend class MenuItem;
  std::vector<MenuItem*> items_;
};

class MainMenu : public Menu {
 public:
  MainMenu(Component* owner, std::string name = {});
};

class PopupMenu : public Menu {
 public:
  PopupMenu(Component* owner, std::string name = {});
};

}  // namespace korva::ui
