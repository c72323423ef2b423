/*
 * Tests Connection against the fake driver, which counts connects and keeps a log of the begin,
 * commit and rollback statements it receives. The tests cover how settings reach the driver on
 * open, how a failing afterConnect hook undoes the open, the one-transaction-at-a-time rule with
 * numbered transactions, and the Transaction guard, which begins work only when none is running
 * and rolls back only the work it began.
 */
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "fake_driver.h"
#include "platform/core/errors.h"
#include "platform/db/transaction.h"

namespace korva::db {
namespace {

using Log = std::vector<std::string>;

class ConnectionTest : public ::testing::Test {
 protected:
  // Declared before conn, so the driver already exists when conn is built from it, and the test
  // keeps its own pointer to inspect the driver's state.
  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Log& log() { return driver->db->transactions; }
};

TEST_F(ConnectionTest, OpensWithItsSettings) {
  conn.setDatabase("/tmp/erp.db");
  conn.setUser("ana");
  conn.setPassword("segredo");
  conn.setSetting("DEFAULT COMPANY", "3");
  conn.setSetting("OUTRA", "x");
  conn.setSetting("OUTRA", "");  // an empty value removes the setting
  EXPECT_EQ(conn.setting("OUTRA"), "");
  EXPECT_EQ(conn.userName(), "ana");

  conn.open();
  conn.open();  // already open: nothing
  EXPECT_TRUE(conn.connected());
  EXPECT_EQ(driver->db->connects, 1);
  EXPECT_EQ(driver->lastParams.database, "/tmp/erp.db");
  EXPECT_EQ(driver->lastParams.password, "segredo");
  // Only DEFAULT COMPANY reaches the driver, because the empty value removed OUTRA.
  EXPECT_EQ(driver->lastParams.settings,
            (std::map<std::string, std::string>{{"DEFAULT COMPANY", "3"}}));
  EXPECT_EQ(conn.userName(), "TESTE");  // the server's name once connected
}

TEST_F(ConnectionTest, AFailingAfterConnectHookClosesAgainAndPropagates) {
  int calls = 0;
  // The hook runs after the connection is made, so connected() is already true inside it; its
  // exception closes the connection again and leaves open() unchanged.
  conn.afterConnect = [&](Connection& c) {
    ++calls;
    EXPECT_TRUE(c.connected());
    throw DatabaseError("ORA-01924: role not granted");
  };
  EXPECT_THROW(conn.open(), DatabaseError);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(conn.connected());
}

TEST_F(ConnectionTest, DriverRefusalPropagates) {
  conn.setPassword("errada");
  // A refused login throws DatabaseError and leaves the connection closed.
  EXPECT_THROW(conn.open(), DatabaseError);
  EXPECT_FALSE(conn.connected());
}

TEST_F(ConnectionTest, OneTransactionAtATime) {
  // Starting a transaction on a closed connection throws, and so do commit and rollback when no
  // transaction is running.
  EXPECT_THROW(conn.startTransaction(), Error);  // closed
  conn.open();
  EXPECT_FALSE(conn.inTransaction());
  EXPECT_THROW(conn.commit(), Error);
  EXPECT_THROW(conn.rollback(), Error);
  conn.startTransaction();
  EXPECT_TRUE(conn.inTransaction());
  EXPECT_THROW(conn.startTransaction(), Error);
  conn.commit();
  conn.startTransaction();
  conn.rollback();
  EXPECT_EQ(log(), (Log{"BEGIN", "COMMIT", "BEGIN", "ROLLBACK"}));
}

TEST_F(ConnectionTest, TransactionNumbersTellWhatWasRolledBack) {
  conn.open();
  conn.startTransaction();
  const auto first = conn.transactionId();
  conn.commit();
  conn.startTransaction();
  const auto second = conn.transactionId();
  conn.rollback();
  // Numbers start above zero and each begin gets a new one; wasRolledBack remembers how each
  // numbered transaction ended.
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_FALSE(conn.wasRolledBack(first));
  EXPECT_TRUE(conn.wasRolledBack(second));
  // Once the transaction has ended, the current number is 0.
  EXPECT_EQ(conn.transactionId(), 0u);
}

TEST_F(ConnectionTest, ClosingRollsBackOpenWork) {
  conn.open();
  conn.startTransaction();
  const auto id = conn.transactionId();
  // Closing with work open rolls it back, and that transaction's number is then reported as rolled
  // back.
  conn.close();
  EXPECT_FALSE(conn.connected());
  EXPECT_EQ(log(), (Log{"BEGIN", "ROLLBACK"}));
  EXPECT_TRUE(conn.wasRolledBack(id));
}

TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted) {
  conn.open();
  {
    // owns() is true because this guard began the transaction; leaving the scope without commit
    // rolls it back.
    Transaction t(conn);
    EXPECT_TRUE(t.owns());
  }
  {
    Transaction t(conn);
    t.commit();
  }
  try {
    Transaction t(conn);
    // An exception leaving the scope also rolls back, through the guard's destructor.
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(log(), (Log{"BEGIN", "ROLLBACK", "BEGIN", "COMMIT", "BEGIN", "ROLLBACK"}));
}

TEST_F(ConnectionTest, NestedTransactionJoinsTheOuterOne) {
  conn.open();
  conn.startTransaction();
  {
    // The guard joins the running transaction, so its commit and its destruction send nothing to
    // the driver.
    Transaction inner(conn);
    EXPECT_FALSE(inner.owns());
    inner.commit();  // the outer owner decides
  }
  {
    Transaction inner(conn);  // leaves without commit: no rollback of the outer work either
  }
  EXPECT_TRUE(conn.inTransaction());
  conn.commit();
  EXPECT_EQ(log(), (Log{"BEGIN", "COMMIT"}));
}

TEST_F(ConnectionTest, ACommitInsideABlockEndsTheTransaction) {
  conn.open();
  Transaction t(conn);
  // The connection reads the driver's state, so once the engine has left the transaction the
  // guard's commit sends nothing and does not throw.
  driver->db->inTransaction = false;  // what a block's COMMIT does to the engine
  EXPECT_FALSE(conn.inTransaction());
  EXPECT_NO_THROW(t.commit());
  EXPECT_EQ(log(), (Log{"BEGIN"}));
}

}  // namespace
}  // namespace korva::db
