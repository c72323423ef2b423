#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/query.h"

namespace korva::db {

class DataSource;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// What happened to a record since it was fetched (or since the change log was last cleared).
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// How an UPDATE finds the row it changes. Key: by the WHERE columns alone (as the write flags
// say). KeyAndChanged: also each column the update sets must still hold the value last read
// or written, so a column another workstation changed meanwhile is refused, not overwritten;
// columns nobody here changed stay free for others. Changed large objects are compared too.
enum class UpdateWhere { Key, KeyAndChanged };

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // a text matches when it begins with the value searched
};

// A query with a record buffer: states, editing, events, cached updates and data sources.
//
// Events fire in the order of the data-aware toolkit:
//   open:   beforeOpen, (read), afterOpen, afterScroll (when not empty)
//   close:  beforeClose, afterClose
//   scroll: beforeScroll, (move), afterScroll
//   insert/append: beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:   beforeEdit, afterEdit
//   post:   (controls flush into fields), beforePost, required checks, the write (or the
//           cache), afterPost
//   cancel: beforeCancel, afterCancel
//   remove: beforeDelete, beforeScroll, (delete), afterDelete, afterScroll
// A before-event that throws (korva::Abort for a silent stop) cancels the operation.
// Scrolling, and refresh, post a pending edit first.
//
// Writing: with cachedUpdates, post() and remove() keep the change in a change log;
// applyUpdates() writes it to updateTable(), commitUpdates() clears the log, cancelUpdates()
// restores the rows as they were. Without cached updates post() and remove() write at once.
// The statements come from the write flags of the fields:
//   INSERT  the in-update columns;
//   UPDATE  only the in-update columns whose value changed, so a save never overwrites what
//           another workstation or a server routine changed in other columns;
//   WHERE   the in-where columns that are also in-key when there are any, else all in-where
//           columns, compared with the values as last written (large objects never compare);
//           with UpdateWhere::KeyAndChanged an UPDATE also compares the columns it sets;
// a column without flags is never written. An UPDATE or DELETE that finds no row (or more than
// one) fails with DatabaseError "Registro não encontrado ou alterado por outro usuário."
// All writes of one call run in one Transaction: on failure nothing of it stays, the change
// log keeps the change and the rows keep the user's values. When the transaction that carried
// the writes is rolled back later, the changes count as not written again.
class Dataset : public Query {
 public:
  using Event = std::function<void(Dataset&)>;

  Dataset();
  explicit Dataset(Connection& connection);
  ~Dataset() override;

  DatasetState state() const { return state_; }

  void insert();
  void append();
  // Puts the current record into edit state; on an empty dataset it inserts instead.
  void edit();
  void post();
  void cancel();
  void remove();

  // Finds the first record, from the top, whose fields equal `values`; moves there (with
  // scroll events) and returns true, or stays and returns false. Null matches Null.
  bool locate(const std::vector<std::string>& fieldNames, const std::vector<Value>& values,
              LocateOptions options = {});
  bool locate(std::string_view fieldName, const Value& value, LocateOptions options = {}) {
    return locate(std::vector<std::string>{std::string(fieldName)}, {value}, options);
  }

  // Closes and opens again (with the open and close events). With keepPosition the current
  // record is looked up again by its key fields (in-key and in-where), else by its position.
  // reopen drops an unposted edit and cached changes, as close does; refresh posts the edit and
  // refuses while cached changes are not written.
  void refresh(bool keepPosition = true);
  void reopen(bool keepPosition = false);

  // Puts the current record of `source` (an open query over the same columns, in the same
  // order) into the current record, as what the table holds now: not a change, so closing
  // asks nothing. Lets a dataset that listed few columns of many rows read one record whole.
  // A field typed by its values (an expression) takes the source's type when no other row's
  // value decided it (null in every other row), or when it widens it as open would (an integer
  // column to a float, a number to a text). Refused (false, nothing changed) while the record is
  // being edited or holds a change not yet written, so that no input is lost; also when `source` is
  // empty.
  bool replaceCurrentFrom(const Query& source);

  // --- cached updates ---
  bool cachedUpdates() const { return cachedUpdates_; }
  void setCachedUpdates(bool on);
  // The table written by post/applyUpdates, with its Oracle name ("korva_ven.parametros").
  const std::string& updateTable() const { return updateTable_; }
  void setUpdateTable(std::string table);
  UpdateWhere updateWhere() const { return updateWhere_; }
  void setUpdateWhere(UpdateWhere mode) { updateWhere_ = mode; }
  // Posts a pending edit, then writes the change log.
  void applyUpdates();
  void commitUpdates();
  void cancelUpdates();
  // True while the log holds a change not yet written.
  bool updatesPending();
  UpdateStatus updateStatus() const;

  bool requiredChecks() const { return requiredChecks_; }
  void setRequiredChecks(bool on) { requiredChecks_ = on; }

  // While disabled, data sources hear nothing; enabling the last level tells them everything
  // changed.
  void disableControls() { ++disableCount_; }
  void enableControls();
  bool controlsDisabled() const { return disableCount_ > 0; }

  // --- events ---
  Event beforeOpen, afterOpen, beforeClose, afterClose;
  Event beforeInsert, afterInsert, onNewRecord;
  Event beforeEdit, afterEdit;
  Event beforePost, afterPost;
  Event beforeCancel, afterCancel;
  Event beforeDelete, afterDelete;
  Event beforeScroll, afterScroll;

 protected:
  void doBeforeOpen() override;
  void doAfterOpen() override;
  void doBeforeClose() override;
  void doAfterClose() override;
  void doBeforeScroll() override;
  void doAfterScroll() override;
  void checkBrowseMode() override;
  void dataChanged(Field* field) override;
  Value oldValueOf(int index) const override;
  bool blobModifiedOf(int index) const override;
  void writeValue(Field& field, Value value) override;

 private:
  friend class DataSource;
  struct EditBuffer;
  enum class Notice { Active, DataSet, Record, Editing, UpdateData };

  void fire(const Event& event);
  void notify(Notice notice, Field* field = nullptr);
  void setState(DatasetState state);
  void beginInsert(bool atEnd);
  RowState& stateOf(Row& row);
  void checkRequired();
  void syncWithTransactions();
  // Writes one row's pending change; returns false when nothing was written.
  bool applyRow(Row& row, bool deleted);
  // post/remove without cached updates: the row's change in a transaction of its own (or the
  // caller's).
  void writeNow(Row& row, bool deleted);
  bool rowPending(const Row& row, bool deleted) const;
  void requireUpdateTable() const;

  DatasetState state_ = DatasetState::Inactive;
  bool cachedUpdates_ = false;
  bool requiredChecks_ = true;
  std::string updateTable_;
  UpdateWhere updateWhere_ = UpdateWhere::Key;
  int disableCount_ = 0;
  bool changedWhileDisabled_ = false;
  std::uint64_t changeSequence_ = 0;
  std::unique_ptr<EditBuffer> editBuffer_;
  std::vector<Row> deleted_;  // cached deletions, until the log is cleared
  std::vector<DataSource*> sources_;
};

// The write-flag helper of the window framework: gives each named field exactly `flags` and
// marks it not required. Names are case-insensitive; a name that is not a field of the dataset
// throws korva::Error naming it, before any field is changed.
void setProviderFlags(Query& dataset, const std::vector<std::string>& fieldNames,
                      ProviderFlags flags);

}  // namespace korva::db
