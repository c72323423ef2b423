/*
 * Performs user actions on components as a person at the keyboard would: focusing, typing,
 * clicking, sending keys, choosing items, picking pages and rows, and closing windows. Each public
 * function first checks, through frontForm and requireUsable, that the target sits on the shown
 * window in front and is visible, on the active page and enabled. Otherwise it throws
 * ActionRefused naming the target. The change itself runs through the application's runUserAction,
 * whose result each function returns. Grid rows and columns are reached by focusing their grid and
 * then the cell. The focus moves before clicks and typing, so a focus handler can stop the action,
 * and the function then returns false.
 */
#include "platform/ui/input.h"

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"
#include "platform/ui/utf8.h"

namespace korva::ui::input {

namespace {

// The message starts with the component's name, or with its class name when it has none; a control
// named SaveButton gives "SaveButton is disabled".
[[noreturn]] void refuse(const Component& c, const std::string& why) {
  throw ActionRefused((c.name().empty() ? c.className() : c.name()) + " " + why);
}

// The window a component lives on: its form, or the form that owns it (menus, rows, columns).
Form* formOf(const Component& c) {
  // A control placed on a form answers directly. Columns and rows go through their view or grid,
  // and anything else, such as a menu item, walks up its owners to the first Form.
  if (auto* control = dynamic_cast<const Control*>(&c)) {
    if (Form* f = control->form()) return f;
  }
  if (auto* column = dynamic_cast<const TableColumn*>(&c); column && column->view()) {
    return column->view()->form();
  }
  if (auto* row = dynamic_cast<const PropertyRow*>(&c); row && row->grid())
    return row->grid()->form();
  for (Component* o = c.owner(); o; o = o->owner()) {
    if (auto* f = dynamic_cast<Form*>(o)) return f;
  }
  return nullptr;
}

// The three checks run in order, so a hidden window is reported before whether it is in front. The
// form is returned for callers that deliver keys to it.
Form& frontForm(const Component& c) {
  Form* f = formOf(c);
  if (!f) refuse(c, "is not on a window");
  if (!f->visible()) refuse(c, "is on a window that is not shown");
  if (Application::instance().activeForm() != f) refuse(c, "is not on the window in front");
  return *f;
}

// Checks run in the order visible, on the active page, enabled; the first one that fails names the
// reason.
void requireUsable(const Control& c) {
  if (!c.effectivelyVisible()) refuse(c, "is hidden");
  if (!c.showing()) refuse(c, "is on a page that is not active");
  if (!c.effectivelyEnabled()) refuse(c, "is disabled");
}

// Every state change goes through here so the application handles it as one user action; its bool
// is what the public functions return.
bool run(const std::function<void()>& action) {
  return Application::instance().runUserAction(action);
}

// Gives the focus as a click does; false when the focus could not move (an exit handler
// refused, or the control ended up elsewhere).
bool takeFocus(Control& c) {
  // A control that already has the focus returns true without calling setFocus again.
  if (c.focused()) return true;
  if (!c.canFocus()) refuse(c, "cannot take the focus");
  // Checking focused() after the action catches a handler that moved the focus elsewhere, and not
  // only one that refused.
  if (!run([&] { c.setFocus(); })) return false;
  return c.focused();
}

// Only property-grid rows and table-view columns have a grid; any other component is refused.
Control& gridOf(const Component& c) {
  if (auto* row = dynamic_cast<const PropertyRow*>(&c)) {
    if (!row->grid()) refuse(c, "is not in a grid");
    return *row->grid();
  }
  if (auto* column = dynamic_cast<const TableColumn*>(&c)) {
    if (!column->view()) refuse(c, "is not in a grid");
    return *column->view();
  }
  refuse(c, "is not a grid row or column");
}

// Rows and columns: the grid must be usable and take the focus, the row or column visible.
bool focusCell(Component& target) {
  // The grid, not the cell, must be on the front window and usable; then the row or column itself
  // must be visible.
  Control& grid = gridOf(target);
  frontForm(grid);
  requireUsable(grid);
  if (auto* row = dynamic_cast<PropertyRow*>(&target); row && !row->effectivelyVisible()) {
    refuse(target, "is hidden");
  }
  if (auto* column = dynamic_cast<TableColumn*>(&target); column && !column->visible()) {
    refuse(target, "is hidden");
  }
  if (!takeFocus(grid)) return false;
  // When the focused cell moves, a row's grid is treated as a DBPropertyGrid and a column's view
  // as a DBTableView.
  if (auto* row = dynamic_cast<PropertyRow*>(&target)) {
    static_cast<DBPropertyGrid&>(grid).setFocusedRow(row);
  } else if (auto* column = dynamic_cast<TableColumn*>(&target)) {
    static_cast<DBTableView&>(grid).setFocusedColumn(column);
  }
  return true;
}

EditorRow& editableRow(Component& target) {
  // The reference dynamic_cast throws std::bad_cast for a target that is no EditorRow; each caller
  // reaches this only after finding the target to be a row.
  auto& row = dynamic_cast<EditorRow&>(target);
  if (!row.editing()) refuse(target, "is not editable");
  if (row.readOnly()) refuse(target, "is read-only");
  return row;
}

// The view, the column and the view's read-only flag must all allow editing; each caller reaches
// this only after finding the target to be a TableColumn.
TableColumn& editableColumn(Component& target) {
  auto& column = dynamic_cast<TableColumn&>(target);
  auto& view = *column.view();
  if (!view.editing() || !column.editing() || view.readOnly()) refuse(target, "is not editable");
  return column;
}

}  // namespace

bool focus(Control& control) {
  frontForm(control);
  requireUsable(control);
  return takeFocus(control);
}

// Rows and columns are checked as editable before focusCell, so a read-only cell is refused
// without moving the focus.
bool type(Component& target, std::string_view text) {
  if (dynamic_cast<EditorRow*>(&target)) {
    auto& row = editableRow(target);
    if (!focusCell(target)) return false;
    return run([&] { row.grid()->editRow(row, text); });
  }
  if (dynamic_cast<TableColumn*>(&target)) {
    auto& column = editableColumn(target);
    if (!focusCell(target)) return false;
    return run([&] { column.view()->editCell(column, text); });
  }
  auto* control = dynamic_cast<Control*>(&target);
  if (!control) refuse(target, "cannot be typed into");
  Form& form = frontForm(*control);
  requireUsable(*control);

  // A lookup combo and a drop-down-list combo can only pick an existing item, so typing into them
  // means choosing, and choose refuses an unknown text.
  if (auto* lookup = dynamic_cast<DBLookupComboBox*>(control)) return choose(*lookup, text);
  if (auto* combo = dynamic_cast<ComboBox*>(control)) {
    if (combo->style() == ComboStyle::DropDownList) return choose(*combo, text);
    // An editable combo gets its text set directly, and onChange is called by hand inside the same
    // user action.
    if (!takeFocus(*combo)) return false;
    return run([&] {
      combo->setText(std::string(text));
      if (combo->onChange) combo->onChange(*combo);
    });
  }
  if (auto* grid = dynamic_cast<DBGrid*>(control)) {
    // A grid that is not in editing mode is refused with the same read-only reason.
    if (grid->readOnly() || !grid->editing()) refuse(target, "is read-only");
    if (!takeFocus(*grid)) return false;
    return run([&] { grid->editCell(text); });
  }
  auto* edit = dynamic_cast<Edit*>(control);
  if (!edit) refuse(target, "cannot be typed into");
  if (edit->readOnly()) refuse(target, "is read-only");
  // Only a Memo takes line breaks: "a\nb" typed into an Edit is refused, and typed into a Memo it
  // arrives as a, Return, b.
  const bool multiLine = dynamic_cast<Memo*>(edit) != nullptr;
  if (!multiLine && text.find('\n') != std::string_view::npos)
    refuse(target, "takes a single line");
  if (!takeFocus(*edit)) return false;
  return run([&] {
    // Selecting everything first lets the typed characters replace the old content; an empty text
    // sends one Back key over the selection instead.
    edit->selectAll();
    if (text.empty()) {
      form.deliverKey({keys::Back, ShiftState::None});
      return;
    }
    // Text is decoded from UTF-8 and delivered one character at a time through the form, so key
    // handlers see each one. Carriage returns are dropped, so "\r\n" gives a single Return.
    for (char32_t c : utf8::decode(text)) {
      if (c == U'\r') continue;
      if (c == U'\n') {
        form.deliverKey({keys::Return, ShiftState::None});
      } else {
        form.deliverChar(c);
      }
    }
  });
}

// Only the focused control can be left. The focus goes to whatever findNextControl returns after
// it, or the active control is cleared when there is none.
bool leave(Control& control) {
  Form& form = frontForm(control);
  if (!control.focused()) refuse(control, "does not have the focus");
  return run([&] {
    if (Control* next = form.findNextControl(&control, true)) {
      form.setActiveControl(next);
    } else {
      form.setActiveControl(nullptr);
    }
  });
}

bool click(Component& target) {
  // Menu items need the front window, visible and enabled, but have no focus step.
  if (auto* item = dynamic_cast<MenuItem*>(&target)) {
    frontForm(*item);
    if (!item->visible()) refuse(target, "is hidden");
    if (!item->enabled()) refuse(target, "is disabled");
    return run([&] { item->click(); });
  }
  if (auto* row = dynamic_cast<EditorRow*>(&target)) {
    const EditorKind kind = row->editor().kind;
    // Only button and check editors take a click. A button row needs its first button enabled, and
    // the click goes to button 0.
    if (kind == EditorKind::Button) {
      if (!row->buttonEnabled(0)) refuse(target, "has its button disabled");
      if (!focusCell(target)) return false;
      return run([&] { row->grid()->clickRowButton(*row, 0); });
    }
    if (kind == EditorKind::Check) {
      editableRow(target);
      if (!focusCell(target)) return false;
      return run([&] { row->grid()->toggleRow(*row); });
    }
    refuse(target, "has no button or check box");
  }
  if (auto* column = dynamic_cast<TableColumn*>(&target)) {
    const EditorKind kind = column->editor().kind;
    if (kind == EditorKind::Check) {
      editableColumn(target);
      if (!focusCell(target)) return false;
      return run([&] { column->view()->toggleCell(*column); });
    }
    // A column's button click calls its onButtonClick handler for button 0, if one is set.
    if (kind == EditorKind::Button) {
      if (!focusCell(target)) return false;
      return run([&] {
        if (column->onButtonClick) column->onButtonClick(*column, 0);
      });
    }
    refuse(target, "has no button or check box");
  }
  auto* control = dynamic_cast<Control*>(&target);
  if (!control) refuse(target, "cannot be clicked");
  frontForm(*control);
  requireUsable(*control);
  // A click on a control that takes the focus moves the focus first; if an exit handler
  // refuses, the click does not happen.
  if (control->acceptsFocus() && !takeFocus(*control)) return false;
  // Check boxes toggle and radio buttons become checked; any other control gets a plain click.
  if (auto* check = dynamic_cast<CheckBox*>(control)) {
    if (check->readOnly()) refuse(target, "is read-only");
    return run([&] { check->toggle(); });
  }
  if (auto* radio = dynamic_cast<RadioButton*>(control))
    return run([&] { radio->setChecked(true); });
  return run([&] { control->click(); });
}

bool key(Component& target, ShortCut shortCut) {
  // For a cell the key goes to the grid's form once the grid and the cell have the focus.
  if (dynamic_cast<PropertyRow*>(&target) || dynamic_cast<TableColumn*>(&target)) {
    if (!focusCell(target)) return false;
    Form* form = gridOf(target).form();
    return run([&] { form->deliverKey(shortCut); });
  }
  auto* control = dynamic_cast<Control*>(&target);
  if (!control) refuse(target, "cannot receive keys");
  Form& form = frontForm(*control);
  // A key sent to the form itself skips the usability and focus steps and goes straight to the
  // form.
  if (control != &form) {
    requireUsable(*control);
    if (!takeFocus(*control)) return false;
  }
  return run([&] { form.deliverKey(shortCut); });
}

bool choose(Component& target, std::string_view caption) {
  // Rows and columns check the caption against the editor's items before focusing, so an unknown
  // item is refused without moving the focus.
  if (auto* row = dynamic_cast<EditorRow*>(&target)) {
    editableRow(target);
    if (!row->editor().valueForCaption(caption))
      refuse(target, "has no item \"" + std::string(caption) + "\"");
    if (!focusCell(target)) return false;
    return run([&] { row->grid()->chooseRow(*row, caption); });
  }
  if (auto* column = dynamic_cast<TableColumn*>(&target)) {
    editableColumn(target);
    if (!column->editor().valueForCaption(caption))
      refuse(target, "has no item \"" + std::string(caption) + "\"");
    if (!focusCell(target)) return false;
    return run([&] { column->view()->chooseCell(*column, caption); });
  }
  auto* control = dynamic_cast<Control*>(&target);
  if (!control) refuse(target, "has no items");
  frontForm(*control);
  requireUsable(*control);
  // Read-only is checked on the control for every kind of list, before the item is looked up.
  if (control->readOnly()) refuse(target, "is read-only");
  if (auto* group = dynamic_cast<RadioGroup*>(control)) {
    const int index = group->indexOf(caption);
    if (index < 0) refuse(target, "has no item \"" + std::string(caption) + "\"");
    if (!takeFocus(*group)) return false;
    return run([&] { group->userSelect(index); });
  }
  if (auto* combo = dynamic_cast<ComboBox*>(control)) {
    const int index = combo->indexOf(caption);
    if (index < 0) refuse(target, "has no item \"" + std::string(caption) + "\"");
    if (!takeFocus(*combo)) return false;
    return run([&] { combo->userSelect(index); });
  }
  if (auto* lookup = dynamic_cast<DBLookupComboBox*>(control)) {
    const auto items = lookup->listItems();
    int index = -1;
    // The first exact match wins: items {"A","B","B"} with "B" give index 1.
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == caption) index = static_cast<int>(i);
      if (index >= 0) break;
    }
    if (index < 0) refuse(target, "has no item \"" + std::string(caption) + "\"");
    if (!takeFocus(*lookup)) return false;
    return run([&] { lookup->userSelect(index); });
  }
  refuse(target, "has no items");
}

// A page control needs a sheet whose tab is visible and which is enabled, while a tab control only
// needs the caption among its tabs; neither takes the focus.
bool page(Control& control, std::string_view caption) {
  frontForm(control);
  requireUsable(control);
  if (auto* pages = dynamic_cast<PageControl*>(&control)) {
    TabSheet* sheet = pages->pageByCaption(caption);
    if (!sheet || !sheet->tabVisible())
      refuse(control, "has no page \"" + std::string(caption) + "\"");
    if (!sheet->enabled()) refuse(control, "has page \"" + std::string(caption) + "\" disabled");
    return run([&] { pages->userSelectPage(*sheet); });
  }
  if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    const int index = tabs->indexOf(caption);
    if (index < 0) refuse(control, "has no tab \"" + std::string(caption) + "\"");
    return run([&] { tabs->userSelectTab(index); });
  }
  refuse(control, "has no pages");
}

bool row(Control& grid, int row) {
  frontForm(grid);
  requireUsable(grid);
  int count = 0;
  if (auto* g = dynamic_cast<DBGrid*>(&grid)) {
    count = g->rowCount();
  } else if (auto* v = dynamic_cast<DBTableView*>(&grid)) {
    count = v->rowCount();
  } else {
    refuse(grid, "is not a grid");
  }
  // row counts from 0 but is reported from 1: row 5 of a grid with 3 rows is refused as "has no
  // row 6 (it has 3)".
  if (row < 0 || row >= count)
    refuse(grid,
           "has no row " + std::to_string(row + 1) + " (it has " + std::to_string(count) + ")");
  // The grid takes the focus first only when it accepts focus; the current row then changes within
  // one user action.
  if (grid.acceptsFocus() && !takeFocus(grid)) return false;
  return run([&] {
    if (auto* g = dynamic_cast<DBGrid*>(&grid)) {
      g->setCurrentRow(row);
    } else {
      static_cast<DBTableView&>(grid).setCurrentRow(row);
    }
  });
}

bool title(Control& grid, std::string_view column) {
  frontForm(grid);
  requireUsable(grid);
  auto* g = dynamic_cast<DBGrid*>(&grid);
  if (g == nullptr) refuse(grid, "is not a classic grid");
  const auto columns = g->columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const GridColumn& c = columns[i];
    // Hidden columns are skipped, and when titles are not shown no column can match, so the call
    // is refused.
    if (!c.visible || !g->showTitles()) continue;
    // A column matches on its field name through sameText, or on a non-empty title exactly; the
    // first match in column order gets the title click.
    if (sameText(c.fieldName, column) || (!c.title.empty() && c.title == column))
      return run([&] { g->userTitleClick(static_cast<int>(i)); });
  }
  refuse(grid, "has no column titled " + std::string(column));
}

bool doubleClick(Control& control) {
  frontForm(control);
  requireUsable(control);
  if (control.acceptsFocus() && !takeFocus(control)) return false;
  return run([&] {
    // A table view's cell double-click handler runs before the general onDblClick, and both run
    // when both are set.
    if (auto* view = dynamic_cast<DBTableView*>(&control); view && view->onCellDblClick) {
      view->onCellDblClick(*view);
    }
    if (control.onDblClick) control.onDblClick(control);
  });
}

// The form must be the one in front, but no usability check applies; close runs as one user
// action.
bool close(Form& form) {
  frontForm(form);
  return run([&] { form.close(); });
}

}  // namespace korva::ui::input
