#pragma once

// Oracle's built-in functions as engine functions, with Oracle semantics. Oracle treats the
// empty text as NULL: NVL('', 'x') is 'x', and a function whose text result is empty
// returns NULL.

#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_value;

namespace korva::db::sqlite {

// NVL NVL2 DECODE TRUNC TO_CHAR TO_NUMBER TO_DATE LPAD RPAD INSTR UPPER LOWER SUBSTR REPLACE
// TRIM LTRIM RTRIM LEAST GREATEST, and the concatenation helper of `||`. Throws DatabaseError on
// failure.
void registerOracleFunctions(sqlite3* db);

// An engine value as Oracle turns it into text (numbers without a leading zero before the
// point); nullopt for NULL and for the empty text.
std::optional<std::string> oracleText(sqlite3_value* value);

}  // namespace korva::db::sqlite
