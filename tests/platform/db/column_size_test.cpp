// A text longer than its column is refused before anything is written, with the server's
// message naming the column, its length and the most it takes; a text that fits (counted in
// characters, accents and all) is stored exactly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/transaction.h"

namespace korva::db {
namespace {

// Each test gets its own database file in a temporary folder named by process id and test name, so
// parallel runs and reruns never share a file.
class ColumnSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korva-column-size-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    conn = std::make_unique<Connection>(std::make_shared<sqlite::SqliteDriver>());
    conn->setDatabase((dir_ / "erp.db").string());
    conn->setUser("teste");
    conn->setTypeMappingRules(oracleSessionTypeRules());
    conn->open();
    // The table name is a single quoted identifier that contains a dot; the later statements write
    // it unquoted in lower case and still reach the same table.
    conn->executeDirect(
        "CREATE TABLE \"KORVA_VEN.NOTA\" (ID NUMBER(4) PRIMARY KEY, TEXTO VARCHAR2(10), "
        "CORPO CLOB)");
    conn->executeDirect("INSERT INTO korva_ven.nota (id, texto) VALUES (1, 'antes')");
    ds = std::make_unique<Dataset>(*conn);
    ds->setSql("SELECT * FROM korva_ven.nota");
    // With cached updates, post only records the change in the dataset; nothing reaches the table
    // until save calls applyUpdates.
    ds->setCachedUpdates(true);
    ds->setUpdateTable("korva_ven.nota");
    // Required checks are off so that a new row holding only ID and TEXTO can be posted.
    ds->setRequiredChecks(false);
    ds->open();
    // Only ID is put in the WHERE clause of the writes, so an update finds the row by its key
    // alone.
    for (const auto& f : ds->fields()) f->setInWhere(f->name() == "ID");
  }
  void TearDown() override {
    ds.reset();
    conn.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the posted changes inside a transaction and returns the server's message, or an empty
  // text on success. commitUpdates runs only after the commit, so a refused change stays pending
  // in the dataset, and the Transaction rolls back when it is left without a commit.
  std::string save() {
    try {
      Transaction t(*conn);
      ds->applyUpdates();
      t.commit();
      ds->commitUpdates();
      return "";
    } catch (const DatabaseError& e) {
      return e.what();
    }
  }
  // Reads through a separate Query so the result is what the table holds, not the dataset's cache;
  // a missing row gives Null.
  Value stored(int id) {
    Query q(*conn);
    q.setSql("SELECT texto FROM korva_ven.nota WHERE id = " + std::to_string(id));
    q.open();
    return q.isEmpty() ? Value() : q.field(0).value();
  }

  std::filesystem::path dir_;
  std::unique_ptr<Connection> conn;
  std::unique_ptr<Dataset> ds;
};

TEST_F(ColumnSizeTest, ATextIsStoredExactlyOrRefusedByTheColumnsSize) {
  const struct {
    const char* name;
    bool insert;  // a new row, else the stored one changed
    std::string text;
    const char* refusal;  // "" when it fits
  } cases[] = {
      {"fits with accents", false, "ação é ôça", ""},
      {"non-Latin-1 fits", false, "Ωмир漢字😀", ""},
      {"quotes and comments", false, "'; --/*", ""},
      {"one too many", false, "0123456789X",
       "ORA-12899: valor muito grande para a coluna \"KORVA_VEN\".\"NOTA\".\"TEXTO\" (real: 11, "
       "máximo: 10)"},
      {"new row too long", true, std::string(300, 'x'),
       "ORA-12899: valor muito grande para a coluna \"KORVA_VEN\".\"NOTA\".\"TEXTO\" (real: 300, "
       "máximo: 10)"},
  };
  // Row 1 already exists, so new rows take ids 2, 3 and so on.
  int next = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = c.insert ? ++next : 1;
    // Taken before the change so a refusal can be shown to leave the stored row exactly as it was.
    const Value before = stored(id);
    if (c.insert) {
      ds->append();
      ds->fieldByName("ID").setValue(Value(id));
    } else {
      ASSERT_TRUE(ds->locate("ID", Value(1)));
      ds->edit();
    }
    ds->fieldByName("TEXTO").setValue(Value(c.text));
    ds->post();
    EXPECT_EQ(save(), c.refusal);
    // A refused change is still pending; cancelUpdates drops it so the next case starts from the
    // stored values. The first case fits because "ação é ôça" is exactly 10 characters, though it
    // takes more bytes.
    if (*c.refusal) {
      EXPECT_EQ(stored(id), before);
      EXPECT_EQ(ds->fieldByName("TEXTO").value(), Value(c.text));  // the input stays
      ds->cancelUpdates();
    } else {
      EXPECT_EQ(stored(id), Value(c.text));
    }
  }
  // A large object has no size to keep to.
  ASSERT_TRUE(ds->locate("ID", Value(1)));
  ds->edit();
  ds->fieldByName("CORPO").setValue(Value(std::string(5000, 'y')));
  ds->post();
  EXPECT_EQ(save(), "");
}

}  // namespace
}  // namespace korva::db
