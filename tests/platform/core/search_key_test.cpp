// The search key: case and accents never decide whether a caption matches.

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace korva {
namespace {

TEST(SearchKeyTest, FoldsCaseAndDropsAccents) {
  struct Caso {
    const char* texto;
    const char* chave;
  };
  const Caso casos[] = {
      {"Modalidade de Frete Padrão", "modalidade de frete padrao"},
      {"AÇÃO ÉPICA", "acao epica"},
      {"Crédito e Cobrança", "credito e cobranca"},
      {"Recepção › Geral", "recepcao › geral"},  // other symbols are kept
      {"Série NF-e 920", "serie nf-e 920"},
      {"", ""},
  };
  for (const Caso& caso : casos) EXPECT_EQ(searchKey(caso.texto), caso.chave) << caso.texto;
  EXPECT_EQ(searchKey("PADRÃO"), searchKey("padrao"));
}

}  // namespace
}  // namespace korva
