#pragma once

// The delinquency routine (`ROTINA_BLOQUEIO_INADIMPLENCIA`) becomes the body of a daily database
// job, so the typed text is never run as it stands: only the name of an existing procedure,
// SCHEMA.PROCEDURE or SCHEMA.PACKAGE.PROCEDURE, passes, and the job is built from the checked
// name. The column itself keeps the text as the user typed it.

#include <string>
#include <string_view>

namespace korva::db {
class Connection;
}

namespace korva::parameters {

struct RotinaValidada {
  bool valida = false;
  std::string nome;    // valida: the checked name, upper case, blanks around it removed
  std::string motivo;  // otherwise: why it was refused, to show the user
};

// Checks the form first (two or three identifiers separated by dots; each a letter, then
// letters, digits, "_", "$" or "#", at most 30 characters) and then asks the dictionary view
// ALL_PROCEDURES for the procedure, with every part bound.
RotinaValidada ValidaRotina(db::Connection& connection, std::string_view texto);
// The same on the session's main connection.
RotinaValidada ValidaRotina(std::string_view texto);

}  // namespace korva::parameters
