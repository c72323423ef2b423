#pragma once

// Shared state of the demo generator: the options, the reference date and the layout of
// companies and master data that later sections point to.

#include <cstdint>
#include <string>
#include <vector>

#include "erp/demo/brazil.h"
#include "erp/demo/demo.h"
#include "erp/demo/random.h"
#include "erp/demo/sink.h"
#include "platform/core/datetime.h"

namespace korva::erp::demo {

// Random streams, one per section, so that sections stay independent of each other.
enum Stream : std::uint64_t {
  kCompaniesStream = 1,
  kEntitiesStream,
  kClientsStream,
  kAccountsStream,
  kParametersStream,
  kChildrenStream,
  kPalletsStream,
  kReceivablesStream,
};

// Database users of the demo (created through the server objects, see demo.cpp).
inline constexpr std::string_view kDemoUser = "DEMO";
inline constexpr std::string_view kQueryUser = "CONSULTA";
// Employees with a user name whose database accounts are locked (listed by the dictionary,
// unable to connect).
inline constexpr std::string_view kOtherUsers[] = {"MSILVA", "JSOUZA", "APEREIRA", "RCOSTA"};

// Companies come in groups of a head office and two branches.
inline constexpr int kCompaniesPerGroup = 3;

struct Company {
  int code = 0;
  int head = 0;    // head office (itself for a head office)
  int group = 0;   // 0-based group of companies sharing a head office
  int branch = 0;  // 0 head office, 1.. branches
  City city;
  std::string legalName;  // RAZAO_SOCIAL
  std::string name;       // NOME
  std::string tradeName;  // NOME_FANTASIA
  std::string cnpj;
  bool hasParameters = false;
};

struct Context {
  DemoOptions options;
  DateTime today;                  // reference date at midnight
  std::vector<Company> companies;  // index = code - 1

  // Ids that the parameter rows point to, filled by the master-data section.
  std::vector<std::int64_t> activeCarriers;      // SEQUENCIAL_TRANSPORTADORA
  std::vector<std::int64_t> cteCarrierEntities;  // ID_ENTIDADE of active carriers issuing CT-e
  std::vector<std::int64_t> activeSuppliers;     // CODIGO_FORNECEDOR
  std::vector<std::int64_t> activeAgents;        // CODIGO_REPRESENTANTE
  std::vector<std::int64_t> accountantEntities;  // ID_ENTIDADE per company (XML authorisation)
  std::int64_t taxAuthoritySupplier = 0;         // the state treasury, supplier of tax guides
  std::int64_t goTaxAuthoritySupplier = 0;       // the treasury of Goiás (Fundeinfra)

  const Company& company(int code) const { return companies[static_cast<std::size_t>(code - 1)]; }
  Random random(Stream stream, std::uint64_t item = 0) const {
    return Random(options.seed, static_cast<std::uint64_t>(stream) * 1000003ull + item);
  }
};

// Keys of per-company rows, derived from the company code so that sections agree.
inline std::int64_t warehouseCode(int company, int index) {
  return company * 10LL + index;
}
inline std::int64_t regionKey(int company, int index) {
  return company * 10LL + index;
}
inline std::int64_t bankAccountKey(int company, int index) {
  return company * 10LL + index;
}
inline std::int64_t priceTableKey(int company, int index) {
  return company * 10LL + index;
}
inline std::int64_t stationKey(int company, int index) {
  return company * 10LL + index;
}
// Accounts of a head office's chart: key and account number of the chart entry `entry`.
std::int64_t accountKey(int headOffice, int entry);
std::int64_t accountNumber(int entry);
// Chart entries the parameter rows use.
enum AccountEntry : int {
  kIcmsSobreVendas = 0,
  kFretesSobreVendas,
  kIcmsStAntecipado,
  kFundeinfraARecolher,
};
int accountEntryIndex(AccountEntry entry);

// Time of day as a day fraction.
inline double hour(int hours, int minutes = 0) {
  return hours / 24.0 + minutes / 1440.0;
}

void buildLayout(Context& context);
void writeMasterData(Context& context, Sink& sink);
void writeClients(Context& context, Sink& sink);
void writeReceivables(Context& context, Sink& sink);
void writeParameters(Context& context, Sink& sink);
// Rows keyed by the engine's sequences (engine sinks only).
void writeSequencedRows(Context& context, Sink& sink);

}  // namespace korva::erp::demo
