#pragma once

// Oracle format models of TO_CHAR and TO_DATE, and Oracle's default text of a number.
// Unsupported elements throw DatabaseError naming the element.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace korva::db::sqlite {

// TO_CHAR(n) without a model: up to 15 significant digits, '.' decimal point, no leading zero
// before the point (0.25 -> ".25"), as Oracle writes a number.
std::string oracleNumberText(double value);
std::string oracleNumberText(std::int64_t value);

// True when the model has date elements (DD, MM, YYYY, HH24...): TO_CHAR then formats a date.
bool isDateModel(std::string_view model);

// TO_CHAR(number, model): 9 0 . , D G FM S MI $. Fixed width with a leading blank for the
// sign unless FM; '#' when the number does not fit. D is '.', G is ','.
std::string formatNumberModel(double value, std::string_view model);

// TO_CHAR(date, model): YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY Q HH HH12 HH24 MI
// SS SSSSS AM PM A.M. P.M., FM, "literal" and punctuation. Names are Portuguese.
std::string formatDateModel(DateTime value, std::string_view model);

// TO_DATE(text, model). Elements missing from the model default to the first day of the
// current month at midnight; the text may end before the model does.
DateTime parseDateModel(std::string_view text, std::string_view model);

// Default model of TO_DATE without one.
inline constexpr std::string_view kDefaultDateModel = "DD/MM/YYYY HH24:MI:SS";

}  // namespace korva::db::sqlite
