#pragma once

#include <cstdint>

#include "platform/db/connection.h"

namespace korva::db {

// A transaction for one block of work: starts on construction, commit() ends it, and the
// destructor rolls it back unless it was committed (also when an exception leaves the block).
//
// Nesting: when the connection already has a transaction open, this object joins it and owns
// nothing: commit() and the destructor leave it to the outer owner, whose commit or rollback
// decides for all the work. So a routine may always wrap its writes in a Transaction and still
// be called from inside a larger save.
//
// A COMMIT run by a block on the connection ends the transaction early; commit() and the
// destructor then have nothing left to do.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();
  // False when this object joined an outer transaction.
  bool owns() const { return owns_; }

 private:
  bool mine() const;

  Connection& connection_;
  std::uint64_t id_ = 0;
  bool owns_ = false;
  bool done_ = false;
};

}  // namespace korva::db
