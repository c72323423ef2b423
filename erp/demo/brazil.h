#pragma once

// Brazilian reference data and document numbers for realistic demo records.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "erp/demo/random.h"

namespace korva::erp::demo {

struct City {
  std::string_view name;
  std::string_view uf;
};

struct State {
  std::string_view uf;
  std::string_view name;
  int ibgeCode;
};

std::span<const State> states();
std::span<const City> cities();
std::span<const std::string_view> firstNames();
std::span<const std::string_view> surnames();
std::span<const std::string_view> businessKinds();  // "Supermercado", "Açougue", ...
std::span<const std::string_view> businessNames();  // "Bom Preço", "Santa Luzia", ...
std::span<const std::string_view> groupNames();     // names of the demo's company groups
std::span<const std::string_view> streets();        // "Rua Sete de Setembro", ...
std::span<const std::string_view> neighbourhoods();

// Document numbers with valid check digits (digits only).
// CNPJ: 8-digit root, 4-digit establishment (0001 head office, 0002... branches).
std::string cnpj(std::uint32_t root, std::uint32_t establishment);
std::string cpf(std::uint32_t base);  // base: 9 digits
bool validCnpj(std::string_view digits);
bool validCpf(std::string_view digits);

// "Maria Souza", "José Carlos Ferreira"...
std::string personName(Random& random);
// A client's legal name and trade name, e.g. "Supermercado Bom Preço Ltda" / "Bom Preço".
struct BusinessName {
  std::string legal;
  std::string trade;
};
BusinessName businessName(Random& random);

// Upper case of ASCII letters only; accents stay (database user names are ASCII).
std::string upperAscii(std::string_view text);

}  // namespace korva::erp::demo
