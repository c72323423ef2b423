#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/driver.h"
#include "platform/db/type_mapping.h"

namespace korva::db {

// A database session through a driver: database, user, password and free-form settings; an
// after-connect hook; one transaction at a time; the type-mapping rules that type the result
// columns of every query on it. Not thread-safe: one connection per session, used on one thread.
// Queries keep a reference to their connection, which must outlive them.
class Connection {
 public:
  explicit Connection(std::shared_ptr<Driver> driver);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Driver& driver() const { return *driver_; }

  const std::string& database() const { return params_.database; }
  void setDatabase(std::string database) { params_.database = std::move(database); }
  void setUser(std::string user) { params_.user = std::move(user); }
  // Kept only to open the session; there is no getter, and it is never logged.
  void setPassword(std::string password) { params_.password = std::move(password); }
  // An empty value removes the setting. Names are exact ("DEFAULT COMPANY").
  void setSetting(const std::string& name, const std::string& value);
  // "" when the setting is not there.
  std::string setting(const std::string& name) const;
  const std::map<std::string, std::string>& settings() const { return params_.settings; }

  // Runs after every successful connect with this connection. A throw from it closes the
  // connection again and propagates to whoever opened it.
  std::function<void(Connection&)> afterConnect;

  // Opens the session (nothing when already open); DatabaseError from the driver propagates.
  void open();
  // Rolls back an open transaction and ends the session. Open queries keep their rows.
  void close();
  bool connected() const { return session_ != nullptr; }

  // The session's user as the server knows it when connected, else the configured user.
  std::string userName() const;

  // True to the engine: a COMMIT run by a block ends the transaction here as well.
  bool inTransaction() const;
  // Throws korva::Error when a transaction is already open or the connection is closed.
  void startTransaction();
  // Throw korva::Error when no transaction is open.
  void commit();
  void rollback();

  // Every transaction gets a new number; 0 when none is open. wasRolledBack tells a dataset
  // that the writes it made under that number were undone (they have to be written again).
  std::uint64_t transactionId() const;
  bool wasRolledBack(std::uint64_t id) const { return rolledBack_.count(id) != 0; }

  void setTypeMappingRules(std::vector<TypeMappingRule> rules) { rules_ = std::move(rules); }
  const std::vector<TypeMappingRule>& typeMappingRules() const { return rules_; }

  // Runs one statement of program text without parameters; returns rows affected.
  std::int64_t executeDirect(std::string_view sql);

  // The driver's session; throws korva::Error when the connection is closed.
  DriverConnection& driverConnection() const;

 private:
  void syncTransactionState() const;

  std::shared_ptr<Driver> driver_;
  ConnectionParams params_;
  std::unique_ptr<DriverConnection> session_;
  std::vector<TypeMappingRule> rules_;
  mutable std::uint64_t currentTransaction_ = 0;
  mutable std::uint64_t lastTransaction_ = 0;
  std::set<std::uint64_t> rolledBack_;
};

}  // namespace korva::db
