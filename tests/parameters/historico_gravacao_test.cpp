// The change log a save writes: one row per stored column that changed, with the value before
// and the value stored, in the save's transaction, so that a refused or failed save logs
// nothing.

#include <map>
#include <set>
#include <string>

#include "parameters/historico_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

class HistoricoGravacaoTest : public PlanoTest {
 protected:
  using Linha = std::map<std::string, std::string>;

  // The stored row of a company, column by column ("<null>" for a null).
  Linha linhaGravada(int empresa) {
    // Reads every column with SELECT * rather than a chosen list. Comparing two reads then also
    // catches columns the test never set, such as values the validation derives. Null becomes
    // "<null>" so that a change from null to a value still differs as text.
    db::Query query(session->connection());
    query.setSql("SELECT * FROM korva_ven.parametros WHERE CODIGO_EMPRESA = :E");
    query.paramByName("E") = Value(empresa);
    query.open();
    Linha linha;
    for (int i = 0; i < query.fieldCount(); ++i) {
      const Value v = query.field(i).value();
      linha[query.field(i).name()] = v.isNull() ? "<null>" : v.asText();
    }
    return linha;
  }

  // One log row. temData records only whether DATA_ALTERACAO was filled, since the moment of the
  // save is not known to the test.
  struct Registro {
    std::string antes, depois, usuario;
    bool temData = false;
  };
  // The log rows of this module (not the DANFE text's) after `desde`, by column.
  std::map<std::string, Registro> registros(int empresa, std::int64_t desde) {
    db::Query query(session->connection());
    // The filter ID_PARAMETRO_LOG > :DESDE keeps only rows written after the id taken by
    // ultimoRegistro, so rows from earlier saves and tests are left out. The key comes from
    // chaveHistorico, the same function the save's key is built with.
    query.setSqlLines({"SELECT NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, USUARIO, DATA_ALTERACAO",
                       "  FROM KORVA.PARAMETRO_LOG", " WHERE NOME_TABELA = 'KORVA_VEN.PARAMETROS'",
                       "   AND CHAVE_TABELA = :CHAVE AND ID_PARAMETRO_LOG > :DESDE"});
    query.paramByName("CHAVE") = Value(chaveHistorico(Value(empresa)));
    query.paramByName("DESDE") = Value(desde);
    query.open();
    std::map<std::string, Registro> r;
    for (query.first(); !query.eof(); query.next()) {
      auto texto = [&](int i) {
        const Value v = query.field(i).value();
        return v.isNull() ? std::string("<null>") : v.asText();
      };
      // A column logged twice inside the window fails the test here; otherwise the map would
      // quietly keep only the last row.
      EXPECT_EQ(r.count(texto(0)), 0u) << texto(0) << " logged twice";
      r[texto(0)] = {texto(1), texto(2), texto(3), !query.field(4).isNull()};
    }
    return r;
  }
  std::int64_t ultimoRegistro() {
    // MAX over the whole log table, not only this module's rows, so an unchanged result means no
    // row of any kind was written. An empty table gives null, read as 0, so "> 0" then keeps every
    // row.
    const Value v = scalar("SELECT MAX(ID_PARAMETRO_LOG) FROM KORVA.PARAMETRO_LOG");
    return v.isNull() ? 0 : v.asInteger();
  }
};

TEST_F(HistoricoGravacaoTest, ASaveLogsExactlyTheStoredChangesWithTheirOldValues) {
  const Linha antes = linhaGravada(3);
  const std::int64_t desde = ultimoRegistro();
  const auto g = grava(3, [&](db::Dataset& r) {
    poe(r, "PERCENTUAL_LIMITE_TROCA", Value(12.5));
    poe(r, "CAMINHO_GRAVACAO_ARQUIVO_EXP", Value("C:\\exporta"));
    poe(r, "WEB_SERVICE_SENHA", Value("segredo-novo"));
    // Logged by the ERP's trigger, once.
    editor->mmDados->setText("Texto novo da DANFE");
  });
  // ASSERT rather than EXPECT, because every check below compares against a save that must have
  // happened.
  ASSERT_TRUE(g.gravou);
  const Linha depois = linhaGravada(3);
  const auto log = registros(3, desde);

  // Every stored change is logged (the validation's derived values too), nothing else.
  std::set<std::string> alteradas;
  for (const auto& [coluna, valor] : antes) {
    // depois.at throws if a column is missing, so both reads must return the same columns. Any
    // column whose text differs counts as changed.
    if (depois.at(coluna) != valor) alteradas.insert(coluna);
  }
  std::set<std::string> logadas;
  for (const auto& [coluna, registro] : log) logadas.insert(coluna);
  // Equal sets mean that every changed column was logged and nothing else was.
  EXPECT_EQ(logadas, alteradas);
  // These four were set by the test, so they must be among the changes; this also keeps the set
  // comparison above from passing on two empty sets.
  for (const char* coluna : {"PERCENTUAL_LIMITE_TROCA", "CAMINHO_GRAVACAO_ARQUIVO_EXP",
                             "WEB_SERVICE_SENHA", "DADOS_ADICIONAIS_DANFE"}) {
    EXPECT_TRUE(alteradas.count(coluna)) << coluna;
  }
  for (const auto& [coluna, registro] : log) {
    SCOPED_TRACE(coluna);
    EXPECT_TRUE(registro.temData);
    EXPECT_EQ(registro.usuario, "DEMO");
    if (coluna == "WEB_SERVICE_SENHA") {
      // A password never reaches the log.
      EXPECT_EQ(registro.antes, kMascaraSegredo);
      EXPECT_EQ(registro.depois, kMascaraSegredo);
    } else if (coluna != "DADOS_ADICIONAIS_DANFE") {
      EXPECT_EQ(registro.antes, antes.at(coluna));
      EXPECT_EQ(registro.depois, depois.at(coluna));
    }
  }
  // The stored 12.5 is logged as "12,5", with a comma. The comparison at the line above requires
  // the same text from the stored row's asText.
  EXPECT_EQ(log.at("PERCENTUAL_LIMITE_TROCA").depois, "12,5");
  EXPECT_EQ(log.at("DADOS_ADICIONAIS_DANFE").depois, "Texto novo da DANFE");

  // Saving again without a change logs nothing.
  const std::int64_t depoisDaPrimeira = ultimoRegistro();
  // (The plain editor's memo starts empty: it is given the stored text again.)
  ASSERT_TRUE(
      grava(3, [&](db::Dataset&) { editor->mmDados->setText("Texto novo da DANFE"); }).gravou);
  // An unchanged maximum id means the second save wrote no log row at all.
  EXPECT_EQ(ultimoRegistro(), depoisDaPrimeira);
}

TEST_F(HistoricoGravacaoTest, ARefusedOrFailedSaveLogsNothing) {
  const struct {
    const char* nome;
    std::function<void(db::Dataset&)> altera;
  } casos[] = {
      {"recusada pela validacao",
       [&](db::Dataset& r) { poe(r, "CODIGO_BAIXA_CANCELAMENTO_NOTA", Value()); }},
      {"alterada por outra estacao",
       [&](db::Dataset&) {
         // Changes the stored row behind the editor's back while the save is being prepared. The
         // case expects the save to stop and nothing to be logged.
         exec(
             "UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = 77 "
             "WHERE CODIGO_EMPRESA = 3");
       }},
      {"escrita do plano falha",
       [&](db::Dataset&) {
         // Adds a step to the plan that throws while writing. The failure therefore comes after
         // validation has passed, inside the save's transaction.
         lista->AoPlanejar = [](ValidacaoGravacao& v) {
           v.plano.registra([](db::Connection&) { throw Error("Falha forçada na gravação"); });
         };
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Cleared at the start of each case, so a hook set by one case cannot act on the next.
    lista->AoPlanejar = nullptr;
    const std::int64_t desde = ultimoRegistro();
    const auto g = grava(3, [&](db::Dataset& r) {
      poe(r, "PERCENTUAL_LIMITE_TROCA", Value(31));
      poe(r, "CAMINHO_GRAVACAO_ARQUIVO_EXP", Value("D:\\nada"));
      caso.altera(r);
    });
    EXPECT_FALSE(g.gravou);
    EXPECT_EQ(ultimoRegistro(), desde);
    // The edited path was not stored, whichever way the save stopped.
    EXPECT_NE(armazenado("CAMINHO_GRAVACAO_ARQUIVO_EXP", 3), Value("D:\\nada"));
  }
}

TEST_F(HistoricoGravacaoTest, ANewRecordLogsNothingAndItsFirstChangeLogsWhatItStartedWith) {
  const std::int64_t desde = ultimoRegistro();
  // The first save passes 0, and the checks read company 5, the key the new record is expected to
  // get. Creating the record logs nothing.
  ASSERT_TRUE(grava(0, [](db::Dataset& r) { poe(r, "PERCENTUAL_LIMITE_TROCA", Value(4)); }).gravou);
  EXPECT_TRUE(registros(5, desde).empty());

  ASSERT_TRUE(grava(5, [](db::Dataset& r) { poe(r, "PERCENTUAL_LIMITE_TROCA", Value(6)); }).gravou);
  const auto log = registros(5, desde);
  ASSERT_EQ(log.size(), 1u);
  // The second save logs a single row, whose "before" value is the 4 stored at creation.
  EXPECT_EQ(log.at("PERCENTUAL_LIMITE_TROCA").antes, "4");
  EXPECT_EQ(log.at("PERCENTUAL_LIMITE_TROCA").depois, "6");
}

}  // namespace
}  // namespace korva::parameters::testing
