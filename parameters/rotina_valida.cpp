/*
 * Checks a typed routine name in two stages. First a check of form only splits the trimmed text on
 * dots and tests each part. Then a count query against ALL_PROCEDURES confirms the object exists,
 * with every part bound as a parameter rather than spliced into the SQL. A refusal at either stage
 * comes back as a RotinaValidada with only motivo set.
 */
#include "parameters/rotina_valida.h"

#include <vector>

#include "platform/db/query.h"
#include "session/global_library.h"

namespace korva::parameters {

namespace {

constexpr std::size_t kMaxIdentifier = 30;

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isIdentifier(std::string_view part) {
  // An empty part, or one starting with a digit or "_", fails; e.g. "SCH..PROC" splits into an
  // empty middle part and is refused.
  if (part.empty() || part.size() > kMaxIdentifier || !isLetter(part[0])) return false;
  for (char c : part) {
    if (!isLetter(c) && !isDigit(c) && c != '_' && c != '$' && c != '#') return false;
  }
  return true;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::vector<std::string> splitDots(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Each dot ends a part, so a trailing dot leaves an empty last part: "A.B." gives "A", "B" and
  // "".
  for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
       dot = text.find('.', start)) {
    parts.emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

RotinaValidada recusa(std::string motivo) {
  RotinaValidada result;
  result.motivo = std::move(motivo);
  return result;
}

}  // namespace

RotinaValidada ValidaRotina(db::Connection& connection, std::string_view texto) {
  // Only spaces are trimmed; tabs or line breaks stay in the text and then fail the identifier
  // check.
  const auto first = texto.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return recusa("Informe a rotina de bloqueio por inadimplência.");
  // find_last_not_of cannot return npos here, because a non-space character was already found.
  texto = texto.substr(first, texto.find_last_not_of(' ') - first + 1);

  const std::vector<std::string> parts = splitDots(texto);
  bool wellFormed = parts.size() == 2 || parts.size() == 3;
  for (const auto& part : parts) wellFormed = wellFormed && isIdentifier(part);
  if (!wellFormed) {
    return recusa(
        "Rotina inválida: informe ESQUEMA.PROCEDIMENTO ou ESQUEMA.PACOTE.PROCEDIMENTO, cada nome "
        "iniciando por letra, com letras, números, \"_\", \"$\" ou \"#\" e até 30 caracteres.");
  }

  // The returned name is the whole trimmed text upper-cased, dots included.
  const std::string nome = upperAscii(texto);
  db::Query query(connection);
  // The two-part form matches a standalone procedure, whose ALL_PROCEDURES row has a null
  // PROCEDURE_NAME; the three-part form matches a package member, with the package as OBJECT_NAME.
  query.setSql(parts.size() == 3
                   ? "SELECT COUNT(*) QUANTIDADE FROM ALL_PROCEDURES WHERE OWNER = :OWNER "
                     "AND OBJECT_NAME = :OBJECT_NAME AND PROCEDURE_NAME = :PROCEDURE_NAME"
                   : "SELECT COUNT(*) QUANTIDADE FROM ALL_PROCEDURES WHERE OWNER = :OWNER "
                     "AND OBJECT_NAME = :OBJECT_NAME AND PROCEDURE_NAME IS NULL");
  // Every part is upper-cased before binding, so the case the user typed does not affect the
  // dictionary comparison.
  query.paramByName("OWNER") = Value(upperAscii(parts[0]));
  query.paramByName("OBJECT_NAME") = Value(upperAscii(parts[1]));
  if (parts.size() == 3) query.paramByName("PROCEDURE_NAME") = Value(upperAscii(parts[2]));
  query.open();
  // A count of zero means no matching object; any positive count accepts the name.
  if (query.fieldByName("QUANTIDADE").asInteger() == 0) {
    return recusa("A rotina " + nome + " não existe no banco de dados.");
  }
  RotinaValidada result;
  result.valida = true;
  result.nome = nome;
  return result;
}

RotinaValidada ValidaRotina(std::string_view texto) {
  return ValidaRotina(session::mainConnection(), texto);
}

}  // namespace korva::parameters
