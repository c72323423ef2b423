#include "platform/db/connection.h"

#include "platform/core/errors.h"

namespace korva::db {

Connection::Connection(std::shared_ptr<Driver> driver) : driver_(std::move(driver)) {
  if (!driver_) throw Error("Conexão sem driver de banco de dados");
}

Connection::~Connection() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; the engine drops the session anyway.
  }
}

void Connection::setSetting(const std::string& name, const std::string& value) {
  if (value.empty()) {
    params_.settings.erase(name);
  } else {
    params_.settings[name] = value;
  }
}

std::string Connection::setting(const std::string& name) const {
  auto it = params_.settings.find(name);
  return it == params_.settings.end() ? std::string() : it->second;
}

void Connection::open() {
  if (connected()) return;
  session_ = driver_->connect(params_);
  currentTransaction_ = 0;
  if (afterConnect) {
    try {
      afterConnect(*this);
    } catch (...) {
      close();
      throw;
    }
  }
}

void Connection::close() {
  if (!session_) return;
  // Closing never commits work by accident: whatever is still open is undone.
  std::unique_ptr<DriverConnection> session = std::move(session_);
  try {
    if (session->inTransaction()) {
      session->rollback();
      if (currentTransaction_ != 0) rolledBack_.insert(currentTransaction_);
    }
  } catch (...) {
    currentTransaction_ = 0;
    throw;
  }
  currentTransaction_ = 0;
}

std::string Connection::userName() const {
  if (session_) return session_->userName();
  return params_.user;
}

DriverConnection& Connection::driverConnection() const {
  if (!session_) throw Error("A conexão com o banco de dados não está aberta");
  return *session_;
}

void Connection::syncTransactionState() const {
  if (!session_) {
    currentTransaction_ = 0;
    return;
  }
  if (session_->inTransaction()) {
    // Opened by the engine itself (a statement of a block): it still gets a number.
    if (currentTransaction_ == 0) currentTransaction_ = ++lastTransaction_;
  } else {
    // Ended without our rollback: a COMMIT run by a block.
    currentTransaction_ = 0;
  }
}

bool Connection::inTransaction() const {
  syncTransactionState();
  return currentTransaction_ != 0;
}

std::uint64_t Connection::transactionId() const {
  syncTransactionState();
  return currentTransaction_;
}

void Connection::startTransaction() {
  auto& session = driverConnection();
  if (inTransaction()) throw Error("Já existe uma transação aberta nesta conexão");
  session.begin();
  currentTransaction_ = ++lastTransaction_;
}

void Connection::commit() {
  auto& session = driverConnection();
  if (!inTransaction()) throw Error("Não há transação aberta nesta conexão");
  session.commit();
  currentTransaction_ = 0;
}

void Connection::rollback() {
  auto& session = driverConnection();
  if (!inTransaction()) throw Error("Não há transação aberta nesta conexão");
  std::uint64_t id = currentTransaction_;
  // Whatever the engine says, the work of this transaction is not to be trusted any more.
  rolledBack_.insert(id);
  session.rollback();
  currentTransaction_ = 0;
}

std::int64_t Connection::executeDirect(std::string_view sql) {
  auto statement = driverConnection().prepare(sql);
  return statement->execute();
}

}  // namespace korva::db
