#pragma once

// The connection automation scripts query before the library has connected (or after it let
// go): the database file given to the host, opened read-only through the ERP engine as the
// user given to the host, so a script sees what that user may see and changes nothing.

#include <memory>
#include <string>

namespace korva::db {
class Connection;
}

namespace korva::host {

class FileConnection {
 public:
  FileConnection(std::string file, std::string user, std::string password);
  ~FileConnection();
  FileConnection(const FileConnection&) = delete;
  FileConnection& operator=(const FileConnection&) = delete;

  // Opens on first use; nullptr when no file was given. Throws korva::Error or DatabaseError
  // when the file is missing or the login is refused.
  db::Connection* get();

 private:
  std::string file_;
  std::string user_;
  std::string password_;
  std::unique_ptr<db::Connection> connection_;
};

// A read-only SQLite URI for a file path ("file:/a%20b/erp.db?mode=ro").
std::string readOnlyUri(const std::string& path);

}  // namespace korva::host
