/*
 * Supplies fixed Brazilian reference lists and builds demo values from them: person names,
 * business names and document numbers with check digits. Each list is a constexpr array exposed
 * read-only through a span accessor. cnpj and cpf pad a number to its width and append two digits
 * computed by checkDigit; validCnpj and validCpf recompute those digits to test a given number.
 * personName and businessName draw from the lists through the caller's Random.
 */
#include "erp/demo/brazil.h"

#include <array>
#include <cctype>

namespace korva::erp::demo {

namespace {

// The 27 states are ordered by their two-letter code. Every uf used in kCities appears here,
// though Roraima has no city.
constexpr std::array<State, 27> kStates = {{
    {"AC", "Acre", 12},
    {"AL", "Alagoas", 27},
    {"AM", "Amazonas", 13},
    {"AP", "Amapá", 16},
    {"BA", "Bahia", 29},
    {"CE", "Ceará", 23},
    {"DF", "Distrito Federal", 53},
    {"ES", "Espírito Santo", 32},
    {"GO", "Goiás", 52},
    {"MA", "Maranhão", 21},
    {"MG", "Minas Gerais", 31},
    {"MS", "Mato Grosso do Sul", 50},
    {"MT", "Mato Grosso", 51},
    {"PA", "Pará", 15},
    {"PB", "Paraíba", 25},
    {"PE", "Pernambuco", 26},
    {"PI", "Piauí", 22},
    {"PR", "Paraná", 41},
    {"RJ", "Rio de Janeiro", 33},
    {"RN", "Rio Grande do Norte", 24},
    {"RO", "Rondônia", 11},
    {"RR", "Roraima", 14},
    {"RS", "Rio Grande do Sul", 43},
    {"SC", "Santa Catarina", 42},
    {"SE", "Sergipe", 28},
    {"SP", "São Paulo", 35},
    {"TO", "Tocantins", 17},
}};

// Each city's second field is a state code from kStates, so a city can be joined to its state.
constexpr std::array<City, 52> kCities = {{
    {"São Paulo", "SP"},
    {"Campinas", "SP"},
    {"Ribeirão Preto", "SP"},
    {"Presidente Prudente", "SP"},
    {"São José do Rio Preto", "SP"},
    {"Bauru", "SP"},
    {"Araçatuba", "SP"},
    {"Rio de Janeiro", "RJ"},
    {"Niterói", "RJ"},
    {"Belo Horizonte", "MG"},
    {"Uberlândia", "MG"},
    {"Uberaba", "MG"},
    {"Juiz de Fora", "MG"},
    {"Goiânia", "GO"},
    {"Anápolis", "GO"},
    {"Rio Verde", "GO"},
    {"Campo Grande", "MS"},
    {"Dourados", "MS"},
    {"Três Lagoas", "MS"},
    {"Cuiabá", "MT"},
    {"Rondonópolis", "MT"},
    {"Curitiba", "PR"},
    {"Londrina", "PR"},
    {"Maringá", "PR"},
    {"Cascavel", "PR"},
    {"Porto Alegre", "RS"},
    {"Caxias do Sul", "RS"},
    {"Passo Fundo", "RS"},
    {"Florianópolis", "SC"},
    {"Chapecó", "SC"},
    {"Joinville", "SC"},
    {"Salvador", "BA"},
    {"Feira de Santana", "BA"},
    {"Vitória da Conquista", "BA"},
    {"Recife", "PE"},
    {"Fortaleza", "CE"},
    {"Belém", "PA"},
    {"Marabá", "PA"},
    {"Palmas", "TO"},
    {"Araguaína", "TO"},
    {"Brasília", "DF"},
    {"Vitória", "ES"},
    {"Manaus", "AM"},
    {"Porto Velho", "RO"},
    {"São Luís", "MA"},
    {"Teresina", "PI"},
    {"Natal", "RN"},
    {"João Pessoa", "PB"},
    {"Maceió", "AL"},
    {"Aracaju", "SE"},
    {"Rio Branco", "AC"},
    {"Macapá", "AP"},
}};

constexpr std::array<std::string_view, 40> kFirstNames = {
    "Ana",     "Maria",   "João",     "José",    "Pedro",   "Paulo",     "Carlos",  "Lucas",
    "Mariana", "Juliana", "Fernanda", "Rafael",  "Gabriel", "Bruno",     "Camila",  "Patrícia",
    "Aline",   "Rodrigo", "Marcos",   "Luiz",    "Antônio", "Francisca", "Adriana", "Sandra",
    "Márcio",  "Ricardo", "Tatiane",  "Vanessa", "Eduardo", "Felipe",    "Gustavo", "Leonardo",
    "Thiago",  "Letícia", "Beatriz",  "Larissa", "Daniela", "Renata",    "Roberto", "Sérgio",
};

constexpr std::array<std::string_view, 40> kSurnames = {
    "Silva",   "Santos",     "Oliveira", "Souza",      "Rodrigues", "Ferreira", "Alves",
    "Pereira", "Lima",       "Gomes",    "Costa",      "Ribeiro",   "Martins",  "Carvalho",
    "Almeida", "Lopes",      "Soares",   "Fernandes",  "Vieira",    "Barbosa",  "Rocha",
    "Dias",    "Nascimento", "Andrade",  "Moreira",    "Nunes",     "Marques",  "Machado",
    "Mendes",  "Freitas",    "Cardoso",  "Ramos",      "Gonçalves", "Santana",  "Teixeira",
    "Araújo",  "Pinto",      "Correia",  "Cavalcanti", "Monteiro",
};

constexpr std::array<std::string_view, 20> kBusinessKinds = {
    "Supermercado",
    "Mercado",
    "Mercearia",
    "Açougue",
    "Casa de Carnes",
    "Restaurante",
    "Churrascaria",
    "Padaria",
    "Lanchonete",
    "Hotel",
    "Distribuidora de Alimentos",
    "Atacadista",
    "Empório",
    "Minimercado",
    "Cantina",
    "Bar e Restaurante",
    "Rotisseria",
    "Pizzaria",
    "Sacolão",
    "Frigorífico",
};

constexpr std::array<std::string_view, 26> kBusinessNames = {
    "Bom Preço", "Boa Vista",  "São Jorge",   "Santa Luzia", "Estrela",      "Central",
    "Popular",   "do Povo",    "Nova Era",    "Primavera",   "Bela Vista",   "Ouro Verde",
    "Progresso", "União",      "Vitória",     "Aliança",     "Sol Nascente", "Serra Azul",
    "Rio Claro", "Campo Belo", "Três Irmãos", "da Família",  "Real",         "Imperial",
    "Paraíso",   "Bom Jesus",
};

constexpr std::array<std::string_view, 12> kGroupNames = {
    "Vale do Paranaíba", "Serra Dourada", "Campo Verde", "Rio Vermelho",
    "Planalto Central",  "Cerrado",       "Pantanal",    "Bandeirantes",
    "Ipê Amarelo",       "Araguaia",      "Chapada",     "Sete Lagoas",
};

constexpr std::array<std::string_view, 16> kStreets = {
    "Rua Sete de Setembro",
    "Rua XV de Novembro",
    "Avenida Tiradentes",
    "Avenida Brasil",
    "Avenida Getúlio Vargas",
    "Rua Dom Pedro II",
    "Rua Santos Dumont",
    "Rua Marechal Deodoro",
    "Rua Rui Barbosa",
    "Rua Castro Alves",
    "Avenida José Bonifácio",
    "Rua Amazonas",
    "Rua Paraná",
    "Rua Bahia",
    "Rodovia BR-153, km 12",
    "Avenida das Indústrias",
};

constexpr std::array<std::string_view, 8> kNeighbourhoods = {
    "Centro",        "Jardim América", "Vila Nova", "Distrito Industrial",
    "Jardim Europa", "Santa Cruz",     "Boa Vista", "São José",
};

// "Ltda" is listed twice, so it holds two of the five entries a pick chooses from.
constexpr std::array<std::string_view, 5> kLegalSuffixes = {"Ltda", "Ltda", "ME", "EIRELI", "EPP"};

// Computes a modulo-11 check digit over the first weights.size() characters of digits, which must
// be at least that long and all digits. A remainder below 2 gives 0; any other remainder r gives
// 11 − r. Example: "000000001" with the CPF first weights sums to 1×2 = 2, the remainder is 2, and
// the digit is 9.
int checkDigit(std::string_view digits, std::span<const int> weights) {
  int sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
  const int rest = sum % 11;
  return rest < 2 ? 0 : 11 - rest;
}

// Each second set of weights is one longer than the first, so it also weighs the first check digit
// just appended.
constexpr std::array<int, 12> kCnpjWeights1 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 13> kCnpjWeights2 = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 9> kCpfWeights1 = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 10> kCpfWeights2 = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

// Zero-pads on the left to exactly width characters; a longer number keeps only its last width
// digits. For example, padded(42, 4) is "0042" and padded(1234567890, 9) is "234567890".
std::string padded(std::uint64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text.substr(text.size() - width);
}

// An empty text counts as all digits; the validators test the length first.
bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Each accessor returns a view of a constant table above, valid for the whole run.
std::span<const State> states() {
  return kStates;
}
std::span<const City> cities() {
  return kCities;
}
std::span<const std::string_view> firstNames() {
  return kFirstNames;
}
std::span<const std::string_view> surnames() {
  return kSurnames;
}
std::span<const std::string_view> businessKinds() {
  return kBusinessKinds;
}
std::span<const std::string_view> businessNames() {
  return kBusinessNames;
}
std::span<const std::string_view> groupNames() {
  return kGroupNames;
}
std::span<const std::string_view> streets() {
  return kStreets;
}
std::span<const std::string_view> neighbourhoods() {
  return kNeighbourhoods;
}

// Example: cnpj(1, 1) starts from "000000010001". The first pass sums 1×6 + 1×2 = 8, remainder 8,
// digit 3. The second sums 1×7 + 1×3 + 3×2 = 16, remainder 5, digit 6. The result is
// "00000001000136".
std::string cnpj(std::uint32_t root, std::uint32_t establishment) {
  std::string digits = padded(root, 8) + padded(establishment, 4);
  digits += static_cast<char>('0' + checkDigit(digits, kCnpjWeights1));
  digits += static_cast<char>('0' + checkDigit(digits, kCnpjWeights2));
  return digits;
}

// Example: cpf(1) pads to "000000001" and appends 9 (see checkDigit). It then sums 1×3 + 9×2 = 21,
// remainder 10, digit 1, giving "00000000191".
std::string cpf(std::uint32_t base) {
  std::string digits = padded(base, 9);
  digits += static_cast<char>('0' + checkDigit(digits, kCpfWeights1));
  digits += static_cast<char>('0' + checkDigit(digits, kCpfWeights2));
  return digits;
}

// Only a bare 14-digit string passes, so dots, a slash or a dash fail the size or digit test. The
// digits computed from positions 0–11 and 0–12 must equal positions 12 and 13.
bool validCnpj(std::string_view digits) {
  if (digits.size() != 14 || !allDigits(digits)) return false;
  return checkDigit(digits, kCnpjWeights1) == digits[12] - '0' &&
         checkDigit(digits, kCnpjWeights2) == digits[13] - '0';
}

// Works as validCnpj does, for 11 digits: positions 9 and 10 must equal the digits computed from
// the first 9 and the first 10.
bool validCpf(std::string_view digits) {
  if (digits.size() != 11 || !allDigits(digits)) return false;
  return checkDigit(digits, kCpfWeights1) == digits[9] - '0' &&
         checkDigit(digits, kCpfWeights2) == digits[10] - '0';
}

// Builds a first name, a second first name when chance(25) holds, one surname, and a second
// surname when chance(40) holds. Every entry is one word, so a name has two to four words.
std::string personName(Random& random) {
  std::string name(random.pick(firstNames()));
  if (random.chance(25)) {
    name += ' ';
    name += random.pick(firstNames());
  }
  name += ' ';
  name += random.pick(surnames());
  if (random.chance(40)) {
    name += ' ';
    name += random.pick(surnames());
  }
  return name;
}

// The trade name is the kind plus a business name, or, when chance(30) holds, the kind plus a
// surname. The legal name is the trade name plus a suffix, e.g. "Padaria Estrela" and "Padaria
// Estrela ME".
BusinessName businessName(Random& random) {
  BusinessName result;
  const std::string_view kind = random.pick(businessKinds());
  const std::string_view name = random.pick(businessNames());
  result.trade = std::string(kind) + ' ' + std::string(name);
  if (random.chance(30)) {
    // Family businesses carry the owner's surname.
    result.trade = std::string(kind) + ' ' + std::string(random.pick(surnames()));
  }
  result.legal = result.trade + ' ' + std::string(random.pick<std::string_view>(kLegalSuffixes));
  return result;
}

// Each byte is cast to unsigned char before toupper, since passing a negative char, as a UTF-8
// accent byte would be, is undefined.
std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace korva::erp::demo
