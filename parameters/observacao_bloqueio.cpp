/*
 * Holds the return-blocking note's query and tells whether its OBSERVACAO differs from what is
 * stored. Opening records the value read as the baseline; alterada posts any pending typing, then
 * compares the current value with that baseline, or with the value grava last wrote while that
 * write's transaction stands. grava updates only OBSERVACAO of the company's row and remembers the
 * value and transaction.
 */
#include "parameters/observacao_bloqueio.h"

#include "platform/db/query.h"

namespace korva::parameters {

ObservacaoBloqueioDevolucao::ObservacaoBloqueioDevolucao() {
  setSqlLines({"SELECT CODIGO_EMPRESA, ID_SETOR_INDUSTRIA, ID_MOTIVO_BLOQUEIO, OBSERVACAO",
               "  FROM KORVA_VEN.PARAMETROS", " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
  paramByName("CODIGO_EMPRESA").setDataType(ValueType::Float);
  // Posts stay here until the save writes the note; the dataset itself never writes.
  setCachedUpdates(true);
  setRequiredChecks(false);
}

void ObservacaoBloqueioDevolucao::doAfterOpen() {
  aberta_ = atual();
  escrita_ = Value();
  // Zero means no write stands, so alterada compares with the value read at open.
  transacao_ = 0;
  db::Dataset::doAfterOpen();
}

Value ObservacaoBloqueioDevolucao::atual() const {
  return active() && !isEmpty() ? fieldByName("OBSERVACAO").value() : Value();
}

bool ObservacaoBloqueioDevolucao::alterada() {
  if (!active()) return false;
  if (state() == db::DatasetState::Edit || state() == db::DatasetState::Insert) {
    post();
    // Reopening the edit keeps the note editable after the post.
    edit();
  }
  // A save that wrote the note and was rolled back afterwards wrote nothing.
  if (transacao_ != 0 && connection().wasRolledBack(transacao_)) transacao_ = 0;
  const Value& base = transacao_ != 0 ? escrita_ : aberta_;
  // Opened "A", typed "B", saved: false; that save rolled back: base returns to "A", so true.
  return atual() != base;
}

void ObservacaoBloqueioDevolucao::grava(const Value& codigoEmpresa) {
  db::Query update(connection());
  update.setSql(
      "UPDATE KORVA_VEN.PARAMETROS SET OBSERVACAO = :OBSERVACAO "
      "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
  update.paramByName("OBSERVACAO").setValue(atual());
  update.paramByName("CODIGO_EMPRESA").setAsFloat(codigoEmpresa.asFloat());
  update.exec();
  escrita_ = atual();
  // Kept so alterada can detect a rollback of this write.
  transacao_ = connection().transactionId();
}

}  // namespace korva::parameters
