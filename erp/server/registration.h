#pragma once

// Registration of each group of server objects (erp::registerServerObjects runs them all).

#include "platform/db/sqlite/registry.h"

namespace korva::erp::server {

// Per-connection state keys.
inline constexpr std::string_view kCompanyState = "EMPRESA";

void registerSessionObjects(db::sqlite::RoutineRegistry& registry);
void registerLookupFunctions(db::sqlite::RoutineRegistry& registry);
void registerJobPackages(db::sqlite::RoutineRegistry& registry);
void registerStandIns(db::sqlite::RoutineRegistry& registry);
void registerCreditPackage(db::sqlite::RoutineRegistry& registry);
void registerClientDebt(db::sqlite::RoutineRegistry& registry);

}  // namespace korva::erp::server
