/*
 * Implements the visual tree of controls. Each control keeps a parent pointer, its children in
 * insertion order and a separate tab list; each setter stores a value only when it differs and
 * then reports a Property change to listeners. Enabled, visible and showing states are derived by
 * walking up the parent chain, stopping at the first Form. Focus is read from and given to the
 * form's active control, and the old form is told through controlGone whenever a control leaves it
 * by reparenting or destruction.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace korva::ui {

Control::Control(Component* owner, std::string name) : Component(owner, std::move(name)) {
  setClassName("TControl");
}

Control::~Control() {
  // Runs before the lists are cleared, so listeners hear Destroyed and owned children delete
  // themselves while this control is still whole; their removeChild calls then only erase them
  // from the lists.
  beginDestroy();
  // Children owned elsewhere stay alive without a parent.
  for (Control* child : controls_) child->parent_ = nullptr;
  controls_.clear();
  tabList_.clear();
  // form() walks parent_, so this must run before the parent is removed. A form being destroyed
  // finds itself here and is not told about itself.
  if (Form* f = form(); f && f != this) f->controlGone(this);
  if (parent_) parent_->removeChild(this);
}

void Control::setParent(Control* parent) {
  if (parent == parent_) return;
  if (parent == this) throw Error("Um controle não pode ser o seu próprio pai");
  // Walks up from the new parent; finding this control means the move would create a cycle, for
  // example a panel placed inside a group box it contains. Both checks throw before any state
  // changes.
  for (Control* p = parent; p; p = p->parent_) {
    if (p == this) throw Error("Um controle não pode estar dentro de si mesmo");
  }
  // The old form is taken before detaching because form() follows parent_. It is told the control
  // is gone even when the new parent is on the same form.
  Form* oldForm = form();
  if (parent_) parent_->removeChild(this);
  if (oldForm && oldForm != this) oldForm->controlGone(this);
  parent_ = parent;
  if (parent_) parent_->addChild(this);
  changed(Property::Parent);
}

void Control::addChild(Control* child) {
  controls_.push_back(child);
  tabList_.push_back(child);
  childAdded(child);
  changed(Property::Children);
}

void Control::removeChild(Control* child) {
  std::erase(controls_, child);
  std::erase(tabList_, child);
  // While this control is being destroyed, departing children only leave the lists; no hook or
  // change report reaches a half-destroyed parent.
  if (!destroying()) {
    childRemoved(child);
    changed(Property::Children);
  }
}

Form* Control::form() const {
  const Control* c = this;
  while (c) {
    // Asked for every control placed or freed: the cheap test first.
    if (c->isWindow()) {
      // A window that is not a Form does not end the walk; the search goes on to its parent.
      if (auto* f = dynamic_cast<const Form*>(c)) return const_cast<Form*>(f);
    }
    c = c->parent_;
  }
  return nullptr;
}

void Control::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed(Property::Caption);
}

void Control::setHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  changed(Property::Hint);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed(Property::Enabled);
}

void Control::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed(Property::Visible);
}

void Control::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  changed(Property::ReadOnly);
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->enabled_) return false;
  }
  return true;
}

namespace {
// A tab sheet is "visible" while its tab is shown; which page is active is another matter.
bool ownVisible(const Control* c) {
  if (auto* sheet = dynamic_cast<const TabSheet*>(c)) return sheet->tabVisible();
  return c->visible();
}
}  // namespace

bool Control::effectivelyVisible() const {
  // Stops at the first Form without testing it, so a control on a hidden form can still be
  // effectively visible.
  for (const Control* c = this; c && !dynamic_cast<const Form*>(c); c = c->parent_) {
    if (!ownVisible(c)) return false;
  }
  return true;
}

bool Control::showing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (auto* f = dynamic_cast<const Form*>(c)) return f->visible();
    if (!ownVisible(c)) return false;
    // A sheet that is not the active page hides everything on it. A sheet whose parent is not a
    // page control is judged only by its tab visibility.
    if (auto* sheet = dynamic_cast<const TabSheet*>(c)) {
      auto* pages = sheet->pageControl();
      if (pages && pages->activePage() != sheet) return false;
    }
  }
  // Reached only when no form lies above the control; a control that is not on a form never counts
  // as showing.
  return false;
}

void Control::setColor(Color color) {
  if (color == color_) return;
  color_ = color;
  changed(Property::Color);
}

void Control::setFontColor(Color color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  changed(Property::Font);
}

void Control::setFontBold(bool bold) {
  if (bold == fontBold_) return;
  fontBold_ = bold;
  changed(Property::Font);
}

void Control::setAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  changed(Property::Layout);
}

void Control::setAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  changed(Property::Layout);
}

void Control::setLayout(const LayoutHint& hint) {
  if (hint == layout_) return;
  layout_ = hint;
  changed(Property::Layout);
}

void Control::setArrange(Arrange arrange) {
  if (arrange == arrange_) return;
  arrange_ = arrange;
  changed(Property::Layout);
}

void Control::setSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  changed(Property::Layout);
}

int Control::tabOrder() const {
  // With no parent, the order is -1.
  if (!parent_) return -1;
  const auto& list = parent_->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Control::setTabOrder(int order) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  std::erase(list, this);
  // Clamped after removing this control. With three siblings including this one, the list holds
  // two others, so setTabOrder(10) clamps to 2 and places it last, and a negative order places it
  // first. TabOrder is reported even when the position is unchanged.
  const auto pos = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + pos, this);
  changed(Property::TabOrder);
}

void Control::setTabStop(bool on) {
  if (on == tabStop_) return;
  tabStop_ = on;
  changed(Property::TabOrder);
}

bool Control::canFocus() const {
  if (!acceptsFocus()) return false;
  const Form* f = form();
  // A control that is not on a form can never take the focus, and neither can one on a hidden or
  // disabled form.
  if (!f || !f->visible() || !f->enabled()) return false;
  return showing() && effectivelyEnabled();
}

bool Control::focused() const {
  const Form* f = form();
  // A form never counts as focused, even when it is its own active control.
  return f && f != this && f->activeControl() == this;
}

void Control::setFocus() {
  Form* f = form();
  // Throws before touching the form, so the current active control keeps the focus.
  if (!f || !canFocus()) throw Error("Não é possível focar uma janela desabilitada ou invisível");
  f->setActiveControl(this);
}

void Control::click() {
  if (onClick) onClick(*this);
}

bool Control::wantsKey(KeyCode) const {
  return false;
}

void Control::doEnter() {
  if (onEnter) onEnter(*this);
}

void Control::doExit() {
  if (onExit) onExit(*this);
}

// Base controls do nothing with keys that are left over after the handlers; editing and button
// controls override these.
void Control::defaultKeyDown(KeyCode&, ShiftState) {}
void Control::defaultKeyPress(char32_t&) {}

std::string stripAccelerators(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A lone '&' is dropped and marks the next character, and "&&" yields one '&'. A trailing '&'
    // is also dropped: "Grava&" -> "Grava".
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

}  // namespace korva::ui
