#pragma once

// Pure conversions behind the lookup functions of the ERP, usable from C++ as well.

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace korva::erp {

// KORVA.CONVERTE_NUMERO_EM_HORAS: a day fraction as "HH:MM" (0.3541666 gives "08:30"), rounded
// to the second before the seconds are dropped; hours go past 23 for a fraction of a day or
// more; a negative fraction gets a leading '-'. Null gives Null.
Value converteNumeroEmHoras(const Value& fraction);

// KORVA.FORMATA_CPF / KORVA.FORMATA_CNPJ: the digits of a document as "000.000.000-00" or
// "00.000.000/0000-00", with the leading zeros a number loses; a value with more digits than the
// document has, or none, comes back unchanged. Null gives Null.
Value formataCpf(const Value& document);
Value formataCnpj(const Value& document);

}  // namespace korva::erp
