/*
 * Small helpers of the sales parameters: a marker-order check on the DANFE text that warns the
 * user, a reader of comma-decimal numbers, and a query of the configured billing method.
 */
#include "parameters/funcoes_venda.h"

#include <string>

#include "session/global_library.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace korva::parameters {

namespace {

// 1-based position of the first occurrence; 0 when missing.
std::size_t posicao(std::string_view texto, std::string_view marcador) {
  const auto found = texto.find(marcador);
  return found == std::string_view::npos ? 0 : found + 1;
}

}  // namespace

bool ValidaTrechoConsumidorFinal(std::string_view texto) {
  const std::size_t inicio = posicao(texto, kInicioTrechoConsumidorFinal);
  const std::size_t final = posicao(texto, kFinalTrechoConsumidorFinal);
  // A missing end marker gives position 0, which is below any found start, so it fails too. For
  // example, start at 10 and end at 3 warns. Text without the start marker always passes.
  if (inicio > 0 && final < inicio) {
    ui::messageDlg(
        "Atenção: Verifique nos Dados Adicionais DANFE, o trecho de observação para consumidor "
        "final.\r\nA variável <inicio_trecho_consumidor_final> deve estar posicionada ANTES da "
        "variável <final_trecho_consumidor_final> ",
        ui::MessageIcon::Warning, ui::MessageButtons::ok());
    return false;
  }
  return true;
}

double ValorNumerico(const Value& valor) {
  // Any process decimal separator other than a comma returns 0 before the text is read.
  if (formatSettings().decimalSeparator != ',') return 0;
  std::string texto = valor.asText();
  // Every point is removed as a thousands mark: "1.234,5" becomes "1234,5" before parsing.
  std::erase(texto, '.');
  return parseNumber(texto).value_or(0);
}

// True when any row of the configuration table has METODO_M.
bool Fn_CalculoFaturamentoMetodoM() {
  db::Query query(session::mainConnection());
  query.setSql(
      "select calculo_faturamento from korva.config_korva where calculo_faturamento = "
      "'METODO_M'");
  query.open();
  return !query.isEmpty();
}

}  // namespace korva::parameters
