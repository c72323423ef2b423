// The list reads only the columns it shows and the record is read whole when it is opened: the user
// sees the same rows, and the opened record the same values, as when the list read every column of
// every row; and the opened record is the one stored now.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "erp/demo/demo.h"
#include "erp/server/server.h"
#include "parameters/parametros_columns.h"
#include "parameters/parametros_record.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/type_mapping.h"
#include "tests/support/demo_session.h"

namespace korva::parameters::testing {
namespace {

erp::DemoOptions demoOptions() {
  erp::DemoOptions options;
  options.companies = 12;
  options.clients = 20;
  options.seed = 3;
  return options;
}

class RegistroInteiroFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = korva::testing::DemoDatabase::freshCopy(demoOptions());
    lista_ = connect();
    registro_ = std::make_unique<db::Dataset>(*lista_);
    ParametrosRecord::configure(*registro_);
    registro_->open();
  }
  void TearDown() override {
    registro_.reset();
    lista_.reset();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }

  std::unique_ptr<db::Connection> connect() const {
    auto connection = std::make_unique<db::Connection>(erp::makeEngine());
    connection->setDatabase(path_.string());
    connection->setUser("DEMO");
    connection->setPassword("demo");
    connection->setTypeMappingRules(db::oracleSessionTypeRules());
    connection->open();
    return connection;
  }

  // The list as it was read before: every column of every row.
  std::unique_ptr<db::Dataset> listaCompleta() const {
    std::vector<std::string> lines;
    for (const auto& line : ParametrosRecord::recordSql()) {
      if (line.find(":CODIGO_EMPRESA") == std::string::npos) lines.push_back(line);
    }
    auto completa = std::make_unique<db::Dataset>(*lista_);
    completa->setSqlLines(std::move(lines));
    completa->open();
    ParametrosRecord::setDisplayFormats(*completa);
    return completa;
  }

  // Another workstation's change, committed.
  void outraEstacao(const std::string& sql) const {
    auto outra = connect();
    outra->startTransaction();
    outra->driverConnection().prepare(sql)->execute();
    outra->commit();
  }

  std::filesystem::path path_;
  std::unique_ptr<db::Connection> lista_;
  std::unique_ptr<db::Dataset> registro_;
};

// The list reads only what it shows; every other parameter column keeps the type and size the table
// gives it, so that a new record's fields are typed as when every column was listed.
TEST_F(RegistroInteiroFixture, TheListReadsWhatItShowsAndKeepsEveryColumnsType) {
  auto completa = listaCompleta();
  ASSERT_EQ(registro_->recordCount(), completa->recordCount());
  ASSERT_GT(registro_->recordCount(), 5);
  const auto columns = parametrosColumns();
  int typed = 0;
  for (const auto& column : columns) {
    const db::Field& listed = registro_->fieldByName(column.name);
    const db::Field& full = completa->fieldByName(column.name);
    if (column.isDerived() || full.kind() == db::ColumnKind::Unknown) continue;
    EXPECT_EQ(listed.kind(), full.kind()) << column.name;
    EXPECT_EQ(listed.type(), full.type()) << column.name;
    EXPECT_EQ(listed.size(), full.size()) << column.name;
    ++typed;
  }
  EXPECT_GT(typed, 300);
  for (completa->first(), registro_->first(); !completa->eof();
       completa->next(), registro_->next()) {
    const auto empresa = completa->fieldByName("CODIGO_EMPRESA").asInteger();
    for (const auto& column : columns) {
      const db::Field& listed = registro_->fieldByName(column.name);
      if (column.readInList()) {
        EXPECT_EQ(listed.value(), completa->fieldByName(column.name).value())
            << column.name << ", empresa " << empresa;
      } else if (column.nullReadsAs.empty()) {
        EXPECT_TRUE(listed.isNull()) << column.name << ", empresa " << empresa;
      }
    }
  }
}

// Every record of the demo, opened for a change as the editor opens it, column by column.
TEST_F(RegistroInteiroFixture, AnOpenedRecordHasEveryValueOfTheFullList) {
  auto completa = listaCompleta();
  int descriptions = 0;
  for (completa->first(); !completa->eof(); completa->next()) {
    const Value empresa = completa->fieldByName("CODIGO_EMPRESA").value();
    ASSERT_TRUE(registro_->locate("CODIGO_EMPRESA", empresa));
    registro_->edit();
    for (const auto& column : parametrosColumns()) {
      const db::Field& expected = completa->fieldByName(column.name);
      const db::Field& opened = registro_->fieldByName(column.name);
      EXPECT_EQ(opened.value(), expected.value())
          << column.name << ", empresa " << empresa.asText();
      EXPECT_EQ(opened.displayText(), expected.displayText()) << column.name;
      if (!expected.isNull()) {
        EXPECT_EQ(opened.type(), expected.type()) << column.name;
        if (column.isDerived()) ++descriptions;
      }
    }
    registro_->cancel();
    EXPECT_FALSE(registro_->updatesPending());  // closing it untouched asks nothing
  }
  EXPECT_GT(descriptions, 100);
}

TEST_F(RegistroInteiroFixture, AChangeOfAnotherWorkstationSinceTheListIsSeenWhenOpened) {
  ASSERT_TRUE(registro_->locate("CODIGO_EMPRESA", Value(1)));
  ASSERT_NE(registro_->fieldByName("PERCENTUAL_LIMITE_TROCA").asFloat(), 9.25);
  outraEstacao(
      "INSERT INTO korva_mat.almoxarifado (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) "
      "VALUES (9777, 1, 'Depósito novo')");
  outraEstacao(
      "UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = 9.25, "
      "ALMOXARIFADO_PADRAO = 9777 WHERE CODIGO_EMPRESA = 1");

  registro_->edit();
  EXPECT_EQ(registro_->fieldByName("PERCENTUAL_LIMITE_TROCA").asFloat(), 9.25);
  EXPECT_EQ(registro_->fieldByName("ALMOXARIFADO_PADRAO").asInteger(), 9777);
  EXPECT_EQ(registro_->fieldByName("DESCRICAO_ALMOXARIFADO").asText(), "Depósito novo");
  registro_->cancel();
  EXPECT_FALSE(registro_->updatesPending());

  // A save writes only what the user changed, over the other workstation's values.
  registro_->edit();
  registro_->fieldByName("BLOQUEIO_TABELA_PRECO").setValue(Value(1));
  registro_->post();
  lista_->startTransaction();
  registro_->applyUpdates();
  lista_->commit();
  registro_->commitUpdates();
  auto outra = connect();
  auto lido = outra->driverConnection().prepare(
      "SELECT PERCENTUAL_LIMITE_TROCA, BLOQUEIO_TABELA_PRECO FROM korva_ven.parametros "
      "WHERE CODIGO_EMPRESA = 1");
  ASSERT_TRUE(lido->next());
  EXPECT_EQ(lido->column(0).asFloat(), 9.25);
  EXPECT_EQ(lido->column(1).asInteger(), 1);
}

TEST_F(RegistroInteiroFixture, WhatTheUserTypedIsNeverReadOver) {
  ASSERT_TRUE(registro_->locate("CODIGO_EMPRESA", Value(1)));
  registro_->edit();
  registro_->fieldByName("PERCENTUAL_LIMITE_TROCA").setValue(Value(3.5));
  registro_->post();  // kept in the change log: a save that failed keeps it there too
  outraEstacao(
      "UPDATE korva_ven.parametros SET PERCENTUAL_LIMITE_TROCA = 9.25 "
      "WHERE CODIGO_EMPRESA = 1");
  registro_->edit();
  EXPECT_EQ(registro_->fieldByName("PERCENTUAL_LIMITE_TROCA").asFloat(), 3.5);
  registro_->cancel();
  registro_->cancelUpdates();
}

// Deleted elsewhere: the record opens as listed, and its save says it is gone.
TEST_F(RegistroInteiroFixture, ARecordDeletedElsewhereOpensAsListed) {
  ASSERT_TRUE(registro_->locate("CODIGO_EMPRESA", Value(1)));
  const Value nome = registro_->fieldByName("RAZAO_SOCIAL").value();
  outraEstacao("DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1");
  EXPECT_FALSE(ParametrosRecord::readWholeRecord(*registro_));
  registro_->edit();
  EXPECT_EQ(registro_->fieldByName("RAZAO_SOCIAL").value(), nome);
  registro_->fieldByName("BLOQUEIO_TABELA_PRECO").setValue(Value(1));
  registro_->post();
  lista_->startTransaction();
  EXPECT_THROW(registro_->applyUpdates(), DatabaseError);
  lista_->rollback();
  registro_->cancelUpdates();
}

}  // namespace
}  // namespace korva::parameters::testing
