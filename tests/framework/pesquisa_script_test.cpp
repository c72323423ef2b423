// An automation script drives the lookup dialog end to end through a window that uses it, as
// an acceptance test of an ERP configuration would.

#include <sstream>
#include <string>

#include "framework/pesquisa_global.h"
#include "framework/single_form.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless/interpreter.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;

// A window with a client code and its search button, as the editor's code fields are.
class JanelaClientes : public TCF_Single_FormXE {
 public:
  // The search button opens the shared lookup dialog. Its arguments 1, 2, 1 return the Código
  // column, search in Descrição and start with operator 1. A null result, from a cancel, leaves
  // the edit unchanged.
  explicit JanelaClientes(ui::Component* owner) : TCF_Single_FormXE(owner, "JanelaClientes") {
    setCaption("Clientes");
    edtCliente = &ui::create<ui::Edit>(this, "edtCliente");
    edtCliente->setParent(this);
    btnPesquisaCliente = &ui::create<ui::SpeedButton>(this, "btnPesquisaCliente");
    btnPesquisaCliente->setParent(this);
    btnPesquisaCliente->setCaption("...");
    btnPesquisaCliente->onClick = [this](ui::Component&) {
      const Value code = F_PesquisaGlobalXE->Open(
          "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM korva_fin.cliente "
          "WHERE CODIGO_CLIENTE > 900000",
          1, 2, 1, pgWordSearch, "");
      if (!code.isNull()) edtCliente->setText(code.asText());
    };
  }
  ui::Edit* edtCliente = nullptr;
  ui::SpeedButton* btnPesquisaCliente = nullptr;
};

class PesquisaScriptTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Two names contain "estrela" (900002, 900003), so the script's search leaves two rows;
    // ordered by Descrição, Mercado comes first, which is why row 1 gives 900003. Only 900001
    // matches "açougue são", so that search is accepted at once.
    const char* rows[][2] = {{"900001", "Açougue São João"},
                             {"900002", "Padaria Estrela"},
                             {"900003", "Mercado Estrela do Sul"},
                             {"900004", "Casa de Carnes Goiás"}};
    for (const auto& row : rows) {
      exec(std::string("INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (") +
           row[0] + ", '" + row[1] + "')");
    }
    // Sets the library pointer that JanelaClientes uses, owned by the application so that TearDown
    // frees it.
    F_PesquisaGlobalXE = new TF_PesquisaGlobalXE(app());
    janela = &ui::create<JanelaClientes>(app());
  }

  ui::headless::ScriptResult run(const std::string& script) {
    ui::headless::ScriptInterpreter interpreter(transcript);
    ui::headless::Exports exports;
    // The script's first line calls this export, which shows the window modally; the following
    // script lines act inside that session.
    exports.Ex_F_ParametrosVenda = [this](bool) { janela->showModal(); };
    interpreter.setExports(exports);
    return interpreter.run(script);
  }

  std::ostringstream transcript;
  JanelaClientes* janela = nullptr;
};

TEST_F(PesquisaScriptTest, ScriptSearchesSortsPicksARowAndTheCodeArrivesInTheCaller) {
  const auto result = run(R"(
call Ex_F_ParametrosVenda modal
expect-window "Clientes"
click btnPesquisaCliente
expect-window "Pesquisa "
expect DBGrid1 rows 4
expect Word_Search focused
choose ComboBox2 "Contendo"
type Word_Search "estrela"
key Word_Search Enter
expect DBGrid1 rows 2
expect DBGrid1 focused
# Sorting by a title keeps the search.
title DBGrid1 "Descrição"
expect DBGrid1 rows 2
expect DBGrid1 cell 1 Descrição "Mercado Estrela do Sul"
expect DBGrid1 cell 2 Descrição "Padaria Estrela"
row DBGrid1 1
click B_OK
expect-window "Clientes"
expect edtCliente text "900003"

# Reopened, the search text is still there; one match is taken at once.
click btnPesquisaCliente
expect Word_Search text "estrela"
type Word_Search "açougue são"
key Word_Search Enter
expect-window "Clientes"
expect edtCliente text "900001"

# Cancelling leaves the code alone.
click btnPesquisaCliente
row DBGrid1 4
key DBGrid1 Esc
expect edtCliente text "900001"
click B_Sair
)");
  // On failure it prints the failing script line, the reason and the transcript.
  EXPECT_TRUE(result.ok) << "line " << result.line << ": " << result.reason << "\n"
                         << transcript.str();
  EXPECT_NE(transcript.str().find("Pesquisa"), std::string::npos);
}

}  // namespace
}  // namespace korva::framework
