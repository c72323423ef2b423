/*
 * The detail editor for one company's sales parameters record, built from the main record, a
 * company list and fourteen company-keyed child tables created in criaDatasets. The constructor
 * creates the datasets first, then the permission gate, the sub-dialogs, the company selector and
 * the tabs that hold most of the rules. FormShow runs the tabs' display rules in a fixed order
 * under the Record cause, reopens the child tables and applies the gate again. A save runs
 * GravaRegistro: permission, VerificaAntesGravar, ExecutaOnExit, Grava. GaranteGravado lets a
 * child grid save a new parent first, and FormClose also asks about a note changed without the
 * record.
 */
#include "editor/parametros_venda_detalhe.h"

#include "editor/busca_configuracao.h"
#include "editor/comparacao_empresas.h"
#include "editor/detalhe_certificado_inspecao.h"
#include "editor/detalhe_fornecedor_uf.h"
#include "editor/detalhe_historico_dados_adicionais.h"
#include "editor/historico_configuracoes.h"
#include "editor/tab_certificado_inspecao.h"
#include "editor/tab_credito_cobranca.h"
#include "editor/tab_devolucao_nota_saida.h"
#include "editor/tab_estoque.h"
#include "editor/tab_expedicao.h"
#include "editor/tab_faturamento.h"
#include "editor/tab_frete.h"
#include "editor/tab_icms.h"
#include "editor/tab_integracao.h"
#include "editor/tab_parametros_gerais.h"
#include "editor/tab_pedido.h"
#include "editor/tab_recepcao.h"
#include "editor/verificacao_registro.h"
#include "parameters/numero_tabela.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// Both edit and insert count as a row in progress, for the main record and for child datasets.
bool editando(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

// The child tables of the record, as their tabs show them.
std::vector<ChildTable> tabelasFilhas() {
  // The order of this list must match the destinos array in criaDatasets entry by entry, since the
  // loop there assigns by index; a table added here needs its slot there in the same position.
  std::vector<ChildTable> t;
  // A credit analysis permission row per user; the key comes from the named sequence on insert.
  t.push_back({.name = "Q_AnaliseCredito",
               .sql = {"SELECT ID_PERMISSAO_CREDITO, CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO,",
                       "       APROVAR_CREDITO", "  FROM korva_ven.permissao_analise_credito",
                       " WHERE CODIGO_EMPRESA = :codigo_empresa", " ORDER BY USUARIO"},
               .updateTable = "korva_ven.permissao_analise_credito",
               .keys = {"ID_PERMISSAO_CREDITO"},
               .sequence = "KORVA_VEN.SQ_PERMISSAO_ANALISE_CREDITO"});
  // The inner join with PARAMETROS lists rows only for a company that already has a parameters
  // record.
  t.push_back({.name = "Q_PermissoesControleVida",
               .sql = {"SELECT PC.ID_PERMIS_CONTROLE_VIDA_RECEP, PC.CODIGO_EMPRESA, PC.USUARIO",
                       "  FROM KORVA_VEN.PERMISSAO_CONTROLE_VIDA_RECEP PC",
                       " INNER JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = PC.CODIGO_EMPRESA",
                       " WHERE PC.CODIGO_EMPRESA = :codigo_empresa", " ORDER BY PC.USUARIO"},
               .updateTable = "KORVA_VEN.PERMISSAO_CONTROLE_VIDA_RECEP",
               .keys = {"ID_PERMIS_CONTROLE_VIDA_RECEP"},
               .sequence = "KORVA_VEN.SQ_PERMIS_CONTROLE_VIDA_RECEP"});
  // Read for the save validation only.
  t.push_back(
      {.name = "Q_Permissao_Agente",
       .sql = {"SELECT ID_PERMISSAO_TIPO_AGENTE, ID_PARAMETRO, USUARIO, TIPO_AGENTE",
               "  FROM korva_ven.permissao_tipo_agente", " WHERE ID_PARAMETRO = :id_parametro"},
       .companyParam = "id_parametro"});
  // An inspection certificate note row; the sub-dialog built in the constructor receives this
  // dataset.
  t.push_back({.name = "Q_Certificado_Inspecao",
               .sql = {"SELECT ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA, OBSERVACAO_GERAL,",
                       "       OBSERVACAO_CORPO", "  FROM KORVA_VEN.PARAMETROS_OBS_CERTIFICADO",
                       " WHERE CODIGO_EMPRESA = :codigo_empresa",
                       // The grid's title click replaces the order after this mark.
                       "/* Clausula ORDER BY */", " ORDER BY ID_PARAMETROS_OBS_CERTIFICADO"},
               .updateTable = "KORVA_VEN.PARAMETROS_OBS_CERTIFICADO",
               .keys = {"ID_PARAMETROS_OBS_CERTIFICADO"},
               .sequence = "KORVA_VEN.SQ_PARAMETROS_OBS_CERTIFICADO"});
  // DESCRICAO_VENCIDO is computed from VENCIDO by the query, so it is read-only and a new row
  // starts with VENCIDO 0.
  t.push_back(
      {.name = "Q_NFE_Contingencia",
       .sql = {"SELECT C.ID_PARAM_NFE_CONTINGENCIA, C.CODIGO_EMPRESA, C.NUMERO_AUTORIZACAO,",
               "       C.DATA_INICIO, C.NUMERO_INICIAL, C.NUMERO_FINAL, C.QUANTIDADE,",
               "       C.VENCIDO, DECODE(C.VENCIDO, 1, 'Sim', 'Não') DESCRICAO_VENCIDO",
               "  FROM korva_ven.parametros_nfe_contingencia C",
               " WHERE C.CODIGO_EMPRESA = :codigo_empresa",
               " ORDER BY C.ID_PARAM_NFE_CONTINGENCIA"},
       .updateTable = "korva_ven.parametros_nfe_contingencia",
       .keys = {"ID_PARAM_NFE_CONTINGENCIA"},
       .sequence = "KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA",
       .readOnly = {"DESCRICAO_VENCIDO"},
       .defaults = {{"VENCIDO", Value(0)}}});
  // Only the authorisation row's own columns are written; the entity's code, name, type and
  // formatted CPF/CNPJ (cut to 19 characters) come from the join and are read-only.
  t.push_back({.name = "Q_Autorizacao_Download_XML",
               .sql = {"SELECT A.ID_PARAMETROS_AUTORIZA_XML, A.CODIGO_EMPRESA, A.ID_ENTIDADE,",
                       "       E.CODIGO_ENTIDADE, E.NOME, E.TIPO_ENTIDADE,",
                       "       SUBSTR(DECODE(E.TIPO_ENTIDADE, 'F', KORVA.FORMATA_CPF(E.CPF_CNPJ),",
                       "                     'J', KORVA.FORMATA_CNPJ(E.CPF_CNPJ), E.CPF_CNPJ), 1, "
                       "19) CPF_CNPJ",
                       "  FROM KORVA_VEN.PARAMETROS_AUTORIZA_XML A",
                       " INNER JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE",
                       " WHERE A.CODIGO_EMPRESA = :codigo_empresa", " ORDER BY E.CODIGO_ENTIDADE"},
               .updateTable = "KORVA_VEN.PARAMETROS_AUTORIZA_XML",
               .keys = {"ID_PARAMETROS_AUTORIZA_XML"},
               .sequence = "KORVA_VEN.SQ_PARAMETROS_AUTORIZA_XML",
               .readOnly = {"CODIGO_ENTIDADE", "NOME", "TIPO_ENTIDADE", "CPF_CNPJ"}});
  // No sequence: the key is the company and user pair, so the same user twice for one company is
  // two rows with one key.
  t.push_back(
      {.name = "QParametroUsuarioCobranca",
       .sql = {"SELECT CODIGO_EMPRESA, USUARIO", "  FROM KORVA_VEN.PARAMETROS_USUARIO_COBRANCA",
               " WHERE CODIGO_EMPRESA = :codigo_empresa", " ORDER BY USUARIO"},
       .updateTable = "KORVA_VEN.PARAMETROS_USUARIO_COBRANCA",
       .keys = {"CODIGO_EMPRESA", "USUARIO"}});
  // The left join keeps an exception whose representative is missing, with NOME_FANTASIA Null.
  t.push_back(
      {.name = "Q_ExcecaoPorAgenteVendas",
       .sql = {"SELECT A.ID_PARAMETROS_EXCECAO_AGT_CAN, A.CODIGO_EMPRESA,",
               "       A.CODIGO_REPRESENTANTE, A.DIAS_CANCELAMENTO, R.NOME_FANTASIA",
               "  FROM korva_ven.parametros_excecao_agente_can A",
               "  LEFT JOIN korva_fin.representante R",
               "    ON R.CODIGO_REPRESENTANTE = A.CODIGO_REPRESENTANTE",
               " WHERE A.CODIGO_EMPRESA = :codigo_empresa", " ORDER BY A.CODIGO_REPRESENTANTE"},
       .updateTable = "korva_ven.parametros_excecao_agente_can",
       .keys = {"ID_PARAMETROS_EXCECAO_AGT_CAN"},
       .sequence = "KORVA_VEN.SQ_PARAMETROS_EXCECAO_AGT_CAN",
       .readOnly = {"NOME_FANTASIA"},
       .defaults = {{"DIAS_CANCELAMENTO", Value(0)}}});
  // The tendal exceptions, one text per product in code order; the dispatch tab joins them
  // into its summary.
  t.push_back(
      {.name = "Q_ExcecoesExpedicao",
       .sql = {"SELECT P.CODIGO_PRODUTO || '-' || P.DESCRICAO EXCECOES",
               "  FROM korva_ven.parametro_expedicao_tendal T",
               " INNER JOIN korva_ven.produto P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
               " WHERE T.CODIGO_EMPRESA = :codigo_empresa",
               " GROUP BY P.CODIGO_PRODUTO, P.DESCRICAO", " ORDER BY P.CODIGO_PRODUTO"},
       .companyAsInteger = true});
  // Builds a user permission table over `table` aliased U: the key, the company and the user,
  // listed only for companies with a parameters record and ordered by user. A key "ID_X" yields
  // "SELECT U.ID_X, U.CODIGO_EMPRESA, U.USUARIO".
  auto usuarios = [&](const char* name, const char* table, const char* key, const char* sequence) {
    std::string selecao = "SELECT U.";
    selecao.append(key).append(", U.CODIGO_EMPRESA, U.USUARIO");
    std::string origem = "  FROM ";
    origem.append(table).append(" U");
    t.push_back(
        {.name = name,
         .sql = {selecao, origem,
                 " INNER JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = U.CODIGO_EMPRESA",
                 " WHERE U.CODIGO_EMPRESA = :codigo_empresa", " ORDER BY U.USUARIO"},
         .updateTable = table,
         .keys = {key},
         .sequence = sequence});
  };

  usuarios("Q_CancelamentoRomaneio", "KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO",
           "ID_PERMISSAO_CANCELAR_ROMANEIO", "KORVA_VEN.SQ_PERMISSAO_CANCELAR_ROMANEIO");
  usuarios("Q_RemocaoPedido", "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
           "ID_PERMISSAO_REMOV_PEDIDO_ROM", "KORVA_VEN.SQ_PERMISSAO_REMOV_PEDIDO_ROM");
  // Unordered; the two DESC_ columns are the hours formatted as HH24:MI by the query and are
  // read-only.
  t.push_back({.name = "Q_ExcecoesUsuarioPedidos",
               .sql = {"SELECT U.ID_USUARIO_EXCECAO_HORARIO, U.CODIGO_EMPRESA, U.USUARIO,",
                       "       U.HORARIO_INICIAL, U.HORARIO_FINAL,",
                       "       TO_CHAR(U.HORARIO_INICIAL, 'HH24:MI') DESC_HORARIO_INICIAL,",
                       "       TO_CHAR(U.HORARIO_FINAL, 'HH24:MI') DESC_HORARIO_FINAL",
                       "  FROM KORVA_VEN.USUARIO_EXCECAO_HORARIO U",
                       " WHERE U.CODIGO_EMPRESA = :codigo_empresa"},
               .updateTable = "KORVA_VEN.USUARIO_EXCECAO_HORARIO",
               .keys = {"ID_USUARIO_EXCECAO_HORARIO"},
               .sequence = "KORVA_VEN.SQ_USUARIO_EXCECAO_HORARIO",
               .readOnly = {"DESC_HORARIO_INICIAL", "DESC_HORARIO_FINAL"}});
  // Same shape as the usuarios tables but without the join on PARAMETROS, so its rows show even
  // before the parameters record exists.
  t.push_back({.name = "Q_ExcecoesUsuarioDataEntrega",
               .sql = {"SELECT ID_USUARIO_EXCECAO_DT_ENTREGA, CODIGO_EMPRESA, USUARIO",
                       "  FROM KORVA_VEN.USUARIO_EXCECAO_DT_ENTREGA",
                       " WHERE CODIGO_EMPRESA = :codigo_empresa", " ORDER BY USUARIO"},
               .updateTable = "KORVA_VEN.USUARIO_EXCECAO_DT_ENTREGA",
               .keys = {"ID_USUARIO_EXCECAO_DT_ENTREGA"},
               .sequence = "KORVA_VEN.SQ_USUARIO_EXCECAO_DT_ENTREGA"});
  usuarios("Q_UsuarioFormaExpedicao", "KORVA_VEN.USUARIO_FORMA_EXPEDICAO",
           "ID_USUARIO_FORMA_EXPEDICAO", "KORVA_VEN.SQ_USUARIO_FORMA_EXPEDICAO");
  return t;
}

}  // namespace

TF_ParametrosVendaDetalhe::TF_ParametrosVendaDetalhe(ui::Component* owner,
                                                     parameters::TF_ParametrosVenda& lista)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalhe"), lista_(lista) {
  setClassName("TF_ParametrosVendaDetalhe");
  setCaption("Detalhes Parâmetros Módulo de Vendas");
  setSize(1024, 720);
  // Scripts name a field of the record by its column (@PERCENTUAL_LIMITE_TROCA).
  setMainDataSource(&registro());
  // Datasets come first: the certificate sub-dialog and the company selector below dereference
  // them.
  criaDatasets();
  portao_ = std::make_unique<PermissionGate>(*this);

  // The sub-dialogs live as long as the editor.
  F_ParametrosVendaDetalheCertificadoInspecao =
      &ui::create<TF_ParametrosVendaDetalheCertificadoInspecao>(this, *Q_Certificado_Inspecao);
  // The additional-data history sub-dialog shares the main table's connection.
  F_ParametrosVendaDetalheHistoricoDadosAdicionais =
      &ui::create<TF_ParametrosVendaDetalheHistoricoDadosAdicionais>(this, tabela().connection());
  F_ParametrosVendaDetalheFornecedorUF =
      &ui::create<TF_ParametrosVendaDetalheFornecedorUF>(this, *this);

  Panel1 = &ui::create<ui::Panel>(this, "Panel1");
  Panel1->setParent(this);
  Panel1->setAlign(ui::Align::Top);
  ui::FieldRow empresa(*Panel1, "Empresa", "Label1");
  Label1 = &empresa.label();
  DBLookupComboBox1 = &empresa.add<ui::DBLookupComboBox>("DBLookupComboBox1", {.widthChars = 60});
  DBLookupComboBox1->setDataSource(&registro());
  DBLookupComboBox1->setDataField("CODIGO_EMPRESA");
  DBLookupComboBox1->setListSource(DS_Empresa.get());
  DBLookupComboBox1->setKeyField("CODIGO_EMPRESA");
  DBLookupComboBox1->setListField("RAZAO_SOCIAL");
  // Both closing the list and leaving the control run the same handler, so a company picked by
  // keyboard also reaches the record.
  DBLookupComboBox1->onCloseUp = [this](ui::Component& sender) {
    DBLookupComboBox1CloseUp(sender);
  };
  DBLookupComboBox1->onExit = [this](ui::Component& sender) { DBLookupComboBox1CloseUp(sender); };

  PageControl1 = &ui::create<ui::PageControl>(this, "PageControl1");
  PageControl1->setParent(this);
  PageControl1->setAlign(ui::Align::Client);
  PageControl1->onChange = [this](ui::Component& sender) { PageControl1Change(sender); };
  // Each tab is built with the editor and is reached later through these members by the show, save
  // and page-change code.
  TabSheet2 = new TabParametrosGerais(*this);
  tabEstoqueCentralizado = new TabEstoque(*this);
  TabSheet7 = new TabPedido(*this);
  TabSheet5 = new TabFaturamento(*this);
  TabSheet6 = new TabFrete(*this);
  TabSheetExp = new TabExpedicao(*this);
  TabSheet15 = new TabRecepcao(*this);
  TabSheet8 = new TabIcms(*this);
  TabSheet9 = new TabCreditoCobranca(*this);
  TabSheet10 = new TabCertificadoInspecao(*this);
  TabSheet24 = new TabDevolucaoNotaSaida(*this);
  tabRoteirizacao = new TabIntegracao(*this);
  Busca = std::make_unique<BuscaConfiguracao>(*this);
  Comparacao = std::make_unique<ComparacaoEmpresas>(*this);
  Historico = std::make_unique<HistoricoConfiguracoes>(*this);
  Verificacao = std::make_unique<VerificacaoRegistro>(*this);

  // Closing can be refused here before FormClose runs.
  onCloseQuery = [this](ui::Component& sender, bool& canClose) {
    FormCloseQuery(sender, canClose);
  };
}

TF_ParametrosVendaDetalhe::~TF_ParametrosVendaDetalhe() {
  // Controls and sub-dialogs go before the datasets they show.
  beginDestroy();
}

// The factory the parameters list uses, returning the editor through its ParametrosVendaEditor
// interface.
parameters::ParametrosVendaEditor& TF_ParametrosVendaDetalhe::cria(
    ui::Component* owner, parameters::TF_ParametrosVenda& lista) {
  return ui::create<TF_ParametrosVendaDetalhe>(owner, lista);
}

void TF_ParametrosVendaDetalhe::criaDatasets() {
  db::Connection& connection = tabela().connection();
  // Lists only companies for which KORVA.PERMISSAO_EMPRESA returns 1, with RAZAO_SOCIAL as the
  // formatted code in parentheses followed by the name; it feeds the selector and the company
  // checks.
  Q_Empresa = std::make_unique<db::Dataset>(connection);
  Q_Empresa->setSqlLines(
      {"SELECT E.CODIGO_EMPRESA, E.NOME,",
       "       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.NOME RAZAO_SOCIAL",
       "  FROM korva_fis.empresa E", " WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
       " ORDER BY RAZAO_SOCIAL"});
  DS_Empresa = std::make_unique<db::DataSource>(Q_Empresa.get());

  // Whether the current station may address a chamber for the company; filled and opened by
  // FormShow.
  Q_PermiteCamara = std::make_unique<db::Dataset>(connection);
  Q_PermiteCamara->setSqlLines({"SELECT PERMITE_ENDERECAR_CAMARA",
                                "  FROM KORVA_PCP.PARAMETRO_BALANCA", " WHERE ESTACAO = :p_estacao",
                                "   AND CODIGO_EMPRESA = :codigo_empresa"});

  // A list of the integrations tab's flag grid; the same for every company.
  Q_ClientesSafeTrace = std::make_unique<ChildDataset>(
      connection,
      ChildTable{.name = "Q_ClientesSafeTrace",
                 .sql = {"SELECT CODIGO_CLIENTE, CGC, RAZAO_SOCIAL", "  FROM korva_fin.cliente",
                         " WHERE ATIVO_SAFE_TRACE = 1", " ORDER BY RAZAO_SOCIAL"},
                 .companyParam = {}},
      [] { return Value(); });

  // Read at each reopen, so a child always follows the record's current company, including one
  // just chosen in a new record.
  auto empresa = [this] { return tabela().fieldByName("CODIGO_EMPRESA").value(); };
  std::unique_ptr<ChildDataset>* destinos[] = {&Q_AnaliseCredito,
                                               &Q_PermissoesControleVida,
                                               &Q_Permissao_Agente,
                                               &Q_Certificado_Inspecao,
                                               &Q_NFE_Contingencia,
                                               &Q_Autorizacao_Download_XML,
                                               &QParametroUsuarioCobranca,
                                               &Q_ExcecaoPorAgenteVendas,
                                               &Q_ExcecoesExpedicao,
                                               &Q_CancelamentoRomaneio,
                                               &Q_RemocaoPedido,
                                               &Q_ExcecoesUsuarioPedidos,
                                               &Q_ExcecoesUsuarioDataEntrega,
                                               &Q_UsuarioFormaExpedicao};
  // Each child table is moved into the dataset at the same index of destinos.
  std::vector<ChildTable> tabelas = tabelasFilhas();
  for (std::size_t i = 0; i < tabelas.size(); ++i) {
    *destinos[i] = std::make_unique<ChildDataset>(connection, std::move(tabelas[i]), empresa);
  }
}

std::optional<std::string> TF_ParametrosVendaDetalhe::TextoDadosAdicionaisDanfe() const {
  // Always returns the memo's current text; the optional is never empty here.
  return TabSheet5->mmDados->text();
}

// Empty when the record has no company or when it is not among the listed companies; the lookup
// moves Q_Empresa's current row.
std::string TF_ParametrosVendaDetalhe::NomeEmpresa() {
  const Value empresa = tabela().fieldByName("CODIGO_EMPRESA").value();
  if (empresa.isNull()) return {};
  if (!Q_Empresa->active()) Q_Empresa->open();
  if (!Q_Empresa->locate("CODIGO_EMPRESA", empresa)) return {};
  return Q_Empresa->fieldByName("NOME").asText();
}

// The value passed in is bound to id_parametro, with Null sent as 0; true when at least one agent
// type permission row is found.
bool TF_ParametrosVendaDetalhe::PossuiPermissaoTipoAgente(const Value& empresa) {
  Q_Permissao_Agente->close();
  Q_Permissao_Agente->paramByName("id_parametro")
      .setAsFloat(empresa.isNull() ? 0 : empresa.asFloat());
  Q_Permissao_Agente->open();
  return !Q_Permissao_Agente->isEmpty();
}

// The ICMS tab owns the account datasets and their rules.
void TF_ParametrosVendaDetalhe::verifica_conta_contabil(double codigoEmpenho) {
  // Delegated, so every account check runs against the ICMS tab's datasets.
  TabSheet8->verifica_conta_contabil(codigoEmpenho);
}

std::optional<parameters::ParametrosVendaEditor::ContaAberta>
TF_ParametrosVendaDetalhe::ContaContabilIcms() const {
  return TabSheet8->Q_ContaContabil.comoAberta();
}

std::optional<parameters::ParametrosVendaEditor::ContaAberta>
TF_ParametrosVendaDetalhe::ContaContabilIcmsStAntecipado() const {
  return TabSheet8->Q_ContaContabilAnt.comoAberta();
}

int TF_ParametrosVendaDetalhe::ClientesSafeTrace() {
  // Read again: the clients are enrolled and removed by writes of their own.
  Q_ClientesSafeTrace->close();
  Q_ClientesSafeTrace->open();
  // The count of currently enrolled clients, whatever the record's company.
  return Q_ClientesSafeTrace->recordCount();
}

bool TF_ParametrosVendaDetalhe::ExisteInconsistenciaNumeroTabela(bool filtraEmpresa,
                                                                 const Value& empresa) {
  // Runs on the editor's connection; filtraEmpresa decides whether empresa restricts the check.
  return parameters::ExisteInconsistenciaNumeroTabela(tabela().connection(), filtraEmpresa,
                                                      empresa);
}

bool TF_ParametrosVendaDetalhe::registroNovo() const {
  // Only the insert state counts; a rejected insert back in edit state is caught by
  // VerificaAntesGravar through the update status.
  return tabela().state() == db::DatasetState::Insert;
}

bool TF_ParametrosVendaDetalhe::registroEmEdicao() const {
  return tabela().state() == db::DatasetState::Edit;
}

// ---- show -----------------------------------------------------------------------------------

void TF_ParametrosVendaDetalhe::FormShow(ui::Component& sender) {
  // Showing a record never changes it: every rule below sets looks only.
  ui::CauseScope peloRegistro(ui::Cause::Record);
  // The lock first, so that what the rules enable below stays locked.
  portao_->aplica();
  db::Dataset& registro = tabela();
  const bool novo = registroNovo();
  // Only a stored 1 counts as on; Null or any other value is off.
  auto ligado = [&registro](const char* coluna) {
    return registro.fieldByName(coluna).value() == Value(1);
  };

  // The list's note is reread so the return tab shows its current text.
  lista_.Q_ObservacaoBloqueioDevolucao->close();
  lista_.Q_ObservacaoBloqueioDevolucao->open();
  TabSheet9->SelecionaBloqueioDesbloqueio();
  tabRoteirizacao->ReabrePermissaoUsuario();

  TabSheet9->MarcaMaiorAcumulo();
  TabSheet9->MarcaBloqueios();

  TabSheet7->AlinhaValidarDataEntrega();
  TabSheet5->VerificaTipoNF();
  TabSheet5->HabilitaGrupoNFe();
  TabSheet5->HabilitaFundeinfra();
  TabSheet6->HabilitaGrupoCTe();

  PageControl1->setActivePage(TabSheet2);
  // A new record gets an editable company selector preset from the session company; a stored one
  // starts on the general tab.
  if (novo) {
    FirstTabField = DBLookupComboBox1;
    DBLookupComboBox1->setEnabled(true);
    DBLookupComboBox1->setColor(ui::Color::Window);
    PreencheEmpresaNova();
    TabSheet7->MarcaTabelaPrecoDescentralizada();
    tabRoteirizacao->SelecionaLayoutRoteirizador();
  } else {
    FirstTabField = TabSheet2->DBEdit4;
    // The company of a stored record cannot change.
    DBLookupComboBox1->setEnabled(false);
    DBLookupComboBox1->setColor(ui::Color::ButtonFace);
  }

  TabSheet6->SelecionaEntradasCTRC();
  TabSheetExp->MostraEtiquetaRastreabilidade();
  // Reset to "N" on each show.
  ValidaUsuarioFaturamento.assign(1, 'N');

  // The framework's own show runs after the pre-rules and before MainTable is set; FormCloseQuery
  // tests MainTable, so closing checks start only after a completed show.
  framework::TCF_DetailGridXE::FormShow(sender);

  MainTable = &registro;
  Q_Empresa->open();
  tabRoteirizacao->AbreLayoutIntegracao();

  // Eight children are reopened here; the others follow later in the show, next to the rules that
  // use them.
  for (ChildDataset* filho :
       {Q_AnaliseCredito.get(), Q_PermissoesControleVida.get(), Q_Permissao_Agente.get(),
        Q_Certificado_Inspecao.get(), Q_NFE_Contingencia.get(), Q_Autorizacao_Download_XML.get(),
        QParametroUsuarioCobranca.get(), Q_ExcecaoPorAgenteVendas.get()}) {
    filho->reabre();
  }
  TabSheetExp->ReabreLayoutsEtiqueta();

  TabSheet9->HabilitaAcompanhamentoCobranca();
  TabSheet24->DBCheckBox16Click();
  TabSheet5->RegraFaturamentoCota();

  // The unified chart of accounts setting decides which account datasets are reopened and which
  // labels the freight and ICMS tabs show.
  plano_contas_unificado =
      static_cast<int>(ValorConfiguracao("plano_contas_unificado").asInteger());
  if (registroEmEdicao() && plano_contas_unificado == 1) {
    TabSheet8->ReavaliaContasContabeis();
  } else {
    // A renewed editor's new record must not inherit the previous record's accounts.
    TabSheet8->FechaContasContabeis();
  }
  TabSheet6->RotulosPlanoContas(plano_contas_unificado != 0);
  TabSheet8->RotulosPlanoContas(plano_contas_unificado != 0);
  TabSheet8->MostraIcmsStAntecipado(ValorConfiguracao("utiliza_icms_st_antecipado") == Value(1));

  TabSheet5->DBCheckBox37Click();
  TabSheet15->RegraPallet();
  TabSheet15->RegraAlmoxarifadoPadrao();
  TabSheet5->BloqueiaAmbienteEmissor();
  TabSheet9->MostraValidarTitulosVencidos();
  TabSheet5->SelecionaSubAbas();
  TabSheet5->RegraSaidaEstoqueImportacao();

  TabSheet24->TravaCodigosCancelamento();
  TabSheet8->MostraNumeroIcmsAntecipado();
  TabSheet15->chbFormaDevolucaoClick();
  TabSheet8->HabilitaDBCheckBox68();

  // Both invoicing rules run only for a stored record being edited, never on a new one.
  if (registroEmEdicao()) TabSheet5->RegraCanhotoPendente();
  tabRoteirizacao->cbxLayoutIntegracaoCloseUp();
  TabSheet5->chkRetencaoICMSFreteClick();
  if (registroEmEdicao()) TabSheet5->RegraCotaFaturamentoAte();

  tabRoteirizacao->AbreMonitoramento();
  TabSheet9->chkJobClick();
  TabSheet6->ReabreModalidades();
  Q_CancelamentoRomaneio->reabre();
  Q_RemocaoPedido->reabre();

  TabSheet7->chkCancelarAutPedidosClick();
  TabSheet7->RegraDataEntrega();
  TabSheet7->SelecionaPedidoWeb();
  tabRoteirizacao->RegraSafeTrace(ligado("INTEGRA_SAFE_TRACE"));
  TabSheet9->chkAtivarControlePontualidadeClick();
  TabSheet6->RegraTaxaEntrega(ligado("TAXA_ENTREGA_SETOR"));

  TabSheet2->AjustaPaginaInferior();
  TabSheet2->DBCHK_LimitarDiasClick();

  TabSheet7->RegraHorarioPedido();
  Q_ExcecoesUsuarioPedidos->reabre();
  Q_ExcecoesUsuarioDataEntrega->reabre();
  TabSheet7->RegraNotificacaoLiberacaoPreco();
  TabSheet5->HabilitaDestinoRecepcao();

  // The station name and the record's company select the row; no row means 0, chamber addressing
  // off.
  nomeTerminal = NomeEstacao();
  Q_PermiteCamara->close();
  Q_PermiteCamara->paramByName("p_estacao").setAsText(nomeTerminal);
  Q_PermiteCamara->paramByName("codigo_empresa")
      .setAsFloat(registro.fieldByName("CODIGO_EMPRESA").asFloat());
  Q_PermiteCamara->open();
  permite_enderecar_camara =
      Q_PermiteCamara->isEmpty()
          ? 0
          : static_cast<int>(Q_PermiteCamara->fieldByName("PERMITE_ENDERECAR_CAMARA").asInteger());

  TabSheet5->MarcaRetornoAutomatico();
  TabSheet7->HabilitaTipoValidacaoData();
  TabSheet7->RegraFormaExpedicao();
  Q_UsuarioFormaExpedicao->reabre();

  TabSheet5->RegraControleDataFaturamento();
  TabSheetExp->HabilitaDesabilitaSubNiveisExpedicao();
  TabSheet15->RegraBloqueioDevolucao(ligado("ATIVA_BLOQUEIO_DEVOLUCAO"));

  TabSheetExp->ReabreListas();
  TabSheetExp->LeResumoExcecoes();

  tabRoteirizacao->RegraMultiCTe();
  TabSheetExp->HabilitaBotoesGrade();
  TabSheet9->MarcaBloqueios();

  // A new record's own defaults: the only columns a show writes.
  if (novo) {
    registro.fieldByName("PREFIXO_DOCUMENTO_FUNDEINFRA").setValue(Value("FUNDEINFRA / "));
    registro.fieldByName("DIAS_VENCIMENTO_FUNDEINFRA").setValue(Value(20));
    registro.fieldByName("VENCIMENTO_PROX_MES_FUNDEINFRA").setValue(Value(1));
    registro.fieldByName("RECOLHIMENTO_FUNDEINFRA").setValue(Value("A"));
  }
  // Set on every show, after the rules above have run.
  vValidaObjetoCustoDaContaContabil = true;
  // Applied again last, since the rules above may have enabled controls the gate must keep locked.
  portao_->aplica();
}

// ---- save -----------------------------------------------------------------------------------

bool TF_ParametrosVendaDetalhe::AvisaLayoutEtiquetaCliente() {
  // Refuses when customer labels are printed (a value other than Null or "N") and no layout is
  // chosen: it warns, shows the dispatch tab and focuses the layout. "S" with a Null layout
  // returns true.
  const Value imprime = tabela().fieldByName("IMPRIME_ETQ_CLIENTE_EXPEDICAO").value();
  // Null is what an older row holds: no label, as "N" (the value of a new row).
  if (imprime.isNull() || imprime.asText() == "N") return false;
  if (!tabela().fieldByName("LAYOUT_ETQ_CLIENTE_EXPEDICAO").isNull()) return false;
  ui::messageDlg(kAvisoLayoutEtiquetaCliente, ui::MessageIcon::Warning, ui::MessageButtons::ok());
  PageControl1->setActivePage(TabSheetExp);
  TabSheetExp->FocaLayoutEtiquetaCliente();
  return true;
}

// Checks in order and stops at the first refusal; only after all pass are child rows in progress
// posted and the note written.
bool TF_ParametrosVendaDetalhe::VerificaAntesGravar() {
  db::Dataset& registro = tabela();
  // A new record refused by the engine goes back to edit state, still to be inserted.
  const bool novo = registroNovo() || registro.updateStatus() == db::UpdateStatus::Inserted;
  // Only a new record checks its company.
  if (novo && !VerificaEmpresaNova()) return false;
  if (!tabRoteirizacao->ValidaCategoriasMultiCTe()) return false;
  if (!TabSheet5->ValidaContaFundeinfra()) return false;
  if (!tabRoteirizacao->ValidaContaMultiCTe()) return false;
  if (TabSheet9->FaltaHoraMaiorAcumulo()) {
    ui::showMessage("informe uma hora");
    return false;
  }
  // This step runs before the label and separation checks, so it has run even when one of them
  // refuses the save.
  TabSheet5->GravaGeraSaidaEstoque();
  if (AvisaLayoutEtiquetaCliente()) return false;
  // Using a separation area requires a separation chamber.
  if (registro.fieldByName("UTILIZA_AREA_SEPARACAO").value() == Value(1) &&
      registro.fieldByName("ID_CAMARA_SEPARACAO").isNull()) {
    ui::messageDlg(kAvisoAreaSeparacao, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    PageControl1->setActivePage(TabSheetExp);
    return false;
  }

  // Child rows in progress are stored now; each post writes its row.
  if (Q_NFE_Contingencia->state() == db::DatasetState::Insert &&
      Q_NFE_Contingencia.get() != filhoEmGravacao_) {
    // A contingency row in insertion is posted unless it is the child whose own save started this
    // one.
    Q_NFE_Contingencia->post();
  }
  // pendente skips the child GaranteGravado is saving, whose post is already in progress.
  if (pendente(*Q_ExcecaoPorAgenteVendas)) Q_ExcecaoPorAgenteVendas->post();
  TabSheet7->GravaPendentes();
  if (pendente(*Q_AnaliseCredito)) Q_AnaliseCredito->post();
  TabSheet9->GravaAlcadas();

  // The note typed so far goes with the record (written after the row, in its transaction).
  parameters::ObservacaoBloqueioDevolucao& nota = *lista_.Q_ObservacaoBloqueioDevolucao;
  // The note is posted and put back in edit state, as it was before the post.
  if (nota.state() == db::DatasetState::Edit) {
    nota.post();
    nota.edit();
  }
  return true;
}

// Permission is demanded before any check; ExecutaOnExit runs only after every check passed and
// before Grava writes.
bool TF_ParametrosVendaDetalhe::GravaRegistro() {
  portao_->exigeEscrita();
  if (!VerificaAntesGravar()) return false;
  ExecutaOnExit();
  Grava();
  return true;
}

// A child in edit or insert, other than the one being saved through GaranteGravado.
bool TF_ParametrosVendaDetalhe::pendente(const db::Dataset& filho) const {
  return &filho != filhoEmGravacao_ && editando(filho);
}

// Saves the main record when it is new, or also when merely edited if tambemEditado, so a child
// row can reference it. A stored record not in progress returns true at once. For example, a grid
// inserting into Q_NFE_Contingencia on a new record calls this with that dataset: the record is
// saved, that row is not posted by VerificaAntesGravar, and it is not reopened afterwards.
bool TF_ParametrosVendaDetalhe::GaranteGravado(bool tambemEditado,
                                               const db::Dataset* filhoEmGravacao) {
  db::Dataset& registro = tabela();
  const db::DatasetState estado = registro.state();
  if (estado != db::DatasetState::Insert && !(tambemEditado && estado == db::DatasetState::Edit)) {
    return true;
  }
  // The previous saving child is restored by Restaura's destructor, on a refused save or an
  // exception as well as on success.
  const db::Dataset* anterior = filhoEmGravacao_;
  filhoEmGravacao_ = filhoEmGravacao;
  struct Restaura {
    const db::Dataset*& alvo;
    const db::Dataset* valor;
    ~Restaura() { alvo = valor; }
  } restaura{filhoEmGravacao_, anterior};
  // A refused check leaves the record in its state and returns false; Altera follows only a
  // completed save.
  if (!GravaRegistro()) return false;
  Altera();
  // A stored record keeps its company: the children now belong to it.
  DBLookupComboBox1->setEnabled(false);
  DBLookupComboBox1->setColor(ui::Color::ButtonFace);
  for (ChildDataset* filho :
       {Q_AnaliseCredito.get(), Q_PermissoesControleVida.get(), Q_Permissao_Agente.get(),
        Q_Certificado_Inspecao.get(), Q_NFE_Contingencia.get(), Q_Autorizacao_Download_XML.get(),
        QParametroUsuarioCobranca.get(), Q_ExcecaoPorAgenteVendas.get(),
        Q_CancelamentoRomaneio.get(), Q_RemocaoPedido.get(), Q_ExcecoesUsuarioPedidos.get(),
        Q_ExcecoesUsuarioDataEntrega.get(), Q_UsuarioFormaExpedicao.get()}) {
    // Reopening picks up the stored company; the saving child and children with rows in progress
    // are left open as they are. Q_ExcecoesExpedicao is not in this list.
    if (filho != filhoEmGravacao && !editando(*filho)) filho->reabre();
  }
  return true;
}

void TF_ParametrosVendaDetalhe::B_GravaClick(ui::Component&) {
  // Closes only after a successful save; a refused check keeps the editor open.
  if (GravaRegistro()) close();
}

void TF_ParametrosVendaDetalhe::B_NovoClick(ui::Component&) {
  // The whole save, with the editor's checks, before the next record starts.
  if (!GravaRegistro()) return;
  Novo();
  {
    // The show rules for the new record run as record changes, not user edits.
    ui::CauseScope peloRegistro(ui::Cause::Record);
    if (onShow) onShow(*this);
    TabSheet24->TravaCodigosCancelamento();
    TabSheetExp->HabilitaDesabilitaSubNiveisExpedicao();
  }
  // Written after the cause scope has closed.
  tabela().fieldByName("RECOLHIMENTO_FUNDEINFRA").setValue(Value("A"));
}

// ---- close ----------------------------------------------------------------------------------

void TF_ParametrosVendaDetalhe::FormCloseQuery(ui::Component&, bool& canClose) {
  // Only after a completed show; a blocking label warning keeps the editor open.
  if (MainTable && AvisaLayoutEtiquetaCliente()) canClose = false;
}

// Handles the case where only the return note changed, which the framework's close would not ask
// about; otherwise defers to the framework and then finishes the credit analysis grid and the
// note.
void TF_ParametrosVendaDetalhe::FormClose(ui::Component& sender, ui::CloseAction& action) {
  parameters::ObservacaoBloqueioDevolucao& nota = *lista_.Q_ObservacaoBloqueioDevolucao;
  bool somenteNota = false;
  // NO_Update skips every change check, so the framework's close runs directly.
  if (MainTable && !NO_Update) {
    if (editando(*MainTable)) ExecutaOnExit();
    // Only cached updates are counted as a record change, pending ones or a modified record.
    const bool registroAlterado = MainTable->cachedUpdates() &&
                                  (MainTable->updatesPending() || RegistroModificado(MainTable));
    somenteNota = !registroAlterado && nota.alterada();
  }
  if (somenteNota) {
    // The framework asks for the record alone: a changed note is asked for the same way.
    const ui::CloseAction closing = action;
    action = ui::CloseAction::None;
    // Yes saves and closes, No closes without saving, and any other answer keeps the editor open
    // with action None.
    switch (ui::messageDlg(kPerguntaGravar, ui::MessageIcon::Confirmation,
                           ui::MessageButtons::yesNoCancel())) {
      case ui::ModalResult::Yes:
        Grava();
        break;
      case ui::ModalResult::No:
        break;
      default:
        return;
    }
    action = closing;
  } else {
    framework::TCF_DetailGridXE::FormClose(sender, action);
    // The framework kept the editor open, so children and the note stay as they are.
    if (action == ui::CloseAction::None) return;
  }
  if (editando(*Q_AnaliseCredito)) {
    // Without update permission the row in progress goes unwritten; closing goes on.
    if (portao_->permiteEscrita()) {
      Q_AnaliseCredito->post();
    } else {
      Q_AnaliseCredito->cancel();
    }
  }
  Q_AnaliseCredito->close();
  // A note still changed here was not saved: it is dropped with the dataset.
  nota.close();
}

// ---- controls -------------------------------------------------------------------------------

void TF_ParametrosVendaDetalhe::PageControl1Change(ui::Component&) {
  // The invoicing tab's lists are closed on every change of page and reopened only while that tab
  // is shown.
  TabSheet5->FechaListasGrade();
  if (PageControl1->activePage() == TabSheet5) TabSheet5->AbreListasGrade();
  if (PageControl1->activePage() == TabSheetExp) TabSheetExp->ExpandeGrade();
  if (PageControl1->activePage() == TabSheet7) TabSheet7->TabSheet7Show();
  // The gate is applied again, since the tab rules above may enable controls.
  portao_->aplica();
}

void TF_ParametrosVendaDetalhe::PreencheEmpresaNova() {
  // The selector writes only companies it lists: a session company the user may not see would
  // store a record that never shows in the list.
  Q_Empresa->open();
  // If the session company is not listed, the selector stays empty and VerificaEmpresaNova refuses
  // the save until one is chosen.
  if (Q_Empresa->locate("CODIGO_EMPRESA", EmpresaAtual())) {
    DBLookupComboBox1->setKeyValue(Q_Empresa->fieldByName("CODIGO_EMPRESA").value());
  }
}

bool TF_ParametrosVendaDetalhe::VerificaEmpresaNova() {
  const Value empresa = tabela().fieldByName("CODIGO_EMPRESA").value();
  auto recusa = [this](const std::string& aviso) {
    ui::messageDlg(aviso, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    if (DBLookupComboBox1->canFocus()) setActiveControl(DBLookupComboBox1);
    return false;
  };
  // Refuses a Null company, an unopened list, or a company the list does not hold.
  if (empresa.isNull() || !Q_Empresa->active() || !Q_Empresa->locate("CODIGO_EMPRESA", empresa)) {
    return recusa(kAvisoInformeEmpresa);
  }
  // Asked before the engine, whose key is the last guard, so that the user reads which company.
  if (!BuscaCampo("korva_ven.parametros", "CODIGO_EMPRESA", "CODIGO_EMPRESA", "", empresa)
           .isNull()) {
    return recusa("Já existem parâmetros cadastrados para a Empresa " +
                  Q_Empresa->fieldByName("RAZAO_SOCIAL").asText() + ".");
  }
  return true;
}

void TF_ParametrosVendaDetalhe::DBLookupComboBox1CloseUp(ui::Component&) {
  db::Dataset& registro = tabela();
  // Ignored when the record is not being edited or the list is closed, and when the chosen key is
  // not in the list.
  if (!editando(registro) || !Q_Empresa->active()) return;
  if (!Q_Empresa->locate("CODIGO_EMPRESA", DBLookupComboBox1->keyValue())) return;
  const Value empresa = Q_Empresa->fieldByName("CODIGO_EMPRESA").value();
  // Written only when different, so reopening the list on the same company changes nothing.
  if (registro.fieldByName("CODIGO_EMPRESA").value() != empresa) {
    registro.fieldByName("CODIGO_EMPRESA").setValue(empresa);
  }
  // The dispatch summaries are of the chosen company, not of the one preset on show.
  TabSheetExp->LeResumos();
}

}  // namespace korva::editor
