#pragma once

// Hours of the parameter record in whole minutes. The record stores a time of day as a day
// fraction (hours/24 + minutes/1440) and shows it as the hour text "HH:MM". Every comparison of
// hours goes through whole minutes, so that a fraction read back from the database (rounded by
// the engine) never looks different from the text it came from.

#include <string>
#include <string_view>

namespace korva::parameters::horas {

// Minutes in a day: an hour text that is valid reads below this.
inline constexpr int kMinutosDia = 24 * 60;

// The hours (characters 1-2) and minutes (characters 4-5) of an hour text, each as typed.
struct PartesHora {
  int horas = 0;
  int minutos = 0;
};

// The parts of `texto`; when either part does not read as a whole number, both are 0 (a text
// that is not HH:MM is midnight).
PartesHora partes(std::string_view texto);

// Minutes after midnight of an hour text (0 when it is not HH:MM). Not checked against 23:59.
int minutosDoTexto(std::string_view texto);

// Hours up to 23 and minutes up to 59. A text that is not HH:MM reads as 00:00 and is valid.
bool horaValida(std::string_view texto);

// The mask's blank positions ("_", or a blank left by the toolkit) read as "0": "08:3_" is
// "08:30".
std::string preencheBrancos(std::string_view texto);

// The day fraction of whole minutes, computed as the stored hours always were
// (minutes / 24 / 60 + hours / 24).
double fracaoDeMinutos(int minutos);

// Whole minutes of a stored day fraction, rounded to the nearest minute.
int minutosDaFracao(double fracao);

// "HH:MM" of whole minutes (hours as they come: 1500 minutes give "25:00").
std::string textoDeMinutos(int minutos);

}  // namespace korva::parameters::horas
