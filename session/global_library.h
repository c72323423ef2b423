#pragma once

#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace korva::session {

// The session object: owns the main connection `DBXConnection` on which every query, dataset
// and block of the library runs, and puts the database session into the state the ERP's
// schemas expect (role, language settings, company) each time the connection opens.
class TGlobal_Library {
 public:
  TGlobal_Library(std::shared_ptr<db::Driver> driver, std::string rolePassword);
  ~TGlobal_Library();
  TGlobal_Library(const TGlobal_Library&) = delete;
  TGlobal_Library& operator=(const TGlobal_Library&) = delete;

  db::Connection& DBXConnection() { return connection_; }

  // The after-connect steps, run by the connection each time it has connected.
  void afterConnect(db::Connection& connection);

 private:
  db::Connection connection_;
  std::string rolePassword_;  // never shown, never logged
};

// The library-wide session; nullptr before the start-up block and after LibExit.
extern TGlobal_Library* Global_Library;

// The session's main connection; throws korva::Error when there is no session.
db::Connection& mainConnection();

// The company number that the "DEFAULT COMPANY" setting gives: 0 when it is empty or not a
// number in the process's number format.
double companyFromSetting(const std::string& setting);

}  // namespace korva::session
