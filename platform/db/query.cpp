/*
 * A Query keeps its SQL as lines, the parameters parsed from the joined text, and a buffer of
 * fetched rows with a cursor. open prepares and binds the statement, reads at most one packet of
 * rows, and types each column from the connection's mapping rules or, for expressions, from the
 * values. It then builds or keeps the fields and converts the values. If rows remain, the
 * statement stays pending, and fetchThrough, fetchAll and forward moves read more of it later;
 * recordCount asks the server for a count. Navigation requires an open dataset in browse mode and
 * wraps each move in the scroll events. In this class writes are refused, and the old value is the
 * current one.
 */
#include "platform/db/query.h"

#include <algorithm>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/names.h"
#include "platform/db/row_state.h"

namespace korva::db {

Query::Row::Row() = default;
Query::Row::Row(Row&&) noexcept = default;
Query::Row& Query::Row::operator=(Row&&) noexcept = default;
Query::Row::~Row() = default;

namespace {

// Tells whether a value already fits a field type and needs no conversion; FixedPoint accepts both
// integers and floats.
bool sameType(ValueType value, FieldType field) {
  switch (field) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
      return value == ValueType::Integer;
    case FieldType::Float:
      return value == ValueType::Float;
    case FieldType::FixedPoint:
      return value == ValueType::Integer || value == ValueType::Float;
    case FieldType::Text:
    case FieldType::Memo:
      return value == ValueType::Text;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
      return value == ValueType::DateTime;
    case FieldType::Blob:
      return value == ValueType::Blob;
  }
  return false;
}

}  // namespace

Query::~Query() = default;

Connection& Query::connection() const {
  if (!connection_) throw Error("O comando não tem uma conexão com o banco de dados");
  return *connection_;
}

void Query::setConnection(Connection& connection) {
  // Closing first drops the rows and any pending statement of the old connection.
  close();
  connection_ = &connection;
}

// Every change to the text goes through here: it closes the query, joins the lines with '\n' and
// no trailing newline, reparses the parameters while keeping their earlier values, and calls
// textChanged.
void Query::setLines(std::vector<std::string> lines) {
  close();
  lines_ = std::move(lines);
  text_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) text_ += '\n';
    text_ += lines_[i];
  }
  params_.reset(parseParameterNames(text_));
  textChanged();
}

void Query::setSql(std::string_view text) {
  setLines(splitLines(text));
}
void Query::setSqlLines(std::vector<std::string> lines) {
  setLines(std::move(lines));
}

void Query::addLine(std::string line) {
  // Each line edit copies the list and calls setLines, so the text and parameters stay in step,
  // and the query closes each time.
  auto lines = lines_;
  lines.push_back(std::move(line));
  setLines(std::move(lines));
}

void Query::insertLine(std::size_t index, std::string line) {
  auto lines = lines_;
  // An index past the end appends the line.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())),
               std::move(line));
  setLines(std::move(lines));
}

void Query::truncateSql(std::size_t index) {
  auto lines = lines_;
  // An index past the end keeps every line, but setLines still runs and closes the query.
  if (index < lines.size()) lines.resize(index);
  setLines(std::move(lines));
}

void Query::removeLines(std::size_t index, std::size_t count) {
  auto lines = lines_;
  if (index < lines.size()) {
    // The count is clamped at the end of the list; an index past the end removes nothing.
    const std::size_t end = std::min(lines.size(), index + count);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  setLines(std::move(lines));
}

// Binds in the statement's own name order. A name missing from params_ throws "not found", and a
// name never assigned throws "sem valor" instead of binding Null.
void Query::bindParams(DriverStatement& statement) const {
  for (const auto& name : statement.parameterNames()) {
    const Param* param = params_.findParam(name);
    if (!param) throw Error("Parâmetro '" + name + "' não encontrado");
    if (!param->assigned()) throw Error("Parâmetro '" + name + "' sem valor");
    statement.bind(name, param->value());
  }
}

namespace {

// The type of an expression column (no declared type), from the values fetched: integers stay
// Int64, any float makes it Float, else the first value's own type; numbers mixed with other
// values show as text; a column of nulls only is text.
FieldType typeFromValues(const std::vector<const std::vector<Value>*>& rows, std::size_t column) {
  bool anyInteger = false, anyFloat = false;
  std::optional<ValueType> other;
  for (const auto* values : rows) {
    // Only the rows fetched so far are looked at, the first packet when open calls this, so later
    // values may widen the type.
    const ValueType t = (*values)[column].type();
    if (t == ValueType::Integer)
      anyInteger = true;
    else if (t == ValueType::Float)
      anyFloat = true;
    else if (t != ValueType::Null && !other)
      other = t;
  }
  if (other && !anyInteger && !anyFloat) {
    return *other == ValueType::DateTime ? FieldType::DateTime
           : *other == ValueType::Blob   ? FieldType::Blob
                                         : FieldType::Text;
  }
  if (other) return FieldType::Text;
  if (anyFloat) return FieldType::Float;
  return anyInteger ? FieldType::Int64 : FieldType::Text;
}

// The type an expression field takes when a later value does not fit it, as open would have
// typed the column had it seen that value; nullopt when the field keeps its type.
std::optional<FieldType> widenedType(FieldType own, ValueType value) {
  // Example: an Int64 field meeting 2.5 becomes Float; an Int64 or DateTime field meeting a text
  // becomes Text; a Text field never widens, and the value is converted to text instead.
  if (value == ValueType::Null || sameType(value, own)) return std::nullopt;
  if (own == FieldType::Int64 && value == ValueType::Float) return FieldType::Float;
  if (own == FieldType::Text || own == FieldType::Memo) return std::nullopt;
  return FieldType::Text;
}

}  // namespace

void Query::open() {
  // Opening an active query does nothing and fires no events.
  if (active_) return;
  Connection& conn = connection();
  doBeforeOpen();

  // The statement lives for the fetch; with a packet size, until its last row is fetched.
  auto statement = conn.driverConnection().prepare(text_);
  // Binding comes before any fetch, so a missing or unassigned parameter fails before the server
  // is asked for rows.
  bindParams(*statement);
  if (!statement->returnsRows()) throw Error("O comando não retorna registros");
  const std::vector<ColumnInfo> columns = statement->columns();
  const std::size_t n = columns.size();
  // A packet size of 0 or less reads every row at open.
  const std::size_t limit = packet_ > 0 ? static_cast<std::size_t>(packet_) : SIZE_MAX;
  std::vector<Row> rows;
  bool ended = false;
  while (rows.size() < limit) {
    if (!statement->next()) {
      ended = true;
      break;
    }
    Row row;
    row.values.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      row.values.push_back(statement->column(static_cast<int>(i)));
    // order records the fetch position; rows fetched later continue from fetchedFromStatement_.
    row.order = static_cast<double>(rows.size());
    rows.push_back(std::move(row));
  }

  const auto& rules = conn.typeMappingRules();
  std::vector<const std::vector<Value>*> fetched;
  fetched.reserve(rows.size());
  for (auto& row : rows) fetched.push_back(&row.values);
  std::vector<FieldType> types;
  types.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Columns the rules leave unmapped (nullopt) are typed from their values.
    std::optional<FieldType> type = mapColumnType(rules, columns[i]);
    types.push_back(type ? *type : typeFromValues(fetched, i));
  }

  // Fields are built before the values are converted, because the conversion uses each field's
  // convert.
  buildFields(columns, types);
  for (auto& row : rows) {
    for (std::size_t i = 0; i < types.size(); ++i) {
      Value& v = row.values[i];
      if (!v.isNull() && !sameType(v.type(), types[i])) v = fields_[i]->convert(v);
    }
  }

  // When every row was read, the statement is reset and destroyed with this scope; otherwise it is
  // kept for later fetches.
  if (ended) {
    statement->reset();
  } else {
    pending_ = std::move(statement);
  }
  // This counts rows read from the statement, apart from rows_.size(), which the dataset may
  // change by adding or removing rows.
  fetchedFromStatement_ = rows.size();
  total_.reset();
  rows_ = std::move(rows);
  // A cursor of -1 means no current record.
  cursor_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  active_ = true;
  doAfterOpen();
}

void Query::fetchPending(std::size_t limit) {
  const std::size_t n = fields_.size();
  // At the end of the rows releasePending clears pending_, which also ends the loop.
  for (std::size_t got = 0; pending_ && got < limit; ++got) {
    if (!pending_->next()) {
      releasePending();
      break;
    }
    Row row;
    row.values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      Value v = pending_->column(static_cast<int>(i));
      Field& field = *fields_[i];
      if (!v.isNull() && !sameType(v.type(), field.type())) {
        // Only expression columns (kind Unknown) widen; a declared column converts the value to
        // its fixed type. When a field widens, earlier rows are reconverted so the column agrees.
        // Example: an Int64 expression meeting 2.5 becomes Float, and an earlier 1 becomes 1.0.
        const auto wider = field.kind() == ColumnKind::Unknown ? widenedType(field.type(), v.type())
                                                               : std::nullopt;
        if (wider) {
          ColumnInfo column;
          column.name = field.origin();
          // The description carries only the name, so kind stays Unknown and the field can widen
          // again later, from Float to Text say.
          field.describe(*wider, column);
          for (auto& earlier : rows_) {
            Value& old = earlier.values[i];
            if (!old.isNull()) old = field.convert(old);
          }
        }
        if (!sameType(v.type(), field.type())) v = field.convert(v);
      }
      row.values.push_back(std::move(v));
    }
    row.order = static_cast<double>(fetchedFromStatement_++);
    // order keeps growing even if the last buffered row has a higher order. Example: a last order
    // of 7.5 and a counter of 5 give the new row 8.5.
    if (!rows_.empty() && rows_.back().order >= row.order) row.order = rows_.back().order + 1;
    rows_.push_back(std::move(row));
  }
}

void Query::releasePending() {
  if (!pending_) return;
  // The count is dropped with the statement; recordCount asks for it only while rows remain
  // unfetched.
  pending_->reset();
  pending_.reset();
  total_.reset();
}

bool Query::fetchThrough(int index) {
  // A negative index fetches nothing and answers false.
  if (index < 0) return false;
  const auto wanted = static_cast<std::size_t>(index);
  if (pending_ && wanted >= rows_.size()) {
    // A packet at a time, so that a little scrolling does not fetch row by row.
    const std::size_t packet = static_cast<std::size_t>(std::max(packet_, 1));
    const std::size_t missing = wanted + 1 - rows_.size();
    fetchPending((missing + packet - 1) / packet * packet);
  }
  return wanted < rows_.size();
}

void Query::fetchAll() {
  fetchPending(SIZE_MAX);
}

int Query::recordCount() const {
  // Without a pending statement every row is already in memory.
  if (!pending_) return static_cast<int>(rows_.size());
  if (!total_) {
    // Runs the same text and parameters as a COUNT(*) subquery, once; the count is cached until
    // the pending statement is released or the query reopens.
    auto statement =
        connection().driverConnection().prepare("SELECT COUNT(*) FROM (\n" + text_ + "\n)");
    bindParams(*statement);
    total_ = statement->next() ? static_cast<std::size_t>(statement->column(0).asInteger()) : 0;
    statement->reset();
  }
  // Rows the dataset added or removed since open count as well.
  const std::size_t left = *total_ > fetchedFromStatement_ ? *total_ - fetchedFromStatement_ : 0;
  // Example: total 1000, 200 rows fetched and 203 held after 3 inserts give 203 + 800 = 1003.
  return static_cast<int>(rows_.size() + left);
}

namespace {
bool isAsciiName(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

void Query::buildFields(const std::vector<ColumnInfo>& columns,
                        const std::vector<FieldType>& types) {
  // The layout is the same when the count and each position's origin name match and each type
  // matches, or the column is an expression.
  bool same = fields_.size() == columns.size();
  for (std::size_t i = 0; same && i < columns.size(); ++i) {
    // An expression's type follows its values: it may change and the field still stays.
    same = fields_[i]->origin() == columns[i].name &&
           (fields_[i]->type() == types[i] || columns[i].kind == ColumnKind::Unknown);
  }
  if (same) {
    // The same layout: keep the Field objects (and what was set on them) for bound controls.
    for (std::size_t i = 0; i < columns.size(); ++i) fields_[i]->describe(types[i], columns[i]);
    return;
  }
  std::vector<std::unique_ptr<Field>> fields;
  fields.reserve(columns.size());
  std::unordered_map<std::string, Field*> byName;
  auto taken = [&](const std::string& name) {
    // ASCII names are checked in the upper-case map; other names are compared with sameName
    // against the fields built so far.
    if (isAsciiName(name)) return byName.count(detail::upperName(name)) > 0;
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& f) { return detail::sameName(f->name(), name); });
  };
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string name = columns[i].name;
    // A column selected twice gets a name of its own: NAME_1, NAME_2...
    for (int suffix = 1; taken(name); ++suffix) {
      name = columns[i].name + "_" + std::to_string(suffix);
    }
    fields.push_back(std::make_unique<Field>(*this, static_cast<int>(i), std::move(name),
                                             columns[i].name, types[i], columns[i]));
    const Field& field = *fields.back();
    // Only ASCII names enter the map; findField scans the list for the others.
    if (isAsciiName(field.name()))
      byName.emplace(detail::upperName(field.name()), fields.back().get());
  }
  fields_ = std::move(fields);
  fieldsByName_ = std::move(byName);
}

// exec uses its own statement and leaves an open query's rows and cursor as they are.
std::int64_t Query::exec() {
  Connection& conn = connection();
  auto statement = conn.driverConnection().prepare(text_);
  bindParams(*statement);
  const std::int64_t affected = statement->execute();
  // A block may have written into its bound parameters.
  for (const auto& name : statement->parameterNames()) {
    // A value written back replaces the value of the parameter of the same name; assignment
    // converts it to any fixed type and marks it assigned.
    if (Param* param = params_.findParam(name)) *param = statement->boundValue(name);
  }
  statement->reset();
  return affected;
}

void Query::close() {
  if (!active_) return;
  doBeforeClose();
  releasePending();
  rows_.clear();
  cursor_ = -1;
  // fields_ is kept, so a reopen of the same layout reuses the same Field objects.
  bof_ = eof_ = true;
  active_ = false;
  doAfterClose();
}

// Copies another field's type and column description while keeping this field's names and
// settings.
void Query::retypeField(int index, const Field& like) {
  ColumnInfo column;
  column.kind = like.kind();
  column.size = like.size();
  column.precision = like.precision();
  column.scale = like.scale();
  fields_.at(static_cast<std::size_t>(index))->describe(like.type(), column);
}

Field* Query::findField(std::string_view name) const {
  // An ASCII name equals only ASCII names (case ignored): the index answers for it.
  if (isAsciiName(name)) {
    const auto found = fieldsByName_.find(detail::upperName(name));
    return found == fieldsByName_.end() ? nullptr : found->second;
  }
  // Non-ASCII names are found by a linear scan with sameName.
  for (const auto& f : fields_) {
    if (detail::sameName(f->name(), name)) return f.get();
  }
  return nullptr;
}

Field& Query::fieldByName(std::string_view name) const {
  if (Field* f = findField(name)) return *f;
  throw Error("Campo '" + std::string(name) + "' não encontrado");
}

Value Query::currentValue(int index) const {
  if (!active_ || !hasCurrent()) return {};
  return currentRow().values.at(static_cast<std::size_t>(index));
}

Value Query::oldValueOf(int index) const {
  // In this class the old value is the current one, blobs never count as modified, and writes are
  // refused.
  return currentValue(index);
}
bool Query::blobModifiedOf(int) const {
  return false;
}
void Query::dataChanged(Field*) {}

void Query::writeValue(Field& field, Value) {
  throw Error("O conjunto de dados não está em modo de edição ou inclusão (campo '" + field.name() +
              "')");
}

int Query::moveCursor(int distance) {
  // Forward moves fetch the pending rows they need first, so the clamp uses rows that exist.
  if (distance > 0 && pending_) fetchThrough(cursor_ + distance);
  const int count = fetchedCount();
  if (count == 0) {
    bof_ = eof_ = true;
    return 0;
  }
  const int target = cursor_ + distance;
  // Returns the distance actually moved. Example: cursor 8, 10 rows and distance 5 give target 13,
  // clamped to 9, so moved is 1 and eof_ is set.
  const int clamped = std::clamp(target, 0, count - 1);
  const int moved = clamped - cursor_;
  cursor_ = clamped;
  // A distance of 0 leaves bof_ and eof_ as they were.
  if (distance > 0) {
    bof_ = false;
    eof_ = target > count - 1;
  } else if (distance < 0) {
    eof_ = false;
    bof_ = target < 0;
  }
  return moved;
}

namespace {
[[noreturn]] void throwClosed() {
  throw Error("Operação não permitida: o conjunto de dados está fechado");
}
}  // namespace

void Query::first() {
  if (!active_) throwClosed();
  checkBrowseMode();
  doBeforeScroll();
  // The first row is always in memory after open, so nothing is fetched.
  cursor_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  doAfterScroll();
}

void Query::last() {
  if (!active_) throwClosed();
  checkBrowseMode();
  // Every remaining row is fetched before the move, so the last row is the real one.
  fetchAll();
  doBeforeScroll();
  cursor_ = fetchedCount() - 1;
  eof_ = true;
  bof_ = rows_.empty();
  doAfterScroll();
}

int Query::moveBy(int distance) {
  if (!active_) throwClosed();
  checkBrowseMode();
  doBeforeScroll();
  const int moved = moveCursor(distance);
  doAfterScroll();
  return moved;
}

void Query::next() {
  moveBy(1);
}
void Query::prior() {
  moveBy(-1);
}
void Query::setRecNo(int recNo) {
  if (!active_) throwClosed();
  // With no rows this does nothing and fires no scroll events.
  if (rows_.empty()) return;
  fetchThrough(recNo - 1);
  // recNo counts from 1: rows through recNo - 1 are fetched, the target is clamped to 1..fetched
  // count, and moveBy goes the difference, so the scroll events fire. Example: recNo 0 moves to
  // record 1.
  moveBy(std::clamp(recNo, 1, fetchedCount()) - this->recNo());
}

}  // namespace korva::db
