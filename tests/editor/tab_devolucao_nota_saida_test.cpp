// The outgoing-invoice returns tab over the small demo: the deduction switch, the three
// cancellation codes with their checks and their lock, the compensation account of the record's
// company and the compensation write-off types. Every demo record stores instruction 3,
// occurrence 1, species ECD, its company's first bank account and the write-off types 4 and 5.

#include <memory>
#include <string>
#include <vector>

#include "editor/tab_devolucao_nota_saida.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// Fixture shared by every test below: each helper works on the record that `edita` opens.
// `verifica` applies a table of typed codes to one open record in order, so each case starts from
// the column values the previous case left.
class TabDevolucaoNotaSaidaTest : public EditorTest {
 protected:
  // The page switch is only an EXPECT. If it fails, the test is marked failed but still gets
  // `TabSheet24` and goes on.
  TabDevolucaoNotaSaida& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Devolução Nota de Saída"));
    return *e.TabSheet24;
  }
  // Reads the column from `lista->MainTable`, the record being edited. Stored values are read
  // through `armazenado` instead.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Queues No for the save question only when the record has pending updates or is marked
  // modified. The edits are discarded, and an untouched record closes without an answer.
  void fechaSemGravar(TF_ParametrosVendaDetalhe& e) {
    if (lista->MainTable->updatesPending() || RegistroModificado(lista->MainTable.get())) {
      driver->answer(ModalResult::No);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // The cancellation codes emptied in the stored record, so that their edits are not locked.
  void semCodigosCancelamento(int empresa) {
    // Tests call this before `edita`, because the lock on these three edits is derived when the
    // editor is shown from what is stored.
    altera(empresa,
           "INSTRUCAO_COB_CANCELAMENTO = NULL, OCORRENCIA_PAGAR_CANCELAMENTO = NULL, "
           "ESPECIE_COMISSAO_CANCELAMENTO = NULL");
  }
  // Accounts are keyed as `empresa * 10 + indice`: company 1's second account is sequential 12 and
  // company 2's first is 21. The number returned is the account number a user types, not that key.
  Value numeroConta(int empresa, int indice) {
    return scalar(
        "SELECT NUMERO_CONTA FROM korva_fin.conta_corrente WHERE "
        "SEQUENCIAL_CONTA_CORRENTE = " +
        std::to_string(empresa * 10 + indice));
  }

  // One exit check: `digitado` typed and left; `mensagem` (a warning) or nothing shown; the
  // columns hold `esperados` after it.
  struct Verificacao {
    // Member pointer into the tab, so one table of cases can address any of its `CodeField`s.
    std::unique_ptr<CodeField> TabDevolucaoNotaSaida::*campo;
    // An empty string checks what leaving an emptied edit does.
    std::string digitado;
    // nullptr means no message is expected and the leave must succeed.
    const char* mensagem;
    // Only the listed columns are checked after the leave; other columns may hold anything.
    std::vector<std::pair<const char*, Value>> esperados;
  };
  // Cases run in order on the same open record and are never reset between them.
  void verifica(TabDevolucaoNotaSaida& t, const std::vector<Verificacao>& casos) {
    for (const Verificacao& c : casos) {
      // Follows the member pointer to the tab's `unique_ptr` and dereferences it to the field
      // itself.
      CodeField& f = *(t.*c.campo);
      SCOPED_TRACE(f.edit.name() + " \"" + c.digitado + "\"");
      // The message count before the leave lets the check require exactly one new message, not
      // merely some message.
      const std::size_t antes = driver->messages().size();
      ASSERT_TRUE(ui::input::type(f.edit, c.digitado));
      // The warning is modal and opens during the leave, so its OK must be queued before the leave
      // starts.
      if (c.mensagem) driver->answer(ModalResult::OK);
      // The leave succeeds only when no warning came. A refused code keeps the focus in the edit.
      EXPECT_EQ(ui::input::leave(f.edit), c.mensagem == nullptr);
      if (c.mensagem) {
        // ASSERT, so `mensagem()` is read only when a new message really exists.
        ASSERT_EQ(driver->messages().size(), antes + 1);
        EXPECT_EQ(mensagem().text, c.mensagem);
        EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
        EXPECT_TRUE(f.edit.focused());
      } else {
        // An accepted or empty code must show no message at all.
        EXPECT_EQ(driver->messages().size(), antes);
      }
      // The columns are checked after refusals too, which proves what a refusal clears.
      for (const auto& [coluna, valor] : c.esperados) {
        EXPECT_EQ(campo(coluna).value(), valor) << coluna;
      }
    }
  }
};

using T = TabDevolucaoNotaSaida;

// Compared character for character with the text the tab shows, so it must match it exactly.
constexpr const char* kInstrucaoInvalida =
    "Instrução de cobrança inválida ou não cadastrada como abatimento!";
constexpr const char* kInstrucaoEstorna =
    "Essa instrução esta configurada para gerar estorno na comissão do agente. Favor Verifique!";

// Deduction instruction checks: 3 is accepted with its description, 4 is refused because it
// reverses the commission, 8 (flag NULL) is accepted, and 5 is refused as not a deduction.
TEST_F(TabDevolucaoNotaSaidaTest, DeductionInstructionRefusesOneThatReversesTheCommission) {
  // An instruction that does not say whether it reverses the commission does not.
  exec(
      "INSERT INTO korva_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "CAMPO_MODIFICACAO, TIPO_MODIFICACAO, GERA_ESTORNO_COMISSAO) "
      "VALUES (8, 'Abatimento sem regra', 'A', 'S', NULL)");
  // Company 3 keeps stored codes by default, which would lock these edits when the editor is
  // shown.
  semCodigosCancelamento(3);
  // A default `Value` stands for the NULL a cleared column holds.
  const Value vazio;
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // The refusal of 4 follows the accepted 3 and expects both columns NULL. A refusal clears the
    // key and description; it does not restore the previous code.
    verifica(t, {
                    {&T::InstrucaoCancelamento,
                     "3",
                     nullptr,
                     {{"INSTRUCAO_COB_CANCELAMENTO", Value(3)},
                      {"DESC_CANC_COBRANCA_TITULO", Value("Concessão de Abatimento")}}},
                    {&T::InstrucaoCancelamento,
                     "4",
                     kInstrucaoEstorna,
                     {{"INSTRUCAO_COB_CANCELAMENTO", vazio}, {"DESC_CANC_COBRANCA_TITULO", vazio}}},
                    {&T::InstrucaoCancelamento,
                     "8",
                     nullptr,
                     {{"DESC_CANC_COBRANCA_TITULO", Value("Abatimento sem regra")}}},
                    // Not a deduction instruction.
                    {&T::InstrucaoCancelamento,
                     "5",
                     kInstrucaoInvalida,
                     {{"INSTRUCAO_COB_CANCELAMENTO", vazio}, {"DESC_CANC_COBRANCA_TITULO", vazio}}},
                });
    // Closed without saving, so the demo record keeps its stored codes for later tests.
    fechaSemGravar(e);
  });
}

// The occurrence accepts 2 and refuses 3 as not a deduction. The credit species accepts CCA and
// refuses the debit species DCM.
TEST_F(TabDevolucaoNotaSaidaTest, OccurrenceAndCreditSpeciesChecks) {
  semCodigosCancelamento(3);
  const Value vazio;
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // The refused occurrence clears its key column. The refused species clears the key but keeps
    // the typed code column.
    verifica(
        t,
        {
            {&T::OcorrenciaPagar,
             "2",
             nullptr,
             {{"DESC_OCORRENCIA_CANCELAMENTO", Value("Desconto Comercial")}}},
            {&T::OcorrenciaPagar,
             "3",
             "Ocorrência titulo pagar inválida ou não cadastrada "
             "como abatimento!",
             {{"OCORRENCIA_PAGAR_CANCELAMENTO", vazio}, {"DESC_OCORRENCIA_CANCELAMENTO", vazio}}},
            {&T::EspecieCredito,
             "CCA",
             nullptr,
             {{"DESC_ESPECIE_CANCEL", Value("Crédito de Comissão por Acordo")}}},
            // A debit species: the key and the name are cleared, the typed code stays.
            {&T::EspecieCredito,
             "DCM",
             "Espédie inválida ou não cadastrada como crédito!",
             {{"CODIGO_ESPECIE_CREDITO", Value("DCM")},
              {"ESPECIE_COMISSAO_CANCELAMENTO", vazio},
              {"DESC_ESPECIE_CANCEL", vazio}}},
        });
    // Closed without saving, since the cleared codes must not be stored.
    fechaSemGravar(e);
  });
}

// Leaving an emptied code edit runs no lookup and clears nothing.
TEST_F(TabDevolucaoNotaSaidaTest, LeavingAnEmptyCancellationCodeChangesNothing) {
  semCodigosCancelamento(3);
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    for (const char* coluna :
         {"DESC_CANC_COBRANCA_TITULO", "DESC_OCORRENCIA_CANCELAMENTO", "DESC_ESPECIE_CANCEL"}) {
      // A marker value in each description column: any lookup or clearing on an empty code would
      // replace it.
      campo(coluna).setValue(Value("anterior"));
    }
    // Each empty leave must show no message and leave its description at "anterior".
    verifica(t, {
                    {&T::InstrucaoCancelamento,
                     "",
                     nullptr,
                     {{"DESC_CANC_COBRANCA_TITULO", Value("anterior")}}},
                    {&T::OcorrenciaPagar,
                     "",
                     nullptr,
                     {{"DESC_OCORRENCIA_CANCELAMENTO", Value("anterior")}}},
                    {&T::EspecieCredito, "", nullptr, {{"DESC_ESPECIE_CANCEL", Value("anterior")}}},
                });
    fechaSemGravar(e);
  });
}

// The exit check looks only at accounts of the record's company: another company's account is
// refused, the record's inactive account is accepted, and empty clears all three columns.
TEST_F(TabDevolucaoNotaSaidaTest, BankAccountIsOneOfTheRecordsCompany) {
  const Value vazio;
  // Account 12 is company 1's second account by the `empresa * 10 + indice` keying.
  exec("UPDATE korva_fin.conta_corrente SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 12");
  // Account numbers are read from the table, so the test does not depend on the demo's account
  // numbers.
  const std::string outra = numeroConta(2, 1).asText();
  const std::string inativa = numeroConta(1, 2).asText();
  // The three columns a refusal or an empty code leaves NULL.
  const std::vector<std::pair<const char*, Value>> limpos = {
      {"CONTA_BANCARIA", vazio}, {"CONTA_COMPENSACAO_DEV", vazio}, {"DESCRICAO_CONTA", vazio}};
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // Accepting the typed number stores the account's sequential key, 12, not the number typed,
    // and takes the description from NOME.
    verifica(t, {
                    {&T::ContaBancaria, outra, "Conta Corrente não localizada ou não cadastrada!",
                     limpos},
                    // The exit check finds inactive accounts too.
                    {&T::ContaBancaria,
                     inativa,
                     nullptr,
                     {{"CONTA_COMPENSACAO_DEV", Value(12)},
                      {"DESCRICAO_CONTA", scalar("SELECT NOME FROM korva_fin.conta_corrente WHERE "
                                                 "SEQUENCIAL_CONTA_CORRENTE = 12")}}},
                    {&T::ContaBancaria, "", nullptr, limpos},
                });
    fechaSemGravar(e);
  });
}

// The search button lists only the company's active accounts. With 11 inactive, company 1's list
// must hold exactly account 12, and picking it stores 12.
TEST_F(TabDevolucaoNotaSaidaTest, TheBankAccountSearchListsTheCompanysActiveAccounts) {
  exec("UPDATE korva_fin.conta_corrente SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 11");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // The handler is queued before the click, because the search form opens modally inside the
    // click.
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 0);  // preset on the number
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 1);  // "Finalizado"
      ASSERT_EQ(pesquisa().Query1->recordCount(), 1);
      // The lookup column holds the account number as `numeroConta` reads it, not the sequential
      // key.
      EXPECT_EQ(pesquisa().Query1->fieldByName("Número Conta").value(), numeroConta(1, 2));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(t.ContaBancaria->button));
    EXPECT_FALSE(t.ContaBancaria->edit.focused());  // the search does not move the focus
    // The pick writes the sequential key, which the save below stores.
    EXPECT_EQ(campo("CONTA_COMPENSACAO_DEV").value(), Value(12));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("CONTA_COMPENSACAO_DEV", 1), Value(12));
}

// Each code's search opens with its preset column and operator and lists exactly the rows its
// filter allows. Cancelling writes nothing.
TEST_F(TabDevolucaoNotaSaidaTest, SearchesListTheirFilteredRowsWithTheirPresets) {
  semCodigosCancelamento(3);
  struct Caso {
    std::unique_ptr<CodeField> TabDevolucaoNotaSaida::*campo;
    // Counted from 1 and compared with `itemIndex() - 1`: column 2 is combo index 1.
    int coluna, operador;  // preset, counted from 1
    const char* contagem;  // the rows the search must list
    // Only `TipoBaixa` returns the focus to its code edit after a cancelled search.
    bool focaCodigo;
  };
  // Counts come from SQL with each search's filter, so the expected row count follows the demo
  // data rather than a fixed number.
  const std::vector<Caso> casos = {
      {&T::TipoBaixa, 2, 1, "SELECT COUNT(*) FROM korva_fin.tipo_baixa WHERE tipo = 'N'", true},
      {&T::InstrucaoCancelamento, 1, 2,
       "SELECT COUNT(*) FROM korva_fin.instrucao_cobranca WHERE campo_modificacao = 'A' AND "
       "tipo_modificacao = 'S'",
       false},
      {&T::OcorrenciaPagar, 1, 2,
       "SELECT COUNT(*) FROM korva_fin.ocorrencia_pagar WHERE campo_modificacao = 'A'", false},
      {&T::EspecieCredito, 1, 2,
       "SELECT COUNT(*) FROM korva_fin.especie_comissao WHERE operacao = 'C'", false},
      {&T::TipoBaixaReceber, 1, 2,
       "SELECT COUNT(*) FROM korva_fin.tipo_baixa WHERE tipo = 'CD' AND receber = 1", false},
      {&T::TipoBaixaPagar, 1, 2,
       "SELECT COUNT(*) FROM korva_fin.tipo_baixa WHERE tipo = 'CD' AND pagar = 1", false},
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    for (const Caso& c : casos) {
      CodeField& f = *(t.*c.campo);
      SCOPED_TRACE(f.button.name());
      const Value linhas = scalar(c.contagem);
      // A filter that matched no row would let an empty list pass, so that is ruled out first.
      ASSERT_GT(linhas.asFloat(), 0);
      // The focus is moved away first, so `focaCodigo` is tested against a focus the search itself
      // set.
      ASSERT_TRUE(ui::input::focus(*t.DBCheckBox16));
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), c.coluna - 1);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.operador - 1);
        // `recordCount()` is compared with the SQL count read as a float.
        EXPECT_EQ(pesquisa().Query1->recordCount(), linhas.asFloat());
        ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
      });
      // Taken before the click, so any write by the cancelled search would show.
      const Value antes = campo(f.definition().codeColumn).value();
      ASSERT_TRUE(ui::input::click(f.button));
      EXPECT_EQ(f.edit.focused(), c.focaCodigo);
      EXPECT_EQ(campo(f.definition().codeColumn).value(), antes);  // cancelled: nothing written
    }
    fechaSemGravar(e);
  });
  // No search showed a message in any case.
  EXPECT_TRUE(driver->messages().empty());
}

// Compensation write-offs: receivable accepts 4 and refuses 5, payable accepts 6 and refuses 4 and
// 3, and an empty receivable code clears both its columns.
TEST_F(TabDevolucaoNotaSaidaTest, CompensationWriteOffTypesAllowedForTheirOperation) {
  const Value vazio;
  const Value receber("Compensação de Devolução - Títulos a Receber");
  const Value ambos("Compensação entre Contas a Receber e a Pagar de Clientes e Fornecedores");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // The same code gives different results in the two fields: 4 is accepted for receivable and
    // refused for payable.
    verifica(t, {
                    {&T::TipoBaixaReceber,
                     "5",
                     "Tipo de Baixa Receber não localizado ou não permitido para a Operação!",
                     {{"TIPO_BAIXA_COMPEN_DEV_RECEBER", vazio}, {"DESCRICAO_RECEBER", vazio}}},
                    {&T::TipoBaixaReceber, "4", nullptr, {{"DESCRICAO_RECEBER", receber}}},
                    {&T::TipoBaixaPagar,
                     "4",
                     "Tipo de Baixa Pagar não localizado ou não permitido para operação!",
                     {{"TIPO_BAIXA_COMPEN_DEV_PAGAR", vazio}, {"DESCRICAO_PAGAR", vazio}}},
                    {&T::TipoBaixaPagar, "6", nullptr, {{"DESCRICAO_PAGAR", ambos}}},
                    // Not a compensation type.
                    {&T::TipoBaixaPagar,
                     "3",
                     "Tipo de Baixa Pagar não localizado ou não permitido para operação!",
                     {{"TIPO_BAIXA_COMPEN_DEV_PAGAR", vazio}, {"DESCRICAO_PAGAR", vazio}}},
                    {&T::TipoBaixaReceber,
                     "",
                     nullptr,
                     {{"TIPO_BAIXA_COMPEN_DEV_RECEBER", vazio}, {"DESCRICAO_RECEBER", vazio}}},
                });
    fechaSemGravar(e);
  });
}

// The deduction write-off code takes any code with no check: 77 is accepted with a NULL
// description. Hiding it through `DBCheckBox16` keeps the code.
TEST_F(TabDevolucaoNotaSaidaTest, TipoBaixaTakesAnyCodeAndHidesWithoutLosingIt) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    // Record 1 has deduction on, so the write-off field starts visible.
    ASSERT_TRUE(t.DBCheckBox16->checked());
    EXPECT_TRUE(t.TipoBaixa->edit.visible());
    verifica(t,
             {
                 // Not of type 'N': accepted with its description.
                 {&T::TipoBaixa,
                  "4",
                  nullptr,
                  {{"DESCRICAO_BAIXA_DEVOLUCAO",
                    Value("Compensação de Devolução - Títulos a Receber")}}},
                 {&T::TipoBaixa, "77", nullptr, {{"DESCRICAO_BAIXA_DEVOLUCAO", Value()}}},
                 {&T::TipoBaixa,
                  "1",
                  nullptr,
                  {{"DESCRICAO_BAIXA_DEVOLUCAO", Value("Baixa por Cancelamento de Nota Fiscal")}}},
             });
    // Unchecking deduction hides all four parts of the field.
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox16));
    for (ui::Control* c : {static_cast<ui::Control*>(&t.TipoBaixa->label),
                           static_cast<ui::Control*>(&t.TipoBaixa->edit),
                           static_cast<ui::Control*>(&t.TipoBaixa->button),
                           static_cast<ui::Control*>(&t.TipoBaixa->description)}) {
      EXPECT_FALSE(c->visible()) << c->name();
    }
    // Hiding writes nothing: the last code typed, 1, is still in the column.
    EXPECT_EQ(campo("CODIGO_BAIXA_DEVOLUCAO").value(), Value(1));
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox16));
    EXPECT_TRUE(t.TipoBaixa->edit.visible());
    // Checking again shows the kept code in the edit.
    EXPECT_EQ(t.TipoBaixa->edit.text(), "1");
    fechaSemGravar(e);
  });
}

// A record stored with deduction off has its write-off field hidden when shown, and its code 2
// kept.
TEST_F(TabDevolucaoNotaSaidaTest, ShowHidesTipoBaixaOfARecordWithoutDeductionAndKeepsIt) {
  altera(3, "ABATIMENTO_TITULO_DEVOLUCAO = 0");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    // The page is not switched: visibility is derived when the editor is shown, not on the page
    // change.
    TabDevolucaoNotaSaida& t = *e.TabSheet24;
    EXPECT_FALSE(t.TipoBaixa->edit.visible());
    EXPECT_EQ(campo("CODIGO_BAIXA_DEVOLUCAO").value(), Value(2));
    // No answer is queued: the hide modified nothing, so closing asks nothing.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_TRUE(driver->messages().empty());
}

// A cancellation code stored when the editor is shown is locked. Codes typed since then stay free,
// and a renewed record locks nothing.
TEST_F(TabDevolucaoNotaSaidaTest, StoredCancellationCodesAreLockedOnShowAndAfterRenew) {
  // Company 3 keeps only its occurrence.
  altera(3, "INSTRUCAO_COB_CANCELAMENTO = NULL, ESPECIE_COMISSAO_CANCELAMENTO = NULL");
  // Locked means edit and button disabled and the edit painted `ButtonFace`. `livre` is the exact
  // opposite, with `Window`.
  const auto trancado = [](CodeField& f) {
    return !f.edit.enabled() && !f.button.enabled() && f.edit.color() == ui::Color::ButtonFace;
  };
  const auto livre = [](CodeField& f) {
    return f.edit.enabled() && f.button.enabled() && f.edit.color() == ui::Color::Window;
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    EXPECT_TRUE(trancado(*t.OcorrenciaPagar));
    EXPECT_TRUE(livre(*t.InstrucaoCancelamento));
    EXPECT_TRUE(livre(*t.EspecieCredito));
    // A code typed since the editor was shown stays changeable.
    ASSERT_TRUE(ui::input::type(t.InstrucaoCancelamento->edit, "3"));
    ASSERT_TRUE(ui::input::leave(t.InstrucaoCancelamento->edit));
    // Accepting 3 does not lock it: the lock comes only from what was stored at show time.
    EXPECT_TRUE(livre(*t.InstrucaoCancelamento));
    ASSERT_TRUE(ui::input::type(t.EspecieCredito->edit, "ECD"));
    ASSERT_TRUE(ui::input::leave(t.EspecieCredito->edit));
    // The renew saves this record and starts a new one: nothing to lock there.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    // The renew left a new record in insert.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(livre(*t.InstrucaoCancelamento));
    EXPECT_TRUE(livre(*t.OcorrenciaPagar));
    EXPECT_TRUE(livre(*t.EspecieCredito));
    // The new record is closed without saving. The renew had already stored company 3's typed
    // codes.
    fechaSemGravar(e);
  });
  // Instruction 3, typed before the renew, was stored by it.
  EXPECT_EQ(armazenado("INSTRUCAO_COB_CANCELAMENTO", 3), Value(3));
  // Opened again, the three codes are now all stored, so all three are locked.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabDevolucaoNotaSaida& t = aba(e);
    for (CodeField* f :
         {t.InstrucaoCancelamento.get(), t.OcorrenciaPagar.get(), t.EspecieCredito.get()}) {
      EXPECT_TRUE(trancado(*f)) << f->edit.name();
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
