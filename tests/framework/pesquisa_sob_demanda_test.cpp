// The lookup dialog fetches its rows as the grid needs them: after opening, a search or a sort
// the whole result stays reachable (scrolling, Ctrl+End) and is counted whole, and one match is
// still accepted at once.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/pesquisa_global.h"
#include "platform/db/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

constexpr const char* kPaginados =
    "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\", CIDADE \"Cidade\"\n"
    "FROM korva_fin.cliente WHERE CODIGO_CLIENTE > 910000";
constexpr int kClientes = 25;
// Far fewer rows than the result, so that every case crosses packets.
constexpr int kPacote = 4;

class PesquisaSobDemandaTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Even codes are "NORTE", odd ones "SUL"; the cities run the other way round.
    for (int i = 1; i <= kClientes; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "CLIENTE %s %02d", i % 2 ? "SUL" : "NORTE", i);
      exec("INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE) VALUES (" +
           std::to_string(910000 + i) + ", '" + name + "', 'CIDADE " + std::to_string(100 - i) +
           "')");
    }
    dialog = &ui::create<TF_PesquisaGlobalXE>(app());
    dialog->Query1->setPacketRecords(kPacote);
  }

  void search(const char* op, const char* text) {
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox2, op));
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, text));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));
  }
  void sortBy(const char* title) { ASSERT_TRUE(ui::input::title(*dialog->DBGrid1, title)); }

  TF_PesquisaGlobalXE* dialog = nullptr;
};

TEST_F(PesquisaSobDemandaTest, TheWholeResultIsReachableAndCountedWithoutFetchingItOnOpen) {
  const ui::ShortCut ctrlEnd = *ui::parseShortCut("Ctrl+End");
  const struct {
    const char* name;
    std::function<void()> narrow;  // what the user does after opening
    std::function<void()> reach;   // how the wanted row is reached
    int count;
    int code;
  } cases[] = {
      {"open, Ctrl+End", [] {}, [&] { ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, ctrlEnd)); },
       kClientes, 910025},
      {"open, scrolled", [] {}, [&] { ASSERT_TRUE(ui::input::row(*dialog->DBGrid1, 21)); },
       kClientes, 910022},
      {"search, Ctrl+End", [&] { search("Contendo", "norte"); },
       [&] { ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, ctrlEnd)); }, 12, 910024},
      {"sort, Ctrl+End", [&] { sortBy("Cidade"); },
       [&] { ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, ctrlEnd)); }, kClientes, 910001},
      {"search then sort, End",
       [&] {
         search("Contendo", "norte");
         sortBy("Cidade");
       },
       [&] { ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, *ui::parseShortCut("End"))); }, 12,
       910002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver->inModal([&](ui::Form&) {
      c.narrow();
      db::Dataset& rows = *dialog->Query1;
      EXPECT_LE(rows.fetchedCount(), kPacote);
      EXPECT_EQ(dialog->DBGrid1->rowCount(), c.count);
      EXPECT_LE(rows.fetchedCount(), kPacote);  // counted, not fetched
      c.reach();
      EXPECT_EQ(dialog->DBGrid1->rowCount(), c.count);
      ASSERT_TRUE(ui::input::click(*dialog->B_OK));
    });
    EXPECT_EQ(dialog->Open(kPaginados, 1, 2, 3, pgWordSearch), Value(c.code));
    dialog->Word_Search->setText("");
  }
}

TEST_F(PesquisaSobDemandaTest, OneMatchIsAcceptedAtOnceEvenWhenAPacketHoldsOneRow) {
  dialog->Query1->setPacketRecords(1);
  driver->inModal([&](ui::Form&) { search("=", "910007"); });
  EXPECT_EQ(dialog->Open(kPaginados, 1, 1, 4, pgWordSearch), Value(910007));

  driver->inModal([&](ui::Form&) {
    search("Iniciado", "cliente norte 0");  // 02, 04, 06 and 08
    EXPECT_EQ(dialog->modalResult(), ui::ModalResult::None);
    EXPECT_EQ(dialog->DBGrid1->currentRow(), 0);
    EXPECT_EQ(dialog->DBGrid1->rowCount(), 4);
    ASSERT_TRUE(ui::input::click(*dialog->B_OK));
  });
  EXPECT_EQ(dialog->Open(kPaginados, 1, 2, 1, pgWordSearch), Value(910002));
}

}  // namespace
}  // namespace korva::framework
