// Master data of the demo: companies, branches and their units, warehouses, regions, bank
// accounts and price tables; entities (carriers, suppliers, agents, accounting offices); the
// chart of accounts with cost objects and commitments; and the small pre-registration tables.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "erp/demo/demo_internal.h"

namespace korva::erp::demo {

namespace {

// Patterns for a group's legal name, picked by group index modulo 3 in buildLayout; format fills
// the "{}" with the group name.
constexpr std::array<std::string_view, 3> kGroupLegalForms = {
    "Frigorífico {} Ltda", "{} Alimentos S.A.", "Distribuidora de Carnes {} Ltda"};

// Replaces only the first "{}". The pattern must contain one, otherwise find returns npos and
// std::string::replace throws std::out_of_range.
std::string format(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  text.replace(text.find("{}"), 2, value);
  return text;
}

// Left-pads with zeros up to width and never truncates: padded(7, 3) gives "007", while
// padded(12345, 3) stays "12345".
std::string padded(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

Value text(std::string_view value) {
  return Value(std::string(value));
}
Value nullValue() {
  return Value();
}
// Booleans go through Value::fromBool. Several reference tables below pass plain 1 and 0 for their
// ATIVO columns instead.
Value flag(bool on) {
  return Value::fromBool(on);
}

// ---- chart of accounts ---------------------------------------------------------------------

struct ChartEntry {
  std::int64_t number;  // CONTA
  std::string_view name;
  // Index into kChart of the parent entry. Each parent sits above its child in the table, and the
  // level loop in writeAccounting follows these links up to -1.
  int parent;       // index of the parent entry, -1 for a root
  bool costCentre;  // POSSUI_CENTRO_CUSTO
  bool active;
  bool financeVisible;
  // Codes of kCostObjects (position + 1), with 0 for an unused slot. writeAccounting splits 100
  // percent evenly over the non-zero codes.
  std::array<int, 3> costObjects;  // linked cost objects (0 = none)
};

// One chart per head office; branches use their head office's accounts.
constexpr std::array<ChartEntry, 35> kChart = {{
    {1, "ATIVO", -1, false, true, true, {}},                                                 // 0
    {11, "ATIVO CIRCULANTE", 0, false, true, true, {}},                                      // 1
    {1101, "Disponível", 1, false, true, true, {}},                                          // 2
    {110101, "Caixa Geral", 2, false, true, true, {}},                                       // 3
    {110102, "Bancos Conta Movimento", 2, false, true, true, {}},                            // 4
    {1102, "Clientes", 1, false, true, true, {}},                                            // 5
    {110201, "Duplicatas a Receber", 5, false, true, true, {}},                              // 6
    {1103, "Impostos a Recuperar", 1, false, true, true, {}},                                // 7
    {110301, "ICMS a Recuperar", 7, false, true, true, {}},                                  // 8
    {110302, "ICMS-ST Antecipado a Recuperar", 7, false, true, true, {}},                    // 9
    {2, "PASSIVO", -1, false, true, true, {}},                                               // 10
    {21, "PASSIVO CIRCULANTE", 10, false, true, true, {}},                                   // 11
    {2101, "Fornecedores", 11, false, true, true, {}},                                       // 12
    {210101, "Fornecedores Nacionais", 12, false, true, true, {}},                           // 13
    {2102, "Obrigações Fiscais", 11, false, true, true, {}},                                 // 14
    {210201, "ICMS a Recolher", 14, false, true, true, {}},                                  // 15
    {210202, "ICMS-ST a Recolher", 14, false, true, true, {}},                               // 16
    {210203, "Fundeinfra a Recolher", 14, true, true, true, {11, 0, 0}},                     // 17
    {3, "DESPESAS", -1, false, true, true, {}},                                              // 18
    {31, "DESPESAS OPERACIONAIS", 18, false, true, true, {}},                                // 19
    {3101, "Despesas com Vendas", 19, false, true, true, {}},                                // 20
    {310101, "Fretes sobre Vendas", 20, true, true, true, {5, 2, 3}},                        // 21
    {310102, "Fretes sobre Transferências", 20, true, true, true, {4, 0, 0}},                // 22
    {310103, "Comissões sobre Vendas", 20, false, true, true, {}},                           // 23
    {310104, "Pedágios", 20, true, true, true, {4, 5, 0}},                                   // 24
    {3102, "Despesas Tributárias", 19, false, true, true, {}},                               // 25
    {310201, "ICMS sobre Vendas", 25, true, true, true, {11, 0, 0}},                         // 26
    {310202, "ICMS-ST Antecipado", 25, true, true, true, {11, 1, 0}},                        // 27
    {310203, "Contribuição Fundeinfra", 25, true, true, true, {11, 1, 0}},                   // 28
    {310298, "Taxas Diversas (não visível ao Financeiro)", 25, false, true, false, {}},      // 29
    {310299, "Impostos de Exercícios Anteriores (desativada)", 25, false, false, true, {}},  // 30
    {4, "RECEITAS", -1, false, true, true, {}},                                              // 31
    {41, "RECEITAS OPERACIONAIS", 31, false, true, true, {}},                                // 32
    {4101, "Receita de Vendas", 32, false, true, true, {}},                                  // 33
    {410102, "Receita de Fretes", 33, false, true, true, {}},                                // 34
}};

// Cost objects get codes 1 to 12 by position. The second string goes to CENTRO_CUSTO, and the last
// object is written inactive.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCostObjects = {{
    {"Administrativo", "100"},
    {"Comercial - Vendas Capital", "200"},
    {"Comercial - Vendas Interior", "210"},
    {"Logística - Frota Própria", "300"},
    {"Logística - Fretes de Terceiros", "310"},
    {"Produção - Abate", "400"},
    {"Produção - Desossa", "410"},
    {"Produção - Industrializados", "420"},
    {"Expedição", "500"},
    {"Garantia da Qualidade", "600"},
    {"Fiscal e Tributário", "700"},
    {"Projeto Ampliação 2019 (encerrado)", "900"},
}};

// For each company in code order, writes the EMPRESA row and the rows keyed off its code: FILIAL
// link, unit, warehouses, sales regions, bank accounts, price tables and scale stations. Keys come
// from the helpers of demo_internal.h, so other sections can point at them without lookups.
void writeCompanies(Context& ctx, Sink& sink) {
  Inserter empresa(sink, "KORVA_FIS.EMPRESA",
                   {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME", "NOME_FANTASIA", "CGC",
                    "INSCRICAO_ESTADUAL", "ENDERECO", "BAIRRO", "CIDADE", "UF", "CEP",
                    "PARTICIPA_CREDITO_COBRANCA", "EMPRESA_PLANO_CONTAS_ESPELHO"});
  Inserter filial(sink, "KORVA_FIS.FILIAL", {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"});
  Inserter unidade(sink, "KORVA.UNIDADE",
                   {"CODIGO_UNIDADE", "CODIGO_EMPRESA", "DESCRICAO", "DBLINK"});
  Inserter almox(sink, "KORVA_MAT.ALMOXARIFADO",
                 {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "ATIVO"});
  Inserter regiao(sink, "KORVA_FIN.REGIAO_VENDA",
                  {"SEQUENCIAL_REGIAO_VENDA", "CODIGO_EMPRESA", "CODIGO_REGIAO", "NOME"});
  Inserter conta(sink, "KORVA_FIN.CONTA_CORRENTE",
                 {"SEQUENCIAL_CONTA_CORRENTE", "CODIGO_EMPRESA", "CODIGO_BANCO", "AGENCIA",
                  "NUMERO_CONTA", "NOME", "ATIVA"});
  Inserter tabela(sink, "KORVA_VEN.TABELA_PRECO",
                  {"SEQUENCIAL_TABELA_PRECO", "CODIGO_EMPRESA", "CODIGO_TABELA_PRECO",
                   "NUMERO_TABELA", "DESCRICAO", "ATIVA"});
  Inserter balanca(sink, "KORVA_PCP.PARAMETRO_BALANCA",
                   {"ID_PARAMETRO_BALANCA", "CODIGO_EMPRESA", "ESTACAO", "NOME_ALIAS",
                    "TIPO_BALANCA", "PORTA_SERIAL", "PERMITE_ENDERECAR_CAMARA"});

  static constexpr std::array<std::string_view, 4> kWarehouses = {
      "Almoxarifado Central", "Câmara de Estocagem", "Expedição",
      "Almoxarifado Antigo (desativado)"};
  static constexpr std::array<std::string_view, 3> kRegions = {"Capital", "Interior Norte",
                                                               "Interior Sul"};
  static constexpr std::array<std::string_view, 4> kBanks = {"001", "237", "341", "104"};

  for (const Company& c : ctx.companies) {
    // Each company gets its own Random on kCompaniesStream, keyed by its code. A company's
    // address, registration and bank numbers therefore do not change with the number of companies,
    // but they do change if the order of the draws below changes.
    Random random = ctx.random(kCompaniesStream, static_cast<std::uint64_t>(c.code));
    const std::string street(random.pick(streets()));
    // The nine-digit registration is padded to 12, so it always starts with three zeros.
    // PARTICIPA_CREDITO_COBRANCA is set only on head offices, and is 0 where code % 7 == 6
    // (company 13 is the first such head office). Branches instead name their head office in
    // EMPRESA_PLANO_CONTAS_ESPELHO.
    empresa.row({c.code, text(c.legalName), text(c.name), text(c.tradeName), text(c.cnpj),
                 text(padded(random.between(100000000, 999999999), 12)),
                 text(street + ", " + std::to_string(random.between(10, 4999))),
                 text(random.pick(neighbourhoods())), text(c.city.name), text(c.city.uf),
                 text(padded(random.between(10000000, 99999999), 8)),
                 c.branch == 0 ? Value(c.code % 7 == 6 ? 0 : 1) : nullValue(),
                 c.branch == 0 ? nullValue() : Value(c.head)});
    // Only branches get a FILIAL row, head office first: company 5 gives (4, 5).
    if (c.branch != 0) filial.row({c.head, c.code});

    // Every fourth company has no database link, which the parameter list reports.
    unidade.row({c.code, c.code, text("Unidade " + c.name),
                 c.code % 4 == 3 ? nullValue() : text("DBL_EMP" + padded(c.code, 3))});

    // Warehouse keys are code * 10 + w, so company 2 owns 21 to 24. The fourth warehouse exists
    // only at even codes and is flagged inactive.
    for (int w = 1; w <= 4; ++w) {
      if (w == 4 && c.code % 2 == 1) continue;  // only some companies keep an old warehouse
      almox.row({warehouseCode(c.code, w), c.code, text(kWarehouses[w - 1]), flag(w != 4)});
    }
    // Keys 11, 12 and 13 for company 1. CODIGO_REGIAO restarts at 1 in each company, and the name
    // appends the company's city.
    for (int r = 1; r <= 3; ++r) {
      regiao.row({regionKey(c.code, r), c.code, r,
                  text(std::string(kRegions[r - 1]) + " - " + std::string(c.city.name))});
    }
    // The bank comes from index (code + b) % 4: company 1 gets 341 then 104, company 2 gets 104
    // then 001. The second account is "N" at even codes. The account number starts with the
    // company code, a 0 and b.
    for (int b = 1; b <= 2; ++b) {
      conta.row({bankAccountKey(c.code, b), c.code, text(kBanks[(c.code + b) % 4]),
                 text(padded(random.between(100, 9999), 4) + "-" + std::to_string(b)),
                 text(std::to_string(c.code) + "0" + std::to_string(b) +
                      padded(random.between(1000, 99999), 5)),
                 text(b == 1 ? "Conta Movimento " + c.tradeName : "Conta Cobrança " + c.tradeName),
                 text(b == 2 && c.code % 2 == 0 ? "N" : "S")});
    }
    // Price-table numbers 1 to 3 repeat in every company; company 2 repeats number 3 within
    // itself as well (the duplicate-number check reports both cases).
    static constexpr std::array<std::string_view, 4> kTables = {
        "Tabela Varejo", "Tabela Atacado", "Tabela Food Service", "Tabela Promocional"};
    // The fourth table's number is 3 at company 2 and 10 + code elsewhere (15 for company 5), so
    // numbers 1 to 3 repeat in all companies. CODIGO_TABELA_PRECO is 100 * code + t, e.g. 203 for
    // company 2's third table.
    for (int t = 1; t <= 4; ++t) {
      const int number = t <= 3 ? t : (c.code == 2 ? 3 : 10 + c.code);
      tabela.row({priceTableKey(c.code, t), c.code, 100 * c.code + t, number,
                  text(std::string(kTables[t - 1]) + " " + std::string(c.city.uf)), flag(true)});
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kStations = {
        {{"BAL01", "Balança Expedição 1"},
         {"EXP02", "Expedição Caixaria"},
         {"REC01", "Recepção de Produtos"}}};
    // Station keys are code * 10 + s, and the station name prefixes the padded code, as in
    // "C001-BAL01". Only the first station has type "T", and only the third may address a chamber.
    for (int s = 1; s <= 3; ++s) {
      balanca.row({stationKey(c.code, s), c.code,
                   text("C" + padded(c.code, 3) + "-" + std::string(kStations[s - 1].first)),
                   text(kStations[s - 1].second), text(s == 1 ? "T" : "L"),
                   text("COM" + std::to_string(s)), flag(s == 3)});
    }
  }
}

// ---- entities ------------------------------------------------------------------------------

struct EntityWriter {
  Inserter entidade;
  // Next ID_ENTIDADE. It starts at 1 and rises by one per add, so ids depend only on the order of
  // add calls in writeEntities.
  std::int64_t next = 1;

  explicit EntityWriter(Sink& sink)
      : entidade(sink, "KORVA_VEN.ENTIDADE",
                 {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "FANTASIA", "TIPO_ENTIDADE", "CPF_CNPJ",
                  "CIDADE", "UF", "CODIGO_EMPRESA", "ATIVA"}) {}

  // Writes one entity and returns its ID_ENTIDADE, with CODIGO_ENTIDADE = 1000 + id (id 3 gives
  // 1003). company stays null unless passed; in writeEntities only the accounting offices pass it.
  std::int64_t add(const std::string& name, const std::string& tradeName, bool person,
                   const std::string& document, const City& city, bool active,
                   Value company = Value()) {
    const std::int64_t id = next++;
    entidade.row({id, 1000 + id, text(name), text(tradeName), text(person ? "F" : "J"),
                  text(document), text(city.name), text(city.uf), company, flag(active)});
    return id;
  }
};

// All entities share one kEntitiesStream and the counters next, supplier and root. The order below
// (carriers, treasuries, carrier suppliers, other suppliers, agents, accounting offices) therefore
// fixes every id and document. It also fills the Context lists that the clients and parameters
// read.
void writeEntities(Context& ctx, Sink& sink) {
  Random random = ctx.random(kEntitiesStream);
  EntityWriter entities(sink);
  Inserter transportadora(sink, "KORVA_VEN.TRANSPORTADORA",
                          {"SEQUENCIAL_TRANSPORTADORA", "CODIGO_TRANSPORTADORA", "ID_ENTIDADE",
                           "RAZAO_SOCIAL", "GERAR_CONHECIMENTO_TRANSPORTE"});
  Inserter fornecedor(
      sink, "KORVA_MAT.FORNECEDOR",
      {"CODIGO_FORNECEDOR", "ID_ENTIDADE", "RAZAO_SOCIAL", "CGC", "UF", "SITUACAO"});
  Inserter representante(
      sink, "KORVA_FIN.REPRESENTANTE",
      {"CODIGO_REPRESENTANTE", "ID_ENTIDADE", "RAZAO_SOCIAL", "NOME_FANTASIA", "CGC_CPF", "EMAIL"});
  Inserter regiaoRep(sink, "KORVA_FIN.REGIAO_REPRESENTANTE",
                     {"SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE"});

  const int companies = static_cast<int>(ctx.companies.size());
  // CNPJ root counter, raised by 17 before each use: the first carrier gets 30000017 and the next
  // legal entity 30000034, so roots never repeat.
  std::uint32_t root = 30000000;

  // Carriers; every fifth is inactive, every third issues transport bills (CT-e).
  struct Carrier {
    std::int64_t entity;
    std::string name;
    std::string cnpj;
    City city;
    bool active;
  };
  std::vector<Carrier> carriers;
  // Ten carriers for up to 19 companies, 15 for 100 companies.
  const int carrierCount = 10 + companies / 20;
  static constexpr std::array<std::string_view, 4> kCarrierForms = {
      "Transportadora {} Ltda", "Expresso {} Transportes Ltda", "{} Logística e Transportes Ltda",
      "Rodoviário {} Ltda"};
  // Odd k takes a surname and even k a business name, and the form cycles by k % 4. Carrier 3 is
  // active and issues CT-e, so it lands in both lists. Carrier 9 issues CT-e but is inactive, so
  // it lands in neither.
  for (int k = 1; k <= carrierCount; ++k) {
    const City city = random.pick(cities());
    const std::string base =
        k % 2 ? std::string(random.pick(surnames())) : std::string(random.pick(businessNames()));
    Carrier carrier{0, format(kCarrierForms[k % 4], base), cnpj(root += 17, 1), city, k % 5 != 4};
    carrier.entity = entities.add(carrier.name, base, false, carrier.cnpj, city, carrier.active);
    const bool cte = k % 3 == 0;
    transportadora.row({k, 100 + k, carrier.entity, text(carrier.name), flag(cte)});
    // activeCarriers keeps SEQUENCIAL_TRANSPORTADORA (k), while cteCarrierEntities keeps
    // ID_ENTIDADE; the two lists use different keys.
    if (carrier.active) ctx.activeCarriers.push_back(k);
    if (carrier.active && cte) ctx.cteCarrierEntities.push_back(carrier.entity);
    carriers.push_back(carrier);
  }

  // Suppliers: the state treasuries (tax guides), carriers that invoice freight, producers and
  // suppliers of packaging and spices.
  std::int64_t supplier = 0;
  // Supplier codes run from 1 in call order; the lambda returns the new code so callers can keep
  // it.
  auto addSupplier = [&](std::int64_t entity, const std::string& name, const std::string& doc,
                         std::string_view uf, bool active) {
    fornecedor.row({++supplier, entity, text(name), text(doc), text(uf), text(active ? "A" : "I")});
    return supplier;
  };
  {
    // The two treasuries take supplier codes 1 and 2, with entity ids right after the carriers.
    // They are kept in their own Context fields and not in activeSuppliers.
    const City sp{"São Paulo", "SP"};
    const std::string name = "Secretaria da Fazenda e Planejamento do Estado de São Paulo";
    const std::string doc = cnpj(root += 17, 1);
    ctx.taxAuthoritySupplier =
        addSupplier(entities.add(name, "SEFAZ-SP", false, doc, sp, true), name, doc, "SP", true);
    const City go{"Goiânia", "GO"};
    const std::string goName = "Secretaria de Estado da Economia de Goiás";
    const std::string goDoc = cnpj(root += 17, 1);
    ctx.goTaxAuthoritySupplier = addSupplier(
        entities.add(goName, "SEFAZ-GO", false, goDoc, go, true), goName, goDoc, "GO", true);
  }
  // The first five carriers become suppliers 3 to 7 with their own entity. Each supplier row is
  // "A", but only active carriers are listed: carrier 4 is inactive, so supplier 6 is left out.
  for (std::size_t k = 0; k < carriers.size() && k < 5; ++k) {
    const Carrier& c = carriers[k];
    const auto code = addSupplier(c.entity, c.name, c.cnpj, c.city.uf, true);
    if (c.active) ctx.activeSuppliers.push_back(code);
  }
  static constexpr std::array<std::string_view, 5> kSupplierForms = {
      "Agropecuária {} Ltda", "{} Embalagens Ltda", "Condimentos {} Ltda",
      "{} Insumos Frigoríficos Ltda", "Fazenda {}"};
  // 20 suppliers for up to 9 companies, 30 for 100. States are taken in turn by k modulo their
  // count, and the state's name is used as the city name.
  const int supplierCount = 20 + companies / 10;
  const auto allStates = states();
  for (int k = 0; k < supplierCount; ++k) {
    const State& state = allStates[static_cast<std::size_t>(k) % allStates.size()];
    const City city{state.name, state.uf};
    // Suppliers k = 4, 9, 14, ... are producers with CPF 200000000 + 31k; producers do not advance
    // root.
    const bool producer = k % 5 == 4;  // cattle farmers are people (CPF)
    const std::string base =
        producer ? personName(random) : std::string(random.pick(businessNames()));
    const std::string name = format(kSupplierForms[k % 5], base);
    const std::string doc =
        producer ? cpf(static_cast<std::uint32_t>(200000000 + k * 31)) : cnpj(root += 17, 1);
    // The entity is inactive at k % 7 == 6 and the supplier at k % 9 == 8, and only suppliers
    // active on both counts are listed. So k = 6 (entity off) and k = 8 (supplier off) are both
    // left out.
    const bool entityActive = k % 7 != 6;
    const bool active = k % 9 != 8;
    const auto entity = entities.add(name, base, producer, doc, city, entityActive);
    const auto code = addSupplier(entity, name, doc, state.uf, active);
    if (active && entityActive) ctx.activeSuppliers.push_back(code);
  }

  // Sales agents, each with the regions of one company (the first ones with two companies).
  const int agentCount = std::min(std::max(12, 2 * companies), 3000);
  // The agent count is 2 * companies held between 12 and 3000: 5 companies give 12, 100 give 200,
  // 2000 give 3000.
  for (int k = 1; k <= agentCount; ++k) {
    const City city = random.pick(cities());
    const std::string person = personName(random);
    // Every third agent is a firm with a CNPJ and a "Representações Comerciais" name; the rest are
    // people with CPF 300000000 + 7k. Agents 5, 16, 27, ... are inactive and are not added to
    // activeAgents.
    const bool firm = k % 3 == 0;
    const std::string legal = firm ? person + " Representações Comerciais Ltda" : person;
    const std::string doc =
        firm ? cnpj(root += 17, 1) : cpf(static_cast<std::uint32_t>(300000000 + k * 7));
    const bool active = k % 11 != 5;
    const auto entity = entities.add(legal, person, !firm, doc, city, active);
    // The e-mail's local part is the first word of the name after upperAscii, lower-cased byte by
    // byte and followed by k. Repeated first names therefore still give distinct addresses.
    std::string email = upperAscii(person.substr(0, person.find(' ')));
    for (char& ch : email) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    representante.row({k, entity, text(legal), text(person), text(doc),
                       text(email + std::to_string(k) + "@representantes.com.br")});
    if (active) ctx.activeAgents.push_back(k);
    // Agents go round-robin over the companies: with 5 companies, agent 6 serves company 1 again,
    // with region keys 11 to 13.
    const int company = (k - 1) % companies + 1;
    for (int r = 1; r <= 3; ++r) regiaoRep.row({regionKey(company, r), k});
    // Agents 1 and 3 also get region key 21 of company 2. Agent 2 already serves company 2 and is
    // skipped, and with a single company no extra row is written.
    if (k <= 3 && companies >= 2 && company != 2) regiaoRep.row({regionKey(2, 1), k});
  }

  // Accounting offices, registered by each company, allowed to download its NF-e files.
  for (const Company& c : ctx.companies) {
    // One office per company in code order, so accountantEntities[code - 1] is that company's
    // office. The entity carries CODIGO_EMPRESA and the company's city.
    const std::string surname(random.pick(surnames()));
    const std::string name = "Escritório Contábil " + surname + " S/S";
    ctx.accountantEntities.push_back(entities.add(
        name, "Contábil " + surname, false, cnpj(root += 17, 1), c.city, true, Value(c.code)));
  }
}

// ---- accounting ----------------------------------------------------------------------------

void writeAccounting(Context& ctx, Sink& sink) {
  Inserter objeto(sink, "KORVA_GER.OBJETO_CUSTO",
                  {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "CENTRO_CUSTO", "ATIVO"});
  for (std::size_t k = 0; k < kCostObjects.size(); ++k) {
    objeto.row({static_cast<std::int64_t>(k + 1), text(kCostObjects[k].first),
                text(kCostObjects[k].second), flag(k + 1 != kCostObjects.size())});
  }

  Inserter conta(
      sink, "KORVA_FIS.CONTA_CONTABIL",
      {"CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA", "CONTA", "CLASSIFICACAO", "DESCRICAO",
       "CODIGO_CONTA_CONTABIL_PAI", "NIVEL", "ATIVA", "VISIVEL_FINANCEIRO", "POSSUI_CENTRO_CUSTO"});
  Inserter rateio(sink, "KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO",
                  {"CODIGO_CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO", "PERCENTUAL_RATEIO"});
  for (const Company& c : ctx.companies) {
    // Charts are written for head offices only; branches reach their head office's chart through
    // EMPRESA_PLANO_CONTAS_ESPELHO, set in writeCompanies.
    if (c.branch != 0) continue;
    for (int e = 0; e < static_cast<int>(kChart.size()); ++e) {
      const ChartEntry& entry = kChart[static_cast<std::size_t>(e)];
      int level = 1;
      // The level counts the entry and its ancestors: entry 21 (310101) climbs 20, 19 and 18 to -1
      // and gets level 4, while a root gets 1.
      for (int p = entry.parent; p >= 0; p = kChart[static_cast<std::size_t>(p)].parent) ++level;
      std::string classification = std::to_string(entry.number);
      // The parent key comes from the same accountKey, so entry 21 of head office 4 (key 422)
      // points to key 421. CLASSIFICACAO is just the account number as text.
      conta.row({accountKey(c.code, e), c.code, entry.number, text(classification),
                 text(entry.name),
                 entry.parent < 0 ? nullValue() : Value(accountKey(c.code, entry.parent)), level,
                 flag(entry.active), flag(entry.financeVisible), flag(entry.costCentre)});
      // linked counts the non-zero cost objects, and each gets 100 / linked. Entry 21 writes three
      // rows of 33.33..., entry 24 two of 50 and entry 17 one of 100. Entries without objects
      // write no rows, so the division never runs with linked at 0.
      int linked = 0;
      for (int object : entry.costObjects) linked += object != 0;
      for (int object : entry.costObjects) {
        if (object == 0) continue;
        rateio.row({accountKey(c.code, e), object, Value(100.0 / linked)});
      }
    }
  }

  // Commitments of the management accounting, pointing to the first head office's accounts.
  Inserter empenho(
      sink, "KORVA_GER.EMPENHO",
      {"CODIGO_EMPENHO", "DESCRICAO", "ID_CONTA_CONTABIL", "ATIVO", "TIPO_EMPENHO_FINANCEIRO"});
  struct Commitment {
    std::string_view name;
    // Index into kChart, turned into an account key of company 1.
    int entry;
    bool active;
    bool financial;
  };
  static constexpr std::array<Commitment, 8> kCommitments = {{
      {"ICMS sobre Vendas", 26, true, true},
      {"Fretes sobre Vendas", 21, true, true},
      {"Fretes sobre Transferências", 22, true, true},
      {"ICMS a Recolher", 15, true, true},
      {"Receita de Fretes - Dentro do Estado", 34, true, true},
      {"Receita de Fretes - Fora do Estado", 34, true, true},
      {"Fretes 2018 (encerrado)", 21, false, true},
      {"Provisão Gerencial de Fretes", 21, true, false},
  }};
  // Ids follow table position. Each commitment points into company 1's chart (always a head
  // office), so entry 26 resolves to key 127 and both freight-revenue rows share key 135.
  for (std::size_t k = 0; k < kCommitments.size(); ++k) {
    const Commitment& c = kCommitments[k];
    empenho.row({static_cast<std::int64_t>(k + 1), text(c.name), accountKey(1, c.entry),
                 flag(c.active), flag(c.financial)});
  }
}

// ---- small reference tables ----------------------------------------------------------------

struct Row2 {
  std::int64_t id;
  std::string_view text;
};

// Writes the rows in the given order into a two-column table: the key column named by key, plus
// DESCRICAO.
void writeIdDescription(Sink& sink, std::string_view table, std::string_view key,
                        std::initializer_list<Row2> rows) {
  Inserter inserter(sink, table, {key, "DESCRICAO"});
  for (const Row2& r : rows) inserter.row({r.id, text(r.text)});
}

// Reference rows that master data and later sections point to by fixed id. Only REGIAO_USUARIO
// reads ctx, through the company count set by buildLayout.
void writeReferenceTables(Context& ctx, Sink& sink) {
  {
    Inserter estado(sink, "KORVA_MAT.ESTADO", {"UF", "NOME", "CODIGO_IBGE"});
    for (const State& s : states()) estado.row({text(s.uf), text(s.name), s.ibgeCode});
  }
  {
    Inserter config(sink, "KORVA.CONFIG_KORVA",
                    {"NOME_SISTEMA", "CALCULO_FATURAMENTO", "PLANO_CONTAS_UNIFICADO",
                     "UTILIZA_ICMS_ST_ANTECIPADO"});
    config.row({text("KORVA"), text("METODO_M"), 1, 1});
  }
  // Processes 1 to 7. The texts below refer to them by id and leave process 4 without any text.
  writeIdDescription(sink, "KORVA.PROCESSO_NOTIFICACAO", "ID_PROCESSO_NOTIFICACAO",
                     {{1, "Financeiro - Lembrete de Vencimento"},
                      {2, "Financeiro - Cobrança"},
                      {3, "Compras"},
                      {4, "Fiscal"},
                      {5, "Logística"},
                      {6, "Produção"},
                      {7, "Comercial"}});
  {
    Inserter auto_texto(
        sink, "KORVA.AUTO_TEXTO",
        {"ID_AUTO_TEXTO", "ID_PROCESSO_NOTIFICACAO", "NOME", "ASSUNTO", "MENSAGEM"});
    struct AutoText {
      int process;
      std::string_view name;
      std::string_view subject;
      std::string_view message;
    };
    static constexpr std::array<AutoText, 13> kTexts = {{
        {1, "Lembrete de vencimento - padrão", "Seu título vence hoje",
         "Prezado cliente <nome_cliente>, o título <numero_titulo> no valor de <valor_titulo> "
         "vence hoje."},
        {1, "Lembrete de vencimento - redes", "Títulos com vencimento hoje",
         "Prezados, seguem os títulos da rede <nome_rede> com vencimento em <data_vencimento>."},
        {2, "Aviso de título vencido", "Título em aberto",
         "Consta em aberto o título <numero_titulo>, vencido em <data_vencimento>."},
        {5, "Divergência de tara na expedição", "Divergência de tara - romaneio <romaneio>",
         "A tara do veículo <placa> diverge da cadastrada em <percentual>%."},
        {5, "Capacidade do veículo excedida", "Carga acima da capacidade - romaneio <romaneio>",
         "A carga do veículo <placa> excede a capacidade em <percentual>%."},
        {5, "Fechamento de frete de vendas", "Fechamento de frete - <periodo>",
         "Segue o fechamento de frete das vendas do período <periodo>."},
        {7, "SMS campanha de vendas", "Campanha <campanha>",
         "Aproveite a campanha <campanha>: <link>"},
        {7, "E-mail campanha de vendas", "Conheça a campanha <campanha>",
         "Prezado cliente, confira as ofertas da campanha <campanha> em <link>."},
        {7, "Liberação de preço do pedido", "Preço liberado - pedido <numero_pedido>",
         "O preço do pedido <numero_pedido> foi liberado por <usuario>."},
        {7, "Arquivo da expedição no faturamento", "Arquivo da expedição - romaneio <romaneio>",
         "Segue em anexo o arquivo da expedição do romaneio <romaneio>."},
        {7, "Falha de envio Safe Trace", "Falha na integração Safe Trace",
         "Não foi possível enviar a nota <numero_nota> ao Safe Trace: <erro>."},
        {3, "Pedido de compra aprovado", "Pedido de compra <numero_pedido> aprovado",
         "O pedido de compra <numero_pedido> foi aprovado."},
        {6, "Ordem de produção encerrada", "OP <numero_op> encerrada",
         "A ordem de produção <numero_op> foi encerrada."},
    }};
    // Ids follow position, 1 to 13. The angle-bracket placeholders are written as plain text.
    for (std::size_t k = 0; k < kTexts.size(); ++k) {
      const AutoText& t = kTexts[k];
      auto_texto.row({static_cast<std::int64_t>(k + 1), t.process, text(t.name), text(t.subject),
                      text(t.message)});
    }
  }
  // Model 3 gets no parameter rows below, model 2 gets two, and models 1 and 4 one each.
  writeIdDescription(sink, "KORVA.MODELO_DOCUMENTO", "ID_MODELO_DOCUMENTO",
                     {{1, "Termo de Compromisso de Entrega"},
                      {2, "Termo de Responsabilidade sobre a Carga"},
                      {3, "Declaração de Conteúdo"},
                      {4, "Contrato de Fornecimento"}});
  {
    Inserter param(sink, "KORVA.MODELO_DOCUMENTO_PARAMETRO",
                   {"ID_MODELO_DOCUMENTO_PARAMETRO", "ID_MODELO_DOCUMENTO", "NOME"});
    param.row({1, 1, text("SEQUENCIAL_ROMANEIO")});
    param.row({2, 2, text("SEQUENCIAL_ROMANEIO")});
    param.row({3, 2, text("CODIGO_EMPRESA")});
    param.row({4, 4, text("CODIGO_CLIENTE")});
  }
  {
    Inserter layout(sink, "KORVA_VEN.LAYOUT_EXP",
                    {"ID_LAYOUT_EXP", "DESCRICAO", "ATIVO", "NOVO_LAYOUT"});
    // Layouts 5 to 7 and 10 have NOVO_LAYOUT 1; layouts 9 and 10 are the inactive ones.
    layout.row({1, text("Etiqueta Caixa Padrão 100x150"), 1, 0});
    layout.row({2, text("Etiqueta Testeira Recepção"), 1, 0});
    layout.row({3, text("Etiqueta Tendal Recepção"), 1, 0});
    layout.row({4, text("Etiqueta Identificação do Cliente"), 1, 0});
    layout.row({5, text("Etiqueta Carrinho de Separação"), 1, 1});
    layout.row({6, text("Etiqueta Veículo de Embarque"), 1, 1});
    layout.row({7, text("Etiqueta Lote de Recepção"), 1, 1});
    layout.row({8, text("Etiqueta Carne com Osso"), 1, 0});
    layout.row({9, text("Etiqueta Caixa Antiga 80x100 (desativada)"), 0, 0});
    layout.row({10, text("Etiqueta Cliente Modelo Novo (desativada)"), 0, 1});
  }
  {
    Inserter despesa(sink, "KORVA_FRO.TIPO_DESPESA",
                     {"SEQUENCIAL_TIPO_DESPESA", "CODIGO_DESPESA", "DESCRICAO", "TIPO_DESPESA"});
    // CODIGO_DESPESA is 100 + id. TIPO_DESPESA splits the eight types into "C" (1 to 3 and 8) and
    // "D" (4 to 7).
    despesa.row({1, 101, text("Pedágio"), text("C")});
    despesa.row({2, 102, text("Descarga / Chapa"), text("C")});
    despesa.row({3, 103, text("Taxa de Entrega"), text("C")});
    despesa.row({4, 104, text("Monitoramento de Carga"), text("D")});
    despesa.row({5, 105, text("Combustível"), text("D")});
    despesa.row({6, 106, text("Diária de Motorista"), text("D")});
    despesa.row({7, 107, text("Manutenção de Veículo"), text("D")});
    despesa.row({8, 108, text("Estacionamento"), text("C")});
  }
  {
    Inserter viagem(sink, "KORVA_FRO.CATEGORIA_VIAGEM",
                    {"ID_CATEGORIA_VIAGEM", "CODIGO", "DESCRICAO"});
    viagem.row({1, 1, text("Entrega Local")});
    viagem.row({2, 2, text("Entrega Regional")});
    viagem.row({3, 3, text("Transferência entre Filiais")});
    viagem.row({4, 4, text("Coleta de Gado")});
  }
  {
    Inserter setor(sink, "KORVA_PCP.SETOR_INDUSTRIA",
                   {"ID_SETOR_INDUSTRIA", "CODIGO_SETOR", "DESCRICAO", "ATIVO"});
    // Sector 5 is the only inactive one.
    setor.row({1, 10, text("Garantia da Qualidade"), 1});
    setor.row({2, 20, text("Expedição"), 1});
    setor.row({3, 30, text("Recepção de Produtos"), 1});
    setor.row({4, 40, text("Produção - Desossa"), 1});
    setor.row({5, 50, text("Manutenção (desativado)"), 0});
    setor.row({6, 60, text("Inspeção Federal - SIF"), 1});
  }
  {
    Inserter motivo(sink, "KORVA_PCP.MOTIVO_BLOQUEIO",
                    {"ID_MOTIVO_BLOQUEIO", "CODIGO_MOTIVO_BLOQUEIO", "DESCRICAO", "TIPO", "ATIVO"});
    // TIPO is "B" for reasons 1 to 3 and 6, "L" for 4 and "T" for 5; reason 6 is inactive.
    motivo.row({1, 1, text("Análise da Qualidade"), text("B"), 1});
    motivo.row({2, 2, text("Temperatura fora do padrão"), text("B"), 1});
    motivo.row({3, 3, text("Embalagem avariada"), text("B"), 1});
    motivo.row({4, 4, text("Liberação da Qualidade"), text("L"), 1});
    motivo.row({5, 5, text("Transferência de Câmara"), text("T"), 1});
    motivo.row({6, 6, text("Bloqueio sanitário antigo"), text("B"), 0});
  }
  {
    Inserter api(sink, "KORVA_MAT.INTEGRACAO_API", {"ID_INTEGRACAO_API", "NOME", "URL", "ATIVO"});
    // Integration 7 is the only inactive one.
    api.row({1, text("Gateway de SMS"), text("https://sms.exemplo.com.br/api/v1"), 1});
    api.row({2, text("Encurtador de Links"), text("https://lnk.exemplo.com.br/api"), 1});
    api.row({3, text("PathFind - Cargas"), text("https://pathfind.exemplo.com.br/api/cargas"), 1});
    api.row({4, text("Trafegus - Monitoramento"), text("https://trafegus.exemplo.com.br/ws"), 1});
    api.row({5, text("Ravex 2.0 - Roteirização"), text("https://ravex.exemplo.com.br/api/v2"), 1});
    api.row({6, text("Multi CTe - Distribuição"), text("https://multicte.exemplo.com.br/api"), 1});
    api.row(
        {7, text("API de Rastreio (descontinuada)"), text("https://rastreio.exemplo.com.br"), 0});
  }
  writeIdDescription(sink, "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA",
                     {{1, "Boleto Bancário"},
                      {2, "Depósito em Conta"},
                      {3, "Cheque"},
                      {4, "Dinheiro"},
                      {5, "Cartão de Crédito"},
                      {6, "PIX"}});
  {
    Inserter especie(sink, "KORVA_FIN.ESPECIE_TITULO",
                     {"SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "DESCRICAO"});
    especie.row({1, text("DM"), text("Duplicata Mercantil")});
    especie.row({2, text("DS"), text("Duplicata de Serviço")});
    especie.row({3, text("NF"), text("Nota Fiscal")});
    especie.row({4, text("GIA"), text("Guia de Recolhimento de ICMS")});
    especie.row({5, text("GST"), text("Guia de Recolhimento de ICMS-ST")});
    especie.row({6, text("FND"), text("Guia de Recolhimento Fundeinfra")});
    especie.row({7, text("CTE"), text("Conhecimento de Transporte Eletrônico")});
    especie.row({8, text("RPA"), text("Recibo de Pagamento a Autônomo")});
  }
  {
    Inserter especie(sink, "KORVA_FIN.ESPECIE_COMISSAO",
                     {"SEQUENCIAL_ESPECIE_COMISSAO", "CODIGO_ESPECIE", "NOME", "OPERACAO"});
    especie.row({1, text("ECD"), text("Estorno de Comissão por Devolução"), text("C")});
    especie.row({2, text("CCA"), text("Crédito de Comissão por Acordo"), text("C")});
    especie.row({3, text("DCM"), text("Débito de Comissão"), text("D")});
    especie.row({4, text("ADT"), text("Adiantamento de Comissão"), text("D")});
  }
  {
    Inserter indice(sink, "KORVA_FIN.INDICE", {"CODIGO_INDICE", "SIGLA", "DESCRICAO"});
    indice.row({1, text("R$"), text("Real")});
    indice.row({2, text("US$"), text("Dólar Americano")});
    indice.row({3, text("EUR"), text("Euro")});
    indice.row({4, text("IGP-M"), text("Índice Geral de Preços do Mercado")});
    indice.row({5, text("TXF"), text("Taxa Financeira Mensal de Vendas")});
  }
  {
    Inserter instrucao(
        sink, "KORVA_FIN.INSTRUCAO_COBRANCA",
        {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO", "GERA_REMESSA", "TIPO_COMPLEMENTO",
         "CAMPO_MODIFICACAO", "TIPO_MODIFICACAO", "ATUALIZA_TITULO", "GERA_ESTORNO_COMISSAO"});
    // All seven instructions generate a remittance. Instructions 3 to 6 update the title, and only
    // 4 also sets GERA_ESTORNO_COMISSAO.
    instrucao.row({1, text("Pedido de Baixa"), 1, text("C"), text("B"), text("N"), 0, 0});
    instrucao.row({2, text("Sustar Protesto e Baixar"), 1, text("C"), text("B"), text("N"), 0, 0});
    instrucao.row({3, text("Concessão de Abatimento"), 1, text("A"), text("A"), text("S"), 1, 0});
    instrucao.row(
        {4, text("Abatimento com Estorno de Comissão"), 1, text("A"), text("A"), text("S"), 1, 1});
    instrucao.row({5, text("Alteração de Vencimento"), 1, text("D"), text("D"), text("S"), 1, 0});
    instrucao.row({6, text("Prorrogação de Vencimento"), 1, text("D"), text("D"), text("S"), 1, 0});
    instrucao.row({7, text("Protestar"), 1, text("P"), text("P"), text("N"), 0, 0});
  }
  {
    Inserter ocorrencia(sink, "KORVA_FIN.OCORRENCIA_PAGAR",
                        {"ID_OCORRENCIA_PAGAR", "DESCRICAO", "CAMPO_MODIFICACAO"});
    ocorrencia.row({1, text("Abatimento Concedido"), text("A")});
    ocorrencia.row({2, text("Desconto Comercial"), text("A")});
    ocorrencia.row({3, text("Alteração de Vencimento"), text("V")});
    ocorrencia.row({4, text("Cobrança de Juros"), text("J")});
  }
  {
    Inserter baixa(sink, "KORVA_FIN.TIPO_BAIXA",
                   {"CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO", "RECEBER", "PAGAR"});
    // Type 5 is payable only, types 3 and 6 apply to both sides, and the rest are receivable only.
    baixa.row({1, text("Baixa por Cancelamento de Nota Fiscal"), text("N"), 1, 0});
    baixa.row({2, text("Baixa por Devolução de Mercadoria"), text("N"), 1, 0});
    baixa.row({3, text("Pagamento Normal"), text("N"), 1, 1});
    baixa.row({4, text("Compensação de Devolução - Títulos a Receber"), text("CD"), 1, 0});
    baixa.row({5, text("Compensação de Devolução - Títulos a Pagar"), text("CD"), 0, 1});
    baixa.row({6, text("Compensação entre Contas a Receber e a Pagar de Clientes e Fornecedores"),
               text("CD"), 1, 1});
    baixa.row({7, text("Baixa por Acordo Comercial"), text("AC"), 1, 0});
  }
  {
    Inserter imposto(sink, "KORVA_FIS.TIPO_IMPOSTO", {"CODIGO_TIPO_IMPOSTO", "SIGLA", "DESCRICAO"});
    imposto.row({1, text("ICMS"), text("ICMS Próprio")});
    imposto.row({2, text("ICMS-ST"), text("ICMS Substituição Tributária")});
    imposto.row({3, text("FUNDEINFRA"), text("Contribuição ao Fundeinfra (GO)")});
    imposto.row({4, text("PIS"), text("PIS")});
    imposto.row({5, text("COFINS"), text("COFINS")});
    imposto.row({6, text("IPI"), text("IPI")});
  }
  {
    Inserter modalidade(sink, "KORVA_FIS.MODALIDADE_FRETE_NFE",
                        {"CODIGO_MODALIDADE_FRETE", "DESCRICAO", "TIPO_TRANSPORTE"});
    // Modality codes 0 to 4 and 9 are written; 5 to 8 are not.
    modalidade.row({0, text("Contratação do Frete por conta do Remetente (CIF)"), text("T")});
    modalidade.row({1, text("Contratação do Frete por conta do Destinatário (FOB)"), text("T")});
    modalidade.row({2, text("Contratação do Frete por conta de Terceiros"), text("T")});
    modalidade.row({3, text("Transporte Próprio por conta do Remetente"), text("P")});
    modalidade.row({4, text("Transporte Próprio por conta do Destinatário"), text("P")});
    modalidade.row({9, text("Sem Ocorrência de Transporte"), text("X")});
  }
  writeIdDescription(sink, "KORVA_FIS.TIPO_CARGA", "CODIGO",
                     {{1, "Granel sólido"},
                      {2, "Granel líquido"},
                      {3, "Frigorificada"},
                      {4, "Conteinerizada"},
                      {5, "Carga Geral"},
                      {6, "Neogranel"},
                      {7, "Perigosa (granel sólido)"},
                      {8, "Perigosa (granel líquido)"},
                      {9, "Perigosa (carga frigorificada)"},
                      {10, "Perigosa (conteinerizada)"},
                      {11, "Perigosa (carga geral)"}});
  {
    Inserter natureza(sink, "KORVA_MAT.NATUREZA_OPERACAO",
                      {"CODIGO_NATUREZA_OPERACAO", "CFOP", "NOME", "OPERACAO", "TIPO_NATUREZA"});
    natureza.row({1, 1101, text("Compra para industrialização"), text("E"), text("N")});
    natureza.row({2, 1352, text("Aquisição de serviço de transporte - dentro do estado"), text("E"),
                  text("T")});
    natureza.row({3, 2352, text("Aquisição de serviço de transporte - fora do estado"), text("E"),
                  text("T")});
    natureza.row({4, 1202, text("Devolução de venda de mercadoria"), text("E"), text("D")});
    natureza.row({5, 5101, text("Venda de produção do estabelecimento"), text("S"), text("N")});
    natureza.row({6, 6101, text("Venda de produção do estabelecimento - fora do estado"), text("S"),
                  text("N")});
    natureza.row({7, 5352, text("Prestação de serviço de transporte - dentro do estado"), text("S"),
                  text("T")});
    natureza.row({8, 6352, text("Prestação de serviço de transporte - fora do estado"), text("S"),
                  text("T")});
    natureza.row({9, 5152, text("Transferência de mercadoria"), text("S"), text("R")});
    natureza.row({10, 1152, text("Transferência de mercadoria - entrada"), text("E"), text("R")});
    natureza.row({11, 5932, text("Prestação de serviço de transporte iniciada em outra UF"),
                  text("S"), text("T")});
  }
  {
    Inserter especie(sink, "KORVA_MAT.ESPECIE",
                     {"CODIGO_ESPECIE", "DESCRICAO", "INCIDE_VALOR_CUSTO", "SOBREPOR_VALOR_CUSTO"});
    especie.row({1, text("Nota Fiscal de Compra"), 1, 0});
    especie.row({2, text("Devolução de Venda"), 0, 0});
    especie.row({3, text("Ajuste de Inventário"), 0, 1});
    especie.row({4, text("Transferência"), 0, 0});
    especie.row({5, text("Requisição / Saída"), 1, 0});
  }
  {
    Inserter tipo(sink, "KORVA_MAT.TIPO_MOVIMENTACAO",
                  {"CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO", "OPERACAO", "CODIGO_ESPECIE"});
    // CODIGO_ESPECIE refers to the ESPECIE ids written just above; transfers and third-party
    // storage share kind 4.
    tipo.row({1, text("Entrada por Compra"), text("E"), 1});
    tipo.row({2, text("Entrada por Devolução de Venda"), text("E"), 2});
    tipo.row({3, text("Entrada por Ajuste de Inventário"), text("E"), 3});
    tipo.row({4, text("Entrada por Transferência"), text("E"), 4});
    tipo.row({5, text("Saída por Venda"), text("S"), 5});
    tipo.row({6, text("Saída por Transferência"), text("S"), 4});
    tipo.row({7, text("Saída por Importação de Nota"), text("S"), 5});
    tipo.row({8, text("Estorno de Saída por Cancelamento de Nota"), text("E"), 2});
    tipo.row({9, text("Entrada de Armazenagem de Terceiros"), text("E"), 4});
    tipo.row({10, text("Retorno de Armazenagem de Terceiros"), text("E"), 4});
  }
  {
    Inserter camara(sink, "KORVA_MAT.CAMARA",
                    {"ID_CAMARA", "CODIGO_EMPRESA", "DESCRICAO", "ATIVO"});
    // All chambers belong to company 1. Ids 1 to 3 are the chambers that DESTINO_RECEPCAO_PRODUTO
    // names further down.
    camara.row({1, 1, text("Câmara 01 - Resfriados"), 1});
    camara.row({2, 1, text("Câmara 02 - Congelados"), 1});
    camara.row({3, 1, text("Câmara 03 - Miúdos"), 1});
    camara.row({4, 1, text("Túnel de Congelamento"), 1});
    camara.row({5, 1, text("Câmara de Maturação"), 1});
    camara.row({6, 1, text("Câmara 04 (desativada)"), 0});
  }
  {
    Inserter categoria(
        sink, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
        {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO", "ATIVA", "UTILIZA_PERMISSAO_USUARIO"});
    categoria.row({1, text("Compra de Gado para Abate"), 1, 0});
    categoria.row({2, text("Compra de Suprimentos"), 1, 0});
    categoria.row({3, text("Frete sobre Vendas - CT-e"), 1, 0});
    categoria.row({4, text("Frete sobre Transferências - CT-e"), 1, 0});
    categoria.row({5, text("Complemento de Frete - CT-e"), 1, 0});
    categoria.row({6, text("Devolução de Venda"), 1, 0});
    categoria.row({7, text("Transferência de Entrada"), 1, 0});
    // Category 8 is the only one using user permissions, and DEMO is the only user granted it
    // below.
    categoria.row({8, text("Compra de Embalagens (restrita)"), 1, 1});
    categoria.row({9, text("Entradas Diversas (desativada)"), 0, 0});
    Inserter usuario(sink, "KORVA_MAT.CATEGORIA_ENTRADA_USUARIO",
                     {"SEQUENCIAL_CATEGORIA_ENTRADA", "USUARIO"});
    usuario.row({8, text(kDemoUser)});
  }
  {
    Inserter categoria(
        sink, "KORVA_VEN.CATEGORIA_PEDIDO",
        {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "DESCRICAO", "OPERACAO", "ATIVA"});
    // Order categories carry no company; 8 and 9 are inactive.
    categoria.row({1, nullValue(), text("Venda Normal"), text("V"), 1});
    categoria.row({2, nullValue(), text("Venda Marchant"), text("V"), 1});
    categoria.row({3, nullValue(), text("Transferência entre Filiais"), text("R"), 1});
    categoria.row({4, nullValue(), text("Remessa para Armazenagem"), text("R"), 1});
    categoria.row({5, nullValue(), text("Bonificação"), text("B"), 1});
    categoria.row({6, nullValue(), text("Troca de Mercadoria"), text("T"), 1});
    categoria.row({7, nullValue(), text("Outras Operações"), text("O"), 1});
    categoria.row({8, nullValue(), text("Transferência (modelo antigo)"), text("R"), 0});
    categoria.row({9, nullValue(), text("Venda Balcão (desativada)"), text("V"), 0});
    categoria.row({10, nullValue(), text("Devolução de Compra"), text("O"), 1});
  }
  {
    Inserter condicao(sink, "KORVA_VEN.CONDICAO_PAGAMENTO",
                      {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO"});
    condicao.row({1, 1, text("À Vista")});
    condicao.row({2, 7, text("7 Dias")});
    condicao.row({3, 14, text("14 Dias")});
    condicao.row({4, 21, text("21 Dias")});
    condicao.row({5, 28, text("28 Dias")});
    condicao.row({6, 30, text("30/60/90 Dias")});
  }
  {
    Inserter destino(
        sink, "KORVA_VEN.DESTINO_RECEPCAO_PRODUTO",
        {"ID_DESTINO_RECEPCAO_PRODUTO", "CODIGO_DESTINO", "DESCRICAO", "ID_CAMARA", "ATIVO"});
    // Destinations 1 to 3 name chambers 1 to 3; 4 to 6 have no chamber.
    destino.row({1, 1, text("Estoque Resfriado"), 1, 1});
    destino.row({2, 2, text("Estoque Congelado"), 2, 1});
    destino.row({3, 3, text("Miúdos"), 3, 1});
    destino.row({4, 4, text("Reprocesso"), nullValue(), 1});
    destino.row({5, 5, text("Descarte / Graxaria"), nullValue(), 1});
    destino.row({6, 6, text("Destino Antigo (desativado)"), nullValue(), 0});
  }
  writeIdDescription(
      sink, "KORVA_VEN.CANAL_VENDAS", "ID_CANAL_VENDAS",
      {{1, "Varejo"}, {2, "Atacado"}, {3, "Food Service"}, {4, "Key Account"}, {5, "Exportação"}});
  writeIdDescription(sink, "KORVA_VEN.PUBLICO_VENDAS", "ID_PUBLICO_VENDAS",
                     {{1, "Classe A"}, {2, "Classe B"}, {3, "Classe C"}, {4, "Público Misto"}});
  writeIdDescription(
      sink, "KORVA_VEN.TIPO_ATENDIMENTO", "ID_TIPO_ATENDIMENTO",
      {{1, "Visita Presencial"}, {2, "Televendas"}, {3, "Pedido Web"}, {4, "Autoatendimento"}});
  {
    // ID_TIPO_ATENDIMENTO points to the service types above. The other three ids refer to
    // CLIENTE_METRAGEM, CLIENTE_FUNCIONARIOS and CLIENTE_NIVEIS, which are written further down.
    Inserter item(sink, "KORVA_VEN.TIPO_ATENDIMENTO_ITEM",
                  {"ID_TIPO_ATENDIMENTO_ITEM", "ID_TIPO_ATENDIMENTO", "ID_CLIENTE_METRAGEM",
                   "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS", "BANDEJADO"});
    // Autoatendimento (4) has no items: the editor reports it.
    item.row({1, 1, 3, 2, 3, 1});
    item.row({2, 1, 4, 3, 4, 1});
    item.row({3, 2, 2, 1, 2, 0});
    item.row({4, 3, 1, 1, 1, 2});
  }
  writeIdDescription(sink, "KORVA_FIN.CLIENTE_TAMANHO", "ID_CLIENTE_TAMANHO",
                     {{1, "Pequeno"}, {2, "Médio"}, {3, "Grande"}, {4, "Rede de Lojas"}});
  writeIdDescription(sink, "KORVA_FIN.CLIENTE_METRAGEM", "ID_CLIENTE_METRAGEM",
                     {{1, "Até 100 m²"},
                      {2, "De 101 a 300 m²"},
                      {3, "De 301 a 1.000 m²"},
                      {4, "Acima de 1.000 m²"}});
  writeIdDescription(sink, "KORVA_FIN.CLIENTE_FUNCIONARIOS", "ID_CLIENTE_FUNCIONARIOS",
                     {{1, "Até 5 funcionários"},
                      {2, "De 6 a 20 funcionários"},
                      {3, "De 21 a 100 funcionários"},
                      {4, "Mais de 100 funcionários"}});
  writeIdDescription(sink, "KORVA_FIN.CLIENTE_NIVEIS", "ID_CLIENTE_NIVEIS",
                     {{1, "Bronze"}, {2, "Prata"}, {3, "Ouro"}, {4, "Diamante"}});
  {
    // The six SEQUENCIAL_TIPO_CLIENTE ids match the 1 to 6 that writeClients draws for each
    // client. ID_CANAL_VENDAS points to CANAL_VENDAS.
    Inserter tipo(sink, "KORVA_FIN.TIPO_CLIENTE",
                  {"SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE", "DESCRICAO", "DETALHES",
                   "ID_CANAL_VENDAS"});
    tipo.row({1, 1, text("Supermercado"), text("Supermercados e hipermercados independentes"), 1});
    tipo.row({2, 2, text("Açougue"), text("Açougues e casas de carnes"), 1});
    tipo.row({3, 3, text("Restaurante"), text("Restaurantes, churrascarias e lanchonetes"), 3});
    tipo.row({4, 4, text("Atacadista"), text("Atacados e distribuidores"), 2});
    tipo.row({5, 5, text("Hotel"), text("Hotéis e pousadas"), 3});
    tipo.row({6, 6, text("Rede de Lojas"), text("Redes com compra centralizada"), 4});
    Inserter canal(sink, "KORVA_FIN.TIPO_CLIENTE_CANAL",
                   {"ID_TIPO_CLIENTE_CANAL", "SEQUENCIAL_TIPO_CLIENTE", "ID_TIPO_ATENDIMENTO",
                    "ID_CANAL_VENDAS"});
    canal.row({1, 1, 2, 2});  // supermarkets ordering by phone buy as wholesale
    canal.row({2, 1, 3, 1});
    canal.row({3, 3, 1, 3});
    canal.row({4, 6, 3, 4});  // chains: only web orders have a channel
  }
  {
    Inserter tipo(sink, "KORVA_FIN.TIPO_CADASTRO", {"ID_TIPO_CADASTRO", "CODIGO", "DESCRICAO"});
    tipo.row({1, 1, text("Cliente Novo")});
    tipo.row({2, 2, text("Cliente Reativado")});
    tipo.row({3, 3, text("Cliente de Rede")});
    tipo.row({4, 4, text("Cliente Exportação")});
    Inserter usuario(sink, "KORVA_FIN.TIPO_CADASTRO_USUARIO", {"ID_TIPO_CADASTRO", "USUARIO"});
    // DEMO is granted all four registration types, and CONSULTA only type 1.
    for (int t = 1; t <= 4; ++t) usuario.row({t, text(kDemoUser)});
    usuario.row({1, text(kQueryUser)});
  }
  {
    Inserter situacao(
        sink, "KORVA_FIN.SITUACAO_CLIENTE",
        {"SEQUENCIAL_SITUACAO_CLIENTE", "CODIGO_SITUACAO", "DESCRICAO", "BLOQUEIA_VENDA"});
    // writeClients draws only situations 1, 2, 3, 4 and 6, so situation 5 exists here but is never
    // assigned.
    situacao.row({1, 1, text("Ativo"), 0});
    situacao.row({2, 2, text("Bloqueado por Inadimplência"), 1});
    situacao.row({3, 3, text("Bloqueado por Inatividade"), 1});
    situacao.row({4, 4, text("Pré-Cadastrado"), 1});
    situacao.row({5, 5, text("Desbloqueado Automaticamente"), 0});
    situacao.row({6, 6, text("Inativo"), 1});
  }
  {
    Inserter funcionario(sink, "KORVA_RH.FUNCIONARIO",
                         {"CODIGO_FUNCIONARIO", "CODIGO_EMPRESA", "NOME", "USERNAME", "EMAIL",
                          "VISUALIZAR_REGIOES", "ATIVO"});
    // Employees 1 and 2 carry the demo and query users; only DEMO has VISUALIZAR_REGIOES set.
    funcionario.row(
        {1, 1, text("Usuário de Demonstração"), text(kDemoUser), text("demo@korva.com.br"), 1, 1});
    funcionario.row(
        {2, 1, text("Usuário de Consulta"), text(kQueryUser), text("consulta@korva.com.br"), 0, 1});
    static constexpr std::array<std::string_view, 4> kNames = {"Marcos Silva", "Juliana Souza",
                                                               "Adriana Pereira", "Rodrigo Costa"};
    // Employees 3 to 6 take kOtherUsers in order and have no e-mail.
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      funcionario.row({static_cast<std::int64_t>(k + 3), 1, text(kNames[k]), text(kOtherUsers[k]),
                       nullValue(), 0, 1});
    }
    // Employees 7 and 8 have no user name, and 8 belongs to company 2.
    funcionario.row({7, 1, text("Antônio Ferreira (sem usuário)"), nullValue(), nullValue(), 0, 1});
    funcionario.row({8, 2, text("Fernanda Lima (sem usuário)"), nullValue(), nullValue(), 0, 1});
  }
  {
    // The query user sees the regions of its two companies only.
    Inserter regiao(sink, "KORVA_FIN.REGIAO_USUARIO", {"SEQUENCIAL_REGIAO_VENDA", "USUARIO"});
    // With one company, only its three regions are granted; otherwise CONSULTA gets keys 11 to 13
    // and 21 to 23.
    for (int c = 1; c <= std::min(2, static_cast<int>(ctx.companies.size())); ++c) {
      for (int r = 1; r <= 3; ++r) regiao.row({regionKey(c, r), text(kQueryUser)});
    }
  }
}

// ---- products ------------------------------------------------------------------------------

void writeProducts(Context& ctx, Sink& sink) {
  {
    Inserter linha(sink, "KORVA_VEN.LINHA", {"SEQUENCIAL_LINHA", "CODIGO_LINHA", "DESCRICAO"});
    linha.row({1, 10, text("Carnes Bovinas in Natura")});
    linha.row({2, 20, text("Carnes Suínas")});
    linha.row({3, 30, text("Miúdos e Subprodutos")});
    linha.row({4, 40, text("Industrializados")});
    linha.row({5, 50, text("Congelados")});
  }
  struct Product {
    std::string_view name;
    int line;
    std::string_view classification;
    bool volume;
    bool active;
  };
  static constexpr std::array<Product, 38> kProducts = {{
      {"Picanha Bovina Resfriada", 1, "CRT", false, true},
      {"Alcatra Bovina Resfriada", 1, "CRT", false, true},
      {"Contrafilé Bovino Resfriado", 1, "CRT", false, true},
      {"Filé Mignon Bovino Resfriado", 1, "CRT", false, true},
      {"Maminha Bovina Resfriada", 1, "CRT", false, true},
      {"Fraldinha Bovina Resfriada", 1, "CRT", false, true},
      {"Coxão Mole Bovino Resfriado", 1, "CRT", false, true},
      {"Coxão Duro Bovino Resfriado", 1, "CRT", false, true},
      {"Patinho Bovino Resfriado", 1, "CRT", false, true},
      {"Lagarto Bovino Resfriado", 1, "CRT", false, true},
      {"Acém Bovino Resfriado", 1, "CRT", false, true},
      {"Paleta Bovina Resfriada", 1, "CRT", false, true},
      {"Peito Bovino Resfriado", 1, "CRT", false, true},
      {"Costela Bovina Resfriada", 1, "CRT", false, true},
      {"Cupim Bovino Resfriado", 1, "CRT", false, true},
      {"Músculo Bovino Resfriado", 1, "CRT", false, true},
      {"Traseiro Bovino com Osso", 1, "CCO", true, true},
      {"Dianteiro Bovino com Osso", 1, "CCO", true, true},
      {"Ponta de Agulha com Osso", 1, "CCO", true, true},
      {"Meia Carcaça Bovina", 1, "CCO", true, true},
      {"Fígado Bovino Congelado", 3, "MIU", false, true},
      {"Coração Bovino Congelado", 3, "MIU", false, true},
      {"Língua Bovina Congelada", 3, "MIU", false, true},
      {"Rabada Bovina Congelada", 3, "MIU", false, true},
      {"Mocotó Bovino Congelado", 3, "MIU", false, true},
      {"Bucho Bovino Congelado", 3, "MIU", false, true},
      {"Lombo Suíno Resfriado", 2, "CRT", false, true},
      {"Pernil Suíno Resfriado", 2, "CRT", false, true},
      {"Costela Suína Resfriada", 2, "CRT", false, true},
      {"Bisteca Suína Resfriada", 2, "CRT", false, true},
      {"Meia Carcaça Suína", 2, "CCO", true, true},
      {"Linguiça Toscana", 4, "IND", false, true},
      {"Linguiça Calabresa Defumada", 4, "IND", false, true},
      {"Hambúrguer Bovino Congelado", 5, "IND", false, true},
      {"Almôndega Bovina Congelada", 5, "IND", false, true},
      {"Charque Bovino", 4, "IND", false, true},
      {"Carne de Sol (descontinuada)", 4, "IND", false, false},
      {"Kafta Bovina (descontinuada)", 5, "IND", false, false},
  }};
  Inserter produto(
      sink, "KORVA_VEN.PRODUTO",
      {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "SEQUENCIAL_LINHA",
       "TIPO_CLASSIFICACAO", "UNIDADE_MEDIDA", "PESO_MEDIO", "ASSUME_VOLUME_NOTA", "ATIVO"});
  // One generator (kPalletsStream, item 1) feeds the carcass weights, then the order names, then
  // the pallets. Adding a CCO product therefore changes every later draw.
  Random random = ctx.random(kPalletsStream, 1);
  for (std::size_t k = 0; k < kProducts.size(); ++k) {
    const Product& p = kProducts[k];
    // Carcasses are sold by piece ("PC") with an average weight from 60.0 to 100.0 in steps of
    // 0.1; other products are "KG" with weight 1.0. ATIVO is "D" for active and "I" for inactive.
    const bool carcass = p.classification == "CCO";
    produto.row({static_cast<std::int64_t>(k + 1), static_cast<std::int64_t>(1001 + k),
                 text(p.name), p.line, text(p.classification), text(carcass ? "PC" : "KG"),
                 Value(carcass ? 60.0 + random.between(0, 400) / 10.0 : 1.0), flag(p.volume),
                 text(p.active ? "D" : "I")});
  }

  // Families of the first company's warehouses and their groups; packaging has no warehouse.
  Inserter familia(sink, "KORVA_MAT.FAMILIA", {"CODIGO_FAMILIA", "NOME", "CODIGO_ALMOXARIFADO"});
  Inserter grupo(sink, "KORVA_MAT.GRUPO",
                 {"CODIGO_FAMILIA", "CODIGO_GRUPO", "NOME", "BAIXA_ESTOQUE_IMPORTACAO_NOTA"});
  struct Family {
    std::string_view name;
    int warehouse;  // index of the company's warehouse, 0 = none
    std::array<std::string_view, 3> groups;
  };
  static constexpr std::array<Family, 6> kFamilies = {{
      {"Bovinos - Cortes Traseiros",
       2,
       {"Cortes Nobres", "Cortes de Segunda", "Traseiro com Osso"}},
      {"Bovinos - Cortes Dianteiros", 2, {"Cortes de Dianteiro", "Dianteiro com Osso", ""}},
      {"Miúdos", 2, {"Miúdos Vermelhos", "Miúdos Brancos", ""}},
      {"Suínos", 2, {"Cortes Suínos", "Carcaças Suínas", ""}},
      {"Industrializados", 1, {"Embutidos", "Congelados", "Salgados"}},
      {"Embalagens", 0, {"Caixas", "Filmes e Sacos", ""}},
  }};
  for (std::size_t f = 0; f < kFamilies.size(); ++f) {
    const Family& family = kFamilies[f];
    // Family codes are 10 to 60. A warehouse index w maps to company 1's warehouse 10 + w, so
    // index 2 gives 12, and packaging (0) gets null.
    const auto code = static_cast<std::int64_t>(10 * (f + 1));
    familia.row({code, text(family.name),
                 family.warehouse ? Value(warehouseCode(1, family.warehouse)) : Value()});
    for (std::size_t g = 0; g < family.groups.size(); ++g) {
      // Empty names mark unused slots; group codes keep their position, 1 to 3.
      if (family.groups[g].empty()) continue;
      // BAIXA_ESTOQUE_IMPORTACAO_NOTA is set where (family index + group index) % 3 == 0, e.g. the
      // first group of the first family.
      grupo.row(
          {code, static_cast<std::int64_t>(g + 1), text(family.groups[g]), flag((f + g) % 3 == 0)});
    }
  }

  // Sales orders, pallets and the boxes placed on them, at the first company.
  Inserter ordem(sink, "KORVA_VEN.ORDEM_VENDA",
                 {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "NUMERO_ORDEM_VENDA", "DESCRICAO"});
  // Order ids 1 to 5 at company 1, numbered 20240037 to 20240185 in steps of 37.
  for (int o = 1; o <= 5; ++o) {
    ordem.row({o, 1, 20240000 + o * 37, text("Ordem de venda " + personName(random))});
  }
  Inserter pallet(
      sink, "KORVA_PCP.PALLET",
      {"ID_PALLET", "CODIGO_EMPRESA", "TIPO_PALLET", "SITUACAO", "ID_ORDEM_VENDA", "DATA_CRIACAO"});
  Inserter lote(
      sink, "KORVA_PCP.LOTE_ENTRADA",
      {"ID_LOTE_ENTRADA", "ID_PALLET", "SEQUENCIAL_PRODUTO", "PESO_LIQUIDO", "DATA_PRODUCAO"});
  static constexpr std::array<std::string_view, 3> kSituations = {"I", "C", "E"};
  std::int64_t box = 0;
  // Ten pallets at company 1, created 0 to 20 days before the reference date. Pallets 4 and 8 have
  // type "M", and SITUACAO cycles with p % 3 (pallet 1 "C", 2 "E", 3 "I"). Pallets with p % 3 == 0
  // have no order; the rest get order p % 5 + 1.
  for (int p = 1; p <= 10; ++p) {
    const DateTime created(ctx.today.days - random.between(0, 20));
    pallet.row({p, 1, text(p % 4 == 0 ? "M" : "N"), text(kSituations[p % 3]),
                p % 3 == 0 ? Value() : Value(p % 5 + 1), created});
    // Each pallet gets 5 to 40 boxes, with ids continuing across pallets. Each box takes a product
    // from 1 to 16, a net weight of 18.0 to 32.0, and a production date 1 to 5 days before the
    // pallet.
    const auto boxes = random.between(5, 40);
    for (std::int64_t b = 0; b < boxes; ++b) {
      lote.row({++box, p, random.between(1, 16), Value(random.between(180, 320) / 10.0),
                DateTime(created.days - random.between(1, 5))});
    }
  }
}

}  // namespace

// Key is head * 100 + entry + 1: head office 4, entry 26 gives 426. A chart of at most 99 entries
// keeps one head office's keys apart from the next.
std::int64_t accountKey(int headOffice, int entry) {
  return headOffice * 100LL + entry + 1;
}
// entry must lie in 0..34, since it indexes kChart directly.
std::int64_t accountNumber(int entry) {
  return kChart[static_cast<std::size_t>(entry)].number;
}

// Maps the enum to kChart positions: 26, 21, 27 and 17, in enum order. These numbers must follow
// any reordering of kChart. A value outside the enum falls through to 0, the ATIVO root.
int accountEntryIndex(AccountEntry entry) {
  switch (entry) {
    case kIcmsSobreVendas:
      return 26;
    case kFretesSobreVendas:
      return 21;
    case kIcmsStAntecipado:
      return 27;
    case kFundeinfraARecolher:
      return 17;
  }
  return 0;
}

// Must run before the write functions, which read ctx.companies by code. clear() makes a second
// call rebuild the list instead of appending to it.
void buildLayout(Context& ctx) {
  const int count = ctx.options.companies;
  ctx.companies.clear();
  ctx.companies.reserve(static_cast<std::size_t>(count));
  const auto allCities = cities();
  for (int code = 1; code <= count; ++code) {
    Company c;
    c.code = code;
    // Companies come in threes: code 4 heads group 1, and code 5 is that group's branch 1 with
    // head office 4.
    c.group = (code - 1) / kCompaniesPerGroup;
    c.branch = (code - 1) % kCompaniesPerGroup;
    c.head = c.group * kCompaniesPerGroup + 1;
    // The city index is group * 7 + branch * 3, taken modulo the city count, so each branch is
    // offset by 3 from its head office.
    c.city = allCities[static_cast<std::size_t>(c.group * 7 + c.branch * 3) % allCities.size()];
    std::string group(groupNames()[static_cast<std::size_t>(c.group) % groupNames().size()]);
    // Group names repeat once the list runs out, with a round suffix: with n names, group n takes
    // the first name plus " 2".
    if (c.group >= static_cast<int>(groupNames().size())) {
      group += " " + std::to_string(c.group / static_cast<int>(groupNames().size()) + 1);
    }
    const std::string headLegal = format(
        kGroupLegalForms[static_cast<std::size_t>(c.group) % kGroupLegalForms.size()], group);
    c.tradeName = group;
    if (c.branch == 0) {
      c.legalName = headLegal;
      c.name = group + " Matriz";
    } else {
      // Branch legal names append " - Filial " and the city; the trade name stays the group name.
      c.legalName = headLegal + " - Filial " + std::string(c.city.name);
      c.name = group + " " + std::string(c.city.name);
    }
    // Head office and branches share a root derived from the group (group 1 gives 10000148) and
    // differ in the order number 1 to 3.
    c.cnpj = cnpj(static_cast<std::uint32_t>(10000000 + c.group * 137 + 11),
                  static_cast<std::uint32_t>(c.branch + 1));
    // Set through demoCompanyHasParameters, the same rule that tests check against.
    c.hasParameters = demoCompanyHasParameters(code, ctx.options);
    ctx.companies.push_back(std::move(c));
  }
}

// Each section uses its own stream or none, so this order changes no drawn values. writeEntities
// must still run before writeClients and writeParameters read the Context lists it fills.
void writeMasterData(Context& ctx, Sink& sink) {
  writeReferenceTables(ctx, sink);
  writeCompanies(ctx, sink);
  writeEntities(ctx, sink);
  writeAccounting(ctx, sink);
  writeProducts(ctx, sink);
}

}  // namespace korva::erp::demo
