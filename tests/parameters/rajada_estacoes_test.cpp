// Two workstations saving at full speed on one database file: two child processes, each with
// the library's list window and editor on its own session, save different companies at the
// same time, many times over. Every save lands, none is refused for a lock, and each value a
// workstation wrote is the one stored right after its save.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/parameters/gravacao_fixture.h"

namespace korva::parameters::testing {
namespace {

constexpr int kGravacoes = 200;  // per workstation

// One workstation's saves, run by hand in a child process on its parent's file.
class EstacaoDaRajada : public GravacaoTest {
 public:
  void TestBody() override {}

  void prepara(const korva::testing::DemoFile& arquivo) {
    ui::Application::reset();
    session = std::make_unique<korva::testing::DemoSession>(arquivo);
    driver = std::make_unique<ui::headless::TestDriver>();
    lista = &ui::create<TF_ParametrosVenda>(
        &ui::Application::instance().owner(),
        [this](ui::Component* owner, TF_ParametrosVenda& l) -> ParametrosVendaEditor& {
          editor = &ui::create<EditorSimples>(owner, l);
          return *editor;
        });
  }

  // Saves `empresa` kGravacoes times with base+1, base+2, ... through the list window and its
  // editor (opened once, as a user keeps it); the exit status says how it went and the first
  // fault is told on the standard error.
  int salva(int empresa, int base) {
    mostra();
    for (int i = 1; i <= kGravacoes; ++i) {
      const Value valor(static_cast<double>(base + i));
      if (!lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa))) return 23;
      bool gravou = false;
      const std::size_t mensagens = driver->messages().size();
      driver->inModal([&](ui::Form&) {
        criaControles(*editor);
        lista->MainTable->fieldByName("PERCENTUAL_LIMITE_TROCA").setValue(valor);
        gravou =
            ui::input::click(*editor->B_Grava) && editor->modalResult() != ui::ModalResult::None;
        if (!gravou) ui::input::click(*editor->B_Sair);
      });
      if (!ui::input::click(*lista->btnAltera)) return 24;
      if (driver->messages().size() != mensagens) {
        std::fprintf(stderr, "empresa %d, gravação %d: %s\n", empresa, i,
                     driver->messages().back().text.c_str());
        return 20;
      }
      if (!gravou || !driver->unexpected.empty()) {
        std::fprintf(stderr, "empresa %d, gravação %d: não gravou\n", empresa, i);
        return 21;
      }
      const Value guardado = armazenado("PERCENTUAL_LIMITE_TROCA", empresa);
      if (guardado.isNull() || guardado.asFloat() != valor.asFloat()) {
        std::fprintf(stderr, "empresa %d, gravação %d: guardado %s\n", empresa, i,
                     guardado.isNull() ? "<null>" : guardado.asText().c_str());
        return 22;
      }
    }
    return 0;
  }
};

// Starts a workstation's saves in a child process once `largada` has a byte.
pid_t estacao(const korva::testing::DemoFile& arquivo, int largada, int empresa, int base) {
  const pid_t filho = fork();
  if (filho != 0) return filho;
  int status = 30;
  {
    EstacaoDaRajada e;
    e.prepara(arquivo);
    char sinal = 0;
    if (read(largada, &sinal, 1) == 1) status = e.salva(empresa, base);
  }
  std::fflush(stderr);
  _exit(status);
}

double valorGuardado(const korva::testing::DemoFile& arquivo, int empresa) {
  auto c = arquivo.connect();
  db::Query q(*c);
  q.setSql("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
           std::to_string(empresa));
  q.open();
  return q.isEmpty() ? -1 : q.field(0).asFloat();
}

TEST(RajadaEstacoesTest, TwoWorkstationsSavingDifferentCompaniesAtOnceStoreEverySave) {
  // The file is made before any child exists (no connection crosses a fork) and removed when
  // the test ends; the children only use it.
  const korva::testing::DemoFile arquivo(korva::testing::DemoDatabase::smallOptions(), "rajada");
  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  const pid_t a = estacao(arquivo, canal[0], 1, 100);
  const pid_t b = estacao(arquivo, canal[0], 3, 400);
  close(canal[0]);
  const auto inicio = std::chrono::steady_clock::now();
  const char sinais[2] = {1, 1};  // both start together
  EXPECT_EQ(write(canal[1], sinais, 2), 2);
  close(canal[1]);
  int sa = 0, sb = 0;
  waitpid(a, &sa, 0);
  waitpid(b, &sb, 0);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  RecordProperty("saves", 2 * kGravacoes);
  RecordProperty("seconds", std::to_string(segundos));
  EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << "workstation A ended with " << sa;
  EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << "workstation B ended with " << sb;
  EXPECT_EQ(valorGuardado(arquivo, 1), 100 + kGravacoes);
  EXPECT_EQ(valorGuardado(arquivo, 3), 400 + kGravacoes);
}

}  // namespace
}  // namespace korva::parameters::testing
