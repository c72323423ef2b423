// Components: ownership and creation order, lookup by name, change notifications.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "platform/ui/menus.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

using ComponentTest = UiTest;

// Components are listed in creation order whatever their parent: Edit1 and B_Grava sit on the
// panel but are owned by the form. Leaving the block frees them in reverse order.
TEST_F(ComponentTest, OwnerKeepsCreationOrderAndFreesWhatItOwns) {
  std::vector<std::string> destroyed;
  // The Destroyed notices arrive while the form frees its components, so the subscriptions must
  // still be alive at the end of the block.
  std::vector<Subscription> watches;  // outlive the components on purpose
  {
    Form form(nullptr, "F_Teste");
    auto& panel = add<Panel>(form, "Panel1");
    auto& edit = add<Edit>(form, "Edit1", &panel);
    auto& button = add<SpeedButton>(form, "B_Grava", &panel);
    auto& item = create<MenuItem>(&form, "mnSair");
    std::vector<std::string> names;
    for (Component* c : form.components()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel1", "Edit1", "B_Grava", "mnSair"}));
    EXPECT_EQ(button.className(), "TSpeedButton");
    EXPECT_EQ(item.className(), "TMenuItem");
    EXPECT_EQ(form.findComponent("edit1"), &edit);  // names are not case sensitive
    EXPECT_EQ(form.findComponent("Nada"), nullptr);
    for (Component* c : form.components()) {
      Component* self = c;
      watches.push_back(c->subscribe([&destroyed, self](Component&, Property p) {
        if (p == Property::Destroyed) destroyed.push_back(self->name());
      }));
    }
  }
  // The most recently created go first.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"mnSair", "B_Grava", "Edit1", "Panel1"}));
}

// Deep lookup searches the window's own components, including those owned by a panel, but never
// components owned by a sub-form. Once the window's DBEdit1 is deleted, the result is null rather
// than the sub-dialog's edit of the same name.
TEST_F(ComponentTest, DeepLookupPrefersTheWindowsOwnComponentsOverItsSubDialogs) {
  Form editor(nullptr, "TF_Editor");
  auto& subDialog = create<Form>(&editor, "TF_SubDialogo");
  auto& subEdit = add<Edit>(subDialog, "DBEdit1");
  auto& panel = add<Panel>(editor, "Panel1");
  auto& rowHolder = create<Panel>(&panel, "Interno");  // owned by a panel, not the window
  auto& own = add<Edit>(editor, "DBEdit1", &panel);
  EXPECT_EQ(editor.findComponentDeep("DBEdit1"), &own);
  EXPECT_EQ(editor.findComponentDeep("Interno"), &rowHolder);
  // Looking up from the sub-dialog itself finds its edit, again ignoring case.
  EXPECT_EQ(subDialog.findComponentDeep("dbedit1"), &subEdit);
  delete &own;
  EXPECT_EQ(editor.findComponentDeep("DBEdit1"), nullptr);  // never inside the sub-dialog
}

// A FieldRow adds its caption label to the tab first, then each editor on the same line. The
// label's focus control is the first editor added.
TEST_F(ComponentTest, FieldRowPutsCaptionAndEditorsOnOneLine) {
  Form form(nullptr, "F_Teste");
  auto& tab = add<TabSheet>(form, "TabSheet2");
  FieldRow row(tab, "Transportadora", "Label12");
  auto& code = row.add<Edit>("DBEdit5", {.widthChars = 8});
  auto& search = row.addSearchButton("SpeedButton5");
  auto& description = row.add<Label>("DBText3", {.stretch = true});
  // A row built without a label name still gets a label, and that label starts a new line.
  FieldRow next(tab, "Almoxarifado");
  EXPECT_EQ(row.label().name(), "Label12");
  EXPECT_EQ(row.label().focusControl(), &code);
  EXPECT_EQ(code.owner(), &form);  // designed components belong to the window
  // The tab's controls follow the order of addition: each row's label comes before its editors.
  EXPECT_EQ(tab.controls(),
            (std::vector<Control*>{&row.label(), &code, &search, &description, &next.label()}));
  EXPECT_FALSE(row.label().layout().sameLine);
  EXPECT_TRUE(code.layout().sameLine);
  EXPECT_EQ(code.layout().widthChars, 8);
  EXPECT_TRUE(description.layout().stretch);
  EXPECT_FALSE(next.label().layout().sameLine);
  EXPECT_EQ(search.caption(), "...");
}

// Freeing a control clears it from the owner's list, from the parent's controls and from the
// form's active control, so none of them keeps a dangling pointer.
TEST_F(ComponentTest, FreeingAChildRemovesItFromOwnerAndParent) {
  Form form(nullptr, "F_Teste");
  auto& panel = add<Panel>(form, "Panel1");
  auto* edit = &add<Edit>(form, "Edit1", &panel);
  form.setActiveControl(edit);
  delete edit;
  EXPECT_EQ(form.findComponent("Edit1"), nullptr);
  EXPECT_TRUE(panel.controls().empty());
  EXPECT_EQ(form.activeControl(), nullptr);
}

// A notice is sent only when the value really changes. setText reports Property::Caption, and
// after sub.reset() nothing more arrives.
TEST_F(ComponentTest, PropertyChangesNotifyOncePerRealChange) {
  Form form(nullptr, "F_Teste");
  auto& edit = add<Edit>(form, "Edit1");
  std::vector<Property> seen;
  auto sub = edit.subscribe([&](Component&, Property p) { seen.push_back(p); });
  edit.setEnabled(false);
  edit.setEnabled(false);  // no change, no notice
  edit.setText("abc");
  edit.setColor(Color::ButtonFace);
  edit.setVisible(false);
  EXPECT_EQ(seen, (std::vector<Property>{Property::Enabled, Property::Caption, Property::Color,
                                         Property::Visible}));
  sub.reset();
  edit.setText("def");
  EXPECT_EQ(seen.size(), 4u);
}

// A control can be effectively visible yet not showing while its page is inactive, and it cannot
// take focus then. A disabled group leaves the edit's own enabled flag true but makes it
// effectively disabled. pageByCaption ignores the '&' accelerator marker.
TEST_F(ComponentTest, EffectiveStateFollowsParentsAndPages) {
  Form form(nullptr, "F_Teste");
  auto& pages = add<PageControl>(form, "PageControl1");
  auto& geral = add<TabSheet>(form, "TabSheet1", &pages);
  auto& estoque = add<TabSheet>(form, "TabSheet2", &pages);
  geral.setCaption("Parâmetros Gerais");
  estoque.setCaption("Estoque");
  auto& group = add<GroupBox>(form, "GroupBox17", &estoque);
  auto& edit = add<Edit>(form, "DBEdit93", &group);
  form.show();

  EXPECT_EQ(pages.activePage(), &geral);  // the first page shows first
  EXPECT_TRUE(edit.effectivelyVisible());
  EXPECT_FALSE(edit.showing());  // on a page that is not active
  EXPECT_FALSE(edit.canFocus());
  pages.setActivePage(&estoque);
  EXPECT_TRUE(edit.canFocus());
  group.setEnabled(false);
  EXPECT_TRUE(edit.enabled());
  EXPECT_FALSE(edit.effectivelyEnabled());
  EXPECT_FALSE(edit.canFocus());
  estoque.setTabVisible(false);
  EXPECT_FALSE(edit.effectivelyVisible());
  EXPECT_EQ(pages.pageByCaption("Estoque"), &estoque);
  EXPECT_EQ(pages.pageByCaption("&Estoque"), &estoque);
}

TEST_F(ComponentTest, ProgrammaticChangesRunTheToolkitsHandlers) {
  Form form(nullptr, "F_Teste");
  auto& check = add<CheckBox>(form, "CheckBox1");
  auto& group = add<RadioGroup>(form, "RadioGroup1");
  auto& combo = add<ComboBox>(form, "ComboBox1");
  auto& pages = add<PageControl>(form, "PageControl1");
  auto& p1 = add<TabSheet>(form, "P1", &pages);
  auto& p2 = add<TabSheet>(form, "P2", &pages);
  (void)p1;
  int checkClicks = 0, groupClicks = 0, comboChanges = 0, pageChanges = 0;
  check.onClick = [&](Component&) { ++checkClicks; };
  group.onClick = [&](Component&) { ++groupClicks; };
  combo.onChange = [&](Component&) { ++comboChanges; };
  pages.onChange = [&](Component&) { ++pageChanges; };
  group.setItems({"Leitor", "Balança"});
  combo.setItems({"Um", "Dois"});

  check.setChecked(true);
  // Setting the same value again changes nothing, so the click count stays at one.
  check.setChecked(true);
  group.setItemIndex(1);
  combo.setItemIndex(1);
  pages.setActivePage(&p2);
  // Check boxes and radio groups run their click handler when code changes them; combo
  // boxes and page controls report only what a person does.
  EXPECT_EQ(checkClicks, 1);
  EXPECT_EQ(groupClicks, 1);
  EXPECT_EQ(comboChanges, 0);
  EXPECT_EQ(pageChanges, 0);
  // userSelect stands for a person's choice, so it is the only call here that fires the combo's
  // onChange.
  combo.userSelect(0);
  EXPECT_EQ(comboChanges, 1);
  EXPECT_EQ(combo.text(), "Um");
}

}  // namespace
}  // namespace korva::ui::testing
