// Focus and keys: tab order, the Enter rule of the framework's windows, the order in which
// a key reaches menus, the window and the control, and exit handlers that refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

// A window of the framework: key preview on, Enter handled in the form's key press.
class EnterForm : public Form {
 public:
  explicit EnterForm(Component* owner) : Form(owner, "F_Enter") {
    setClassName("TF_Enter");
    setKeyPreview(true);
    onKeyPress = [this](Component&, char32_t& key) { enterActsAsTab(key); };
    first = &add<Edit>("Edit1");
    panel = &add<Panel>("Panel1");
    hiddenEdit = &add<Edit>("EditOculto", panel);
    hiddenEdit->setVisible(false);
    disabledEdit = &add<Edit>("EditDesabilitado", panel);
    disabledEdit->setEnabled(false);
    label = &add<Label>("Label1", panel);
    memo = &add<Memo>("Memo1", panel);
    last = &add<Edit>("Edit2");
  }
  template <class C>
  C& add(std::string name, Control* parent = nullptr) {
    auto& c = create<C>(this, std::move(name));
    c.setParent(parent ? parent : this);
    return c;
  }
  Edit* first;
  Panel* panel;
  Edit* hiddenEdit;
  Edit* disabledEdit;
  Label* label;
  Memo* memo;
  Edit* last;
};

using FocusKeysTest = UiTest;

TEST_F(FocusKeysTest, EnterMovesToTheNextControlThatCanTakeTheFocus) {
  auto& form = create<EnterForm>(&Application::instance().owner());
  form.show();
  ASSERT_EQ(form.activeControl(), form.first);  // the first control in tab order

  form.deliverKey({keys::Return, ShiftState::None});
  // Hidden, disabled and label are skipped; the memo inside the panel is next.
  EXPECT_EQ(form.activeControl(), form.memo);
  EXPECT_EQ(form.first->text(), "");  // Enter typed nothing

  // The memo keeps Enter for a line break.
  input::type(*form.memo, "linha 1");
  form.deliverKey({keys::Return, ShiftState::None});
  form.deliverChar(U'x');
  EXPECT_EQ(form.activeControl(), form.memo);
  EXPECT_EQ(form.memo->text(), "linha 1\r\nx");
  EXPECT_EQ(form.memo->lines(), (std::vector<std::string>{"linha 1", "x"}));

  // Tab leaves the memo; from the last control Enter wraps to the first.
  form.deliverKey({keys::Tab, ShiftState::None});
  EXPECT_EQ(form.activeControl(), form.last);
  form.deliverKey({keys::Return, ShiftState::None});
  EXPECT_EQ(form.activeControl(), form.first);
  // Shift+Tab goes back.
  form.deliverKey({keys::Tab, ShiftState::Shift});
  EXPECT_EQ(form.activeControl(), form.last);
}

TEST_F(FocusKeysTest, ChangedTabOrderIsFollowed) {
  auto& form = create<EnterForm>(&Application::instance().owner());
  form.last->setTabOrder(0);  // now before Edit1 and the panel
  form.show();
  EXPECT_EQ(form.activeControl(), form.last);
  form.deliverKey({keys::Return, ShiftState::None});
  EXPECT_EQ(form.activeControl(), form.first);
}

TEST_F(FocusKeysTest, EnterInAClassicGridMovesToTheNextColumnAndWraps) {
  auto& form = create<EnterForm>(&Application::instance().owner());
  auto& grid = form.add<DBGrid>("DBGrid1");
  grid.setColumns({{.fieldName = "A"}, {.fieldName = "B"}, {.fieldName = "C"}});
  form.show();
  grid.setFocus();
  std::vector<int> columns;
  for (int i = 0; i < 3; ++i) {
    form.deliverKey({keys::Return, ShiftState::None});
    columns.push_back(grid.selectedIndex());
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(form.activeControl(), &grid);
}

TEST_F(FocusKeysTest, KeyReachesMenuThenWindowThenControl) {
  Form& form = makeForm("F_Keys");
  auto& edit = add<Edit>(form, "DBEdit5");
  auto& popup = create<PopupMenu>(&form, "Main_PopupMenu");
  auto& sair = create<MenuItem>(&form, "mnSair");
  sair.setCaption("&Sair");
  sair.setShortCut(*parseShortCut("Ctrl+F4"));
  popup.add(sair);
  form.setPopupMenu(&popup);
  std::vector<std::string> order;
  sair.onClick = [&](Component&) { order.push_back("menu"); };
  form.onKeyDown = [&](Component&, KeyCode& key, ShiftState) {
    order.push_back("form " + std::to_string(key));
    if (key == keys::F5) key = 0;  // the window keeps F5 for itself
  };
  edit.onKeyDown = [&](Component& sender, KeyCode& key, ShiftState) {
    order.push_back(sender.name() + " " + std::to_string(key));
  };
  form.show();

  form.setKeyPreview(false);
  form.deliverKey({keys::F3, ShiftState::None});
  EXPECT_EQ(order, (std::vector<std::string>{"DBEdit5 114"}));  // F3 is 114

  order.clear();
  form.setKeyPreview(true);
  form.deliverKey({keys::F3, ShiftState::None});
  form.deliverKey({keys::F5, ShiftState::None});
  form.deliverKey({keys::F4, ShiftState::Ctrl});
  EXPECT_EQ(order, (std::vector<std::string>{"form 114", "DBEdit5 114", "form 116", "menu"}));

  // A disabled entry's shortcut does nothing and goes on as a plain key.
  order.clear();
  sair.setEnabled(false);
  form.deliverKey({keys::F4, ShiftState::Ctrl});
  EXPECT_EQ(order, (std::vector<std::string>{"form 115", "DBEdit5 115"}));
}

TEST_F(FocusKeysTest, KeyPressHandlersMayDropCharacters) {
  Form& form = makeForm("F_Keys");
  auto& edit = add<Edit>(form, "edtNumero");
  // Only digits, as many of the ERP's number edits do.
  edit.onKeyPress = [](Component&, char32_t& key) {
    if (key >= U' ' && (key < U'0' || key > U'9')) key = 0;
  };
  int changes = 0;
  edit.onChange = [&](Component&) { ++changes; };
  form.show();
  input::type(edit, "1a2,3");
  EXPECT_EQ(edit.text(), "123");
  EXPECT_EQ(changes, 3);
  input::type(edit, "");
  EXPECT_EQ(edit.text(), "");
}

TEST_F(FocusKeysTest, EscAndEnterPressCancelAndDefaultButtons) {
  Form& form = makeForm("F_Dialogo");
  auto& edit = add<Edit>(form, "Edit1");
  auto& ok = add<Button>(form, "B_OK");
  auto& cancel = add<Button>(form, "B_Cancela");
  ok.setDefault(true);
  ok.setModalResult(ModalResult::OK);
  cancel.setCancel(true);
  cancel.setModalResult(ModalResult::Cancel);
  (void)edit;
  driver->inModal([](Form& f) { f.deliverKey({keys::Escape, ShiftState::None}); });
  EXPECT_EQ(form.showModal(), ModalResult::Cancel);
  driver->inModal([](Form& f) { f.deliverKey({keys::Return, ShiftState::None}); });
  EXPECT_EQ(form.showModal(), ModalResult::OK);
}

TEST_F(FocusKeysTest, ExitHandlerThatAbortsKeepsTheFocus) {
  Form& form = makeForm("F_Exit");
  auto& code = add<Edit>(form, "DBEdit5");
  auto& other = add<Edit>(form, "DBEdit6");
  std::vector<std::string> events;
  code.onExit = [&](Component&) {
    events.push_back("exit");
    if (code.text() == "999") {
      showMessage("Código não cadastrado");
      code.setFocus();  // as the exit checks do before aborting
      throw Abort();
    }
  };
  other.onEnter = [&](Component&) { events.push_back("enter other"); };
  form.show();
  driver->answer(ModalResult::OK);

  input::type(code, "999");
  EXPECT_FALSE(input::focus(other));
  EXPECT_EQ(form.activeControl(), &code);
  input::type(code, "5");
  EXPECT_TRUE(input::focus(other));
  EXPECT_EQ(form.activeControl(), &other);
  EXPECT_EQ(events, (std::vector<std::string>{"exit", "exit", "enter other"}));
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].text, "Código não cadastrado");
}

TEST_F(FocusKeysTest, FocusCannotGoWhereAPersonCannotClick) {
  Form& form = makeForm("F_Foco");
  auto& edit = add<Edit>(form, "Edit1");
  edit.setEnabled(false);
  form.show();
  EXPECT_THROW(edit.setFocus(), Error);
  EXPECT_THROW(input::focus(edit), ActionRefused);
  EXPECT_THROW(input::type(edit, "x"), ActionRefused);
}

}  // namespace
}  // namespace korva::ui::testing
