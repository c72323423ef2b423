// The demo database: deterministic for a seed, the same through the file and the engine paths,
// with the users, companies and mixes of data that the windows and checks need, and records
// whose codes, jobs and sequences agree with the tables they point to.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "erp/demo/demo.h"
#include "erp/schema.h"
#include "erp/server/server.h"
#include "platform/core/errors.h"
#include "tests/erp/schema_support.h"

namespace korva::erp::testing {
namespace {

// A Thursday, so that job dates do not depend on the day the tests run.
const DateTime kReference = encodeDate(2024, 3, 14);

// Builds the options that every DemoTest database comes from: seven companies, 300 clients and the
// fixed reference date, so the job dates checked later equal kReference plus one day plus the
// hour. A seed other than the default 7 changes the generated clients; the tests use 8 to check
// that.
DemoOptions smallDemo(std::uint64_t seed = 7) {
  DemoOptions options;
  options.companies = 7;
  options.clients = 300;
  options.seed = seed;
  options.referenceDate = kReference;
  return options;
}

// Turns one value into text whose first letter carries its type, so an integer 1 ("I1") and a
// float 1 ("F1") never compare equal in a dump. %.17g is enough digits to print any double without
// rounding loss, so two floats print the same only if their values are identical. Blobs are
// compared by size alone, not by their bytes.
std::string serialized(const Value& value) {
  char number[40];
  switch (value.type()) {
    case ValueType::Null:
      return "N";
    case ValueType::Integer:
      return "I" + std::to_string(value.integerValue());
    case ValueType::Float:
      std::snprintf(number, sizeof number, "F%.17g", value.floatValue());
      return number;
    case ValueType::DateTime:
      std::snprintf(number, sizeof number, "D%.17g", value.dateTimeValue().days);
      return number;
    case ValueType::Text:
      return "T" + value.textValue();
    case ValueType::Blob:
      return "B" + std::to_string(value.asBlob().size());
  }
  // Reached only if the value's type is none of the enumerators handled above.
  return "?";
}

// Every row of every table, as text, except what is random by design (salted password hashes)
// or stamped with the clock (the creation rows of the users and of the schema version).
std::map<std::string, std::vector<std::string>> dump(db::DriverConnection& connection) {
  // Keyed by table name; the std::map keeps tables sorted, so two dumps line up table by table
  // whatever order objectNames returns them in.
  std::map<std::string, std::vector<std::string>> tables;
  for (const std::string& table : objectNames(connection, "table")) {
    if (table.starts_with("KORVA$") || table.starts_with("sqlite_") || table == "DBA_USERS") {
      continue;
    }
    // operator[] creates the entry before any row is read, so an empty table still appears with no
    // lines and still counts in the size comparison.
    auto& lines = tables[table];
    // ORDER BY rowid lists rows in storage order, so two databases holding the same rows written
    // in a different order do not compare equal.
    for (const auto& row : rows(connection, "SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
      std::string line;
      for (const Value& value : row) line += serialized(value) + "|";
      lines.push_back(std::move(line));
    }
  }
  return tables;
}

// Compares two dumps. Equal sizes plus finding every table of a in b means both hold the same set
// of tables. The ASSERT macros end only this helper at the first difference; the test is still
// marked failed. The trace names the table and the message names the row.
void expectSameData(const std::map<std::string, std::vector<std::string>>& a,
                    const std::map<std::string, std::vector<std::string>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [table, lines] : a) {
    SCOPED_TRACE(table);
    const auto other = b.find(table);
    ASSERT_NE(other, b.end());
    ASSERT_EQ(lines.size(), other->second.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i], other->second[i]) << "row " << i;
    }
  }
}

// Reads the first column of the single result as an integer. Callers also use it for single
// non-count values, such as a head office's code.
std::int64_t count(db::DriverConnection& connection, const std::string& sql) {
  return scalar(connection, sql).asInteger();
}

// Collects the first column of every row. Duplicates collapse and order is lost, so results
// compare as sets of codes.
std::set<std::int64_t> integers(db::DriverConnection& connection, const std::string& sql) {
  std::set<std::int64_t> values;
  for (const auto& row : rows(connection, sql)) values.insert(row[0].asInteger());
  return values;
}

// The demo file is built once for the whole suite in SetUpTestSuite and shared by every test. Each
// test then opens its own connection through its own driver in SetUp, and reads summary_ for the
// counts createDemo reported.
class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Owned through a raw pointer; TearDownTestSuite deletes it and resets it to null.
    database_ = new TempDatabase();
    summary_ = createDemo(database_->path(), smallDemo());
  }
  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }
  void SetUp() override {
    // The sequences are registered on this test's driver before the connection is opened from it;
    // SequencesContinueAfterTheDemoRows calls NEXTVAL through this connection.
    registerSequences(driver_.registry());
    connection_ = openFile(driver_, database_->path());
  }

  static TempDatabase* database_;
  static DemoSummary summary_;
  db::sqlite::SqliteDriver driver_;
  std::unique_ptr<db::DriverConnection> connection_;
};

TempDatabase* DemoTest::database_ = nullptr;
DemoSummary DemoTest::summary_;

// A second file built with the same seed must hold row for row what the shared file holds. A
// third, built with seed 8, must differ at least in its clients. at() throws if the client table
// is missing from either dump.
TEST_F(DemoTest, SameSeedGivesTheSameDatabaseAndAnotherSeedOtherClients) {
  TempDatabase again;
  createDemo(again.path(), smallDemo());
  db::sqlite::SqliteDriver driver;
  auto second = openFile(driver, again.path());
  const auto reference = dump(*connection_);
  expectSameData(reference, dump(*second));

  TempDatabase other;
  createDemo(other.path(), smallDemo(8));
  auto third = openFile(driver, other.path());
  const auto changed = dump(*third);
  EXPECT_NE(changed.at("KORVA_FIN.CLIENTE"), reference.at("KORVA_FIN.CLIENTE"));
}

// Fills an in-memory database that has only the schema, and expects exactly the file path's rows
// and the same summary. A second fillDemo into the now filled database must throw.
TEST_F(DemoTest, EnginePathWritesExactlyWhatTheFilePathWrites) {
  db::sqlite::SqliteDriver driver;
  auto memory = openMemory(driver);
  createSchema(*memory);
  const DemoSummary summary = fillDemo(*memory, smallDemo());
  expectSameData(dump(*connection_), dump(*memory));
  EXPECT_EQ(summary, summary_);
  EXPECT_THROW(fillDemo(*memory, smallDemo()), Error) << "only into an empty database";
}

// 7 and 300 come from smallDemo. The parameter count is checked against every row in the table,
// including one whose company is not in the company table.
TEST_F(DemoTest, SummaryCountsTheRowsWritten) {
  EXPECT_EQ(summary_.at("KORVA_FIS.EMPRESA"), 7);
  EXPECT_EQ(summary_.at("KORVA_FIN.CLIENTE"), 300);
  EXPECT_EQ(summary_.at("KORVA_VEN.PARAMETROS"),
            count(*connection_, "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS\""));
}

// Opens the shared file through the engine as two users. demo may see all seven companies and may
// update; consulta sees only 1 and 2 and gets the no-update flag 1. NVL turns a null flag into 0.
TEST_F(DemoTest, UsersSeeTheirCompaniesWithTheirRights) {
  auto engine = makeEngine();
  auto demo = openFile(*engine, database_->path(), "demo", "demo");
  auto consulta = openFile(*engine, database_->path(), "consulta", "consulta");
  const std::string permitted = "SELECT CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS";
  EXPECT_EQ(integers(*demo, permitted), (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(integers(*consulta, permitted), (std::set<std::int64_t>{1, 2}));

  const std::string noUpdate = "SELECT NVL(korva.pkg_korva.get_NO_UPDATE,0) FROM DUAL";
  EXPECT_EQ(count(*demo, noUpdate), 0);
  EXPECT_EQ(count(*consulta, noUpdate), 1);

  // Warehouses and entities follow the companies the user may see.
  EXPECT_EQ(integers(*consulta, "SELECT DISTINCT CODIGO_EMPRESA FROM KORVA_MAT.V_ALMOXARIFADO"),
            (std::set<std::int64_t>{1, 2}));
  // The warehouse view shows only active rows, while the table holds inactive ones; together they
  // show the view filters them out.
  EXPECT_EQ(count(*demo, "SELECT COUNT(*) FROM KORVA_MAT.V_ALMOXARIFADO WHERE ATIVO <> 1"), 0);
  EXPECT_GT(count(*demo, "SELECT COUNT(*) FROM KORVA_MAT.ALMOXARIFADO WHERE ATIVO = 0"), 0);
  // Company 3's single entity is hidden from consulta but visible to demo. Entities with no
  // company are seen the same by both users.
  EXPECT_EQ(count(*consulta, "SELECT COUNT(*) FROM KORVA_VEN.V_ENTIDADE WHERE CODIGO_EMPRESA = 3"),
            0);
  EXPECT_EQ(count(*demo, "SELECT COUNT(*) FROM KORVA_VEN.V_ENTIDADE WHERE CODIGO_EMPRESA = 3"), 1);
  EXPECT_EQ(
      count(*consulta, "SELECT COUNT(*) FROM KORVA_VEN.V_ENTIDADE WHERE CODIGO_EMPRESA IS NULL"),
      count(*demo, "SELECT COUNT(*) FROM KORVA_VEN.V_ENTIDADE WHERE CODIGO_EMPRESA IS NULL"));

  // The role answers to the library's default role password.
  EXPECT_NO_THROW(execute(*demo, "SET ROLE KORVA_USER IDENTIFIED BY korva_user"));
  // A wrong role password and a wrong login password both fail as DatabaseError.
  EXPECT_THROW(execute(*demo, "SET ROLE KORVA_USER IDENTIFIED BY outra"), DatabaseError);
  EXPECT_THROW(openFile(*engine, database_->path(), "demo", "errada"), DatabaseError);
}

// Seven companies and four branch links. For each branch the lookup returns the code of its head
// office, which must equal demoHeadOffice for that branch.
TEST_F(DemoTest, CompaniesBranchesAndRecords) {
  EXPECT_EQ(integers(*connection_, "SELECT CODIGO_EMPRESA FROM \"KORVA_FIS.EMPRESA\""),
            (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(rows(*connection_,
                 "SELECT CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL FROM "
                 "\"KORVA_FIS.FILIAL\" ORDER BY 2")
                .size(),
            4u);
  for (int branch : {2, 3, 5, 6}) {
    EXPECT_EQ(count(*connection_,
                    "SELECT CODIGO_EMPRESA FROM \"KORVA_FIS.FILIAL\" WHERE "
                    "CODIGO_EMPRESA_FILIAL = " +
                        std::to_string(branch)),
              demoHeadOffice(branch));
  }
  // The join with the company table leaves out the parameter record whose company no longer
  // exists, so only real companies' records are compared.
  const auto withRecord =
      integers(*connection_,
               "SELECT P.CODIGO_EMPRESA FROM \"KORVA_VEN.PARAMETROS\" P "
               "JOIN \"KORVA_FIS.EMPRESA\" E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
  EXPECT_EQ(withRecord, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6})) << "company 7 has none";
  // The records actually written must agree, company by company, with demoCompanyHasParameters for
  // the same options.
  for (int company = 1; company <= 7; ++company) {
    EXPECT_EQ(withRecord.count(company) == 1, demoCompanyHasParameters(company, smallDemo()));
  }
  // Twenty companies with default options: company 10 is a tenth company and gets no record, while
  // company 11 does.
  DemoOptions twenty;
  twenty.companies = 20;
  EXPECT_FALSE(demoCompanyHasParameters(10, twenty)) << "every tenth company has none";
  EXPECT_TRUE(demoCompanyHasParameters(11, twenty));
  // Exactly one parameter record belongs to a company code missing from the company table.
  EXPECT_EQ(count(*connection_,
                  "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS\" WHERE "
                  "CODIGO_EMPRESA NOT IN (SELECT CODIGO_EMPRESA FROM \"KORVA_FIS.EMPRESA\")"),
            1)
      << "a record left by a company that no longer exists";
  // Limited to companies up to 7, which leaves out the orphan record, so every remaining record's
  // default warehouse must exist under that record's own company.
  EXPECT_EQ(count(*connection_,
                  "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS\" P WHERE "
                  "NOT EXISTS (SELECT 1 FROM \"KORVA_MAT.ALMOXARIFADO\" A WHERE "
                  "A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO AND "
                  "A.CODIGO_EMPRESA = P.CODIGO_EMPRESA) AND P.CODIGO_EMPRESA <= 7"),
            0)
      << "each record's sales warehouse is one of its company's";
}

// The columns of the record that hold a key of another table, and that key.
struct KeyColumn {
  // Column of the parameter record that holds the key.
  const char* column;
  // Table the key points to, as quoted in SQL.
  const char* table;
  // Column of that table holding the key.
  const char* key;
};
// Each entry pairs a parameter column with the table and key column it must find, so one loop can
// check all of these foreign keys.
const std::vector<KeyColumn> kKeyColumns = {
    {"SEQUENCIAL_TRANSPORTADORA", "KORVA_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA"},
    {"CATEGORIA_TRANSFERENCIA", "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO"},
    {"TRANSPORTADORA_TRANSFERENCIA", "KORVA_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA"},
    {"CATEGORIA_ENTRADA", "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"},
    {"ALMOXARIFADO_PADRAO", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"CODIGO_INDICE_TAXA_CUSTO", "KORVA_FIN.INDICE", "CODIGO_INDICE"},
    {"ID_ESPECIE_COBRANCA_PADRAO", "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA"},
    {"ID_API_INTEGRACAO_SMS", "KORVA_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
    {"ID_AUTO_TEXTO_SMS", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"ID_API_INTEGRACAO_LINK_CURTO", "KORVA_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
    {"ID_AUTO_TEXTO_EMAIL_CAMPANHA", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"ID_AUTO_TEXTO_LIBERACAO_PRECO", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"TIPO_MOV_DEV_ARMAZEM", "KORVA_MAT.TIPO_MOVIMENTACAO", "CODIGO_TIPO_MOVIMENTACAO"},
    {"TIPO_MOV_ARMAZENAGEM", "KORVA_MAT.TIPO_MOVIMENTACAO", "CODIGO_TIPO_MOVIMENTACAO"},
    {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ID_AUTO_TEXTO_TARA_LOGISTICA", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"ID_AUTO_TEXTO_EXPED_LOGISTICA", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"ID_LAYOUT_ETQ_CAMINHAO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ID_LAYOUT_ETQ_CARRINHO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ID_CAMARA_SEPARACAO", "KORVA_MAT.CAMARA", "ID_CAMARA"},
    {"LAYOUT_CLIENTE_CARNE_OSSO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ID_LAYOUT_TESTEIRA_RECEPCAO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ID_LAYOUT_TENDAL_RECEPCAO", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"ALMOXARIFADO_DEVOLUCAO", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PADRAO_RECEPCAO", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ID_LAYOUT_ETIQUETA_LOTE_RECEP", "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP"},
    {"FORNECEDOR_ICMS", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"EMPENHO_ICMS", "KORVA_GER.EMPENHO", "CODIGO_EMPENHO"},
    {"OBJETO_CUSTO_ICMS", "KORVA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
    {"OBJETO_CUSTO_ICMSST_ANT", "KORVA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
    {"EMPRESA_LOCAL_ICMSST_ANT", "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA"},
    {"CODIGO_BAIXA_CANCELAMENTO_NOTA", "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA"},
    {"CODIGO_INSTRUCAO_CANCELAMENTO", "KORVA_FIN.INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO_COBRANCA"},
    {"ALMOXARIFADO_ESTOQUE_NOTA", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"TIPO_MOVIMENTACAO_IMPORTACAO", "KORVA_MAT.TIPO_MOVIMENTACAO", "CODIGO_TIPO_MOVIMENTACAO"},
    {"TIPO_MOV_ESTOQUE_CANCELAMENTO", "KORVA_MAT.TIPO_MOVIMENTACAO", "CODIGO_TIPO_MOVIMENTACAO"},
    {"RETENCAO_ICMS_FRETE_CFOP", "KORVA_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
    {"ID_AUTO_TEXTO_EXPED_FAT_EMAIL", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"TIPO_IMPOSTO_FUNDEINFRA", "KORVA_FIS.TIPO_IMPOSTO", "CODIGO_TIPO_IMPOSTO"},
    {"CFOP_FRETE_DE", "KORVA_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
    {"CFOP_FRETE_FE", "KORVA_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
    {"CATEGORIA_FRETE_VENDA", "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO"},
    {"CATEGORIA_FRETE_TRANSFERENCIA", "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO"},
    {"EMPENHO_FRETE", "KORVA_GER.EMPENHO", "CODIGO_EMPENHO"},
    {"FORNECEDOR_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"FORNECEDOR_TITULO_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"CFOP_NOTA_FRETE_DE", "KORVA_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
    {"CFOP_NOTA_FRETE_FE", "KORVA_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"},
    {"CODIGO_EMPRESA_LOCAL", "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA"},
    {"FORNECEDOR_IMPORT_FRETE", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"CATEGORIA_FRETE_SAIDA", "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO"},
    {"CODIGO_INDICE_TITULO_FRETE", "KORVA_FIN.INDICE", "CODIGO_INDICE"},
    {"EMPENHO_RECEBER_DE_FRETE", "KORVA_GER.EMPENHO", "CODIGO_EMPENHO"},
    {"EMPENHO_RECEBER_FE_FRETE", "KORVA_GER.EMPENHO", "CODIGO_EMPENHO"},
    {"OBJETO_CUSTO_RECEBER_FRETE", "KORVA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
    {"ESPECIE_COBRANCA_FRETE", "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA"},
    {"CODIGO_AGENTE_RECEBER_FRETE", "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE"},
    {"CODIGO_EMPRESA_LOCAL_RECEBER", "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA"},
    {"SEQUENCIAL_ESPECIE_TIT_FRETE", "KORVA_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
    {"CODIGO_INSTRUCAO_COBRANCA", "KORVA_FIN.INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO_COBRANCA"},
    {"ID_AUTO_TEXTO_LOGISTICA", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"CODIGO_BAIXA_DEVOLUCAO", "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA"},
    {"INSTRUCAO_COB_CANCELAMENTO", "KORVA_FIN.INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO_COBRANCA"},
    {"OCORRENCIA_PAGAR_CANCELAMENTO", "KORVA_FIN.OCORRENCIA_PAGAR", "ID_OCORRENCIA_PAGAR"},
    {"TIPO_BAIXA_COMPEN_DEV_RECEBER", "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA"},
    {"TIPO_BAIXA_COMPEN_DEV_PAGAR", "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA"},
    {"ID_AUTO_TEXTO_SAFE_TRACE", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"ID_CLIENTE_TAMANHO", "KORVA_FIN.CLIENTE_TAMANHO", "ID_CLIENTE_TAMANHO"},
    {"ID_TIPO_ATENDIMENTO", "KORVA_VEN.TIPO_ATENDIMENTO", "ID_TIPO_ATENDIMENTO"},
    {"ID_CLIENTE_METRAGEM", "KORVA_FIN.CLIENTE_METRAGEM", "ID_CLIENTE_METRAGEM"},
    {"ID_CLIENTE_FUNCIONARIOS", "KORVA_FIN.CLIENTE_FUNCIONARIOS", "ID_CLIENTE_FUNCIONARIOS"},
    {"ID_PUBLICO_VENDAS", "KORVA_VEN.PUBLICO_VENDAS", "ID_PUBLICO_VENDAS"},
    {"ID_CLIENTE_NIVEIS", "KORVA_FIN.CLIENTE_NIVEIS", "ID_CLIENTE_NIVEIS"},
    {"CODIGO_REPRESENTANTE", "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE"},
    {"SEQUENCIAL_REGIAO_VENDA", "KORVA_FIN.REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA"},
    {"ID_INTEGRACAO_API_MULTI_CTE", "KORVA_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
    {"MULTICTE_CATEGORIA", "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"},
    {"MULTICTE_COMP_CATEGORIA", "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"},
    {"MULTICTE_CONTA_CONTABIL", "KORVA_FIS.CONTA_CONTABIL", "CONTA"},
    {"MULTICTE_OBJETO_CUSTO", "KORVA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
    {"ID_API_CARGA_PATHFIND", "KORVA_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
    {"ID_API_CARGA_TRAFEGUS", "KORVA_MAT.INTEGRACAO_API", "ID_INTEGRACAO_API"},
    {"ID_AUTO_TEXTO", "KORVA.AUTO_TEXTO", "ID_AUTO_TEXTO"},
    {"CODIGO_EMPRESA", "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA"},
    {"SITUACAO_CLIENTE_AUTO_BLOQUEIO", "KORVA_FIN.SITUACAO_CLIENTE", "SEQUENCIAL_SITUACAO_CLIENTE"},
    {"SITUACAO_CLIENTE_DESBLOQUEADO", "KORVA_FIN.SITUACAO_CLIENTE", "SEQUENCIAL_SITUACAO_CLIENTE"},
    {"ESPECIE_TITULO_ICMS", "KORVA_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
    {"ESPECIE_TITULO_MEIA_NOTA", "KORVA_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
    {"ESPECIE_COBRANCA_MEIA_NOTA", "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA"},
    {"ID_CATEGORIA_VIAGEM", "KORVA_FRO.CATEGORIA_VIAGEM", "ID_CATEGORIA_VIAGEM"},
    {"SITUACAO_CLIENTE_INATIVO", "KORVA_FIN.SITUACAO_CLIENTE", "SEQUENCIAL_SITUACAO_CLIENTE"},
    {"SEQUENCIAL_TIPO_DESPESA", "KORVA_FRO.TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"},
    {"CODIGO_FORNECEDOR_ICMSST_ANT", "KORVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
    {"CONTA_CONTABIL_ICMSST_ANT", "KORVA_FIS.CONTA_CONTABIL", "CODIGO_CONTA_CONTABIL"},
    {"ESPECIE_TITULO_ICMSST_ANT", "KORVA_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
    {"ESPECIE_COMISSAO_CANCELAMENTO", "KORVA_FIN.ESPECIE_COMISSAO", "SEQUENCIAL_ESPECIE_COMISSAO"},
    {"SEQUENCIAL_CATEGORIA_PEDIDO_RE", "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO"},
    {"SEQUENCIAL_TABELA_PRECO_RE", "KORVA_VEN.TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO"},
    {"SEQUENCIAL_CONDICAO_PAGTO_RE", "KORVA_VEN.CONDICAO_PAGAMENTO",
     "SEQUENCIAL_CONDICAO_PAGAMENTO"},
    {"ID_ESPECIE_COBRANCA_REMESSA", "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA"},
    {"EMITENTE_ID_ENTIDADE", "KORVA_VEN.ENTIDADE", "ID_ENTIDADE"},
    {"ALMOXARIFADO_PRODUTO_1", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_2", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_3", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_4", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_5", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_6", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_7", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_8", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_9", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"ALMOXARIFADO_PRODUTO_10", "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
    {"SEQUENCIAL_TIPO_DESPESA_DESCAR", "KORVA_FRO.TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"},
    {"SITUACAO_CLIENTE_PRECADASTRADO", "KORVA_FIN.SITUACAO_CLIENTE", "SEQUENCIAL_SITUACAO_CLIENTE"},
    {"ID_DOCUMENTO_TERMO_COMPROMISSO", "KORVA.MODELO_DOCUMENTO", "ID_MODELO_DOCUMENTO"},
    {"ID_TIPO_DESPESA_PEDAGIO", "KORVA_FRO.TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"},
    {"DESPESA_TAXA_ENTREGA", "KORVA_FRO.TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"},
    {"CONTA_COMPENSACAO_DEV", "KORVA_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE"},
    {"SEQUENCIAL_TIPO_CLIENTE", "KORVA_FIN.TIPO_CLIENTE", "SEQUENCIAL_TIPO_CLIENTE"},
    {"ID_CANAL_VENDAS", "KORVA_VEN.CANAL_VENDAS", "ID_CANAL_VENDAS"},
    {"ID_TIPO_CADASTRO", "KORVA_FIN.TIPO_CADASTRO", "ID_TIPO_CADASTRO"},
    {"ID_DESTINO_RECEPCAO", "KORVA_VEN.DESTINO_RECEPCAO_PRODUTO", "ID_DESTINO_RECEPCAO_PRODUTO"},
    {"TABELA_PRECO_ESTOQUE", "KORVA_VEN.TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO"},
    {"ID_SETOR_INDUSTRIA", "KORVA_PCP.SETOR_INDUSTRIA", "ID_SETOR_INDUSTRIA"},
    {"ID_MOTIVO_BLOQUEIO", "KORVA_PCP.MOTIVO_BLOQUEIO", "ID_MOTIVO_BLOQUEIO"},
};

// For each listed column, only non-null values in records of existing companies are checked, so
// the orphan record is skipped. filled counts the columns with at least one such value (the
// comparison adds 1 or 0). It must exceed 100, so the check cannot pass merely because the columns
// are empty.
TEST_F(DemoTest, EveryCodeOfTheRecordsPointsToAnExistingRow) {
  int filled = 0;
  for (const KeyColumn& k : kKeyColumns) {
    SCOPED_TRACE(k.column);
    const std::string where = " FROM \"KORVA_VEN.PARAMETROS\" P WHERE P." + std::string(k.column) +
                              " IS NOT NULL AND P.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
                              "\"KORVA_FIS.EMPRESA\")";
    filled += count(*connection_, "SELECT COUNT(*)" + where) > 0;
    // Counts the filled values that match no row in the pointed-to table; any such value fails the
    // test for that column.
    EXPECT_EQ(count(*connection_, "SELECT COUNT(*)" + where + " AND NOT EXISTS (SELECT 1 FROM \"" +
                                      k.table + "\" X WHERE X." + k.key + " = P." + k.column + ")"),
              0);
  }
  EXPECT_GT(filled, 100) << "the demo records fill most of their codes";
}

// Each query yields a number that must be positive. COUNT(DISTINCT X) - 1 is positive only when at
// least two distinct non-null values occur: ATIVA values {0, 1} give 2 - 1 = 1, and only 1 gives
// 0. MIN over a UNION ALL of counts is positive only when every listed table has rows. The CASE
// forms map each row to 0 or 1 first, so both kinds must be present.
TEST_F(DemoTest, HoldsTheMixesTheWindowsAndChecksNeed) {
  struct Mix {
    const char* what;
    const char* sql;  // a count that must be positive
  };
  const std::vector<Mix> mixes = {
      {"active and inactive entities",
       "SELECT COUNT(DISTINCT ATIVA) - 1 FROM \"KORVA_VEN.ENTIDADE\""},
      {"inactive carrier",
       "SELECT COUNT(*) FROM \"KORVA_VEN.TRANSPORTADORA\" T JOIN \"KORVA_VEN.ENTIDADE\" E ON "
       "E.ID_ENTIDADE = T.ID_ENTIDADE WHERE E.ATIVA = 0"},
      {"carrier issuing transport bills",
       "SELECT COUNT(*) FROM \"KORVA_VEN.TRANSPORTADORA\" WHERE GERAR_CONHECIMENTO_TRANSPORTE = 1"},
      {"active transfer category ('R')",
       "SELECT COUNT(*) FROM \"KORVA_VEN.CATEGORIA_PEDIDO\" WHERE OPERACAO = 'R' AND ATIVA = 1"},
      {"inactive order category",
       "SELECT COUNT(*) FROM \"KORVA_VEN.CATEGORIA_PEDIDO\" WHERE ATIVA = 0"},
      {"order category of another operation",
       "SELECT COUNT(*) FROM \"KORVA_VEN.CATEGORIA_PEDIDO\" WHERE OPERACAO <> 'R' AND ATIVA = 1"},
      {"inactive entry category",
       "SELECT COUNT(*) FROM \"KORVA_MAT.CATEGORIA_NOTA_ENTRADA\" WHERE ATIVA = 0"},
      {"entry category restricted to users",
       "SELECT COUNT(*) FROM \"KORVA_MAT.CATEGORIA_NOTA_ENTRADA\" WHERE UTILIZA_PERMISSAO_USUARIO "
       "= 1"},
      {"warehouses of every company",
       "SELECT COUNT(*) FROM \"KORVA_FIS.EMPRESA\" E WHERE (SELECT COUNT(*) FROM "
       "\"KORVA_MAT.ALMOXARIFADO\" A WHERE A.CODIGO_EMPRESA = E.CODIGO_EMPRESA) >= 3"},
      {"price-table number repeated within a company",
       "SELECT COUNT(*) FROM (SELECT 1 FROM \"KORVA_VEN.TABELA_PRECO\" GROUP BY CODIGO_EMPRESA, "
       "NUMERO_TABELA HAVING COUNT(*) > 1)"},
      {"price-table number repeated across companies",
       "SELECT COUNT(*) FROM (SELECT 1 FROM \"KORVA_VEN.TABELA_PRECO\" GROUP BY NUMERO_TABELA "
       "HAVING COUNT(DISTINCT CODIGO_EMPRESA) > 1)"},
      {"account with cost centre and one cost object",
       "SELECT COUNT(*) FROM \"KORVA_FIS.CONTA_CONTABIL\" C WHERE C.POSSUI_CENTRO_CUSTO = 1 AND "
       "(SELECT COUNT(*) FROM \"KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO\" O WHERE "
       "O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) = 1"},
      {"account with cost centre and several cost objects",
       "SELECT COUNT(*) FROM \"KORVA_FIS.CONTA_CONTABIL\" C WHERE C.POSSUI_CENTRO_CUSTO = 1 AND "
       "(SELECT COUNT(*) FROM \"KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO\" O WHERE "
       "O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) > 1"},
      {"inactive and finance-hidden accounts",
       "SELECT COUNT(*) FROM \"KORVA_FIS.CONTA_CONTABIL\" WHERE ATIVA = 0 OR VISIVEL_FINANCEIRO = "
       "0"},
      {"active financial commitments",
       "SELECT COUNT(*) FROM \"KORVA_GER.EMPENHO\" WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = "
       "1"},
      {"auto texts of three notification processes",
       "SELECT COUNT(*) FROM (SELECT COUNT(DISTINCT ID_PROCESSO_NOTIFICACAO) N FROM "
       "\"KORVA.AUTO_TEXTO\" WHERE ID_PROCESSO_NOTIFICACAO IN (1, 5, 7)) WHERE N = 3"},
      {"active and inactive label layouts",
       "SELECT COUNT(DISTINCT ATIVO) - 1 FROM \"KORVA_VEN.LAYOUT_EXP\""},
      {"new-model label layouts",
       "SELECT COUNT(*) FROM \"KORVA_VEN.LAYOUT_EXP\" WHERE ATIVO = 1 AND NOVO_LAYOUT = 1"},
      {"credit and debit expense types",
       "SELECT COUNT(DISTINCT TIPO_DESPESA) - 1 FROM \"KORVA_FRO.TIPO_DESPESA\" WHERE TIPO_DESPESA "
       "IN ('C', 'D')"},
      {"active and inactive sectors",
       "SELECT COUNT(DISTINCT ATIVO) - 1 FROM \"KORVA_PCP.SETOR_INDUSTRIA\""},
      {"block reasons of type B and others",
       "SELECT COUNT(DISTINCT CASE WHEN TIPO = 'B' THEN 1 ELSE 0 END) - 1 FROM "
       "\"KORVA_PCP.MOTIVO_BLOQUEIO\""},
      {"integration APIs", "SELECT COUNT(*) FROM \"KORVA_MAT.INTEGRACAO_API\" WHERE ATIVO = 1"},
      {"title and collection species",
       "SELECT MIN(N) FROM (SELECT COUNT(*) N FROM \"KORVA_FIN.ESPECIE_TITULO\" UNION ALL "
       "SELECT COUNT(*) FROM \"KORVA_FIN.ESPECIE_COBRANCA\")"},
      {"client sizes, levels, floor areas and staff counts",
       "SELECT MIN(N) FROM (SELECT COUNT(*) N FROM \"KORVA_FIN.CLIENTE_TAMANHO\" UNION ALL "
       "SELECT COUNT(*) FROM \"KORVA_FIN.CLIENTE_NIVEIS\" UNION ALL SELECT COUNT(*) FROM "
       "\"KORVA_FIN.CLIENTE_METRAGEM\" UNION ALL SELECT COUNT(*) FROM "
       "\"KORVA_FIN.CLIENTE_FUNCIONARIOS\")"},
      {"service type without items",
       "SELECT COUNT(*) FROM \"KORVA_VEN.TIPO_ATENDIMENTO\" T WHERE NOT EXISTS (SELECT 1 FROM "
       "\"KORVA_VEN.TIPO_ATENDIMENTO_ITEM\" I WHERE I.ID_TIPO_ATENDIMENTO = "
       "T.ID_TIPO_ATENDIMENTO)"},
      {"company unit without database link",
       "SELECT COUNT(*) FROM \"KORVA.UNIDADE\" WHERE DBLINK IS NULL"},
      {"the single configuration row with method M",
       "SELECT COUNT(*) FROM \"KORVA.CONFIG_KORVA\" WHERE CALCULO_FATURAMENTO = 'METODO_M' AND "
       "(SELECT COUNT(*) FROM \"KORVA.CONFIG_KORVA\") = 1"},
      {"DANFE text history", "SELECT COUNT(*) FROM \"KORVA.PARAMETRO_LOG\""},
      {"child rows of the records",
       "SELECT MIN(N) FROM (SELECT COUNT(*) N FROM \"KORVA_VEN.PARAMETROS_DT_ENTREGA_PED\" UNION "
       "ALL "
       "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS_OBS_CERTIFICADO\" UNION ALL SELECT COUNT(*) "
       "FROM "
       "\"KORVA_VEN.PERMISSAO_ANALISE_CREDITO\" UNION ALL SELECT COUNT(*) FROM "
       "\"KORVA_VEN.ALCADA_LIMITE_CREDITO_USUARIO\" UNION ALL SELECT COUNT(*) FROM "
       "\"KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO\")"},
      {"employees with and without a user name",
       "SELECT COUNT(DISTINCT CASE WHEN USERNAME IS NULL THEN 0 ELSE 1 END) - 1 FROM "
       "\"KORVA_RH.FUNCIONARIO\""},
  };
  // Streams mix.what into the failure message, naming the missing mix.
  for (const Mix& mix : mixes) {
    EXPECT_GT(count(*connection_, mix.sql), 0) << mix.what;
  }
  // 300 is the clients setting of smallDemo.
  EXPECT_EQ(count(*connection_, "SELECT COUNT(*) FROM \"KORVA_FIN.CLIENTE\""), 300);
}

// For each process switched per company, all records that turn it on share a single job and hour,
// and no record with the process off holds a job number. checkJob then expects exactly one
// DBA_JOBS row for that job.
TEST_F(DemoTest, JobsAgreeWithTheRecordsThatSwitchTheirProcessesOn) {
  struct Process {
    const char* switchColumn;
    const char* hourColumn;
    const char* jobColumn;
  };
  const std::vector<Process> companyWide = {
      {"CANCELAR_AUT_PEDIDOS", "HR_EXECUCAO_JOB_CANCEL_PEDIDO", "NUMERO_JOB_CANCEL_PEDIDO"},
      {"ATIVA_POLITICA_PONTUALIDADE", "HR_EXECUCAO_JOB_PONTUALIDADE", "NUMERO_JOB_PONTUALIDADE"},
      {"PROCESSA_BLOQUEIO_INATIVIDADE", "HORA_BLOQUEIO_INATIVIDADE", "NUMERO_JOB_INATIVIDADE"},
      {"PROCESSA_BLOQUEIO_AUTOMATICO", "HORA_BLOQUEIO_INADIMPLENCIA", "NUMERO_JOB_INADIMPLENCIA"},
      {"PROCESSA_MAIOR_ACUMULO", "HR_EXECUCAO_MAIOR_ACUMULO", "NUMERO_JOB_MAIOR_ACUMULO"},
  };
  // The hour is added to the day count, so it is a fraction of a day. For example, an hour of 0.25
  // gives a next date of kReference.days + 1.25, the day after the reference. The interval must
  // start with the given text, two spaces included, and the job text must contain COMMIT;.
  auto checkJob = [&](std::int64_t job, double hour) {
    const Rows found =
        rows(*connection_,
             "SELECT NEXT_DATE, INTERVAL, WHAT FROM DBA_JOBS WHERE JOB = " + std::to_string(job));
    ASSERT_EQ(found.size(), 1u) << "job " << job;
    ASSERT_EQ(found[0][0].type(), ValueType::DateTime) << "dates read back as dates";
    EXPECT_NEAR(found[0][0].dateTimeValue().days, kReference.days + 1 + hour, 1e-9);
    EXPECT_TRUE(found[0][1].asText().starts_with("trunc(SYSDATE) + 1 +  ")) << found[0][1].asText();
    EXPECT_NE(found[0][2].asText().find("COMMIT;"), std::string::npos);
  };
  for (const Process& p : companyWide) {
    SCOPED_TRACE(p.switchColumn);
    const Rows on =
        rows(*connection_, std::string("SELECT DISTINCT ") + p.jobColumn + ", " + p.hourColumn +
                               " FROM \"KORVA_VEN.PARAMETROS\" WHERE " + p.switchColumn + " = 1");
    // More than one distinct pair would mean companies disagree on the job or the hour; none would
    // mean no company has the process on.
    ASSERT_EQ(on.size(), 1u) << "one job and one hour for every company with the process on";
    checkJob(on[0][0].asInteger(), on[0][1].asFloat());
    EXPECT_EQ(
        count(*connection_, std::string("SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS\" WHERE ") +
                                p.switchColumn + " <> 1 AND " + p.jobColumn + " IS NOT NULL"),
        0);
  }
  // The due-date reminder always runs as job 200001.
  const Rows reminder = rows(*connection_,
                             "SELECT DISTINCT HORA_NOTIFICACAO_LEMBRETE_TIT FROM "
                             "\"KORVA_VEN.PARAMETROS\" WHERE NOTIFICAR_TITULO_VENCENDO = 1");
  // All records that send reminders share a single hour for job 200001.
  ASSERT_EQ(reminder.size(), 1u);
  checkJob(200001, reminder[0][0].asFloat());
  // Largest exposure: one job per company.
  const Rows exposure = rows(*connection_,
                             "SELECT NUMERO_JOB_MAIOR_EXPOSICAO, HR_EXECUCAO_MAIOR_EXPOSICAO "
                             "FROM \"KORVA_VEN.PARAMETROS\" WHERE PROCESSA_MAIOR_EXPOSICAO = 1");
  // Exposure jobs are per company: their numbers must all differ, which the set's size equal to
  // the row count proves.
  ASSERT_FALSE(exposure.empty());
  std::set<std::int64_t> jobs;
  for (const auto& row : exposure) {
    jobs.insert(row[0].asInteger());
    checkJob(row[0].asInteger(), row[1].asFloat());
  }
  EXPECT_EQ(jobs.size(), exposure.size());
  // Five company-wide jobs, the reminder and one per exposure record account for every row in
  // DBA_JOBS, so no other job may exist.
  EXPECT_EQ(count(*connection_, "SELECT COUNT(*) FROM DBA_JOBS"),
            5 + 1 + static_cast<int>(jobs.size()));
}

// For each schema sequence, NEXTVAL must exceed the highest key already in its table, so new rows
// cannot collide with demo rows. COALESCE makes an empty table's highest key 0, so its sequence
// must then give at least 1. Each NEXTVAL consumes a value in the shared file.
TEST_F(DemoTest, SequencesContinueAfterTheDemoRows) {
  for (const SequenceKey& key : schemaSequences()) {
    SCOPED_TRACE(key.sequence);
    const std::int64_t highest =
        count(*connection_, "SELECT COALESCE(MAX(" + std::string(key.keyColumn) + "), 0) FROM \"" +
                                std::string(key.table) + "\"");
    const std::int64_t next =
        count(*connection_, "SELECT " + std::string(key.sequence) + ".NEXTVAL FROM DUAL");
    EXPECT_GT(next, highest);
  }
}

// One company is refused, and the failed attempt leaves no file behind. Two companies succeed,
// after which a second create on the same path throws and keeps the file. With replace set, three
// companies overwrite it and the summary reports 3.
TEST(DemoOptionsTest, RefusesTooFewCompaniesAndExistingFiles) {
  TempDatabase database;
  DemoOptions options = smallDemo();
  options.clients = 5;
  options.companies = 1;
  EXPECT_THROW(createDemo(database.path(), options), Error);
  EXPECT_FALSE(std::filesystem::exists(database.path()));

  options.companies = 2;
  createDemo(database.path(), options);
  EXPECT_THROW(createDemo(database.path(), options), Error) << "an existing file is kept";
  options.replace = true;
  options.companies = 3;
  const DemoSummary summary = createDemo(database.path(), options);
  EXPECT_EQ(summary.at("KORVA_FIS.EMPRESA"), 3);
}

}  // namespace
}  // namespace korva::erp::testing
