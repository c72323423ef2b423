// The ICMS tab over the small demo: the guide's supplier check, the two account rules (cost
// centre x linked objects), the advance-account check, the receivable-title rule, the searches
// and the show's looks. Company 1 is a head office with its own chart; 2 is its branch; 4 is
// another head office whose chart repeats the same account numbers.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/tab_icms.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// Exact text of the error the supplier exit check shows for an unknown code, and also for a
// supplier whose SITUACAO is not 'A' (case 99002 below). expectMensagem compares it in full, so it
// must match the tab's string character for character.
constexpr const char* kFornecedorInexistente = "Fornecedor inexistente ou inativo!";
// Text shown when the supplier is active but its entity is inactive (supplier 99003). It ends with
// a space, and because the comparison is exact, that space is part of the expectation.
constexpr const char* kFornecedorInativo =
    "Atenção! Esse Fornecedor (Guia ICMS) encontra-se inativado no Sistema. Verificar o "
    "Cadastro de Entidades! ";

// Fixture for the ICMS tab. It adds three suppliers and two commitments to the demo data, and
// offers helpers to open the tab, read record columns, look up chart keys, switch the
// configuration flags and check the newest message.
class TabIcmsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // MIN picks one active and one inactive entity from the demo. The ASSERTs below stop SetUp if
    // either is missing, because the suppliers inserted next are built on them.
    const Value ativa = scalar("SELECT MIN(ID_ENTIDADE) FROM korva_ven.entidade WHERE ATIVA = 1");
    const Value inativa = scalar("SELECT MIN(ID_ENTIDADE) FROM korva_ven.entidade WHERE ATIVA = 0");
    ASSERT_FALSE(ativa.isNull());
    ASSERT_FALSE(inativa.isNull());
    // The three suppliers cover the three outcomes of the supplier check: 99001 has situation 'A'
    // in an active entity, 99002 has situation 'I', and 99003 has 'A' but an inactive entity.
    exec(
        "INSERT INTO korva_mat.fornecedor (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, "
        "SITUACAO) VALUES (99001, " +
        ativa.asText() + ", 'Fornecedor Ativo', 'A'), (99002, " + ativa.asText() +
        ", 'Fornecedor Situação I', 'I'), (99003, " + inativa.asText() +
        ", 'Fornecedor Entidade Inativa', 'A')");
    // Commitments on company 1's accounts: two linked objects, and one without an account.
    exec(
        "INSERT INTO korva_ger.empenho (CODIGO_EMPENHO, DESCRICAO, ID_CONTA_CONTABIL, ATIVO, "
        "TIPO_EMPENHO_FINANCEIRO) SELECT 901, 'Dois objetos', CODIGO_CONTA_CONTABIL, 1, 1 "
        "FROM korva_fis.conta_contabil WHERE CODIGO_EMPRESA = 1 AND CONTA = 310202");
    // Commitment 902 has a NULL account, which is the case where the account rule has nothing to
    // look up.
    exec(
        "INSERT INTO korva_ger.empenho (CODIGO_EMPENHO, DESCRICAO, ID_CONTA_CONTABIL, ATIVO, "
        "TIPO_EMPENHO_FINANCEIRO) VALUES (902, 'Sem conta', NULL, 1, 1)");
  }

  // Switches the editor's outer page control to "ICMS" and returns that tab. A failed switch is
  // only recorded by EXPECT, so the tab is still returned and later assertions run against it.
  TabIcms& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "ICMS"));
    return *e.TabSheet8;
  }
  // Reads a column of the list's main table, which holds the record the editor shows and edits.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Key of the chart row numbered `conta` in `empresa`'s chart. Companies 1 and 4 hold the same
  // numbers under different keys, so the company is needed to tell them apart.
  Value chaveConta(int empresa, int conta) {
    return scalar(
        "SELECT CODIGO_CONTA_CONTABIL FROM korva_fis.conta_contabil WHERE "
        "CODIGO_EMPRESA = " +
        std::to_string(empresa) + " AND CONTA = " + std::to_string(conta));
  }
  // Description of a cost object. Tests use it as the expected description column after the rule
  // or a search fills it.
  Value objeto(int codigo) {
    return scalar("SELECT DESCRICAO FROM korva_ger.objeto_custo WHERE CODIGO_OBJETO_CUSTO = " +
                  std::to_string(codigo));
  }
  // Writes both flags to every config_korva row. `unificado` switches the unified chart, which the
  // account rules need; `antecipado` switches the advance ICMS-ST group.
  void configura(int unificado, int antecipado) {
    exec("UPDATE korva.config_korva SET PLANO_CONTAS_UNIFICADO = " + std::to_string(unificado) +
         ", UTILIZA_ICMS_ST_ANTECIPADO = " + std::to_string(antecipado));
  }
  // The codes the open lookup dialog lists in `coluna`.
  std::set<double> listados(const std::string& coluna) {
    // A set, so each code counts once and row order does not matter. Codes are kept as doubles
    // because they are read with asFloat.
    std::set<double> codigos;
    db::Dataset& q = *pesquisa().Query1;
    // Walks Query1 from its first row to eof. This moves the dataset's cursor, so callers locate
    // their pick afterwards instead of relying on the current row.
    for (q.first(); !q.eof(); q.next()) codigos.insert(q.fieldByName(coluna).asFloat());
    return codigos;
  }
  // Checks the newest message's text, its icon, and that it was a dialog box. The ASSERT comes
  // first so mensagem() is never read from an empty list.
  void expectMensagem(const char* texto, MessageIcon icone) {
    ASSERT_FALSE(driver->messages().empty());
    EXPECT_EQ(mensagem().text, texto);
    EXPECT_EQ(mensagem().icon, icone);
    EXPECT_EQ(mensagem().kind, ui::MessageKind::Dialog);
  }
};

// ---- supplier check

TEST_F(TabIcmsTest, SupplierCheck) {
  // One row per typed supplier code: the text typed, whether leaving the edit succeeds, the error
  // expected (or none), and the code and name the record must hold afterwards.
  struct Caso {
    const char* digitado;
    bool sai;
    const char* mensagem;  // an error box, or none
    Value codigo, nome;
  };
  // Name written before each case. The empty case expects it to survive, which shows that no
  // lookup ran.
  const Value antes("Nome anterior");
  // Only 99003 keeps the focus, and it keeps its code and name. Codes 99002 and 88888 show the
  // same error, clear both columns and let the focus go. 99001 fills the name without any message.
  const std::vector<Caso> casos = {
      {"99001", true, nullptr, Value(99001), Value("Fornecedor Ativo")},
      {"99002", true, kFornecedorInexistente, Value(), Value()},  // not 'A': cleared, goes on
      {"88888", true, kFornecedorInexistente, Value(), Value()},
      {"99003", false, kFornecedorInativo, Value(99003), Value("Fornecedor Entidade Inativa")},
      {"", true, nullptr, Value(), antes},  // empty: nothing read, the name kept
  };
  // edita opens record 1 in the editor and runs the lambda while it is shown.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    for (const Caso& c : casos) {
      // Tags every failure inside the loop with the typed code.
      SCOPED_TRACE(c.digitado);
      // Reset before each case, because the previous case may have cleared or replaced the name.
      campo("RAZAO_SOCIAL_FORNECEDOR_ICMS").setValue(antes);
      // Message count taken before typing, so the checks below see exactly one new message or
      // none.
      const std::size_t mensagens = driver->messages().size();
      ASSERT_TRUE(ui::input::type(t.Fornecedor->edit, c.digitado));
      // The OK answer is queued before leave(), because the error box is modal and opens during
      // the exit check itself.
      if (c.mensagem) driver->answer(ModalResult::OK);
      // leave() returns false when the exit check keeps the focus in the edit, as for 99003.
      EXPECT_EQ(ui::input::leave(t.Fornecedor->edit), c.sai);
      if (c.mensagem) {
        ASSERT_EQ(driver->messages().size(), mensagens + 1);
        expectMensagem(c.mensagem, MessageIcon::Error);
      } else {
        EXPECT_EQ(driver->messages().size(), mensagens);
      }
      EXPECT_EQ(campo("FORNECEDOR_ICMS").value(), c.codigo);
      EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR_ICMS").value(), c.nome);
    }
    // Queued "No" for the question asked when closing a changed record, so B_Sair closes without
    // saving.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Typing 88888 and clicking save without leaving the edit must still show the error. The editor
// stays open with the focus back in the supplier edit, and the record's column is cleared while
// the stored value stays as it was.
TEST_F(TabIcmsTest, AnUnknownSupplierTypedBeforeSavingStopsTheSaveAfterItsMessage) {
  // Stored value before editing. It must not be null, or the comparisons below could not tell a
  // saved clear from an untouched row.
  const Value armazenadoAntes = armazenado("FORNECEDOR_ICMS", 1);
  ASSERT_FALSE(armazenadoAntes.isNull());
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    ASSERT_TRUE(ui::input::type(t.Fornecedor->edit, "88888"));
    driver->answer(ModalResult::OK);
    // Returns false because the save stops once the check refuses the supplier.
    EXPECT_FALSE(ui::input::click(*e.B_Grava));  // the exit check runs inside the save
    expectMensagem(kFornecedorInexistente, MessageIcon::Error);
    EXPECT_TRUE(e.isShown());
    EXPECT_TRUE(t.Fornecedor->edit.focused());
    EXPECT_TRUE(campo("FORNECEDOR_ICMS").isNull());
    EXPECT_EQ(armazenado("FORNECEDOR_ICMS", 1), armazenadoAntes);
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Checked again after closing with "No": neither the refused save nor the exit stored the
  // cleared column.
  EXPECT_EQ(armazenado("FORNECEDOR_ICMS", 1), armazenadoAntes);
}

// Each guide code field, emptied and left, must keep the description column it had and raise no
// message.
TEST_F(TabIcmsTest, EmptyingAGuideCodeReadsNothingAndKeepsItsDescription) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    // The six code fields whose exit checks must treat an empty edit as "nothing to read".
    for (CodeField* f : {t.Fornecedor.get(), t.Empenho.get(), t.ObjetoCusto.get(),
                         t.EspecieTitulo.get(), t.ObjetoCustoAnt.get(), t.EspecieTituloAnt.get()}) {
      SCOPED_TRACE(f->edit.name());
      // Enabled first, because the show can lock the cost-object fields after the account rule,
      // and a disabled edit could not be typed into.
      f->setEnabled(true);
      // Each field's definition names the record column that holds its description. The demo
      // record must fill all six, or "kept" could not be told apart from "cleared".
      const Value descricao = campo(f->definition().descriptionColumn).value();
      ASSERT_FALSE(descricao.isNull());
      ASSERT_TRUE(ui::input::type(f->edit, ""));
      ASSERT_TRUE(ui::input::leave(f->edit));
      EXPECT_EQ(campo(f->definition().descriptionColumn).value(), descricao);
    }
    // None of the six empty exits may raise a message.
    EXPECT_TRUE(driver->messages().empty());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- account rule of the guide

TEST_F(TabIcmsTest, CommitmentAccountRuleByCostCentreAndLinkedObjects) {
  // Per commitment code: whether the cost-object field ends enabled, the object and description
  // after the rule, and the cost-centre flag and linked-object count that ContaContabilIcms
  // reports for the commitment's account.
  struct Caso {
    const char* empenho;
    bool habilitado;
    Value objeto, descricao;  // after the rule; `mantido` where the user's choice stays
    int centroCusto, objetos;
  };
  // The user's own cost object, set before each case. The rule must keep it wherever the account
  // has more than one linked object.
  const Value mantido(5);
  // With one linked object, the rule writes that object and locks the field. With two or more, it
  // keeps the user's object 5 and unlocks the field. With no cost centre, no account or no
  // commitment, it clears object and description and locks the field.
  const std::vector<Caso> casos = {
      {"1", false, Value(11), objeto(11), 1, 1},  // 310201: cost centre, one object
      {"901", true, mantido, objeto(5), 1, 2},    // 310202: cost centre, two objects
      {"2", true, mantido, objeto(5), 1, 3},      // 310101: three objects
      {"4", false, Value(), Value(), 0, 0},       // 210201: no cost centre
      {"902", false, Value(), Value(), 0, 0},     // no account
      {"777", false, Value(), Value(), 0, 0},     // no commitment
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.empenho);
      // Object and description are reset before each case, so every row starts from the same user
      // choice.
      campo("OBJETO_CUSTO_ICMS").setValue(mantido);
      campo("DESCRICAO_OBJETO_ICMS").setValue(objeto(5));
      ASSERT_TRUE(ui::input::type(t.Empenho->edit, c.empenho));
      ASSERT_TRUE(ui::input::leave(t.Empenho->edit));
      EXPECT_EQ(campo("OBJETO_CUSTO_ICMS").value(), c.objeto);
      EXPECT_EQ(campo("DESCRICAO_OBJETO_ICMS").value(), c.descricao);
      EXPECT_EQ(t.ObjetoCusto->edit.enabled(), c.habilitado);
      EXPECT_EQ(t.ObjetoCusto->button.enabled(), c.habilitado);
      // The lock also shows as a colour: Window when the field is enabled, Menu when it is not.
      EXPECT_EQ(t.ObjetoCusto->edit.color(), c.habilitado ? ui::Color::Window : ui::Color::Menu);
      // ContaContabilIcms must hold a value in every case, including those with no account or no
      // commitment, which report zero cost centre and zero objects.
      const auto conta = e.ContaContabilIcms();
      ASSERT_TRUE(conta.has_value());
      EXPECT_EQ(conta->possui_centro_custo, c.centroCusto);
      EXPECT_EQ(conta->possui_objeto_custo, c.objetos);
    }
    EXPECT_TRUE(driver->messages().empty());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// With the unified chart off, the label reads "Empenho", neither account dataset is open, and a
// commitment without a cost centre leaves the object and the field alone.
TEST_F(TabIcmsTest, WithoutTheUnifiedChartTheAccountRulesNeverRun) {
  // Unified chart off, advance group on.
  configura(0, 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    EXPECT_EQ(t.Label18->caption(), "Empenho");
    EXPECT_FALSE(e.ContaContabilIcms().has_value());
    EXPECT_FALSE(e.ContaContabilIcmsStAntecipado().has_value());
    ASSERT_TRUE(ui::input::type(t.Empenho->edit, "4"));  // no cost centre
    ASSERT_TRUE(ui::input::leave(t.Empenho->edit));
    // Commitment 4 has no cost centre, yet the object stays 11 and the field stays enabled: the
    // rule that cleared it in the test above did not run.
    EXPECT_EQ(campo("OBJETO_CUSTO_ICMS").value(), Value(11));
    EXPECT_TRUE(t.ObjetoCusto->edit.enabled());
    EXPECT_FALSE(e.ContaContabilIcms().has_value());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabIcmsTest, ShowSetsTheCostObjectLooksOnlyAndClosingAsksNothing) {
  // Stored: a commitment without cost centre beside a cost object, as an older save left it.
  altera(1, "EMPENHO_ICMS = 4, OBJETO_CUSTO_ICMS = 5, CONTA_CONTABIL_ICMSST_ANT = " +
                chaveConta(1, 310201).asText() + ", OBJETO_CUSTO_ICMSST_ANT = 2");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    EXPECT_EQ(t.Label18->caption(), "Conta Contábil");
    EXPECT_FALSE(t.ObjetoCusto->edit.enabled());
    EXPECT_FALSE(t.ObjetoCustoAnt->edit.enabled());  // 310201 decides its single object
    // Both objects stay as stored even though their fields are locked.
    EXPECT_EQ(campo("OBJETO_CUSTO_ICMS").value(), Value(5));
    EXPECT_EQ(campo("OBJETO_CUSTO_ICMSST_ANT").value(), Value(2));
    ASSERT_TRUE(e.ContaContabilIcmsStAntecipado().has_value());
    EXPECT_EQ(e.ContaContabilIcmsStAntecipado()->codigo_conta_contabil,
              chaveConta(1, 310201).asFloat());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));  // no question: the record is as stored
  });
  // Still no message after closing, so the show changed no column that would prompt the "save
  // changes?" question.
  EXPECT_TRUE(driver->messages().empty());
}

// B_Novo puts the table in Insert and closes both account datasets, so a new record does not carry
// the accounts of the record shown before it.
TEST_F(TabIcmsTest, ANewRecordAfterRenewStartsWithTheAccountDatasetsClosed) {
  // This edita overload takes a braced list of steps; there is one here.
  edita(1, {[&](TF_ParametrosVendaDetalhe& e) {
          ASSERT_TRUE(e.ContaContabilIcms().has_value());
          ASSERT_TRUE(e.ContaContabilIcmsStAntecipado().has_value());
          ASSERT_TRUE(ui::input::click(*e.B_Novo));
          EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
          EXPECT_FALSE(e.ContaContabilIcms().has_value());
          EXPECT_FALSE(e.ContaContabilIcmsStAntecipado().has_value());
          // The insert is cancelled first, so B_Sair has no changed record to ask about.
          lista->MainTable->cancel();
          ASSERT_TRUE(ui::input::click(*e.B_Sair));
        }});
}

// ---- the advance ICMS-ST account

TEST_F(TabIcmsTest, AdvanceAccountCheck) {
  // Per typed account number: the warning expected (or none), whether the cost-object button ends
  // enabled, and the key, object and name the record holds afterwards.
  struct Caso {
    const char* conta;
    const char* mensagem;  // a warning box that keeps the focus, or none
    bool habilitado;
    Value chave, objeto, nome;
  };
  // Keys come from company 1's chart, the chart of the record being edited.
  const Value chave310201 = chaveConta(1, 310201);
  // The user's advance cost object. Only 310202, which has several linked objects, keeps it.
  const Value mantido(3);
  // The inactive 310299 and the hidden 310298 still write their key and name but keep the focus.
  // 999999, which is not in the chart, writes key 0 and no name, with the same "Conta
  // Desativada!!" warning as 310299.
  const std::vector<Caso> casos = {
      {"310201", nullptr, false, chave310201, Value(11), Value("ICMS sobre Vendas")},
      {"310202", nullptr, true, chaveConta(1, 310202), mantido, Value("ICMS-ST Antecipado")},
      {"210201", nullptr, false, chaveConta(1, 210201), Value(), Value("ICMS a Recolher")},
      {"310299", "Conta Desativada!!", false, chaveConta(1, 310299), Value(),
       Value("Impostos de Exercícios Anteriores (desativada)")},
      {"310298", "Conta não permitida para Financeiro!!", false, chaveConta(1, 310298), Value(),
       Value("Taxas Diversas (não visível ao Financeiro)")},
      {"999999", "Conta Desativada!!", false, Value(0), Value(), Value()},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.conta);
      campo("OBJETO_CUSTO_ICMSST_ANT").setValue(mantido);
      const std::size_t mensagens = driver->messages().size();
      ASSERT_TRUE(ui::input::type(t.ContaAnt->edit, c.conta));
      if (c.mensagem) driver->answer(ModalResult::OK);
      // leave() succeeds only when no warning is shown; every warning keeps the focus in the
      // account edit.
      EXPECT_EQ(ui::input::leave(t.ContaAnt->edit), c.mensagem == nullptr);
      if (c.mensagem) {
        ASSERT_EQ(driver->messages().size(), mensagens + 1);
        expectMensagem(c.mensagem, MessageIcon::Warning);
        EXPECT_TRUE(t.ContaAnt->edit.focused());
      }
      // Both sides are compared as doubles, because the column and the chart query may return
      // different numeric types.
      EXPECT_EQ(campo("CONTA_CONTABIL_ICMSST_ANT").value().asFloat(), c.chave.asFloat());
      EXPECT_EQ(campo("OBJETO_CUSTO_ICMSST_ANT").value(), c.objeto);
      EXPECT_EQ(campo("NOME_CONTA_ICMS_ANT").value(), c.nome);
      EXPECT_EQ(t.ObjetoCustoAnt->button.enabled(), c.habilitado);
    }
    // Emptied: name and cost object cleared, the key left for the save to recompute.
    ASSERT_TRUE(ui::input::type(t.ContaAnt->edit, ""));
    ASSERT_TRUE(ui::input::leave(t.ContaAnt->edit));
    EXPECT_TRUE(campo("NOME_CONTA_ICMS_ANT").isNull());
    EXPECT_TRUE(campo("OBJETO_CUSTO_ICMSST_ANT").isNull());
    EXPECT_TRUE(campo("NOME_OBJETO_CST_ANT").isNull());
    // The key keeps the 0 that the last case (999999) left in it.
    EXPECT_EQ(campo("CONTA_CONTABIL_ICMSST_ANT").value().asFloat(), 0.0);
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// An account number is looked up in the record's company's chart first. Branch 2 finds company 1's
// key, and head office 4 finds its own.
TEST_F(TabIcmsTest, AnAccountNumberIsTakenFromTheRecordsCompanyChartFirst) {
  struct Caso {
    int empresa, chartOf;
  };
  // Pairs of edited company and the company whose chart the key must come from.
  for (const Caso& c : {Caso{1, 1}, Caso{2, 1}, Caso{4, 4}}) {
    SCOPED_TRACE(c.empresa);
    edita(c.empresa, [&](TF_ParametrosVendaDetalhe& e) {
      TabIcms& t = aba(e);
      ASSERT_TRUE(ui::input::type(t.ContaAnt->edit, "310101"));
      ASSERT_TRUE(ui::input::leave(t.ContaAnt->edit));
      EXPECT_EQ(campo("CONTA_CONTABIL_ICMSST_ANT").value().asFloat(),
                chaveConta(c.chartOf, 310101).asFloat());
      driver->answer(ModalResult::No);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  // If both charts gave the same key for 310101, case 4 could not show which chart was used; this
  // check guards against that.
  EXPECT_NE(chaveConta(1, 310101), chaveConta(4, 310101));
}

// ---- receivable title

TEST_F(TabIcmsTest, ReceivableTitleRule) {
  // Company 1: advance value included, a separate title due in 10 days.
  ASSERT_EQ(armazenado("GERAR_TITULO_RECEBER_SEPARADO", 1), Value(1));
  // The stored due day 10 is the starting point for the checks below.
  ASSERT_EQ(armazenado("DIA_VENCIMENTO_TITULO", 1), Value(10));
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    // With the advance value included, the separate-title box is enabled and the due-day edit is
    // shown.
    EXPECT_TRUE(t.DBCheckBox68->enabled());
    EXPECT_TRUE(t.DBEdit98->visible());

    ASSERT_TRUE(ui::input::click(*t.DBcheckIncluiICMSAntecipado));  // unchecked by the user
    // Unticking the advance value disables and unticks the separate title and writes 0 to it. It
    // also hides the day label and edit and empties the due day.
    EXPECT_FALSE(t.DBCheckBox68->enabled());
    EXPECT_FALSE(t.DBCheckBox68->checked());
    EXPECT_EQ(campo("GERAR_TITULO_RECEBER_SEPARADO").value(), Value(0));
    EXPECT_FALSE(t.Label106->visible());
    EXPECT_FALSE(t.DBEdit98->visible());
    EXPECT_TRUE(campo("DIA_VENCIMENTO_TITULO").isNull());

    ASSERT_TRUE(ui::input::click(*t.DBcheckIncluiICMSAntecipado));  // checked again
    EXPECT_TRUE(t.DBCheckBox68->enabled());
    // Ticking the advance value again only re-enables the box. It stays unticked, and the day
    // stays hidden until the user ticks it.
    EXPECT_FALSE(t.DBCheckBox68->checked());
    EXPECT_FALSE(t.DBEdit98->visible());
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox68));
    EXPECT_TRUE(t.Label106->visible());
    EXPECT_TRUE(t.DBEdit98->visible());
    // The new due day, 15, is what the save must store.
    ASSERT_TRUE(ui::input::type(*t.DBEdit98, "15"));
    ASSERT_TRUE(ui::input::leave(*t.DBEdit98));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // All three columns after the save: advance value included, separate title, day 15.
  EXPECT_EQ(armazenado("INCLUI_ICMS_ANTECIPADO_RECEBER", 1), Value(1));
  EXPECT_EQ(armazenado("GERAR_TITULO_RECEBER_SEPARADO", 1), Value(1));
  EXPECT_EQ(armazenado("DIA_VENCIMENTO_TITULO", 1), Value(15));
}

TEST_F(TabIcmsTest, ShowDerivesTheReceivableLooksWithoutClearing) {
  // Stored inconsistently: a separate title without the advance value.
  altera(1, "INCLUI_ICMS_ANTECIPADO_RECEBER = 0, GERAR_TITULO_RECEBER_SEPARADO = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    // The show disables the box because the advance value is off, yet leaves it ticked and shows
    // the stored day 10. Unlike the click, the show clears no column.
    EXPECT_FALSE(t.DBCheckBox68->enabled());
    EXPECT_TRUE(t.DBCheckBox68->checked());
    EXPECT_TRUE(t.DBEdit98->visible());
    EXPECT_EQ(campo("DIA_VENCIMENTO_TITULO").value(), Value(10));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));  // untouched: no question
  });
  // No message at all, not even the question about changes.
  EXPECT_TRUE(driver->messages().empty());
}

// ---- the advance group and the searches

TEST_F(TabIcmsTest, TheAdvanceGroupFollowsTheConfiguration) {
  // Both values of the advance flag, with the unified chart on in each.
  for (int antecipado : {1, 0}) {
    SCOPED_TRACE(antecipado);
    configura(1, antecipado);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabIcms& t = aba(e);
      // GroupBox20 shows only when UTILIZA_ICMS_ST_ANTECIPADO is 1; the guide group shows in both
      // cases.
      EXPECT_EQ(t.GroupBox20->visible(), antecipado == 1);
      EXPECT_TRUE(t.grbGuiaIcms->visible());
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

TEST_F(TabIcmsTest, SearchesListTheirRowsWithTheirPresetsAndWriteTheChosenCode) {
  // One search per code field: the preset column and operator (1-based, so 2 means the second
  // item), the column whose codes are checked, codes that must and must not be listed, the code
  // picked, and the record column it lands in.
  struct Caso {
    const char* caso;
    std::function<CodeField&(TabIcms&)> campo;
    int coluna, operador;  // preselected, 1-based
    const char* listada;   // the column whose codes are checked
    std::set<double> presentes, ausentes;
    Value escolhido;  // located in `listada`
    const char* gravada;
    Value gravado;
  };
  // The supplier search leaves out 99002 (situation 'I'). The commitment search leaves out 7 and
  // 8. The advance-account search leaves out 310298, 310299 and 3102, and writes the account
  // number into CONTA rather than the key. The company search lists both 1 and 4.
  const std::vector<Caso> casos = {
      {"supplier",
       [](TabIcms& t) -> CodeField& { return *t.Fornecedor; },
       2,
       1,
       "Código",
       {99001},
       {99002},
       Value(99001),
       "FORNECEDOR_ICMS",
       Value(99001)},
      {"commitment",
       [](TabIcms& t) -> CodeField& { return *t.Empenho; },
       2,
       2,
       "Código",
       {1, 901},
       {7, 8},
       Value(901),
       "EMPENHO_ICMS",
       Value(901)},
      {"advance account",
       [](TabIcms& t) -> CodeField& { return *t.ContaAnt; },
       2,
       1,
       "Conta",
       {310201, 310202},
       {310298, 310299, 3102},
       Value(310202),
       "CONTA",
       Value(310202)},
      {"local company",
       [](TabIcms& t) -> CodeField& { return *t.EmpresaLocal; },
       1,
       2,
       "Código Empresa",
       {1, 4},
       {},
       Value(4),
       "EMPRESA_LOCAL_ICMSST_ANT",
       Value(4)},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.caso);
      // inModal sets what to do when the next modal form opens, so it must be set before the F3
      // that opens the search.
      driver->inModal([&](ui::Form&) {
        // itemIndex is 0-based, hence the - 1 on the 1-based presets.
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), c.coluna - 1);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.operador - 1);
        const std::set<double> codigos = listados(c.listada);
        for (double p : c.presentes) EXPECT_TRUE(codigos.count(p)) << p;
        for (double a : c.ausentes) EXPECT_FALSE(codigos.count(a)) << a;
        // locate moves Query1's cursor to the chosen code, and OK takes the row under the cursor.
        ASSERT_TRUE(pesquisa().Query1->locate(c.listada, c.escolhido));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      ASSERT_TRUE(ui::input::key(c.campo(t).edit, {ui::keys::F3}));
      // Compared as doubles, since codes and keys may come back as different numeric types.
      EXPECT_EQ(campo(c.gravada).value().asFloat(), c.gravado.asFloat());
    }
    // The species code is a text, in the first column.
    for (CodeField* especie : {t.EspecieTitulo.get(), t.EspecieTituloAnt.get()}) {
      // Each species search opens on the first column with the second operator. Picking "GIA"
      // writes the code into the edit and its description into the record.
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 0);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 1);
        ASSERT_TRUE(pesquisa().Query1->locate("Espécie Titulo", Value("GIA")));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      // Opened with the button here, not with F3.
      ASSERT_TRUE(ui::input::click(especie->button));
      EXPECT_EQ(especie->edit.text(), "GIA");
      EXPECT_EQ(campo(especie->definition().descriptionColumn).value(),
                Value("Guia de Recolhimento de ICMS"));
    }
    EXPECT_TRUE(driver->messages().empty());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(TabIcmsTest, CostObjectSearchesFollowTheAccountsLinkedObjects) {
  // Number of active cost objects, which is the size of the list when no account narrows the
  // search.
  const double ativos =
      scalar("SELECT COUNT(*) FROM korva_ger.objeto_custo WHERE ATIVO = 1").asFloat();
  struct Caso {
    int unificado;
    bool antecipado;
    const char* conta;          // commitment of the guide, or the advance account number
    std::set<double> listados;  // empty: every active object
  };
  // With the unified chart, commitment 901 and account 310202 list objects 11 and 1, while
  // commitment 2 and account 310101 list 5, 2 and 3. Without it, every active object is listed.
  const std::vector<Caso> casos = {
      {1, false, "901", {11, 1}},   {1, false, "2", {5, 2, 3}},     {0, false, "901", {}},
      {1, true, "310202", {11, 1}}, {1, true, "310101", {5, 2, 3}}, {0, true, "310202", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.unificado << " " << c.antecipado << " " << c.conta);
    // The advance flag stays on in every case so the advance cost object is there; c.antecipado
    // only picks which field is searched.
    configura(c.unificado, 1);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabIcms& t = aba(e);
      // Set the account without its exit check: the search runs the rule itself.
      campo(c.antecipado ? "CONTA" : "EMPENHO_ICMS").setAsText(c.conta);
      // The guide's cost object goes with the commitment, and the advance one goes with the
      // advance account.
      CodeField& campoObjeto = c.antecipado ? *t.ObjetoCustoAnt : *t.ObjetoCusto;
      campo(campoObjeto.definition().codeColumn).clear();  // so that the pick shows
      double escolhido = 0;
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);
        // The operator preset differs: the first item for the advance object, the second for the
        // guide's.
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.antecipado ? 0 : 1);
        const std::set<double> codigos = listados("Código");
        if (c.listados.empty()) {
          // Unfiltered, only the count is compared, because the full set would depend on every
          // object in the demo.
          EXPECT_EQ(static_cast<double>(codigos.size()), ativos);
        } else {
          EXPECT_EQ(codigos, c.listados);
        }
        ASSERT_FALSE(codigos.empty());
        escolhido = *codigos.begin();  // never the stored object 11
        ASSERT_TRUE(pesquisa().Query1->locate("Código", Value(escolhido)));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      // Directly: the show may have locked the button after the stored account.
      campoObjeto.SearchClick();
      // The pick writes the chosen code and reads its description.
      EXPECT_EQ(campo(campoObjeto.definition().codeColumn).value().asFloat(), escolhido);
      EXPECT_EQ(campo(campoObjeto.definition().descriptionColumn).value(),
                objeto(static_cast<int>(escolhido)));
      driver->answer(ModalResult::No);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

// F3 in a cost-object edit opens the search only while that field's button is enabled.
TEST_F(TabIcmsTest, F3OnTheCostObjectsOnlyWhileTheirButtonIsEnabled) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    for (CodeField* f : {t.ObjetoCusto.get(), t.ObjetoCustoAnt.get()}) {
      for (bool habilitado : {false, true}) {
        SCOPED_TRACE(::testing::Message() << f->edit.name() << " " << habilitado);
        // The edit is enabled so it can take the focus; only the button's state varies.
        f->setEnabled(true);
        ASSERT_TRUE(ui::input::focus(f->edit));
        f->button.setEnabled(habilitado);
        // Counts how often the search opens. With the button disabled no handler is queued, and
        // the count must stay 0.
        int aberturas = 0;
        if (habilitado) {
          driver->inModal([&](ui::Form&) {
            ++aberturas;
            ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
          });
        }
        // KeyDown takes the key by reference, so a named variable is passed.
        ui::KeyCode f3 = ui::keys::F3;
        f->KeyDown(f3);
        EXPECT_EQ(aberturas, habilitado ? 1 : 0);
      }
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// The UF button must open a modal form captioned "Fornecedores por UF", which the handler closes
// at once.
TEST_F(TabIcmsTest, SuppliersPerStateOpenModally) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabIcms& t = aba(e);
    bool aberto = false;
    driver->inModal([&](ui::Form& f) {
      aberto = f.caption() == "Fornecedores por UF";
      ASSERT_TRUE(ui::input::close(f));
    });
    ASSERT_TRUE(ui::input::click(*t.b_configurarUF));
    EXPECT_TRUE(aberto);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
