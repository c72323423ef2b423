// The database file fails a save (no room left, a file that only reads): the user reads one
// plain error, nothing of the save stays, the editor keeps what was typed, and saving again once
// the cause is gone stores it.

#include <string>

#include "platform/db/connection.h"
#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

class FalhaMotorTest : public PlanoTest {};

TEST_F(FalhaMotorTest, AFaultOfTheFileShowsOneErrorKeepsTheInputAndTheNextSaveStores) {
  const struct {
    const char* nome;
    const char* falha;  // the engine setting that makes this session's writes fail
    const char* limpa;
    const char* mensagem;
  } casos[] = {
      {"disco cheio", "PRAGMA max_page_count = 1", "PRAGMA max_page_count = 1073741823",
       "ORA-01653: não é possível estender a tabela: não há espaço livre para o banco de dados."},
      {"somente leitura", "PRAGMA query_only = ON", "PRAGMA query_only = OFF",
       "ORA-16000: banco de dados aberto para acesso somente leitura."},
  };
  int limite = 40;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ++limite;
    // Long enough to need room the file does not have yet.
    const std::string danfe =
        "Dados adicionais " + std::to_string(limite) + std::string(60000, '.');
    driver->dialogs().clearShown();
    const std::string antes = banco();
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(3)));
    driver->inModal([&](ui::Form&) {
      poe(*lista->MainTable, "PERCENTUAL_LIMITE_TROCA", Value(limite));
      editor->mmDados->setText(danfe);
      exec(caso.falha);
      EXPECT_FALSE(ui::input::click(*editor->B_Grava));
      ASSERT_EQ(driver->messages().size(), 1u);
      EXPECT_EQ(driver->messages()[0].icon, ui::MessageIcon::Error);
      EXPECT_EQ(driver->messages()[0].text, caso.mensagem);
      EXPECT_FALSE(session->connection().inTransaction());
      EXPECT_EQ(banco(), antes);
      // The editor is still open on what the user typed.
      EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
      EXPECT_EQ(lista->MainTable->fieldByName("PERCENTUAL_LIMITE_TROCA").value(), Value(limite));
      EXPECT_EQ(editor->mmDados->text(), danfe);

      exec(caso.limpa);
      EXPECT_TRUE(ui::input::click(*editor->B_Grava));
    });
    ASSERT_TRUE(ui::input::click(*lista->btnAltera));
    EXPECT_EQ(driver->messages().size(), 1u);
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 3), Value(limite));
    EXPECT_EQ(armazenado("DADOS_ADICIONAIS_DANFE", 3), Value(danfe));
  }
}

}  // namespace
}  // namespace korva::parameters::testing
