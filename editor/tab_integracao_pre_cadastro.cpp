// The page "Integração Pré Cadastro Cliente": the defaults given to clients pre-registered
// through an integration, and the sales channel derived from client type and service type.

#include <string>
#include <utility>

#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_integracao.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// Messages of the pre-registration fields. The not-found ones feed each field's Refusal, and the
// "É Necessário" ones feed its requirements.
constexpr const char* kAgenteNaoLocalizado = "ATENÇÃO! Agente não localizado. Por favor verifique.";
constexpr const char* kRegiaoNaoLocalizada =
    "ATENÇÃO! Região de Venda não localizado. Por favor verifique.";
constexpr const char* kTipoClienteNaoCadastrado = "Tipo Cliente não Cadastrado!";
constexpr const char* kInformeTipoCliente = "É Necessário informar o Tipo de Cliente!";
constexpr const char* kTipoAtendimentoNaoCadastrado = "Tipo Atendimento não Cadastrado!";
// Shown by CopiaItensTipoAtendimento when the chosen service type has no item row.
constexpr const char* kItensNaoCadastrados = "Itens do Tipo de Atendimento não Cadastrado!";
constexpr const char* kInformeTipoAtendimento = "É Necessário Informar o Tipo de Atendimento!";

// The regions of the record's agent; a user who may not see every region sees the ones granted
// to him. Every value is bound.
constexpr const char* kRegioesDoAgente =
    "EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_REPRESENTANTE RR\n"
    "         WHERE RR.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\n"
    "           AND RR.CODIGO_REPRESENTANTE = :AGENTE)\n"
    "   AND (:VISUALIZAR_REGIOES = 1 OR\n"
    "        EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO U\n"
    "                 WHERE U.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\n"
    "                   AND U.USUARIO = :USUARIO))";

// An item of the record's service type names the id in `coluna`.
std::string itemDoAtendimento(const std::string& coluna) {
  // Example: with coluna ID_CLIENTE_METRAGEM the text ends in I.ID_CLIENTE_METRAGEM =
  // C.ID_CLIENTE_METRAGEM, so the outer query must alias its table C, as restringeAoAtendimento
  // does. :ID_TIPO_ATENDIMENTO is bound from the record.
  return "EXISTS (SELECT 1 FROM KORVA_VEN.TIPO_ATENDIMENTO_ITEM I\n"
         "         WHERE I.ID_TIPO_ATENDIMENTO = :ID_TIPO_ATENDIMENTO\n"
         "           AND I." +
         coluna + " = C." + coluna + ")";
}

// Null, empty text or a numeric zero count as unset, while text "0" that is not a number does not.
// Used to decide whether a service type is present before the channel lookup.
bool zeroOuVazio(const Value& valor) {
  return valor.isNull() || valor.asText().empty() || (valor.isNumber() && valor.asFloat() == 0);
}

// A code field of the commercial group: "Código", "Descrição" of `tabela` ordered by its id.
CodeFieldDefinition comercial(const char* caption, const char* tabela, const char* id,
                              const char* descricao, const char* edit, const char* botao,
                              const char* naoCadastrado) {
  // Example: tabela KORVA_FIN.CLIENTE_TAMANHO and id ID_CLIENTE_TAMANHO give from
  // "KORVA_FIN.CLIENTE_TAMANHO C" and chave "C.ID_CLIENTE_TAMANHO". The search lambda captures
  // both by value, because it runs long after this function has returned.
  const std::string from = std::string(tabela) + " C";
  const std::string chave = std::string("C.") + id;
  // A zero code counts as empty, an empty code clears the id column itself through clearWhenEmpty,
  // and F3 opens the search only while the button is enabled.
  return {.caption = caption,
          .codeColumn = id,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .zeroIsEmpty = true,
          .searchSql =
              [from, chave] {
                return "SELECT " + chave + " \"Código\", C.DESCRICAO \"Descrição\"\n  FROM " +
                       from + "\n ORDER BY " + chave;
              },
          .defaultOperator = 3,
          .f3 = F3Key::WhileButtonEnabled,
          .lookupTable = from,
          .lookupColumn = "C.DESCRICAO",
          .lookupKey = chave,
          .emptyCode = EmptyCode::Clear,
          .clearWhenEmpty = {id},
          .notFound = Refusal{.message = naoCadastrado}};
}

// Metragem, Funcionários and Nível need a service type, both to search and to leave.
void requerAtendimento(CodeFieldDefinition& d, ui::Control& tipoAtendimento) {
  // Two entries on the same column. The first is checked before a search and moves the focus to
  // the service type edit. The second is checked on leaving the field and names no focus control.
  // Either one stops with kInformeTipoAtendimento while ID_TIPO_ATENDIMENTO is unset.
  d.requirements = {
      {.column = "ID_TIPO_ATENDIMENTO",
       .message = kInformeTipoAtendimento,
       .focus = &tipoAtendimento,
       .onExit = false},
      {.column = "ID_TIPO_ATENDIMENTO", .message = kInformeTipoAtendimento, .onSearch = false}};
}

// Restricted to the ids the record's service type lists in `coluna`.
void restringeAoAtendimento(CodeFieldDefinition& d, const char* tabela, const char* coluna) {
  // Must run after comercial, because it replaces the search SQL that comercial set.
  const std::string from = std::string(tabela) + " C";
  const std::string chave = std::string("C.") + coluna;
  const std::string condicao = itemDoAtendimento(coluna);
  // The same condition filters both the search list and the lookup of a typed code, so a code that
  // is not among the service type's items is refused as not registered.
  d.searchSql = [from, chave, condicao] {
    return "SELECT " + chave + " \"Código\", C.DESCRICAO \"Descrição\"\n  FROM " + from +
           "\n WHERE " + condicao + "\n ORDER BY " + chave;
  };
  d.lookupCondition = condicao;
  // Binds :ID_TIPO_ATENDIMENTO from the record's column of that name at each use, so a change of
  // service type changes what is offered.
  d.boundColumns = {{.name = "ID_TIPO_ATENDIMENTO", .column = "ID_TIPO_ATENDIMENTO"}};
}

}  // namespace

// Builds the pre-registration page: two helper queries on the editor table's connection, then the
// default-value fields, then the commercial fields. The order matters. TipoCliente must exist
// before the service type's requirement takes its edit, and TipoAtendimento must exist before
// Metragem, Funcionários and Nível take its edit.
void TabIntegracao::criaPreCadastro() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  db::Connection& conexao = janela.tabela().connection();
  ui::TabSheet& aba = *TabSheetIntegracaoPreCadastro;

  // Left unopened here. ReabrePermissaoUsuario opens it for the session user on show, and the
  // region field's bound values read it.
  Q_PermissaoUsuario = std::make_unique<db::Dataset>(conexao);
  Q_PermissaoUsuario->setSqlLines(
      {"SELECT VISUALIZAR_REGIOES", "  FROM KORVA_RH.FUNCIONARIO", " WHERE USERNAME = :USUARIO"});
  Q_BuscaCanalVendas = std::make_unique<db::Dataset>(conexao);
  // A TIPO_CLIENTE_CANAL channel wins over the client type's own channel, and the description
  // comes from the same source. Example: a type with channel 4 and no TIPO_CLIENTE_CANAL rows
  // gives one row holding 4 and channel 4's description. A type with neither channel gives no row.
  Q_BuscaCanalVendas->setSqlLines(
      {"SELECT NVL(IC.ID_CANAL_VENDAS, TP.ID_CANAL_VENDAS) ID_CANAL_VENDAS,",
       "       CASE WHEN IC.ID_CANAL_VENDAS IS NULL THEN CP.DESCRICAO ELSE CI.DESCRICAO END",
       "         DESCRICAO_CANAL_VENDAS", "  FROM KORVA_FIN.TIPO_CLIENTE TP",
       "  LEFT JOIN KORVA_FIN.TIPO_CLIENTE_CANAL IC",
       "    ON IC.SEQUENCIAL_TIPO_CLIENTE = TP.SEQUENCIAL_TIPO_CLIENTE",
       "  LEFT JOIN KORVA_VEN.CANAL_VENDAS CP ON CP.ID_CANAL_VENDAS = TP.ID_CANAL_VENDAS",
       "  LEFT JOIN KORVA_VEN.CANAL_VENDAS CI ON CI.ID_CANAL_VENDAS = IC.ID_CANAL_VENDAS",
       " WHERE TP.CODIGO_TIPO_CLIENTE = :CODIGO_TIPO_CLIENTE",
       "   AND (IC.ID_TIPO_ATENDIMENTO = :ID_TIPO_ATENDIMENTO OR IC.ID_TIPO_ATENDIMENTO IS NULL)",
       "   AND NVL(IC.ID_CANAL_VENDAS, TP.ID_CANAL_VENDAS) IS NOT NULL"});

  // ---- "Valores Padrão para os dados Pré-Cadastro"
  grbPreCadastro = &ui::create<ui::GroupBox>(&janela, "grbPreCadastro");
  grbPreCadastro->setCaption("Valores Padrão para os dados Pré-Cadastro");
  grbPreCadastro->setParent(&aba);
  // An unknown agent or region is reported, its description emptied, and the focus moves on.
  Agente = std::make_unique<CodeField>(
      *grbPreCadastro, r,
      CodeFieldDefinition{
          .caption = "Agente",
          .codeColumn = "CODIGO_REPRESENTANTE",
          .descriptionColumn = "NOME_FANTASIA_AGENTE",
          .editName = "edtAgente",
          .buttonName = "btnAgente",
          .zeroIsEmpty = true,
          .searchSql =
              [] {
                // The search shows code, trade name and CPF/CNPJ. A typed code is looked up by
                // CODIGO_REPRESENTANTE, and its NOME_FANTASIA becomes the description.
                return "SELECT RS.CODIGO_REPRESENTANTE \"Código\", RS.NOME_FANTASIA "
                       "\"Fantasia\", RS.CGC_CPF \"CPF/CNPJ\"\n"
                       "  FROM KORVA_FIN.REPRESENTANTE RS";
              },
          .defaultOperator = 3,
          .searchOnlyWhileEnabled = true,
          .lookupTable = "KORVA_FIN.REPRESENTANTE",
          .lookupColumn = "NOME_FANTASIA",
          .lookupKey = "CODIGO_REPRESENTANTE",
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{
              .message = kAgenteNaoLocalizado, .icon = ui::MessageIcon::Error, .abort = false}});
  RegiaoVenda = std::make_unique<CodeField>(
      *grbPreCadastro, r,
      CodeFieldDefinition{
          .caption = "Região de Venda",
          .codeColumn = "SEQUENCIAL_REGIAO_VENDA",
          .descriptionColumn = "DESCRICAO_REGIAO_VENDA",
          .editName = "edtRegiaoVenda",
          .buttonName = "btnRegiaoVenda",
          .zeroIsEmpty = true,
          .searchSql =
              [] {
                // The search list and the typed-code lookup share kRegioesDoAgente, so the regions
                // offered are the ones accepted.
                return std::string(
                           "SELECT R.SEQUENCIAL_REGIAO_VENDA \"Região\", R.NOME "
                           "\"Nome\"\n"
                           "  FROM KORVA_FIN.REGIAO_VENDA R\n"
                           " WHERE ") +
                       kRegioesDoAgente;
              },
          .defaultOperator = 3,
          .searchOnlyWhileEnabled = true,
          .lookupTable = "KORVA_FIN.REGIAO_VENDA R",
          .lookupColumn = "R.NOME",
          .lookupKey = "R.SEQUENCIAL_REGIAO_VENDA",
          .lookupCondition = kRegioesDoAgente,
          .boundValues =
              [this] {
                // Read at each search or lookup, so the agent currently in the record is used.
                const Value agente =
                    registro().dataset()->fieldByName("CODIGO_REPRESENTANTE").value();
                // Stays 0 when the permission query is closed or found no staff row for the user.
                // A 0 limits the regions to those granted through REGIAO_USUARIO.
                Value visualiza(0);
                if (Q_PermissaoUsuario->active() && !Q_PermissaoUsuario->isEmpty()) {
                  visualiza = Q_PermissaoUsuario->fieldByName("VISUALIZAR_REGIOES").value();
                }
                // Nulls are bound as 0 so that each parameter gets a number; with no agent,
                // :AGENTE is 0.
                return db::BoundValues{
                    {"AGENTE", Value(agente.isNull() ? 0.0 : agente.asFloat())},
                    {"VISUALIZAR_REGIOES", Value(visualiza.isNull() ? 0.0 : visualiza.asFloat())},
                    {"USUARIO", Value(UsuarioAtual())}};
              },
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = kRegiaoNaoLocalizada,
                              .icon = ui::MessageIcon::Error,
                              .abort = false}});
  // Unlike the agent and the region, no zero-as-empty setting or not-found refusal is given here,
  // so those take the definition's defaults.
  TipoCadastro = std::make_unique<CodeField>(
      *grbPreCadastro, r,
      CodeFieldDefinition{.caption = "Tipo Cadastro",
                          .codeColumn = "CODIGO_TIPO_CADASTRO",
                          .descriptionColumn = "DESCRICAO_TIPO_CADASTRO",
                          .editName = "DBEdittipocadastro",
                          .buttonName = "btnTipoCadastro",
                          .searchSql =
                              [] {
                                // Only cadastro types linked to the session user in
                                // tipo_cadastro_usuario are listed, and DISTINCT keeps one row per
                                // code and description pair.
                                return "SELECT DISTINCT T.Codigo \"Código\", T.Descricao "
                                       "\"Descrição\"\n"
                                       "  FROM Korva_Fin.Tipo_Cadastro T\n"
                                       " INNER JOIN korva_fin.tipo_cadastro_usuario U\n"
                                       "    ON U.id_tipo_cadastro = T.id_tipo_cadastro\n"
                                       " WHERE U.usuario = :USUARIO\n"
                                       " ORDER BY T.Codigo";
                              },
                          .defaultOperator = 3,
                          .lookupTable = "KORVA_FIN.TIPO_CADASTRO",
                          .lookupColumn = "Descricao",
                          .lookupKey = "Codigo",
                          .boundValues =
                              [] {
                                // Binds the session user name when the values are asked for.
                                return db::BoundValues{{"USUARIO", Value(UsuarioAtual())}};
                              },
                          .emptyCode = EmptyCode::Clear,
                          .onlyWhileEditing = true});

  // ---- "Valores Padrão para Informações Comerciais"
  grbInformacoesComerciais = &ui::create<ui::GroupBox>(&janela, "grbInformacoesComerciais");
  grbInformacoesComerciais->setCaption("Valores Padrão para Informações Comerciais");
  grbInformacoesComerciais->setParent(&aba);
  ui::GroupBox& comerciais = *grbInformacoesComerciais;

  // The stored key is the type's sequence; the code is read again only when it changes.
  TipoCliente = std::make_unique<CodeField>(
      comerciais, r,
      CodeFieldDefinition{
          .caption = "Tipo Cliente",
          .codeColumn = "CODIGO_TIPO_CLIENTE",
          .descriptionColumn = "DESCRICAO_TIPO_CLIENTE",
          .editName = "edtTipoCliente",
          .buttonName = "btnTipoCliente",
          .zeroIsEmpty = true,
          .searchSql =
              [] {
                // The search lists every client type ordered by its code.
                return "SELECT TC.CODIGO_TIPO_CLIENTE \"Código\", TC.DESCRICAO "
                       "\"Descrição\"\n"
                       "  FROM KORVA_FIN.TIPO_CLIENTE TC\n"
                       " ORDER BY TC.codigo_tipo_cliente";
              },
          .defaultOperator = 3,
          .f3 = F3Key::WhileButtonEnabled,
          .lookupTable = "KORVA_FIN.TIPO_CLIENTE T",
          .lookupColumn = "T.DESCRICAO",
          .lookupKey = "T.CODIGO_TIPO_CLIENTE",
          .alsoRead = {{"T.SEQUENCIAL_TIPO_CLIENTE", "SEQUENCIAL_TIPO_CLIENTE"},
                       {"T.DETALHES", "DETALHE_TIPO_CLIENTE"}},
          .emptyCode = EmptyCode::Clear,
          .clearWhenEmpty = {"SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE", "ID_CANAL_VENDAS",
                             "DESCRICAO_CANAL_VENDAS"},
          .skipWhenUnchanged = true,
          .notFound = Refusal{.message = kTipoClienteNaoCadastrado, .clearDescription = false},
          .check =
              [this](CodeField&, const Value&) {
                // The channel depends on both types, so it is looked up here only when a service
                // type is already set. Otherwise the lookup waits for the service type's check,
                // whose CopiaItensTipoAtendimento ends with the same lookup.
                if (!zeroOuVazio(
                        registro().dataset()->fieldByName("ID_TIPO_ATENDIMENTO").value())) {
                  BuscaCanalVendas();
                }
              }});
  {
    // A read-only text of DETALHE_TIPO_CLIENTE, which the client type lookup fills through
    // alsoRead, stretched across the row.
    ui::FieldRow linha(comerciais, "Detalhe");
    lblDetalheTipoCliente =
        &linha.add<ui::DBText>("lblDetalheTipoCliente", {.widthChars = 60, .stretch = true});
    lblDetalheTipoCliente->setDataSource(&r);
    lblDetalheTipoCliente->setDataField("DETALHE_TIPO_CLIENTE");
  }
  // Size is a plain commercial field and is not tied to the service type.
  Tamanho = std::make_unique<CodeField>(
      comerciais, r,
      comercial("Tamanho", "KORVA_FIN.CLIENTE_TAMANHO", "ID_CLIENTE_TAMANHO",
                "DESCRICAO_CLIENTE_TAMANHO", "edtTamanho", "btnTamanho",
                "Tamanho Cliente não Cadastrado!"));

  // Kept as a local so it can be moved in; its requirement takes TipoCliente's edit, so
  // TipoCliente must be created first. Leaving this field while the client type is unset stops
  // with kInformeTipoCliente and focuses the client type.
  CodeFieldDefinition atendimento{
      .caption = "Tipo Atendimento",
      .codeColumn = "ID_TIPO_ATENDIMENTO",
      .descriptionColumn = "DESCRICAO_TIPO_ATENDIMENTO",
      .editName = "edtTipoAtendimento",
      .buttonName = "btnTipoAtendimento",
      .zeroIsEmpty = true,
      .searchSql =
          [] {
            return "SELECT C.ID_TIPO_ATENDIMENTO \"Código\", C.DESCRICAO \"Descrição\"\n"
                   "  FROM KORVA_VEN.TIPO_ATENDIMENTO C\n"
                   " ORDER BY C.ID_TIPO_ATENDIMENTO";
          },
      .defaultOperator = 3,
      .f3 = F3Key::WhileButtonEnabled,
      .lookupTable = "KORVA_VEN.TIPO_ATENDIMENTO",
      .lookupColumn = "DESCRICAO",
      .lookupKey = "ID_TIPO_ATENDIMENTO",
      .emptyCode = EmptyCode::Clear,
      // Emptied, the items and the channel go with it, as do their descriptions.
      .clearWhenEmpty = {"ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS",
                         "ID_TIPO_ATENDIMENTO", "ID_CANAL_VENDAS", "DESCRICAO_CANAL_VENDAS",
                         "DESCRICAO_CLIENTE_METRAGEM", "DESCRICAO_CLIENTE_FUNCIONARIO",
                         "DESCRICAO_NIVEIS"},
      .skipWhenUnchanged = true,
      .requirements = {{.column = "CODIGO_TIPO_CLIENTE",
                        .message = kInformeTipoCliente,
                        .focus = &TipoCliente->edit,
                        .onSearch = false}},
      // An unknown service type would keep the previous one's items and channel.
      .notFound = Refusal{.message = kTipoAtendimentoNaoCadastrado},
      .check = [this](CodeField&, const Value&) { CopiaItensTipoAtendimento(); }};
  // From here on TipoAtendimento->edit exists, which the requirements of the next three fields
  // need.
  TipoAtendimento = std::make_unique<CodeField>(comerciais, r, std::move(atendimento));

  // Metragem and Funcionários are both required and restricted to the service type's items. The
  // order is comercial, then requerAtendimento, then restringeAoAtendimento, which overwrites the
  // search SQL.
  CodeFieldDefinition metragem =
      comercial("Metragem", "KORVA_FIN.CLIENTE_METRAGEM", "ID_CLIENTE_METRAGEM",
                "DESCRICAO_CLIENTE_METRAGEM", "edtMetragem", "btnMetragem",
                "Metragem Cliente não Cadastrada para este Tipo de Atendimento!");
  requerAtendimento(metragem, TipoAtendimento->edit);
  restringeAoAtendimento(metragem, "KORVA_FIN.CLIENTE_METRAGEM", "ID_CLIENTE_METRAGEM");
  Metragem = std::make_unique<CodeField>(comerciais, r, std::move(metragem));

  CodeFieldDefinition funcionarios =
      comercial("Funcionários", "KORVA_FIN.CLIENTE_FUNCIONARIOS", "ID_CLIENTE_FUNCIONARIOS",
                "DESCRICAO_CLIENTE_FUNCIONARIO", "edtFuncionarios", "btnFuncionarios",
                "Funcionário Cliente não Cadastrado!");
  requerAtendimento(funcionarios, TipoAtendimento->edit);
  restringeAoAtendimento(funcionarios, "KORVA_FIN.CLIENTE_FUNCIONARIOS", "ID_CLIENTE_FUNCIONARIOS");
  Funcionarios = std::make_unique<CodeField>(comerciais, r, std::move(funcionarios));

  // Nível is only required, not restricted, so its search and lookup cover the whole
  // KORVA_FIN.CLIENTE_NIVEIS table.
  CodeFieldDefinition nivel =
      comercial("Nível", "KORVA_FIN.CLIENTE_NIVEIS", "ID_CLIENTE_NIVEIS", "DESCRICAO_NIVEIS",
                "edtNivel", "btnNivel", "Níveis Cliente não Cadastrado!");
  requerAtendimento(nivel, TipoAtendimento->edit);
  Nivel = std::make_unique<CodeField>(comerciais, r, std::move(nivel));

  CodeFieldDefinition publico = comercial(
      "Publico Vendas", "KORVA_VEN.PUBLICO_VENDAS", "ID_PUBLICO_VENDAS", "DESCRICAO_PUBLICO_VENDAS",
      "edtPublicoVendas", "btnPublicoVendas", "Publico Vendas não Cadastrado!");
  // Only the description follows an empty audience; the id stays as typed.
  publico.clearWhenEmpty.clear();
  PublicoVendas = std::make_unique<CodeField>(comerciais, r, std::move(publico));

  {
    // The caption gets its own control name. The text shows DESCRICAO_CANAL_VENDAS, which
    // BuscaCanalVendas writes.
    ui::FieldRow linha(comerciais, "Canal Vendas", "lblCaptionCanalVendas");
    lblCanalVendas = &linha.add<ui::DBText>("lblCanalVendas", {.widthChars = 40});
    lblCanalVendas->setDataSource(&r);
    lblCanalVendas->setDataField("DESCRICAO_CANAL_VENDAS");
  }
  rgBandejado = &ui::create<ui::DBRadioGroup>(&janela, "rgBandejado");
  rgBandejado->setCaption("Bandejado");
  rgBandejado->setParent(&comerciais);
  rgBandejado->setColumns(3);
  rgBandejado->setItems({"Não", "Sim", "N/A"});
  // Stored values are 0, 1 and 2 for Não, Sim and N/A. CopiaItensTipoAtendimento overwrites
  // BANDEJADO with the service type's value, and a null there becomes 0 (Não).
  rgBandejado->setValues({"0", "1", "2"});
  rgBandejado->setDataSource(&r);
  rgBandejado->setDataField("BANDEJADO");
}

void TabIntegracao::ReabrePermissaoUsuario() {
  // Closed first so the new parameter takes effect on open; the user is the one UsuarioAtual gives
  // at the time of the call.
  Q_PermissaoUsuario->close();
  Q_PermissaoUsuario->paramByName("USUARIO").setAsText(UsuarioAtual());
  Q_PermissaoUsuario->open();
}

// Called from the client type's check when a service type is set, and at the end of
// CopiaItensTipoAtendimento.
void TabIntegracao::BuscaCanalVendas() {
  db::Dataset& r = *registro().dataset();
  Q_BuscaCanalVendas->close();
  Q_BuscaCanalVendas->paramByName("CODIGO_TIPO_CLIENTE")
      .setValue(r.fieldByName("CODIGO_TIPO_CLIENTE").value());
  Q_BuscaCanalVendas->paramByName("ID_TIPO_ATENDIMENTO")
      .setValue(r.fieldByName("ID_TIPO_ATENDIMENTO").value());
  Q_BuscaCanalVendas->open();
  // When several rows match, the first row's channel is written. No row clears both channel
  // columns, so a channel from the previous types does not stay in the record.
  const bool achou = !Q_BuscaCanalVendas->isEmpty();
  r.fieldByName("ID_CANAL_VENDAS")
      .setValue(achou ? Q_BuscaCanalVendas->fieldByName("ID_CANAL_VENDAS").value() : Value());
  r.fieldByName("DESCRICAO_CANAL_VENDAS")
      .setValue(achou ? Q_BuscaCanalVendas->fieldByName("DESCRICAO_CANAL_VENDAS").value()
                      : Value());
}

// Runs as the service type's exit check, once the typed type has been found.
void TabIntegracao::CopiaItensTipoAtendimento() {
  db::Dataset& r = *registro().dataset();
  // A local query on the record's connection, closed before the dependent fields are read again.
  db::Query itens(r.connection());
  itens.setSqlLines({"SELECT T.ID_CLIENTE_METRAGEM, T.ID_CLIENTE_FUNCIONARIOS,",
                     "       T.ID_CLIENTE_NIVEIS, T.BANDEJADO",
                     "  FROM KORVA_VEN.TIPO_ATENDIMENTO_ITEM T",
                     " WHERE T.ID_TIPO_ATENDIMENTO = :ID_TIPO_ATENDIMENTO"});
  itens.paramByName("ID_TIPO_ATENDIMENTO").setValue(r.fieldByName("ID_TIPO_ATENDIMENTO").value());
  itens.open();
  // With no items, it warns, puts the focus back and throws Abort before any record column is
  // written, so the previous items stay in the record.
  if (itens.isEmpty()) {
    ui::messageDlg(kItensNaoCadastrados, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    if (TipoAtendimento->edit.canFocus()) TipoAtendimento->edit.setFocus();
    throw Abort();
  }
  // Example: an item row with metragem 3, funcionários null, níveis 2 and bandejado 1 writes 3, 0,
  // 2 and 1, because a null is written as 0.
  for (const char* coluna :
       {"ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS", "BANDEJADO"}) {
    const Value valor = itens.fieldByName(coluna).value();
    r.fieldByName(coluna).setValue(valor.isNull() ? Value(0) : valor);
  }
  itens.close();
  // Each field's Exit runs again with the id just written, refreshing its description against the
  // new service type. The channel is looked up last, once both types are in the record.
  Metragem->Exit();
  Funcionarios->Exit();
  Nivel->Exit();
  BuscaCanalVendas();
}

}  // namespace korva::editor
