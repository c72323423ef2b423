// Grids: the classic grid over a dataset, the table view with in-place editors and the
// vertical property grid with category and editor rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/field.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

using GridsTest = DbUiTest;

TEST_F(GridsTest, ClassicGridShowsRowsAndFollowsTheCurrentRecord) {
  Form& form = makeForm("F_Lista");
  auto& grid = add<DBGrid>(form, "DBGrid1");
  grid.setDataSource(source.get());
  param->fieldByName("TAXA").setDisplayFormat("0.00");
  EXPECT_EQ(grid.columnCount(), 6);  // without designed columns: every field
  // From here only the two given columns show; cellText(row, column) counts both from 0 and reads
  // any record without moving the current one, so (1, 1) is the second record's TAXA 2.25 through
  // the "0.00" format and (2, 1) the third's null TAXA.
  grid.setColumns({{.fieldName = "CODIGO_EMPRESA", .title = "Empresa"}, {.fieldName = "TAXA"}});
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.cellText(1, 1), "2,25");  // another row, formatted, without moving
  EXPECT_EQ(grid.cellText(2, 1), "");
  EXPECT_EQ(grid.currentRow(), 0);

  std::vector<std::string> scrolls;
  // The handler keeps a reference to a local vector, so it is cleared at the end of the test; a
  // single entry shows that the jump to row 2 scrolled once, straight to "Gama".
  param->afterScroll = [&](db::Dataset& ds) { scrolls.push_back(ds.fieldByName("NOME").asText()); };
  form.show();
  ASSERT_TRUE(input::row(grid, 2));
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Gama");
  EXPECT_EQ(scrolls, (std::vector<std::string>{"Gama"}));
  param->first();
  EXPECT_EQ(grid.currentRow(), 0);
  // Rows are counted from 0, so with three records 3 is past the end and the move is refused.
  EXPECT_THROW(input::row(grid, 3), ActionRefused);

  std::string titleClicked;
  grid.onTitleClick = [&](Component&, const GridColumn& c) { titleClicked = c.fieldName; };
  // Column 1 of the designed columns is TAXA, which the handler receives as a GridColumn.
  grid.userTitleClick(1);
  EXPECT_EQ(titleClicked, "TAXA");
  param->afterScroll = nullptr;
}

TEST_F(GridsTest, ReadOnlyClassicGridRefusesTyping) {
  Form& form = makeForm("F_Lista");
  auto& grid = add<DBGrid>(form, "DBGrid1");
  grid.setDataSource(source.get());
  form.show();
  grid.setReadOnly(true);
  EXPECT_THROW(input::type(grid, "x"), ActionRefused);
  grid.setReadOnly(false);
  // Column 1 of this grid, which has no designed columns, is NOME, which is where the typed text
  // lands.
  grid.setSelectedIndex(1);
  ASSERT_TRUE(input::type(grid, "Novo Nome"));
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Novo Nome");
}

TEST_F(GridsTest, TableViewValidatesCellsBeforeWritingThem) {
  Form& form = makeForm("F_Horarios");
  auto& view = add<DBTableView>(form, "cxGridHorariosDBTV");
  view.setDataSource(source.get());
  auto& nomeColumn = create<TableColumn>(&form, "cxGridHorariosDBTVNOME");
  nomeColumn.setFieldName("NOME");
  auto& taxaColumn = create<TableColumn>(&form, "cxGridHorariosDBTVTAXA");
  taxaColumn.setFieldName("TAXA");
  taxaColumn.setEditor({.kind = EditorKind::Number});
  view.addColumn(nomeColumn);
  view.addColumn(taxaColumn);
  // Setting error refuses the value: the field keeps its previous text and errorText is shown in
  // an error message box; "Curto" has 5 characters and passes, while the 23-character name fails
  // the 10-character limit.
  nomeColumn.onValidate = [](TableColumn&, Value& value, std::string& errorText, bool& error) {
    if (value.asText().size() > 10) {
      errorText = "Atenção! Nome muito longo.";
      error = true;
    }
  };
  std::vector<std::string> changed;
  // Reads the field through the column, so the entry "Curto" shows the value is already written
  // when this handler runs.
  nomeColumn.onEditValueChanged = [&](TableColumn& c) {
    changed.push_back(param->fieldByName(c.fieldName()).asText());
  };
  form.show();

  ASSERT_TRUE(input::type(nomeColumn, "Curto"));
  EXPECT_EQ(changed, (std::vector<std::string>{"Curto"}));
  // Each refused cell raises a message box, so an OK answer is queued before each refusal.
  driver->answer(ModalResult::OK);
  EXPECT_FALSE(input::type(nomeColumn, "Um nome comprido demais"));
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Curto");
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].text, "Atenção! Nome muito longo.");
  EXPECT_EQ(driver->messages()[0].icon, MessageIcon::Error);

  driver->answer(ModalResult::OK);
  EXPECT_FALSE(input::type(taxaColumn, "abc"));  // not a number: refused by the editor
  EXPECT_EQ(taxaColumn.cellText(0), "1,5");

  // The edit-key handler sees Tab and Enter in the cell.
  std::vector<KeyCode> keysSeen;
  // Collects the keys the view passes to the cell handler; Tab from the TAXA cell, the last
  // column, wraps the focus to NOME.
  view.onEditKeyDown = [&](DBTableView&, TableColumn*, KeyCode& key, ShiftState) {
    keysSeen.push_back(key);
  };
  input::key(taxaColumn, {keys::Return, ShiftState::None});
  input::key(taxaColumn, {keys::Tab, ShiftState::None});
  EXPECT_EQ(keysSeen, (std::vector<KeyCode>{keys::Return, keys::Tab}));
  EXPECT_EQ(view.focusedColumn(), &nomeColumn);  // Tab wrapped to the first column
}

// The vertical grid's rows form a tree: the category holds tipo and excecoes, and ativo hangs
// under tipo; rows are created on the form and handed to the grid with their parent.
class PropertyGridTest : public DbUiTest {
 protected:
  void SetUp() override {
    DbUiTest::SetUp();
    form = &makeForm("F_Expedicao");
    grid = &add<DBPropertyGrid>(*form, "cxDBVerticalGrid1");
    grid->setDataSource(source.get());
    category = &create<CategoryRow>(form, "catTipo");
    category->setCaption("Tipo Expedição");
    tipo = &create<EditorRow>(form, "cxDBVerticalGrid1TIPO");
    tipo->setCaption("Tipo Expedição");
    tipo->setFieldName("TIPO");
    // Each item pairs a caption with the stored value, so TIPO "L" shows as "Leitor".
    tipo->setEditor({.kind = EditorKind::RadioGroup, .items = {{"Leitor", "L"}, {"Balança", "B"}}});
    ativo = &create<EditorRow>(form, "cxDBVerticalGrid1ATIVO");
    ativo->setCaption("Utiliza Etiqueta");
    ativo->setFieldName("ATIVO");
    ativo->setEditor({.kind = EditorKind::Check});
    excecoes = &create<EditorRow>(form, "VG_EXCECOES");
    excecoes->setCaption("Exceções");
    // A button row bound to no column; F3 in the row acts as a click on its button, which the
    // locked-rows test relies on.
    excecoes->setEditor({.kind = EditorKind::Button,
                         .buttons = {"Incluir exceções"},
                         .clickKey = {keys::F3, ShiftState::None}});
    grid->addRow(*category);
    grid->addRow(*tipo, category);
    grid->addRow(*ativo, tipo);
    grid->addRow(*excecoes, category);
  }
  Form* form = nullptr;
  DBPropertyGrid* grid = nullptr;
  CategoryRow* category = nullptr;
  EditorRow* tipo = nullptr;
  EditorRow* ativo = nullptr;
  EditorRow* excecoes = nullptr;
};

TEST_F(PropertyGridTest, RowsShowTheRecordThroughTheirEditors) {
  EXPECT_EQ(tipo->displayText(), "Leitor");
  // ATIVO 1 shows as "Sim" through the check editor.
  EXPECT_EQ(ativo->displayText(), "Sim");
  excecoes->onGetDisplayText = [](EditorRow&, std::string& text) {
    text = "101-Picanha;102-Alcatra";
  };
  EXPECT_EQ(excecoes->displayText(), "101-Picanha;102-Alcatra");
  // The field name is matched without regard to case.
  EXPECT_EQ(grid->rowByField("ativo"), ativo);
  // Rows are listed parent before children, in the order they were added.
  EXPECT_EQ(grid->allRows(), (std::vector<PropertyRow*>{category, tipo, ativo, excecoes}));
  tipo->setVisible(false);
  EXPECT_FALSE(ativo->effectivelyVisible());  // a child row goes with its parent
}

// The handler reads TIPO, so "B" proves the record holds the chosen value before
// onEditValueChanged runs; choosing "Leitor" then hides ativo and stores 0, and a hidden row
// refuses a click.
TEST_F(PropertyGridTest, AChangedValueIsInTheRecordBeforeTheRowsHandlerRuns) {
  std::string seen;
  tipo->onEditValueChanged = [&](EditorRow&) {
    seen = param->fieldByName("TIPO").asText();
    // The traceability rule: "Leitor" hides the switch and stores 0 in it.
    ativo->setVisible(seen != "L");
    if (seen == "L") param->fieldByName("ATIVO").setValue(0);
  };
  form->show();
  ASSERT_TRUE(input::choose(*tipo, "Balança"));
  EXPECT_EQ(seen, "B");
  EXPECT_TRUE(ativo->visible());
  ASSERT_TRUE(input::click(*ativo));  // a switch toggles
  EXPECT_EQ(param->fieldByName("ATIVO").asInteger(), 0);
  ASSERT_TRUE(input::click(*ativo));
  EXPECT_EQ(param->fieldByName("ATIVO").asInteger(), 1);
  ASSERT_TRUE(input::choose(*tipo, "Leitor"));
  EXPECT_FALSE(ativo->visible());
  EXPECT_EQ(param->fieldByName("ATIVO").asInteger(), 0);
  EXPECT_THROW(input::click(*ativo), ActionRefused);  // hidden
}

TEST_F(PropertyGridTest, LockedRowsAndDisabledButtonsRefuseThePerson) {
  int clicks = 0;
  excecoes->onButtonClick = [&](EditorRow&, int) { ++clicks; };
  form->show();
  // With editing switched off and the row read-only, a choice is refused.
  tipo->setEditing(false);
  tipo->setReadOnly(true);
  EXPECT_THROW(input::choose(*tipo, "Balança"), ActionRefused);
  excecoes->setButtonsEnabled(false);
  EXPECT_THROW(input::click(*excecoes), ActionRefused);
  excecoes->setButtonsEnabled(true);
  ASSERT_TRUE(input::click(*excecoes));
  // Both the mouse click and the row's F3 call onButtonClick, giving 2, and both leave the focus
  // on the row.
  ASSERT_TRUE(input::key(*excecoes, {keys::F3, ShiftState::None}));  // the row's click key
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(grid->focusedRow(), excecoes);
}

TEST_F(PropertyGridTest, CategoriesExpandAndCollapseTogether) {
  // Collapses every row that has children: the category and tipo.
  grid->fullCollapse();
  EXPECT_FALSE(category->expanded());
  EXPECT_FALSE(tipo->expanded());
  EXPECT_TRUE(excecoes->expanded());  // a row without children has nothing to collapse
  grid->fullExpand();
  EXPECT_TRUE(category->expanded());
  EXPECT_TRUE(tipo->expanded());
}

}  // namespace
}  // namespace korva::ui::testing
