#pragma once

// Database users, their passwords and ERP rights, and the password-protected role: what the
// engine checks when a session connects and when it enables a role. Passwords are kept only as
// libsodium crypto_pwhash strings; no function here logs a password or puts it in a message.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/driver.h"

namespace korva::db::sqlite {
class RoutineRegistry;
}

namespace korva::erp {

// The ERP's rights of a user and the companies it may see.
struct UserRights {
  bool canInsert = true;
  bool canUpdate = true;
  bool canDelete = true;
  bool allCompanies = false;            // also companies created later
  std::vector<std::int64_t> companies;  // used when allCompanies is false
};

// Creates the user or changes its password, rights and companies (in the session's transaction
// when one is open, else in one of its own). Names are upper-cased as Oracle does for unquoted
// names and must be 1 to 30 letters, digits, '_', '$' or '#', starting with a letter; an empty
// password is refused. Throws korva::Error.
void saveUser(db::DriverConnection& connection, std::string_view user, std::string_view password,
              const UserRights& rights = {});

// Changes the password of an existing user; throws korva::Error for an unknown user.
void setUserPassword(db::DriverConnection& connection, std::string_view user,
                     std::string_view password);

// Locks ("LOCKED") or opens ("OPEN") an account; a locked account cannot connect.
void setAccountLocked(db::DriverConnection& connection, std::string_view user, bool locked);

// Creates a locked account without a password, or locks an existing one: the dictionary lists
// it (so rows naming the user are accepted) but no session can connect as it. No password is
// hashed, so it costs next to nothing.
void saveLockedUser(db::DriverConnection& connection, std::string_view user);

// Creates the role or changes its password (the role of the library is KORVA_USER).
void setRolePassword(db::DriverConnection& connection, std::string_view role,
                     std::string_view password);

// A salted crypto_pwhash string with the interactive limits (about 64 MiB, a fraction of a
// second), and its check. verifyPassword is false for a malformed hash.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view hash, std::string_view password);

namespace server {

// The engine's connect hook: the user must exist, be open and give its password. A database
// without the users table (a new file whose schema is not created yet) accepts any session.
void registerAccountHooks(db::sqlite::RoutineRegistry& registry);

// Per-connection state key telling that a role was enabled: "ROLE:KORVA_USER" = 1.
std::string roleStateKey(std::string_view role);

}  // namespace server
}  // namespace korva::erp
