// The progress panel of the reprocessing dialogs is painted before the routine holds the
// thread: the presentation is asked to paint while the panel shows and the hourglass is on, and
// before the routine has run.

#include <memory>
#include <string>
#include <vector>

#include "editor/detalhe_credito_cobranca.h"
#include "editor/tab_credito_cobranca.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

// The installed presentation, with every paint request noted: what the panel, the cursor and
// the call log were at that moment.
class PinturaAnotada : public ui::WindowService {
 public:
  PinturaAnotada(std::shared_ptr<ui::WindowService> real, std::function<std::string()> estado)
      : real_(std::move(real)), estado_(std::move(estado)) {}
  void runModalLoop(ui::Form& form) override { real_->runModalLoop(form); }
  void formShown(ui::Form& form) override { real_->formShown(form); }
  void formHidden(ui::Form& form) override { real_->formHidden(form); }
  void processPaint() override { pinturas.push_back(estado_()); }
  std::vector<std::string> pinturas;

 private:
  std::shared_ptr<ui::WindowService> real_;
  std::function<std::string()> estado_;
};

class ProgressoReprocessoI22Test : public EditorTest {};

TEST_F(ProgressoReprocessoI22Test, PanelIsPaintedBeforeTheRoutineRuns) {
  ui::Application& app = ui::Application::instance();
  ReprocessamentoCliente* dialogo = nullptr;
  auto pintura = std::make_shared<PinturaAnotada>(app.sharedWindows(), [&] {
    const Value chamadas = scalar("SELECT COUNT(*) FROM \"KORVA$CALL_LOG\"");
    return std::string(dialogo && dialogo->pnlReprocesso->visible() ? "painel" : "sem painel") +
           (app.cursor() == ui::Cursor::HourGlass ? ",ampulheta" : ",seta") + "," +
           chamadas.asText();
  });
  app.installWindows(pintura);
  const std::string antes = scalar("SELECT COUNT(*) FROM \"KORVA$CALL_LOG\"").asText();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = *e.TabSheet9;
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    ASSERT_TRUE(
        ui::input::page(*t.pgCreditoCobranca, "Maior Acúmulo (CISP) / Maior Exposição Cliente"));
    driver->inModal([&](ui::Form& f) {
      dialogo = &dynamic_cast<ReprocessamentoCliente&>(f);
      driver->answer(ui::ModalResult::OK);
      ASSERT_TRUE(ui::input::click(*dialogo->B_Reprocessar));
      EXPECT_EQ(mensagem().text, ReprocessamentoCliente::kConcluido);
      EXPECT_FALSE(dialogo->pnlReprocesso->visible());
      ASSERT_TRUE(ui::input::click(*dialogo->B_Sair));
      dialogo = nullptr;
    });
    ASSERT_TRUE(ui::input::click(*t.btn_ReprocessarMEC));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(pintura->pinturas, (std::vector<std::string>{"painel,ampulheta," + antes}));
}

}  // namespace
}  // namespace korva::editor::testing
