// How a dataset writes its changes: the statements built from the write flags, the change log
// and its interplay with transactions.

#include <gtest/gtest.h>

#include <memory>

#include "fake_driver.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"

namespace korva::db {
namespace {

using testing::column;
using testing::number;
using testing::text;
using Log = std::vector<std::string>;
using Binds = std::map<std::string, Value>;

// The fake driver's canned results are keyed by this text, and the dataset is given the same text,
// so the two must stay identical.
constexpr const char* kSelect = "SELECT P.*, E.RAZAO_SOCIAL DESCRICAO FROM ...";

// A cached-updates dataset over five columns and two rows: changes stay in the dataset until
// applyUpdates, and the fake database records every statement, bind and transaction step.
class UpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connection gets its type rules and is opened before anything is read through it.
    conn.setTypeMappingRules(oracleSessionTypeRules());
    conn.open();
    // The result must be filled before the dataset opens at the end of SetUp, because opening
    // reads these columns and rows.
    auto& r = driver->db->results[kSelect];
    // OBS is a large object, which the WHERE test relies on: such a column is never compared.
    r.columns = {number("CODIGO_EMPRESA", 4, 0), text("NOME"), number("TAXA", 10, 2),
                 column("OBS", ColumnKind::Clob), text("DESCRICAO")};
    // Row 2 holds Nulls in TAXA and OBS; the WHERE test matches that Null with IS NULL.
    r.rows = {{Value(1), Value("Alfa"), Value(1.5), Value("o"), Value("Empresa 1")},
              {Value(2), Value("Beta"), Value(), Value(), Value("Empresa 2")}};
    ds.setSql(kSelect);
    ds.setCachedUpdates(true);
    // The table named here is the target of every generated statement; DESCRICAO comes from the
    // join and is not one of its columns.
    ds.setUpdateTable("korva_ven.parametros");
    ds.setRequiredChecks(false);
    // The hook runs after open, once the fields exist, so every test starts with these flags
    // already set.
    ds.afterOpen = [](Dataset& d) {
      // What the list window does after open: rows found by the key alone, the joined
      // description never written.
      for (const auto& fld : d.fields()) {
        // With only the key left in the WHERE clause, UPDATE and DELETE find a row by
        // CODIGO_EMPRESA alone, as the expected statements show.
        if (fld->name() != "CODIGO_EMPRESA") fld->setInWhere(false);
      }
      // With no flags, DESCRICAO is neither written nor used to find a row, which is why the
      // INSERT lists four columns, not five.
      setProviderFlags(d, {"DESCRICAO"}, ProviderFlags::none());
    };
    ds.open();
  }

  // Only the statement texts, in execution order, so a whole sequence can be compared at once.
  std::vector<std::string> executedSql() const {
    std::vector<std::string> out;
    for (const auto& e : driver->db->executed) out.push_back(e.sql);
    return out;
  }
  Field& f(const char* name) { return ds.fieldByName(name); }
  // Rows are numbered from 1; with cached updates the post only records the change, and nothing is
  // executed.
  void editRow(int recNo, const char* field, Value value) {
    ds.setRecNo(recNo);
    ds.edit();
    f(field) = std::move(value);
    ds.post();
  }

  // Members are built in declaration order: the driver first, then the connection that takes it,
  // then the dataset on that connection. The test keeps its own pointer to the driver so it can
  // inspect the fake database.
  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Dataset ds{conn};
};

TEST_F(UpdatesTest, CachedChangesAreWrittenWithOnlyTheKeyInTheWhereClause) {
  // One change of each kind: row 2 modified, row 1 deleted, a new row appended.
  editRow(2, "NOME", Value("Beta 2"));
  ds.setRecNo(1);
  ds.remove();
  ds.append();
  f("CODIGO_EMPRESA") = Value(7);
  f("NOME") = Value("Nova");
  f("DESCRICAO") = Value("não vai para a tabela");
  ds.post();
  EXPECT_TRUE(driver->db->executed.empty());  // nothing written before applyUpdates
  EXPECT_TRUE(ds.updatesPending());

  ds.applyUpdates();
  // SET and VALUES binds are named V, WHERE binds are named W, and each is numbered from 1 within
  // its statement.
  ASSERT_EQ(executedSql(),
            (std::vector<std::string>{
                "UPDATE korva_ven.parametros SET NOME = :V1 WHERE CODIGO_EMPRESA = :W1",
                "DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = :W1",
                "INSERT INTO korva_ven.parametros (CODIGO_EMPRESA, NOME, TAXA, OBS) VALUES "
                "(:V1, :V2, :V3, :V4)"}));
  const auto& e = driver->db->executed;
  // W1 is the key as read: 2 for the row that held Beta.
  EXPECT_EQ(e[0].binds, (Binds{{"V1", Value("Beta 2")}, {"W1", Value(2)}}));
  EXPECT_EQ(e[1].binds, (Binds{{"W1", Value(1)}}));
  // TAXA and OBS were never set on the new row, so they go as Null; DESCRICAO does not appear.
  EXPECT_EQ(e[2].binds,
            (Binds{{"V1", Value(7)}, {"V2", Value("Nova")}, {"V3", Value()}, {"V4", Value()}}));
  EXPECT_EQ(driver->db->transactions, (Log{"BEGIN", "COMMIT"}));  // all in one transaction
  EXPECT_FALSE(ds.updatesPending());

  // Written changes are not written twice.
  ds.applyUpdates();
  // Still three: the second call executed nothing.
  EXPECT_EQ(driver->db->executed.size(), 3u);
}

TEST_F(UpdatesTest, AnUpdateSetsOnlyTheColumnsThatChanged) {
  ds.setRecNo(1);
  ds.edit();
  f("TAXA") = Value(2.25);
  f("OBS") = Value("nova nota");
  f("NOME") = Value("Alfa");  // same value: not a change
  ds.post();
  ds.applyUpdates();
  // TAXA and OBS only, in field order; NOME is left out because its value equals the one read.
  ASSERT_EQ(executedSql(), (std::vector<std::string>{"UPDATE korva_ven.parametros SET TAXA = "
                                                     ":V1, OBS = :V2 WHERE CODIGO_EMPRESA = :W1"}));

  // A second edit of the same row writes what changed since the first write.
  editRow(1, "NOME", Value("Alfa 2"));
  ds.applyUpdates();
  // Only NOME: once a change has been written, its values are the baseline for the next edit.
  EXPECT_EQ(executedSql().back(),
            "UPDATE korva_ven.parametros SET NOME = :V1 WHERE CODIGO_EMPRESA = :W1");
}

TEST_F(UpdatesTest, AColumnWithoutFlagsNeverReachesTheTable) {
  // DESCRICAO has no flags, so the change produces no statement and is not left pending.
  editRow(1, "DESCRICAO", Value("mudada só na tela"));
  ds.applyUpdates();
  EXPECT_TRUE(driver->db->executed.empty());
  EXPECT_FALSE(ds.updatesPending());

  // NOME now has InWhere and nothing else: an edit of it has no column to SET, so no statement is
  // built at all.
  setProviderFlags(ds, {"NOME"}, ProviderFlag::InWhere);  // found by, never written
  editRow(1, "NOME", Value("x"));
  ds.applyUpdates();
  EXPECT_TRUE(driver->db->executed.empty());
}

TEST_F(UpdatesTest, WithoutAKeyEveryWhereColumnFindsTheRowAsLastRead) {
  // Every field gets every flag, so each InWhere column is compared with its value as read.
  for (const auto& fld : ds.fields()) fld->setProviderFlags(ProviderFlags::all());
  setProviderFlags(ds, {"DESCRICAO"}, ProviderFlags::none());
  editRow(2, "NOME", Value("Beta 2"));
  ds.applyUpdates();
  // Large objects cannot be compared; a Null is matched with IS NULL.
  ASSERT_EQ(executedSql(),
            (std::vector<std::string>{"UPDATE korva_ven.parametros SET NOME = :V1 WHERE "
                                      "CODIGO_EMPRESA = :W1 AND NOME = :W2 AND TAXA IS NULL"}));
  // The WHERE uses the value as read, not the edited Beta 2.
  EXPECT_EQ(driver->db->executed[0].binds.at("W2"), Value("Beta"));
}

TEST_F(UpdatesTest, ARowThatIsGoneFailsAndKeepsTheChange) {
  editRow(2, "NOME", Value("Beta 2"));
  // The hook reports zero affected rows, and the dataset treats that as a row it cannot find.
  driver->db->onExecute = [](const auto&) { return 0; };  // another workstation deleted it
  try {
    ds.applyUpdates();
    FAIL();
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "Registro não encontrado ou alterado por outro usuário.");
  }
  // The transaction that apply opened is rolled back.
  EXPECT_EQ(driver->db->transactions, (Log{"BEGIN", "ROLLBACK"}));
  // The change stays pending and the field keeps the user's value, so the same apply can be
  // repeated.
  EXPECT_TRUE(ds.updatesPending());
  EXPECT_EQ(f("NOME").asText(), "Beta 2");

  driver->db->onExecute = nullptr;
  ds.applyUpdates();
  // Two: the failed attempt was recorded too, before the retry.
  EXPECT_EQ(driver->db->executed.size(), 2u);
  EXPECT_FALSE(ds.updatesPending());
}

TEST_F(UpdatesTest, AFailureHalfWayUndoesTheWholeCall) {
  editRow(1, "NOME", Value("A"));
  editRow(2, "NOME", Value("B"));
  // Only the second row's write, whose new NOME is B, throws; the first row's write succeeds.
  driver->db->onExecute = [](const testing::FakeDatabase::Execution& e) -> std::int64_t {
    if (e.binds.at("V1") == Value("B")) throw DatabaseError("ORA-00001: unique constraint");
    return 1;
  };
  EXPECT_THROW(ds.applyUpdates(), DatabaseError);
  driver->db->onExecute = nullptr;
  // Cleared so the count below covers only the retry.
  driver->db->executed.clear();
  ds.applyUpdates();  // the first row's write was rolled back too: both are written again
  EXPECT_EQ(driver->db->executed.size(), 2u);
}

// The save of the record editor: inside a transaction of the caller; when the caller rolls
// back, what was written counts as not written.
TEST_F(UpdatesTest, WritesUnderARolledBackTransactionArePendingAgain) {
  editRow(1, "NOME", Value("A"));
  {
    // Constructing the Transaction begins it, as the log shows.
    Transaction save(conn);
    ds.applyUpdates();
    EXPECT_EQ(driver->db->transactions, (Log{"BEGIN"}));  // joined, not committed by apply
    // Inside the caller's transaction the changes already count as written.
    EXPECT_FALSE(ds.updatesPending());
  }
  // The Transaction was destroyed without a commit, which rolls it back, and the dataset makes its
  // changes pending again.
  EXPECT_TRUE(ds.updatesPending());
  {
    Transaction save(conn);
    ds.applyUpdates();
    save.commit();
  }
  EXPECT_FALSE(ds.updatesPending());
  // Two executions: one rolled back, one committed.
  EXPECT_EQ(driver->db->executed.size(), 2u);
  EXPECT_EQ(driver->db->transactions, (Log{"BEGIN", "ROLLBACK", "BEGIN", "COMMIT"}));
}

TEST_F(UpdatesTest, CommitUpdatesMakesTheCurrentValuesTheOriginals) {
  editRow(1, "NOME", Value("A"));
  // After a post and before any commit, oldValue still holds the value as read.
  EXPECT_EQ(f("NOME").oldValue(), Value("Alfa"));
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);
  ds.applyUpdates();
  // commitUpdates turns the written values into the originals and clears the row's status.
  ds.commitUpdates();
  EXPECT_EQ(f("NOME").oldValue(), Value("A"));
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Unmodified);
  editRow(1, "NOME", Value("B"));
  ds.applyUpdates();
  // The next edit is compared against A, so B is written.
  EXPECT_EQ(driver->db->executed.back().binds.at("V1"), Value("B"));
}

TEST_F(UpdatesTest, CancelUpdatesRestoresTheRowsAsFetched) {
  editRow(1, "NOME", Value("A"));
  ds.setRecNo(2);
  ds.remove();
  ds.insert();
  f("CODIGO_EMPRESA") = Value(9);
  ds.post();
  // The dataset is left in Edit state with an unposted value; cancelUpdates throws that away too.
  ds.edit();
  f("NOME") = Value("em edição");

  // Every cached change is dropped: the edit, the delete, the inserted row and the open edit.
  ds.cancelUpdates();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  // The inserted row is gone and the deleted row is back.
  ASSERT_EQ(ds.recordCount(), 2);
  ds.first();
  EXPECT_EQ(f("NOME").asText(), "Alfa");
  ds.next();
  EXPECT_EQ(f("NOME").asText(), "Beta");  // back in its place
  EXPECT_FALSE(ds.updatesPending());
  ds.applyUpdates();
  EXPECT_TRUE(driver->db->executed.empty());
}

TEST_F(UpdatesTest, WithoutCachedUpdatesPostAndRemoveWriteAtOnce) {
  // Switched off after open: each post or remove now runs its statement at once, in a transaction
  // of its own.
  ds.setCachedUpdates(false);
  // Zero affected rows make the post fail, as in the cached case.
  driver->db->onExecute = [](const auto&) { return 0; };
  ds.edit();
  f("NOME") = Value("A");
  EXPECT_THROW(ds.post(), DatabaseError);
  EXPECT_EQ(ds.state(), DatasetState::Edit);  // the user's input stays for another try
  EXPECT_EQ(f("NOME").asText(), "A");

  driver->db->onExecute = nullptr;
  ds.post();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  // A successful immediate write makes the new value the original.
  EXPECT_EQ(f("NOME").oldValue(), Value("A"));
  ds.remove();
  EXPECT_EQ(executedSql().back(), "DELETE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = :W1");
  EXPECT_EQ(ds.recordCount(), 1);
  // One transaction for each write: the failed post was rolled back, the later post and the delete
  // were committed.
  EXPECT_EQ(driver->db->transactions,
            (Log{"BEGIN", "ROLLBACK", "BEGIN", "COMMIT", "BEGIN", "COMMIT"}));
}

// The parameter record selects one column twice; the second copy is shown under its own name.
TEST_F(UpdatesTest, AColumnSelectedTwiceIsWrittenOnce) {
  auto& r = driver->db->results["SELECT TWICE"];
  // Two result columns share the name FLAG; the dataset exposes the second as FLAG_1.
  r.columns = {number("ID", 4, 0), number("FLAG", 1, 0), number("FLAG", 1, 0)};
  r.rows = {{Value(1), Value(0), Value(0)}};
  // This dataset is not set to cached updates, so each post writes at once, without applyUpdates.
  Dataset twice(conn);
  twice.setSql("SELECT TWICE");
  twice.setUpdateTable("T");
  twice.open();
  // Both copies may be written, but they map to the same table column.
  setProviderFlags(twice, {"FLAG", "FLAG_1"}, ProviderFlag::InUpdate);
  twice.edit();
  twice.fieldByName("FLAG") = Value(1);
  twice.fieldByName("FLAG_1") = Value(1);
  twice.post();
  twice.append();
  twice.fieldByName("ID") = Value(2);
  twice.post();
  // FLAG appears once in the UPDATE and once in the INSERT, although both copies are flagged and
  // changed. ID has its default flags, which place it in the WHERE clause.
  EXPECT_EQ(executedSql(),
            (std::vector<std::string>{"UPDATE T SET FLAG = :V1 WHERE ID = :W1",
                                      "INSERT INTO T (ID, FLAG) VALUES (:V1, :V2)"}));
}

TEST_F(UpdatesTest, NamesThatCouldChangeTheStatementAreRefusedOrQuoted) {
  // A name with a statement separator, or with three parts, is rejected with Error.
  EXPECT_THROW(ds.setUpdateTable("korva_ven.parametros; DELETE FROM x"), Error);
  EXPECT_THROW(ds.setUpdateTable("a.b.c"), Error);
  // The rejected names leave the earlier table in place.
  EXPECT_EQ(ds.updateTable(), "korva_ven.parametros");

  auto& r = driver->db->results["SELECT ODD"];
  // A column name with a double quote and a space.
  r.columns = {number("ID", 4, 0), text("A\"B C")};
  r.rows = {{Value(1), Value("x")}};
  Dataset odd(conn);
  odd.setSql("SELECT ODD");
  odd.setUpdateTable("T");
  odd.open();
  // Taken out of the WHERE clause so that only the SET uses the odd name.
  odd.fieldByName("A\"B C").setInWhere(false);
  odd.edit();
  odd.fieldByName("A\"B C") = Value("y");
  odd.post();
  // The odd name is quoted, with its inner quote doubled; plain names such as T and ID stay
  // unquoted.
  EXPECT_EQ(executedSql().back(), "UPDATE T SET \"A\"\"B C\" = :V1 WHERE ID = :W1");
}

}  // namespace
}  // namespace korva::db
