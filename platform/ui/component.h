#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

class Component;

// What changed on a component; a renderer keeps its widget in step by listening to these.
enum class Property {
  Name,
  Caption,  // caption or text (one property, as in the toolkit)
  Hint,
  Enabled,
  Visible,
  ReadOnly,
  Color,
  Font,  // font colour, bold
  TabOrder,
  Focus,     // a form's active control changed
  Layout,    // align, arrangement, size hints
  Parent,    // the visual parent changed
  Children,  // a visual child was added or removed
  Checked,
  Items,  // item captions of lists, radio groups, combos, tab strips, menus
  ItemIndex,
  ActivePage,
  ShortCut,
  Data,  // the rows or cells a grid shows
  CurrentRow,
  CurrentColumn,
  Columns,   // column set or column properties of a grid
  Expanded,  // category rows of a property grid
  Shown,     // a form was shown or hidden
  ModalResult,
  Cursor,
  Destroyed,  // sent once, from the destructor: drop every reference to the component
};

using ChangeListener = std::function<void(Component& component, Property property)>;

// Removes its listener when destroyed. Move-only; safe to outlive the component.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription();
  void reset();

 private:
  friend class Component;
  struct Slot;
  Subscription(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
  std::weak_ptr<Slot> slot_;
};

// A named object of a window. The owner frees what it owns (the most recently created
// first, so that later components may refer to earlier ones while they go); components
// are kept and enumerable in creation order, as the record editor's lock walks them.
class Component {
 public:
  explicit Component(Component* owner, std::string name = {});
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The class name as the toolkit reports it ("TSpeedButton", "TDBGrid", "TF_ParametrosVenda").
  const std::string& className() const { return className_; }

  const std::string& name() const { return name_; }
  void setName(std::string name);

  Component* owner() const { return owner_; }
  // Owned components in creation order.
  const std::vector<Component*>& components() const { return components_; }
  // A directly owned component by name (not case sensitive); nullptr when none.
  Component* findComponent(std::string_view name) const;
  // Searches owned components, then what they own, level by level in creation order; it
  // does not look inside owned windows (a window's sub-dialogs have names of their own).
  Component* findComponentDeep(std::string_view name) const;
  // A window: its components are named within it.
  virtual bool isWindow() const { return false; }

  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }

  // Property-change listeners; notified synchronously, in subscription order.
  [[nodiscard]] Subscription subscribe(ChangeListener listener);

  // True once the destructor runs (the toolkit's csDestroying).
  bool destroying() const { return destroying_; }

 protected:
  // Concrete classes set their toolkit class name in their constructor; the most derived wins.
  void setClassName(std::string name) { className_ = std::move(name); }
  void changed(Property property);
  // Marks the component as going, tells listeners (Destroyed) and frees what it owns; runs
  // once. Destructors of classes whose state owned components may touch call it first.
  void beginDestroy();

 private:
  void removeComponent(Component* component);

  std::string className_ = "TComponent";
  std::string name_;
  Component* owner_ = nullptr;
  std::vector<Component*> components_;
  std::int64_t tag_ = 0;
  bool destroying_ = false;
  std::vector<std::shared_ptr<Subscription::Slot>> listeners_;
};

// Creates a component of type T owned by `owner` (which frees it) and returns it.
template <class T, class... Args>
T& create(Component* owner, Args&&... args) {
  return *new T(owner, std::forward<Args>(args)...);
}

}  // namespace korva::ui
