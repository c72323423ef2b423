#pragma once

// The change state of one row of a Dataset, private to the data-access layer.

#include <cstdint>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/dataset.h"

namespace korva::db {

struct Query::RowState {
  // The values as fetched or as of the last commitUpdates (what oldValue shows); all Null for
  // a row inserted since.
  std::vector<Value> original;
  bool inserted = false;
  // What the table holds as far as this dataset knows: the row exists there (fetched, or its
  // insert was written) with these values as last written.
  std::vector<Value> stored;
  bool inTable = true;
  std::vector<bool> blobModified;
  // Order of the first change, so that applyUpdates writes in the order the user worked.
  std::uint64_t sequence = 0;
  // How the row stood before a write under a transaction, to undo our bookkeeping when that
  // transaction is rolled back.
  struct Undo {
    std::uint64_t transaction = 0;
    std::vector<Value> stored;
    bool inTable = true;
  };
  std::vector<Undo> undo;
};

// The record as it was when edit() began, for cancel().
struct Dataset::EditBuffer {
  std::vector<Value> values;
  std::unique_ptr<RowState> state;
};

}  // namespace korva::db
