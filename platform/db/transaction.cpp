#include "platform/db/transaction.h"

namespace korva::db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
  if (!connection_.inTransaction()) {
    connection_.startTransaction();
    owns_ = true;
    id_ = connection_.transactionId();
  }
}

Transaction::~Transaction() {
  if (owns_ && !done_) {
    try {
      if (mine()) connection_.rollback();
    } catch (...) {
      // Already unwinding or closing; the engine drops the transaction with the session.
    }
  }
}

// Still the transaction this object started (a block's COMMIT may have ended it, and someone
// else may have started another since).
bool Transaction::mine() const {
  return connection_.connected() && connection_.transactionId() == id_;
}

void Transaction::commit() {
  if (!owns_ || done_) return;
  done_ = true;
  if (mine()) connection_.commit();
}

void Transaction::rollback() {
  if (!owns_ || done_) return;
  done_ = true;
  if (mine()) connection_.rollback();
}

}  // namespace korva::db
