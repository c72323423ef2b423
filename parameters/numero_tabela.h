#pragma once

// Price tables that share a number. The order entry finds a price table by its number, so two
// tables with one number are ambiguous: among the company's own tables when the tables are
// filtered by company, among all tables otherwise.

#include <string>
#include <vector>

#include "platform/core/value.h"

namespace korva::db {
class Connection;
}

namespace korva::parameters {

inline constexpr const char* kTituloNumeroTabela = ".:: Advertência ::.";

// "numero - descricao" of every table whose number repeats among the tables considered (those
// of `empresa` when `filtraEmpresa`, else all), by number.
std::vector<std::string> TabelasNumeroRepetido(db::Connection& connection, bool filtraEmpresa,
                                               const Value& empresa);

// The warning that lists them (lines broken by carriage returns).
std::string MensagemNumeroTabela(const std::vector<std::string>& tabelas, bool filtraEmpresa);

// Shows the warning and returns true when some number repeats.
bool ExisteInconsistenciaNumeroTabela(db::Connection& connection, bool filtraEmpresa,
                                      const Value& empresa);

}  // namespace korva::parameters
