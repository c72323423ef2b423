#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/value.h"
#include "platform/db/params.h"

namespace korva::db {
class Dataset;
}

namespace korva {

// Small, frequent reads that every window uses. Each query helper runs one statement on the
// session's main connection and frees it before returning, also when it fails.

// The database user name of the session.
std::string UsuarioAtual();

// One column of the first row whose key column equals `key` (bound, with the key's own type):
// the column as text (null column: ""), or Null when no row matches. Table, column, key column
// and condition are texts of the program, never typed by the user.
// `bound` gives the values of the condition's own parameters (:NAME), never written into it.
Value BuscaCampo(std::string_view table, std::string_view column, std::string_view keyColumn,
                 std::string_view extraCondition, const Value& key,
                 const db::BoundValues& bound = {});
// The statement lines BuscaCampo runs.
std::vector<std::string> BuscaCampoSql(std::string_view table, std::string_view column,
                                       std::string_view keyColumn, std::string_view extraCondition);

// One column of the configuration row KORVA.CONFIG_KORVA with its own type; Null without a row.
Value ValorConfiguracao(std::string_view column);

// The session's current company, as a 32-bit integer.
Value EmpresaAtual();

// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximaSequencia(std::string_view name);

// The server's date and time.
DateTime DataHoraServidor();

// Whether the current record of a dataset has been changed (false without one).
bool RegistroModificado(const db::Dataset* dataset);

// Replaces every non-overlapping occurrence, left to right; an empty `find` changes nothing.
std::string SubstituiTexto(std::string_view text, std::string_view find,
                           std::string_view replacement);

// The workstation name, upper case: the remote-desktop client name when usable, else the
// computer name.
std::string NomeEstacao();

// True for key 0 or an active category; otherwise shows why and gives false.
bool CategoriaPedidoAtiva(double key);

// The entity's `ativa` flag; 0 when there is no such entity or the flag is null.
int EntidadeAtiva(double key);

// The label layout's `ativo` flag; 0 when there is no such layout.
double LayoutExpedicaoAtivo(double key);

}  // namespace korva
