/*
 * Stores routines and sequences under upper-cased, blank-trimmed names and answers lookups that
 * upper-case the name they are given. Each add method checks its input, normalizes the name with
 * key() and overwrites any earlier entry under that name. Functions are held through shared_ptr,
 * so functionEntry can hand out an owning reference that outlives a later replacement, while the
 * find methods return plain pointers or nullptr.
 */
#include "platform/db/sqlite/registry.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// Normalizes a registration name: upper case first, then leading and trailing spaces removed, so "
// pkg_korva.get_empresa " becomes "PKG_KORVA.GET_EMPRESA"; only spaces are trimmed, not tabs.
std::string key(std::string_view name) {
  std::string k = asciiUpper(name);
  // Names are written without blanks; tolerate them around the name.
  const auto b = k.find_first_not_of(' ');
  const auto e = k.find_last_not_of(' ');
  // npos here means the name was empty or all spaces, which is rejected rather than stored under
  // "".
  if (b == std::string::npos) throw Error("Nome de rotina vazio");
  return k.substr(b, e - b + 1);
}

// Unordered maps iterate in no fixed order, so the keys are copied and sorted to give diagnostics
// a stable listing.
template <typename Map>
std::vector<std::string> sortedKeys(const Map& map) {
  std::vector<std::string> names;
  names.reserve(map.size());
  for (const auto& [name, value] : map) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void RoutineRegistry::addFunction(std::string_view name, Function function, bool deterministic) {
  if (!function) throw Error("Função vazia para " + std::string(name));
  auto entry = std::make_shared<FunctionEntry>();
  entry->name = key(name);
  entry->function = std::move(function);
  entry->deterministic = deterministic;
  // Plain assignment replaces an entry of the same name; a session holding the old shared_ptr
  // keeps using the old function.
  functions_[entry->name] = std::move(entry);
}

void RoutineRegistry::addProcedure(std::string_view name, Procedure procedure) {
  if (!procedure) throw Error("Procedimento vazio para " + std::string(name));
  procedures_[key(name)] = std::move(procedure);
}

void RoutineRegistry::addSequence(std::string_view name, std::int64_t start,
                                  std::int64_t increment) {
  // A zero step would make NEXTVAL return the same number forever, so it is refused at
  // registration.
  if (increment == 0) throw Error("Incremento zero na sequência " + std::string(name));
  SequenceDefinition def{key(name), start, increment};
  sequences_[def.name] = def;
}

const RoutineRegistry::FunctionEntry* RoutineRegistry::findFunction(std::string_view name) const {
  auto it = functions_.find(asciiUpper(name));
  // A raw pointer that does not keep the entry alive; callers that must outlive a replacement use
  // functionEntry.
  return it == functions_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const RoutineRegistry::FunctionEntry> RoutineRegistry::functionEntry(
    std::string_view name) const {
  auto it = functions_.find(asciiUpper(name));
  return it == functions_.end() ? nullptr : it->second;
}

const Procedure* RoutineRegistry::findProcedure(std::string_view name) const {
  auto it = procedures_.find(asciiUpper(name));
  return it == procedures_.end() ? nullptr : &it->second;
}

const SequenceDefinition* RoutineRegistry::findSequence(std::string_view name) const {
  auto it = sequences_.find(asciiUpper(name));
  return it == sequences_.end() ? nullptr : &it->second;
}

std::vector<std::string> RoutineRegistry::functionNames() const {
  return sortedKeys(functions_);
}
std::vector<std::string> RoutineRegistry::procedureNames() const {
  return sortedKeys(procedures_);
}

}  // namespace korva::db::sqlite
