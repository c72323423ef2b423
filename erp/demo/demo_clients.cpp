// Clients of the demo (the --clients count), written in batches for large loads, and the
// discount conditions per client.

#include <algorithm>
#include <array>

#include "erp/demo/demo_internal.h"

namespace korva::erp::demo {

namespace {

// The sink is checkpointed whenever the client code is a multiple of this. With 120000 clients
// that happens after codes 50000 and 100000, and the default 200 clients never reach it.
constexpr std::int64_t kClientsPerBatch = 50000;

// Situation of a client: mostly active, a few blocked, pre-registered or inactive.
std::int64_t situation(Random& random) {
  // One roll per client picks SEQUENCIAL_SITUACAO_CLIENTE. Over rolls 1 to 100 the bands are 85,
  // 5, 4, 3 and 3 wide, and the value 5 is never returned.
  const auto roll = random.between(1, 100);
  if (roll <= 85) return 1;
  if (roll <= 90) return 2;
  if (roll <= 94) return 3;
  if (roll <= 97) return 4;
  return 6;
}

}  // namespace

// Each client draws from the one kClientsStream in a fixed order: person, name, city, company,
// situation, type, agent, region index, limit, date. Adding a draw therefore shifts every later
// client. ctx.activeAgents must already be filled by the master-data section.
void writeClients(Context& ctx, Sink& sink) {
  Inserter cliente(
      sink, "KORVA_FIN.CLIENTE",
      {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "TIPO_PESSOA", "CIDADE", "UF",
       "SEQUENCIAL_SITUACAO_CLIENTE", "SEQUENCIAL_TIPO_CLIENTE", "CODIGO_REPRESENTANTE",
       "SEQUENCIAL_REGIAO_VENDA", "LIMITE_CREDITO", "DATA_CADASTRO", "ATIVO_SAFE_TRACE"});
  Random random = ctx.random(kClientsStream);
  const auto companies = static_cast<std::int64_t>(ctx.companies.size());
  // Clamped to 1 so the index range 0..agents-1 never goes negative. When the list is empty, the
  // ternary below takes the null branch and makes no agent draw.
  const auto agents = static_cast<std::int64_t>(std::max<std::size_t>(ctx.activeAgents.size(), 1));
  const auto allCities = cities();
  std::array<Value, 14> values;
  for (std::int64_t code = 1; code <= ctx.options.clients; ++code) {
    const bool person = random.chance(10);
    std::string legal;
    std::string trade;
    std::string document;
    if (person) {
      legal = personName(random);
      // If the name has no space, find yields npos and substr keeps the whole name as the trade
      // name.
      trade = legal.substr(0, legal.find(' '));
      // The numeric part grows with the code, so client 7 gets cpf(400000007), or cnpj(20000007,
      // 1) as a company. Documents stay distinct per client.
      document = cpf(static_cast<std::uint32_t>(400000000 + code));
    } else {
      BusinessName name = businessName(random);
      legal = std::move(name.legal);
      trade = std::move(name.trade);
      document = cnpj(static_cast<std::uint32_t>(20000000 + code), 1);
    }
    const City& city = random.pick(allCities);
    // The company only chooses the region key: company 3 with index 2 gives regionKey 32.
    const std::int64_t company = random.between(1, companies);
    // The credit limit is a multiple of 100 from 1000 to 200000. DATA_CADASTRO lies up to 3650
    // days before the reference date.
    values = {
        Value(code),
        Value(std::move(legal)),
        Value(std::move(trade)),
        Value(std::move(document)),
        Value(person ? "F" : "J"),
        Value(city.name),
        Value(city.uf),
        Value(situation(random)),
        Value(random.between(1, 6)),
        Value(
            ctx.activeAgents.empty()
                ? Value()
                : Value(ctx.activeAgents[static_cast<std::size_t>(random.between(0, agents - 1))])),
        Value(regionKey(static_cast<int>(company), static_cast<int>(random.between(1, 3)))),
        Value(static_cast<double>(random.between(10, 2000) * 100)),
        Value(DateTime(ctx.today.days - static_cast<double>(random.between(0, 3650)))),
        Value(0)};
    cliente.row(values);
    if (code % kClientsPerBatch == 0) sink.checkpoint();
  }

  // Discount conditions per client: once per client at the first company; the third company
  // lists one client twice, which the editor refuses for "Por Cliente".
  Inserter condicao(
      sink, "KORVA_VEN.CONDICAO_DESCONTO",
      {"ID_CONDICAO_DESCONTO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "PERCENTUAL_DESCONTO"});
  std::int64_t id = 0;
  // Clients 1 to min(clients, 10) get a condition at company 1, with ids 1..listed and a draw of 1
  // to 8 percent.
  const std::int64_t listed = std::min<std::int64_t>(ctx.options.clients, 10);
  for (std::int64_t client = 1; client <= listed; ++client) {
    condicao.row({++id, 1, client, Value(static_cast<double>(random.between(1, 8)))});
  }
  // Needs a third company and a client 2. With ten listed clients, the duplicate pair takes ids 11
  // and 12.
  if (companies >= 3 && listed >= 2) {
    condicao.row({++id, 3, 2, Value(3.0)});
    condicao.row({++id, 3, 2, Value(4.5)});
  }
}

}  // namespace korva::erp::demo
