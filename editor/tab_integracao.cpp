/*
 * Builds the Integração tab of the sales-parameters editor: a page control with one page per
 * integration, each filled with data-bound edits, check boxes, radio groups, lookup combos and
 * code fields tied to the editor's record. The constructor first builds three constant-row
 * datasets that feed the layout and monitoring-type combos, then the pages, and then the cria*
 * methods fill each page. One rule, cbxLayoutIntegracaoCloseUp, decides which routing panels and
 * which monitoring sub-page show. It reads the routing combo's key and the record's
 * LAYOUT_INTEGRACAO column, and runs on each combo close-up and on coming to the monitoring page.
 * The Safe Trace check box drives its dependent controls and reloads the client list through
 * safeTrace_, and RegraSafeTrace repeats those steps on request.
 */
#include "editor/tab_integracao.h"

#include <string>
#include <utility>

#include "editor/catalogo_codigos.h"
#include "editor/parametros_venda_detalhe.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Texts shown to the user: the first two are the pedágio expense field's refusals, the third the
// Safe Trace auto text's refusal, the fourth the question before a Safe Trace client is removed.
constexpr const char* kDespesaInvalida = "Tipo Despesa inválido ou não cadastrado.";
constexpr const char* kDespesaNaoCredito =
    "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";
constexpr const char* kAutoTextoNaoLocalizado =
    "ATENÇÃO! Auto Texto não localizado. Por favor verifique.";
constexpr const char* kExcluirClienteSafeTrace = "Deseja excluir o Cliente selecionado?";

// Routing layouts (`LAYOUT_EXPORTACAO_DADOS`).
enum LayoutRoteirizacao {
  // These values equal the CODIGO of Q_LayoutIntegracao's rows, so the routing combo's key, read
  // as a number, compares straight against them; the layout rule uses 0 for no layout.
  kRoteirizador = 1,
  kRoteirizadorVisilog = 2,
  kPathfind = 3,
  kRavex2 = 4,
  kRoadnet = 5,
};

// Created with the window as owner, parented and bound to one record column; the tab keeps the
// returned reference as a raw pointer.
ui::DBCheckBox& caixa(TF_ParametrosVendaDetalhe& janela, ui::Control& parent,
                      db::DataSource& registro, const char* name, const char* caption,
                      const char* coluna) {
  auto& box = ui::create<ui::DBCheckBox>(&janela, name);
  box.setCaption(caption);
  box.setParent(&parent);
  box.setDataSource(&registro);
  box.setDataField(coluna);
  return box;
}

ui::DBEdit& texto(ui::Control& parent, db::DataSource& registro, const char* name,
                  const char* caption, const char* coluna, int largura) {
  // Caption and edit share one FieldRow; largura is the edit's width in characters.
  ui::FieldRow linha(parent, caption);
  auto& edit = linha.add<ui::DBEdit>(name, {.widthChars = largura});
  edit.setDataSource(&registro);
  edit.setDataField(coluna);
  return edit;
}

ui::Panel& painel(TF_ParametrosVendaDetalhe& janela, ui::Control& parent, const char* name) {
  auto& panel = ui::create<ui::Panel>(&janela, name);
  panel.setParent(&parent);
  return panel;
}

ui::GroupBox& grupo(TF_ParametrosVendaDetalhe& janela, ui::Control& parent, const char* name,
                    const char* caption) {
  auto& box = ui::create<ui::GroupBox>(&janela, name);
  box.setCaption(caption);
  box.setParent(&parent);
  return box;
}

ui::TabSheet& pagina(TF_ParametrosVendaDetalhe& janela, ui::PageControl& pages, const char* name,
                     const char* caption) {
  auto& page = ui::create<ui::TabSheet>(&janela, name);
  page.setCaption(caption);
  page.setParent(&pages);
  return page;
}

ui::DBRadioGroup& radios(TF_ParametrosVendaDetalhe& janela, ui::Control& parent,
                         db::DataSource& registro, const char* name, const char* caption,
                         const char* coluna, std::vector<std::string> itens,
                         std::vector<std::string> valores) {
  auto& group = ui::create<ui::DBRadioGroup>(&janela, name);
  group.setCaption(caption);
  group.setParent(&parent);
  // One column per item, so the items sit side by side.
  group.setColumns(static_cast<int>(itens.size()));
  group.setItems(std::move(itens));
  // valores is parallel to itens: choosing "Aprovados" in rgRoteirizarPedidos stores "A" in
  // ROTEIRIZAR_PEDIDOS.
  group.setValues(std::move(valores));
  group.setDataSource(&registro);
  group.setDataField(coluna);
  return group;
}

// A list of constant rows (`CODIGO`, `DESCRICAO`).
std::unique_ptr<db::Dataset> listaFixa(db::Connection& conexao, std::vector<std::string> sql) {
  // The dataset only gets its SQL here and is not opened; AbreLayoutIntegracao and
  // AbreMonitoramento open the lists.
  auto lista = std::make_unique<db::Dataset>(conexao);
  lista->setSqlLines(std::move(sql));
  return lista;
}

ui::DBLookupComboBox& listaDe(ui::Control& parent, db::DataSource& registro, db::DataSource& lista,
                              const char* name, const char* caption, const char* coluna) {
  ui::FieldRow linha(parent, caption);
  auto& combo = linha.add<ui::DBLookupComboBox>(name, {.widthChars = 40});
  combo.setDataSource(&registro);
  combo.setDataField(coluna);
  combo.setListSource(&lista);
  // The record column gets CODIGO and the combo shows DESCRICAO, so each listaFixa query must name
  // its columns that way.
  combo.setKeyField("CODIGO");
  combo.setListField("DESCRICAO");
  return combo;
}

// An integration API: its name is shown for display only; an unknown id empties it silently.
CodeFieldDefinition api(const char* caption, const char* codigo, const char* descricao,
                        const char* edit, const char* botao, F3Key f3) {
  // Every API field searches the same table ordered by name; only f3 differs between callers:
  // Never on the routing and Ravex 2.0 fields, Always on PathFind and Trafegus.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT ID_INTEGRACAO_API \"Código\", NOME \"Nome\"\n"
                       "  FROM KORVA_MAT.INTEGRACAO_API\n"
                       " ORDER BY NOME";
              },
          .defaultOperator = 1,
          .f3 = f3,
          .lookupTable = "KORVA_MAT.INTEGRACAO_API",
          .lookupColumn = "NOME",
          .lookupKey = "ID_INTEGRACAO_API",
          .emptyCode = EmptyCode::Keep};
}

}  // namespace

// ---- digits-only edit -------------------------------------------------------------------------

DigitsEdit::DigitsEdit(ui::Component* owner, std::string name)
    : ui::DBEdit(owner, std::move(name)) {
  // Copy, backspace, paste and cut pass; every other non-digit key is dropped.
  onKeyPress = [](ui::Component&, char32_t& key) {
    const bool digito = key >= U'0' && key <= U'9';
    const bool controle = key == 3 || key == 8 || key == 22 || key == 24;
    if (!digito && !controle) key = 0;
  };
}

void DigitsEdit::userChangedText(std::string text) {
  // A paste arrives as a whole text: anything but digits leaves the edit as it was.
  for (const char c : text) {
    // Pasting "12a" returns here on the 'a' and the edit keeps its old text; an empty text has
    // nothing to check and is passed on.
    if (c < '0' || c > '9') return;
  }
  ui::DBEdit::userChangedText(std::move(text));
}

// ---- the tab ----------------------------------------------------------------------------------

TabIntegracao::TabIntegracao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "tabRoteirizacao", "Integração") {
  // The constant lists run on the same connection as the edited table.
  db::Connection& conexao = editor.tabela().connection();
  Q_LayoutIntegracao =
      listaFixa(conexao, {"SELECT 1 CODIGO, 'Roteirizador' DESCRICAO FROM DUAL", "UNION ALL",
                          "SELECT 2 CODIGO, 'Roteirizador Visilog' DESCRICAO FROM DUAL",
                          "UNION ALL", "SELECT 3 CODIGO, 'Pathfind' DESCRICAO FROM DUAL",
                          "UNION ALL", "SELECT 4 CODIGO, 'Ravex 2.0' DESCRICAO FROM DUAL",
                          "UNION ALL", "SELECT 5 CODIGO, 'Roadnet' DESCRICAO FROM DUAL"});
  DS_LayoutIntegracao = std::make_unique<db::DataSource>(Q_LayoutIntegracao.get());
  // A distinct union: the database orders these rows.
  Q_LayoutIntegracaoMonitoramento =
      listaFixa(conexao, {"SELECT 'R' CODIGO, 'RAVEX 1.0' DESCRICAO FROM DUAL", "UNION",
                          "SELECT 'P' CODIGO, 'PATHFIND' DESCRICAO FROM DUAL", "UNION",
                          "SELECT 'T' CODIGO, 'TRAFEGUS' DESCRICAO FROM DUAL", "UNION",
                          "SELECT 'X' CODIGO, 'Ravex 2.0' DESCRICAO FROM DUAL"});
  DS_LayoutIntegracaoMonitoramento =
      std::make_unique<db::DataSource>(Q_LayoutIntegracaoMonitoramento.get());
  Q_TipoMonitoramento = listaFixa(
      conexao,
      {"SELECT 'DIS' CODIGO, 'Distribuição' DESCRICAO FROM DUAL", "UNION ALL",
       "SELECT 'DRI' CODIGO, 'Distribuição com gerenciamento de risco' DESCRICAO FROM DUAL",
       "UNION ALL", "SELECT 'TRF' CODIGO, 'Transfência' DESCRICAO FROM DUAL", "UNION ALL",
       "SELECT 'TRI' CODIGO, 'Transferência com gerenciamento de risco' DESCRICAO FROM DUAL",
       "UNION ALL", "SELECT 'GRI' CODIGO, 'Apenas gerenciamento de risco' DESCRICAO FROM DUAL"});
  DS_TipoMonitoramento = std::make_unique<db::DataSource>(Q_TipoMonitoramento.get());

  // The pages are created before any cria* method runs, since each one reaches its page through
  // these pointers.
  PageControl8 = &ui::create<ui::PageControl>(&editor, "PageControl8");
  PageControl8->setParent(this);
  PageControl8->setLayout({.stretch = true});
  TabSheet1 = &pagina(editor, *PageControl8, "TabSheet1", "Sistema de Roteirização");
  TabSheet4 = &pagina(editor, *PageControl8, "TabSheet4", "Sistema Monitoramento");
  TabSheet32 = &pagina(editor, *PageControl8, "TabSheet32", "Safe Trace - Garantia Procedência");
  tbsJCOM = &pagina(editor, *PageControl8, "tbsJCOM", "JCOM");
  TabSheetIntegracaoPreCadastro = &pagina(editor, *PageControl8, "TabSheetIntegracaoPreCadastro",
                                          "Integração Pré Cadastro Cliente");
  tabMultiCTe = &pagina(editor, *PageControl8, "tabMultiCTe", "Multi CTe");
  PageControl8->onChange = [this](ui::Component&) {
    // Coming onto the monitoring page re-runs the layout rule, so the sub-page shown matches the
    // record's LAYOUT_INTEGRACAO.
    if (PageControl8->activePage() == TabSheet4) cbxLayoutIntegracaoCloseUp();
  };

  // Each cria* fills a page made above; criaRoteirizacao and criaMonitoramento also bind combos to
  // the DataSources built at the top.
  criaRoteirizacao();
  criaMonitoramento();
  criaSafeTrace();
  criaJCOM();
  criaPreCadastro();
  criaMultiCTe();
}

TabIntegracao::~TabIntegracao() = default;

void TabIntegracao::criaRoteirizacao() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  ui::TabSheet& aba = *TabSheet1;

  pnlWebservice = &painel(janela, aba, "pnlWebservice");
  edtUsuarioWebservice = &texto(*pnlWebservice, r, "edtUsuarioWebservice", "Usuário WebService",
                                "USUARIO_WS_VISILOG", 30);
  SenhaWebservice =
      std::make_unique<SecretField>(*pnlWebservice, r,
                                    SecretFieldDefinition{.caption = "Senha WebService",
                                                          .column = "SENHA_WS_VISILOG",
                                                          .editName = "edtSenhaWebservice"});

  pnlDespesaPedagio = &painel(janela, aba, "pnlDespesaPedagio");
  // Only the expense type's key is stored: it follows the code, and a debit type is refused.
  DespesaPedagio = std::make_unique<CodeField>(
      *pnlDespesaPedagio, r,
      CodeFieldDefinition{.caption = "Despesa Pedágio",
                          .codeColumn = "CODIGO_DESPESA_PEDAGIO",
                          .descriptionColumn = "DESCRICAO_DESPESA_PEDAGIO",
                          .editName = "edtDespesaPedagio",
                          .buttonName = "btnDespesaPedagio",
                          .searchSql =
                              [] {
                                // The search offers only credit types. A code typed by hand is
                                // still checked against T.TIPO_DESPESA: a different letter is
                                // refused with kDespesaNaoCredito, no matching row with
                                // kDespesaInvalida, and an empty code clears the field.
                                return "SELECT codigo_despesa \"Código\", descricao "
                                       "\"Descrição\"\n"
                                       "  FROM korva_fro.tipo_despesa\n"
                                       " WHERE tipo_despesa = 'C'\n"
                                       " ORDER BY codigo_despesa";
                              },
                          .defaultOperator = 2,
                          .lookupTable = "KORVA_FRO.TIPO_DESPESA T",
                          .lookupColumn = "T.DESCRICAO",
                          .lookupKey = "T.CODIGO_DESPESA",
                          .alsoRead = {{"T.SEQUENCIAL_TIPO_DESPESA", "ID_TIPO_DESPESA_PEDAGIO"}},
                          .emptyCode = EmptyCode::Clear,
                          .notFound = Refusal{.message = kDespesaInvalida},
                          .typeColumn = "T.TIPO_DESPESA",
                          .typeLetter = "C",
                          .wrongType = Refusal{.message = kDespesaNaoCredito}});

  pnlApiRavex = &painel(janela, aba, "pnlApiRavex");
  // Bound to ID_API_RAVEX and DSC_API_RAVEX, the same columns as ApiRavex2 on the monitoring Ravex
  // 2.0 page, so both fields show one stored API.
  ApiRavex = std::make_unique<CodeField>(
      *pnlApiRavex, r,
      api("ID API", "ID_API_RAVEX", "DSC_API_RAVEX", "dbIdApiRav2", "btnIdApiRav2", F3Key::Never));
  edtIdEmpresaRavex =
      &texto(*pnlApiRavex, r, "edtIdEmpresaRavex", "ID Empresa Ravex", "ID_EMPRESA_RAVEX", 20);
  edtIdEmbarcadorRavex = &texto(*pnlApiRavex, r, "edtIdEmbarcadorRavex", "ID Embarcador Ravex",
                                "ID_EMBARCADOR_RAVEX", 20);

  pnlRotaPedido = &painel(janela, aba, "pnlRotaPedido");
  rgRoteirizarPedidos =
      &radios(janela, *pnlRotaPedido, r, "rgRoteirizarPedidos", "Roteirizar Pedidos",
              "ROTEIRIZAR_PEDIDOS", {"Faturados", "Aprovados"}, {"F", "A"});
  rgFiltroPedido = &radios(
      janela, *pnlRotaPedido, r, "rgFiltroPedido", "Filtro Pedido", "ROTEIRIZAR_PEDIDOS_FILTRO",
      {"Data de Faturamento", "Data de Emissão", "Data de Entrega"}, {"F", "E", "T"});
  cbxLayoutIntegracao = &listaDe(*pnlRotaPedido, r, *DS_LayoutIntegracao, "cbxLayoutIntegracao",
                                 "Layout Integração", "LAYOUT_EXPORTACAO_DADOS");
  // Picking a routing layout re-runs the whole layout rule, panels and monitoring sub-page alike.
  cbxLayoutIntegracao->onCloseUp = [this](ui::Component&) { cbxLayoutIntegracaoCloseUp(); };

  pnlExportacao = &painel(janela, aba, "pnlExportacao");
  pnlCaminhoExportacao = &painel(janela, *pnlExportacao, "pnlCaminhoExportacao");
  // Read-only: the folder is chosen with the button, not typed.
  CaminhoArquivoExportacao = std::make_unique<FolderField>(
      *pnlCaminhoExportacao, r,
      FolderFieldDefinition{.caption = "Caminho Arquivo Exportação",
                            .column = "CAMINHO_GRAVACAO_ARQUIVO_EXP",
                            .editName = "edtCaminhoArquivoExportacao",
                            .buttonName = "btnCaminhoArquivoExportacao",
                            .readOnly = true});
  // The layout rule always shows this panel; MostraCaminhoImportacao hides the field's label, edit
  // and button instead.
  pnlCaminhoImportacao = &painel(janela, *pnlExportacao, "pnlCaminhoImportacao");
  CaminhoArquivoImportacao = std::make_unique<FolderField>(
      *pnlCaminhoImportacao, r,
      FolderFieldDefinition{.caption = "Caminho Arquivo Importação",
                            .column = "CAMINHO_IMP_PED_ROTEIRIZADOR",
                            .labelName = "lblCaminhoArqivoImportacao",
                            .editName = "edtCaminhoArquivoImportacao",
                            .buttonName = "btnCaminhoArquivoImportacao",
                            .readOnly = true});

  pnlAtualizaCoordenadasCliente = &painel(janela, aba, "pnlAtualizaCoordenadasCliente");
  chkAtualizaCoordenadasCliente =
      &caixa(janela, *pnlAtualizaCoordenadasCliente, r, "chkAtualizaCoordenadasCliente",
             "Atualizar Latitude e Longitude no cadastro de Clientes ao Importar Rotas",
             "ATUALIZAR_COORDENADAS_CLIENTE");
  // Hidden at build time; only the layout rule shows it, for layout 3 (Pathfind).
  pnlAtualizaCoordenadasCliente->setVisible(false);
}

void TabIntegracao::criaMonitoramento() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  ui::TabSheet& aba = *TabSheet4;

  chkUtilizaMonitoramentoViagem =
      &caixa(janela, aba, r, "chkUtilizaMonitoramentoViagem",
             "Utiliza Sistema de Monitoramento de Viagens", "UTILIZA_MONITORAMENTO_VIAGEM");
  // The rule that its close-up runs reads LAYOUT_INTEGRACAO from the record, the column this combo
  // is bound to, and not the combo's own key.
  cmbLayoutIntegracao = &listaDe(aba, r, *DS_LayoutIntegracaoMonitoramento, "cmbLayoutIntegracao",
                                 "Layout Integração", "LAYOUT_INTEGRACAO");
  cmbLayoutIntegracao->onCloseUp = [this](ui::Component&) { cbxLayoutIntegracaoCloseUp(); };

  pgcLayoutIntegracao = &ui::create<ui::PageControl>(&janela, "pgcLayoutIntegracao");
  pgcLayoutIntegracao->setParent(&aba);
  pgcLayoutIntegracao->setLayout({.stretch = true});
  // One sub-page for each monitoring code R, P, T and X; MostraSubPaginaMonitoramento leaves only
  // the chosen one's tab visible.
  tbsRavex = &pagina(janela, *pgcLayoutIntegracao, "tbsRavex", "Ravex 1.0");
  tbsPathFind = &pagina(janela, *pgcLayoutIntegracao, "tbsPathFind", "PathFind");
  tbsTrafegus = &pagina(janela, *pgcLayoutIntegracao, "tbsTrafegus", "Trafegus");
  tbsRavex2 = &pagina(janela, *pgcLayoutIntegracao, "tbsRavex2", "Ravex 2.0");

  // ---- "Ravex 1.0"
  CaminhoExportacaoXml =
      std::make_unique<FolderField>(*tbsRavex, r,
                                    FolderFieldDefinition{.caption = "Caminho Arquivo Exportação",
                                                          .column = "CAMINHO_EXPORTACAO_XML",
                                                          .editName = "edtCaminhoExportacao",
                                                          .buttonName = "SpeedButton5",
                                                          .readOnly = true});
  // The path is chosen, never typed: a key in the edit opens the dialog.
  CaminhoExportacaoXml->edit.onKeyPress = [this](ui::Component&, char32_t& key) {
    // Zeroing the key keeps every character out of the edit before the folder dialog opens.
    key = 0;
    CaminhoExportacaoXml->button.click();
  };
  edtTemperaturaMinima =
      &texto(*tbsRavex, r, "edtTemperaturaMinima", "Temperatura Mínima", "TEMPERATURA_MINIMA", 10);
  edtTemperaturaMaxima =
      &texto(*tbsRavex, r, "edtTemperaturaMaxima", "Temperatura Máxima", "TEMPERATURA_MAXIMA", 10);
  edtCodigoCancelamento = &texto(*tbsRavex, r, "edtCodigoCancelamento", "Código Cancelamento",
                                 "CODIGO_CANCELAMENTO", 20);
  cmbDistribuicao = &listaDe(*tbsRavex, r, *DS_TipoMonitoramento, "cmbDistribuicao",
                             "Tipo Monitoramento", "TIPO_MONITORAMENTO");
  // Bound to TIPO_MONITORAMENTO, yet its close-up re-runs the same layout rule as the two layout
  // combos.
  cmbDistribuicao->onCloseUp = [this](ui::Component&) { cbxLayoutIntegracaoCloseUp(); };
  grbWebServiceRavex = &grupo(janela, *tbsRavex, "grbWebServiceRavex", "Web Service");
  edtWebServiceUsuario =
      &texto(*grbWebServiceRavex, r, "edtWebServiceUsuario", "Usuário", "WEB_SERVICE_USUARIO", 30);
  WebServiceSenha = std::make_unique<SecretField>(
      *grbWebServiceRavex, r,
      SecretFieldDefinition{
          .caption = "Senha", .column = "WEB_SERVICE_SENHA", .editName = "edtWebServiceSenha"});
  edtWebServiceHost =
      &texto(*grbWebServiceRavex, r, "edtWebServiceHost", "Host", "WEB_SERVICE_HOST", 40);
  // The URL edit checks its text as an address; the Safe Trace URL and recipient below are checked
  // the same way, as address and e-mail.
  WebServiceUrl =
      std::make_unique<CheckedTextField>(*grbWebServiceRavex, r,
                                         CheckedTextDefinition{.caption = "URL",
                                                               .column = "WEB_SERVICE_URL",
                                                               .kind = TextKind::Address,
                                                               .editName = "edtWebServiceUrl"});

  // ---- "PathFind", "Trafegus", "Ravex 2.0"
  ApiPathFind = std::make_unique<CodeField>(
      *tbsPathFind, r,
      api("API Integração", "ID_API_CARGA_PATHFIND", "DSC_API_CARGA_PATHFIND",
          "dbAPI_IntegracaoPathFind", "btnAPI_IntegracaoPathFind", F3Key::Always));
  ApiTrafegus = std::make_unique<CodeField>(
      *tbsTrafegus, r,
      api("API Integração", "ID_API_CARGA_TRAFEGUS", "DSC_API_CARGA_TRAFEGUS",
          "dbAPI_IntegracaoTrafegus", "btnAPI_IntegracaoTrafegus", F3Key::Always));
  {
    ui::FieldRow linha(*tbsTrafegus, "Código PGR Padrão");
    // Digits only, both for typed keys and for pasted text.
    dbCodigoPGR_Padrao = &linha.add<DigitsEdit>("dbCodigoPGR_Padrao", {.widthChars = 20});
    dbCodigoPGR_Padrao->setDataSource(&r);
    dbCodigoPGR_Padrao->setDataField("CODIGO_PGR_PADRAO");
  }
  // Its own description column: the Trafegus one belongs to the Trafegus API.
  ApiRavex2 = std::make_unique<CodeField>(
      *tbsRavex2, r,
      api("API Integração", "ID_API_RAVEX", "DSC_API_RAVEX", "dbApiIntegracaoRavex2",
          "btnApiIntegracaoRavex2", F3Key::Never));
}

void TabIntegracao::criaSafeTrace() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  ui::TabSheet& aba = *TabSheet32;

  ckbRealizaIntegracaoSafeTrace = &caixa(janela, aba, r, "ckbRealizaIntegracaoSafeTrace",
                                         "Realiza Integração Safe Trace", "INTEGRA_SAFE_TRACE");
  grbWebServiceSafeTrace = &grupo(janela, aba, "grbWebServiceSafeTrace", "Web Service");
  edtUsuarioSafeTrace = &texto(*grbWebServiceSafeTrace, r, "edtUsuarioSafeTrace", "Usuário",
                               "USUARIO_SAFE_TRACE", 30);
  SenhaSafeTrace = std::make_unique<SecretField>(
      *grbWebServiceSafeTrace, r,
      SecretFieldDefinition{
          .caption = "Senha", .column = "SENHA_SAFE_TRACE", .editName = "edtSenhaSafeTrace"});
  edtHostSafeTrace =
      &texto(*grbWebServiceSafeTrace, r, "edtHostSafeTrace", "Host", "HOST_SAFE_TRACE", 40);
  UrlSafeTrace =
      std::make_unique<CheckedTextField>(*grbWebServiceSafeTrace, r,
                                         CheckedTextDefinition{.caption = "URL",
                                                               .column = "URL_SAFE_TRACE",
                                                               .kind = TextKind::Address,
                                                               .editName = "edtUrlSafeTrace"});

  grbNotificacaoSafeTrace = &grupo(janela, aba, "grbNotificacaoSafeTrace",
                                   "Notificação em caso de falha de envio/estrutura");
  DestinatarioSafeTrace = std::make_unique<CheckedTextField>(
      *grbNotificacaoSafeTrace, r,
      CheckedTextDefinition{.caption = "Destinatário",
                            .column = "DESTINATARIO_SAFE_TRACE",
                            .kind = TextKind::Email,
                            .editName = "edtDestinatarioSafeTrace"});
  // Process 7: Safe Trace; a text of another process is not found.
  CodeFieldDefinition autoTexto =
      catalogo::autoTexto({.caption = "Auto Texto",
                           .codigo = "ID_AUTO_TEXTO_SAFE_TRACE",
                           .descricao = "DESC_AUTO_TEXTO_SAFE_TRACE",
                           .edit = "edtAutoTextoSafeTrace",
                           .botao = "btnAutoTextoSafeTrace"},
                          7, Refusal{.message = kAutoTextoNaoLocalizado});
  // The operator is set on the definition the catalogue returned, before the field is built from
  // it.
  autoTexto.defaultOperator = 2;
  AutoTextoSafeTrace =
      std::make_unique<CodeField>(*grbNotificacaoSafeTrace, r, std::move(autoTexto));

  grbClientesSafeTrace =
      &grupo(janela, aba, "grbClientesSafeTrace", "Clientes Ativos na Integração");
  grbClientesSafeTrace->setLayout({.stretch = true});
  // The grid reads the window's Q_ClientesSafeTrace; here it only shows rows, and changes go
  // through clientesSafeTrace_.
  ChildDataset& clientes = *janela.Q_ClientesSafeTrace;
  DS_ClientesSafeTrace = std::make_unique<db::DataSource>(&clientes);
  grdClientesSafeTrace = &ui::create<ui::DBGrid>(&janela, "grdClientesSafeTrace");
  grdClientesSafeTrace->setParent(grbClientesSafeTrace);
  grdClientesSafeTrace->setLayout({.stretch = true});
  grdClientesSafeTrace->setDataSource(DS_ClientesSafeTrace.get());
  grdClientesSafeTrace->setColumns({{.fieldName = "CODIGO_CLIENTE", .title = "Código"},
                                    {.fieldName = "CGC", .title = "CNPJ"},
                                    {.fieldName = "RAZAO_SOCIAL", .title = "Razão Social"}});
  // No editing and whole-row selection: the remove button acts on the selected row.
  grdClientesSafeTrace->setEditing(false);
  grdClientesSafeTrace->setRowSelect(true);
  auto botao = [&](const char* name, const char* hint) {
    auto& b = ui::create<ui::SpeedButton>(&janela, name);
    b.setParent(grbClientesSafeTrace);
    b.setHint(hint);
    b.setShowHint(true);
    janela.portao().registraEscrita(b);
    return &b;
  };
  btnIncluirClienteSafeTrace =
      botao("btnIncluirClienteSafeTrace", "Incluir Clientes Integração Safe Trace");
  btnExcluirClienteSafeTrace =
      botao("btnExcluirClienteSafeTrace", "Excluir Cliente Integração Safe Trace");
  // The flag is the client's, for every company: switched and committed at once, whether the
  // record is saved or not.
  clientesSafeTrace_ = std::make_unique<ChildGrid>(
      clientes, janela,
      GradeEscolha{
          .adiciona = {.sql = {"SELECT cl.codigo_cliente \"Código\", cl.cgc \"CNPJ\",",
                               "       cl.razao_social \"Razão Social\"",
                               "  FROM korva_fin.cliente cl", " WHERE cl.ativo_safe_trace = 0",
                               " ORDER BY cl.razao_social ASC"},
                       .resultField = 1,
                       .defaultField = 3,
                       .defaultOperator = 2,
                       .coluna = "CODIGO_CLIENTE",
                       .marca = MarcaOutraTabela{.tabela = "KORVA_FIN.CLIENTE",
                                                 .colunaChave = "CODIGO_CLIENTE",
                                                 .colunaMarca = "ATIVO_SAFE_TRACE"}},
          .exclui = {.pergunta = kExcluirClienteSafeTrace,
                     .icone = ui::MessageIcon::Confirmation}});
  // Adding lists only clients whose ATIVO_SAFE_TRACE is 0, takes field 1 (the code) into
  // CODIGO_CLIENTE and marks the flag in KORVA_FIN.CLIENTE; removing first asks
  // kExcluirClienteSafeTrace with a confirmation icon.
  clientesSafeTrace_->botoes(*btnIncluirClienteSafeTrace, *btnExcluirClienteSafeTrace);

  // The rule changes no column: with the box off, the save clears the Safe Trace columns.
  safeTrace_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {edtHostSafeTrace, &UrlSafeTrace->edit, edtUsuarioSafeTrace,
                   &SenhaSafeTrace->edit, &DestinatarioSafeTrace->edit, &AutoTextoSafeTrace->edit,
                   &AutoTextoSafeTrace->button, btnIncluirClienteSafeTrace,
                   btnExcluirClienteSafeTrace},
      .mode = DependentControls::Mode::Write});
  // Each change of the box closes the client list and reopens it only when the box is on, so with
  // the box off the list stays closed.
  safeTrace_->follow(*ckbRealizaIntegracaoSafeTrace, [&clientes](bool on) {
    clientes.close();
    if (on) clientes.reabre();
  });
}

void TabIntegracao::criaJCOM() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::DataSource& r = registro();
  chkAtualizaStatusPedidoJCOM =
      &caixa(janela, *tbsJCOM, r, "chkAtualizaStatusPedidoJCOM",
             "Atualiza Status no Faturamento, Cancelamento e Aprovação dos Pedidos",
             "ATUALIZA_STATUS_PEDIDO_JCOM");
  chkAgrupaPedidosJCOM =
      &caixa(janela, *tbsJCOM, r, "chkAgrupaPedidosJCOM",
             "Agrupa Pedido de Mesmo Cliente e Data de Entrega", "AGRUPA_PEDIDOS");
  // A new record stores "0", which is neither item: no item shows and the value stays.
  rgIntegracaoClienteJCOM =
      &radios(janela, *tbsJCOM, r, "rgIntegracaoClienteJCOM", "Integração Cliente",
              "INTEGRACAO_CLIENTE_JCOM",
              {"Integrar direto na Entidade", "Gerar Pré-Cadastro de Cliente"}, {"E", "P"});
}

// ---- rules ------------------------------------------------------------------------------------

void TabIntegracao::SelecionaLayoutRoteirizador() {
  // Only sets the combo's key to 1; this method itself does not run the layout rule.
  cbxLayoutIntegracao->setKeyValue(Value(static_cast<int>(kRoteirizador)));
}

void TabIntegracao::AbreLayoutIntegracao() {
  // Close then open, so each call re-reads the constant rows, also when the list was already open.
  Q_LayoutIntegracao->close();
  Q_LayoutIntegracao->open();
}

void TabIntegracao::AbreMonitoramento() {
  // Both monitoring lists are reloaded the same way, types before layouts.
  Q_TipoMonitoramento->close();
  Q_TipoMonitoramento->open();
  Q_LayoutIntegracaoMonitoramento->close();
  Q_LayoutIntegracaoMonitoramento->open();
}

void TabIntegracao::MostraSubPaginaMonitoramento(ui::TabSheet* pagina) {
  for (ui::TabSheet* p : {tbsRavex, tbsPathFind, tbsTrafegus, tbsRavex2}) {
    // Only the given sub-page keeps its tab visible, and it becomes the active page.
    p->setTabVisible(p == pagina);
  }
  pgcLayoutIntegracao->setActivePage(pagina);
}

void TabIntegracao::MostraCaminhoImportacao(bool visivel) {
  // The panel is not touched here; only the field's three parts change.
  CaminhoArquivoImportacao->label.setVisible(visivel);
  CaminhoArquivoImportacao->edit.setVisible(visivel);
  CaminhoArquivoImportacao->button.setVisible(visivel);
}

void TabIntegracao::cbxLayoutIntegracaoCloseUp() {
  const Value chave = cbxLayoutIntegracao->keyValue();
  // A key "4" reads as 4.0 and gives 4 (kRavex2). A null or empty key gives 0, which no panel test
  // matches except pnlExportacao's "not 4".
  const int layout =
      chave.isNull() || chave.asText().empty() ? 0 : static_cast<int>(chave.asFloat());

  // Monitoring: the sub-page of the chosen system; an unknown layout leaves the pages as they
  // are.
  db::Dataset* r = registro().dataset();
  // With no active record the code is empty, so no branch below runs and the sub-pages stay as
  // they were.
  const std::string monitoramento =
      r && r->active() ? r->fieldByName("LAYOUT_INTEGRACAO").asText() : std::string();
  if (monitoramento == "R") {
    MostraSubPaginaMonitoramento(tbsRavex);
    // The import path shows only with the Roteirizador layout: layout 2 with "R" hides it. Codes
    // P, T and X leave the field's parts as the last "R" run set them.
    MostraCaminhoImportacao(layout == kRoteirizador);
  } else if (monitoramento == "P") {
    MostraSubPaginaMonitoramento(tbsPathFind);
  } else if (monitoramento == "T") {
    MostraSubPaginaMonitoramento(tbsTrafegus);
  } else if (monitoramento == "X") {
    MostraSubPaginaMonitoramento(tbsRavex2);
  }

  // Routing: the panels the layout uses. The page's column re-stacks the visible panels itself.
  pnlWebservice->setVisible(layout == kRoteirizadorVisilog);
  pnlDespesaPedagio->setVisible(layout == kPathfind);
  pnlApiRavex->setVisible(layout == kRavex2);
  // pnlExportacao hides only for Ravex 2.0; every other value, 0 included, keeps it.
  pnlExportacao->setVisible(layout != kRavex2);
  pnlAtualizaCoordenadasCliente->setVisible(layout == kPathfind);
  // The panel always shows, so the import field's own visibility from MostraCaminhoImportacao is
  // what decides.
  pnlCaminhoImportacao->setVisible(true);
}

void TabIntegracao::RegraSafeTrace(bool ativo) {
  // Sets the dependent controls for ativo, then reloads the client list with the same close and
  // reopen steps as the box's follow rule.
  safeTrace_->apply(ativo);
  ChildDataset& clientes = *editor().Q_ClientesSafeTrace;
  clientes.close();
  if (ativo) clientes.reabre();
}

}  // namespace korva::editor
