// The record on the demo database: realistic rows in every table that the record reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "erp/demo/demo.h"
#include "erp/server/server.h"
#include "parameters/parametros_columns.h"
#include "parameters/parametros_record.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/type_mapping.h"

namespace korva::parameters::testing {
namespace {

class DemoRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    options_.companies = 12;
    options_.clients = 20;
    options_.seed = 3;
    options_.replace = true;
    path_ = std::filesystem::temp_directory_path() /
            ("korva-parameters-demo-" + std::to_string(::getpid()) + ".db");
    erp::createDemo(path_.string(), options_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix, ignored);
    }
  }

  void SetUp() override {
    connection_ = std::make_unique<db::Connection>(erp::makeEngine());
    connection_->setDatabase(path_.string());
    connection_->setUser("DEMO");
    connection_->setPassword("demo");
    connection_->setTypeMappingRules(db::oracleSessionTypeRules());
    connection_->open();
    record_ = std::make_unique<db::Dataset>(*connection_);
    ParametrosRecord::configure(*record_);
    record_->open();
  }

  static inline erp::DemoOptions options_;
  static inline std::filesystem::path path_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Dataset> record_;
};

TEST_F(DemoRecordTest, ListsEveryDemoCompanyThatHasARecordInCodeOrder) {
  std::vector<std::int64_t> expected, listed;
  for (int company = 1; company <= options_.companies; ++company) {
    if (erp::demoCompanyHasParameters(company, options_)) expected.push_back(company);
  }
  for (record_->first(); !record_->eof(); record_->next()) {
    listed.push_back(record_->fieldByName("CODIGO_EMPRESA").asInteger());
  }
  EXPECT_EQ(listed, expected);
}

// A lookup on the wrong key or table still runs, but finds nothing: every code the demo sets
// must find its description.
TEST_F(DemoRecordTest, EveryCodeThatIsSetFindsItsDescription) {
  int checked = 0;
  for (record_->first(); !record_->eof(); record_->next()) {
    const auto company = record_->fieldByName("CODIGO_EMPRESA").asInteger();
    // The list reads descriptions for none of its rows: the record is read whole when opened.
    ASSERT_TRUE(ParametrosRecord::readWholeRecord(*record_)) << "empresa " << company;
    for (const auto& column : parametrosColumns()) {
      const bool looksUp = column.reading == Reading::Lookup || column.reading == Reading::DbLink ||
                           column.reading == Reading::TimeText;
      if (!looksUp || record_->fieldByName(column.from).isNull()) continue;
      EXPECT_FALSE(record_->fieldByName(column.name).isNull())
          << column.name << " de " << column.from << ", empresa " << company;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// The freight categories are entry categories (the CT-e of the freight enters as a purchase):
// their descriptions come from the entry categories, not from the order categories that share
// the same numbers.
TEST_F(DemoRecordTest, FreightCategoriesShowTheEntryCategoryDescriptions) {
  ASSERT_FALSE(record_->isEmpty());
  ASSERT_TRUE(ParametrosRecord::readWholeRecord(*record_));
  EXPECT_EQ(record_->fieldByName("CATEGORIA_FRETE_VENDA").asInteger(), 3);
  EXPECT_EQ(record_->fieldByName("DESC_CATEGORIA_FRETE_VENDA").asText(),
            "Frete sobre Vendas - CT-e");
  EXPECT_EQ(record_->fieldByName("CATEGORIA_FRETE_TRANSFERENCIA").asInteger(), 4);
  EXPECT_EQ(record_->fieldByName("DESC_CATEGORIA_FRETE_TRANSF").asText(),
            "Frete sobre Transferências - CT-e");
}

}  // namespace
}  // namespace korva::parameters::testing
