// Functions that the lookup and list queries call, through the engine.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

using LookupFunctionsTest = ServerTest;

// Each value is a fraction of a day. The minutes are rounded, not truncated: 0.3541666 × 1440 =
// 509.9999 gives 510 minutes, shown as 08:30.
TEST_F(LookupFunctionsTest, ConverteNumeroEmHorasBeginsWithHoursAndMinutes) {
  struct Case {
    Value fraction;
    Value text;
  };
  for (const Case& c : {Case{Value(0.3541666), Value("08:30")}, Case{Value(0.0), Value("00:00")},
                        Case{Value(0.25), Value("06:00")}, Case{Value(0.9993), Value("23:59")},
                        Case{Value(0.5 + 1.0 / 1440), Value("12:01")},
                        Case{Value(23.0 / 24 + 59.0 / 1440), Value("23:59")},
                        Case{Value(0), Value("00:00")}, Case{Value(), Value()}}) {
    // Integer 0 and 0.0 must both give 00:00. A null input gives a null result.
    SCOPED_TRACE(c.fraction.asText());
    // As the list query reads it: the first 10 characters.
    EXPECT_EQ(
        scalar(*admin_, "SELECT SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(:hora), 1, 10) FROM DUAL",
               {{"hora", c.fraction}}),
        c.text);
  }
}

// A numeric document loses its leading zero, so it is padded first. 1234567890 becomes
// 01234567890, then 012.345.678-90.
TEST_F(LookupFunctionsTest, DocumentsAreFormattedWithTheirLeadingZeros) {
  struct Case {
    const char* function;
    Value document;
    Value formatted;
  };
  for (const Case& c : {
           // A value that already holds punctuation, or has the wrong length (12 digits), is
           // returned unchanged.
           Case{"KORVA.FORMATA_CPF", Value("12345678909"), Value("123.456.789-09")},
           Case{"KORVA.FORMATA_CPF", Value(1234567890), Value("012.345.678-90")},
           Case{"KORVA.FORMATA_CPF", Value("123.456.789-09"), Value("123.456.789-09")},
           Case{"KORVA.FORMATA_CPF", Value("123456789012"), Value("123456789012")},
           Case{"KORVA.FORMATA_CPF", Value(), Value()},
           Case{"KORVA.FORMATA_CNPJ", Value("11222333000181"), Value("11.222.333/0001-81")},
           Case{"KORVA.FORMATA_CNPJ", Value(1222333000181.0), Value("01.222.333/0001-81")},
           Case{"KORVA.FORMATA_CNPJ", Value("sem número"), Value("sem número")},
       }) {
    SCOPED_TRACE(std::string(c.function) + " " + c.document.asText());
    EXPECT_EQ(scalar(*admin_, "SELECT " + std::string(c.function) + "(:doc) FROM DUAL",
                     {{"doc", c.document}}),
              c.formatted);
  }
}

// Account 1 is the parent of 2, and 2 and 3 have no children. So the leaves are 2 and 3, whose
// CONTA values are 1002 and 1003.
TEST_F(LookupFunctionsTest, PossuiFilhosIsZeroOnlyForLeafAccounts) {
  // 1 has the child 2; 2 and 3 have none.
  for (const auto& [account, parent] :
       std::vector<std::pair<int, Value>>{{1, Value()}, {2, Value(1)}, {3, Value()}}) {
    exec(*admin_,
         "INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
         "DESCRICAO, CODIGO_CONTA_CONTABIL_PAI) VALUES (:codigo, 1, :conta, 'Conta', :pai)",
         {{"codigo", Value(account)}, {"conta", Value(1000 + account)}, {"pai", parent}});
  }
  // The function is used inside WHERE, the way a list query filters accounts.
  std::vector<std::int64_t> leaves;
  auto statement = admin_->prepare(
      "SELECT cc.conta FROM KORVA_FIS.CONTA_CONTABIL cc "
      "WHERE KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(cc.codigo_conta_contabil) = 0 ORDER BY 1");
  while (statement->next()) leaves.push_back(statement->column(0).asInteger());
  EXPECT_EQ(leaves, (std::vector<std::int64_t>{1002, 1003}));
  // A null account counts as having no children.
  EXPECT_EQ(scalar(*admin_, "SELECT KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(NULL) FROM DUAL"),
            Value(0));
}

// Each returned field must carry a meaning. The count is only checked as at least 10, not an exact
// number.
TEST_F(LookupFunctionsTest, SubstitutionFieldsOfTheInvoiceText) {
  // Queried as the pipelined function it stands for.
  auto rows = admin_->prepare(
      "SELECT T.CAMPO \"Campo\", T.SIGNIFICADO \"Significado\" FROM "
      "TABLE(KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL) T ORDER BY T.CAMPO");
  std::vector<std::string> fields;
  while (rows->next()) {
    fields.push_back(rows->column(0).asText());
    EXPECT_FALSE(rows->column(1).isNull()) << fields.back();
  }
  EXPECT_GE(fields.size(), 10u);
  // The marker of the final-consumer remarks, which the editor expands into a pair.
  EXPECT_NE(std::find(fields.begin(), fields.end(), "<trecho_observacoes_consumidor_final>"),
            fields.end());
}

}  // namespace
}  // namespace korva::erp::testing
