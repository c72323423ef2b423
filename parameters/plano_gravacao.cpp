/*
 * Records writes as callables and runs them in order on one connection. Each run first clears the
 * list of columns put into the row. So desfaz() after a failed apply restores only that apply's
 * changes, newest first, and skips columns that already hold the old value.
 */
#include "parameters/plano_gravacao.h"

#include "platform/core/errors.h"
#include "platform/db/dataset.h"

namespace korva::parameters {

void PlanoGravacao::Aplicacao::poe(std::string_view coluna, const Value& valor) {
  // When aplica() ran without a row, any write that puts a value fails here, before anything is
  // recorded or changed.
  if (!registro_) throw Error("A gravação não tem um registro para receber " + std::string(coluna));
  db::Field& campo = registro_->fieldByName(coluna);
  // The old value is recorded before the new one is set, so a failure inside setValue still leaves
  // an entry that desfaz() can restore.
  plano_.postos_.emplace_back(std::string(coluna), campo.value());
  campo.setValue(valor);
}

void PlanoGravacao::Aplicacao::anota(std::string_view coluna, const Value& anterior) {
  plano_.postos_.emplace_back(std::string(coluna), anterior);
}

void PlanoGravacao::registra(Escrita escrita) {
  escritas_.push_back(
      [escrita = std::move(escrita)](Aplicacao& aplicacao) { escrita(aplicacao.conexao()); });
}

void PlanoGravacao::registraNoRegistro(EscritaNoRegistro escrita) {
  escritas_.push_back(std::move(escrita));
}

void PlanoGravacao::aplica(db::Connection& conexao, db::Dataset* registro) {
  postos_.clear();
  Aplicacao aplicacao(*this, conexao, registro);
  for (const EscritaNoRegistro& escrita : escritas_) escrita(aplicacao);
}

void PlanoGravacao::desfaz(db::Dataset& registro) {
  for (auto it = postos_.rbegin(); it != postos_.rend(); ++it) {
    db::Field& campo = registro.fieldByName(it->first);
    if (campo.value() != it->second) campo.setValue(it->second);
  }
  postos_.clear();
}

}  // namespace korva::parameters
