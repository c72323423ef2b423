// A dataset that listed few columns of many rows reads one record whole: the fresh values go
// into the current record as stored ones, never over a change of the user.

#include <gtest/gtest.h>

#include <memory>

#include "fake_driver.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

namespace korva::db {
namespace {

using testing::column;
using testing::number;
using testing::text;

constexpr const char* kList = "SELECT LIST";
constexpr const char* kRecord = "SELECT RECORD";

class ReplaceCurrentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.setTypeMappingRules(oracleSessionTypeRules());
    conn.open();
    // The list reads the description as a null placeholder; the record reads it.
    auto& list = driver->db->results[kList];
    list.columns = {number("CODIGO", 4, 0), text("NOME"), column("DESCRICAO", ColumnKind::Unknown),
                    column("QUANTIDADE", ColumnKind::Unknown)};
    list.rows = {{Value(1), Value("Alfa"), Value(), Value(3)},
                 {Value(2), Value("Beta"), Value(), Value()}};
    auto& record = driver->db->results[kRecord];
    record.columns = list.columns;
    record.rows = {{Value(2), Value("Beta nova"), Value(7), Value(4.5)}};

    ds.setSql(kList);
    ds.setCachedUpdates(true);
    ds.setUpdateTable("t");
    ds.open();
    ds.locate("CODIGO", Value(2));
    fresh.setSql(kRecord);
    fresh.open();
  }

  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Dataset ds{conn};
  Query fresh{conn};
};

TEST_F(ReplaceCurrentFixture, TheFreshValuesAreStoredNotChanged) {
  int notices = 0;
  DataSource source(&ds);
  source.onDataChange = [&](Field*) { ++notices; };

  ASSERT_TRUE(ds.replaceCurrentFrom(fresh));
  EXPECT_EQ(ds.fieldByName("NOME").value(), Value("Beta nova"));
  EXPECT_EQ(ds.fieldByName("NOME").oldValue(), Value("Beta nova"));
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Unmodified);
  EXPECT_FALSE(ds.updatesPending());
  EXPECT_GT(notices, 0);  // bound controls show the fresh record
  // The other rows stay as listed.
  ds.locate("CODIGO", Value(1));
  EXPECT_EQ(ds.fieldByName("NOME").value(), Value("Alfa"));
}

// A placeholder that was null in every row took no type from its values: the fresh one gives
// it. An expression that other rows typed as integers widens to hold a fresh float.
TEST_F(ReplaceCurrentFixture, AnUntypedFieldTakesTheFreshType) {
  ASSERT_EQ(ds.fieldByName("DESCRICAO").type(), FieldType::Text);
  ASSERT_EQ(ds.fieldByName("QUANTIDADE").type(), FieldType::Int64);
  Field* descricao = &ds.fieldByName("DESCRICAO");
  const FieldType codigo = ds.fieldByName("CODIGO").type();

  ASSERT_TRUE(ds.replaceCurrentFrom(fresh));
  EXPECT_EQ(&ds.fieldByName("DESCRICAO"), descricao);  // bound controls keep their field
  EXPECT_EQ(descricao->type(), FieldType::Int64);
  EXPECT_EQ(descricao->value(), Value(7));
  EXPECT_EQ(ds.fieldByName("QUANTIDADE").type(), FieldType::Float);
  EXPECT_EQ(ds.fieldByName("QUANTIDADE").value(), Value(4.5));
  // A declared column keeps its type.
  EXPECT_EQ(ds.fieldByName("CODIGO").type(), codigo);

  // Reading the list again keeps the field objects, back to the list's types.
  ds.close();
  ds.open();
  EXPECT_EQ(&ds.fieldByName("DESCRICAO"), descricao);
  EXPECT_EQ(descricao->type(), FieldType::Text);
}

TEST_F(ReplaceCurrentFixture, NoInputOfTheUserIsEverReplaced) {
  const struct {
    const char* name;
    void (*prepare)(Dataset&);
  } cases[] = {
      {"editing", [](Dataset& d) { d.edit(); }},
      {"inserting", [](Dataset& d) { d.insert(); }},
      {"a posted change not yet written",
       [](Dataset& d) {
         d.edit();
         d.fieldByName("NOME").setValue(Value("Digitado"));
         d.post();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ds.close();
    ds.open();
    ds.locate("CODIGO", Value(2));
    c.prepare(ds);
    const Value before = ds.fieldByName("NOME").value();
    EXPECT_FALSE(ds.replaceCurrentFrom(fresh));
    EXPECT_EQ(ds.fieldByName("NOME").value(), before);
    if (ds.state() != DatasetState::Browse) ds.cancel();
    ds.cancelUpdates();
  }
}

TEST_F(ReplaceCurrentFixture, NothingFoundChangesNothingAndOtherColumnsAreRefused) {
  driver->db->results["SELECT NONE"].columns = driver->db->results[kRecord].columns;
  Query none(conn);
  none.setSql("SELECT NONE");
  none.open();
  EXPECT_FALSE(ds.replaceCurrentFrom(none));
  EXPECT_EQ(ds.fieldByName("NOME").value(), Value("Beta"));

  auto& other = driver->db->results["SELECT OTHER"];
  other.columns = {number("CODIGO", 4, 0), text("APELIDO"),
                   column("DESCRICAO", ColumnKind::Unknown),
                   column("QUANTIDADE", ColumnKind::Unknown)};
  other.rows = {{Value(2), Value("x"), Value(), Value()}};
  Query wrong(conn);
  wrong.setSql("SELECT OTHER");
  wrong.open();
  EXPECT_THROW(ds.replaceCurrentFrom(wrong), Error);
  EXPECT_EQ(ds.fieldByName("NOME").value(), Value("Beta"));
}

}  // namespace
}  // namespace korva::db
