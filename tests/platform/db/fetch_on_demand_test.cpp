// Fetching on demand: a query with a packet size fetches its first packet on open and the rest
// as navigation reaches past them, counts the whole result without fetching it, and types an
// expression column as if it had seen every row.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::db {
namespace {

constexpr int kRows = 10;
constexpr int kPacket = 3;

class FetchOnDemandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korva-fetch-on-demand-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    conn = std::make_unique<Connection>(std::make_shared<sqlite::SqliteDriver>());
    conn->setDatabase((dir_ / "erp.db").string());
    conn->setUser("teste");
    conn->setTypeMappingRules(oracleSessionTypeRules());
    conn->open();
    conn->executeDirect(
        "CREATE TABLE \"KORVA_VEN.ITEM\" (ID NUMBER(4) PRIMARY KEY, NOME VARCHAR2(20))");
    for (int id = 1; id <= kRows; ++id) {
      conn->executeDirect("INSERT INTO korva_ven.item (id, nome) VALUES (" + std::to_string(id) +
                          ", 'ITEM " + std::to_string(id) + "')");
    }
    ds = std::make_unique<Dataset>(*conn);
    ds->setPacketRecords(kPacket);
  }
  void TearDown() override {
    ds.reset();
    conn.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  int currentId() const { return static_cast<int>(ds->fieldByName("ID").asInteger()); }

  std::filesystem::path dir_;
  std::unique_ptr<Connection> conn;
  std::unique_ptr<Dataset> ds;
};

TEST_F(FetchOnDemandTest, OpenFetchesOnePacketAndNavigationFetchesTheRest) {
  ds->setSql("SELECT id, nome FROM korva_ven.item ORDER BY id");
  ds->open();
  EXPECT_EQ(ds->fetchedCount(), kPacket);
  EXPECT_FALSE(ds->allFetched());

  // Counting asks the engine, it does not fetch.
  EXPECT_EQ(ds->recordCount(), kRows);
  EXPECT_EQ(ds->fetchedCount(), kPacket);

  for (int i = 0; i < kPacket; ++i) ds->next();
  EXPECT_EQ(currentId(), kPacket + 1);
  EXPECT_EQ(ds->fetchedCount(), 2 * kPacket);
  EXPECT_EQ(ds->recordCount(), kRows);

  ds->last();
  EXPECT_EQ(currentId(), kRows);
  EXPECT_EQ(ds->recNo(), kRows);
  EXPECT_TRUE(ds->eof());
  EXPECT_TRUE(ds->allFetched());
  EXPECT_EQ(ds->recordCount(), kRows);

  // Every row once, in order.
  int expected = 1;
  for (ds->first(); !ds->eof(); ds->next()) EXPECT_EQ(currentId(), expected++);
  EXPECT_EQ(expected, kRows + 1);
}

TEST_F(FetchOnDemandTest, EveryWayOfReachingARowBeyondThePacketFindsIt) {
  ds->setSql("SELECT id, nome FROM korva_ven.item ORDER BY id");
  const struct {
    const char* name;
    std::function<void()> reach;
    int id;
  } cases[] = {
      {"setRecNo", [&] { ds->setRecNo(8); }, 8},
      {"moveBy", [&] { ds->moveBy(6); }, 7},
      {"moveBy past the end", [&] { ds->moveBy(50); }, kRows},
      {"locate", [&] { ASSERT_TRUE(ds->locate("NOME", Value("ITEM 9"))); }, 9},
      {"append goes after the last row",
       [&] {
         ds->append();
         EXPECT_EQ(ds->recNo(), kRows + 1);
         ds->cancel();
       },
       kRows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ds->close();
    ds->open();
    c.reach();
    EXPECT_EQ(currentId(), c.id);
  }
  ds->close();
  ds->open();
  EXPECT_TRUE(ds->fetchThrough(kRows - 1));
  EXPECT_FALSE(ds->fetchThrough(kRows));
  EXPECT_TRUE(ds->allFetched());
}

TEST_F(FetchOnDemandTest, ReopeningStartsAfreshWithTheCurrentParameters) {
  ds->setSql("SELECT id FROM korva_ven.item WHERE id > :MINIMO ORDER BY id");
  ds->paramByName("MINIMO") = Value(2);
  ds->open();
  EXPECT_EQ(ds->recordCount(), kRows - 2);
  ds->next();
  ds->next();
  ds->next();  // a second packet is being read when the query closes
  ds->close();

  ds->paramByName("MINIMO") = Value(kRows - 2);
  ds->open();
  EXPECT_EQ(currentId(), kRows - 1);  // not a row left over from the earlier opening
  EXPECT_TRUE(ds->allFetched());      // two rows: fewer than a packet
  EXPECT_EQ(ds->recordCount(), 2);
}

TEST_F(FetchOnDemandTest, AnExpressionWidensWhenALaterPacketNeedsIt) {
  // Whole numbers in the first packet, fractions after it.
  ds->setSql(
      "SELECT id, CASE WHEN id <= 3 THEN id ELSE id + 0.5 END valor FROM korva_ven.item "
      "ORDER BY id");
  ds->open();
  EXPECT_EQ(ds->fieldByName("VALOR").type(), FieldType::Int64);
  ds->last();
  EXPECT_EQ(ds->fieldByName("VALOR").type(), FieldType::Float);
  EXPECT_DOUBLE_EQ(ds->fieldByName("VALOR").asFloat(), kRows + 0.5);
  ds->first();
  EXPECT_DOUBLE_EQ(ds->fieldByName("VALOR").asFloat(), 1.0);
}

TEST_F(FetchOnDemandTest, WithoutAPacketSizeOpenFetchesEveryRow) {
  ds->setPacketRecords(0);
  ds->setSql("SELECT id FROM korva_ven.item");
  ds->open();
  EXPECT_EQ(ds->fetchedCount(), kRows);
  EXPECT_TRUE(ds->allFetched());
  EXPECT_EQ(ds->recordCount(), kRows);
}

}  // namespace
}  // namespace korva::db
