/*
 * Gives a lazily opened, read-only connection to a database file through the ERP engine.
 * readOnlyUri turns a path into an absolute SQLite file URI ending in mode=ro, percent-encoding
 * every byte outside a small unreserved set. FileConnection::get checks that the file exists, then
 * opens it with the stored user, password and Oracle session type rules. It reuses that connection
 * while it stays connected, and the password is overwritten when the object is destroyed.
 */
#include "host/file_connection.h"

#include <filesystem>

#include "erp/server/server.h"
#include "host/settings_text.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/type_mapping.h"

namespace korva::host {

std::string readOnlyUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  const std::string absolute = std::filesystem::absolute(path).string();
  std::string uri = "file:";
  // Bytes are encoded one at a time, so a multi-byte UTF-8 character becomes several escapes: "ç"
  // (C3 A7) becomes "%C3%A7", and a space becomes "%20".
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      // '?', '#' and '%' in a file name must not reach the URI parser as themselves.
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?mode=ro";
}

FileConnection::FileConnection(std::string file, std::string user, std::string password)
    : file_(std::move(file)), user_(std::move(user)), password_(std::move(password)) {}

FileConnection::~FileConnection() {
  wipe(password_);
}

db::Connection* FileConnection::get() {
  if (file_.empty()) return nullptr;
  // A connection that has dropped is not reopened; a fresh one replaces it below.
  if (connection_ && connection_->connected()) return connection_.get();
  std::error_code error;
  // With an error_code, is_regular_file returns false instead of throwing, so a missing file, a
  // directory or an unreadable path all end in the same Error.
  if (!std::filesystem::is_regular_file(file_, error)) {
    throw Error("Banco de dados não encontrado: " + file_);
  }
  auto connection = std::make_unique<db::Connection>(erp::makeEngine());
  connection->setDatabase(readOnlyUri(file_));
  connection->setUser(user_);
  connection->setPassword(password_);
  connection->setTypeMappingRules(db::oracleSessionTypeRules());
  connection->open();
  // connection_ is replaced only after open() succeeds; a refused login throws out of get and
  // leaves the member as it was.
  connection_ = std::move(connection);
  return connection_.get();
}

}  // namespace korva::host
