#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/keys.h"

namespace korva::ui {

class Form;
class PopupMenu;

// Named colours; system colours follow the platform's theme when rendered.
enum class Color {
  Default,     // the control kind's normal colour
  Window,      // enabled input controls
  ButtonFace,  // disabled input controls, panels
  Menu,        // a few disabled controls
  InfoBackground,
  White,
  Black,
  Navy,
  Gray,
  MedGray,
  GrayText,
  Red,
  Blue,
  Green,
  Yellow,
};

// Where a control docks inside its parent; docked controls are placed before the others.
enum class Align { None, Top, Bottom, Left, Right, Client };

// How a container places its undocked children: one line after another, or all on one line.
enum class Arrange { Rows, Line };

// Readable-layout hints instead of pixel positions.
struct LayoutHint {
  bool sameLine = false;  // in a Rows container: on the line of the previous child
  int widthChars = 0;     // preferred width in average characters; 0: the kind's default
  int heightLines = 0;    // preferred height in text lines (memos, grids); 0: the default
  bool stretch = false;   // takes the free width of its line
  friend bool operator==(const LayoutHint&, const LayoutHint&) = default;
};

enum class TextAlignment { Left, Right, Center };

// How a modal window ended (the toolkit's values, so that Yes is 6 and No is 7).
enum class ModalResult {
  None = 0,
  OK = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  All = 8,
  NoToAll = 9,
  YesToAll = 10,
};

using NotifyEvent = std::function<void(Component& sender)>;
// A handler may set `key` to 0 so that nobody else sees it.
using KeyEvent = std::function<void(Component& sender, KeyCode& key, ShiftState shift)>;
// A handler may set `key` to 0 (the character is not typed).
using KeyPressEvent = std::function<void(Component& sender, char32_t& key)>;

// A visual element: a parent, state, focus and events. Controls that accept children
// (forms, panels, group boxes, tab sheets, tool bars) are containers.
class Control : public Component {
 public:
  Control(Component* owner, std::string name = {});
  ~Control() override;

  // Visual parent; the control is shown inside it. Changing it moves the control.
  Control* parent() const { return parent_; }
  void setParent(Control* parent);
  // Visual children in insertion order.
  const std::vector<Control*>& controls() const { return controls_; }
  // True for kinds that can hold children.
  virtual bool isContainer() const { return false; }

  // The form the control lives on (itself for a form); nullptr when not placed on one.
  Form* form() const;

  // Caption and text are one property, as in the toolkit.
  const std::string& caption() const { return text_; }
  void setCaption(std::string text) { setText(std::move(text)); }
  const std::string& text() const { return text_; }
  virtual void setText(std::string text);

  const std::string& hint() const { return hint_; }
  void setHint(std::string hint);
  bool showHint() const { return showHint_; }
  void setShowHint(bool on) { showHint_ = on; }

  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  virtual void setVisible(bool visible);
  bool readOnly() const { return readOnly_; }
  virtual void setReadOnly(bool readOnly);

  // Enabled and every parent enabled (what a person sees).
  bool effectivelyEnabled() const;
  // Visible and every parent visible; a tab sheet counts as visible when its tab is shown,
  // whichever page is active. The form itself is not considered.
  bool effectivelyVisible() const;
  // Effectively visible, on the active page of every page control above it, and its form
  // showing: what a person can see right now.
  bool showing() const;

  Color color() const { return color_; }
  void setColor(Color color);
  Color fontColor() const { return fontColor_; }
  void setFontColor(Color color);
  bool fontBold() const { return fontBold_; }
  void setFontBold(bool bold);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);

  Align align() const { return align_; }
  void setAlign(Align align);
  const LayoutHint& layout() const { return layout_; }
  void setLayout(const LayoutHint& hint);
  // Containers: how undocked children are placed.
  Arrange arrange() const { return arrange_; }
  void setArrange(Arrange arrange);
  // Design size in pixels, a hint only (0: unknown).
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int width, int height);

  // Focus and tab order. The tab order is the position among the parent's children (in
  // insertion order until changed). Controls that never take the focus (labels, speed
  // buttons, panels) return false from canFocus regardless of state.
  int tabOrder() const;
  void setTabOrder(int order);
  // Children in tab order.
  const std::vector<Control*>& tabList() const { return tabList_; }
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool on);
  virtual bool acceptsFocus() const { return false; }
  // Accepts the focus, is showing, and it and its parents are enabled.
  bool canFocus() const;
  bool focused() const;
  // Gives the focus to the control (exit and enter handlers run); throws korva::Error
  // "Não é possível focar uma janela desabilitada ou invisível" when it cannot take it.
  void setFocus();

  PopupMenu* popupMenu() const { return popupMenu_; }
  void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

  // Programmatic click: runs the click behaviour and handler as the toolkit's Click does.
  virtual void click();

  // Keys this control handles itself, so the window does not treat them as dialog keys
  // (Tab moves on, Enter presses the default button, Esc the cancel button).
  virtual bool wantsKey(KeyCode key) const;

  NotifyEvent onClick;
  NotifyEvent onDblClick;
  NotifyEvent onChange;
  NotifyEvent onEnter;
  NotifyEvent onExit;
  KeyEvent onKeyDown;
  KeyEvent onKeyUp;
  KeyPressEvent onKeyPress;

  // Hooks the form calls while moving the focus and delivering keys. Data-aware controls
  // write their text into the field on exit before the exit handler runs.
  virtual void doEnter();
  virtual void doExit();
  // Default handling after the handlers saw the key (it was not zeroed).
  virtual void defaultKeyDown(KeyCode& key, ShiftState shift);
  virtual void defaultKeyPress(char32_t& key);

 protected:
  void addChild(Control* child);
  void removeChild(Control* child);
  // A visual child arrived or left (page controls track their pages).
  virtual void childAdded(Control* child) { (void)child; }
  virtual void childRemoved(Control* child) { (void)child; }

 private:
  Control* parent_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<Control*> tabList_;  // children in tab order
  std::string text_;
  std::string hint_;
  bool showHint_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool readOnly_ = false;
  Color color_ = Color::Default;
  Color fontColor_ = Color::Default;
  bool fontBold_ = false;
  TextAlignment alignment_ = TextAlignment::Left;
  Align align_ = Align::None;
  LayoutHint layout_;
  Arrange arrange_ = Arrange::Rows;
  int width_ = 0;
  int height_ = 0;
  bool tabStop_ = true;
  PopupMenu* popupMenu_ = nullptr;
};

// Removes the '&' accelerator markers of a caption ("&Grava" -> "Grava", "&&" -> "&").
std::string stripAccelerators(std::string_view caption);

}  // namespace korva::ui
