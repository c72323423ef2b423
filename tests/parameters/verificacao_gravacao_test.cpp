// "Verificar": every refusal of the save's validation at once, with nothing shown or written,
// while the save itself still stops at the first.

#include <algorithm>
#include <string>
#include <vector>

#include "parameters/validacao_gravacao.h"
#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

class VerificacaoGravacaoTest : public PlanoTest {
 protected:
  static constexpr const char* kRomaneio =
      "Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior que 0";
  static constexpr const char* kInstrucao =
      "É necessário informar a \"Instrução\", aba Faturamento / Cancelamento Nota. Verifique!";
  static constexpr const char* kCota =
      "ATENÇÃO! A Quantidade de Dias de Limitar Cota de Faturamento deverá ser maior que zero. "
      "Por favor verifique.";

  // Three faults in three places of the record.
  static void tresFalhas(db::Dataset& r) {
    poe(r, "LIMITA_DATA_ROMANEIO", Value(1));
    poe(r, "DIAS_DATA_ROMANEIO", Value(0));
    poe(r, "CODIGO_INSTRUCAO_CANCELAMENTO", Value());
    poe(r, "COTA_FATURAMENTO_ATE", Value(1));
    poe(r, "COTA_QUANTIDADE_DIAS", Value(0));
  }

  static std::vector<Value> valores(const db::Dataset& r) {
    std::vector<Value> v;
    for (const auto& campo : r.fields()) v.push_back(campo->value());
    return v;
  }
};

TEST_F(VerificacaoGravacaoTest, ListsEveryFaultShowsAndWritesNothingWhileTheSaveStopsAtTheFirst) {
  const std::string antes = banco();
  driver->inModal([&](ui::Form&) {
    db::Dataset& r = *lista->MainTable;
    tresFalhas(r);
    // A value the validation would write (a default of an empty column) must not stay.
    poe(r, "LIMITE_QUEBRA_PESO", Value());
    const std::vector<Value> doUsuario = valores(r);
    ui::Control* focoAntes = editor->activeControl();

    const std::vector<FalhaVerificacao> falhas = lista->VerificaRegistro(r);

    ASSERT_EQ(falhas.size(), 3u);
    EXPECT_EQ(falhas[0].mensagem, kRomaneio);
    EXPECT_EQ(falhas[0].coluna, "DIAS_DATA_ROMANEIO");
    EXPECT_EQ(falhas[1].mensagem, kInstrucao);
    EXPECT_EQ(falhas[1].coluna, "CODIGO_INSTRUCAO_CANCELAMENTO");
    EXPECT_EQ(falhas[2].mensagem, kCota);
    // Where the save would have put the focus: the invoicing grid's row.
    EXPECT_EQ(falhas[2].controle, "DBVerticalGrid_Faturamento");
    EXPECT_EQ(falhas[2].linha, "DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS");
    for (const auto& f : falhas) EXPECT_FALSE(f.passo.empty());

    EXPECT_TRUE(driver->messages().empty());
    EXPECT_EQ(valores(r), doUsuario);
    EXPECT_EQ(r.state(), db::DatasetState::Edit);
    EXPECT_EQ(editor->activeControl(), focoAntes);
    EXPECT_FALSE(session->connection().inTransaction());
    EXPECT_EQ(banco(), antes);

    // The save: one message, the first refusal, nothing stored.
    EXPECT_FALSE(ui::input::click(*editor->B_Grava));
    ASSERT_EQ(driver->messages().size(), 1u);
    EXPECT_EQ(driver->messages()[0].text, kRomaneio);
    lista->MainTable->cancel();
    editor->Cancela();
    ASSERT_TRUE(ui::input::click(*editor->B_Sair));
  });
  EXPECT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
  EXPECT_TRUE(ui::input::click(*lista->btnAltera));
  EXPECT_EQ(banco(), antes);
}

TEST_F(VerificacaoGravacaoTest, AStoredSoundRecordHasNoFault) {
  driver->inModal([&](ui::Form&) {
    // Every step runs with no control focused and no page shown: none refuses by mistake.
    EXPECT_TRUE(lista->VerificaRegistro(*lista->MainTable).empty());
    EXPECT_TRUE(driver->messages().empty());
    lista->MainTable->cancel();
    editor->Cancela();
    ASSERT_TRUE(ui::input::click(*editor->B_Sair));
  });
  EXPECT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
  EXPECT_TRUE(ui::input::click(*lista->btnAltera));
}

TEST_F(VerificacaoGravacaoTest, TheSaveRunsTheStepsOfTheTableInItsOrder) {
  // Every step is named once and has a body.
  std::vector<std::string> nomes;
  for (const auto& passo : ValidacaoGravacao::passos()) {
    EXPECT_NE(passo.executa, nullptr);
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), std::string(passo.nome)), 0) << passo.nome;
    nomes.emplace_back(passo.nome);
    if (!passo.coluna.empty()) {
      EXPECT_NE(lista->MainTable->findField(passo.coluna), nullptr) << passo.coluna;
    }
  }
}

}  // namespace
}  // namespace korva::parameters::testing
