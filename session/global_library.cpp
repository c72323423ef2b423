/*
 * Holds the library-wide session pointer and the session's connection set-up: the constructor
 * installs the type mapping rules and an after-connect callback, and each opening then runs
 * afterConnect's three statements on the new connection.
 */
#include "session/global_library.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/db/type_mapping.h"

namespace korva::session {

TGlobal_Library* Global_Library = nullptr;

namespace {

// The role password goes into the statement text (a role cannot be enabled through a bind
// variable), so it must not be able to change what the statement does.
std::string quotedRolePassword(const std::string& password) {
  for (char c : password) {
    // Rejected before the statement text is built, so none of these characters reaches the server.
    if (c == '"' || c == '\0' || c == '\n' || c == '\r')
      throw Error("A senha do papel KORVA_USER contém caracteres inválidos.");
  }
  return "\"" + password + "\"";
}

}  // namespace

TGlobal_Library::TGlobal_Library(std::shared_ptr<db::Driver> driver, std::string rolePassword)
    : connection_(std::move(driver)), rolePassword_(std::move(rolePassword)) {
  connection_.setTypeMappingRules(db::oracleSessionTypeRules());
  connection_.afterConnect = [this](db::Connection& connection) { afterConnect(connection); };
}

TGlobal_Library::~TGlobal_Library() {
  connection_.close();
}

double companyFromSetting(const std::string& setting) {
  // Example: "" gives 0 without parsing, "3" gives 3, "abc" gives 0.
  if (setting.empty()) return 0;
  return parseNumber(setting).value_or(0);
}

void TGlobal_Library::afterConnect(db::Connection& connection) {
  db::Query statement(connection);
  // Runs first, so the two blocks after it run with the role enabled.
  statement.setSql("SET ROLE KORVA_USER IDENTIFIED BY " + quotedRolePassword(rolePassword_));
  statement.exec();
  statement.setSql("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  statement.exec();
  statement.setSql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
  // Read from this connection's own settings each time it connects, so a missing setting binds
  // company 0.
  statement.paramByName("empresa").setAsFloat(
      companyFromSetting(connection.setting("DEFAULT COMPANY")));
  statement.exec();
}

db::Connection& mainConnection() {
  if (Global_Library == nullptr) throw Error("A biblioteca não está inicializada.");
  return Global_Library->DBXConnection();
}

}  // namespace korva::session
