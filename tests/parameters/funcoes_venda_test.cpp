// The small functions of the sales parameters: the DANFE marker check, the number reading and
// the billing method of the company configuration.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "parameters/funcoes_venda.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "tests/platform/core/settings_guard.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

// Each case pairs a text with whether it is accepted. A refused text must raise exactly one
// OK-only warning and an accepted one none. The cases cover a start marker with no end, an end
// marker before the start, and a text where the first end marker comes before the start even
// though another end marker follows it.
TEST(ValidaTrechoConsumidorFinalTest, RefusesAStartMarkerWithoutAnEndMarkerAfterIt) {
  // Resetting the application before the driver is made, and again at the end, keeps this test's
  // dialogs apart from other tests.
  ui::Application::reset();
  ui::headless::TestDriver driver;
  const struct {
    const char* texto;
    bool aceito;
  } casos[] = {
      {"", true},
      {"Sem marcadores", true},
      {"<inicio_trecho_consumidor_final> texto <final_trecho_consumidor_final>", true},
      {"só o fim <final_trecho_consumidor_final>", true},
      {"<inicio_trecho_consumidor_final> sem fim", false},
      {"<final_trecho_consumidor_final> antes <inicio_trecho_consumidor_final>", false},
      // The first end marker counts, even when another one follows the start.
      {"<final_trecho_consumidor_final><inicio_trecho_consumidor_final>"
       "<final_trecho_consumidor_final>",
       false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    // A refused text shows a modal warning, so an OK answer is queued first; without it the
    // warning would land in `driver.unexpected`.
    if (!caso.aceito) driver.answer(ui::ModalResult::OK);
    // Counting the messages before each call lets every case check only its own: `antes + 1` for a
    // refusal, `antes` for an accepted text.
    const std::size_t antes = driver.messages().size();
    EXPECT_EQ(ValidaTrechoConsumidorFinal(caso.texto), caso.aceito);
    ASSERT_EQ(driver.messages().size(), antes + (caso.aceito ? 0 : 1));
    if (caso.aceito) continue;
    const auto& aviso = driver.messages().back();
    EXPECT_EQ(aviso.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(aviso.buttons, ui::MessageButtons::ok());
    EXPECT_EQ(aviso.text,
              "Atenção: Verifique nos Dados Adicionais DANFE, o trecho de observação para "
              "consumidor final.\r\nA variável <inicio_trecho_consumidor_final> deve estar "
              "posicionada ANTES da variável <final_trecho_consumidor_final> ");
  }
  EXPECT_TRUE(driver.unexpected.empty());
  EXPECT_TRUE(driver.idle());
  ui::Application::reset();
}

// With a comma as the decimal separator and points for thousands, "1.234.567,89" reads as
// 1234567.89 and numeric values pass through. Text without digits, empty text, "12,5,1" and a null
// value all read as 0.
TEST(ValorNumericoTest, ReadsTheProcessFormatWithThousandsPoints) {
  korva::testing::SettingsGuard guard;
  formatSettings().decimalSeparator = ',';
  formatSettings().thousandSeparator = '.';
  const struct {
    Value valor;
    double esperado;
  } casos[] = {
      {Value("1.234,5"), 1234.5}, {Value("1.234.567,89"), 1234567.89},
      {Value("-0,25"), -0.25},    {Value("42"), 42},
      {Value(12.5), 12.5},        {Value(7), 7},
      {Value("sem dígitos"), 0},  {Value(""), 0},
      {Value("12,5,1"), 0},       {Value(), 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor.asText());
    EXPECT_DOUBLE_EQ(ValorNumerico(caso.valor), caso.esperado);
  }
}

// With a point as the decimal separator, every value reads 0, even "12.5" and the numeric
// `Value(3.0)`.
TEST(ValorNumericoTest, IsAlwaysZeroWithoutTheDecimalComma) {
  korva::testing::SettingsGuard guard;
  formatSettings().decimalSeparator = '.';
  formatSettings().thousandSeparator = ',';
  for (const Value& valor : {Value("1.234,5"), Value("12.5"), Value(3.0)}) {
    EXPECT_EQ(ValorNumerico(valor), 0) << valor.asText();
  }
}

// Only "METODO_M" in the configuration row gives true. Another method, NULL, or no row at all give
// false.
TEST(CalculoFaturamentoTest, TrueOnlyForMethodM) {
  korva::testing::DemoSession session;
  const struct {
    const char* valor;  // nullptr: no value
    bool metodoM;
  } casos[] = {{"METODO_M", true}, {"METODO_N", false}, {nullptr, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor ? caso.valor : "null");
    // The value is quoted as an SQL literal, as in `= 'METODO_N'`, and a null pointer becomes
    // `NULL`.
    session.connection().executeDirect(
        std::string("UPDATE korva.config_korva SET CALCULO_FATURAMENTO = ") +
        (caso.valor ? "'" + std::string(caso.valor) + "'" : std::string("NULL")));
    EXPECT_EQ(Fn_CalculoFaturamentoMetodoM(), caso.metodoM);
  }
  // Deleting every configuration row checks the case where no row can be read.
  session.connection().executeDirect("DELETE FROM korva.config_korva");
  EXPECT_FALSE(Fn_CalculoFaturamentoMetodoM());
}

}  // namespace
}  // namespace korva::parameters
