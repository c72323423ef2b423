/*
 * Mirrors the model's main menu into a QMenuBar and shows pop-up menus as modal QMenus.
 * MenuBarView subscribes through watch to the menu and to every entry, and any change, destruction
 * included, only schedules a rebuild on the event loop. The rebuild clears the bar, walks the
 * entry tree again, drops the subscriptions of components no longer in it and recreates every
 * action. Each action checks an Alive predicate before it clicks its model entry through
 * userAction, so an entry reported as destroyed is not clicked.
 */
#include "platform/qt/menu_views.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/qt/view.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"

namespace korva::qt {

namespace {

QString actionText(const ui::MenuItem& item) {
  QString text = toQt(item.caption());
  // A tab in a menu entry's text puts the rest in the shortcut column.
  if (!item.shortCut().empty()) text += QLatin1Char('\t') + toQt(ui::shortCutText(item.shortCut()));
  return text;
}

using Alive = std::function<bool(const ui::MenuItem*)>;

void addEntries(QMenu& menu, const std::vector<ui::MenuItem*>& items, const Alive& alive);

// Hidden entries are left out entirely; an entry with sub-entries becomes a submenu, and its own
// click is not connected.
void addEntry(QMenu& menu, ui::MenuItem& item, const Alive& alive) {
  if (!item.visible()) return;
  if (item.isSeparator()) {
    menu.addSeparator();
    return;
  }
  if (!item.items().empty()) {
    QMenu* sub = menu.addMenu(toQt(item.caption()));
    sub->setEnabled(item.enabled());
    addEntries(*sub, item.items(), alive);
    return;
  }
  QAction* action = menu.addAction(actionText(item));
  action->setEnabled(item.enabled());
  // Only checked entries are made checkable, so an unchecked entry shows no check mark.
  action->setCheckable(item.checked());
  action->setChecked(item.checked());
  action->setToolTip(toQt(item.hint()));
  ui::MenuItem* target = &item;
  // With the action as context, the connection ends with the action; the entry pointer is checked
  // through `alive` at click time.
  QObject::connect(action, &QAction::triggered, action, [target, alive] {
    if (!alive(target)) return;
    userAction([&] { return ui::input::click(*target); });
  });
}

void addEntries(QMenu& menu, const std::vector<ui::MenuItem*>& items, const Alive& alive) {
  for (ui::MenuItem* item : items) addEntry(menu, *item, alive);
}

}  // namespace

MenuBarView::MenuBarView(QMenuBar& bar, ui::Menu& menu, QObject* parent)
    : QObject(parent), bar_(bar), menu_(&menu) {
  rebuild();
}

void MenuBarView::watch(ui::Component& component) {
  // At most one subscription per component.
  if (watched_.count(&component)) return;
  watched_.emplace(&component, component.subscribe([this](ui::Component& c, ui::Property p) {
    if (p == ui::Property::Destroyed) {
      // When the menu itself goes, the next rebuild leaves the bar empty.
      if (&c == menu_) menu_ = nullptr;
      alive_.erase(dynamic_cast<const ui::MenuItem*>(&c));
    }
    scheduleRebuild();
  }));
}

void MenuBarView::scheduleRebuild() {
  // Later, from the event loop: the entry being clicked may be what changes the menu, and
  // neither its action nor the subscription telling us may go while they are in use.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  // The pending flag folds any number of changes in one event-loop turn into a single rebuild;
  // with `this` as context the call is dropped if the view goes first.
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void MenuBarView::rebuild() {
  // Cleared first, so changes made during the rebuild can schedule another one.
  rebuildPending_ = false;
  bar_.clear();
  alive_.clear();
  // Collects every component still in the tree; watched_ entries outside it are erased below.
  std::unordered_set<ui::Component*> present;
  if (menu_) {
    present.insert(menu_);
    watch(*menu_);
    std::function<void(const std::vector<ui::MenuItem*>&)> walk =
        [&](const std::vector<ui::MenuItem*>& items) {
          for (ui::MenuItem* item : items) {
            present.insert(item);
            alive_.insert(item);
            watch(*item);
            walk(item->items());
          }
        };
    walk(menu_->items());
  }
  for (auto it = watched_.begin(); it != watched_.end();) {
    it = present.count(it->first) ? std::next(it) : watched_.erase(it);
  }
  if (!menu_) return;
  // Reads alive_ when clicked, not when the action is made.
  const Alive alive = [this](const ui::MenuItem* item) { return alive_.count(item) != 0; };
  for (ui::MenuItem* item : menu_->items()) {
    if (!item->visible()) continue;
    if (item->items().empty()) {
      // A top-level entry without sub-entries acts on a click, as in the toolkit.
      QAction* action = bar_.addAction(toQt(item->caption()));
      action->setEnabled(item->enabled());
      QObject::connect(action, &QAction::triggered, action, [item, alive] {
        if (alive(item)) userAction([&] { return ui::input::click(*item); });
      });
      continue;
    }
    QMenu* menu = bar_.addMenu(toQt(item->caption()));
    menu->setEnabled(item->enabled());
    addEntries(*menu, item->items(), alive);
  }
}

void execPopupMenu(ui::PopupMenu& popup, const QPoint& globalPosition) {
  QMenu menu;
  // The entries cannot go while the menu is open (it is modal); a flag guards the rest.
  auto open = std::make_shared<bool>(true);
  ui::Subscription guard = popup.subscribe([open](ui::Component&, ui::Property p) {
    if (p == ui::Property::Destroyed) *open = false;
  });
  // All entries share the one flag, so the pop-up's destruction stops every handler.
  addEntries(menu, popup.items(), [open](const ui::MenuItem*) { return *open; });
  // An empty menu is not shown.
  if (menu.isEmpty()) return;
  menu.exec(globalPosition);
}

}  // namespace korva::qt
