#pragma once

// The return-blocking note: OBSERVACAO of the parameter row, kept in a second view of the row
// (`Q_ObservacaoBloqueioDevolucao`) that the receiving tab edits apart from the record.
//
// The note is written by the record's save, after the row, in the same transaction, and only
// that column: the sector and motive read with it belong to the record, which writes them
// itself. Until a save writes it, the note's edits stay in this dataset, so closing without
// saving drops them.

#include <cstdint>

#include "platform/core/value.h"
#include "platform/db/dataset.h"

namespace korva::parameters {

class ObservacaoBloqueioDevolucao : public db::Dataset {
 public:
  ObservacaoBloqueioDevolucao();

  // Changed since it was opened and not yet written by a save that still stands (a save that
  // was rolled back leaves it changed). A note being typed is posted into the dataset first
  // and stays editable.
  bool alterada();
  // Writes the note into the company's parameter row, in the transaction in progress.
  void grava(const Value& codigoEmpresa);

 protected:
  void doAfterOpen() override;

 private:
  Value atual() const;
  Value aberta_;
  Value escrita_;
  std::uint64_t transacao_ = 0;
};

}  // namespace korva::parameters
