/*
 * Parses and formats hour texts of the form HH:MM by fixed character positions, and converts
 * between whole minutes after midnight and the day fractions the record stores.
 */
#include "parameters/horas.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace korva::parameters::horas {

namespace {

// A part reads as a number when, after leading blanks, it holds one or more digits and nothing
// else.
std::optional<int> numero(std::string_view parte) {
  std::size_t i = 0;
  while (i < parte.size() && parte[i] == ' ') ++i;
  // An empty part, or one of only blanks, is not a number. Trailing blanks also fail, since only
  // leading ones are skipped.
  if (i == parte.size()) return std::nullopt;
  int valor = 0;
  for (; i < parte.size(); ++i) {
    const char c = parte[i];
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

std::string_view trecho(std::string_view texto, std::size_t inicio, std::size_t tamanho) {
  // A start past the end of the text gives an empty part, which numero rejects.
  if (inicio >= texto.size()) return {};
  return texto.substr(inicio, tamanho);
}

}  // namespace

PartesHora partes(std::string_view texto) {
  // The separator at position 2 is never checked, so "08x30" reads as 8 hours 30 minutes.
  const auto h = numero(trecho(texto, 0, 2));
  const auto m = numero(trecho(texto, 3, 2));
  if (!h || !m) return {};
  return {*h, *m};
}

int minutosDoTexto(std::string_view texto) {
  const PartesHora p = partes(texto);
  // "08:30" gives 8 * 60 + 30 = 510.
  return p.horas * 60 + p.minutos;
}

bool horaValida(std::string_view texto) {
  const PartesHora p = partes(texto);
  return p.horas <= 23 && p.minutos <= 59;
}

std::string preencheBrancos(std::string_view texto) {
  std::string out(texto);
  // Only the digit positions: the separator stays as it is.
  for (std::size_t i = 0; i < out.size() && i < 5; ++i) {
    // Position 2 is skipped, so the separator is never replaced.
    if (i != 2 && (out[i] == '_' || out[i] == ' ')) out[i] = '0';
  }
  return out;
}

double fracaoDeMinutos(int minutos) {
  const int h = minutos / 60;
  const int m = minutos % 60;
  // For 510 minutes: 30 / 1440 + 8 / 24 ≈ 0.3541667.
  return m / 24.0 / 60.0 + h / 24.0;
}

int minutosDaFracao(double fracao) {
  // llround absorbs the engine's rounding: 0.3541667 * 1440 ≈ 510.00005, which rounds to 510.
  return static_cast<int>(std::llround(fracao * kMinutosDia));
}

std::string textoDeMinutos(int minutos) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutos / 60, minutos % 60);
  return buffer;
}

}  // namespace korva::parameters::horas
