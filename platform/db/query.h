#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

namespace korva::db {

// A statement on a connection: SQL as a list of text lines with named parameters (":name",
// ":1"), run with open() (rows) or exec() (no rows). open() fetches every row and releases the
// statement at once, so nothing stays held in the engine while the rows are browsed; with a
// packet size (setPacketRecords) it fetches the first packet only and keeps the statement until
// the last row is fetched or the query closes.
//
// Changing the text closes the query; parameter values of names that stay are kept.
// Navigation follows the data-aware toolkit: first() sets bof, next() past the last record
// sets eof and stays on the last record, so `for (q.first(); !q.eof(); q.next())` visits all.
class Query {
 public:
  Query() = default;
  explicit Query(Connection& connection) : connection_(&connection) {}
  virtual ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Connection& connection() const;  // throws korva::Error when none is set
  bool hasConnection() const { return connection_ != nullptr; }
  // Closes the query first.
  void setConnection(Connection& connection);

  // --- text ---
  const std::vector<std::string>& sql() const { return lines_; }
  // The lines joined with line breaks.
  const std::string& sqlText() const { return text_; }
  // Splits `text` into lines.
  void setSql(std::string_view text);
  void setSqlLines(std::vector<std::string> lines);
  void addLine(std::string line);
  void insertLine(std::size_t index, std::string line);
  // Removes the lines from `index` to the end.
  void truncateSql(std::size_t index);
  // Removes `count` lines from `index` (as many as there are).
  void removeLines(std::size_t index, std::size_t count);
  void clearSql() { setSqlLines({}); }

  Params& params() { return params_; }
  const Params& params() const { return params_; }
  Param& paramByName(std::string_view name) { return params_.paramByName(name); }

  // --- running ---
  // Runs the statement and fetches all its rows (nothing when already open). A statement that
  // returns no rows is an error; use exec() for those.
  void open();
  // Runs a statement that returns no rows; returns rows affected. Values written back by a
  // block into its bound parameters are read back into params().
  std::int64_t exec();
  void close();
  bool active() const { return active_; }

  // --- fields ---
  const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  Field& field(int index) const { return *fields_.at(index); }
  // Case-insensitive. fieldByName throws korva::Error "Campo '<name>' não encontrado".
  Field& fieldByName(std::string_view name) const;
  Field* findField(std::string_view name) const;

  // --- navigation ---
  void first();
  void last();
  void next();
  void prior();
  // Moves up to `distance` records; returns how far it moved.
  int moveBy(int distance);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // Every record of the result. While rows are still to be fetched, the rest are counted with
  // a COUNT(*) over the same statement, once per opening, instead of being fetched.
  int recordCount() const;
  // 1-based position of the current record; 0 when there is none.
  int recNo() const { return hasCurrent() ? cursor_ + 1 : 0; }
  void setRecNo(int recNo);
  bool isEmpty() const { return rows_.empty(); }

  // Values of the current record (Null without one).
  Value currentValue(int index) const;

  // --- fetching on demand ---
  // Rows fetched per packet; 0 (the default) fetches every row on open. Takes effect on the
  // next open. Moving past the fetched rows fetches as many more as needed, last() the rest.
  int packetRecords() const { return packet_; }
  void setPacketRecords(int rows) { packet_ = rows > 0 ? rows : 0; }
  // True when no row of the result is left to fetch (also when closed).
  bool allFetched() const { return !pending_; }
  int fetchedCount() const { return static_cast<int>(rows_.size()); }
  // Fetches until record `index` (0-based) is in memory or the rows end; true when it is.
  bool fetchThrough(int index);
  void fetchAll();

 protected:
  // Per-row change state, kept by Dataset; a row never changed has none.
  struct RowState;
  struct Row {
    std::vector<Value> values;
    // Sort key of the row's place, so cancelUpdates can put deleted rows back where they were:
    // the fetch position, or between its neighbours for an inserted row.
    double order = 0;
    std::unique_ptr<RowState> state;
    Row();
    Row(Row&&) noexcept;
    Row& operator=(Row&&) noexcept;
    ~Row();
  };

  // Hooks for Dataset.
  virtual void doBeforeOpen() {}
  virtual void doAfterOpen() {}
  virtual void doBeforeClose() {}
  virtual void doAfterClose() {}
  virtual void doBeforeScroll() {}
  virtual void doAfterScroll() {}
  virtual void checkBrowseMode() {}
  virtual void textChanged() {}
  virtual void dataChanged(Field* field);
  virtual Value oldValueOf(int index) const;
  virtual bool blobModifiedOf(int index) const;
  virtual void writeValue(Field& field, Value value);

  bool hasCurrent() const { return cursor_ >= 0 && cursor_ < static_cast<int>(rows_.size()); }
  Row& currentRow() { return rows_.at(cursor_); }
  const Row& currentRow() const { return rows_.at(cursor_); }
  // Moves without events; returns the distance moved.
  int moveCursor(int distance);
  // Gives field `index` the type and description of `like` (a field of another query).
  void retypeField(int index, const Field& like);

  std::vector<Row> rows_;
  int cursor_ = -1;
  bool bof_ = true;
  bool eof_ = true;

 private:
  friend class Field;
  void setLines(std::vector<std::string> lines);
  void bindParams(DriverStatement& statement) const;
  void buildFields(const std::vector<ColumnInfo>& columns, const std::vector<FieldType>& types);
  // Appends up to `limit` rows of the pending statement, typed as the fields are (a field typed
  // by its values widens as open would); releases the statement when the rows end.
  void fetchPending(std::size_t limit);
  void releasePending();

  Connection* connection_ = nullptr;
  std::vector<std::string> lines_;
  std::string text_;
  Params params_;
  std::vector<std::unique_ptr<Field>> fields_;
  // Fields with ASCII names by upper-case name: a record of some 500 columns is looked up by
  // name for every column when it is read and written, and a scan per name made that quadratic.
  std::unordered_map<std::string, Field*> fieldsByName_;
  bool active_ = false;
  int packet_ = 0;
  std::unique_ptr<DriverStatement> pending_;
  std::size_t fetchedFromStatement_ = 0;
  // The whole result's size, counted when first asked while rows were pending.
  mutable std::optional<std::size_t> total_;
};

}  // namespace korva::db
