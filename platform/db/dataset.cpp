/*
 * Adds editing, change tracking, data-source notices and record search on top of the rows fetched
 * by Query. Each row holds its values plus a RowState that is created on its first change and
 * keeps the original and stored values, per-column blob flags and a change sequence. edit()
 * snapshots the current row into an edit buffer so that cancel can restore it. post writes at once
 * through writeNow, or, with cached updates, leaves the row for later; in that mode deleted rows
 * move to deleted_. Notices go through notify, which holds everything but UpdateData while
 * controls are disabled, and each operation fires its user events in before/after pairs.
 */
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/datasource.h"
#include "platform/db/names.h"
#include "platform/db/row_state.h"
#include "platform/db/type_mapping.h"

namespace korva::db {

namespace {

[[noreturn]] void throwClosed() {
  throw Error("Operação não permitida: o conjunto de dados está fechado");
}

}  // namespace

Dataset::Dataset() = default;
Dataset::Dataset(Connection& connection) : Query(connection) {}

Dataset::~Dataset() {
  // No events while being destroyed; the data sources just lose their dataset.
  for (DataSource* source : std::vector<DataSource*>(sources_)) source->datasetDestroyed();
}

void Dataset::fire(const Event& event) {
  // An unset event is skipped.
  if (event) event(*this);
}

void Dataset::notify(Notice notice, Field* field) {
  // UpdateData is still delivered while controls are disabled. Every other notice only records
  // that something changed, and enableControls replays it later.
  if (notice != Notice::UpdateData && disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  // A handler may detach a data source; only those still attached are told.
  const std::vector<DataSource*> sources = sources_;
  for (DataSource* source : sources) {
    // Skips sources that an earlier handler in this loop detached.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
    switch (notice) {
      case Notice::Active:
        source->activeChanged();
        break;
      case Notice::DataSet:
        source->dataSetChanged();
        break;
      case Notice::Record:
        source->recordChanged(field);
        break;
      case Notice::Editing:
        source->editingChanged();
        break;
      case Notice::UpdateData:
        source->updateData();
        break;
    }
  }
}

void Dataset::enableControls() {
  // An extra enableControls is ignored, so the counter never goes below zero.
  if (disableCount_ == 0) return;
  // The withheld notices collapse into one Active notice. For example, after two disables and
  // several changes, the first enable sends nothing and the second sends Active.
  if (--disableCount_ == 0 && changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    notify(Notice::Active);
  }
}

void Dataset::setState(DatasetState state) {
  // Setting the same state again sends no Editing notice.
  if (state_ == state) return;
  state_ = state;
  notify(Notice::Editing);
}

// --- open / close / scroll hooks ---

void Dataset::doBeforeOpen() {
  fire(beforeOpen);
}

void Dataset::doAfterOpen() {
  // A fresh result starts with no change log and no pending edit.
  deleted_.clear();
  editBuffer_.reset();
  state_ = DatasetState::Browse;
  notify(Notice::Active);
  fire(afterOpen);
  // afterScroll fires only when there is a first record to stand on.
  if (!isEmpty()) fire(afterScroll);
}

void Dataset::doBeforeClose() {
  fire(beforeClose);
  // Closing drops an unposted edit and the change log, as the toolkit does.
  editBuffer_.reset();
  deleted_.clear();
}

void Dataset::doAfterClose() {
  // Assigned directly rather than through setState, so closing sends Active and not Editing.
  state_ = DatasetState::Inactive;
  notify(Notice::Active);
  fire(afterClose);
}

void Dataset::doBeforeScroll() {
  fire(beforeScroll);
}

void Dataset::doAfterScroll() {
  notify(Notice::DataSet);
  fire(afterScroll);
}

void Dataset::checkBrowseMode() {
  // A pending edit or insert is posted first; if that post throws, the caller stops too.
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
}

void Dataset::dataChanged(Field* field) {
  notify(Notice::Record, field);
}

// --- record values ---

Query::RowState& Dataset::stateOf(Row& row) {
  // Unchanged rows carry no RowState. It is created on the first write, with original and stored
  // both copied from the fetched values.
  if (!row.state) {
    row.state = std::make_unique<RowState>();
    row.state->original = row.values;
    row.state->stored = row.values;
    row.state->blobModified.assign(row.values.size(), false);
  }
  return *row.state;
}

Value Dataset::oldValueOf(int index) const {
  if (!active() || !hasCurrent()) return {};
  const Row& row = currentRow();
  // A row without a state has never changed, so its current values are its originals.
  if (!row.state) return row.values.at(static_cast<std::size_t>(index));
  return row.state->original.at(static_cast<std::size_t>(index));
}

bool Dataset::blobModifiedOf(int index) const {
  if (!active() || !hasCurrent()) return false;
  const Row& row = currentRow();
  return row.state && row.state->blobModified.at(static_cast<std::size_t>(index));
}

void Dataset::writeValue(Field& field, Value value) {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) {
    throw Error("O conjunto de dados não está em modo de edição ou inclusão (campo '" +
                field.name() + "')");
  }
  if (field.readOnly()) throw Error("O campo '" + field.name() + "' não pode ser modificado");
  // Converted before the row is touched, so a value the field rejects leaves the row as it was.
  Value converted = field.convert(value);
  Row& row = currentRow();
  RowState& state = stateOf(row);
  const auto index = static_cast<std::size_t>(field.index());
  row.values[index] = std::move(converted);
  // Marks a blob column as modified.
  if (field.isBlob()) state.blobModified[index] = true;
  dataChanged(&field);
}

// --- editing ---

void Dataset::beginInsert(bool atEnd) {
  if (!active()) throwClosed();
  checkBrowseMode();
  // Appending goes after the last row of the result, not of those fetched so far.
  if (atEnd) fetchAll();
  fire(beforeInsert);
  fire(beforeScroll);

  const std::size_t n = fields().size();
  Row row;
  row.values.assign(n, Value());
  row.state = std::make_unique<RowState>();
  row.state->original.assign(n, Value());
  row.state->stored.assign(n, Value());
  row.state->inserted = true;
  row.state->inTable = false;
  row.state->blobModified.assign(n, false);

  // Insert goes before the current row; append, or an insert with no current row, goes at the end.
  const int position = (atEnd || !hasCurrent()) ? fetchedCount() : cursor_;
  // The order value places the new row among its neighbours: between orders 4 and 8 it gets 6,
  // after the last row it gets last + 1, and before the first it gets first - 1.
  if (rows_.empty()) {
    row.order = 0;
  } else if (position == fetchedCount()) {
    row.order = rows_.back().order + 1;
  } else if (position == 0) {
    row.order = rows_.front().order - 1;
  } else {
    row.order = (rows_[position - 1].order + rows_[position].order) / 2;
  }
  rows_.insert(rows_.begin() + position, std::move(row));
  cursor_ = position;
  bof_ = eof_ = false;
  // An insert has no snapshot; cancel removes the new row instead.
  editBuffer_.reset();
  setState(DatasetState::Insert);
  notify(Notice::DataSet);
  try {
    fire(onNewRecord);
  } catch (...) {
    // A new record whose defaults failed is not left half made.
    rows_.erase(rows_.begin() + cursor_);
    // When the erased row was the last one, the cursor steps back to the new last row, or to -1
    // when no row is left.
    if (cursor_ >= fetchedCount()) cursor_ = fetchedCount() - 1;
    bof_ = eof_ = rows_.empty();
    setState(DatasetState::Browse);
    notify(Notice::DataSet);
    throw;
  }
  fire(afterInsert);
  fire(afterScroll);
}

void Dataset::insert() {
  beginInsert(false);
}
void Dataset::append() {
  beginInsert(true);
}

void Dataset::edit() {
  if (!active()) throwClosed();
  // Calling edit while already editing or inserting does nothing.
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
  // Editing an empty dataset starts an insert instead.
  if (isEmpty()) {
    insert();
    return;
  }
  fire(beforeEdit);
  auto buffer = std::make_unique<EditBuffer>();
  buffer->values = currentRow().values;
  // The RowState is copied too, so cancel restores both. A row without a state gets none in the
  // buffer, and cancel puts that absence back.
  if (currentRow().state) buffer->state = std::make_unique<RowState>(*currentRow().state);
  editBuffer_ = std::move(buffer);
  setState(DatasetState::Edit);
  fire(afterEdit);
}

void Dataset::checkRequired() {
  for (const auto& field : fields()) {
    // The first required field that is Null throws, before anything is written.
    if (field->required() && field->isNull()) {
      throw Error("Campo '" + field->name() + "' deve ter um valor");
    }
  }
}

void Dataset::post() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  // UpdateData goes out before beforePost and the required check, so both run after the data
  // sources' updateData.
  notify(Notice::UpdateData);
  fire(beforePost);
  if (requiredChecks_) checkRequired();

  Row& row = currentRow();
  RowState& state = stateOf(row);
  // A row gets its sequence number on its first post and keeps it through later posts.
  if (state.sequence == 0) state.sequence = ++changeSequence_;
  if (!cachedUpdates_) {
    // If writeNow throws, the state stays Edit or Insert with the edit buffer intact.
    writeNow(row, false);
    // Without a change log what was written is the new original.
    state.original = row.values;
    state.inserted = false;
    state.blobModified.assign(row.values.size(), false);
  }
  editBuffer_.reset();
  setState(DatasetState::Browse);
  notify(Notice::DataSet);
  fire(afterPost);
}

void Dataset::cancel() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  fire(beforeCancel);
  if (state_ == DatasetState::Insert) {
    // Cancelling an insert removes the row that beginInsert added.
    rows_.erase(rows_.begin() + cursor_);
    if (cursor_ >= fetchedCount()) cursor_ = fetchedCount() - 1;
    bof_ = eof_ = rows_.empty();
  } else if (editBuffer_) {
    currentRow().values = std::move(editBuffer_->values);
    currentRow().state = std::move(editBuffer_->state);
  }
  editBuffer_.reset();
  setState(DatasetState::Browse);
  notify(Notice::DataSet);
  fire(afterCancel);
}

void Dataset::remove() {
  if (!active()) throwClosed();
  if (state_ == DatasetState::Insert) {
    cancel();
    return;
  }
  // There is no current row to delete.
  if (isEmpty()) throw Error("Não há registro para excluir");
  fire(beforeDelete);
  fire(beforeScroll);
  // Without a change log the row leaves the table first; if that fails nothing changed here.
  if (!cachedUpdates_) writeNow(currentRow(), true);
  if (state_ == DatasetState::Edit && editBuffer_) {
    // The pending edit goes with the record.
    currentRow().values = std::move(editBuffer_->values);
    currentRow().state = std::move(editBuffer_->state);
  }
  editBuffer_.reset();
  if (cachedUpdates_) {
    Row& row = currentRow();
    // A deleted row always gets a new sequence number, so its deletion comes after every earlier
    // change.
    stateOf(row).sequence = ++changeSequence_;
    deleted_.push_back(std::move(row));
  }
  rows_.erase(rows_.begin() + cursor_);
  if (cursor_ >= fetchedCount()) cursor_ = fetchedCount() - 1;
  // BOF and EOF become true only when no rows are left.
  bof_ = rows_.empty();
  eof_ = rows_.empty();
  setState(DatasetState::Browse);
  notify(Notice::DataSet);
  fire(afterDelete);
  fire(afterScroll);
}

// --- searching and refreshing ---

bool Dataset::locate(const std::vector<std::string>& fieldNames, const std::vector<Value>& values,
                     LocateOptions options) {
  if (!active()) throwClosed();
  if (fieldNames.size() != values.size()) {
    throw Error("Localizar: o número de campos e de valores é diferente");
  }
  std::vector<Field*> keyFields;
  for (const auto& name : fieldNames) keyFields.push_back(&fieldByName(name));
  checkBrowseMode();
  // Fetches the whole result, so the search is not limited to the rows read so far.
  fetchAll();

  // Values are compared in the field's own type; texts as texts, folded and prefixed on request.
  std::vector<Value> wanted;
  std::vector<std::string> wantedText;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Field& f = *keyFields[i];
    const bool text = f.type() == FieldType::Text || f.type() == FieldType::Memo;
    if (values[i].isNull()) {
      wanted.emplace_back();
      wantedText.emplace_back();
    } else if (text) {
      std::string t = values[i].asText();
      // The wanted text is uppercased once, and each row's text with the same rule, so "ação"
      // matches "AÇÃO".
      wantedText.push_back(options.caseInsensitive ? upperCase(t) : t);
      wanted.emplace_back(std::move(t));
    } else {
      try {
        // Non-text values are converted to the field's type first; for an integer field, "12"
        // becomes 12.
        wanted.push_back(f.convert(values[i]));
      } catch (const Error&) {
        return false;  // a value the field cannot hold matches no record
      }
      wantedText.emplace_back();
    }
  }

  auto matches = [&](const Row& row) {
    for (std::size_t i = 0; i < keyFields.size(); ++i) {
      const Field& f = *keyFields[i];
      const Value& have = row.values[static_cast<std::size_t>(f.index())];
      if (wanted[i].isNull()) {
        if (!have.isNull()) return false;
        continue;
      }
      if (have.isNull()) return false;
      if (f.type() == FieldType::Text || f.type() == FieldType::Memo) {
        std::string t = options.caseInsensitive ? upperCase(have.textValue()) : have.textValue();
        const std::string& w = wantedText[i];
        // With partialKey, the row's text only has to start with the wanted text: "JO" matches
        // "JOÃO" and "JO" but not "J".
        if (options.partialKey ? t.compare(0, w.size(), w) != 0 || t.size() < w.size() : t != w) {
          return false;
        }
      } else if (Value::compare(have, wanted[i]) != 0) {
        return false;
      }
    }
    return true;
  };

  // The first matching row wins. Scroll hooks fire only when a match is found; otherwise the
  // cursor stays where it was.
  for (int r = 0; r < fetchedCount(); ++r) {
    if (matches(rows_[static_cast<std::size_t>(r)])) {
      doBeforeScroll();
      cursor_ = r;
      bof_ = eof_ = false;
      doAfterScroll();
      return true;
    }
  }
  return false;
}

void Dataset::refresh(bool keepPosition) {
  if (!active()) throwClosed();
  checkBrowseMode();
  // Reopening would drop cached changes that are not yet saved, so refresh refuses instead.
  if (cachedUpdates_ && updatesPending()) {
    throw Error("Há alterações não gravadas; grave-as antes de atualizar os dados");
  }
  reopen(keepPosition);
}

void Dataset::reopen(bool keepPosition) {
  std::vector<std::string> keyNames;
  std::vector<Value> keyValues;
  // The record number is kept as a fallback in case the key search fails.
  const int position = recNo();
  if (keepPosition && active() && hasCurrent()) {
    for (const auto& f : fields()) {
      // Values of non-blob fields that are both in the key and in the where clause are saved
      // before closing, to find the same record again.
      if (f->inKey() && f->inWhere() && !f->isBlob()) {
        keyNames.push_back(f->name());
        keyValues.push_back(f->value());
      }
    }
  }
  close();
  open();
  if (!keepPosition || isEmpty()) return;
  bool found = false;
  if (!keyNames.empty()) found = locate(keyNames, keyValues);
  // The old record number is used only when no key row was found and recNo() was positive.
  if (!found && position > 0) setRecNo(position);
}

bool Dataset::replaceCurrentFrom(const Query& source) {
  if (!active()) throwClosed();
  // Returns false, without changing anything, when not browsing or when either side has no current
  // row.
  if (state_ != DatasetState::Browse || !hasCurrent() || !source.active() || source.isEmpty()) {
    return false;
  }
  const auto& own = fields();
  if (source.fieldCount() != fieldCount()) {
    throw Error("O registro lido não tem as colunas do conjunto de dados");
  }
  for (std::size_t i = 0; i < own.size(); ++i) {
    // Columns must match in order, by origin name.
    if (!detail::sameName(own[i]->origin(), source.field(static_cast<int>(i)).origin())) {
      throw Error("O registro lido não tem a coluna '" + own[i]->origin() + "'");
    }
  }
  Row& row = currentRow();
  if (row.state) {
    const RowState& st = *row.state;
    // Only a row without local changes is replaced: not inserted, present in the table, with no
    // undo, and with values equal to both original and stored.
    const bool unchanged = !st.inserted && st.inTable && st.undo.empty() &&
                           row.values == st.original && row.values == st.stored;
    if (!unchanged) return false;
  }

  const int current = cursor_;
  // True when the column is Null in every other fetched row.
  auto untyped = [&](std::size_t column) {
    for (int r = 0; r < fetchedCount(); ++r) {
      if (r == current) continue;
      if (!rows_[static_cast<std::size_t>(r)].values[column].isNull()) return false;
    }
    return true;
  };
  // As open types an expression over all its rows: integers and a float make a float,
  // numbers and a text make a text; so no fresh value loses what it holds.
  auto widens = [](FieldType own, FieldType fresh) {
    if (own == FieldType::Int64 && fresh == FieldType::Float) return true;
    return isNumericType(own) && (fresh == FieldType::Text || fresh == FieldType::Memo);
  };
  std::vector<Value> values;
  values.reserve(own.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    const Field& from = source.field(static_cast<int>(i));
    // A field whose kind is Unknown is retyped when the column is empty elsewhere, or when the
    // fresh non-null value widens it. For example, an Int64 column that receives 2.5 becomes Float
    // instead of rounding the value.
    if (from.type() != own[i]->type() && own[i]->kind() == ColumnKind::Unknown &&
        (untyped(i) || (!from.isNull() && widens(own[i]->type(), from.type())))) {
      retypeField(static_cast<int>(i), from);
    }
    Value v = source.currentValue(static_cast<int>(i));
    // Null stays Null; other values are converted to the field's type, which may have just been
    // retyped.
    values.push_back(v.isNull() ? std::move(v) : own[i]->convert(v));
  }
  row.values = std::move(values);
  // Original and stored are reset to the new values, so the row still counts as unchanged.
  if (row.state) row.state->original = row.state->stored = row.values;
  notify(Notice::DataSet);
  return true;
}

void setProviderFlags(Query& dataset, const std::vector<std::string>& fieldNames,
                      ProviderFlags flags) {
  std::vector<Field*> fields;
  fields.reserve(fieldNames.size());
  // Every name is looked up before any field is changed.
  for (const auto& name : fieldNames) fields.push_back(&dataset.fieldByName(name));
  for (Field* field : fields) {
    field->setProviderFlags(flags);
    // Fields given provider flags also stop being required.
    field->setRequired(false);
  }
}

}  // namespace korva::db
