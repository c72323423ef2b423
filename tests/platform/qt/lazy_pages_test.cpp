// Pages of a page control get their widgets when first shown, showing the model as it stands
// then; a window going with its form takes its widgets along.

#include <QComboBox>
#include <QPointer>
#include <QTabWidget>

#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "qt_fixture.h"
#include "sample_form.h"

namespace korva::qt::testing {
namespace {

using LazyPagesTest = QtTest;

// The widget made for a control, found by its name, without making one.
QWidget* madeWidget(QWidget* window, const ui::Control& control) {
  return window->findChild<QWidget*>(QString::fromStdString(control.name()));
}

TEST_F(LazyPagesTest, APageGetsItsWidgetsWhenFirstShownAsTheModelStandsThen) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QWidget* window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(s.pages->activePage(), s.tabGeral);
  EXPECT_NE(madeWidget(window, *s.edtNome), nullptr);  // the page in front
  EXPECT_EQ(madeWidget(window, *s.cbxModo), nullptr);
  EXPECT_EQ(madeWidget(window, *s.grid), nullptr);

  // Changed while its page was never shown.
  s.cbxModo->setItemIndex(2);
  s.cbxModo->setEnabled(false);
  ASSERT_TRUE(ui::input::page(*s.pages, s.tabOpcoes->caption()));
  auto* modo = qobject_cast<QComboBox*>(madeWidget(window, *s.cbxModo));
  ASSERT_NE(modo, nullptr);
  EXPECT_EQ(modo->currentText(), QString("Desligado"));
  EXPECT_FALSE(modo->isEnabled());
  EXPECT_TRUE(modo->isVisible());
  EXPECT_EQ(madeWidget(window, *s.grid), nullptr);  // still not shown

  // Kept in step from then on, also while another page is in front.
  ASSERT_TRUE(ui::input::page(*s.pages, s.tabGeral->caption()));
  s.cbxModo->setItemIndex(1);
  EXPECT_EQ(modo->currentText(), QString("Manual"));

  // Asking for a widget of a page never shown makes the page's widgets.
  EXPECT_NE(qt::widgetOf(*s.grid), nullptr);
  EXPECT_EQ(madeWidget(window, *s.grid), qt::widgetOf(*s.grid));
}

TEST_F(LazyPagesTest, AFormFreedWhileShownTakesItsWindowAndWidgets) {
  SampleForm s = buildSampleForm(data->source.get(), data->empresasSource.get());
  QPointer<QWidget> window = showAndActivate(*s.form);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui::input::page(*s.pages, s.tabLista->caption()));
  QPointer<QWidget> grid = qt::widgetOf(*s.grid);
  QPointer<QWidget> nome = qt::widgetOf(*s.edtNome);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(nome, nullptr);
  delete s.form;
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(grid.isNull());
  EXPECT_TRUE(nome.isNull());
}

}  // namespace
}  // namespace korva::qt::testing
