/*
 * Implements component ownership and change notification. A component registers with its owner
 * when constructed, and the owner deletes its owned components newest first when it goes.
 * Listeners live in shared slots: the component holds each slot strongly and the Subscription
 * holds it weakly, so either side may be destroyed first. A reset subscription only marks its slot
 * inactive, and the component erases inactive slots after its next notification. beginDestroy
 * sends Destroyed and frees owned components, so derived destructors call it before tearing down
 * their own state.
 */
#include "platform/ui/component.h"

#include <algorithm>
#include <cctype>

namespace korva::ui {

struct Subscription::Slot {
  ChangeListener listener;
  bool active = true;
};

// The moved-from subscription is emptied, so its destructor cannot deactivate the listener that
// this one now holds.
Subscription::Subscription(Subscription&& other) noexcept : slot_(std::move(other.slot_)) {
  other.slot_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    slot_ = std::move(other.slot_);
    other.slot_.reset();
  }
  return *this;
}

Subscription::~Subscription() {
  reset();
}

// Deactivates instead of erasing, because the component may be partway through a notification with
// this slot in its snapshot; changed() erases inactive slots afterwards. If the component is gone,
// lock fails and only the weak pointer is cleared.
void Subscription::reset() {
  if (auto slot = slot_.lock()) {
    slot->active = false;
    slot->listener = nullptr;
  }
  slot_.reset();
}

namespace {
// std::equal over two ranges returns false when the lengths differ, so "Edit1" never matches
// "Edit"; bytes are compared after std::tolower.
bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}
}  // namespace

Component::Component(Component* owner, std::string name) : name_(std::move(name)), owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

Component::~Component() {
  beginDestroy();
  if (owner_) owner_->removeComponent(this);
}

void Component::beginDestroy() {
  if (destroying_) return;
  destroying_ = true;
  changed(Property::Destroyed);
  for (auto& slot : listeners_) {
    slot->active = false;
    slot->listener = nullptr;
  }
  listeners_.clear();
  // Later components may refer to earlier ones, so they go first.
  while (!components_.empty()) {
    Component* last = components_.back();
    components_.pop_back();
    // Clearing owner_ first keeps the child's destructor from calling removeComponent on the
    // vector this loop is already popping.
    last->owner_ = nullptr;
    delete last;
  }
}

void Component::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  changed(Property::Name);
}

Component* Component::findComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Component* c : components_) {
    if (sameName(c->name_, name)) return c;
  }
  return nullptr;
}

Component* Component::findComponentDeep(std::string_view name) const {
  if (name.empty()) return nullptr;
  // Breadth-first: each level is checked before anything it owns. A window can be matched itself,
  // but its own components are not searched.
  std::vector<const Component*> level{this};
  while (!level.empty()) {
    std::vector<const Component*> next;
    for (const Component* owner : level) {
      for (Component* c : owner->components_) {
        if (sameName(c->name_, name)) return c;
        if (!c->isWindow()) next.push_back(c);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

Subscription Component::subscribe(ChangeListener listener) {
  auto slot = std::make_shared<Subscription::Slot>();
  slot->listener = std::move(listener);
  listeners_.push_back(slot);
  return Subscription(slot);
}

void Component::changed(Property property) {
  if (listeners_.empty()) return;
  // A listener may subscribe or unsubscribe while being told; work on a snapshot.
  auto snapshot = listeners_;
  for (auto& slot : snapshot) {
    if (slot->active && slot->listener) slot->listener(*this, property);
  }
  // Slots deactivated during this round, by a listener or by a subscription's reset, are erased
  // only now, after the loop has finished.
  std::erase_if(listeners_, [](const auto& slot) { return !slot->active; });
}

void Component::removeComponent(Component* component) {
  std::erase(components_, component);
}

}  // namespace korva::ui
