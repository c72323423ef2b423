// The save's checks of the collection species, the toll expense, the billing quota and the
// manual dispatch hour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parameters/gravacao_fixture.h"

namespace korva::parameters::testing {
namespace {

// Adds nothing to GravacaoTest; it gives the billing checks their own suite name so they share
// that fixture's setup.
class FaturamentoTest : public GravacaoTest {};

TEST_F(FaturamentoTest, EachRefusalShowsItsMessageAndPlaceAndStoresNothing) {
  // One refused save: the columns set before it, the refusal expected, the focused line expected
  // on the invoicing page (empty means the save is expected to show TabSheet2 instead), the
  // columns read back afterwards with their expected values, and the billing calculation written
  // to the configuration beforehand (null stands for METODO_M).
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Value>> valores;
    Recusa recusa;
    const char* linhaFocada = "";  // of the invoicing grid, on the invoicing page
    std::vector<std::pair<const char*, Value>> naLinha{};
    const char* configuracao = nullptr;  // KORVA.CONFIG_KORVA.CALCULO_FATURAMENTO
  };
  // Shared by the empty-days and zero-days cases, so a null and a 0 for COTA_QUANTIDADE_DIAS must
  // give the same text on the same grid.
  const char* kCota =
      "ATENÇÃO! A Quantidade de Dias de Limitar Cota de Faturamento deverá ser maior que zero. "
      "Por favor verifique.";
  // Both toll cases also expect DESCRICAO_DESPESA_PEDAGIO and ID_TIPO_DESPESA_PEDAGIO to be null
  // in the row after the refusal.
  const std::vector<Caso> casos = {
      {"last sale's collection species without a default",
       {{"BUSCA_ESPECIE_COBRANCA_VENDA", Value(1)}, {"ID_ESPECIE_COBRANCA_PADRAO", Value()}},
       aviso("Atenção! O parâmetro Buscar Espécie de Cobrança da Última Venda Faturada está "
             "marcado, portando é necessário preencher o campo Espécie Cobrança Padrão. ")},
      {"unknown toll expense",
       {{"LAYOUT_EXPORTACAO_DADOS", Value(3)}, {"CODIGO_DESPESA_PEDAGIO", Value(999)}},
       aviso("Tipo Despesa inválido ou não cadastrado."),
       "",
       {{"DESCRICAO_DESPESA_PEDAGIO", Value()}, {"ID_TIPO_DESPESA_PEDAGIO", Value()}}},
      {"debit toll expense",
       {{"LAYOUT_EXPORTACAO_DADOS", Value(3)},
        {"CODIGO_DESPESA_PEDAGIO", Value(104)},
        {"ID_TIPO_DESPESA_PEDAGIO", Value(1)}},
       aviso("Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito."),
       "",
       {{"DESCRICAO_DESPESA_PEDAGIO", Value()}, {"ID_TIPO_DESPESA_PEDAGIO", Value()}}},
      {"billing quota without days",
       {{"COTA_FATURAMENTO_ATE", Value(1)}, {"COTA_QUANTIDADE_DIAS", Value()}},
       aviso(kCota, "DBVerticalGrid_Faturamento"),
       "DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS"},
      {"billing quota of zero days",
       {{"COTA_FATURAMENTO_ATE", Value(1)}, {"COTA_QUANTIDADE_DIAS", Value(0)}},
       aviso(kCota, "DBVerticalGrid_Faturamento"),
       "DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS"},
      {"manual dispatch hour without billing method M",
       {{"HORA_SAIDA_FATURAMENTO", Value(1)}},
       aviso("Informar manualmente o horário de saída é permitido somente quando o método de "
             "faturamente for \"M\"",
             "DBVerticalGrid_Faturamento"),
       "DBVerticalGrid_FaturamentoDBEditorHORA_SAIDA_FATURAMENTO",
       {},
       "METODO_P"},
  };
  // Taken once before any case, so every refused save is compared with the same stored row 1; a
  // refusal that wrote anything would make the row differ.
  const std::vector<Value> gravada = linhaGravada(1);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Written before every case, not only the one that names a configuration, so METODO_P never
    // carries over into another case; the others run under METODO_M.
    exec(std::string("UPDATE korva.config_korva SET calculo_faturamento = '") +
         (caso.configuracao ? caso.configuracao : "METODO_M") + "'");
    std::vector<std::string> observadas;
    // Only the names go to grava, so those columns are read back from the row as the save left it;
    // the values are checked below.
    for (const auto& [coluna, valor] : caso.naLinha) observadas.emplace_back(coluna);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          for (const auto& [coluna, valor] : caso.valores) {
            registro.fieldByName(coluna).setValue(valor);
          }
        },
        true, observadas);
    confereRecusa(r, caso.recusa);
    // The default "" makes its first character the terminator, so cases without a focused line
    // take the else branch and expect TabSheet2.
    if (*caso.linhaFocada) {
      EXPECT_EQ(r.pagina, "TabSheet5");
      EXPECT_EQ(r.linhaFocada, caso.linhaFocada);
    } else {
      EXPECT_EQ(r.pagina, "TabSheet2");
    }
    // The column name is streamed with each failure, so a mismatch shows which cleared column kept
    // a value.
    for (const auto& [coluna, valor] : caso.naLinha) EXPECT_EQ(r.naLinha(coluna), valor) << coluna;
    EXPECT_EQ(linhaGravada(1), gravada);
  }
}

// The billing steps run after the jobs and before the integration steps: a failing billing check
// wins over a later one, an earlier one over it.
TEST_F(FaturamentoTest, TheFirstFailingStepWins) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Value>> valores;
    std::string texto;
  };
  // Each case fails two checks at once; the expected text belongs to the one that runs first. The
  // first case breaks the billing quota and also sets CANHOTO_PENDENTE_DIAS to -2, and only the
  // pending-days message is expected.
  const std::vector<Caso> casos = {
      {"a stock check before the billing quota",
       {{"COTA_FATURAMENTO_ATE", Value(1)},
        {"COTA_QUANTIDADE_DIAS", Value()},
        {"IMPRIME_CANHOTO_PENDENTE_FAT", Value(1)},
        {"CANHOTO_PENDENTE_DIAS", Value(-2)}},
       "ATENÇÃO! A Quantidade de dias Pendentes deverá ser maior ou igual a zero. Por favor "
       "verifique."},
      {"the collection species before the billing quota",
       {{"COTA_FATURAMENTO_ATE", Value(1)},
        {"COTA_QUANTIDADE_DIAS", Value()},
        {"BUSCA_ESPECIE_COBRANCA_VENDA", Value(1)},
        {"ID_ESPECIE_COBRANCA_PADRAO", Value()}},
       "Atenção! O parâmetro Buscar Espécie de Cobrança da Última Venda Faturada está marcado, "
       "portando é necessário preencher o campo Espécie Cobrança Padrão. "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          for (const auto& [coluna, valor] : caso.valores) {
            registro.fieldByName(coluna).setValue(valor);
          }
        },
        true);
    // Exactly one message: if the later failing check also reported, a second message would
    // follow, and the assertion stops before indexing past a short list.
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, caso.texto);
  }
}

TEST_F(FaturamentoTest, ClearedAndDerivedColumnsAreStored) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, Value>> valores;
    std::vector<std::pair<const char*, Value>> gravados;
  };
  // Saves that must succeed, each naming the stored columns to check. For example,
  // CODIGO_DESPESA_PEDAGIO 108 under layout 3 is expected to be stored as ID_TIPO_DESPESA_PEDAGIO
  // 8, and a layout other than 3 is expected to store that key as null.
  const std::vector<Caso> casos = {
      {"no last-sale species: the default is cleared",
       {{"BUSCA_ESPECIE_COBRANCA_VENDA", Value(0)}, {"ID_ESPECIE_COBRANCA_PADRAO", Value(1)}},
       {{"ID_ESPECIE_COBRANCA_PADRAO", Value()}}},
      {"last-sale species with its default",
       {{"BUSCA_ESPECIE_COBRANCA_VENDA", Value(1)}, {"ID_ESPECIE_COBRANCA_PADRAO", Value(2)}},
       {{"ID_ESPECIE_COBRANCA_PADRAO", Value(2)}}},
      {"another export layout clears the toll expense",
       {{"LAYOUT_EXPORTACAO_DADOS", Value(1)}, {"ID_TIPO_DESPESA_PEDAGIO", Value(1)}},
       {{"ID_TIPO_DESPESA_PEDAGIO", Value()}}},
      {"toll expense key from its code",
       {{"LAYOUT_EXPORTACAO_DADOS", Value(3)}, {"CODIGO_DESPESA_PEDAGIO", Value(108)}},
       {{"ID_TIPO_DESPESA_PEDAGIO", Value(8)}}},
      {"billing quota with its days",
       {{"COTA_FATURAMENTO_ATE", Value(1)}, {"COTA_QUANTIDADE_DIAS", Value(5)}},
       {{"COTA_QUANTIDADE_DIAS", Value(5)}}},
      {"manual dispatch hour with billing method M",
       {{"HORA_SAIDA_FATURAMENTO", Value(1)}},
       {{"HORA_SAIDA_FATURAMENTO", Value(1)}}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado r = grava(
        1,
        [&](db::Dataset& registro) {
          for (const auto& [coluna, valor] : caso.valores) {
            registro.fieldByName(coluna).setValue(valor);
          }
        },
        false);
    // Checked before the stored values, so a refused save shows up as a refusal rather than only
    // as stale columns.
    EXPECT_TRUE(r.gravou);
    for (const auto& [coluna, valor] : caso.gravados) {
      const Value gravado = armazenado(coluna, 1);
      // A null expectation is tested with isNull, printing the stored text when it fails. Other
      // values are compared as doubles with EXPECT_DOUBLE_EQ, which allows a few units in the last
      // place.
      if (valor.isNull()) {
        EXPECT_TRUE(gravado.isNull()) << coluna << " = " << gravado.asText();
      } else {
        EXPECT_DOUBLE_EQ(gravado.asFloat(), valor.asFloat()) << coluna;
      }
    }
  }
}

}  // namespace
}  // namespace korva::parameters::testing
