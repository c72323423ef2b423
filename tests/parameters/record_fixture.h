#pragma once

// A small ERP database in memory for the parameter record: the schema, a few companies, the
// session user DEMO with its permitted companies, and parameter rows that show each rule of the
// list.
//
// Companies 1..8 exist; DEMO may see 1, 2, 3, 5, 6, 7 and 8. Company 1 has 2 and 6 as branches.
// Parameter rows:
//   1  account 1000 of its own company
//   2  account 1000 of company 1, which has it as a branch
//   3  account 2000, which exists only in company 4: not listed
//   4  a company DEMO may not see: not listed
//   5  no account (null)
//   6  account 3000, which exists in company 6 and in company 1: listed once
//   7  account 0 (none)
//   9  a company that does not exist: not listed
// Company 8 has no parameter row (a new record can be made for it).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "erp/schema.h"
#include "erp/server/server.h"
#include "parameters/parametros_record.h"
#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/type_mapping.h"

namespace korva::parameters::testing {

using Binds = std::vector<std::pair<std::string, Value>>;

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = std::make_unique<db::Connection>(erp::makeEngine());
    connection_->setDatabase(":memory:");
    connection_->setUser("demo");
    connection_->setTypeMappingRules(db::oracleSessionTypeRules());
    connection_->open();
    erp::createSchema(connection_->driverConnection());

    for (int company = 1; company <= 8; ++company) {
      exec("INSERT INTO korva_fis.empresa (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:c, :r)",
           {{"c", Value(company)}, {"r", Value("Empresa " + std::to_string(company) + " Ltda")}});
    }
    for (int company : {1, 2, 3, 5, 6, 7, 8, 9}) {
      exec("INSERT INTO korva.usuario_empresa (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', :c)",
           {{"c", Value(company)}});
    }
    for (int branch : {2, 6}) {
      exec("INSERT INTO korva_fis.filial (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, :b)",
           {{"b", Value(branch)}});
    }
    const struct {
      int key, company, account;
      const char* description;
    } accounts[] = {{10, 1, 1000, "Fretes a pagar - matriz"},
                    {11, 4, 2000, "Fretes a pagar - empresa 4"},
                    {12, 6, 3000, "Fretes a pagar - filial 6"},
                    {13, 1, 3000, "Fretes diversos - matriz"}};
    for (const auto& a : accounts) {
      exec(
          "INSERT INTO korva_fis.conta_contabil (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
          "DESCRICAO) VALUES (:k, :c, :a, :d)",
          {{"k", Value(a.key)},
           {"c", Value(a.company)},
           {"a", Value(a.account)},
           {"d", Value(a.description)}});
    }
    const struct {
      int company;
      Value account;
    } rows[] = {{5, Value()}, {1, Value(1000)}, {2, Value(1000)}, {3, Value(2000)},
                {4, Value()}, {6, Value(3000)}, {7, Value(0)},    {9, Value()}};
    for (const auto& row : rows) {
      exec(
          "INSERT INTO korva_ven.parametros (CODIGO_EMPRESA, MULTICTE_CONTA_CONTABIL) "
          "VALUES (:c, :a)",
          {{"c", Value(row.company)}, {"a", row.account}});
    }
  }

  std::int64_t exec(const std::string& sql, const Binds& binds = {}) {
    auto statement = connection_->driverConnection().prepare(sql);
    for (const auto& [name, value] : binds) statement->bind(name, value);
    return statement->execute();
  }

  // First column of the first row; Null without a row.
  Value scalar(const std::string& sql, const Binds& binds = {}) {
    auto statement = connection_->driverConnection().prepare(sql);
    for (const auto& [name, value] : binds) statement->bind(name, value);
    return statement->next() ? statement->column(0) : Value();
  }

  Value stored(const std::string& column, int company) {
    return scalar("SELECT " + column + " FROM korva_ven.parametros WHERE CODIGO_EMPRESA = :c",
                  {{"c", Value(company)}});
  }

  // The record, configured and open.
  std::unique_ptr<db::Dataset> openRecord() {
    auto dataset = std::make_unique<db::Dataset>(*connection_);
    ParametrosRecord::configure(*dataset);
    dataset->open();
    return dataset;
  }

  // Moves to the company's row and reads it whole, as opening it does; fails the test when it
  // is not listed.
  static void moveTo(db::Dataset& dataset, int company) {
    ASSERT_TRUE(dataset.locate("CODIGO_EMPRESA", Value(company))) << "empresa " << company;
    if (dataset.state() == db::DatasetState::Browse) ParametrosRecord::readWholeRecord(dataset);
  }

  std::unique_ptr<db::Connection> connection_;
};

}  // namespace korva::parameters::testing
