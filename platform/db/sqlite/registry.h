#pragma once

// The server objects of the embedded engine: routines, sequences and hooks that the ERP's
// database would hold, written in C++ and registered by their Oracle names. One registry
// belongs to one SqliteDriver; fill it at start-up, before the first connect: it is read
// without locks afterwards.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/value.h"
#include "platform/db/driver.h"

namespace korva::db::sqlite {

class Session;

// What a routine sees of the session that called it. Only valid during the call.
class RoutineContext {
 public:
  explicit RoutineContext(Session& session) : session_(session) {}

  // The calling connection. Statements prepared here run inside the caller's transaction
  // (a routine called from a block sees the block's earlier writes).
  DriverConnection& connection();
  // The connected user name, upper case (what USER returns).
  const std::string& user() const;
  // Per-connection state that lives as long as the connection, for example the current
  // company. Keys are case-sensitive; an unset key gives Null.
  Value state(std::string_view key) const;
  void setState(std::string_view key, Value value);
  // The free-form settings the connection was opened with ("DEFAULT COMPANY", ...).
  const std::map<std::string, std::string>& settings() const;
  // The engine clock: what SYSDATE returns now (local time plus the file's clock offset).
  DateTime now() const;

 private:
  Session& session_;
};

// A scalar function used in SQL: `KORVA.CONVERTE_NUMERO_EM_HORAS(x)`,
// `KORVA.PKG_KORVA.Get_Empresa`. Arguments arrive as the engine holds them: dates are Float days
// (the engine has no date type). Return Null for SQL NULL; a DateTime result is stored as Float
// days. Throw korva::Error (or DatabaseError) to fail the statement with that message.
using Function = std::function<Value(RoutineContext&, std::span<const Value> args)>;

struct ProcedureArgument {
  std::string name;  // formal name in named notation (`p_job => :job`), upper case; else ""
  Value value;       // the evaluated actual value; write an OUT value here
  std::string bind;  // when the actual is a bare bind variable (`:job`): its name, and the
                     // value written here goes back to that bind (boundValue); else ""
};

// A procedure called as a statement of an anonymous block, or from C++ (callProcedure).
// Procedures may run SQL through the context's connection, including COMMIT.
using Procedure = std::function<void(RoutineContext&, std::vector<ProcedureArgument>& args)>;

// Checks the credentials of a new session before anything else runs on it. Throw
// DatabaseError to refuse the login (never put the password in the message).
using ConnectHook =
    std::function<void(RoutineContext&, std::string_view user, std::string_view password)>;

// Runs once a session has been accepted (after ConnectHook), e.g. to create missing objects.
using AfterConnectHook = std::function<void(RoutineContext&)>;

// `SET ROLE <role> IDENTIFIED BY <password>` (role upper case, password as written, quotes
// removed). Throw DatabaseError to refuse; never put the password in the message.
using SetRoleHook =
    std::function<void(RoutineContext&, std::string_view role, std::string_view password)>;

struct SequenceDefinition {
  std::string name;  // upper case, schema-qualified as the SQL writes it: "KORVA_VEN.SQ_X"
  std::int64_t start = 1;
  std::int64_t increment = 1;
};

class RoutineRegistry {
 public:
  // Names are case-insensitive and written as the SQL qualifies them:
  // "KORVA.PKG_KORVA.GET_EMPRESA", "KORVA.CONVERTE_NUMERO_EM_HORAS". A later registration under the
  // same name replaces the earlier one (a session that already called the earlier function keeps
  // it). `deterministic` lets the engine evaluate a constant call
  // once per statement.
  void addFunction(std::string_view name, Function function, bool deterministic = false);
  void addProcedure(std::string_view name, Procedure procedure);

  // `NAME.NEXTVAL` gives start, start + increment, ... The counter is persisted in the database
  // file (table "KORVA$SEQUENCES") and advanced inside the caller's write transaction, so two
  // connections never receive the same number. An unregistered name fails as a missing sequence.
  void addSequence(std::string_view name, std::int64_t start = 1, std::int64_t increment = 1);

  void setConnectHook(ConnectHook hook) { connectHook_ = std::move(hook); }
  void setAfterConnectHook(AfterConnectHook hook) { afterConnectHook_ = std::move(hook); }
  void setSetRoleHook(SetRoleHook hook) { setRoleHook_ = std::move(hook); }

  // Look-ups by any case; nullptr when not registered.
  struct FunctionEntry {
    std::string name;  // upper case
    Function function;
    bool deterministic = false;
  };
  const FunctionEntry* findFunction(std::string_view name) const;
  // The same, shared: a session keeps the entry it registered with the engine alive.
  std::shared_ptr<const FunctionEntry> functionEntry(std::string_view name) const;
  const Procedure* findProcedure(std::string_view name) const;
  const SequenceDefinition* findSequence(std::string_view name) const;

  const ConnectHook& connectHook() const { return connectHook_; }
  const AfterConnectHook& afterConnectHook() const { return afterConnectHook_; }
  const SetRoleHook& setRoleHook() const { return setRoleHook_; }

  // Every registered name (upper case), for diagnostics.
  std::vector<std::string> functionNames() const;
  std::vector<std::string> procedureNames() const;

 private:
  std::unordered_map<std::string, std::shared_ptr<const FunctionEntry>> functions_;
  std::unordered_map<std::string, Procedure> procedures_;
  std::unordered_map<std::string, SequenceDefinition> sequences_;
  ConnectHook connectHook_;
  AfterConnectHook afterConnectHook_;
  SetRoleHook setRoleHook_;
};

}  // namespace korva::db::sqlite
