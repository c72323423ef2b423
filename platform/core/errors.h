#pragma once

#include <stdexcept>
#include <string>

namespace korva {

// A failure whose message the window layer shows to the user as an error box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure reported by the database driver, with the engine's message and code.
class DatabaseError : public Error {
 public:
  explicit DatabaseError(const std::string& message, int code = 0) : Error(message), code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// A silent stop: the action ends after a message was already shown (or none is due).
// The window layer swallows it without a message.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace korva
