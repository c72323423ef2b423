// The print window base seen from a descendant: Enter in its classic grid, and its report
// actions still guarded when the descendant runs the creation step again.

#include <string>
#include <vector>

#include "framework/print_form.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/grids.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

// A list dialog: a grid of states, and a show action given through the kept event.
class ListaEstados : public TF_Print_FormXE {
 public:
  ListaEstados(ui::Component* owner, db::Connection& conexao)
      : TF_Print_FormXE(owner, "ListaEstados"), estados(conexao), fonte(&estados) {
    estados.setSql("SELECT UF, NOME, CODIGO_IBGE FROM korva_mat.estado ORDER BY UF");
    estados.open();
    grade = &ui::create<ui::DBGrid>(this, "grdEstados");
    grade->setParent(this);
    grade->setDataSource(&fonte);
    edtFiltro = &ui::create<ui::Edit>(this, "edtFiltro");
    edtFiltro->setParent(this);
    EventoVisualizaFilho = [this](ui::Component&) {
      ++execucoes;
      if (reentra) B_Visualiza->click();
    };
    // Run again at the end of the descendant's own creation, as a designed form does.
    FormCreate();
  }
  db::Dataset estados;
  db::DataSource fonte;
  ui::DBGrid* grade = nullptr;
  ui::Edit* edtFiltro = nullptr;
  int execucoes = 0;
  bool reentra = false;
};

TEST_F(FrameworkTest, EnterInTheGridOfAPrintWindowMovesToTheNextColumnAndWraps) {
  auto& w = ui::create<ListaEstados>(app(), connection());
  w.show();
  const ui::ShortCut enter{ui::keys::Return, ui::ShiftState::None};
  ASSERT_TRUE(ui::input::focus(*w.grade));
  ASSERT_EQ(w.grade->columnCount(), 3);
  std::vector<int> colunas;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ui::input::key(*w.grade, enter));
    colunas.push_back(w.grade->selectedIndex());
  }
  EXPECT_EQ(colunas, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_TRUE(w.grade->focused());  // the focus stays in the grid
}

TEST_F(FrameworkTest, AKeptActionStaysGuardedAfterTheCreationStepRunsAgain) {
  auto& w = ui::create<ListaEstados>(app(), connection());
  w.show();
  w.reentra = true;  // a second click while the first runs is ignored
  ASSERT_TRUE(ui::input::click(*w.B_Visualiza));
  EXPECT_EQ(w.execucoes, 1);
  EXPECT_FALSE(w.BotaoClicado);
  w.FormCreate();
  w.reentra = false;
  ASSERT_TRUE(ui::input::click(*w.B_Visualiza));
  EXPECT_EQ(w.execucoes, 2);
  // Without a kept action the print button only takes the focus away.
  ASSERT_TRUE(ui::input::type(*w.edtFiltro, "GO"));
  ASSERT_TRUE(ui::input::click(*w.B_Imprime));
  EXPECT_FALSE(w.edtFiltro->focused());
  EXPECT_EQ(w.execucoes, 2);
}

}  // namespace
}  // namespace korva::framework
