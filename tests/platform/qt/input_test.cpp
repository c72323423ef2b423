// Widget to model: what a person types, clicks and chooses in the Qt widgets reaches the
// model as a script's actions do, with the same events (key press, change, exit, click).

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/core/errors.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "qt_fixture.h"
#include "sample_form.h"

namespace korva::qt::testing {
namespace {

using InputTest = QtTest;

// A click in the middle of the widget, as the mouse does it.
void clickOn(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

TEST_F(InputTest, TypingInAnEditWritesTheFieldWithTheEventsOfTheToolkit) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  std::vector<std::string> changes;
  std::string pressed;
  int exits = 0;
  s.edtNome->onChange = [&](ui::Component&) { changes.push_back(s.edtNome->text()); };
  s.edtNome->onKeyPress = [&](ui::Component&, char32_t& key) {
    if (key >= U' ') pressed += static_cast<char>(key);
  };
  s.edtNome->onExit = [&](ui::Component&) { ++exits; };

  auto* nome = widget<QLineEdit>(*s.edtNome);
  clickOn(nome);
  EXPECT_TRUE(s.edtNome->focused());
  EXPECT_TRUE(nome->hasFocus());
  QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);  // select all, then type over it
  QTest::keyClicks(nome, "Novo");
  EXPECT_EQ(s.edtNome->text(), "Novo");
  EXPECT_EQ(nome->text(), QString("Novo"));
  EXPECT_EQ(pressed, "Novo");
  EXPECT_EQ(changes.back(), "Novo");
  EXPECT_EQ(param->state(), db::DatasetState::Edit);
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Alfa");  // written when the edit is left

  // Inside the text: the model gets the text the person sees.
  QTest::keyClick(nome, Qt::Key_Home);
  QTest::keyClick(nome, Qt::Key_Right);
  QTest::keyClicks(nome, "X");
  EXPECT_EQ(s.edtNome->text(), "NXovo");
  QTest::keyClick(nome, Qt::Key_Delete);
  EXPECT_EQ(s.edtNome->text(), "NXvo");
  EXPECT_EQ(nome->text(), QString("NXvo"));

  // Tab leaves it: the field takes the text, the exit handler runs, the focus moves on.
  QTest::keyClick(nome, Qt::Key_Tab);
  EXPECT_EQ(param->fieldByName("NOME").asText(), "NXvo");
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(s.edtTaxa->focused());
  EXPECT_TRUE(qt::widgetOf(*s.edtTaxa)->hasFocus());

  // A numeric field refuses letters as the toolkit's data-aware edit does.
  auto* taxa = widget<QLineEdit>(*s.edtTaxa);
  QTest::keyClicks(taxa, "7a,5");
  EXPECT_EQ(s.edtTaxa->text(), "7,5");
  EXPECT_EQ(taxa->text(), QString("7,5"));
}

TEST_F(InputTest, KeysReachKeyDownHandlersAndTheEnterRule) {
  ui::Form& form = makeForm("TF_Teclas", "Teclas");
  auto& codigo = add<ui::Edit>(form, "DBEdit5");
  auto& pesquisa = add<ui::SpeedButton>(form, "SpeedButton5");
  auto& memo = add<ui::Memo>(form, "memTexto");
  auto& descricao = add<ui::Edit>(form, "edtDescricao");
  int searches = 0;
  pesquisa.onClick = [&](ui::Component&) { ++searches; };
  // F3 on a code edit clicks its search button; Enter moves to the next field.
  codigo.onKeyDown = [&](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    if (key == ui::keys::F3) pesquisa.click();
  };
  form.setKeyPreview(true);
  form.onKeyPress = [&](ui::Component&, char32_t& key) { form.enterActsAsTab(key); };
  ASSERT_NE(showAndActivate(form), nullptr);
  ASSERT_TRUE(codigo.focused());

  QWidget* code = qt::widgetOf(codigo);
  QTest::keyClick(code, Qt::Key_F3);
  EXPECT_EQ(searches, 1);
  QTest::keyClick(code, Qt::Key_Return);
  EXPECT_TRUE(memo.focused());
  EXPECT_TRUE(qt::widgetOf(memo)->hasFocus());
  // The memo keeps Enter for its line breaks.
  QWidget* memoWidget = qt::widgetOf(memo);
  QTest::keyClicks(memoWidget, "um");
  QTest::keyClick(memoWidget, Qt::Key_Return);
  QTest::keyClicks(memoWidget, "dois");
  EXPECT_EQ(memo.text(), "um\r\ndois");
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(memoWidget)->toPlainText(), QString("um\ndois"));
  QTest::keyClick(memoWidget, Qt::Key_Tab);
  EXPECT_TRUE(descricao.focused());
  QTest::keyClick(qt::widgetOf(descricao), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(memo.focused());
}

TEST_F(InputTest, ClicksAndChoicesReachTheModel) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  int ativoClicks = 0, gravaClicks = 0, okClicks = 0, modoChanges = 0;
  s.chkAtivo->onClick = [&](ui::Component&) { ++ativoClicks; };
  s.btnGrava->onClick = [&](ui::Component&) { ++gravaClicks; };
  s.btnOK->onClick = [&](ui::Component&) { ++okClicks; };
  s.cbxModo->onChange = [&](ui::Component&) { ++modoChanges; };

  // A bound check box writes its value at once and runs its handler.
  clickOn(qt::widgetOf(*s.chkAtivo));
  EXPECT_FALSE(s.chkAtivo->checked());
  EXPECT_EQ(param->fieldByName("ATIVO").asText(), "0");
  EXPECT_EQ(ativoClicks, 1);
  EXPECT_EQ(widget<QCheckBox>(*s.chkAtivo)->checkState(), Qt::Unchecked);

  // A radio group stores the item's value.
  auto radios = qt::widgetOf(*s.rgTipo)->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  // A click on the button's circle (the middle of its cell may be past its caption).
  QTest::mouseClick(radios[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, radios[1]->height() / 2));
  EXPECT_EQ(s.rgTipo->itemIndex(), 1);
  EXPECT_EQ(param->fieldByName("TIPO").asText(), "B");
  EXPECT_TRUE(s.rgTipo->focused());

  // Buttons: the speed button leaves the focus where it was, the push button takes it.
  clickOn(qt::widgetOf(*s.btnGrava));
  EXPECT_EQ(gravaClicks, 1);
  EXPECT_TRUE(s.rgTipo->focused());
  clickOn(qt::widgetOf(*s.btnOK));
  EXPECT_EQ(okClicks, 1);
  EXPECT_TRUE(s.btnOK->focused());

  // Another page, a combo box choice, a lookup choice.
  auto* tabs = widget<QTabWidget>(*s.pages);
  int pageChanges = 0;
  s.pages->onChange = [&](ui::Component&) { ++pageChanges; };
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
  EXPECT_EQ(s.pages->activePage(), s.tabOpcoes);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(pageChanges, 1);
  auto* modo = widget<QComboBox>(*s.cbxModo);
  clickOn(modo);  // focus it (and open its list)
  modo->hidePopup();
  EXPECT_TRUE(s.cbxModo->focused());
  emit modo->activated(2);  // what picking the third item sends
  EXPECT_EQ(s.cbxModo->itemIndex(), 2);
  EXPECT_EQ(modoChanges, 1);
  auto* lookup = widget<QComboBox>(*s.lkpEmpresa);
  clickOn(lookup);
  lookup->hidePopup();
  emit lookup->activated(2);
  EXPECT_EQ(param->fieldByName("CODIGO_EMPRESA").asText(), "3");

  // A page change that the changing handler refuses does not happen.
  s.pages->onChanging = [](ui::Component&, bool& allow) { allow = false; };
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
  EXPECT_EQ(s.pages->activePage(), s.tabOpcoes);
  EXPECT_EQ(tabs->currentIndex(), 1);
  s.pages->onChanging = nullptr;

  // A row clicked in the grid becomes the dataset's current record.
  param->cancel();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
  ASSERT_EQ(s.pages->activePage(), s.tabLista);
  auto* grid = widget<QTableView>(*s.grid);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid->visualRect(grid->model()->index(2, 1)).center());
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Gama");
  EXPECT_TRUE(s.grid->focused());
  EXPECT_EQ(s.grid->selectedIndex(), 1);
  // Down arrow moves the record as the model's grid does.
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Beta");
  EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_F(InputTest, AnExitHandlerThatRefusesKeepsTheFocusAndStopsTheClick) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  int okClicks = 0;
  s.btnOK->onClick = [&](ui::Component&) { ++okClicks; };
  s.edtNome->onExit = [&](ui::Component&) {
    if (s.edtNome->text().empty()) throw Error("Informe o nome");
  };
  auto* nome = widget<QLineEdit>(*s.edtNome);
  clickOn(nome);
  QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(nome, Qt::Key_Backspace);
  EXPECT_EQ(s.edtNome->text(), "");

  // Clicking a button: the exit refuses with an error box, the focus stays, no click.
  answerNextMessage("OK");
  clickOn(qt::widgetOf(*s.btnOK));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString("Informe o nome."));
  EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(okClicks, 0);
  EXPECT_TRUE(s.edtNome->focused());
  EXPECT_EQ(nome->window()->focusWidget(), nome);

  // Once the field is filled in, the same click goes through.
  QTest::keyClicks(nome, "Zeta");
  clickOn(qt::widgetOf(*s.btnOK));
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Zeta");
}

TEST_F(InputTest, AMenuEntryRunsByClickAndByItsShortcut) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QWidget* window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);
  int saves = 0;
  s.mnuGravar->onClick = [&](ui::Component&) { ++saves; };
  QMenu* arquivo = window->findChild<QMenuBar*>()->actions()[0]->menu();
  arquivo->actions()[0]->trigger();
  EXPECT_EQ(saves, 1);
  // The shortcut is the model's: the key goes to the focused control and finds the entry.
  clickOn(qt::widgetOf(*s.edtEmpresa));
  ASSERT_TRUE(s.edtEmpresa->focused());
  QTest::keyClick(qt::widgetOf(*s.edtEmpresa), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
  s.mnuGravar->setEnabled(false);
  QTest::keyClick(qt::widgetOf(*s.edtEmpresa), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace korva::qt::testing

namespace korva::qt::testing {
namespace {

// Presses Enter in the cell editor that has the focus (it commits, then the model sees Enter).
void commitCellEditor() {
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
}

TEST_F(InputTest, GridCellsAndPropertyRowsAreEditedInPlace) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  s.pages->setActivePage(s.tabLista);

  // Classic grid: typing into the current cell opens its editor with that character.
  auto* grid = widget<QTableView>(*s.grid);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid->visualRect(grid->model()->index(0, 1)).center());
  ASSERT_EQ(s.grid->selectedIndex(), 1);
  QTest::keyClick(grid, 'O');
  QTest::keyClicks(QApplication::focusWidget(), "mega");
  commitCellEditor();
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Omega");
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QString("Omega"));
  param->post();

  // Property grid: a text row, a Sim/Não row and a list row.
  auto* tree = widget<QTreeWidget>(*s.propertyGrid);
  QTreeWidgetItem* nome = tree->topLevelItem(0)->child(0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                    tree->visualItemRect(nome).center());
  EXPECT_EQ(s.propertyGrid->focusedRow(), s.rowNome);
  // The click on the value cell opened its editor.
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, "Alfa Ltda");
  commitCellEditor();
  EXPECT_EQ(param->fieldByName("NOME").asText(), "Alfa Ltda");
  EXPECT_EQ(nome->text(1), QString("Alfa Ltda"));

  QTreeWidgetItem* ativo = tree->topLevelItem(0)->child(1);
  const QRect ativoRect = tree->visualItemRect(ativo);
  const QPoint valueCell(tree->columnViewportPosition(1) + 10, ativoRect.center().y());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, valueCell);
  EXPECT_EQ(param->fieldByName("ATIVO").asText(), "0");
  EXPECT_EQ(ativo->checkState(1), Qt::Unchecked);

  QTreeWidgetItem* tipo = tree->topLevelItem(0)->child(2);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(valueCell.x(), tree->visualItemRect(tipo).center().y()));
  auto* list = tree->findChild<QComboBox*>();
  ASSERT_NE(list, nullptr);
  list->hidePopup();
  // What picking an item does: the item becomes current, then the choice is announced.
  list->setCurrentIndex(list->findText("Balança"));
  emit list->activated(list->currentIndex());
  EXPECT_EQ(param->fieldByName("TIPO").asText(), "B");
  EXPECT_EQ(tipo->text(1), QString("Balança"));
}

}  // namespace
}  // namespace korva::qt::testing
