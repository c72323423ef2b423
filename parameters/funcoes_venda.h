#pragma once

// Small functions of the sales parameters that the save validation and the editor call.

#include <string_view>

#include "platform/core/value.h"

namespace korva::parameters {

inline constexpr std::string_view kInicioTrechoConsumidorFinal = "<inicio_trecho_consumidor_final>";
inline constexpr std::string_view kFinalTrechoConsumidorFinal = "<final_trecho_consumidor_final>";

// The DANFE text is acceptable unless it has the start marker of the final-consumer remarks
// and no end marker after it; then a warning says why and the result is false.
bool ValidaTrechoConsumidorFinal(std::string_view texto);

// A number written with the process's format, thousands points allowed ("1.234,5" is 1234.5);
// 0 when it cannot be read, and always 0 unless the decimal separator is a comma.
double ValorNumerico(const Value& valor);

// The company configuration calculates billing with method M.
bool Fn_CalculoFaturamentoMetodoM();

}  // namespace korva::parameters
