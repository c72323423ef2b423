// The freight tab over the small demo: the credit-expense check, the issuer of transport bills,
// the delivery-fee switch (and that showing a record leaves it as stored), the CT-e group, the
// logistics auto text, the entry categories' descriptions, the codes whose key alone is stored,
// the account captions and the searches. Company 1 computes the delivery fee per sector with
// expense 103; the demo's expense types 101-103 and 108 are credits, 104-107 debits.

#include <memory>
#include <string>
#include <vector>

#include "editor/tab_frete.h"
#include "platform/ui/keys.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// Checks the freight tab of the sales-parameters editor by driving its controls through the
// fixture and then reading the edited dataset, the stored rows and the messages shown. `aba`,
// `fechamento` and `cte` select the tab and its inner pages. `digita` types a code, queues the
// answer to the one dialog the case expects and leaves the edit, so each case can check focus,
// columns and message together. Searches are answered by a callback that `driver->inModal`
// registers before F3 opens them. Most tests end in `fechaSemGravar`, which discards the edits, so
// the stored row stays as it was.
constexpr const char* kDespesaInvalida = "Tipo Despesa inválido ou não cadastrado.";
constexpr const char* kDespesaTaxaInvalida =
    "Tipo Despesa Taxa Entrega inválido ou não cadastrado.";
constexpr const char* kDespesaNaoCredito =
    "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";
constexpr const char* kEmitenteNaoLocalizado =
    "ATENÇÃO! Emitente não localizado, por favor verifique!";
constexpr const char* kEmitenteInativo =
    "Atenção! Esse Emitente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro "
    "de Entidades! ";

class TabFreteTest : public EditorTest {
 protected:
  // Uses EXPECT rather than ASSERT for the page switch because gtest's fatal assertions can only
  // be used in functions returning void; a failed switch is reported and the test goes on against
  // `TabSheet6`.
  TabFrete& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Frete"));
    return *e.TabSheet6;
  }
  // Selects the freight tab first, because `PageControl10` is nested inside it.
  TabFrete& fechamento(TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = aba(e);
    EXPECT_TRUE(ui::input::page(*t.PageControl10, "Fechamento Frete de Venda"));
    return t;
  }
  // Selects the freight tab first, then the CT-e page of its `PageControl2`.
  TabFrete& cte(TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = aba(e);
    EXPECT_TRUE(ui::input::page(*t.PageControl2, "CT-e"));
    return t;
  }
  // The tests read and seed the columns here, so a value typed into a code field can be checked
  // before anything is saved.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  // Returns the global search form; the tests reach it only inside `inModal` callbacks, while a
  // search is open.
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  void expectMensagem(const char* texto, MessageIcon icone) {
    // Stops before `mensagem()` is read, so that read never happens on an empty message list.
    ASSERT_FALSE(driver->messages().empty());
    EXPECT_EQ(mensagem().text, texto);
    EXPECT_EQ(mensagem().icon, icone);
  }
  // Closes the editor, discarding the changes when it asks.
  void fechaSemGravar(TF_ParametrosVendaDetalhe& e) {
    // Queues the No answer only when the record differs from what is stored; an unchanged record
    // closes without a question.
    if (lista->MainTable->updatesPending() || RegistroModificado(lista->MainTable.get())) {
      driver->answer(ModalResult::No);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Types the code and leaves the edit; a message is answered with OK. Returns whether the focus
  // left, and checks that exactly `texto` (or nothing) was shown.
  bool digita(CodeField& f, const std::string& codigo, const char* texto, MessageIcon icone) {
    // Counts the messages already shown, so only the ones raised by this typing are checked.
    const std::size_t antes = driver->messages().size();
    EXPECT_TRUE(ui::input::type(f.edit, codigo));
    // Queues the OK before leaving, because the check runs when focus leaves the edit and its
    // dialog is modal.
    if (texto) driver->answer(ModalResult::OK);
    // Leaving fails when the code is refused; the caret then stays in the edit.
    const bool saiu = ui::input::leave(f.edit);
    if (texto) {
      EXPECT_EQ(driver->messages().size(), antes + 1);
      expectMensagem(texto, icone);
    } else {
      EXPECT_EQ(driver->messages().size(), antes);
    }
    return saiu;
  }
};

// ---- credit expenses

TEST_F(TabFreteTest, CreditExpensesAcceptOnlyCreditTypesAndKeepTheirKeyInStep) {
  // Uses a pointer to member so the same cases run against both credit-expense fields, each with
  // its own columns and its own "not registered" text.
  struct Campo {
    std::unique_ptr<CodeField> TabFrete::*campo;
    const char *codigo, *descricao, *chave, *naoCadastrado;
  };
  const std::vector<Campo> campos = {
      {&TabFrete::DespesaDescarga, "CODIGO_DESPESA_DESCARGA", "DESCRICAO_DESPESA_DESCARGA",
       "SEQUENCIAL_TIPO_DESPESA_DESCAR", kDespesaInvalida},
      {&TabFrete::DespesaTaxaEntrega, "CODIGO_DESPESA_TAXA_ENTREGA",
       "DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA", kDespesaTaxaInvalida},
  };
  enum class Recusa { Nenhuma, NaoCadastrado, NaoCredito };
  struct Caso {
    const char* digitado;
    Recusa recusa;
    Value descricao, chave;
  };
  // Each case starts from the "anterior"/99 seeded below. A refusal therefore shows that both
  // columns are cleared. For example, typing "102" stores key 2 with "Descarga / Chapa", and "104"
  // is a known debit, so it gets the credit message, not the unknown one.
  const std::vector<Caso> casos = {
      {"999", Recusa::NaoCadastrado, Value(), Value()},
      {"104", Recusa::NaoCredito, Value(), Value()},  // a debit
      {"108", Recusa::Nenhuma, Value("Estacionamento"), Value(8)},
      {"", Recusa::Nenhuma, Value(), Value()},  // empty clears
      {"102", Recusa::Nenhuma, Value("Descarga / Chapa"), Value(2)},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    for (const Campo& c : campos) {
      CodeField& f = *(t.*c.campo);
      for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + caso.digitado);
        // Seeds values that no case expects, so every expected column value proves that the field
        // overwrote it.
        campo(c.descricao).setValue(Value("anterior"));
        campo(c.chave).setValue(Value(99));
        // A null text tells `digita` that no message may appear.
        const char* texto = caso.recusa == Recusa::NaoCadastrado ? c.naoCadastrado
                            : caso.recusa == Recusa::NaoCredito  ? kDespesaNaoCredito
                                                                 : nullptr;
        const bool aceito = caso.recusa == Recusa::Nenhuma;
        EXPECT_EQ(digita(f, caso.digitado, texto, MessageIcon::Warning), aceito);
        EXPECT_EQ(campo(c.descricao).value(), caso.descricao);
        EXPECT_EQ(campo(c.chave).value(), caso.chave);
        // A refused code stays typed, for the user to correct.
        EXPECT_EQ(campo(c.codigo).asText(), caso.digitado);
        // The field keeps the focus exactly when the code was refused.
        EXPECT_EQ(f.edit.focused(), !aceito);
      }
    }
    fechaSemGravar(e);
  });
}

// ---- issuer of transport bills

TEST_F(TabFreteTest, TheIssuerMustBeACarrierThatIssuesTransportBills) {
  // Finds the lowest entity code among carriers with the given bill flag and active state. MIN
  // gives null when none matches, and the asserts below stop on that.
  const auto entidade = [&](int gera, int ativa) {
    return scalar(
        "SELECT MIN(E.CODIGO_ENTIDADE) FROM korva_ven.entidade E JOIN korva_ven.transportadora "
        "TR ON TR.ID_ENTIDADE = E.ID_ENTIDADE WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = " +
        std::to_string(gera) + " AND E.ATIVA = " + std::to_string(ativa));
  };
  const Value emissor = entidade(1, 1), naoEmissor = entidade(0, 1), inativo = entidade(1, 0);
  ASSERT_FALSE(emissor.isNull());
  ASSERT_FALSE(naoEmissor.isNull());
  ASSERT_FALSE(inativo.isNull());
  const auto nome = [&](const Value& codigo) {
    return scalar("SELECT NOME FROM korva_ven.entidade WHERE CODIGO_ENTIDADE = " + codigo.asText());
  };
  struct Caso {
    Value codigo;
    bool sai;
    const char* mensagem;
    MessageIcon icone;
    Value razao;
  };
  // An inactive issuer is refused with an Error icon, yet its name is still filled in. Code 987654
  // is taken to be absent from the demo. An empty code is accepted and clears the name.
  const std::vector<Caso> casos = {
      {emissor, true, nullptr, MessageIcon::Warning, nome(emissor)},
      // An entity that is not a CT-e carrier is "não localizado": warned, the code kept.
      {naoEmissor, false, kEmitenteNaoLocalizado, MessageIcon::Warning, Value()},
      {Value(987654), false, kEmitenteNaoLocalizado, MessageIcon::Warning, Value()},
      {inativo, false, kEmitenteInativo, MessageIcon::Error, nome(inativo)},
      {Value(""), true, nullptr, MessageIcon::Warning, Value()},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = cte(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.codigo.asText());
      EXPECT_EQ(digita(*t.Emitente, c.codigo.asText(), c.mensagem, c.icone), c.sai);
      EXPECT_EQ(campo("RAZAO_EMITENTE").value(), c.razao);
      // The typed code stays in the column in every case, refused or not.
      EXPECT_EQ(campo("CODIGO_EMITENTE").asText(), c.codigo.asText());
      EXPECT_EQ(t.Emitente->edit.focused(), !c.sai);
    }
    fechaSemGravar(e);
  });
}

TEST_F(TabFreteTest, AnUnknownIssuerTypedBeforeSavingIsReportedOnceAndNothingIsStored) {
  // Keeps the stored issuer key, which must equal the key read again after the editor closes.
  const Value antes = armazenado("EMITENTE_ID_ENTIDADE", 1);
  ASSERT_FALSE(antes.isNull());
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = cte(e);
    // Types without leaving, so the check is triggered by the save click below.
    ASSERT_TRUE(ui::input::type(t.Emitente->edit, "987654"));
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::click(*e.B_Grava));
    // Only one message appears, even though both leaving the edit and saving could check the code.
    EXPECT_EQ(driver->messages().size(), 1u);
    expectMensagem(kEmitenteNaoLocalizado, MessageIcon::Warning);
    EXPECT_TRUE(e.isShown());
    // The refused save leaves the editor open with the caret back in the issuer edit.
    EXPECT_TRUE(t.Emitente->edit.focused());
    // Closing would check the focused code again: the user empties it first.
    ASSERT_TRUE(ui::input::type(t.Emitente->edit, ""));
    fechaSemGravar(e);
  });
  // Nothing from the refused edit reached the stored row.
  EXPECT_EQ(armazenado("EMITENTE_ID_ENTIDADE", 1), antes);
}

// ---- CT-e group

TEST_F(TabFreteTest, TheCTeGroupFollowsItsBoxAndTheIssuerNeverDoes) {
  // Runs with the stored box both off and on for company 3, so the state shown on open is checked
  // both ways.
  for (int utiliza : {0, 1}) {
    SCOPED_TRACE(utiliza);
    altera(3, "UTILIZA_CTE = " + std::to_string(utiliza));
    edita(3, [&](TF_ParametrosVendaDetalhe& e) {
      TabFrete& t = cte(e);
      // The issuer, its search button, the billing instruction and the two mandatory checkboxes
      // must stay usable whatever the CT-e box says.
      const auto outsideAlwaysOn = [&] {
        for (ui::Control* c : {static_cast<ui::Control*>(&t.Emitente->edit),
                               static_cast<ui::Control*>(&t.Emitente->button),
                               static_cast<ui::Control*>(&t.InstrucaoCobranca->edit),
                               static_cast<ui::Control*>(t.chkObrigatorioMotoristaCTe),
                               static_cast<ui::Control*>(t.chkObrigatorioVeiculoCTe)}) {
          EXPECT_TRUE(c->effectivelyEnabled()) << c->name();
        }
      };
      // From the stored value on show.
      EXPECT_EQ(t.DBCheckBox57->checked(), utiliza == 1);
      EXPECT_EQ(t.GroupBox25->enabled(), utiliza == 1);
      EXPECT_EQ(t.edtSerieCTe->effectivelyEnabled(), utiliza == 1);
      outsideAlwaysOn();
      // And from the user's click, both ways.
      for (int clique = 0; clique < 2; ++clique) {
        ASSERT_TRUE(ui::input::click(*t.DBCheckBox57));
        EXPECT_EQ(t.GroupBox25->enabled(), t.DBCheckBox57->checked());
        EXPECT_EQ(t.rgpAmbienteCTe->effectivelyEnabled(), t.DBCheckBox57->checked());
        outsideAlwaysOn();
      }
      fechaSemGravar(e);
    });
  }
}

TEST_F(TabFreteTest, TheEnvironmentStoresTheNumbersOneAndTwo) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = cte(e);
    // Ticks the CT-e box when needed, since the environment group is enabled only while the box is
    // ticked.
    if (!t.DBCheckBox57->checked()) {
      ASSERT_TRUE(ui::input::click(*t.DBCheckBox57));
    }
    ASSERT_TRUE(ui::input::choose(*t.rgpAmbienteCTe, "1 - Produção"));
    EXPECT_EQ(campo("IDENTIFICACAO_AMBIENTE_CTE").asFloat(), 1.0);
    ASSERT_TRUE(ui::input::choose(*t.rgpAmbienteCTe, "2 - Homologação"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // SQLite's TYPEOF shows the saved value is stored as an integer, not as the text of the chosen
  // item.
  EXPECT_EQ(scalar("SELECT TYPEOF(IDENTIFICACAO_AMBIENTE_CTE) FROM korva_ven.parametros WHERE "
                   "CODIGO_EMPRESA = 1"),
            Value("integer"));
  EXPECT_EQ(armazenado("IDENTIFICACAO_AMBIENTE_CTE", 1), Value(2));
}

// ---- delivery fee per sector

TEST_F(TabFreteTest, UntickingTheDeliveryFeeMakesItReadOnlyAndClearsItsThreeColumns) {
  // Needs company 1 to start with the per-sector fee switched on.
  ASSERT_EQ(armazenado("TAXA_ENTREGA_SETOR", 1), Value(1));
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    CodeField& f = *t.DespesaTaxaEntrega;
    EXPECT_FALSE(f.edit.readOnly());
    EXPECT_EQ(campo("CODIGO_DESPESA_TAXA_ENTREGA").value(), Value(103));
    // Unticks the switch.
    ASSERT_TRUE(ui::input::click(*t.ckbCalcularTaxaEntregaSetor));
    EXPECT_TRUE(f.edit.readOnly());
    EXPECT_EQ(f.edit.color(), ui::Color::ButtonFace);
    EXPECT_FALSE(f.button.enabled());
    // The description, the key and the code are all cleared, not just hidden.
    for (const char* coluna : {"DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA",
                               "CODIGO_DESPESA_TAXA_ENTREGA"}) {
      EXPECT_TRUE(campo(coluna).isNull()) << coluna;
    }
    // F3 does not bring a value in through the disabled search.
    ASSERT_TRUE(ui::input::key(f.edit, {ui::keys::F3}));
    ASSERT_TRUE(ui::input::click(*t.ckbCalcularTaxaEntregaSetor));
    EXPECT_FALSE(f.edit.readOnly());
    EXPECT_EQ(f.edit.color(), ui::Color::Window);
    EXPECT_TRUE(f.button.enabled());
    EXPECT_TRUE(campo("DESPESA_TAXA_ENTREGA").isNull());  // ticking again restores nothing
    fechaSemGravar(e);
  });
  // Discarding the edits leaves the stored fee expense key at 3.
  EXPECT_EQ(armazenado("DESPESA_TAXA_ENTREGA", 1), Value(3));
}

TEST_F(TabFreteTest, OpeningARecordWithTheFeeSwitchOffKeepsItsFeeExpenseAndAsksNothing) {
  // Stores the switch off with a fee expense still set, the case where showing the record might
  // clear it.
  altera(3, "TAXA_ENTREGA_SETOR = 0, DESPESA_TAXA_ENTREGA = 3");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    EXPECT_TRUE(t.DespesaTaxaEntrega->edit.readOnly());
    EXPECT_FALSE(t.DespesaTaxaEntrega->button.enabled());
    // The stored key survives the show, and its description is still looked up.
    EXPECT_EQ(campo("DESPESA_TAXA_ENTREGA").value(), Value(3));
    EXPECT_EQ(campo("DESCRICAO_DESPESA_TAXA_ENTREGA").value(), Value("Taxa de Entrega"));
    // Showing the record does not mark it modified, so closing asks nothing.
    EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));  // no question: the record is as stored
  });
  EXPECT_TRUE(driver->messages().empty());
  // Reads company 3's stored row, which kept key 3.
  EXPECT_EQ(armazenado("DESPESA_TAXA_ENTREGA", 3), Value(3));
}

// ---- logistics auto text

TEST_F(TabFreteTest, TheAutoTextMustExistAndBeOfTheLogisticsProcess) {
  // Auto text 7 exists, but its process is not the logistics one, so it is used for the wrong-type
  // case.
  ASSERT_EQ(scalar("SELECT ID_PROCESSO_NOTIFICACAO FROM korva.auto_texto WHERE ID_AUTO_TEXTO = 7"),
            Value(7));
  struct Caso {
    const char* digitado;
    bool sai;
    const char* mensagem;
    Value descricao;
  };
  // "0" is accepted like an empty code and leaves no description. Only "6" resolves to a
  // description.
  const std::vector<Caso> casos = {
      {"7", false,
       "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não é do Tipo "
       "Logística.",
       Value()},
      {"99", false,
       "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não "
       "cadastrado.",
       Value()},
      {"6", true, nullptr, Value("Fechamento de frete de vendas")},
      {"0", true, nullptr, Value()},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.digitado);
      // Seeds a description that no case expects, so the expected value proves it was rewritten or
      // cleared.
      campo("DESC_AUTO_TEXTO_EMAIL").setValue(Value("anterior"));
      EXPECT_EQ(digita(*t.AutoTextoEmail, c.digitado, c.mensagem, MessageIcon::Warning), c.sai);
      EXPECT_EQ(campo("DESC_AUTO_TEXTO_EMAIL").value(), c.descricao);
    }
    fechaSemGravar(e);
  });
}

// ---- codes whose key alone is stored

TEST_F(TabFreteTest, AnUnknownMonitoringExpenseOrTravelCategoryIsRefusedWithTheKeyKept) {
  struct Caso {
    std::unique_ptr<CodeField> TabFrete::*campo;
    const char *chave, *descricao, *mensagem;
  };
  const std::vector<Caso> casos = {
      {&TabFrete::DespesaMonitoramento, "SEQUENCIAL_TIPO_DESPESA", "DESCRICAO_DESPESA",
       kDespesaInvalida},
      {&TabFrete::CategoriaViagem, "ID_CATEGORIA_VIAGEM", "DESC_CATEGORIA_VIAGEM",
       "Categoria Viagem inválida ou não cadastrada."},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.chave);
      CodeField& f = *(t.*c.campo);
      // Takes the current key, description and code so they can be compared after the refusal and
      // retyped afterwards.
      const Value chave = campo(c.chave).value();
      const Value descricao = campo(c.descricao).value();
      const std::string codigo = campo(f.definition().codeColumn).asText();
      ASSERT_FALSE(chave.isNull());
      EXPECT_FALSE(digita(f, "999", c.mensagem, MessageIcon::Warning));
      EXPECT_TRUE(f.edit.focused());
      // Unlike the credit expenses, a refused code here leaves the key and the description as they
      // were.
      EXPECT_EQ(campo(c.chave).value(), chave);
      EXPECT_EQ(campo(c.descricao).value(), descricao);
      // The focus stays until a known code is typed.
      EXPECT_TRUE(digita(f, codigo, nullptr, MessageIcon::Warning));
      EXPECT_EQ(campo(c.chave).value(), chave);
    }
    fechaSemGravar(e);
  });
  // After discarding, company 1 still holds its stored keys 4 and 1.
  EXPECT_EQ(armazenado("SEQUENCIAL_TIPO_DESPESA", 1), Value(4));
  EXPECT_EQ(armazenado("ID_CATEGORIA_VIAGEM", 1), Value(1));
}

TEST_F(TabFreteTest, KnownOrEmptyMonitoringExpenseAndTravelCategoryAreStored) {
  struct Caso {
    const char *despesa, *categoria;
    Value chaveDespesa, chaveCategoria;
  };
  // Saves a known pair, then an empty pair, each in its own editor session. Expense "108" stores
  // key 8; the empty pair stores nulls.
  for (const Caso& c : {Caso{"108", "3", Value(8), Value(3)}, Caso{"", "", Value(), Value()}}) {
    SCOPED_TRACE(c.despesa);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabFrete& t = fechamento(e);
      EXPECT_TRUE(digita(*t.DespesaMonitoramento, c.despesa, nullptr, MessageIcon::Warning));
      EXPECT_EQ(campo("SEQUENCIAL_TIPO_DESPESA").value(), c.chaveDespesa);
      EXPECT_TRUE(digita(*t.CategoriaViagem, c.categoria, nullptr, MessageIcon::Warning));
      ASSERT_TRUE(ui::input::click(*e.B_Grava));
    });
    EXPECT_EQ(armazenado("SEQUENCIAL_TIPO_DESPESA", 1), c.chaveDespesa);
    EXPECT_EQ(armazenado("ID_CATEGORIA_VIAGEM", 1), c.chaveCategoria);
  }
}

// ---- descriptions

TEST_F(TabFreteTest, FreightEntryCategoriesShowTheirEntryCategoryAfterReopening) {
  const Value entrada5 = scalar(
      "SELECT DESCRICAO FROM korva_mat.categoria_nota_entrada "
      "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 5");
  const Value entrada7 = scalar(
      "SELECT DESCRICAO FROM korva_mat.categoria_nota_entrada "
      "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 7");
  // The order categories of the same numbers, which the descriptions must not show.
  exec(
      "INSERT INTO korva_ven.categoria_pedido (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) "
      "SELECT 5, 'Pedido cinco', 1 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.categoria_pedido "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 5)");
  // The conditional inserts add order categories 5 and 7 only when they are missing, so running
  // the test twice adds no duplicate rows.
  exec(
      "INSERT INTO korva_ven.categoria_pedido (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) "
      "SELECT 7, 'Pedido sete', 1 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.categoria_pedido "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 7)");
  // The first session types and saves; the second session checks what the show rebuilds from the
  // stored keys.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = aba(e);
    ASSERT_TRUE(ui::input::page(*t.pgcEntradasCTRC, "Notas de Entrada"));
    EXPECT_TRUE(digita(*t.CategoriaVenda, "5", nullptr, MessageIcon::Warning));
    EXPECT_TRUE(digita(*t.CategoriaTransferencia, "7", nullptr, MessageIcon::Warning));
    EXPECT_EQ(campo("DESC_CATEGORIA_FRETE_VENDA").value(), entrada5);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(campo("DESC_CATEGORIA_FRETE_VENDA").value(), entrada5);
    EXPECT_EQ(campo("DESC_CATEGORIA_FRETE_TRANSF").value(), entrada7);
    // The description label of the field shows the same entry-category text as the column.
    EXPECT_EQ(e.TabSheet6->CategoriaVenda->description.caption(), entrada5.asText());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Guards against a match that proves nothing, in case the entry description equalled the order
  // one.
  EXPECT_NE(entrada5, Value("Pedido cinco"));
  EXPECT_TRUE(driver->messages().empty());
}

TEST_F(TabFreteTest, FieldsThatAcceptAnyCode) {
  struct Caso {
    std::unique_ptr<CodeField> TabFrete::*campo;
    const char* pagina;  // of pgcEntradasCTRC
    const char* digitado;
    const char* descricao;
    Value esperada;
  };
  // An empty local company shows a fixed explanatory text. Unknown codes in these fields are
  // accepted without a message and leave the description empty.
  const std::vector<Caso> casos = {
      {&TabFrete::EmpresaLocal, "Títulos a Pagar", "", "EMPRESA_LOCAL",
       Value("A Empresa Local será a mesma do título")},
      // A supplier that does not exist leaves the description empty and no entity error.
      {&TabFrete::FornecedorFrete, "Notas de Entrada", "98765", "DESC_FORNECEDOR_FRETE", Value()},
      {&TabFrete::CategoriaVenda, "Notas de Entrada", "98765", "DESC_CATEGORIA_FRETE_VENDA",
       Value()},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.descricao);
      // Switches `pgcEntradasCTRC` for each case, because the fields sit on different pages.
      ASSERT_TRUE(ui::input::page(*t.pgcEntradasCTRC, c.pagina));
      EXPECT_TRUE(digita(*(t.*c.campo), c.digitado, nullptr, MessageIcon::Warning));
      EXPECT_EQ(campo(c.descricao).value(), c.esperada);
    }
    fechaSemGravar(e);
  });
}

// ---- show

TEST_F(TabFreteTest, ShowSelectsTheIncomingPageAndSetsTheAccountCaptions) {
  struct Caso {
    int unificado;
    const char *label35, *label65, *label66;
  };
  for (const Caso& c : {Caso{1, "Conta Contábil", "Conta Contábil Dentro do Estado",
                             "Conta Contábil Fora do Estado"},
                        Caso{0, "Empenho", "Empenho Dentro do Estado", "Empenho Fora do Estado"}}) {
    SCOPED_TRACE(c.unificado);
    // Updates every row of the configuration table; the captions read this flag when the editor is
    // shown.
    exec("UPDATE korva.config_korva SET PLANO_CONTAS_UNIFICADO = " + std::to_string(c.unificado));
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabFrete& t = *e.TabSheet6;
      // `PageControl2` opens on `tabEntradasCTRC` regardless of the page picked during the
      // previous show.
      EXPECT_EQ(t.PageControl2->activePage(), t.tabEntradasCTRC);
      EXPECT_EQ(t.Label35->caption(), c.label35);
      EXPECT_EQ(t.Label65->caption(), c.label65);
      EXPECT_EQ(t.Label66->caption(), c.label66);
      // Another page picked now is not kept for the next show.
      ASSERT_TRUE(ui::input::page(*e.PageControl1, "Frete"));
      ASSERT_TRUE(ui::input::page(*t.PageControl2, "CT-e"));
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  EXPECT_TRUE(driver->messages().empty());
}

// ---- searches

TEST_F(TabFreteTest, ClosingSearchesListTheirFilteredRowsWithTheirPresets) {
  struct Caso {
    std::unique_ptr<CodeField> TabFrete::*campo;
    int operador;          // preset on the description, counted from 1
    const char* contagem;  // the rows the search must list
  };
  // The two credit fields list only type 'C' expenses, while the monitoring expense lists all
  // types. The auto text lists process 5 and presets operator 1, not 2.
  const std::vector<Caso> casos = {
      {&TabFrete::DespesaDescarga, 2,
       "SELECT COUNT(*) FROM korva_fro.tipo_despesa WHERE tipo_despesa = 'C'"},
      {&TabFrete::DespesaTaxaEntrega, 2,
       "SELECT COUNT(*) FROM korva_fro.tipo_despesa WHERE tipo_despesa = 'C'"},
      {&TabFrete::DespesaMonitoramento, 2, "SELECT COUNT(*) FROM korva_fro.tipo_despesa"},
      {&TabFrete::CategoriaViagem, 2, "SELECT COUNT(*) FROM korva_fro.categoria_viagem"},
      {&TabFrete::AutoTextoEmail, 1,
       "SELECT COUNT(*) FROM korva.auto_texto WHERE id_processo_notificacao = 5"},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = fechamento(e);
    for (const Caso& c : casos) {
      CodeField& f = *(t.*c.campo);
      SCOPED_TRACE(f.edit.name());
      const Value linhas = scalar(c.contagem);
      // A count above zero keeps a search that lists nothing from passing.
      ASSERT_GT(linhas.asFloat(), 0);
      // Registers the callback before pressing F3, since the search opens modally and blocks until
      // a button is clicked.
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.operador - 1);
        EXPECT_EQ(pesquisa().Query1->recordCount(), linhas.asFloat());
        // Cancel closes the search without a value.
        ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
      });
      ASSERT_TRUE(ui::input::key(f.edit, {ui::keys::F3}));
    }
    fechaSemGravar(e);
  });
  EXPECT_TRUE(driver->messages().empty());
}

TEST_F(TabFreteTest, TheIssuerSearchListsTransportBillCarriersContaining) {
  // Counts bill-issuing carriers through the `v_entidade` view whatever their active state; the
  // row to choose is taken from active ones only.
  const Value emissores = scalar(
      "SELECT COUNT(*) FROM korva_ven.v_entidade E JOIN korva_ven.transportadora TR ON "
      "TR.ID_ENTIDADE = E.ID_ENTIDADE WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = 1");
  const Value escolhido = scalar(
      "SELECT MIN(E.CODIGO_ENTIDADE) FROM korva_ven.entidade E JOIN korva_ven.transportadora TR "
      "ON TR.ID_ENTIDADE = E.ID_ENTIDADE WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = 1 AND "
      "E.ATIVA = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFrete& t = cte(e);
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);  // the name
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 2);  // "Contendo"
      EXPECT_EQ(pesquisa().Query1->recordCount(), emissores.asFloat());
      // Moves the search's cursor to the chosen code before OK.
      ASSERT_TRUE(pesquisa().Query1->locate("Código", escolhido));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::key(t.Emitente->edit, {ui::keys::F3}));
    // The chosen code is copied into the column, the company name is filled and the caret stays in
    // the issuer edit.
    EXPECT_EQ(campo("CODIGO_EMITENTE").asFloat(), escolhido.asFloat());
    EXPECT_FALSE(campo("RAZAO_EMITENTE").isNull());
    EXPECT_TRUE(t.Emitente->edit.focused());
    fechaSemGravar(e);
  });
}

}  // namespace
}  // namespace korva::editor::testing
