#pragma once

// The columns of the sales parameter record (`MainTable` over korva_ven.parametros): one table,
// in statement order, from which the list statement, the write flags, the display formats and
// the values of a new row are all derived. A column is added here and nowhere else.

#include <cstdint>
#include <span>
#include <string_view>

namespace korva::parameters {

// Where a column of the record comes from.
enum class ColumnSource : std::uint8_t {
  Parameter,  // a column of korva_ven.parametros: written back by the dataset
  Joined,     // read from another table through a code the record holds: never written
  Computed,   // derived from other columns: never written
};

// How the statement reads a column.
enum class Reading : std::uint8_t {
  Column,        // P.<from>, through NVL when a null reads as a value
  Company,       // E.<read>: the company, joined in the FROM clause (the inner join)
  Lookup,        // (SELECT alias.read FROM table alias WHERE alias.key = P.from)
  JobCatalogue,  // alias.read of DBA_JOBS, outer-joined in the FROM clause on JOB = P.from
  DbLink,        // database link of the company of the warehouse in P.from
  TimeText,      // the day fraction P.from as text "HH:MM"
  Expression,    // `expression`, over P
};

// What the after-insert work puts into a column of a new row.
struct InsertDefault {
  enum class Kind : std::uint8_t { None, Number, Text, Clear };
  Kind kind = Kind::None;
  double number = 0;
  std::string_view text;
};

struct RecordColumn {
  std::string_view name;  // the name in the dataset
  ColumnSource source = ColumnSource::Parameter;
  Reading reading = Reading::Column;
  std::string_view from;         // the parameter column read or used as the key
  std::string_view read;         // Company, Lookup, JobCatalogue: the column of the other table
  std::string_view alias;        // Lookup, JobCatalogue, DbLink: the alias of the other table
  std::string_view table;        // Lookup: the other table
  std::string_view key;          // Lookup: its key column
  std::string_view expression;   // Expression
  std::string_view nullReadsAs;  // Column: the SQL literal that a null in the table reads as
  InsertDefault onInsertValue;
  std::string_view displayFormat;
  // False for the parameter columns that the dataset reads but never writes.
  bool written = true;
  // A column that the list window shows (or needs for every row): read for every listed row.
  // The other columns are read only for the one record opened (their list value is null).
  bool listed = false;
  // A password of an outside service: never shown or logged in the clear.
  bool secret = false;

  constexpr RecordColumn onInsert(double value) const {
    RecordColumn c = *this;
    c.onInsertValue = {InsertDefault::Kind::Number, value, {}};
    return c;
  }
  constexpr RecordColumn onInsert(int value) const { return onInsert(static_cast<double>(value)); }
  constexpr RecordColumn onInsert(std::string_view value) const {
    RecordColumn c = *this;
    c.onInsertValue = {InsertDefault::Kind::Text, 0, value};
    return c;
  }
  constexpr RecordColumn onInsert(const char* value) const {
    return onInsert(std::string_view(value));
  }
  constexpr RecordColumn clearedOnInsert() const {
    RecordColumn c = *this;
    c.onInsertValue = {InsertDefault::Kind::Clear, 0, {}};
    return c;
  }
  constexpr RecordColumn nullReadsAsValue(std::string_view literal) const {
    RecordColumn c = *this;
    c.nullReadsAs = literal;
    return c;
  }
  constexpr RecordColumn format(std::string_view mask) const {
    RecordColumn c = *this;
    c.displayFormat = mask;
    return c;
  }
  constexpr RecordColumn notWritten() const {
    RecordColumn c = *this;
    c.written = false;
    return c;
  }

  constexpr RecordColumn secretValue() const {
    RecordColumn c = *this;
    c.secret = true;
    return c;
  }

  constexpr RecordColumn shownInList() const {
    RecordColumn c = *this;
    c.listed = true;
    return c;
  }

  // Written back to korva_ven.parametros by the dataset.
  constexpr bool isWritten() const { return source == ColumnSource::Parameter && written; }
  // Derived from other tables or columns: computed from the row, never stored in it.
  constexpr bool isDerived() const { return source != ColumnSource::Parameter; }
  // Read by the list statement for every row.
  constexpr bool readInList() const { return listed; }
};

// Every column of the record, in statement order.
std::span<const RecordColumn> parametrosColumns();

// The column of that name (exact), or nullptr.
const RecordColumn* findParametrosColumn(std::string_view name);

}  // namespace korva::parameters
