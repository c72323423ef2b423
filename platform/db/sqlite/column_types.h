#pragma once

// Result-column description from the declared types of the engine (the DDL's Oracle types).

#include <string_view>
#include <vector>

#include "platform/db/driver.h"

struct sqlite3_stmt;

namespace korva::db::sqlite {

// NUMBER(p,s) -> Number p,s; NUMBER(p) -> p,0; NUMBER, INTEGER, FLOAT -> 0,-127 (Oracle's
// unconstrained NUMBER); VARCHAR2(n), VARCHAR(n), CHAR(n) -> Text n; DATE -> Date; CLOB ->
// Clob; BLOB, RAW -> Blob; anything else or nothing -> Unknown.
ColumnInfo parseDeclaredType(std::string_view declared);

// One entry per result column of a prepared statement; `dateColumns` marks expression
// columns the translation knows to be dates.
std::vector<ColumnInfo> describeColumns(sqlite3_stmt* stmt, const std::vector<bool>& dateColumns);

}  // namespace korva::db::sqlite
