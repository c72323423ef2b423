#pragma once

// What a save decided to write on the server besides the row (other companies' columns, the
// jobs, a client reset), in the order decided, to run in the save's one write transaction.
// A recorded write may also put values into the row (a job number the server hands out); the
// plan remembers what each column held, so that a failed save gives the user's row back.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace korva::db {
class Connection;
class Dataset;
}  // namespace korva::db

namespace korva::parameters {

class PlanoGravacao {
 public:
  // What a recorded write works with while the plan is applied.
  class Aplicacao {
   public:
    db::Connection& conexao() const { return conexao_; }
    // Puts a value into the row being saved; taken back by desfaz().
    void poe(std::string_view coluna, const Value& valor);
    // A column a write put into the row by itself, with the value it held before; taken back
    // by desfaz() as well.
    void anota(std::string_view coluna, const Value& anterior);

   private:
    friend class PlanoGravacao;
    Aplicacao(PlanoGravacao& plano, db::Connection& conexao, db::Dataset* registro)
        : plano_(plano), conexao_(conexao), registro_(registro) {}
    PlanoGravacao& plano_;
    db::Connection& conexao_;
    db::Dataset* registro_;
  };

  using Escrita = std::function<void(db::Connection&)>;
  using EscritaNoRegistro = std::function<void(Aplicacao&)>;

  // Records a write; nothing runs until the plan is applied.
  void registra(Escrita escrita);
  void registraNoRegistro(EscritaNoRegistro escrita);
  bool vazio() const { return escritas_.empty(); }

  // Runs the writes in order on the caller's transaction. Without a row, a write that puts a
  // value into it fails.
  void aplica(db::Connection& conexao, db::Dataset* registro = nullptr);
  // Puts back, newest first, what the writes put into the row (which must be in edit state).
  void desfaz(db::Dataset& registro);

 private:
  std::vector<EscritaNoRegistro> escritas_;
  // Column and the value it held before the apply, in the order written.
  std::vector<std::pair<std::string, Value>> postos_;
};

}  // namespace korva::parameters
