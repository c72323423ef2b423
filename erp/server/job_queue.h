#pragma once

#include <string_view>

#include "platform/core/value.h"
#include "platform/db/driver.h"

namespace korva::erp::server {

// The next date of a job: its INTERVAL text evaluated by the engine, as a DateTime; Null for a
// one-time job ("null"). Throws DatabaseError when the text is not one date expression.
Value evaluateInterval(db::DriverConnection& connection, std::string_view interval);

}  // namespace korva::erp::server
