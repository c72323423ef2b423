// Model to widget: a property the program changes, or a record that changes under the
// data-aware controls, shows in the widgets at once.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "platform/db/field.h"
#include "qt_fixture.h"
#include "sample_form.h"

namespace korva::qt::testing {
namespace {

using SyncTest = QtTest;

TEST_F(SyncTest, PropertiesSetByTheProgramShowInTheWidgets) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QWidget* window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);

  s.form->setCaption("Outro título");
  EXPECT_EQ(window->windowTitle(), QString("Outro título"));
  s.lblEmpresa->setCaption("&Filial");
  EXPECT_EQ(widget<QLabel>(*s.lblEmpresa)->text(), QString("&Filial"));
  s.chkAvisar->setChecked(true);
  EXPECT_EQ(widget<QCheckBox>(*s.chkAvisar)->checkState(), Qt::Checked);
  s.edtSenha->setReadOnly(true);
  EXPECT_TRUE(widget<QLineEdit>(*s.edtSenha)->isReadOnly());
  s.edtHora->setText("08:30");
  EXPECT_EQ(widget<QLineEdit>(*s.edtHora)->text(), QString("08:30"));
  s.memNotas->setLines({"primeira", "segunda"});
  EXPECT_EQ(widget<QPlainTextEdit>(*s.memNotas)->toPlainText(), QString("primeira\nsegunda"));

  s.grpSituacao->setVisible(false);
  EXPECT_FALSE(qt::widgetOf(*s.grpSituacao)->isVisible());
  EXPECT_FALSE(qt::widgetOf(*s.chkAtivo)->isVisible());
  s.grpSituacao->setVisible(true);
  EXPECT_TRUE(qt::widgetOf(*s.chkAtivo)->isVisible());
  s.btnGrava->setEnabled(false);
  EXPECT_FALSE(qt::widgetOf(*s.btnGrava)->isEnabled());

  s.cbxModo->setItems({"Um", "Dois"});
  s.cbxModo->setItemIndex(1);
  EXPECT_EQ(widget<QComboBox>(*s.cbxModo)->count(), 2);
  EXPECT_EQ(widget<QComboBox>(*s.cbxModo)->currentText(), QString("Dois"));

  // Pages: the active one and hidden tabs.
  auto* tabs = widget<QTabWidget>(*s.pages);
  s.pages->setActivePage(s.tabOpcoes);
  EXPECT_EQ(tabs->currentWidget(), qt::widgetOf(*s.tabOpcoes));
  s.tabLista->setTabVisible(false);
  EXPECT_FALSE(tabs->isTabVisible(2));
  s.tabOpcoes->setCaption("Preferências");
  EXPECT_EQ(tabs->tabText(1), QString("Preferências"));
  s.tabFiltro->setTabIndex(1);
  EXPECT_EQ(qt::widgetOf(*s.tabFiltro)->findChild<QTabBar*>()->currentIndex(), 1);

  // A control added to a shown window gets its widget in the right place.
  auto& extra = add<ui::Edit>(*s.form, "edtExtra", s.tabOpcoes);
  extra.setText("novo");
  auto* extraWidget = widget<QLineEdit>(extra);
  ASSERT_NE(extraWidget, nullptr);
  EXPECT_EQ(extraWidget->text(), QString("novo"));
  EXPECT_TRUE(qt::widgetOf(*s.tabOpcoes)->isAncestorOf(extraWidget));
  EXPECT_TRUE(extraWidget->isVisible());
  // ...and loses it when it goes.
  QPointer<QLineEdit> gone = extraWidget;
  delete &extra;
  EXPECT_TRUE(!gone || !gone->isVisible());
  EXPECT_TRUE(waitFor([&] { return gone.isNull(); }));

  // Menus follow their entries (rebuilt when control is back in the event loop).
  s.mnuGravar->setCaption("&Salvar");
  QApplication::processEvents();
  QMenu* arquivo = window->findChild<QMenuBar*>()->actions()[0]->menu();
  EXPECT_EQ(arquivo->actions()[0]->text(), QString("&Salvar\tCtrl+G"));
}

TEST_F(SyncTest, ARecordChangeShowsInEveryBoundControlAndGrid) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  int clicks = 0;
  s.chkAtivo->onClick = [&](ui::Component&) { ++clicks; };

  param->edit();
  param->fieldByName("NOME").setAsText("Alfa Ltda");
  param->fieldByName("ATIVO").setAsText("0");
  param->fieldByName("TIPO").setAsText("B");
  EXPECT_EQ(widget<QLineEdit>(*s.edtNome)->text(), QString("Alfa Ltda"));
  EXPECT_EQ(widget<QLabel>(*s.txtNome)->text(), QString("Alfa Ltda"));
  EXPECT_EQ(widget<QCheckBox>(*s.chkAtivo)->checkState(), Qt::Unchecked);
  EXPECT_EQ(clicks, 1);  // a bound check box runs its click handler when the record flips it
  auto radios = qt::widgetOf(*s.rgTipo)->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  EXPECT_FALSE(radios[0]->isChecked());
  EXPECT_TRUE(radios[1]->isChecked());
  auto* tree = widget<QTreeWidget>(*s.propertyGrid);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(1), QString("Alfa Ltda"));
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->checkState(1), Qt::Unchecked);
  auto* grid = widget<QTableView>(*s.grid);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QString("Alfa Ltda"));
  param->post();

  // Moving to another record moves the grids' current row and refills the controls.
  param->next();
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(widget<QTableView>(*s.tableView)->currentIndex().row(), 1);
  EXPECT_EQ(widget<QLineEdit>(*s.edtNome)->text(), QString("Beta"));
  EXPECT_EQ(widget<QComboBox>(*s.lkpEmpresa)->currentText(), QString("Empresa Dois"));
  EXPECT_EQ(widget<QPlainTextEdit>(*s.memObs)->toPlainText(), QString("nota"));

  // A row more in the dataset is a row more in the grids.
  param->append();
  param->fieldByName("CODIGO_EMPRESA").setAsText("4");
  param->fieldByName("NOME").setAsText("Delta");
  param->post();
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->currentIndex().row(), 3);
  EXPECT_EQ(grid->model()->index(3, 1).data().toString(), QString("Delta"));
}

}  // namespace
}  // namespace korva::qt::testing
