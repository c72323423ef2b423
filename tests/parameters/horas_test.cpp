// Hours in whole minutes: the hour text, its validity and the day fraction both ways.

#include "parameters/horas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korva::parameters::horas {
namespace {

struct CasoTexto {
  const char* texto;
  int minutos;  // of the text with its blanks read as 0
  bool valida;
};

TEST(Horas, HourTextsReadAsWholeMinutesAndAreCheckedUpTo2359) {
  const CasoTexto casos[] = {
      {"25:00", 25 * 60, false},
      {"24:00", 24 * 60, false},
      {"07:60", 7 * 60 + 60, false},
      {"23:59", 23 * 60 + 59, true},
      {"00:00", 0, true},
      {"08:3_", 8 * 60 + 30, true},
      {"  :  ", 0, true},
      {"__:__", 0, true},
      {"25:99", 25 * 60 + 99, false},
      {"08:30", 8 * 60 + 30, true},
      {"8:30", 0, true},
      {"ab:30", 0, true},
      {"", 0, true},
      {"12", 0, true},
      {"12:5", 12 * 60 + 5, true},
  };
  for (const CasoTexto& c : casos) {
    const std::string preenchido = preencheBrancos(c.texto);
    EXPECT_EQ(minutosDoTexto(preenchido), c.minutos) << c.texto;
    EXPECT_EQ(horaValida(preenchido), c.valida) << c.texto;
  }
}

TEST(Horas, BlanksOfTheMaskBecomeZeros) {
  EXPECT_EQ(preencheBrancos("08:3_"), "08:30");
  EXPECT_EQ(preencheBrancos("_8:__"), "08:00");
  EXPECT_EQ(preencheBrancos("  :  "), "00:00");
  EXPECT_EQ(preencheBrancos("12:34"), "12:34");
  EXPECT_EQ(preencheBrancos(""), "");
}

TEST(Horas, AnUnreadablePartMakesTheWholeTextMidnight) {
  // Not only the part: the hour of "08:xx" is not kept.
  EXPECT_EQ(minutosDoTexto("08:xx"), 0);
  EXPECT_EQ(minutosDoTexto("xx:30"), 0);
  EXPECT_EQ(minutosDoTexto("08:-1"), 0);
}

TEST(Horas, FractionsAndMinutesRoundTripOverTheWholeDay) {
  for (int minutos = 0; minutos < kMinutosDia; ++minutos) {
    const double fracao = fracaoDeMinutos(minutos);
    ASSERT_EQ(minutosDaFracao(fracao), minutos);
    // A fraction stored with fewer digits still reads as the same minute.
    ASSERT_EQ(minutosDaFracao(std::round(fracao * 1e4) / 1e4), minutos) << minutos;
    ASSERT_EQ(textoDeMinutos(minutos).size(), 5u);
    ASSERT_EQ(minutosDoTexto(textoDeMinutos(minutos)), minutos);
  }
}

TEST(Horas, FractionsAreTheStoredOnes) {
  EXPECT_DOUBLE_EQ(fracaoDeMinutos(8 * 60 + 30), 30 / 24.0 / 60.0 + 8 / 24.0);
  EXPECT_DOUBLE_EQ(fracaoDeMinutos(6 * 60), 0.25);
  EXPECT_DOUBLE_EQ(fracaoDeMinutos(0), 0.0);
  EXPECT_EQ(minutosDaFracao(0.3541666), 8 * 60 + 30);
  EXPECT_EQ(minutosDaFracao(0.99999), kMinutosDia);  // rounds to the next midnight
  EXPECT_EQ(textoDeMinutos(8 * 60 + 5), "08:05");
}

}  // namespace
}  // namespace korva::parameters::horas
