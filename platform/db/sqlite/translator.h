#pragma once

// Oracle dialect -> the embedded engine's SQL. A statement is translated once per distinct
// text (the session caches the result with its prepared handles).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/driver.h"
#include "platform/db/sqlite/registry.h"

namespace korva::db::sqlite {

// Names of helper objects the translation refers to.
inline constexpr std::string_view kConcatFunction = "KORVA$CONCAT";
inline constexpr std::string_view kNextvalFunction = "KORVA$NEXTVAL";
inline constexpr std::string_view kCurrvalFunction = "KORVA$CURRVAL";

// What the translation needs to know about the session.
class TranslationEnvironment {
 public:
  virtual ~TranslationEnvironment() = default;
  virtual const RoutineRegistry& registry() const = 0;
  // Whether a table or view of that name exists (name as stored: "KORVA_VEN.PARAMETROS").
  virtual bool tableExists(std::string_view name) = 0;
  // Makes a registered function callable by its quoted name on this session.
  virtual void useFunction(const RoutineRegistry::FunctionEntry& function) = 0;
  // The declared columns of a table or view (name as stored), upper-case names with their
  // kinds; empty when unknown. Comparisons and date arithmetic are typed from them.
  virtual std::vector<std::pair<std::string, ColumnKind>> columnsOf(std::string_view table) = 0;
};

enum class StatementKind { Sql, Block, SetRole };

struct BlockStep {
  enum class Type { Sql, Call, Commit, Rollback };
  Type type = Type::Sql;
  // Sql: the translated statement. Call: "SELECT e1, e2..." evaluating the arguments that are
  // expressions (empty when every argument is a bind or a literal).
  std::string sql;
  std::vector<int> binds;  // parameter indexes the SQL refers to (as ?index+1)
  bool usesSysdate = false;

  // Call only.
  std::string routine;  // upper case
  const Procedure* procedure = nullptr;
  struct Argument {
    std::string name;     // named notation, upper case
    int bind = -1;        // a bare bind variable: its parameter index
    int evalColumn = -1;  // an expression: its column in `sql`
    Value constant;       // a literal
  };
  std::vector<Argument> arguments;
};

struct Translation {
  StatementKind kind = StatementKind::Sql;
  std::string sql;                      // Sql: the engine's text, binds written as ?index+1
  std::vector<std::string> paramNames;  // as first written, without the colon
  std::vector<std::string> paramKeys;   // upper case, for look-ups
  bool usesSysdate = false;             // refresh the clock offset before running
  bool needsWrite = false;              // advances a sequence: run inside a write transaction
  std::vector<bool> dateColumns;        // result columns that are date expressions
  std::vector<BlockStep> steps;         // Block
  std::string role, password;           // SetRole (such statements are never cached)

  int paramIndex(std::string_view name) const;  // -1 when absent; any case
};

// Throws DatabaseError for text the embedded engine cannot run, naming the construct.
Translation translate(std::string_view oracleSql, TranslationEnvironment& env);

// Schemas whose `schema.table` names a table "SCHEMA.TABLE" of the file.
bool isKnownSchema(std::string_view word);

// A statement text fit for a diagnostic: the password of SET ROLE ... IDENTIFIED BY masked.
std::string maskSecrets(std::string_view sql);

}  // namespace korva::db::sqlite
