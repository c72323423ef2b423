// Data-aware controls in both directions: typing writes the field (on exit, or when the
// record is posted), a record change shows the new value and, for a check box, runs its
// click handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/field.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/input.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

// Every test starts with one control of each data-aware kind on a single form, all bound through
// the fixture's source to the param dataset, so one change in the dataset shows up in all of them;
// the checks expect param to stand on its first record when SetUp returns.
class DataBindingTest : public DbUiTest {
 protected:
  void SetUp() override {
    DbUiTest::SetUp();
    // Set before any control is bound; an unfocused edit shows the field through this format ("R$
    // 1,50" for 1.5), while a focused one shows the plain edit text ("1,5").
    param->fieldByName("TAXA").setDisplayFormat("R$ ###,##0.00");
    form = &makeForm("F_Detalhe", "Detalhe");
    nome = &bind<DBEdit>("DBEdit1", "NOME");
    taxa = &bind<DBEdit>("DBEdit2", "TAXA");
    ativo = &bind<DBCheckBox>("chkAtivo", "ATIVO");
    tipo = &bind<DBRadioGroup>("rgTipo", "TIPO");
    // Items and values are parallel lists: index 0 stores "L" and index 1 stores "B"; a null field
    // gives item index -1.
    tipo->setItems({"Leitor", "Balança"});
    tipo->setValues({"L", "B"});
    obs = &bind<DBMemo>("DBMemo1", "OBS");
    rotulo = &bind<DBText>("DBText1", "NOME");
  }

  // Adds a control of type C to the fixture's form, connects it to the shared source and names its
  // column; the returned reference is what the pointer members keep.
  template <class C>
  C& bind(std::string name, std::string fieldName) {
    auto& c = add<C>(*form, std::move(name));
    c.setDataSource(source.get());
    c.setDataField(std::move(fieldName));
    return c;
  }

  Form* form = nullptr;
  DBEdit* nome = nullptr;
  DBEdit* taxa = nullptr;
  DBCheckBox* ativo = nullptr;
  DBRadioGroup* tipo = nullptr;
  DBMemo* obs = nullptr;
  DBText* rotulo = nullptr;
};

TEST_F(DataBindingTest, ControlsShowTheCurrentRecordAndFollowScrolling) {
  EXPECT_EQ(nome->text(), "Alfa");
  EXPECT_EQ(rotulo->caption(), "Alfa");
  EXPECT_EQ(taxa->text(), "R$ 1,50");  // the display format while not focused
  EXPECT_TRUE(ativo->checked());
  EXPECT_EQ(tipo->itemIndex(), 0);

  // The test moves only the dataset; every value checked afterwards comes from the controls
  // refreshing themselves on the scroll.
  param->next();
  EXPECT_EQ(nome->text(), "Beta");
  EXPECT_EQ(ativo->state(), CheckState::Unchecked);
  EXPECT_EQ(tipo->itemIndex(), 1);
  EXPECT_EQ(obs->text(), "nota");

  param->next();  // Null values: an empty text, a grayed box, no item
  EXPECT_EQ(nome->text(), "Gama");
  EXPECT_EQ(taxa->text(), "");
  EXPECT_EQ(ativo->state(), CheckState::Grayed);
  EXPECT_EQ(tipo->itemIndex(), -1);
}

TEST_F(DataBindingTest, TypingWritesTheFieldWhenTheControlIsLeftBeforeItsExitHandler) {
  form->show();
  std::string seenByExit;
  // Captures the field as the exit handler sees it, so the check at the end proves the field is
  // written before onExit runs.
  nome->onExit = [&](Component&) { seenByExit = param->fieldByName("NOME").asText(); };

  ASSERT_TRUE(input::type(*nome, "Alfa Ltda"));
  EXPECT_EQ(param->state(), db::DatasetState::Edit);       // typing started the edit
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Alfa");  // not written yet
  ASSERT_TRUE(input::leave(*nome));
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Alfa Ltda");
  EXPECT_EQ(seenByExit, "Alfa Ltda");
  EXPECT_EQ(rotulo->caption(), "Alfa Ltda");  // every control on the field follows
}

TEST_F(DataBindingTest, PostWritesTheTextOfTheFocusedControl) {
  form->show();
  input::type(*taxa, "2,75");
  EXPECT_TRUE(taxa->focused());
  param->post();  // the focused edit is never left
  EXPECT_DOUBLE_EQ(param->fieldByName("TAXA").asFloat(), 2.75);
  // A separate query on the same connection proves that post reached the table, not only the
  // dataset's current record; "2,75" is read with a comma as the decimal separator.
  db::Query stored(*conn);
  stored.setSql("SELECT TAXA FROM PARAM WHERE CODIGO_EMPRESA = 1");
  stored.open();
  EXPECT_DOUBLE_EQ(stored.field(0).asFloat(), 2.75);
}

TEST_F(DataBindingTest, FocusedEditShowsTheEditTextAndEscRestoresTheField) {
  form->show();
  input::focus(*taxa);
  EXPECT_EQ(taxa->text(), "1,5");
  // Esc after typing "9" discards the typing and restores the field's edit text, so leaving writes
  // nothing and the field stays 1.5, shown again through the display format.
  input::type(*taxa, "9");
  input::key(*taxa, *parseShortCut("Esc"));
  EXPECT_EQ(taxa->text(), "1,5");
  input::leave(*taxa);
  EXPECT_DOUBLE_EQ(param->fieldByName("TAXA").asFloat(), 1.5);
  EXPECT_EQ(taxa->text(), "R$ 1,50");
}

TEST_F(DataBindingTest, NumericFieldsRefuseLettersAndBadTextKeepsTheFocus) {
  form->show();
  input::type(*taxa, "1x2");
  EXPECT_EQ(taxa->text(), "12");  // the letter is not typed
  // Commas pass the keystroke filter, so this text gets in and fails only when it is converted on
  // leaving.
  input::type(*taxa, "1,2,3");    // typed, but not a number
  // Queued before the refused leave, which raises an error message box; the driver closes it with
  // OK and records it.
  driver->answer(ModalResult::OK);
  EXPECT_FALSE(input::leave(*taxa));
  EXPECT_TRUE(taxa->focused());
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].icon, MessageIcon::Error);
}

TEST_F(DataBindingTest, RecordChangeRunsTheCheckBoxClickHandlerOnlyWhenTheStateChanges) {
  // Records the box state at each handler run: 0 gives Unchecked, repeating 0 or changing NOME
  // gives nothing, and the cancel back to 1 gives Checked, two entries in all.
  std::vector<CheckState> clicks;
  ativo->onClick = [&](Component&) { clicks.push_back(ativo->state()); };
  param->edit();
  param->fieldByName("ATIVO").setValue(0);
  param->fieldByName("ATIVO").setValue(0);       // same value: no click
  param->fieldByName("NOME").setValue("Outro");  // another field: no click
  param->cancel();                               // back to 1
  EXPECT_EQ(clicks, (std::vector<CheckState>{CheckState::Unchecked, CheckState::Checked}));
}

TEST_F(DataBindingTest, ClickingACheckBoxStoresItsValueBeforeItsHandlerRuns) {
  ativo->setValueChecked("S");
  ativo->setValueUnchecked("N");
  // The dataset is closed while the row and the binding change, then reopened so the box reads 'N'
  // from TIPO, which matches the unchecked value.
  param->close();
  conn->executeDirect("UPDATE PARAM SET TIPO = 'N' WHERE CODIGO_EMPRESA = 1");
  ativo->setDataField("TIPO");
  param->open();
  form->show();
  std::string seen;
  ativo->onClick = [&](Component&) { seen = param->fieldByName("TIPO").asText(); };
  EXPECT_FALSE(ativo->checked());
  ASSERT_TRUE(input::click(*ativo));
  EXPECT_TRUE(ativo->checked());
  EXPECT_EQ(param->fieldByName("TIPO").asText(), "S");
  EXPECT_EQ(seen, "S");
  input::click(*ativo);
  EXPECT_EQ(param->fieldByName("TIPO").asText(), "N");
}

TEST_F(DataBindingTest, RadioGroupStoresItemValuesAndReportsRecordChangesWithoutAClick) {
  form->show();
  // A person's choice writes the item's value and fires onClick once; the field change below moves
  // the index with onChange but no click, which is why changes ends at 2 and clicks at 1.
  int clicks = 0, changes = 0;
  tipo->onClick = [&](Component&) { ++clicks; };
  tipo->onChange = [&](Component&) { ++changes; };
  ASSERT_TRUE(input::choose(*tipo, "Balança"));
  EXPECT_EQ(param->fieldByName("TIPO").asText(), "B");
  EXPECT_EQ(clicks, 1);
  param->fieldByName("TIPO").setValue("L");
  EXPECT_EQ(tipo->itemIndex(), 0);
  EXPECT_EQ(clicks, 1);  // the record moved it: no click
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(input::choose(*tipo, "Manual"), ActionRefused);
}

TEST_F(DataBindingTest, ReadOnlyControlsAndClosedDatasetsTakeNoTyping) {
  form->show();
  nome->setReadOnly(true);
  EXPECT_THROW(input::type(*nome, "x"), ActionRefused);
  // With the dataset closed the memo shows nothing, and typing, though not refused, leaves it
  // empty.
  param->close();
  EXPECT_EQ(obs->text(), "");
  input::type(*obs, "abc");  // nothing to write into
  EXPECT_EQ(obs->text(), "");
}

TEST_F(DataBindingTest, LookupComboShowsTheListTextAndWritesTheKey) {
  db::Dataset empresas(*conn);
  empresas.setSql("SELECT CODIGO, RAZAO FROM EMPRESA ORDER BY CODIGO");
  empresas.open();
  // The list dataset and its source are locals that end with this test while the combo stays on
  // the fixture's form, which is why the combo is detached from the list at the end.
  db::DataSource listSource(&empresas);
  auto& combo = bind<DBLookupComboBox>("DBLookupComboBox1", "CODIGO_EMPRESA");
  combo.setListSource(&listSource);
  combo.setKeyField("CODIGO");
  combo.setListField("RAZAO");
  int closeUps = 0;
  combo.onCloseUp = [&](Component&) {
    ++closeUps;
    EXPECT_EQ(param->fieldByName("CODIGO_EMPRESA").asInteger(), 3);  // written before
  };
  form->show();
  // Shows the RAZAO of the EMPRESA row whose CODIGO equals param's CODIGO_EMPRESA; choosing
  // "Empresa Três" writes that row's CODIGO, 3.
  EXPECT_EQ(combo.text(), "Empresa Um");
  EXPECT_EQ(combo.listItems(),
            (std::vector<std::string>{"Empresa Um", "Empresa Dois", "Empresa Três"}));
  ASSERT_TRUE(input::choose(combo, "Empresa Três"));
  EXPECT_EQ(closeUps, 1);
  EXPECT_EQ(combo.text(), "Empresa Três");
  EXPECT_EQ(empresas.recNo(), 1);  // reading the list does not move it
  param->cancel();
  combo.setListSource(nullptr);  // the list goes before the combo
}

}  // namespace
}  // namespace korva::ui::testing
