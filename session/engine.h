#pragma once

#include <memory>

#include "platform/db/driver.h"

namespace korva::session {

// The embedded engine with the ERP's server objects registered.
std::shared_ptr<db::Driver> createEngineDriver();

}  // namespace korva::session
