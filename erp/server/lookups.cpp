/*
 * Implements the ERP's hour and document conversions and registers them, together with the
 * account-children check, as server functions under their Oracle names. Each registered lambda
 * checks its arguments with RoutineArguments against a one-entry formal list and then calls the
 * plain C++ conversion, so SQL and C++ callers get the same results. The two document formatters
 * share one helper that collects digits and lays them over a pattern.
 */
#include "erp/server/lookups.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "erp/server/arguments.h"
#include "erp/server/registration.h"
#include "erp/server/sql.h"
#include "platform/core/errors.h"

namespace korva::erp {

namespace {

// The document's digits; a number is read as a whole number (its leading zeros are gone).
std::string documentDigits(const Value& document) {
  std::string digits;
  if (document.isNumber()) {
    const double number = document.asFloat();
    // A number below 1e15 is rounded to a whole and printed, so 1234567890.0 gives "1234567890". A
    // negative, infinite or larger number gives no digits, and the caller then returns its input
    // unchanged.
    if (std::isfinite(number) && number >= 0 && number < 1e15) {
      return std::to_string(static_cast<long long>(std::llround(number)));
    }
    return digits;
  }
  // Text keeps only its ASCII digits, so "123.456.789-09" gives "12345678909".
  for (char c : document.asText()) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// Lays the digits over a pattern whose '9' marks a digit.
Value formatDocument(const Value& document, std::string_view pattern) {
  if (document.isNull()) return document;
  std::size_t size = 0;
  for (char c : pattern) size += c == '9';
  std::string digits = documentDigits(document);
  // Fewer digits than the pattern holds are padded on the left with zeros: the number 1234567890
  // under the CPF pattern becomes "01234567890", then "012.345.678-90".
  if (digits.empty() || digits.size() > size) return document;
  digits.insert(0, size - digits.size(), '0');
  std::string out;
  std::size_t next = 0;
  for (char c : pattern) out += c == '9' ? digits[next++] : c;
  return Value(out);
}

}  // namespace

Value converteNumeroEmHoras(const Value& fraction) {
  if (fraction.isNull()) return fraction;
  const double days = fraction.asFloat();
  // The bound keeps days*86400 (at most 8.64e13) well inside long long before llround.
  if (!std::isfinite(days) || std::fabs(days) > 1e9) {
    throw DatabaseError("ORA-06502: valor numérico inválido para conversão em horas", 6502);
  }
  // Rounding works on whole seconds of the absolute value, and the leftover seconds are then
  // dropped. For example, -0.5 gives 43200 s and "-12:00", while a tiny negative fraction that
  // rounds to 0 s prints "00:00" without a sign.
  const long long seconds = std::llround(std::fabs(days) * 86400.0);
  char text[32];
  std::snprintf(text, sizeof text, "%s%02lld:%02lld", days < 0 && seconds > 0 ? "-" : "",
                seconds / 3600, seconds % 3600 / 60);
  return Value(text);
}

Value formataCpf(const Value& document) {
  return formatDocument(document, "999.999.999-99");
}

Value formataCnpj(const Value& document) {
  return formatDocument(document, "99.999.999/9999-99");
}

namespace server {

namespace {

using db::sqlite::RoutineContext;

constexpr std::array<FormalParameter, 1> kNumero = {{{"P_NUMERO"}}};
constexpr std::array<FormalParameter, 1> kDocumento = {{{"P_DOCUMENTO", ArgumentKind::Text}}};
constexpr std::array<FormalParameter, 1> kConta = {{{"P_CODIGO_CONTA_CONTABIL"}}};

// 1 when some account names this one as its parent.
Value possuiFilhos(RoutineContext& context, std::span<const Value> args) {
  const RoutineArguments in("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", kConta, args);
  // A Null account gives 0 without running the query.
  if (in[0].isNull()) return Value(0);
  return Value::fromBool(rowExists(context.connection(),
                                   "SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL "
                                   "WHERE CODIGO_CONTA_CONTABIL_PAI = :conta",
                                   {{"conta", Value(in[0].asFloat())}}));
}

}  // namespace

void registerLookupFunctions(db::sqlite::RoutineRegistry& registry) {
  registry.addFunction(
      "KORVA.CONVERTE_NUMERO_EM_HORAS",
      [](RoutineContext&, std::span<const Value> args) {
        const RoutineArguments in("KORVA.CONVERTE_NUMERO_EM_HORAS", kNumero, args);
        return converteNumeroEmHoras(in[0]);
      },
      true);
  registry.addFunction(
      "KORVA.FORMATA_CPF",
      [](RoutineContext&, std::span<const Value> args) {
        const RoutineArguments in("KORVA.FORMATA_CPF", kDocumento, args);
        return formataCpf(in[0]);
      },
      true);
  registry.addFunction(
      "KORVA.FORMATA_CNPJ",
      [](RoutineContext&, std::span<const Value> args) {
        const RoutineArguments in("KORVA.FORMATA_CNPJ", kDocumento, args);
        return formataCnpj(in[0]);
      },
      true);
  registry.addFunction("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", possuiFilhos);
}

}  // namespace server
}  // namespace korva::erp
