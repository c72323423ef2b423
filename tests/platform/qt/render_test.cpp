// Rendering: every control kind gets its widget with the model's state, laid out readably
// (captions beside their editors, search buttons beside codes, tool bar on top, grids that
// fill their space), in the standard colours.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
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

#include "qt_fixture.h"
#include "sample_form.h"

namespace korva::qt::testing {
namespace {

using RenderTest = QtTest;

// The text a widget shows, whatever its kind.
QString shownText(QWidget* w) {
  if (auto* x = qobject_cast<QLabel*>(w)) return x->text();
  if (auto* x = qobject_cast<QLineEdit*>(w)) return x->text();
  if (auto* x = qobject_cast<QPlainTextEdit*>(w)) return x->toPlainText();
  if (auto* x = qobject_cast<QAbstractButton*>(w)) return x->text();
  if (auto* x = qobject_cast<QGroupBox*>(w)) return x->title();
  if (auto* x = qobject_cast<QComboBox*>(w)) return x->currentText();
  return {};
}

// Where a widget sits in its window.
QRect inWindow(QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint()), w->size());
}

TEST_F(RenderTest, EveryControlKindGetsItsWidgetWithTheModelsState) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QWidget* window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QString("Parâmetros de Amostra"));

  struct Case {
    ui::Control* control;
    const char* qtClass;
    const char* text;  // nullptr: not checked
  };
  const Case cases[] = {
      {s.toolBar, "QFrame", nullptr},
      {s.btnNovo, "QToolButton", "&Novo"},
      {s.separator, "QFrame", nullptr},
      {s.lblEmpresa, "QLabel", "&Empresa"},  // its accelerator focuses the code
      {s.edtEmpresa, "QLineEdit", nullptr},
      {s.btnPesquisaEmpresa, "QToolButton", "..."},
      {s.txtNome, "QLabel", "Alfa"},
      {s.edtNome, "QLineEdit", "Alfa"},
      {s.edtHora, "QLineEdit", nullptr},
      {s.edtSenha, "QLineEdit", nullptr},
      {s.grpSituacao, "QGroupBox", "Situação"},
      {s.chkAtivo, "QCheckBox", "Parâmetro ativo"},
      {s.chkAvisar, "QCheckBox", "Avisar o responsável"},
      {s.rgTipo, "QGroupBox", "Tipo de pesagem"},
      {s.memObs, "QPlainTextEdit", ""},
      {s.cbxModo, "QComboBox", "Automático"},
      {s.lkpEmpresa, "QComboBox", "Empresa Um"},
      {s.pnlEscolha, "QFrame", nullptr},
      {s.rbTodos, "QRadioButton", "Todos"},
      {s.memNotas, "QPlainTextEdit", ""},
      {s.tabFiltro, "QWidget", nullptr},
      {s.lblFiltro, "QLabel", "Filtro das vendas"},
      {s.grid, "QTableView", nullptr},
      {s.tableView, "QTableView", nullptr},
      {s.propertyGrid, "QTreeWidget", nullptr},
      {s.pages, "QTabWidget", nullptr},
      {s.tabGeral, "QScrollArea", nullptr},
      {s.pnlBotoes, "QFrame", nullptr},
      {s.btnOK, "QPushButton", "OK"},
      {s.btnCancelar, "QPushButton", "Cancelar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->name());
    QWidget* w = qt::widgetOf(*c.control);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(c.qtClass)) << w->metaObject()->className();
    EXPECT_EQ(w->objectName().toStdString(), c.control->name());
    if (c.text) {
      EXPECT_EQ(shownText(w), QString(c.text));
    }
  }

  // What the first page shows can be seen; a secret is never shown as typed.
  EXPECT_TRUE(qt::widgetOf(*s.edtNome)->isVisible());
  EXPECT_FALSE(qt::widgetOf(*s.grid)->isVisible());
  EXPECT_EQ(widget<QLineEdit>(*s.edtSenha)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(widget<QLabel>(*s.lblEmpresa)->buddy(), qt::widgetOf(*s.edtEmpresa));
  EXPECT_EQ(widget<QCheckBox>(*s.chkAtivo)->checkState(), Qt::Checked);
  auto radios = qt::widgetOf(*s.rgTipo)->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  EXPECT_EQ(radios[0]->text(), QString("Lote"));
  EXPECT_TRUE(radios[0]->isChecked());  // TIPO 'L'
  EXPECT_EQ(widget<QComboBox>(*s.cbxModo)->count(), 3);
  EXPECT_EQ(widget<QComboBox>(*s.lkpEmpresa)->count(), 3);

  // Tabs, the grids' rows and columns, the property rows.
  auto* tabs = widget<QTabWidget>(*s.pages);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(1), QString("&Opções"));
  auto* grid = widget<QTableView>(*s.grid);
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Empresa"));
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QString("Beta"));
  auto* table = widget<QTableView>(*s.tableView);
  EXPECT_EQ(table->model()->columnCount(), 3);
  EXPECT_EQ(table->model()->index(1, 1).data().toString(), QString("Balança"));
  EXPECT_EQ(table->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  auto* tree = widget<QTreeWidget>(*s.propertyGrid);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* category = tree->topLevelItem(0);
  EXPECT_EQ(category->text(0), QString("Geral"));
  ASSERT_EQ(category->childCount(), 3);
  EXPECT_EQ(category->child(0)->text(1), QString("Alfa"));
  EXPECT_EQ(category->child(2)->text(1), QString("Lote"));

  // The menu shows the entries with their shortcuts.
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), QString("&Arquivo"));
  QMenu* arquivo = bar->actions()[0]->menu();
  ASSERT_NE(arquivo, nullptr);
  EXPECT_EQ(arquivo->actions()[0]->text(), QString("&Gravar\tCtrl+G"));
  EXPECT_TRUE(arquivo->actions()[1]->isSeparator());

  // Flat tool-bar buttons with their hints; the speed button never takes the focus.
  auto* novo = widget<QToolButton>(*s.btnNovo);
  EXPECT_TRUE(novo->autoRaise());
  EXPECT_EQ(novo->toolTip(), QString("Inclui um registro"));
  EXPECT_EQ(novo->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(novo->icon().isNull());
}

// The share of a glyph a person reads: opaque pixels that are dark or strongly coloured.
double inkShare(const QIcon& icon) {
  const QImage image = icon.pixmap(24, 24).toImage();
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() >= 128 && (c.lightness() < 110 || c.hsvSaturation() > 120)) ++ink;
    }
  }
  return image.isNull() ? 0.0 : static_cast<double>(ink) / (image.width() * image.height());
}

TEST_F(RenderTest, ToolBarGlyphsOfTheFrameworkWindowsHaveAPictureThatReadsAsEnabled) {
  auto& form = makeForm("FGlifos", "Glifos");
  auto& bar = add<ui::ToolBar>(form, "ToolBar1");
  const char* const glyphs[] = {"novo",      "altera",    "exclui",    "localiza", "filtro",
                                "imprime",   "grava",     "sair",      "ok",       "cancela",
                                "localizar", "historico", "verificar", "comparar"};
  std::vector<ui::SpeedButton*> buttons;
  for (const char* glyph : glyphs) {
    auto& button = add<ui::SpeedButton>(form, std::string("b_") + glyph, &bar);
    button.setCaption(glyph);
    button.setFlat(true);
    button.setGlyph(glyph);
    buttons.push_back(&button);
  }
  ASSERT_NE(showAndActivate(form), nullptr);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* button = widget<QToolButton>(*buttons[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull()) << glyphs[i];
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << glyphs[i];
    EXPECT_GE(inkShare(button->icon()), 0.08) << glyphs[i];
  }
}

TEST_F(RenderTest, LayoutPutsCaptionsBesideEditorsAndLetsGridsFillTheirSpace) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QWidget* window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);

  const QRect label = inWindow(qt::widgetOf(*s.lblEmpresa));
  const QRect code = inWindow(qt::widgetOf(*s.edtEmpresa));
  const QRect search = inWindow(qt::widgetOf(*s.btnPesquisaEmpresa));
  const QRect description = inWindow(qt::widgetOf(*s.txtNome));
  // Caption, code, search button and description on one line, left to right.
  EXPECT_LT(label.right(), code.left());
  EXPECT_LT(code.right(), search.left());
  EXPECT_LT(search.right(), description.left());
  EXPECT_NEAR(label.center().y(), code.center().y(), 3);
  EXPECT_NEAR(search.center().y(), code.center().y(), 3);
  EXPECT_LE(search.left() - code.right(), 12);  // beside it, not across the window
  // The editors of consecutive lines line up; a wider hint makes a wider editor.
  const QRect name = inWindow(qt::widgetOf(*s.edtNome));
  EXPECT_EQ(name.left(), code.left());
  EXPECT_GT(name.top(), code.bottom());
  EXPECT_GT(name.width(), code.width() * 3);

  // Tool bar on top, button bar at the bottom with its buttons on the right.
  const QRect toolBar = inWindow(qt::widgetOf(*s.toolBar));
  const QRect pages = inWindow(qt::widgetOf(*s.pages));
  const QRect buttons = inWindow(qt::widgetOf(*s.pnlBotoes));
  EXPECT_LE(toolBar.bottom(), pages.top());
  EXPECT_GE(buttons.top(), pages.bottom());
  EXPECT_EQ(toolBar.width(), window->width());
  EXPECT_GT(inWindow(qt::widgetOf(*s.btnCancelar)).left(), window->width() / 2);

  // A tab strip shows its tabs above what belongs to them.
  s.pages->setActivePage(s.tabOpcoes);
  auto* strip = qt::widgetOf(*s.tabFiltro)->findChild<QTabBar*>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->count(), 2);
  EXPECT_GT(strip->height(), 10);
  EXPECT_LT(inWindow(strip).bottom(), inWindow(qt::widgetOf(*s.lblFiltro)).top());

  // Grids take the height the window gives them.
  s.pages->setActivePage(s.tabLista);
  QWidget* grid = qt::widgetOf(*s.grid);
  ASSERT_TRUE(grid->isVisible());
  const int before = grid->height();
  window->resize(window->width(), window->height() + 240);
  QApplication::processEvents();
  EXPECT_GT(grid->height(), before + 40);
}

TEST_F(RenderTest, InputsUseTheWindowColourAndTheButtonFaceWhenDisabled) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  ASSERT_NE(showAndActivate(*s.form), nullptr);
  const QPalette app = QApplication::palette();
  const QColor window = app.color(QPalette::Active, QPalette::Base);
  const QColor buttonFace = app.color(QPalette::Active, QPalette::Button);
  const QColor menu = app.color(QPalette::Active, QPalette::Window);
  ASSERT_NE(window, buttonFace);  // the test needs the two to differ

  // What a widget paints its background with in its current state.
  auto background = [](QWidget* w) {
    const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return w->palette().color(group, w->backgroundRole());
  };
  QWidget* nome = qt::widgetOf(*s.edtNome);
  EXPECT_EQ(background(nome), window);
  s.edtNome->setEnabled(false);
  EXPECT_FALSE(nome->isEnabled());
  EXPECT_EQ(background(nome), buttonFace);
  s.edtNome->setEnabled(true);
  EXPECT_EQ(background(nome), window);

  // A disabled container disables its inputs, which then show the button face too.
  QWidget* ativo = qt::widgetOf(*s.chkAtivo);
  s.grpSituacao->setEnabled(false);
  EXPECT_FALSE(ativo->isEnabled());
  s.grpSituacao->setEnabled(true);
  s.tabGeral->setEnabled(false);
  EXPECT_EQ(background(qt::widgetOf(*s.edtTaxa)), buttonFace);
  s.tabGeral->setEnabled(true);

  // A colour chosen by the program wins, enabled or not.
  s.edtTaxa->setColor(ui::Color::Menu);
  s.edtTaxa->setEnabled(false);
  EXPECT_EQ(background(qt::widgetOf(*s.edtTaxa)), menu);
  s.edtTaxa->setColor(ui::Color::Yellow);
  EXPECT_EQ(background(qt::widgetOf(*s.edtTaxa)), QColor(255, 255, 0));
}

}  // namespace
}  // namespace korva::qt::testing
