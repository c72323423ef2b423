// The " Fundeinfra " sub-tab over the small demo: the box that switches the title's six code
// fields (and what it clears), the account and cost-object checks, the local company and the
// save's check of the account. The demo's charts belong to the head offices 1 and 4; 310202
// has cost centres with the cost objects 1 and 11 linked, 210201 has no cost centre; cost
// object 5 is active and linked to neither.

#include <string>
#include <vector>

#include "editor/tab_faturamento.h"
#include "platform/ui/keys.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// The refusal text for a cost object that may not be used with the chosen account; `digita` checks
// it with its default Warning icon.
constexpr const char* kObjetoNaoPermitido =
    "O \"Objeto Custo\" informado não pode ser usado para a \"Conta Contábil\" informada.";

// Drives the Faturamento page's Fundeinfra tab of the record editor and checks both the on-screen
// fields and the stored row.
class FundeinfraTest : public EditorTest {
 protected:
  // Switches the outer page control to "Faturamento" and then the inner one to " Fundeinfra ",
  // whose caption has a leading and a trailing space. The checks use EXPECT, so a failed switch is
  // reported but the tab is still returned.
  TabFaturamento& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Faturamento"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet5->PageControl4, " Fundeinfra "));
    return *e.TabSheet5;
  }
  // Gives direct access to a column of the list's main table, so a test can read or set a value
  // without going through the screen.
  db::Field& campo(const char* nome) { return lista->MainTable->fieldByName(nome); }
  // Closes the editor without saving.
  void fechaSemGravar(TF_ParametrosVendaDetalhe& e) {
    // The No answer is queued only when the main table has pending updates or a modified record,
    // because those are the cases where the exit is expected to ask about saving.
    if (lista->MainTable->updatesPending() || RegistroModificado(lista->MainTable.get())) {
      driver->answer(ModalResult::No);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Types the code and leaves the edit; a message is answered with OK. Returns whether the focus
  // left, and checks that exactly `texto` (or nothing) was shown.
  bool digita(CodeField& f, const std::string& codigo, const char* texto,
              MessageIcon icone = MessageIcon::Warning) {
    // The message count is taken before typing so the check below can require exactly one new
    // message, or none.
    const std::size_t antes = driver->messages().size();
    EXPECT_TRUE(ui::input::type(f.edit, codigo));
    // The OK answer must be queued before leaving, because the message is raised while focus
    // leaves the edit.
    if (texto) driver->answer(ModalResult::OK);
    // Leaving returns false when a refusal keeps the focus in the edit.
    const bool saiu = ui::input::leave(f.edit);
    if (texto) {
      EXPECT_EQ(driver->messages().size(), antes + 1);
      // This guard stops `mensagem()` from being read when the expected message never arrived.
      if (driver->messages().size() > antes) {
        EXPECT_EQ(mensagem().text, texto);
        EXPECT_EQ(mensagem().icon, icone);
      }
    } else {
      EXPECT_EQ(driver->messages().size(), antes);
    }
    return saiu;
  }
  // Company 1 with a complete title: the six codes filled, the box ticked.
  void completo() {
    // The lowest supplier code stands as a known, valid supplier. It is kept in `fornecedor` so
    // later checks can compare against it.
    fornecedor = scalar("SELECT MIN(CODIGO_FORNECEDOR) FROM korva_mat.fornecedor");
    // Writes company 1's title columns straight into the database, before the editor opens the
    // record.
    altera(1,
           "GERAR_CONTRIBUICAO_FUNDEINFRA = 1, EMPRESA_LOCAL_FUNDEINFRA = 1, "
           "ESPECIE_FUNDEINFRA = 6, FORNECEDOR_FUNDEINFRA = " +
               fornecedor.asText() +
               ", CONTA_CONTABIL_FUNDEINFRA = 310202, OBJETO_CUSTO_FUNDEINFRA = 11, "
               "TIPO_IMPOSTO_FUNDEINFRA = 3");
  }
  // Returns the six code fields in the same order as the columns in `kColunas`.
  static std::vector<CodeField*> seis(TabFaturamento& t) {
    return {t.EmpresaLocalFundeinfra.get(), t.EspecieFundeinfra.get(),
            t.FornecedorFundeinfra.get(),   t.ContaContabilFundeinfra.get(),
            t.ObjetoCustoFundeinfra.get(),  t.TipoImpostoFundeinfra.get()};
  }
  // Joins the six stored codes with '/' so that one `armazenado` call compares them all. After
  // `completo()` the value reads "1/6/<supplier>/310202/11/3".
  static constexpr const char* kColunas =
      "EMPRESA_LOCAL_FUNDEINFRA || '/' || ESPECIE_FUNDEINFRA || '/' || FORNECEDOR_FUNDEINFRA || "
      "'/' || CONTA_CONTABIL_FUNDEINFRA || '/' || OBJETO_CUSTO_FUNDEINFRA || '/' || "
      "TIPO_IMPOSTO_FUNDEINFRA";
  // The supplier code chosen by `completo()`.
  Value fornecedor;
};

// ---- the box

TEST_F(FundeinfraTest, LoadingLeavesTheTitleAloneAndTheUsersUntickClearsItForGood) {
  completo();
  const Value antes = armazenado(kColunas, 1);
  // Guards the precondition that `completo()` really stored all six codes.
  ASSERT_EQ(antes, Value("1/6/" + fornecedor.asText() + "/310202/11/3"));
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = aba(e);
    for (CodeField* f : seis(t)) {
      SCOPED_TRACE(f->edit.name());
      EXPECT_TRUE(f->edit.enabled());
      EXPECT_TRUE(f->button.enabled());
      // An enabled field is painted with the Window colour. A disabled one uses Menu, as the next
      // loop checks.
      EXPECT_EQ(f->edit.color(), ui::Color::Window);
      EXPECT_FALSE(f->description.caption().empty());  // the page filled its labels
    }
    // Loading a record whose box is ticked must not mark it as modified.
    EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));

    // Unticking the box disables all six fields and empties both their codes and their labels.
    ASSERT_TRUE(ui::input::click(*t.cbkGerarFundeinfra));
    for (CodeField* f : seis(t)) {
      SCOPED_TRACE(f->edit.name());
      EXPECT_FALSE(f->edit.enabled());
      EXPECT_FALSE(f->button.enabled());
      EXPECT_EQ(f->edit.color(), ui::Color::Menu);
      EXPECT_TRUE(f->edit.text().empty());
      EXPECT_TRUE(f->description.caption().empty());
    }
    // Ticking the box again re-enables the fields but brings none of the cleared codes back.
    ASSERT_TRUE(ui::input::click(*t.cbkGerarFundeinfra));
    for (CodeField* f : seis(t)) {
      EXPECT_TRUE(f->edit.enabled());
      EXPECT_TRUE(f->edit.text().empty()) << f->edit.name();  // nothing comes back
    }
    fechaSemGravar(e);
  });
  // Closing without saving leaves the stored codes as they were before the edit.
  EXPECT_EQ(armazenado(kColunas, 1), antes);

  // A stored unticked box with leftovers: shown, nothing is cleared or put into edit.
  altera(1, "GERAR_CONTRIBUICAO_FUNDEINFRA = 0");
  // With the box stored unticked, the fields only appear disabled. Loading clears nothing and does
  // not put the record into edit.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = aba(e);
    for (CodeField* f : seis(t)) {
      EXPECT_FALSE(f->edit.enabled()) << f->edit.name();
      EXPECT_EQ(f->edit.color(), ui::Color::Menu);
    }
    EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));
    // No answer is queued here, because the record was not modified and so the exit asks nothing.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(armazenado(kColunas, 1), antes);
}

// `edita(0)` opens a new record, which should already carry the Fundeinfra defaults.
TEST_F(FundeinfraTest, ANewRecordCollectsPerPeriodWithItsDefaults) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(campo("PREFIXO_DOCUMENTO_FUNDEINFRA").asText(), "FUNDEINFRA / ");
    EXPECT_EQ(campo("DIAS_VENCIMENTO_FUNDEINFRA").value(), Value(20));
    // "E" is set before the tab is shown. Once it is shown the column reads "A" and the radio
    // group's second item is selected, so showing the tab replaced the value.
    campo("RECOLHIMENTO_FUNDEINFRA").setValue(Value("E"));
    TabFaturamento& t = aba(e);
    EXPECT_EQ(campo("RECOLHIMENTO_FUNDEINFRA").asText(), "A");
    EXPECT_EQ(t.cxDBRadioGroup6->itemIndex(), 1);
    // None of the six search buttons is enabled on a new record.
    for (CodeField* f : seis(t)) EXPECT_FALSE(f->button.enabled()) << f->button.name();
    fechaSemGravar(e);
  });
}

// ---- the code fields

TEST_F(FundeinfraTest, TheAccountIsOneOfTheRecordsCompanyGroupUsableByFinance) {
  // An account that only company 4's chart holds.
  exec(
      "INSERT INTO korva_fis.conta_contabil (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "CLASSIFICACAO, DESCRICAO, NIVEL, ATIVA, VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO) VALUES "
      "(990001, 4, 999001, '9.9.9', 'Conta de outro grupo', 4, 1, 1, 0)");
  // Each case holds the typed account, the expected refusal (nullptr when the account is accepted)
  // and the label expected afterwards.
  struct Caso {
    const char* conta;
    const char* recusa;
    const char* descricao;
  };
  // The cases are typed one after another into the same field. The accepted "310202" is followed
  // by an empty code, which must also be accepted and must clear the label.
  const std::vector<Caso> casos = {
      {"999001", "Conta Contábil não encontrada, por favor, verifique", ""},
      {"310298", "Conta Contábil não encontrada, por favor, verifique", ""},  // hidden
      {"310299", "Conta Contábil não encontrada, por favor, verifique", ""},  // inactive
      {"3102", "Conta Contábil não encontrada, por favor, verifique", ""},    // has children
      {"310202", nullptr, "ICMS-ST Antecipado"},
      {"", nullptr, ""},
  };
  completo();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& conta = *aba(e).ContaContabilFundeinfra;
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.conta);
      // Focus leaves the field exactly when no refusal is expected. For example, "999001" belongs
      // only to company 4's chart, so it is refused and the focus stays.
      EXPECT_EQ(digita(conta, c.conta, c.recusa), c.recusa == nullptr);
      EXPECT_EQ(conta.description.caption(), c.descricao);
      // Both a refused code and an empty one leave the account column null. Only an accepted code
      // is written.
      if (c.recusa || *c.conta == '\0') {
        EXPECT_TRUE(campo("CONTA_CONTABIL_FUNDEINFRA").isNull());
      } else {
        EXPECT_EQ(campo("CONTA_CONTABIL_FUNDEINFRA").asText(), c.conta);
      }
    }
    fechaSemGravar(e);
  });
}

// The same two cost objects are checked with the unified-chart setting on and off.
TEST_F(FundeinfraTest, AnUnlinkedCostObjectIsRefusedOnlyWithTheUnifiedChart) {
  completo();
  struct Caso {
    int unificado;
    const char* objeto;
    bool recusado;
  };
  // Object 5 is active but not linked to account 310202. It is refused only while the setting is
  // 1. The inactive object 12 is refused in both modes.
  const std::vector<Caso> casos = {
      {1, "5", true},   // active, not linked to 310202
      {1, "1", false},  // linked
      {1, "12", true},  // inactive
      {0, "5", false},  // no restriction without the unified chart
      {0, "12", true},  // still not active
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.unificado) + " " + c.objeto);
    // The setting is changed before each case, and every case opens the editor afresh.
    exec("UPDATE korva.config_korva SET plano_contas_unificado = " + std::to_string(c.unificado));
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      CodeField& objeto = *aba(e).ObjetoCustoFundeinfra;
      // Leaving succeeds only for an accepted object. A refusal shows the shared
      // `kObjetoNaoPermitido` text.
      EXPECT_EQ(digita(objeto, c.objeto, c.recusado ? kObjetoNaoPermitido : nullptr), !c.recusado);
      if (c.recusado) {
        EXPECT_TRUE(campo("OBJETO_CUSTO_FUNDEINFRA").isNull());
        EXPECT_TRUE(objeto.description.caption().empty());
      } else {
        EXPECT_EQ(campo("OBJETO_CUSTO_FUNDEINFRA").asText(), c.objeto);
        EXPECT_FALSE(objeto.description.caption().empty());
      }
      fechaSemGravar(e);
    });
  }
}

// Choosing an object from the search must not trigger the account check a second time.
TEST_F(FundeinfraTest, TheCostObjectSearchListsTheAccountsObjectsAndItsChoiceIsNotCheckedTwice) {
  completo();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& objeto = *aba(e).ObjetoCustoFundeinfra;
    // The global search form that the cost-object button opens.
    framework::TF_PesquisaGlobalXE& pesquisa = *framework::F_PesquisaGlobalXE;
    // This handler must be registered before the button is clicked, because it runs while the
    // search window is modal.
    driver->inModal([&](ui::Form&) {
      // Only the objects linked to account 310202 are listed, which gives the count of 2.
      EXPECT_EQ(pesquisa.Query1->recordCount(), 2);  // 1 and 11
      // While the search is open, the editor's validation flag is off, so the chosen object is not
      // checked again when it is written.
      EXPECT_FALSE(e.vValidaObjetoCustoDaContaContabil);
      ASSERT_TRUE(pesquisa.Query1->locate("Código", Value(1)));
      ASSERT_TRUE(ui::input::click(*pesquisa.B_OK));
    });
    ASSERT_TRUE(ui::input::click(objeto.button));
    EXPECT_EQ(campo("OBJETO_CUSTO_FUNDEINFRA").value(), Value(1));
    // After the search closes, the flag is set again, so codes typed later are still checked.
    EXPECT_TRUE(e.vValidaObjetoCustoDaContaContabil);  // raised again
    fechaSemGravar(e);
  });
}

TEST_F(FundeinfraTest, TheOtherFieldsRefuseUnknownCodesWithTheirMessages) {
  completo();
  struct Caso {
    // A pointer to member, so one loop can reach each of the four fields on the tab.
    std::unique_ptr<CodeField> TabFaturamento::*campo;
    const char* mensagem;
    MessageIcon icone;
    bool limpaRotulo;  // else the label keeps what it showed
  };
  // Only the local company uses the Error icon and keeps its previous label after a refusal. The
  // other three clear their labels.
  const std::vector<Caso> casos = {
      {&TabFaturamento::FornecedorFundeinfra, "Fornecedor não encontrado. por favor, verifique!",
       MessageIcon::Warning, true},
      {&TabFaturamento::EspecieFundeinfra, "Espécie não encontrada, por favor, verifique!",
       MessageIcon::Warning, true},
      {&TabFaturamento::EmpresaLocalFundeinfra, "Empresa não encontrada. Verifique!",
       MessageIcon::Error, false},
      {&TabFaturamento::TipoImpostoFundeinfra,
       "Tipo de Imposto Fundeinfra não localizado, por favor verifique!", MessageIcon::Warning,
       true},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = aba(e);
    for (const Caso& c : casos) {
      CodeField& f = *(t.*c.campo);
      SCOPED_TRACE(f.edit.name());
      // This label comes from the valid code stored by `completo()`. It must be non-empty, or the
      // "keeps its label" case would prove nothing.
      const std::string mostrado = f.description.caption();
      ASSERT_FALSE(mostrado.empty());
      // "987" is expected to be an unknown code for all four fields.
      EXPECT_FALSE(digita(f, "987", c.mensagem, c.icone));
      EXPECT_TRUE(f.edit.focused());
      EXPECT_EQ(f.description.caption(), c.limpaRotulo ? "" : mostrado);
      // Emptied, the field may be left.
      ASSERT_TRUE(ui::input::type(f.edit, ""));
      ASSERT_TRUE(ui::input::leave(f.edit));
    }
    // A plain label empties as soon as its code is blanked, before the edit is left.
    ASSERT_TRUE(ui::input::type(t.FornecedorFundeinfra->edit, fornecedor.asText()));
    ASSERT_TRUE(ui::input::leave(t.FornecedorFundeinfra->edit));
    ASSERT_FALSE(t.FornecedorFundeinfra->description.caption().empty());
    ASSERT_TRUE(ui::input::type(t.FornecedorFundeinfra->edit, ""));
    // The label empties on the keystroke itself, while the focus is still in the edit.
    EXPECT_TRUE(t.FornecedorFundeinfra->description.caption().empty());
    EXPECT_TRUE(t.FornecedorFundeinfra->edit.focused());
    fechaSemGravar(e);
  });
}

TEST_F(FundeinfraTest, OnlyTheTaxTypeOpensItsSearchWithF3) {
  completo();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = aba(e);
    for (CodeField* f : seis(t)) {
      SCOPED_TRACE(f->edit.name());
      // Of the six fields, only the tax type is expected to open a search when F3 is pressed.
      const bool abre = f == t.TipoImpostoFundeinfra.get();
      bool aberta = false;
      if (abre) {
        // A modal handler is registered only for the tax type. For any other field no window
        // should open, and `aberta` should stay false.
        driver->inModal([&](ui::Form&) {
          aberta = true;
          EXPECT_EQ(framework::F_PesquisaGlobalXE->ComboBox1->itemIndex(), 1);
          ASSERT_TRUE(ui::input::click(*framework::F_PesquisaGlobalXE->B_Cancela));
        });
      }
      ASSERT_TRUE(ui::input::key(f->edit, {ui::keys::F3}));
      EXPECT_EQ(aberta, abre);
    }
    fechaSemGravar(e);
  });
}

// The local company must be one that the user is allowed to see.
TEST_F(FundeinfraTest, TheLocalCompanyIsOneTheUserMaySee) {
  // The user keeps companies 1, 3 and 4 and loses 2.
  exec("UPDATE korva.permissao_usuario SET todas_empresas = 0 WHERE usuario = 'DEMO'");
  for (int empresa : {1, 3, 4}) {
    exec("INSERT INTO korva.usuario_empresa (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', " +
         std::to_string(empresa) + ")");
  }
  completo();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& empresa = *aba(e).EmpresaLocalFundeinfra;
    // Company 2 is not among the user's companies, so it is refused with an Error icon.
    EXPECT_FALSE(digita(empresa, "2", "Empresa não encontrada. Verifique!", MessageIcon::Error));
    // The save checks the focused code again and stores nothing.
    driver->answer(ModalResult::OK);
    // The save click reports failure and the editor stays open.
    EXPECT_FALSE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(mensagem().text, "Empresa não encontrada. Verifique!");
    EXPECT_TRUE(e.visible());
    // The stored local company is still the 1 written by `completo()`.
    EXPECT_EQ(armazenado("EMPRESA_LOCAL_FUNDEINFRA", 1).asText(), "1");
    // Company 3 is allowed, so it is accepted and its label is filled.
    EXPECT_TRUE(digita(empresa, "3", nullptr));
    EXPECT_FALSE(empresa.description.caption().empty());
    fechaSemGravar(e);
  });
}

// ---- the save

TEST_F(FundeinfraTest, TheSaveDemandsTheAccountAndItsCostObjectAndWritesNothingWithout) {
  completo();
  // Each refused save must leave all six stored codes exactly as they are here.
  const Value antes = armazenado(kColunas, 1);
  struct Caso {
    const char* conta;   // typed; "" leaves it empty
    const char* objeto;  // idem
    const char* recusa;
  };
  // Two refusals: a missing account, and the account 310202 (which has cost centres) without a
  // cost object.
  const std::vector<Caso> casos = {
      {"", "11", TabFaturamento::kContaFundeinfraObrigatoria},
      {"310202", "", TabFaturamento::kObjetoCustoFundeinfraObrigatorio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.recusa);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabFaturamento& t = aba(e);
      // Typing "" empties the field, which is how each case leaves one of the two codes blank.
      ASSERT_TRUE(ui::input::type(t.ContaContabilFundeinfra->edit, c.conta));
      ASSERT_TRUE(ui::input::leave(t.ContaContabilFundeinfra->edit));
      ASSERT_TRUE(ui::input::type(t.ObjetoCustoFundeinfra->edit, c.objeto));
      ASSERT_TRUE(ui::input::leave(t.ObjetoCustoFundeinfra->edit));
      driver->answer(ModalResult::OK);
      ASSERT_TRUE(ui::input::click(*e.B_Grava));
      EXPECT_EQ(mensagem().text, c.recusa);
      EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
      EXPECT_TRUE(e.visible());
      // A refused save leaves no open transaction on the connection.
      EXPECT_FALSE(session->connection().inTransaction());
      fechaSemGravar(e);
    });
    EXPECT_EQ(armazenado(kColunas, 1), antes);
  }

  // Without cost centre the account needs no object.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // Account 210201 has no cost centre, so the save goes through with an empty cost object and no
    // message to answer.
    TabFaturamento& t = aba(e);
    ASSERT_TRUE(ui::input::type(t.ContaContabilFundeinfra->edit, "210201"));
    ASSERT_TRUE(ui::input::leave(t.ContaContabilFundeinfra->edit));
    ASSERT_TRUE(ui::input::type(t.ObjetoCustoFundeinfra->edit, ""));
    ASSERT_TRUE(ui::input::leave(t.ObjetoCustoFundeinfra->edit));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // NVL turns the null object into 0, so the stored row reads "210201/0".
  EXPECT_EQ(armazenado("CONTA_CONTABIL_FUNDEINFRA || '/' || NVL(OBJETO_CUSTO_FUNDEINFRA, 0)", 1),
            Value("210201/0"));
}

}  // namespace
}  // namespace korva::editor::testing
