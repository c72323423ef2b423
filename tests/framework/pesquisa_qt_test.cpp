// The lookup dialog as a person sees it: a real window with its search panel and grid under the
// Qt presentation, kept in step with the model while searching and sorting.

#include <cstdlib>
#include <string>

#include "framework/pesquisa_global.h"
#include "platform/qt/presentation.h"
#include "platform/ui/controls.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

// Runs the dialog under the Qt presentation with no display; a setenv overwrite of 0 keeps any
// platform already set in the environment.
class PesquisaQtTest : public FrameworkTest {
 protected:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FrameworkTest::SetUp();
    // Installed after the base SetUp has reset the application, and removed before the base
    // TearDown resets it again.
    qt::installPresentation();
  }
  void TearDown() override {
    qt::uninstallPresentation();
    FrameworkTest::TearDown();
  }
};

TEST_F(PesquisaQtTest, DialogIsAWindowWithSearchPanelAndGrid) {
  auto& dialog = ui::create<TF_PesquisaGlobalXE>(app());
  int checks = 0;
  // The checks run while the dialog is shown. There must be a Qt window and a widget for each
  // control. Item 2 of ComboBox2 is the "Contendo" operator, and searching "filial" narrows 5
  // companies to 3. Setting OK closes the dialog and Open returns the current code.
  dialog.onActivate = [&](ui::Component&) {
    ++checks;
    EXPECT_NE(qt::windowOf(dialog), nullptr);
    for (ui::Control* control :
         {static_cast<ui::Control*>(dialog.ComboBox1), static_cast<ui::Control*>(dialog.ComboBox2),
          static_cast<ui::Control*>(dialog.Word_Search),
          static_cast<ui::Control*>(dialog.RadioButton1), static_cast<ui::Control*>(dialog.DBGrid1),
          static_cast<ui::Control*>(dialog.B_OK)}) {
      EXPECT_NE(qt::widgetOf(*control), nullptr) << control->name();
    }
    EXPECT_EQ(dialog.DBGrid1->rowCount(), 5);
    dialog.ComboBox2->setItemIndex(2);
    dialog.Word_Search->setText("filial");
    dialog.Localiza();
    dialog.Ordena("Descrição");
    EXPECT_EQ(dialog.DBGrid1->rowCount(), 3);
    dialog.setModalResult(ui::ModalResult::OK);
  };
  const Value code = dialog.Open(
      "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Descrição\" FROM korva_fis.empresa", 1, 2,
      1, pgWordSearch);
  // One activation means the dialog was shown once.
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(code.isNull());
}

}  // namespace
}  // namespace korva::framework
