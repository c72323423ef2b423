#pragma once

// The change history of a parameter record: every save that changes a stored record writes,
// in the save's own transaction and after the row's UPDATE succeeded, one row per changed
// column into KORVA.PARAMETRO_LOG, the ERP's change log, in the form its own writer (the DANFE
// text trigger) uses: VALOR_ANTERIOR the value before, VALOR_ATUAL the value stored, the
// database user and the server clock. A refused or failed save writes nothing, since the log
// rows roll back with the row.
//
// What is not logged here:
// - a new record: its first stored row is its own starting point (the first later change logs
//   the value it started with);
// - the DANFE additional-data text: the ERP's trigger logs it already;
// - columns the dataset never writes (descriptions read from other tables, computed ones).
// A secret column logs that it changed, never its values: both are the mask kMascaraSegredo.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace korva::db {
class Connection;
class Dataset;
}  // namespace korva::db

namespace korva::parameters {

inline constexpr std::string_view kTabelaHistorico = "KORVA_VEN.PARAMETROS";
inline constexpr std::string_view kMascaraSegredo = "••••";

// One changed column of the row being written.
struct AlteracaoColuna {
  std::string coluna;
  Value antes;
  Value depois;
};

// The key text of a company's rows in the log ("CODIGO_EMPRESA: 3").
std::string chaveHistorico(const Value& empresa);

// Whether the log keeps the values of the column (false for secrets).
bool historicoGuardaValores(std::string_view coluna);

// The columns of the current record that its pending UPDATE changes, in the record's order;
// empty for a row being inserted.
std::vector<AlteracaoColuna> alteracoesDoRegistro(const db::Dataset& registro);

// Writes the log rows of the changes of the current record; joins the caller's transaction.
void registraHistorico(db::Dataset& registro);

}  // namespace korva::parameters
