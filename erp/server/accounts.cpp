/*
 * Manages database accounts and role passwords kept in tables named as in an Oracle dictionary:
 * DBA_USERS holds the accounts, KORVA$USER_PASSWORDS and KORVA$ROLES hold libsodium crypto_pwhash
 * strings, and KORVA.PERMISSAO_USUARIO with KORVA.USUARIO_EMPRESA hold each user's rights. The
 * public write functions upper-case and check the name through accountName, open a WriteScope and
 * call commit only after all their statements ran. registerAccountHooks installs checkLogin and
 * enableRole as the engine's connect and set-role hooks, which answer with Oracle-style error
 * texts and codes.
 */
#include "erp/server/accounts.h"

#include <sodium.h>

#include <cctype>

#include "erp/server/sql.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/registry.h"

namespace korva::erp {

namespace {

using server::execute;
using server::prepare;
using server::rowExists;
using server::selectValue;
using server::tableExists;
using server::WriteScope;

constexpr std::string_view kPasswordTable = "KORVA$USER_PASSWORDS";

void initSodium() {
  // The static makes sodium_init run once; it returns a negative value only on failure (1 means
  // already initialized), and a failure is then reported again on every later call.
  static const int result = sodium_init();
  if (result < 0) throw Error("Não foi possível iniciar a biblioteca de criptografia.");
}

// Oracle keeps unquoted names in upper case; we accept nothing that would need quotes.
std::string accountName(std::string_view name, std::string_view what) {
  // Example: "ana_1" becomes ANA_1; "1abc", an empty name, a 31-character name or one with a space
  // or hyphen is rejected with the name as given in the message.
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool valid =
      !upper.empty() && upper.size() <= 30 && std::isalpha(static_cast<unsigned char>(upper[0]));
  for (char c : upper) {
    valid =
        valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
  }
  if (!valid)
    throw Error("Nome de " + std::string(what) + " inválido: '" + std::string(name) + "'.");
  return upper;
}

void requirePassword(std::string_view password) {
  if (password.empty()) throw Error("A senha não pode ser vazia.");
}

void writePasswordHash(db::DriverConnection& connection, const std::string& user,
                       std::string_view password) {
  // Hashing before the DELETE means a hashing failure leaves the old password row in place; delete
  // then insert keeps one row per user.
  const std::string hash = hashPassword(password);
  execute(connection, "DELETE FROM \"KORVA$USER_PASSWORDS\" WHERE USERNAME = :username",
          {{"username", Value(user)}});
  execute(
      connection,
      "INSERT INTO \"KORVA$USER_PASSWORDS\" (USERNAME, PASSWORD_HASH) VALUES (:username, :hash)",
      {{"username", Value(user)}, {"hash", Value(hash)}});
}

bool userExists(db::DriverConnection& connection, const std::string& user) {
  return rowExists(connection, "SELECT 1 FROM DBA_USERS WHERE USERNAME = :username",
                   {{"username", Value(user)}});
}

// Verifying against a fixed hash when the user does not exist costs the same time as a real
// check, so the answer time does not tell which user names exist.
const std::string& decoyHash() {
  static const std::string hash = hashPassword("korva-decoy");
  return hash;
}

void checkLogin(db::sqlite::RoutineContext& context, std::string_view user,
                std::string_view password) {
  auto& connection = context.connection();
  // A database without the password table gets no password check here at all.
  if (!tableExists(connection, kPasswordTable)) return;

  std::string name;
  // Upper-cased like the names accountName stores, but not validated; the value is only bound as a
  // parameter.
  for (char c : user) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The join makes a user without a password row look the same as a missing user.
  auto statement = prepare(connection,
                           "SELECT U.ACCOUNT_STATUS, P.PASSWORD_HASH FROM DBA_USERS U "
                           "JOIN \"KORVA$USER_PASSWORDS\" P ON P.USERNAME = U.USERNAME "
                           "WHERE U.USERNAME = :username",
                           {{"username", Value(name)}});
  std::string status;
  std::string hash;
  if (statement->next()) {
    status = statement->column(0).asText();
    hash = statement->column(1).asText();
  }
  // The statement is released before the slow hash check.
  statement.reset();
  const bool known = !hash.empty();
  // verifyPassword comes first in the && so it always runs: an unknown user pays for a check
  // against the decoy hash and is then refused through known.
  const bool verified = verifyPassword(known ? hash : decoyHash(), password) && known;
  if (!verified) {
    throw DatabaseError("ORA-01017: nome do usuário/senha inválido; logon negado", 1017);
  }
  // Told only to someone who knows the password, as the server does.
  if (status != "OPEN") throw DatabaseError("ORA-28000: a conta está bloqueada", 28000);
}

void enableRole(db::sqlite::RoutineContext& context, std::string_view role,
                std::string_view password) {
  auto& connection = context.connection();
  // Not upper-cased here, while setRolePassword stores upper-case names, so the role must be given
  // in the stored spelling.
  const std::string name(role);
  Value hash;
  if (tableExists(connection, "KORVA$ROLES")) {
    hash = selectValue(connection, "SELECT PASSWORD_HASH FROM \"KORVA$ROLES\" WHERE ROLE = :role",
                       {{"role", Value(name)}});
  }
  // A missing KORVA$ROLES table leaves hash null and so reads as an unknown role.
  if (hash.isNull()) throw DatabaseError("ORA-01919: a função '" + name + "' não existe", 1919);
  if (!verifyPassword(hash.asText(), password)) {
    throw DatabaseError("ORA-01979: senha ausente ou inválida para a função '" + name + "'", 1979);
  }
  // Stored in the routine context under ROLE:<name> with the value 1.
  context.setState(server::roleStateKey(name), Value(1));
}

}  // namespace

std::string hashPassword(std::string_view password) {
  initSodium();
  char hash[crypto_pwhash_STRBYTES];
  // crypto_pwhash_str writes a NUL-terminated string, at most crypto_pwhash_STRBYTES bytes,
  // holding the salt and limits, so verifying needs only this string; it returns nonzero when, for
  // instance, the memory limit cannot be allocated.
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw Error("Não foi possível gerar o hash da senha (memória insuficiente).");
  }
  return hash;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  initSodium();
  const std::string terminated(hash);  // libsodium reads the hash up to its NUL
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void saveUser(db::DriverConnection& connection, std::string_view user, std::string_view password,
              const UserRights& rights) {
  // A missing account is created OPEN while an existing one keeps its status; then its password,
  // permission row and company list are replaced. USER_ID is one above the largest, 101 on an
  // empty table because NVL turns the NULL maximum into 100.
  const std::string name = accountName(user, "usuário");
  requirePassword(password);
  WriteScope scope(connection);
  if (!userExists(connection, name)) {
    execute(
        connection,
        "INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, DEFAULT_TABLESPACE, CREATED) "
        "SELECT :username, NVL(MAX(USER_ID), 100) + 1, 'OPEN', 'USERS', SYSDATE FROM DBA_USERS",
        {{"username", Value(name)}});
  }
  writePasswordHash(connection, name, password);

  execute(connection, "DELETE FROM KORVA.PERMISSAO_USUARIO WHERE USUARIO = :usuario",
          {{"usuario", Value(name)}});
  // The table stores prohibitions, so each right is inverted: canInsert true stores NO_INSERT
  // false.
  execute(connection,
          "INSERT INTO KORVA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE, "
          "TODAS_EMPRESAS) VALUES (:usuario, :no_insert, :no_update, :no_delete, :todas)",
          {{"usuario", Value(name)},
           {"no_insert", Value::fromBool(!rights.canInsert)},
           {"no_update", Value::fromBool(!rights.canUpdate)},
           {"no_delete", Value::fromBool(!rights.canDelete)},
           {"todas", Value::fromBool(rights.allCompanies)}});
  execute(connection, "DELETE FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = :usuario",
          {{"usuario", Value(name)}});
  auto grant = connection.prepare(
      "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:usuario, :empresa)");
  // One prepared insert is reset and rebound per company; an empty list leaves the user with no
  // company rows.
  for (std::int64_t company : rights.companies) {
    grant->reset();
    grant->bind("usuario", Value(name));
    grant->bind("empresa", Value(company));
    grant->execute();
  }
  grant.reset();
  scope.commit();
}

void setUserPassword(db::DriverConnection& connection, std::string_view user,
                     std::string_view password) {
  const std::string name = accountName(user, "usuário");
  requirePassword(password);
  WriteScope scope(connection);
  if (!userExists(connection, name)) throw Error("O usuário " + name + " não existe.");
  writePasswordHash(connection, name, password);
  scope.commit();
}

void setAccountLocked(db::DriverConnection& connection, std::string_view user, bool locked) {
  const std::string name = accountName(user, "usuário");
  WriteScope scope(connection);
  // The affected row count is tested: zero rows means no such user, and the scope is left without
  // a commit.
  if (execute(connection,
              "UPDATE DBA_USERS SET ACCOUNT_STATUS = :status WHERE USERNAME = :username",
              {{"status", Value(locked ? "LOCKED" : "OPEN")}, {"username", Value(name)}}) == 0) {
    throw Error("O usuário " + name + " não existe.");
  }
  scope.commit();
}

// Creates the account locked or locks an existing one; no password row is written, so while
// KORVA$USER_PASSWORDS exists checkLogin answers ORA-01017 for it until a password is set.
void saveLockedUser(db::DriverConnection& connection, std::string_view user) {
  const std::string name = accountName(user, "usuário");
  WriteScope scope(connection);
  if (userExists(connection, name)) {
    execute(connection, "UPDATE DBA_USERS SET ACCOUNT_STATUS = 'LOCKED' WHERE USERNAME = :username",
            {{"username", Value(name)}});
  } else {
    execute(
        connection,
        "INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, DEFAULT_TABLESPACE, CREATED) "
        "SELECT :username, NVL(MAX(USER_ID), 100) + 1, 'LOCKED', 'USERS', SYSDATE FROM DBA_USERS",
        {{"username", Value(name)}});
  }
  scope.commit();
}

void setRolePassword(db::DriverConnection& connection, std::string_view role,
                     std::string_view password) {
  const std::string name = accountName(role, "função");
  requirePassword(password);
  // Hashed before the write scope opens, so the slow work and a possible failure come before any
  // change.
  const std::string hash = hashPassword(password);
  WriteScope scope(connection);
  execute(connection, "DELETE FROM \"KORVA$ROLES\" WHERE ROLE = :role", {{"role", Value(name)}});
  execute(connection, "INSERT INTO \"KORVA$ROLES\" (ROLE, PASSWORD_HASH) VALUES (:role, :hash)",
          {{"role", Value(name)}, {"hash", Value(hash)}});
  scope.commit();
}

namespace server {

std::string roleStateKey(std::string_view role) {
  // Example: role ADMIN gives the key ROLE:ADMIN, the key enableRole sets.
  return "ROLE:" + std::string(role);
}

void registerAccountHooks(db::sqlite::RoutineRegistry& registry) {
  registry.setConnectHook(checkLogin);
  registry.setSetRoleHook(enableRole);
}

}  // namespace server
}  // namespace korva::erp
