#pragma once

// Menus of the model as Qt menus (private to the renderer).

#include <QObject>
#include <QPoint>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui/component.h"

class QMenu;
class QMenuBar;

namespace korva::ui {
class Menu;
class MenuItem;
class PopupMenu;
}  // namespace korva::ui

namespace korva::qt {

// The main menu of a window, kept in step with the model's entries. Shortcuts are shown
// beside the captions; the keys themselves reach the model, which finds the entry.
class MenuBarView : public QObject {
 public:
  MenuBarView(QMenuBar& bar, ui::Menu& menu, QObject* parent);
  void rebuild();

 private:
  void watch(ui::Component& component);
  void scheduleRebuild();

  QMenuBar& bar_;
  ui::Menu* menu_;
  std::unordered_map<ui::Component*, ui::Subscription> watched_;
  std::unordered_set<const ui::MenuItem*> alive_;
  bool rebuildPending_ = false;
};

// Shows a pop-up menu at a screen position and runs the entry chosen.
void execPopupMenu(ui::PopupMenu& menu, const QPoint& globalPosition);

}  // namespace korva::qt
