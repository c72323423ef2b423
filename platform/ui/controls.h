#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace korva::ui {

// ---- containers -------------------------------------------------------------------------

class Panel : public Control {
 public:
  Panel(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
};

class GroupBox : public Control {
 public:
  GroupBox(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
};

// A strip of flat speed buttons (and separators) across a window.
class ToolBar : public Control {
 public:
  ToolBar(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
};

// A divider line (also the separator of a tool bar).
class Bevel : public Control {
 public:
  Bevel(Component* owner, std::string name = {});
};

// ---- text -------------------------------------------------------------------------------

class Label : public Control {
 public:
  Label(Component* owner, std::string name = {});
  // The control that a click on the label (or its accelerator) focuses.
  Control* focusControl() const { return focusControl_; }
  void setFocusControl(Control* control) { focusControl_ = control; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

 private:
  Control* focusControl_ = nullptr;
  bool wordWrap_ = false;
};

enum class CharCase { Normal, Upper, Lower };

// Single-line text box. Typing goes through key press (handlers may drop characters) and
// fires the change handler after each change of the text.
class Edit : public Control {
 public:
  Edit(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  void setText(std::string text) override;

  int maxLength() const { return maxLength_; }
  void setMaxLength(int length) { maxLength_ = length; }
  CharCase charCase() const { return charCase_; }
  void setCharCase(CharCase c) { charCase_ = c; }
  // Non-zero: the text is shown as this character repeated (secrets are never shown).
  char32_t passwordChar() const { return passwordChar_; }
  void setPasswordChar(char32_t c);
  // True after the user changed the text since it was last set by the program.
  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }
  // The text shown to a person (masked when there is a password character).
  std::string displayText() const;

  void selectAll() { selectedAll_ = true; }
  bool allSelected() const { return selectedAll_; }

  // The caret, a byte offset into the text (at its end until set), and the selection after it.
  std::size_t selStart() const;
  void setSelStart(std::size_t start);
  std::size_t selLength() const;
  void setSelLength(std::size_t length);
  // Replaces the selection with `text` as typing does (a data-aware edit writes its record)
  // and puts the caret after it.
  void setSelText(std::string_view text);

  void defaultKeyPress(char32_t& key) override;

 protected:
  // Applies a typed character to the text; returns false when it was refused.
  virtual bool insertChar(char32_t key);
  // The text after the user changed it; data-aware edits also mark their record modified.
  virtual void userChangedText(std::string text);
  bool selectedAll_ = false;

 private:
  std::optional<std::size_t> selStart_;
  std::size_t selLength_ = 0;
  int maxLength_ = 0;
  CharCase charCase_ = CharCase::Normal;
  char32_t passwordChar_ = 0;
  bool modified_ = false;
};

// Text box with an edit mask ("!90:00;1;_"): typed characters fill the mask's positions.
class MaskEdit : public Edit {
 public:
  MaskEdit(Component* owner, std::string name = {});
  const std::string& editMask() const { return editMask_; }
  void setEditMask(std::string mask);
  // The text with blanks for unfilled positions and literals kept or dropped by the mask.
  void setText(std::string text) override;

 protected:
  bool insertChar(char32_t key) override;

 private:
  std::string editMask_;
  std::string typed_;  // characters typed since the text was selected
};

// Multi-line text box; lines are joined with CR LF as the toolkit does. Enter makes a new
// line unless wantReturns is off.
class Memo : public Edit {
 public:
  Memo(Component* owner, std::string name = {});
  bool wantReturns() const { return wantReturns_; }
  void setWantReturns(bool on) { wantReturns_ = on; }
  bool wantTabs() const { return wantTabs_; }
  void setWantTabs(bool on) { wantTabs_ = on; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on) { wordWrap_ = on; }
  std::vector<std::string> lines() const;
  void setLines(const std::vector<std::string>& lines);
  bool wantsKey(KeyCode key) const override;

 protected:
  bool insertChar(char32_t key) override;

 private:
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
};

// ---- choices ----------------------------------------------------------------------------

enum class CheckState { Unchecked, Checked, Grayed };

// Changing the state, by the user or by the program, runs the click handler (as the
// toolkit does); programmatic changes that keep the state run nothing.
class CheckBox : public Control {
 public:
  CheckBox(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  bool checked() const { return state_ == CheckState::Checked; }
  void setChecked(bool checked) { setState(checked ? CheckState::Checked : CheckState::Unchecked); }
  CheckState state() const { return state_; }
  virtual void setState(CheckState state);
  bool allowGrayed() const { return allowGrayed_; }
  void setAllowGrayed(bool on) { allowGrayed_ = on; }
  // Caption on the left of the box.
  bool captionLeft() const { return captionLeft_; }
  void setCaptionLeft(bool on);
  // What a click by the user does: the next state.
  virtual void toggle();
  void defaultKeyPress(char32_t& key) override;

 private:
  CheckState state_ = CheckState::Unchecked;
  bool allowGrayed_ = false;
  bool captionLeft_ = false;
};

// Radio buttons with the same parent exclude each other.
class RadioButton : public Control {
 public:
  RadioButton(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  bool checked() const { return checked_; }
  void setChecked(bool checked);

 private:
  bool checked_ = false;
};

// A group of radio buttons built from item captions. Changing the item index runs the click
// handler, also when the program changes it.
class RadioGroup : public Control {
 public:
  RadioGroup(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  int itemIndex() const { return itemIndex_; }
  virtual void setItemIndex(int index);
  int columns() const { return columns_; }
  void setColumns(int columns);
  // Index of the item with this caption (accelerators ignored); -1 when none.
  int indexOf(std::string_view caption) const;
  // The user clicked item `index`.
  virtual void userSelect(int index);

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

enum class ComboStyle { DropDown, DropDownList };

// Drop-down list. The change handler runs when the user changes the text or the selection,
// not when the program sets them (as in the toolkit).
class ComboBox : public Control {
 public:
  ComboBox(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  void addItem(std::string item);
  void clearItems();
  int itemIndex() const { return itemIndex_; }
  void setItemIndex(int index);
  void setText(std::string text) override;
  ComboStyle style() const { return style_; }
  void setStyle(ComboStyle style) { style_ = style; }
  int indexOf(std::string_view caption) const;
  bool wantsKey(KeyCode key) const override;

  // The user picked an item from the list (change, select, close-up handlers run).
  virtual void userSelect(int index);

  NotifyEvent onSelect;
  NotifyEvent onCloseUp;
  NotifyEvent onDropDown;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  ComboStyle style_ = ComboStyle::DropDown;
};

// ---- buttons ----------------------------------------------------------------------------

class Button : public Control {
 public:
  Button(Component* owner, std::string name = {});
  bool acceptsFocus() const override { return true; }
  // A non-None result closes a modal form with that result when the button is clicked.
  ModalResult modalResult() const { return modalResult_; }
  void setModalResult(ModalResult result) { modalResult_ = result; }
  // Enter on the form presses the default button, Esc the cancel button.
  bool isDefault() const { return default_; }
  void setDefault(bool on) { default_ = on; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool on) { cancel_ = on; }
  void click() override;
  void defaultKeyPress(char32_t& key) override;

 private:
  ModalResult modalResult_ = ModalResult::None;
  bool default_ = false;
  bool cancel_ = false;
};

// A flat tool-bar button; it never takes the focus.
class SpeedButton : public Control {
 public:
  SpeedButton(Component* owner, std::string name = {});
  bool flat() const { return flat_; }
  void setFlat(bool on) { flat_ = on; }
  // Name of the image shown above the caption; the renderer maps it to an icon.
  const std::string& glyph() const { return glyph_; }
  void setGlyph(std::string glyph);

 private:
  bool flat_ = true;
  std::string glyph_;
};

// ---- pages ------------------------------------------------------------------------------

class PageControl;

// One page of a page control; its parent is the page control.
class TabSheet : public Control {
 public:
  TabSheet(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
  PageControl* pageControl() const;
  // Whether its tab is shown in the page control.
  bool tabVisible() const { return tabVisible_; }
  void setTabVisible(bool on);
  int pageIndex() const;

 private:
  bool tabVisible_ = true;
};

// Pages with tabs. The change handlers run when the user picks a tab, not when the program
// sets the active page (as in the toolkit).
class PageControl : public Control {
 public:
  PageControl(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
  bool acceptsFocus() const override { return true; }
  std::vector<TabSheet*> pages() const;
  TabSheet* activePage() const { return activePage_; }
  void setActivePage(TabSheet* page);
  int activePageIndex() const;
  void setActivePageIndex(int index);
  // The page whose tab caption matches (accelerators ignored); nullptr when none.
  TabSheet* pageByCaption(std::string_view caption) const;
  // The user picks a page: the changing handler may refuse, then the change handler runs.
  void userSelectPage(TabSheet& page);

  std::function<void(Component& sender, bool& allowChange)> onChanging;

 private:
  friend class TabSheet;
  void childAdded(Control* child) override;
  void childRemoved(Control* child) override;
  TabSheet* activePage_ = nullptr;
};

// A strip of tabs without pages; the program shows what belongs to the selected tab.
class TabControl : public Control {
 public:
  TabControl(Component* owner, std::string name = {});
  bool isContainer() const override { return true; }
  bool acceptsFocus() const override { return true; }
  const std::vector<std::string>& tabs() const { return tabs_; }
  void setTabs(std::vector<std::string> tabs);
  void insertTab(int index, std::string caption);
  void clearTabs();
  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int index);
  int indexOf(std::string_view caption) const;
  void userSelectTab(int index);

  std::function<void(Component& sender, bool& allowChange)> onChanging;

 private:
  std::vector<std::string> tabs_;
  int tabIndex_ = -1;
};

}  // namespace korva::ui
