/*
 * Implements the concrete controls on top of Control: containers, labels, edits and memos, check
 * and radio buttons, radio groups, combo boxes, buttons, page controls and tab controls. Setters
 * called from code report a Property change only when a value differs. The user* methods and the
 * default key handlers act as a person would: they mark edits as modified and run the drop-down,
 * change, select, changing and close-up handlers in order. Several setters run the click handler
 * even when called from code. Caption lookups ignore '&' markers, so "&Grava" is found by "Grava".
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/form.h"
#include "platform/ui/utf8.h"

namespace korva::ui {

namespace {
// Accepts an exact match or a match once the '&' markers are stripped from both sides; the first
// match wins, and the result is -1 when nothing matches.
int indexOfCaption(const std::vector<std::string>& items, std::string_view caption) {
  const std::string wanted = stripAccelerators(caption);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == caption || stripAccelerators(items[i]) == wanted) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

// ---- containers ---------------------------------------------------------------------------

Panel::Panel(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TPanel");
}

GroupBox::GroupBox(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TGroupBox");
}

ToolBar::ToolBar(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TToolBar");
  // Tool bars dock at the top and place their children on one line unless these are changed
  // afterwards.
  setAlign(Align::Top);
  setArrange(Arrange::Line);
}

Bevel::Bevel(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TBevel");
}

// ---- text ---------------------------------------------------------------------------------

Label::Label(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TLabel");
}

void Label::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  changed(Property::Layout);
}

Edit::Edit(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TEdit");
  setColor(Color::Window);
}

void Edit::setText(std::string text) {
  // An unchanged text neither notifies listeners nor runs onChange.
  if (text == this->text()) return;
  Control::setText(std::move(text));
  // The toolkit's edits report every change of their text, typed or set.
  if (onChange) onChange(*this);
}

void Edit::setPasswordChar(char32_t c) {
  if (c == passwordChar_) return;
  passwordChar_ = c;
  changed(Property::Caption);
}

std::string Edit::displayText() const {
  if (!passwordChar_) return text();
  std::string out;
  // Without a password character the real text is shown. With one, the shown text repeats it once
  // for each unit counted by utf8::length.
  for (std::size_t i = 0, n = utf8::length(text()); i < n; ++i) utf8::append(out, passwordChar_);
  return out;
}

void Edit::defaultKeyPress(char32_t& key) {
  if (key == 0) return;
  // Only printable characters, Backspace, Return and Tab count as typing; other control characters
  // pass on untouched. A read-only edit swallows typing by zeroing the key.
  const bool typed = key >= U' ' || key == keys::Back || key == keys::Return || key == keys::Tab;
  if (!typed) return;
  if (readOnly()) {
    key = 0;
    return;
  }
  if (key == keys::Back) {
    // With everything selected, Backspace clears the text; otherwise it removes the last
    // character. It always works at the end of the text, whatever the selection start.
    std::string t = selectedAll_ ? std::string() : text();
    if (!selectedAll_) utf8::popBack(t);
    selectedAll_ = false;
    userChangedText(std::move(t));
    key = 0;
    return;
  }
  // A refused character, such as a control character or one over the length limit, is zeroed so
  // that nothing else sees it.
  if (!insertChar(key)) key = 0;
}

bool Edit::insertChar(char32_t key) {
  if (key < U' ') return false;
  std::string c = utf8::encode(key);
  if (charCase_ == CharCase::Upper) c = upperCase(c);
  if (charCase_ == CharCase::Lower) c = lowerCase(c);
  std::string t = selectedAll_ ? std::string() : text();
  // The limit is checked against the text that would be kept. With maxLength 3 and text "abc", 'd'
  // is refused unless everything is selected, in which case the text becomes "d". A maxLength of 0
  // means no limit.
  if (maxLength_ > 0 && utf8::length(t) >= static_cast<std::size_t>(maxLength_)) return false;
  t += c;
  selectedAll_ = false;
  userChangedText(std::move(t));
  return true;
}

std::size_t Edit::selStart() const {
  // With no position set, the caret is at the end. A stored position beyond a text that has since
  // been shortened is clamped to the end.
  return std::min(selStart_.value_or(text().size()), text().size());
}

void Edit::setSelStart(std::size_t start) {
  selStart_ = std::min(start, text().size());
  selLength_ = 0;
}

std::size_t Edit::selLength() const {
  // Clamped so that the selection never runs past the end: text "abcde", start 3 and length 10
  // give a length of 2.
  return std::min(selLength_, text().size() - selStart());
}

void Edit::setSelLength(std::size_t length) {
  selLength_ = length;
}

void Edit::setSelText(std::string_view inserted) {
  const std::size_t start = selStart();
  std::string novo = text();
  novo.replace(start, selLength(), inserted);
  userChangedText(std::move(novo));
  // A refused change (a record that cannot be edited) leaves the caret where it was.
  if (text().compare(start, inserted.size(), inserted) == 0) setSelStart(start + inserted.size());
}

// modified_ is set before setText, so onChange handlers, which run inside setText, already see the
// edit as changed by a person.
void Edit::userChangedText(std::string text) {
  modified_ = true;
  setText(std::move(text));
}

MaskEdit::MaskEdit(Component* owner, std::string name) : Edit(owner, std::move(name)) {
  setClassName("TMaskEdit");
}

void MaskEdit::setEditMask(std::string mask) {
  editMask_ = std::move(mask);
  // A new mask discards the characters typed so far, which were checked against the old mask.
  typed_.clear();
}

void MaskEdit::setText(std::string text) {
  Edit::setText(std::move(text));
}

// The raw typed characters are kept in typed_, separate from the shown text. Each key is checked
// by the mask against what has been typed, appended, and then the whole typed sequence is rendered
// through the mask into the text. With everything selected, typing starts over. With no mask, the
// edit behaves as a plain edit.
bool MaskEdit::insertChar(char32_t key) {
  const EditMask mask(editMask_);
  if (mask.empty()) return Edit::insertChar(key);
  std::u32string typed = selectedAll_ ? std::u32string() : utf8::decode(typed_);
  if (!mask.accepts(typed, key)) return false;
  typed += key;
  typed_.clear();
  for (char32_t c : typed) utf8::append(typed_, c);
  selectedAll_ = false;
  userChangedText(mask.apply(typed));
  return true;
}

Memo::Memo(Component* owner, std::string name) : Edit(owner, std::move(name)) {
  setClassName("TMemo");
}

std::vector<std::string> Memo::lines() const {
  std::vector<std::string> out;
  const std::string& t = text();
  std::size_t start = 0;
  // The <= condition visits an empty text or a text ending in '\n' once. A final empty piece is
  // dropped and a trailing '\r' is stripped, so "a\r\nb\r\n" gives "a" and "b", "" gives no lines,
  // and "a\n\nb" keeps its empty middle line.
  while (start <= t.size()) {
    const auto lf = t.find('\n', start);
    std::string line = t.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lf == std::string::npos) {
      if (!line.empty()) out.push_back(std::move(line));
      break;
    }
    out.push_back(std::move(line));
    start = lf + 1;
  }
  return out;
}

void Memo::setLines(const std::vector<std::string>& lines) {
  std::string t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Joins the lines with CR LF and no trailing break, so lines() returns the same list whenever
    // the last line is not empty.
    if (i) t += "\r\n";
    t += lines[i];
  }
  setText(std::move(t));
}

bool Memo::wantsKey(KeyCode key) const {
  switch (key) {
    case keys::Return:
      return wantReturns_;
    case keys::Tab:
      return wantTabs_;
    // Arrow keys always stay with the memo. Return and Tab stay only when the memo wants them;
    // otherwise the window treats them as dialog keys.
    case keys::Left:
    case keys::Right:
    case keys::Up:
    case keys::Down:
      return true;
    default:
      return false;
  }
}

bool Memo::insertChar(char32_t key) {
  // Return and Tab arrive here as typed keys. When the memo does not want them they are refused,
  // and Edit::defaultKeyPress then zeroes them.
  if (key == keys::Return) {
    if (!wantReturns_) return false;
    std::string t = selectedAll_ ? std::string() : text();
    t += "\r\n";
    selectedAll_ = false;
    userChangedText(std::move(t));
    return true;
  }
  if (key == keys::Tab) {
    if (!wantTabs_) return false;
    std::string t = selectedAll_ ? std::string() : text();
    t += '\t';
    selectedAll_ = false;
    userChangedText(std::move(t));
    return true;
  }
  return Edit::insertChar(key);
}

// ---- choices ------------------------------------------------------------------------------

CheckBox::CheckBox(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TCheckBox");
}

void CheckBox::setState(CheckState state) {
  if (state == state_) return;
  state_ = state;
  changed(Property::Checked);
  // The toolkit runs the click handler whenever the state changes, also from code.
  click();
}

void CheckBox::setCaptionLeft(bool on) {
  if (on == captionLeft_) return;
  captionLeft_ = on;
  changed(Property::Layout);
}

void CheckBox::toggle() {
  // With grayed allowed the cycle is Unchecked -> Grayed -> Checked -> Unchecked; otherwise it
  // alternates between Unchecked and Checked. Each step goes through setState, so the click
  // handler runs every time.
  switch (state_) {
    case CheckState::Unchecked:
      setState(allowGrayed_ ? CheckState::Grayed : CheckState::Checked);
      break;
    case CheckState::Checked:
      setState(CheckState::Unchecked);
      break;
    case CheckState::Grayed:
      setState(CheckState::Checked);
      break;
  }
}

void CheckBox::defaultKeyPress(char32_t& key) {
  if (key == U' ') {
    key = 0;
    toggle();
  }
}

RadioButton::RadioButton(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TRadioButton");
}

void RadioButton::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(Property::Checked);
  if (!checked_) return;
  // Checking a button unchecks any checked RadioButton sibling under the same parent. Those
  // siblings get a Checked notification but no click; unchecking a button from code runs no click
  // either.
  if (Control* p = parent()) {
    for (Control* sibling : p->controls()) {
      auto* other = dynamic_cast<RadioButton*>(sibling);
      if (other && other != this && other->checked_) {
        other->checked_ = false;
        other->changed(Property::Checked);
      }
    }
  }
  click();
}

RadioGroup::RadioGroup(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TRadioGroup");
}

void RadioGroup::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // A selection past the end of the new list becomes -1 without an ItemIndex notification. A lower
  // index is kept even if its caption has changed.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  changed(Property::Items);
}

void RadioGroup::setItemIndex(int index) {
  // Any out-of-range index, negative or too large, means no selection: setItemIndex(7) on three
  // items gives -1, and click runs only for a real item.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  changed(Property::ItemIndex);
  // As in the toolkit: checking a button of the group runs the click handler, from code too.
  if (index >= 0) click();
}

void RadioGroup::setColumns(int columns) {
  // A radio group always has at least one column.
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  changed(Property::Layout);
}

int RadioGroup::indexOf(std::string_view caption) const {
  return indexOfCaption(items_, caption);
}

void RadioGroup::userSelect(int index) {
  setItemIndex(index);
}

ComboBox::ComboBox(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TComboBox");
  setColor(Color::Window);
}

void ComboBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  changed(Property::Items);
}

void ComboBox::addItem(std::string item) {
  items_.push_back(std::move(item));
  changed(Property::Items);
}

void ComboBox::clearItems() {
  items_.clear();
  itemIndex_ = -1;
  changed(Property::Items);
  // Goes straight to the base setter, since the index is already -1 and matching the empty text
  // against the items would serve no purpose.
  Control::setText({});
}

void ComboBox::setItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  changed(Property::ItemIndex);
  // The text follows the selected item. It bypasses ComboBox::setText, which would search the
  // items again.
  Control::setText(index >= 0 ? items_[index] : std::string());
}

void ComboBox::setText(std::string text) {
  // Text set from code selects the first item with exactly that caption, or clears the selection
  // when none matches. No onChange runs on this path.
  const auto it = std::find(items_.begin(), items_.end(), text);
  const int index = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  if (index != itemIndex_) {
    itemIndex_ = index;
    changed(Property::ItemIndex);
  }
  Control::setText(std::move(text));
}

int ComboBox::indexOf(std::string_view caption) const {
  return indexOfCaption(items_, caption);
}

bool ComboBox::wantsKey(KeyCode key) const {
  return key == keys::Up || key == keys::Down;
}

void ComboBox::userSelect(int index) {
  // Models a pick from the list: drop-down first, then onChange only if the index actually moved,
  // then select and close-up, which run even when the same item is picked again.
  if (onDropDown) onDropDown(*this);
  const bool changedIndex = index != itemIndex_;
  setItemIndex(index);
  if (changedIndex && onChange) onChange(*this);
  if (onSelect) onSelect(*this);
  if (onCloseUp) onCloseUp(*this);
}

// ---- buttons ------------------------------------------------------------------------------

Button::Button(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TButton");
}

void Button::click() {
  // The toolkit sets the form's modal result before the click handler runs.
  if (modalResult_ != ModalResult::None) {
    if (Form* f = form()) f->setModalResult(modalResult_);
  }
  Control::click();
}

void Button::defaultKeyPress(char32_t& key) {
  // Space and Return press the button and are consumed.
  if (key == U' ' || key == keys::Return) {
    key = 0;
    click();
  }
}

SpeedButton::SpeedButton(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TSpeedButton");
}

void SpeedButton::setGlyph(std::string glyph) {
  if (glyph == glyph_) return;
  glyph_ = std::move(glyph);
  changed(Property::Caption);
}

// ---- pages --------------------------------------------------------------------------------

TabSheet::TabSheet(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TTabSheet");
}

PageControl* TabSheet::pageControl() const {
  return dynamic_cast<PageControl*>(parent());
}

void TabSheet::setTabVisible(bool on) {
  if (on == tabVisible_) return;
  tabVisible_ = on;
  changed(Property::Visible);
  // The page control's tabs depend on which sheets show a tab, so the page control also reports
  // Items.
  if (auto* pages = pageControl()) pages->changed(Property::Items);
}

int TabSheet::pageIndex() const {
  auto* pages = pageControl();
  if (!pages) return -1;
  // Only TabSheet children are counted, so other controls on a page control do not shift page
  // indexes.
  const auto list = pages->pages();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

PageControl::PageControl(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TPageControl");
}

std::vector<TabSheet*> PageControl::pages() const {
  std::vector<TabSheet*> out;
  for (Control* c : controls()) {
    if (auto* sheet = dynamic_cast<TabSheet*>(c)) out.push_back(sheet);
  }
  return out;
}

void PageControl::setActivePage(TabSheet* page) {
  // A sheet that belongs to another page control is ignored; nullptr clears the active page.
  if (page && page->pageControl() != this) return;
  if (page == activePage_) return;
  activePage_ = page;
  changed(Property::ActivePage);
}

int PageControl::activePageIndex() const {
  return activePage_ ? activePage_->pageIndex() : -1;
}

void PageControl::setActivePageIndex(int index) {
  const auto list = pages();
  setActivePage(index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr);
}

TabSheet* PageControl::pageByCaption(std::string_view caption) const {
  const std::string wanted = stripAccelerators(caption);
  for (TabSheet* sheet : pages()) {
    if (sheet->caption() == caption || stripAccelerators(sheet->caption()) == wanted) return sheet;
  }
  return nullptr;
}

void PageControl::userSelectPage(TabSheet& page) {
  // A person's pick: onChanging may veto it by clearing allow, and onChange runs only after the
  // page was set. Picking the active page does nothing.
  if (&page == activePage_) return;
  bool allow = true;
  if (onChanging) onChanging(*this, allow);
  if (!allow) return;
  setActivePage(&page);
  if (onChange) onChange(*this);
}

void PageControl::childAdded(Control* child) {
  // The first page becomes the active one, as a designed page control shows its first tab.
  if (!activePage_) {
    if (auto* sheet = dynamic_cast<TabSheet*>(child)) {
      activePage_ = sheet;
      changed(Property::ActivePage);
    }
  }
  changed(Property::Items);
}

void PageControl::childRemoved(Control* child) {
  // When the active page leaves, the first remaining page becomes active, or none when no pages
  // remain.
  if (child == activePage_) {
    const auto list = pages();
    activePage_ = list.empty() ? nullptr : list.front();
    changed(Property::ActivePage);
  }
  changed(Property::Items);
}

TabControl::TabControl(Component* owner, std::string name) : Control(owner, std::move(name)) {
  setClassName("TTabControl");
}

void TabControl::setTabs(std::vector<std::string> tabs) {
  tabs_ = std::move(tabs);
  changed(Property::Items);
  // The current tab is kept but clamped into the new list: index 4 with three new tabs becomes 2,
  // -1 with a non-empty list becomes 0, and an empty list gives -1.
  const int index =
      tabs_.empty() ? -1 : std::clamp(tabIndex_, 0, static_cast<int>(tabs_.size()) - 1);
  if (index != tabIndex_) {
    tabIndex_ = index;
    changed(Property::ItemIndex);
  }
}

void TabControl::insertTab(int index, std::string caption) {
  index = std::clamp(index, 0, static_cast<int>(tabs_.size()));
  tabs_.insert(tabs_.begin() + index, std::move(caption));
  changed(Property::Items);
  // With no current tab, the first tab becomes current. Inserting at or before the current tab
  // shifts the index so the same caption stays current: current 1, insert at 0 -> current 2.
  if (tabIndex_ < 0) {
    tabIndex_ = 0;
    changed(Property::ItemIndex);
  } else if (index <= tabIndex_) {
    ++tabIndex_;
    changed(Property::ItemIndex);
  }
}

void TabControl::clearTabs() {
  tabs_.clear();
  changed(Property::Items);
  if (tabIndex_ != -1) {
    tabIndex_ = -1;
    changed(Property::ItemIndex);
  }
}

void TabControl::setTabIndex(int index) {
  // Out-of-range indexes mean no tab is selected.
  if (index < -1 || index >= static_cast<int>(tabs_.size())) index = -1;
  if (index == tabIndex_) return;
  tabIndex_ = index;
  changed(Property::ItemIndex);
}

int TabControl::indexOf(std::string_view caption) const {
  return indexOfCaption(tabs_, caption);
}

void TabControl::userSelectTab(int index) {
  // Picking the current tab does nothing. Otherwise onChanging can veto the pick, and onChange
  // runs only after the index was set.
  if (index == tabIndex_) return;
  bool allow = true;
  if (onChanging) onChanging(*this, allow);
  if (!allow) return;
  setTabIndex(index);
  if (onChange) onChange(*this);
}

}  // namespace korva::ui
