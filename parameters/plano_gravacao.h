#pragma once

// What a save decided to write on the server besides the row (other companies' columns, the
// jobs, a client reset), in the order decided, to run in the save's one write transaction.

#include <functional>
#include <utility>
#include <vector>

namespace korva::db {
class Connection;
}

namespace korva::parameters {

class PlanoGravacao {
 public:
  using Escrita = std::function<void(db::Connection&)>;

  // Records a write; nothing runs until the plan is applied.
  void registra(Escrita escrita) { escritas_.push_back(std::move(escrita)); }
  bool vazio() const { return escritas_.empty(); }
  // Runs the writes in order on the caller's transaction.
  void aplica(db::Connection& connection) const {
    for (const Escrita& escrita : escritas_) escrita(connection);
  }

 private:
  std::vector<Escrita> escritas_;
};

}  // namespace korva::parameters
