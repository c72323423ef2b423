// Cached updates of Dataset: the change log and the statements that write it.

#include <algorithm>
#include <unordered_set>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/names.h"
#include "platform/db/row_state.h"
#include "platform/db/transaction.h"
#include "platform/db/update_errors.h"

namespace korva::db {

namespace {

// True only for a name that starts with an ASCII letter and whose every character passes
// detail::isNameChar; an empty name is never plain. For example "codigo_1" is plain and "1codigo"
// is not.
bool isPlainName(std::string_view name) {
  if (name.empty()) return false;
  const char c = name[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return std::all_of(name.begin(), name.end(), detail::isNameChar);
}

// Column names come from the server, but a name that is not a plain identifier is quoted so
// that it can never change what the statement does.
std::string columnName(const std::string& name) {
  if (isPlainName(name)) return name;
  // A name that is not plain is wrapped in double quotes, and each quote inside it is doubled, so
  // a"b becomes "a""b".
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool validTableName(std::string_view name) {
  // The name is split at its first dot, and each half must be a plain name; without a dot, the
  // whole name must be plain.
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return isPlainName(name);
  return isPlainName(name.substr(0, dot)) && isPlainName(name.substr(dot + 1));
}

std::string quotedUpper(std::string_view name) {
  // Used only for the error text, so the column reads the way the server names it, upper-cased.
  return "\"" + detail::upperName(name) + "\"";
}

// The server refuses a text longer than its column; the check here says so in its words
// before anything is written, also where the engine would keep the whole text.
void checkTextSize(const Field& field, const Value& value, std::string_view table) {
  // The check applies only to a text field with a positive size and a text value; a null value, a
  // non-text value or a size of 0 passes unchecked.
  if (field.type() != FieldType::Text || field.size() <= 0 || value.type() != ValueType::Text) {
    return;
  }
  // The length is counted in UTF-8 characters, not bytes: with size 4, "ação" (4 characters, 6
  // bytes) passes.
  const std::size_t length = utf8Length(value.textValue());
  if (length <= static_cast<std::size_t>(field.size())) return;
  std::string column;
  const std::size_t dot = table.find('.');
  // For table "korva_ven.parametros" and origin "nome" the message names
  // "KORVA_VEN"."PARAMETROS"."NOME"; a table without an owner gives only the last two parts.
  if (dot != std::string_view::npos) column = quotedUpper(table.substr(0, dot)) + ".";
  column += quotedUpper(dot == std::string_view::npos ? table : table.substr(dot + 1)) + "." +
            quotedUpper(field.origin());
  throw DatabaseError("ORA-12899: valor muito grande para a coluna " + column +
                          " (real: " + std::to_string(length) +
                          ", máximo: " + std::to_string(field.size()) + ")",
                      12899);
}

}  // namespace

void Dataset::setCachedUpdates(bool on) {
  // Setting the current value does nothing. Turning the cache off throws while updatesPending()
  // reports an unwritten change; turning it on always succeeds.
  if (on == cachedUpdates_) return;
  if (!on && updatesPending()) {
    throw Error("Há alterações não gravadas; grave-as antes de desligar as atualizações em cache");
  }
  cachedUpdates_ = on;
}

void Dataset::setUpdateTable(std::string table) {
  // An empty name is accepted and clears the table; requireUpdateTable() then refuses any write.
  if (!table.empty() && !validTableName(table)) {
    throw Error("Nome de tabela de atualização inválido: '" + table + "'");
  }
  updateTable_ = std::move(table);
}

void Dataset::requireUpdateTable() const {
  if (updateTable_.empty()) {
    throw Error("O conjunto de dados não tem tabela de atualização para gravar as alterações");
  }
}

// Each row's undo stack is walked from its newest entry. An entry whose transaction was rolled
// back puts stored and inTable back to their earlier values and is dropped. The entry of the
// still-open current transaction stops the walk. Any other entry is dropped as settled. Example:
// undo holds [t1, t2], t2 was rolled back and t1 was not: stored returns to its value from before
// t2, then both entries go.
void Dataset::syncWithTransactions() {
  // Without a live connection no outcome can be asked, so the rows stay as they are.
  if (!hasConnection() || !connection().connected()) return;
  const std::uint64_t current = connection().transactionId();
  auto sync = [&](Row& row) {
    if (!row.state) return;
    auto& undo = row.state->undo;
    while (!undo.empty()) {
      auto& last = undo.back();
      if (connection().wasRolledBack(last.transaction)) {
        // The write was undone by the server: the change is pending again.
        row.state->stored = std::move(last.stored);
        row.state->inTable = last.inTable;
      } else if (last.transaction == current) {
        break;  // still open: its outcome is not known yet
      }
      undo.pop_back();
    }
  };
  for (auto& row : rows_) sync(row);
  for (auto& row : deleted_) sync(row);
}

bool Dataset::rowPending(const Row& row, bool deleted) const {
  // A row without state was never touched: it is pending only as a deletion. A deletion is pending
  // while the row is still in the table. A live row is pending when it was never written, or when
  // its values differ from what was last written.
  if (!row.state) return deleted;
  if (deleted) return row.state->inTable;
  if (!row.state->inTable) return true;
  return row.values != row.state->stored;
}

bool Dataset::updatesPending() {
  if (!active()) return false;
  // Syncing comes first, so a rolled-back write counts as pending again before the rows are
  // checked.
  syncWithTransactions();
  for (const auto& row : deleted_) {
    if (rowPending(row, true)) return true;
  }
  for (int i = 0; i < fetchedCount(); ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    // A record being inserted has not been posted, so it cannot yet be a logged change.
    if (i == cursor_ && state() == DatasetState::Insert) continue;  // not posted yet
    if (i == cursor_ && state() == DatasetState::Edit && editBuffer_) {
      // Only what was posted counts, not the edit in progress.
      Row posted;
      posted.values = editBuffer_->values;
      posted.state = editBuffer_->state ? std::make_unique<RowState>(*editBuffer_->state) : nullptr;
      if (posted.state) {
        // The bookkeeping of writes lives in the row itself.
        posted.state->stored = row.state ? row.state->stored : posted.state->stored;
        posted.state->inTable = row.state ? row.state->inTable : posted.state->inTable;
      }
      if (rowPending(posted, false)) return true;
      continue;
    }
    if (rowPending(row, false)) return true;
  }
  return false;
}

UpdateStatus Dataset::updateStatus() const {
  if (!active() || !hasCurrent()) return UpdateStatus::Unmodified;
  const Row& row = currentRow();
  if (!row.state) return UpdateStatus::Unmodified;
  if (row.state->inserted) return UpdateStatus::Inserted;
  // The values are compared with original, the values when the log began, not with stored. A row
  // already written by applyUpdates therefore still shows Modified until commitUpdates drops its
  // state.
  return row.values == row.state->original ? UpdateStatus::Unmodified : UpdateStatus::Modified;
}

bool Dataset::applyRow(Row& row, bool deleted) {
  // One statement is built (DELETE, INSERT or UPDATE) and run. An undo entry is recorded for the
  // current transaction, and stored and inTable are updated only after the statement succeeded.
  RowState& st = stateOf(row);
  const auto& fieldList = fields();
  const std::uint64_t transaction = connection().transactionId();

  // Each table column is written once even when the statement selects it twice.
  std::vector<bool> first(fieldList.size(), true);
  {
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < fieldList.size(); ++i) {
      // first[i] is true only for the first field of each upper-cased origin. For fields codigo,
      // nome, CODIGO the result is true, true, false, so the later duplicate is never written or
      // compared.
      first[i] = seen.insert(detail::upperName(fieldList[i]->origin())).second;
    }
  }
  auto firstOfOrigin = [&](std::size_t i) { return static_cast<bool>(first[i]); };

  std::string sql;
  std::vector<std::pair<std::string, Value>> binds;
  std::vector<std::size_t> changed;  // the columns an UPDATE sets
  // The WHERE clause compares with st.stored, the values as last written. It must run after
  // `changed` is filled, which is why the UPDATE branch calls it after its SET loop.
  auto appendWhere = [&]() {
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < fieldList.size(); ++i) {
      const Field& f = *fieldList[i];
      if (f.inWhere() && f.inKey() && !f.isBlob() && firstOfOrigin(i)) where.push_back(i);
    }
    if (where.empty()) {
      for (std::size_t i = 0; i < fieldList.size(); ++i) {
        const Field& f = *fieldList[i];
        if (f.inWhere() && !f.isBlob() && firstOfOrigin(i)) where.push_back(i);
      }
    }
    if (where.empty()) {
      throw Error("Nenhum campo identifica o registro a gravar em " + updateTable_);
    }
    // The changed columns that must still hold what was read, large objects too (a text is
    // compared as cheaply as the value it replaces). A statement may read a null column as a
    // default value (NVL): such a value also matches a null.
    std::vector<bool> orNull(fieldList.size(), false);
    if (!deleted && updateWhere_ == UpdateWhere::KeyAndChanged) {
      // Each changed column not already in the WHERE clause is added, and it also matches a null.
      for (std::size_t i : changed) {
        if (std::find(where.begin(), where.end(), i) == where.end()) {
          where.push_back(i);
          orNull[i] = true;
        }
      }
    }
    sql += " WHERE ";
    for (std::size_t k = 0; k < where.size(); ++k) {
      const std::size_t i = where[k];
      if (k) sql += " AND ";
      const std::string column = columnName(fieldList[i]->origin());
      // A null stored value is compared with IS NULL and no bind, because = never matches a null.
      // Bind names follow the position k, so a key (a, b, c) with b null binds W1 and W3.
      if (st.stored[i].isNull()) {
        sql += column + " IS NULL";
      } else {
        const std::string name = "W" + std::to_string(k + 1);
        sql += orNull[i] ? "(" + column + " = :" + name + " OR " + column + " IS NULL)"
                         : column + " = :" + name;
        binds.emplace_back(name, st.stored[i]);
      }
    }
  };

  // An INSERT's row count is not checked; an UPDATE or a DELETE must touch exactly one row.
  bool checkOneRow = true;
  if (deleted) {
    // A row that never reached the table (inserted only in the log) needs no DELETE.
    if (!st.inTable) return false;
    sql = "DELETE FROM " + updateTable_;
    appendWhere();
  } else if (!st.inTable) {
    std::string columns, values;
    int k = 0;
    for (std::size_t i = 0; i < fieldList.size(); ++i) {
      if (!fieldList[i]->inUpdate() || !firstOfOrigin(i)) continue;
      // The size is checked before anything runs, so an over-long text stops the whole call before
      // its statement.
      checkTextSize(*fieldList[i], row.values[i], updateTable_);
      const std::string name = "V" + std::to_string(++k);
      if (k > 1) {
        columns += ", ";
        values += ", ";
      }
      columns += columnName(fieldList[i]->origin());
      values += ":" + name;
      binds.emplace_back(name, row.values[i]);
    }
    if (k == 0) throw Error("Nenhum campo a gravar em " + updateTable_);
    sql = "INSERT INTO " + updateTable_ + " (" + columns + ") VALUES (" + values + ")";
    checkOneRow = false;
  } else {
    std::string sets;
    int k = 0;
    for (std::size_t i = 0; i < fieldList.size(); ++i) {
      if (!fieldList[i]->inUpdate() || !firstOfOrigin(i)) continue;
      // Columns equal to what was last written are left out, so the UPDATE sets only real changes.
      if (row.values[i] == st.stored[i]) continue;
      checkTextSize(*fieldList[i], row.values[i], updateTable_);
      changed.push_back(i);
      const std::string name = "V" + std::to_string(++k);
      if (k > 1) sets += ", ";
      sets += columnName(fieldList[i]->origin()) + " = :" + name;
      binds.emplace_back(name, row.values[i]);
    }
    if (k == 0) {
      // Nothing the table holds changed (only columns that are never written).
      st.stored = row.values;
      return false;
    }
    sql = "UPDATE " + updateTable_ + " SET " + sets;
    appendWhere();
  }

  std::int64_t affected = 0;
  {
    auto statement = connection().driverConnection().prepare(sql);
    for (const auto& [name, value] : binds) statement->bind(name, value);
    affected = statement->execute();
    // The statement is prepared for each row and reset after it runs.
    statement->reset();
  }
  // This throws when 0 or more than 1 rows were touched. It happens before stored and inTable
  // change, so the row stays pending.
  if (checkOneRow && affected != 1) throw DatabaseError(kRowNotFound);

  // Only one undo entry is kept per transaction: it holds the state from before the first write in
  // that transaction. A rollback of that transaction then restores the state from before every
  // write it carried.
  if (std::none_of(st.undo.begin(), st.undo.end(),
                   [&](const auto& u) { return u.transaction == transaction; })) {
    st.undo.push_back({transaction, st.stored, st.inTable});
  }
  if (deleted) {
    st.inTable = false;
  } else {
    st.inTable = true;
    st.stored = row.values;
  }
  return true;
}

void Dataset::writeNow(Row& row, bool deleted) {
  requireUpdateTable();
  // The sync runs first, so a change from a rolled-back transaction is judged against what the
  // table really holds.
  syncWithTransactions();
  Transaction transaction(connection());
  applyRow(row, deleted);
  // When applyRow throws, commit() is never reached.
  transaction.commit();
}

void Dataset::applyUpdates() {
  if (!active()) return;
  // checkBrowseMode() posts an edit that is still pending, so it becomes part of the log before
  // rows are gathered.
  checkBrowseMode();
  syncWithTransactions();

  struct Pending {
    Row* row;
    bool deleted;
    std::uint64_t sequence;
  };
  std::vector<Pending> pending;
  for (auto& row : deleted_) {
    if (rowPending(row, true)) pending.push_back({&row, true, row.state->sequence});
  }
  for (auto& row : rows_) {
    if (rowPending(row, false)) pending.push_back({&row, false, row.state->sequence});
  }
  if (pending.empty()) return;
  // The update table is required only when something is pending, so a dataset without changes
  // passes.
  requireUpdateTable();
  // Sorting by sequence replays the changes in the order they were made; the stable sort keeps the
  // gathered order for equal sequences.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.sequence < b.sequence; });

  Transaction transaction(connection());
  // Every row is written in one transaction, so a failure on any row leaves nothing written.
  for (const auto& p : pending) applyRow(*p.row, p.deleted);
  transaction.commit();
}

void Dataset::commitUpdates() {
  if (!active()) return;
  const bool editing = state() == DatasetState::Edit || state() == DatasetState::Insert;
  for (int i = 0; i < fetchedCount(); ++i) {
    // Every other row loses its state, so its current values become the new starting point;
    // deleted rows are forgotten.
    if (editing && i == cursor_) continue;  // the record being edited keeps its state
    rows_[static_cast<std::size_t>(i)].state.reset();
  }
  deleted_.clear();
}

void Dataset::cancelUpdates() {
  if (!active()) return;
  // cancel() first drops an unposted edit, so the record being edited is restored like any other.
  cancel();
  std::vector<Row> restored;
  restored.reserve(rows_.size() + deleted_.size());
  auto keep = [&](Row& row) {
    if (row.state) {
      // A row restored from the deletions returns to its place among the live rows.
      if (row.state->inserted) return;  // never existed before the log began
      row.values = std::move(row.state->original);
      row.state.reset();
    }
    restored.push_back(std::move(row));
  };
  for (auto& row : rows_) keep(row);
  for (auto& row : deleted_) keep(row);
  deleted_.clear();
  std::stable_sort(restored.begin(), restored.end(),
                   [](const Row& a, const Row& b) { return a.order < b.order; });
  rows_ = std::move(restored);
  if (rows_.empty()) {
    cursor_ = -1;
  } else {
    // The cursor stays in range: with 5 rows and a cursor at 7 it moves to 4.
    cursor_ = std::clamp(cursor_, 0, fetchedCount() - 1);
  }
  // bof_ and eof_ are set to the same value, both true only when no row is left.
  bof_ = eof_ = rows_.empty();
  notify(Notice::DataSet);
}

}  // namespace korva::db
