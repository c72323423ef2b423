// The change log of the DANFE text kept by the database: one row per stored change, in the
// storing transaction, nothing for the same text, and keys past the rows already there, also in
// a file of the previous schema version.

#include <cmath>
#include <string>

#include "erp/schema.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

class ParametroLogTest : public ServerTest {
 protected:
  // Counts log rows for one company's DANFE text, keyed "CODIGO_EMPRESA: n".
  Value logs(int empresa) {
    return scalar(*admin_,
                  "SELECT COUNT(*) FROM KORVA.PARAMETRO_LOG WHERE NOME_TABELA = "
                  "'KORVA_VEN.PARAMETROS' AND NOME_CAMPO = 'DADOS_ADICIONAIS_DANFE' AND "
                  "CHAVE_TABELA = :chave",
                  {{"chave", Value("CODIGO_EMPRESA: " + std::to_string(empresa))}});
  }
  // Each write runs in its own committed scope, as a stored change would.
  void grava(std::string_view sql, server::Binds binds = {}) {
    server::WriteScope scope(*admin_);
    exec(*admin_, sql, std::move(binds));
    scope.commit();
  }
  void texto(int empresa, const Value& valor) {
    grava("UPDATE KORVA_VEN.PARAMETROS SET DADOS_ADICIONAIS_DANFE = :t WHERE CODIGO_EMPRESA = :e",
          {{"t", valor}, {"e", Value(empresa)}});
  }
  // The newest row's column.
  Value ultimo(const char* coluna) {
    // Reads a column of the row with the highest id, i.e. the most recent change.
    return scalar(*admin_, std::string("SELECT ") + coluna +
                               " FROM KORVA.PARAMETRO_LOG WHERE ID_PARAMETRO_LOG = (SELECT "
                               "MAX(ID_PARAMETRO_LOG) FROM KORVA.PARAMETRO_LOG)");
  }
};

// An insert that carries the text is already a change, so its previous value is null.
TEST_F(ParametroLogTest, EveryStoredChangeWritesOneRowWithBothTexts) {
  grava(
      "INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, DADOS_ADICIONAIS_DANFE) VALUES (1, "
      "'Pedido: <numero_pedido>')");
  ASSERT_EQ(logs(1), Value(1));
  EXPECT_TRUE(ultimo("VALOR_ANTERIOR").isNull());
  EXPECT_EQ(ultimo("VALOR_ATUAL"), Value("Pedido: <numero_pedido>"));
  EXPECT_EQ(ultimo("USUARIO"), Value("DEMO"));
  const double agora = scalar(*admin_, "SELECT SYSDATE FROM DUAL").asFloat();
  // The change time is within 2 seconds (2/86400 of a day) of SYSDATE.
  EXPECT_NEAR(ultimo("DATA_ALTERACAO").asFloat(), agora, 2.0 / 86400);

  texto(1, Value("Pedido: <numero_pedido>\r\nRomaneio: <numero_romaneio>"));
  ASSERT_EQ(logs(1), Value(2));
  EXPECT_EQ(ultimo("VALOR_ANTERIOR"), Value("Pedido: <numero_pedido>"));
  EXPECT_EQ(ultimo("VALOR_ATUAL"), Value("Pedido: <numero_pedido>\r\nRomaneio: <numero_romaneio>"));
  EXPECT_EQ(ultimo("CHAVE_TABELA"), Value("CODIGO_EMPRESA: 1"));
}

// Neither insert has text: the first omits the column and the second stores '', so no row is
// logged.
TEST_F(ParametroLogTest, SameTextOtherColumnsAndEmptyInsertsWriteNothing) {
  grava("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (2)");
  grava("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, DADOS_ADICIONAIS_DANFE) VALUES (3, '')");
  EXPECT_EQ(scalar(*admin_, "SELECT COUNT(*) FROM KORVA.PARAMETRO_LOG"), Value(0));
  texto(2, Value("A\r\nB"));
  ASSERT_EQ(logs(2), Value(1));
  // The same text again logs nothing, and neither does a change to another column.
  texto(2, Value("A\r\nB"));
  grava("UPDATE KORVA_VEN.PARAMETROS SET PERCENTUAL_LIMITE_TROCA = 3 WHERE CODIGO_EMPRESA = 2");
  EXPECT_EQ(logs(2), Value(1));
  // Emptied: the text is gone, a change; empty again: none.
  texto(2, Value());
  EXPECT_EQ(logs(2), Value(2));
  texto(2, Value(""));
  EXPECT_EQ(logs(2), Value(2));
}

// The scope is not committed, so leaving the block rolls back the update and its log row together.
TEST_F(ParametroLogTest, RolledBackChangeLeavesNoRow) {
  grava("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
  {
    server::WriteScope scope(*admin_);
    exec(*admin_, "UPDATE KORVA_VEN.PARAMETROS SET DADOS_ADICIONAIS_DANFE = 'x'");
    // Inside the transaction the row is already visible.
    EXPECT_EQ(logs(1), Value(1));
  }
  EXPECT_EQ(logs(1), Value(0));
}

// A file of the previous version (no log) gains the log on opening, with keys past its rows.
TEST_F(ParametroLogTest, OlderFileGainsTheLogWithKeysPastItsRows) {
  grava(
      "INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, DADOS_ADICIONAIS_DANFE) VALUES (1, 'a')");
  {
    // The log triggers are dropped, a row with id 40 is inserted by hand, and the file is marked
    // as version 2.
    server::WriteScope scope(*admin_);
    for (const std::string& drop : dropChangeLogStatements()) exec(*admin_, drop);
    exec(*admin_,
         "INSERT INTO KORVA.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, NOME_CAMPO, "
         "CHAVE_TABELA) VALUES (40, 'KORVA_VEN.PARAMETROS', 'DADOS_ADICIONAIS_DANFE', "
         "'CODIGO_EMPRESA: 1')");
    exec(*admin_, "UPDATE \"KORVA$SCHEMA_VERSION\" SET VERSION = 2");
    scope.commit();
  }
  texto(1, Value("b"));
  // Two rows: the one from the insert of 'a' and the hand-made one. The change to 'b' added
  // nothing.
  EXPECT_EQ(logs(1), Value(2)) << "no log without the triggers";
  ASSERT_EQ(checkSchema(*admin_).state, SchemaState::Older);
  // Opening upgrades the file, which restores the triggers.
  openSchema(*admin_);
  EXPECT_EQ(checkSchema(*admin_).state, SchemaState::Current);
  texto(1, Value("c"));
  EXPECT_EQ(logs(1), Value(3));
  // The new key follows the highest existing id, 40, giving 41. The previous value is 'b', the
  // text stored while nothing was logging.
  EXPECT_EQ(ultimo("ID_PARAMETRO_LOG").asInteger(), 41);
  EXPECT_EQ(ultimo("VALOR_ANTERIOR"), Value("b"));
}

}  // namespace
}  // namespace korva::erp::testing
