/*
 * Checks the parameter record against the small in-memory database that RecordTest builds. It
 * covers which companies are listed, which columns are read and under which names, and how each
 * column is flagged for writing. It also covers display formats, joined and computed columns, the
 * defaults of a new row, and what a save stores. Each test opens the record with openRecord, then
 * uses moveTo to go to a company, which also reads the whole row. Saving tests run post,
 * startTransaction, applyUpdates, commit and commitUpdates in that order, then read the table back
 * through stored or scalar on the same connection. parametrosColumns is the reference for column
 * names, order and sources.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "parameters/parametros_columns.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "tests/parameters/record_fixture.h"

namespace korva::parameters::testing {
namespace {

using db::ProviderFlag;
using db::ProviderFlags;

// Collects the company codes in the dataset's own order, so callers can check ordering as well as
// membership; the cursor is left at eof, and an empty dataset gives an empty vector.
std::vector<std::int64_t> listedCompanies(db::Dataset& dataset) {
  std::vector<std::int64_t> codes;
  for (dataset.first(); !dataset.eof(); dataset.next()) {
    codes.push_back(dataset.fieldByName("CODIGO_EMPRESA").asInteger());
  }
  return codes;
}

// --- rows that are listed ---

TEST_F(RecordTest, ListsThePermittedCompaniesWithAnAdmittedAccountInCodeOrder) {
  // Row 5 (null account) and row 7 (account 0) are listed, so a row without an account is
  // admitted.
  auto record = openRecord();
  // Not listed: 3 (account of another company only), 4 (not permitted), 9 (no company).
  EXPECT_EQ(listedCompanies(*record), (std::vector<std::int64_t>{1, 2, 5, 6, 7}));
}

TEST_F(RecordTest, AUserWhoMayNotSeeACompanyDoesNotListIt) {
  // Company 2 stays listed although its account 1000 exists only in company 1, which the user may
  // no longer see.
  exec("DELETE FROM korva.usuario_empresa WHERE CODIGO_EMPRESA IN (1, 6)");
  auto record = openRecord();
  EXPECT_EQ(listedCompanies(*record), (std::vector<std::int64_t>{2, 5, 7}));
}

// Account 3000 exists in company 6 and in company 1, so row 6 must pick between two descriptions;
// row 5 has a null account and reads as empty text.
TEST_F(RecordTest, TheMultiCteAccountDescriptionIsTheOneOfTheAdmittedCompany) {
  auto record = openRecord();
  const struct {
    int company;
    const char* description;
  } cases[] = {{1, "Fretes a pagar - matriz"},
               {2, "Fretes a pagar - matriz"},    // the head office's account
               {6, "Fretes a pagar - filial 6"},  // its own before the head office's
               {5, ""}};
  for (const auto& c : cases) {
    moveTo(*record, c.company);
    EXPECT_EQ(record->fieldByName("DESCR_CONTA_CONTABIL_MC").asText(), c.description)
        << "empresa " << c.company;
  }
  // Moving again re-reads row 2 after the loop left the record on company 5.
  moveTo(*record, 2);
  EXPECT_EQ(record->fieldByName("RAZAO_SOCIAL").asText(), "Empresa 2 Ltda");
}

// --- the statement against the table ---

TEST_F(RecordTest, EveryTableColumnIsReadAndEveryParameterColumnIsATableColumn) {
  db::Query table(*connection_);
  // The always-false condition returns no rows but still yields the table's column list.
  table.setSql("SELECT * FROM korva_ven.parametros WHERE 1 = 0");
  table.open();
  // The return-blocking note has a query of its own.
  const std::set<std::string> notInRecord = {"OBSERVACAO"};
  std::set<std::string> tableColumns;
  // Checks both directions: each table column except the note has a Parameter column in the
  // record, and each Parameter column's source names a table column.
  for (const auto& field : table.fields()) {
    tableColumns.insert(field->name());
    if (notInRecord.count(field->name())) continue;
    const RecordColumn* column = findParametrosColumn(field->name());
    ASSERT_NE(column, nullptr) << field->name() << " falta no registro";
    EXPECT_EQ(column->source, ColumnSource::Parameter) << field->name();
  }
  for (const auto& column : parametrosColumns()) {
    if (column.source == ColumnSource::Parameter) {
      // This compares the source, not the name, because PERMISSAO_ESTACAO_EXPEDICAO_1 is a second
      // field read from PERMISSAO_ESTACAO_EXPEDICAO.
      EXPECT_TRUE(tableColumns.count(std::string(column.from))) << column.name;
    }
  }
}

TEST_F(RecordTest, TheDatasetHasEveryColumnOfTheTableUnderItsName) {
  auto record = openRecord();
  const auto columns = parametrosColumns();
  EXPECT_EQ(columns.size(), 704u);
  // This is an ASSERT so that a shorter dataset stops the test before the loop indexes past its
  // fields; the loop then shows field order follows parametrosColumns.
  ASSERT_EQ(record->fieldCount(), static_cast<int>(columns.size()));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(record->field(static_cast<int>(i)).name(), columns[i].name) << i;
  }
  // The second copy is read from the same table column.
  EXPECT_EQ(record->fieldByName("PERMISSAO_ESTACAO_EXPEDICAO_1").origin(),
            "PERMISSAO_ESTACAO_EXPEDICAO");
}

// --- after open ---

TEST_F(RecordTest, WriteFlagsKeyTheRowByCompanyAndKeepReadColumnsOutOfTheWrites) {
  // Three cases: the company code carries every flag, so it keys the row; joined, computed and
  // duplicate columns carry none, so they are never written; every other parameter is updated but
  // left out of the WHERE clause.
  auto record = openRecord();
  const std::set<std::string> notWrittenParameters = {"PERMISSAO_ESTACAO_EXPEDICAO_1"};
  for (const auto& column : parametrosColumns()) {
    const db::Field& field = record->fieldByName(column.name);
    const std::string name(column.name);
    // No field is required, not even the key, so posting never fails on an empty field.
    EXPECT_FALSE(field.required()) << name;
    if (name == "CODIGO_EMPRESA") {
      EXPECT_EQ(field.providerFlags(), ProviderFlags::all());
    } else if (column.source != ColumnSource::Parameter || notWrittenParameters.count(name)) {
      EXPECT_TRUE(field.providerFlags().empty()) << name;
    } else {
      EXPECT_TRUE(field.inUpdate()) << name;
      EXPECT_FALSE(field.inWhere()) << name;
    }
  }
}

TEST_F(RecordTest, DisplayFormatsShowMoneyWeightsAndPercentages) {
  // Company 1 gets one value per format kind: money, weight with decimals, whole weight and
  // percentage.
  exec(
      "UPDATE korva_ven.parametros SET VALOR_MINIMO_BOLETO = 1234.5, PESO_MEDIO_GANCHO = 12.5, "
      "PESO_MINIMO_BALANCAO = 1500, PERCENTUAL_LIMITE_TROCA = 7.5 WHERE CODIGO_EMPRESA = 1");
  auto record = openRecord();
  moveTo(*record, 1);
  const struct {
    const char* column;
    const char* text;
  } cases[] = {{"VALOR_MINIMO_BOLETO", "R$1.234,50"},
               {"PESO_MEDIO_GANCHO", "12,500"},
               {"PESO_MINIMO_BALANCAO", "1.500"},
               {"PERCENTUAL_LIMITE_TROCA", "7,50"}};
  // Brazilian formatting: 1234.5 shows as R$1.234,50 with a dot for thousands; 12.5 shows with
  // three decimals; 1500 with none; 7.5 with two.
  for (const auto& c : cases) {
    EXPECT_EQ(record->fieldByName(c.column).displayText(), c.text) << c.column;
  }
}

// --- joined and computed columns ---

TEST_F(RecordTest, AWarehouseWhoseCompanyHasNoLinkSaysSo) {
  // Unit 1 links company 1 to LNK_1; unit 2 gives company 2 a null link, and company 3 has no unit
  // at all.
  exec("INSERT INTO korva.unidade (CODIGO_UNIDADE, CODIGO_EMPRESA, DBLINK) VALUES (1, 1, 'LNK_1')");
  exec("INSERT INTO korva.unidade (CODIGO_UNIDADE, CODIGO_EMPRESA, DBLINK) VALUES (2, 2, NULL)");
  exec(
      "INSERT INTO korva_mat.almoxarifado (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) "
      "VALUES (101, 1, 'Central'), (102, 2, 'Filial'), (103, 3, 'Sem unidade')");
  // The slots cover one warehouse for each outcome: a linked company (101), an unlinked unit
  // (102), no unit (103) and a missing warehouse (999); slot 3 is left null.
  exec(
      "UPDATE korva_ven.parametros SET ALMOXARIFADO_PRODUTO_1 = 101, ALMOXARIFADO_PRODUTO_2 = "
      "102, ALMOXARIFADO_PRODUTO_9 = 103, ALMOXARIFADO_PRODUTO_10 = 999 WHERE CODIGO_EMPRESA = 1");
  auto record = openRecord();
  moveTo(*record, 1);
  const struct {
    const char* column;
    Value expected;
  } cases[] = {
      {"DESCRICAO_DBLINK01", Value("LNK_1")},
      {"DESCRICAO_DBLINK02", Value("DBLink não cadastrado!")},  // a unit without a link
      {"DESCRICAO_DBLINK09", Value("DBLink não cadastrado!")},  // no unit for the company
      {"DESCRICAO_DBLINK10", Value("DBLink não cadastrado!")},  // no such warehouse
      {"DESCRICAO_DBLINK03", Value()},                          // no warehouse set
      {"DESCRICAO_ALMOX_PRODUTO_01", Value("Central")},
      {"CODIGO_ALMOX_PRODUTO_02", Value(102)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(record->fieldByName(c.column).value(), c.expected) << c.column;
  }
}

TEST_F(RecordTest, ComputedColumnsAndNullsReadAsValues) {
  // Hours are fractions of a day: 0.25 is 06:00, and 0.75 + 1/1440 is 18:00 plus one minute,
  // 18:01.
  exec(
      "UPDATE korva_ven.parametros SET HORA_NOTIFICACAO_LEMBRETE_TIT = 0.25, "
      "HR_EXECUCAO_MAIOR_EXPOSICAO = 0.75 + 1.0 / 1440, ID_AUTO_TEXTO_LIBERACAO_PRECO = 4 "
      "WHERE CODIGO_EMPRESA = 1");
  auto record = openRecord();
  moveTo(*record, 1);
  EXPECT_EQ(record->fieldByName("DESC_HORA_NOTIF_LEMBRETE_TIT").asText(), "06:00");
  EXPECT_EQ(record->fieldByName("DESC_HR_EXECUCAO_MEC").asText(), "18:01");
  EXPECT_TRUE(record->fieldByName("DESC_HR_EXECUCAO_CANCEL_PED").isNull());
  // The flag is derived from the text id, so it is 1 where company 1 has id 4 and 0 where company
  // 2 has none.
  EXPECT_EQ(record->fieldByName("UTILIZA_NOTIFICACAO_LIB_PRECO").asInteger(), 1);
  moveTo(*record, 2);
  EXPECT_EQ(record->fieldByName("UTILIZA_NOTIFICACAO_LIB_PRECO").asInteger(), 0);
  // Null in the table, read as a value.
  EXPECT_EQ(record->fieldByName("OBRIGA_INF_HORARIO_RECEBIMENTO").value(), Value(0));
  EXPECT_EQ(record->fieldByName("TIPO_VALIDACAO_DATA_ENTREGA").value(), Value("R"));
  EXPECT_EQ(record->fieldByName("TIPO_DIAS_MAXIMO_ENTREGA").value(), Value("C"));
  EXPECT_EQ(record->fieldByName("SEPARACAO_PRODUTOS_POR_LOTE").value(), Value(0));
}

TEST_F(RecordTest, JobRunsAreDatesOfTheJobCatalogue) {
  // The job's run times are stored as day-number date values and must come back as dates, not
  // plain numbers.
  const DateTime last(46000.25), next(46001.25);
  exec(
      "INSERT INTO DBA_JOBS (JOB, LAST_DATE, NEXT_DATE, INTERVAL, WHAT) "
      "VALUES (77, :l, :n, 'TRUNC(SYSDATE) + 1', 'null;')",
      {{"l", Value(last)}, {"n", Value(next)}});
  exec("UPDATE korva_ven.parametros SET NUMERO_JOB_INADIMPLENCIA = 77 WHERE CODIGO_EMPRESA = 1");
  auto record = openRecord();
  moveTo(*record, 1);
  EXPECT_TRUE(db::isDateType(record->fieldByName("DESC_ULTIMA_EXEC_INADIMPLE").type()));
  EXPECT_EQ(record->fieldByName("DESC_ULTIMA_EXEC_INADIMPLE").value(), Value(last));
  EXPECT_EQ(record->fieldByName("DESC_PROXIMA_EXEC_INADIMPLE").value(), Value(next));
  // The inactivity job number is not set, so its run time reads as null.
  EXPECT_TRUE(record->fieldByName("DESC_PROXIMA_EXEC_INATIVIDADE").isNull());
  moveTo(*record, 2);
  EXPECT_TRUE(record->fieldByName("DESC_ULTIMA_EXEC_INADIMPLE").isNull());
}

// --- writing ---

TEST_F(RecordTest, ChangesToReadColumnsNeverReachTheDatabase) {
  exec(
      "INSERT INTO korva_mat.almoxarifado (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) "
      "VALUES (101, 1, 'Central')");
  exec(
      "UPDATE korva_ven.parametros SET ALMOXARIFADO_PADRAO = 101, PERMISSAO_ESTACAO_EXPEDICAO = 0 "
      "WHERE CODIGO_EMPRESA = 1");
  auto record = openRecord();
  moveTo(*record, 1);
  record->edit();
  // Each of these edits targets a joined, computed or duplicate field, which carries no write
  // flags.
  record->fieldByName("DESCRICAO_ALMOXARIFADO").setValue(Value("Outro nome"));
  record->fieldByName("RAZAO_SOCIAL").setValue(Value("Outra razão"));
  record->fieldByName("DESC_HORA_NOTIF_LEMBRETE_TIT").setValue(Value("09:00"));
  record->fieldByName("DESCR_CONTA_CONTABIL_MC").setValue(Value("Outra conta"));
  // The copy is set to 0 while its source is set to 1 below; the stored 1 shows that only the
  // source column is written.
  record->fieldByName("PERMISSAO_ESTACAO_EXPEDICAO_1").setValue(Value(0));
  // Parameter columns are written, the column read twice only once.
  record->fieldByName("SEPARACAO_PRODUTOS_POR_LOTE").setValue(Value(2));
  record->fieldByName("PERCENTUAL_LIMITE_TROCA").setValue(Value(7.5));
  record->fieldByName("PERMISSAO_ESTACAO_EXPEDICAO").setValue(Value(1));
  record->post();
  connection_->startTransaction();
  record->applyUpdates();
  connection_->commit();
  record->commitUpdates();

  EXPECT_EQ(stored("PERCENTUAL_LIMITE_TROCA", 1), Value(7.5));
  EXPECT_EQ(stored("PERMISSAO_ESTACAO_EXPEDICAO", 1).asInteger(), 1);
  // The separation by lot is a parameter like any other: the user's choice is stored.
  EXPECT_EQ(stored("SEPARACAO_PRODUTOS_POR_LOTE", 1).asInteger(), 2);
  // The joined warehouse and company tables keep their names, so edited join fields never produce
  // writes to other tables.
  EXPECT_EQ(scalar("SELECT NOME FROM korva_mat.almoxarifado WHERE CODIGO_ALMOXARIFADO = 101"),
            Value("Central"));
  EXPECT_EQ(scalar("SELECT RAZAO_SOCIAL FROM korva_fis.empresa WHERE CODIGO_EMPRESA = 1"),
            Value("Empresa 1 Ltda"));
  // A null that the record reads as a value and the user left alone stays null.
  EXPECT_TRUE(stored("OBRIGA_INF_HORARIO_RECEBIMENTO", 1).isNull());
}

TEST_F(RecordTest, ANewRowHasTheDefaultsOfANewRecord) {
  auto record = openRecord();
  // A new row fills its defaults at insert, before any value is typed.
  record->insert();
  const struct {
    const char* column;
    Value expected;
  } cases[] = {
      {"PESO_MINIMO_EXPEDICAO", Value(60)},
      {"PESO_MAXIMO_EXPEDICAO", Value(40)},
      {"PESO_LIMITE_EXPEDICAO", Value(100)},
      {"IDENTIFICACAO_AMBIENTE_NFE", Value(1)},
      {"IDENTIFICACAO_AMBIENTE_CTE", Value(2)},
      {"HORA_NOTIFICACAO_LEMBRETE_TIT", Value(0.25)},
      {"HR_EXECUCAO_JOB_CANCEL_PEDIDO", Value(0.25)},
      {"TARA_RECEPCAO", Value("B")},
      {"IMPRIME_ETQ_CLIENTE_EXPEDICAO", Value("N")},
      {"TIPO_MONITORAMENTO", Value("DRI")},
      {"ESPECIE_NOTA_FRETE", Value("CTRC")},
      {"VALIDAR_GRUPO_ICMS_PEDIDO", Value(1)},
      {"SEPARACAO_PRODUTOS_POR_LOTE", Value(0)},
      {"RETENCAO_ICMS_FRETE_ALIQUOTA", Value()},
      {"RETENCAO_ICMS_FRETE_CFOP", Value()},
      {"CODIGO_EMPRESA", Value()},
      {"DIAS_DATA_ROMANEIO", Value()},
  };
  for (const auto& c : cases) {
    const db::Field& field = record->fieldByName(c.column);
    // Null cases check for null, text cases compare as text, and numbers compare as floats, so an
    // integer default matches a float field.
    if (c.expected.isNull()) {
      EXPECT_TRUE(field.isNull()) << c.column;
    } else if (c.expected.type() == ValueType::Text) {
      EXPECT_EQ(field.asText(), c.expected.asText()) << c.column;
    } else {
      EXPECT_DOUBLE_EQ(field.asFloat(), c.expected.asFloat()) << c.column;
    }
  }
  // The program assigns it the text "0".
  EXPECT_EQ(record->fieldByName("EXIBIR_PEDIDO_NOTA_AVULSA").asText(), "0");
}

TEST_F(RecordTest, ANewRecordIsStoredWithItsDefaultsAndListed) {
  auto record = openRecord();
  record->insert();
  // Company 8 exists and is permitted but has no parameter row yet.
  record->fieldByName("CODIGO_EMPRESA").setValue(Value(8));
  record->post();
  connection_->startTransaction();
  record->applyUpdates();
  connection_->commit();
  record->commitUpdates();

  EXPECT_EQ(stored("PESO_MINIMO_EXPEDICAO", 8).asFloat(), 60);
  EXPECT_EQ(stored("IDENTIFICACAO_AMBIENTE_CTE", 8).asInteger(), 2);
  EXPECT_EQ(stored("EXIBIR_PEDIDO_NOTA_AVULSA", 8).asInteger(), 0);
  // CONDICAO_DESCONTO is not among the in-memory defaults checked above, yet it is stored as D.
  EXPECT_EQ(stored("CONDICAO_DESCONTO", 8), Value("D"));
  EXPECT_EQ(stored("HORA_NOTIFICACAO_LEMBRETE_TIT", 8).asFloat(), 0.25);
  EXPECT_EQ(stored("SEPARACAO_PRODUTOS_POR_LOTE", 8), Value(0));

  // After reopening, the new row appears in code order and joins the company name like any listed
  // row.
  record->reopen();
  EXPECT_EQ(listedCompanies(*record), (std::vector<std::int64_t>{1, 2, 5, 6, 7, 8}));
  moveTo(*record, 8);
  EXPECT_EQ(record->fieldByName("RAZAO_SOCIAL").asText(), "Empresa 8 Ltda");
}

TEST_F(RecordTest, AChangedRowIsFoundByItsCompanyAlone) {
  auto record = openRecord();
  moveTo(*record, 2);
  // Another workstation changes other columns meanwhile: the row is still found and only the
  // column the user changed is written.
  exec("UPDATE korva_ven.parametros SET TIPO_EXPEDICAO = 'B' WHERE CODIGO_EMPRESA = 2");
  record->edit();
  record->fieldByName("DIAS_MAXIMO_ENTREGA").setValue(Value(12));
  record->post();
  connection_->startTransaction();
  record->applyUpdates();
  connection_->commit();
  EXPECT_EQ(stored("DIAS_MAXIMO_ENTREGA", 2).asInteger(), 12);
  EXPECT_EQ(stored("TIPO_EXPEDICAO", 2), Value("B"));
}

}  // namespace
}  // namespace korva::parameters::testing
