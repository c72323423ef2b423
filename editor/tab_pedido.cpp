/*
 * Builds the Pedido tab of the sales-parameters editor. It creates a panel of radio groups, check
 * boxes and a code field, then a page control with ten sub-pages, each filled by the constructor
 * or by a crias helper. Most controls are bound to the editor's record through registro().
 * DependentControls objects tie groups of controls to one check box through follow, and the rule
 * methods at the end re-apply each group with that box's current state. Three child datasets owned
 * by the editor are shown in grids and edited through ChildGrid, InPlaceGrid or DetailDialogGrid,
 * with dataset hooks that validate rows and refresh button states.
 */
#include "editor/tab_pedido.h"

#include <cmath>

#include "editor/data_entrega.h"
#include "editor/detalhe_excecoes_horario.h"
#include "editor/parametros_venda_detalhe.h"
#include "parameters/horas.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// Shared by the three auto-text fields (SMS, campaign e-mail and price release); each API field
// passes its own message instead.
constexpr const char* kAutoTextoNaoLocalizado = "Auto Texto não localizado. Por favor verifique.";

// Search list for the API fields. It has no WHERE clause, so every integration API is offered,
// ordered by name; the quoted aliases name the two result columns.
std::string apiSql() {
  return "SELECT I.ID_INTEGRACAO_API \"Código\", I.NOME \"Descrição\"\n"
         "  FROM KORVA_MAT.INTEGRACAO_API I\n"
         " ORDER BY I.NOME";
}

// Search list for the auto-text fields. The WHERE clause is the same condition autoTextoOuApi puts
// in lookupCondition, so a code typed by hand is accepted only if it could also have been picked
// from this list.
std::string autoTextoSql() {
  return "SELECT AT.ID_AUTO_TEXTO \"Código\", AT.NOME \"Nome\"\n"
         "  FROM KORVA.AUTO_TEXTO AT\n"
         " WHERE AT.ID_PROCESSO_NOTIFICACAO = 7\n"
         " ORDER BY AT.NOME";
}

// The auto-text/API kind: searched only while its button is enabled (F3 clicks it all the
// same); an empty code clears the description without a query; a code not found shows the
// field's warning, clears the description and ends the action.
CodeFieldDefinition autoTextoOuApi(std::string caption, std::string codigo, std::string descricao,
                                   std::string edit, std::string botao, bool autoTexto,
                                   std::string mensagem) {
  // The autoTexto flag picks every kind-specific member at once: the search function (passed as a
  // function, not its text), the lookup table, key and condition. Only the code and description
  // columns, the control names and the message vary per call.
  return {.caption = std::move(caption),
          .codeColumn = std::move(codigo),
          .descriptionColumn = std::move(descricao),
          .editName = std::move(edit),
          .buttonName = std::move(botao),
          .searchSql = autoTexto ? autoTextoSql : apiSql,
          .searchOnlyWhileEnabled = true,
          .lookupTable = autoTexto ? "KORVA.AUTO_TEXTO" : "KORVA_MAT.INTEGRACAO_API",
          .lookupColumn = "NOME",
          .lookupKey = autoTexto ? "ID_AUTO_TEXTO" : "ID_INTEGRACAO_API",
          .lookupCondition = autoTexto ? "ID_PROCESSO_NOTIFICACAO = 7" : "",
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = std::move(mensagem)}};
}

// True while the dataset is in Edit or Insert. chkTabelaPrecoDescentralizadaClick uses it to skip
// the consistency check when the record is only being browsed.
bool editando(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

}  // namespace

// criaPainel runs before the page control is created, so the panel is this tab's first child.
// Every control is created with the editor as first argument and a name, and only raw pointers are
// kept in members; the helper objects held in unique_ptr members are owned by this tab.
TabPedido::TabPedido(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet7", "Pedido") {
  criaPainel();

  pgPedidos = &ui::create<ui::PageControl>(&editor, "pgPedidos");
  pgPedidos->setParent(this);
  pgPedidos->setLayout({.stretch = true});
  auto pagina = [&](ui::PageControl* pai, const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(pai);
    return &page;
  };
  tabPedidoWeb = pagina(pgPedidos, "tabPedidoWeb", "Pedido WEB");
  tabTabelaPreco = pagina(pgPedidos, "tabTabelaPreco", "Tabela de Preço");
  tabCustoProduto = pagina(pgPedidos, "tabCustoProduto", "Custo Produto");
  tabSintegra = pagina(pgPedidos, "tabSintegra", "Sintegra");
  tabCancelamentoPedido = pagina(pgPedidos, "tabCancelamentoPedido", "Cancelamento Pedido");
  tabDataEntrega = pagina(pgPedidos, "tabDataEntrega", "Data Entrega");
  tabCampanhaVenda = pagina(pgPedidos, "tabCampanhaVenda", "Campanha Venda");
  tabHorarioDigitacao = pagina(pgPedidos, "tabHorarioDigitacao", "Horário Digitação");
  tabFechamentoPedido = pagina(pgPedidos, "tabFechamentoPedido", "Fechamento Pedido");
  tabFormaExpedicao = pagina(pgPedidos, "tabFormaExpedicao", "Forma Expedição");

  // Creates a check box on the given parent, bound to the record column named by coluna. The
  // returned pointer is kept only where a later step needs the box.
  auto caixa = [&](ui::Control* pai, const char* name, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(pai);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };

  // ---- Pedido WEB
  caixa(tabPedidoWeb, "chkClientesBloqueadosPedidoWeb", "Exibir Clientes Bloqueados no Pedido Web",
        "CLIENTES_BLOQUEADOS_PEDIDOWEB");
  caixa(tabPedidoWeb, "chkOcultaValorFaturamentoWeb", "Ocultar Valor de Faturamento nos Relatórios",
        "OCULTA_VALOR_FATURAMENTO_WEB");
  caixa(tabPedidoWeb, "chkVisualizaPopupItens", "Visualizar tela popup na inclusão dos itens",
        "VISUALIZA_POPUP_ITENS");
  caixa(tabPedidoWeb, "chkBloqAlteracaoUndPedidoWeb", "Bloquear Alteração do Tipo de Unidade",
        "BLOQ_ALTERACAO_UND_PEDIDOWEB");
  caixa(tabPedidoWeb, "chkValidaLinhaProdPedidoWeb",
        "Validar Linha de Produto das preferências do Agente", "VALIDA_LINHA_PROD_PEDIDO_WEB");

  // ---- Tabela de Preço
  pgTabelaPreco = &ui::create<ui::PageControl>(&editor, "pgTabelaPreco");
  pgTabelaPreco->setParent(tabTabelaPreco);
  pgTabelaPreco->setLayout({.stretch = true});
  tabTabelaPrecoGeral = pagina(pgTabelaPreco, "tabTabelaPrecoGeral", "Geral");
  tabAtualizacaoTabelaFilha =
      pagina(pgTabelaPreco, "tabAtualizacaoTabelaFilha", "Atualização Tabela Filha");
  chkTabelaPrecoDescentralizada =
      caixa(tabTabelaPrecoGeral, "chkTabelaPrecoDescentralizada",
            "Filtrar Tabelas de Preço por Empresa", "TABELA_PRECO_DESCENTRALIZADA");
  // This is the only box in this constructor with a click handler. The handler may throw Abort to
  // refuse the change.
  chkTabelaPrecoDescentralizada->onClick = [this](ui::Component&) {
    chkTabelaPrecoDescentralizadaClick();
  };
  caixa(tabTabelaPrecoGeral, "chkGravaPrecoLiberadoTabela",
        "Considerar Preço Liberado como Valor de Tabela", "GRAVA_PRECO_LIBERADO_TABELA");
  caixa(tabTabelaPrecoGeral, "chkRelacionarEstoqueTabela", "Relacionar Coluna Estoque Comercial",
        "RELACIONAR_ESTOQUE_TABELA");
  caixa(tabTabelaPrecoGeral, "chkLiberarPrecoAcordoQtdeNeg",
        "Liberar Preço de Acordo com a Quantidade Negociada (Não se Aplica a Redes)",
        "LIBERAR_PRECO_ACORDO_QTDE_NEG");
  caixa(tabTabelaPrecoGeral, "chkUtilizaWorkflowTabelaPreco",
        "Utiliza Workflow para Aprovação de Tabela de Preços", "UTILIZA_WORKFLOW_TABELA_PRECO");
  caixa(tabTabelaPrecoGeral, "chkItemPedidoAbaixoTabela",
        "Permite incluir Item de Pedido com Preço menor que o Valor Mínimo (Para posterior "
        "Aprovação)",
        "ITEM_PEDIDO_ABAIXO_TABELA");
  // The five boxes below are placed in this group instead of directly on the page.
  auto& propaga = ui::create<ui::GroupBox>(&editor, "grbPropagaTabelaFilha");
  propaga.setCaption("Propagar a atualização dos campos selecionados abaixo nas tabelas filhas:");
  propaga.setParent(tabAtualizacaoTabelaFilha);
  caixa(&propaga, "chkPermiteDesconto", "Permite Desconto", "PERMITE_DESCONTO");
  caixa(&propaga, "chkVendaLiberada", "Venda Liberada", "VENDA_LIBERADA");
  caixa(&propaga, "chkPermiteAlterarPrecoVenda", "Permite Alterar Preço na Venda",
        "PERMITE_ALTERAR_PRECO_VENDA");
  caixa(&propaga, "chkSobConsulta", "Sob Consulta", "SOBCONSULTA");
  caixa(&propaga, "chkFormaApuracaoVolumeVendido", "Forma Apuração Volume Vendido",
        "FORMA_APURACAO_VOLUME_VENDIDO");
  caixa(tabAtualizacaoTabelaFilha, "chkInsereProdutoBase",
        "Inserir produtos que existem na tabela Base e que não existem nas tabelas atualizadas",
        "INSERE_PRODUTO_BASE");
  caixa(tabAtualizacaoTabelaFilha, "chkExcluiProdutoBase",
        "Excluir produtos nas tabelas atualizadas que não existem na tabela Base",
        "EXCLUI_PRODUTO_BASE");

  // ---- Custo Produto
  IndiceTaxa = std::make_unique<CodeField>(
      *tabCustoProduto, registro(),
      CodeFieldDefinition{
          .caption = "Índice Taxa Financeira",
          .codeColumn = "CODIGO_INDICE_TAXA_CUSTO",
          .descriptionColumn = "DESCRICAO_INDICE_TAXA_CUSTO",
          .editName = "DBEdit20",
          .buttonName = "b_indice_taxa",
          .searchSql =
              [] {
                return "SELECT codigo_indice \"Código\", descricao \"Descrição\"\n"
                       "  FROM korva_fin.indice";
              },
          .defaultField = 1,
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIN.INDICE",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_INDICE",
          .emptyCode = EmptyCode::Keep,
      });

  // ---- Sintegra
  caixa(tabSintegra, "chkConsultaSintegra", "Realiza Consulta de Clientes Normais",
        "CONSULTA_SINTEGRA");
  caixa(tabSintegra, "chkConsultaSintegraMarchant", "Realiza Consulta de Clientes Marchant",
        "CONSULTA_SINTEGRA_MARCHANT");

  // The remaining sub-pages are built in page order. DataEntrega receives the editor and its own
  // page and owns everything placed on that page; its rules are reached only through the
  // delegating methods at the end.
  criaCancelamento();
  dataEntrega = std::make_unique<DataEntrega>(editor, *tabDataEntrega);
  criaCampanha();
  criaHorarioDigitacao();
  criaFechamento();
  criaFormaExpedicao();
}

// Defined here, after the headers of the owned helper types are included, so the unique_ptr
// members are destroyed where those types are complete.
TabPedido::~TabPedido() = default;

void TabPedido::criaPainel() {
  TF_ParametrosVendaDetalhe& e = editor();
  pnlPedido = &ui::create<ui::Panel>(&e, "pnlPedido");
  pnlPedido->setParent(this);
  // Items and values are parallel lists: the item at index i writes the value at the same index.
  // For example, picking "Equipe de Venda" in cxRgFiltroPedido stores "E" in
  // FILTRO_DIGITACAO_PEDIDO.
  auto grupo = [&](const char* name, const char* caption, int colunas,
                   std::vector<std::string> itens, std::vector<std::string> valores,
                   const char* coluna) {
    auto& g = ui::create<ui::DBRadioGroup>(&e, name);
    g.setCaption(caption);
    g.setParent(pnlPedido);
    g.setColumns(colunas);
    g.setItems(std::move(itens));
    g.setValues(std::move(valores));
    g.setDataSource(&registro());
    g.setDataField(coluna);
    return &g;
  };
  rgModoEstoqueComercial =
      grupo("rgModoEstoqueComercial", "Validação Estoque Comercial", 5,
            {"Desativado", "Travar no Pedido", "Submeter Aprovação", "Utilizar Liberação"},
            {"0", "1", "2", "3"}, "MODO_ESTOQUE_COMERCIAL");
  cxRgFiltroPedido =
      grupo("cxRgFiltroPedido", "Filtrar Digitação de Pedidos por", 2,
            {"Região de Venda", "Equipe de Venda"}, {"R", "E"}, "FILTRO_DIGITACAO_PEDIDO");
  cxRgFiltroCategoriaPed = grupo("cxRgFiltroCategoriaPed", "Filtrar Categoria de Venda por", 4,
                                 {"Agente", "Cliente", "Ambas", "Prevalece a do Cliente"},
                                 {"0", "1", "2", "3"}, "FILTRO_CATEGORIA_PEDIDO");
  rgTipoNomeCliente = grupo("rgTipoNomeCliente", "Nome do cliente por", 2,
                            {"Razão Social", "Nome Fantasia"}, {"R", "F"}, "TIPO_NOME_CLIENTE");
  rgModeloImpressaoPedido =
      grupo("rgModeloImpressaoPedido", "Modelo Impressão (Desktop)", 2,
            {"Modelo \"A\"", "Modelo \" B \""}, {"A", "B"}, "MODELO_IMPRESSAO_PEDIDO");

  auto caixa = [&](const char* name, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&e, name);
    box.setCaption(caption);
    box.setParent(pnlPedido);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  caixa("chkPercentualFretePedido", "Informar Percentual Frete no Pedido",
        "PERCENTUAL_FRETE_PEDIDO");
  caixa("chkHabilitaCriterioFaturamento",
        "Habilitar Critérios de Faturamento na Digitação do Pedido",
        "HABILITA_CRITERIO_FATURAMENTO");
  caixa("chkValidarGrupoIcmsPedido", "Validar Grupo de ICMS no pedido",
        "VALIDAR_GRUPO_ICMS_PEDIDO");
  caixa("chkUtilizaLimiteCreditoRpl",
        "Utilizar Limite de Crédito do Cliente Centralizado na Matriz (Utiliza Replicação de "
        "Dados)",
        "UTILIZA_LIMITE_CREDITO_RPL");
  caixa("chkValidarTipoFreteRomaneio", "Validar Tipo Frete ao Gerar Romaneio",
        "VALIDAR_TIPO_FRETE_ROMANEIO");
  caixa("chkValidaClienteDevRomaneio", "Validar Cliente Inadimplente na Montagem de Romaneio",
        "VALIDA_CLIENTE_DEV_ROMANEIO");
  caixa("chkCorteAutomaticoPedido", "Utiliza Corte Automático de Pedidos",
        "CORTE_AUTOMATICO_PEDIDO");
  caixa("chkEmitirAlertaPedidoPendente",
        "Emitir Alerta de Pedidos \"Pendentes\" digitados nos dias Anteriores",
        "EMITIR_ALERTA_PEDIDO_PENDENTE");
  caixa("chkEmitirAlertPedidoDtFutura",
        "Emitir Alerta de Pedidos Digitados com Data de Entrega Futura",
        "EMITIR_ALERT_PEDIDO_DT_FUTURA");
  caixa("chkPedExibirObsCorpo", "Exibir o Campo \"Observação do Corpo da Nota\"",
        "PED_EXIBIR_OBS_CORPO");
  // Kept as a member because especieCobranca_ follows this box.
  chkEspecieCobranca =
      caixa("chkEspecieCobranca", "Buscar Espécie de Cobrança da Última Venda Faturada",
            "BUSCA_ESPECIE_COBRANCA_VENDA");

  // Uses CodeKey::Text, unlike the index field, so the code is handled as text. An empty code
  // keeps the current description.
  EspecieCobranca = std::make_unique<CodeField>(
      *pnlPedido, registro(),
      CodeFieldDefinition{
          .caption = "Espécie Cobrança Padrão",
          .codeColumn = "ID_ESPECIE_COBRANCA_PADRAO",
          .descriptionColumn = "DESC_ESPECIE_COBRANCA_PADRAO",
          .editName = "edt_EspecieCobranca",
          .buttonName = "B_EspecieCobranca",
          .key = CodeKey::Text,
          .searchSql =
              [] {
                return "SELECT ID_ESPECIE_COBRANCA \"Espécie Cobrança\", descricao "
                       "\"Descrição\"\n"
                       "  FROM KORVA_FIN.ESPECIE_COBRANCA";
              },
          .defaultField = 1,
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIN.ESPECIE_COBRANCA",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "ID_ESPECIE_COBRANCA",
          .emptyCode = EmptyCode::Keep,
      });
  // Groups the label, edit and button of the default collection-type field so they follow
  // chkEspecieCobranca as one unit.
  especieCobranca_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&EspecieCobranca->label, &EspecieCobranca->edit, &EspecieCobranca->button}});
  especieCobranca_->follow(*chkEspecieCobranca);
  // Off until a record says otherwise.
  especieCobranca_->apply(false);
}

void TabPedido::criaCancelamento() {
  TF_ParametrosVendaDetalhe& e = editor();
  // This box gates every cancellation control built below through cancelamento_.
  chkCancelarAutPedidos = &ui::create<ui::DBCheckBox>(&e, "chkCancelarAutPedidos");
  chkCancelarAutPedidos->setCaption("Cancelar Automaticamente Pedidos não Adicionados em Romaneio");
  chkCancelarAutPedidos->setParent(tabCancelamentoPedido);
  chkCancelarAutPedidos->setDataSource(&registro());
  chkCancelarAutPedidos->setDataField("CANCELAR_AUT_PEDIDOS");

  // Builds one row that reads "Após [n] Dias da Data de Entrega/Emissão": the leading label, a
  // 5-character edit and a trailing label, with sameLine keeping all three on one line.
  ui::FieldRow dias(*tabCancelamentoPedido, "Após", "lblAposCancelamento");
  edtDiasCancelamentoPedido =
      &dias.add<ui::DBEdit>("edtDiasCancelamentoPedido", {.sameLine = true, .widthChars = 5});
  edtDiasCancelamentoPedido->setDataSource(&registro());
  edtDiasCancelamentoPedido->setDataField("DIAS_CANCELAMENTO_PEDIDO");
  lblDiasCancelamento = &dias.add<ui::Label>("lblDiasCancelamento", {.sameLine = true});
  lblDiasCancelamento->setCaption("Dias da Data de Entrega/Emissão");
  lblDiasCancelamento->setHint(
      "Se data entrega informada no pedido o período será verificado pela data entrega, senão "
      "pela data emissão");

  // This hour field sets both a text column and an hour column. The hour fields on the order-entry
  // page set only hourColumn.
  HorarioCancelamento = std::make_unique<HourField>(
      *tabCancelamentoPedido, registro(),
      HourFieldDefinition{.caption = "Horário da Execução",
                          .labelName = "lblHorarioCancelamentoPedido",
                          .editName = "edtHorarioCancelamentoPedido",
                          .textColumn = "DESC_HR_EXECUCAO_CANCEL_PED",
                          .hourColumn = "HR_EXECUCAO_JOB_CANCEL_PEDIDO"});

  grbExcecaoAgente = &ui::create<ui::GroupBox>(&e, "grbExcecaoAgente");
  grbExcecaoAgente->setCaption("Exceção por Agente de Venda");
  grbExcecaoAgente->setParent(tabCancelamentoPedido);
  grbExcecaoAgente->setLayout({.stretch = true});
  // Wraps the editor's agent-exception dataset for the grid. Code and name columns are read-only,
  // so only DIAS_CANCELAMENTO can be typed in the grid; diasExcecaoAgente_ handles that in-place
  // editing.
  DS_ExcecaoPorAgenteVendas = std::make_unique<db::DataSource>(e.Q_ExcecaoPorAgenteVendas.get());
  grdExcecaoAgente = &ui::create<ui::DBGrid>(&e, "grdExcecaoAgente");
  grdExcecaoAgente->setParent(grbExcecaoAgente);
  grdExcecaoAgente->setDataSource(DS_ExcecaoPorAgenteVendas.get());
  grdExcecaoAgente->setColumns(
      {{.fieldName = "CODIGO_REPRESENTANTE", .title = "Código", .widthChars = 8, .readOnly = true},
       {.fieldName = "NOME_FANTASIA", .title = "Razão Social", .widthChars = 40, .readOnly = true},
       {.fieldName = "DIAS_CANCELAMENTO", .title = "Dias Cancelamento", .widthChars = 10}});
  btnAdicionarExcecaoAgente = &ui::create<ui::SpeedButton>(&e, "btnAdicionarExcecaoAgente");
  btnAdicionarExcecaoAgente->setCaption("Adiciona");
  btnAdicionarExcecaoAgente->setParent(grbExcecaoAgente);
  btnExcluirExcecaoAgente = &ui::create<ui::SpeedButton>(&e, "btnExcluirExcecaoAgente");
  btnExcluirExcecaoAgente->setCaption("Exclui");
  btnExcluirExcecaoAgente->setParent(grbExcecaoAgente);
  btnExcluirExcecaoAgente->setLayout({.sameLine = true});
  // Registers the grid with the editor's portao as a child grid and the two buttons as write
  // controls.
  e.portao().registraGradeFilha(*grdExcecaoAgente);
  e.portao().registraEscrita(*btnAdicionarExcecaoAgente);
  e.portao().registraEscrita(*btnExcluirExcecaoAgente);

  ChildDataset& excecoes = *e.Q_ExcecaoPorAgenteVendas;
  GradeEscolha grade;
  // Only agents without an exception of this company are offered.
  grade.adiciona.sql = {
      "SELECT R.CODIGO_REPRESENTANTE \"Código\", R.NOME_FANTASIA \"Nome\"",
      "  FROM korva_fin.representante R",
      " INNER JOIN korva_ven.v_entidade E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
      " WHERE NOT EXISTS (SELECT 1 FROM korva_ven.parametros_excecao_agente_can X",
      "                    WHERE X.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE",
      "                      AND X.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
      " ORDER BY R.CODIGO_REPRESENTANTE"};
  // Read on each search, so :CODIGO_EMPRESA takes the company of the current record at that
  // moment, not the one at construction. The captured reference is to the editor's dataset, not to
  // a local.
  grade.adiciona.valores = [&excecoes] {
    return db::BoundValues{{"CODIGO_EMPRESA", excecoes.empresa()}};
  };
  grade.adiciona.resultField = 1;
  grade.adiciona.defaultField = 2;
  grade.adiciona.defaultOperator = 1;
  grade.adiciona.coluna = "CODIGO_REPRESENTANTE";
  // After an agent is chosen, fills the read-only name column by looking up NOME_FANTASIA for the
  // chosen code, so the new row shows a name without reopening the dataset.
  grade.adiciona.preenche = [](ChildDataset& dataset, const Value& escolhido) {
    dataset.fieldByName("NOME_FANTASIA")
        .setValue(BuscaCampo("KORVA_FIN.REPRESENTANTE", "NOME_FANTASIA", "CODIGO_REPRESENTANTE", "",
                             escolhido));
  };
  grade.exclui.pergunta = "Deseja excluir registro?";
  grade.exclui.icone = ui::MessageIcon::Confirmation;
  // Add and Exclude for the exceptions go through this ChildGrid. Exclude first asks the
  // confirmation question set above, and botoes wires both buttons to it.
  excecaoAgente_ = std::make_unique<ChildGrid>(excecoes, e, std::move(grade), e.Garante());
  excecaoAgente_->botoes(*btnAdicionarExcecaoAgente, *btnExcluirExcecaoAgente);
  diasExcecaoAgente_ = std::make_unique<InPlaceGrid>(excecoes, *grdExcecaoAgente, e.Garante());

  // The group box, grid and both buttons are included, so when the box is off the whole exception
  // area follows it, not only the day count and hour.
  cancelamento_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {edtDiasCancelamentoPedido, &HorarioCancelamento->edit, grbExcecaoAgente,
                   grdExcecaoAgente, btnAdicionarExcecaoAgente, btnExcluirExcecaoAgente}});
  cancelamento_->follow(*chkCancelarAutPedidos);
}

// Creates four code fields: two API fields and two auto-text fields, alternating, all built by
// autoTextoOuApi so they share its search and refusal rules.
void TabPedido::criaCampanha() {
  APIIntegracaoSMS = std::make_unique<CodeField>(
      *tabCampanhaVenda, registro(),
      autoTextoOuApi("API SMS", "ID_API_INTEGRACAO_SMS", "NOME_API_INTEGRACAO_SMS",
                     "edtAPIIntegracaoSMS", "btnAPIIntegracaoSMS", false,
                     "API SMS não localizada. Por favor verifique."));
  AutoTextoSMS = std::make_unique<CodeField>(
      *tabCampanhaVenda, registro(),
      autoTextoOuApi("Auto Texto SMS", "ID_AUTO_TEXTO_SMS", "NOME_AUTO_TEXTO_SMS",
                     "edtAutoTextoSMS", "btnAutoTextoSMS", true, kAutoTextoNaoLocalizado));
  APIIntegracaoLinkCurto = std::make_unique<CodeField>(
      *tabCampanhaVenda, registro(),
      autoTextoOuApi("API Encurtador de Link", "ID_API_INTEGRACAO_LINK_CURTO",
                     "NOME_API_INTEGRACAO_LINK_CURTO", "edtAPIIntegracaoLinkCurto",
                     "btnAPIIntegracaoLinkCurto", false,
                     "API Encurtador de Link não localizada. Por favor verifique."));
  // A plain bound edit, not a code field: the base link is free text up to the 60-character
  // display width.
  ui::FieldRow link(*tabCampanhaVenda, "Link Base Campanha Venda", "lblLinkBaseCampanhaVenda");
  edtLinkBaseCampanhaVenda = &link.add<ui::DBEdit>("edtLinkBaseCampanhaVenda", {.widthChars = 60});
  edtLinkBaseCampanhaVenda->setDataSource(&registro());
  edtLinkBaseCampanhaVenda->setDataField("LINK_BASE_CAMPANHA_VENDA");
  APIIntegracaoLinkCurto->compartilhaCom(*edtLinkBaseCampanhaVenda);
  AutoTextoEmailCampanhaVenda = std::make_unique<CodeField>(
      *tabCampanhaVenda, registro(),
      autoTextoOuApi("Auto Texto E-mail", "ID_AUTO_TEXTO_EMAIL_CAMPANHA",
                     "NOME_AUTO_TEXTO_EMAIL_CAMPANHA", "edtAutoTextoEmailCampanhaVenda",
                     "btnAutoTextoEmailCampanhaVenda", true, kAutoTextoNaoLocalizado));
}

void TabPedido::criaFechamento() {
  TF_ParametrosVendaDetalhe& e = editor();
  ckbUtilizaNotificacaoLiberacaoPreco =
      &ui::create<ui::DBCheckBox>(&e, "ckbUtilizaNotificacaoLiberacaoPreco");
  ckbUtilizaNotificacaoLiberacaoPreco->setCaption(
      "Utiliza notificação de Agente de Vendas na Liberação de Preço Pedido");
  ckbUtilizaNotificacaoLiberacaoPreco->setParent(tabFechamentoPedido);
  ckbUtilizaNotificacaoLiberacaoPreco->setDataSource(&registro());
  ckbUtilizaNotificacaoLiberacaoPreco->setDataField("UTILIZA_NOTIFICACAO_LIB_PRECO");
  AutoTextoLiberacaoPreco = std::make_unique<CodeField>(
      *tabFechamentoPedido, registro(),
      autoTextoOuApi("Auto Texto E-mail", "ID_AUTO_TEXTO_LIBERACAO_PRECO",
                     "DESC_AUTO_TEXTO_LIB_PRECO", "edtAutoTextoLiberacaoPreco",
                     "btnAutoTextoLiberacaoPreco", true, kAutoTextoNaoLocalizado));
  // Unlike the other dependency groups, this one gets Write mode, the record and the two auto-text
  // columns as clearColumns. Only the edit is listed; the search button is handled by the follow
  // callback.
  notificacao_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&AutoTextoLiberacaoPreco->edit},
      .mode = DependentControls::Mode::Write,
      .clearColumns = {"ID_AUTO_TEXTO_LIBERACAO_PRECO", "DESC_AUTO_TEXTO_LIB_PRECO"},
      .record = &registro()});
  // The callback keeps the button's enabled state equal to the box. RegraNotificacaoLiberacaoPreco
  // repeats the same two steps for the shell.
  notificacao_->follow(*ckbUtilizaNotificacaoLiberacaoPreco,
                       [this](bool on) { AutoTextoLiberacaoPreco->button.setEnabled(on); });

  ckbContaCorrenteFlexUtiliza = &ui::create<ui::DBCheckBox>(&e, "ckbContaCorrenteFlexUtiliza");
  ckbContaCorrenteFlexUtiliza->setCaption("Utiliza Conta Corrente Flex");
  ckbContaCorrenteFlexUtiliza->setParent(tabFechamentoPedido);
  ckbContaCorrenteFlexUtiliza->setDataSource(&registro());
  ckbContaCorrenteFlexUtiliza->setDataField("CONTA_CORRENTE_FLEX_UTILIZA");
  ui::FieldRow inicio(*tabFechamentoPedido, "Data Início", "lblContaCorrenteFlexInicio");
  edtContaCorrenteFlexInicio =
      &inicio.add<ui::DBEdit>("edtContaCorrenteFlexInicio", {.widthChars = 10});
  edtContaCorrenteFlexInicio->setDataSource(&registro());
  edtContaCorrenteFlexInicio->setDataField("CONTA_CORRENTE_FLEX_INICIO");
  // The start date has no rule of its own; it only follows ckbContaCorrenteFlexUtiliza.
  contaFlex_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {edtContaCorrenteFlexInicio}});
  contaFlex_->follow(*ckbContaCorrenteFlexUtiliza);
}

void TabPedido::criaFormaExpedicao() {
  TF_ParametrosVendaDetalhe& e = editor();
  dbchk_bloqueia_formaexpedicao = &ui::create<ui::DBCheckBox>(&e, "dbchk_bloqueia_formaexpedicao");
  dbchk_bloqueia_formaexpedicao->setCaption("Bloqueia alteração da Forma Expedição");
  dbchk_bloqueia_formaexpedicao->setParent(tabFormaExpedicao);
  dbchk_bloqueia_formaexpedicao->setDataSource(&registro());
  dbchk_bloqueia_formaexpedicao->setDataField("BLOQUEIA_FORMA_EXPEDICAO");

  grbUsuariosFormaExpedicao = &ui::create<ui::GroupBox>(&e, "grbUsuariosFormaExpedicao");
  grbUsuariosFormaExpedicao->setCaption("Usuários permitidos");
  grbUsuariosFormaExpedicao->setParent(tabFormaExpedicao);
  grbUsuariosFormaExpedicao->setLayout({.stretch = true});
  // The grid is read-only because rows are only added or removed through the buttons, never typed.
  ChildDataset& usuarios = *e.Q_UsuarioFormaExpedicao;
  DS_UsuarioFormaExpedicao = std::make_unique<db::DataSource>(&usuarios);
  grdUsuarioFormaExpedicao = &ui::create<ui::DBGrid>(&e, "grdUsuarioFormaExpedicao");
  grdUsuarioFormaExpedicao->setParent(grbUsuariosFormaExpedicao);
  grdUsuarioFormaExpedicao->setDataSource(DS_UsuarioFormaExpedicao.get());
  grdUsuarioFormaExpedicao->setReadOnly(true);
  grdUsuarioFormaExpedicao->setColumns(
      {{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30, .readOnly = true}});
  btn_adicionarUsuarioExpedicao = &ui::create<ui::SpeedButton>(&e, "btn_adicionarUsuarioExpedicao");
  btn_adicionarUsuarioExpedicao->setCaption("Adiciona");
  btn_adicionarUsuarioExpedicao->setParent(grbUsuariosFormaExpedicao);
  btn_ExcluirUsuarioExpedicao = &ui::create<ui::SpeedButton>(&e, "btn_ExcluirUsuarioExpedicao");
  btn_ExcluirUsuarioExpedicao->setCaption("Exclui");
  btn_ExcluirUsuarioExpedicao->setParent(grbUsuariosFormaExpedicao);
  btn_ExcluirUsuarioExpedicao->setLayout({.sameLine = true});

  // Starts from ListaUsuarios' defaults for this dataset and then replaces the search SQL. The new
  // SQL offers only employees with a non-blank username who are not yet listed for the record's
  // company.
  GradeEscolha grade = ListaUsuarios(usuarios);
  grade.adiciona.sql = {"SELECT F.USERNAME \"Usuário\"",
                        "  FROM KORVA_RH.FUNCIONARIO F",
                        " WHERE TRIM(F.USERNAME) IS NOT NULL",
                        "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.USUARIO_FORMA_EXPEDICAO X",
                        "                    WHERE X.USUARIO = F.USERNAME",
                        "                      AND X.CODIGO_EMPRESA = :CODIGO_EMPRESA)"};
  grade.adiciona.emTransacao = true;
  grade.exclui.pergunta = "Deseja excluir o registro?";
  grade.exclui.icone = ui::MessageIcon::Confirmation;
  usuariosFormaExpedicao_ = std::make_unique<ChildGrid>(usuarios, e, std::move(grade), e.Garante());
  usuariosFormaExpedicao_->botoes(*btn_adicionarUsuarioExpedicao, *btn_ExcluirUsuarioExpedicao);
  e.portao().registraEscrita(*btn_adicionarUsuarioExpedicao);
  e.portao().registraEscrita(*btn_ExcluirUsuarioExpedicao);
  // Refreshes the delete button each time the users dataset opens, because an empty or reopened
  // list changes whether Exclude makes sense.
  usuarios.afterOpen = [this](db::Dataset&) { atualizaExclusaoFormaExpedicao(); };

  // The delete button is in this group, so apply alone would enable it even for an empty list. The
  // callback below ignores the flag and recomputes the button after each change.
  formaExpedicao_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {btn_adicionarUsuarioExpedicao, btn_ExcluirUsuarioExpedicao,
                   grdUsuarioFormaExpedicao}});
  formaExpedicao_->follow(*dbchk_bloqueia_formaexpedicao,
                          [this](bool) { atualizaExclusaoFormaExpedicao(); });
}

// Enables Exclude only when three things hold: the block box is checked, the users dataset is
// open, and it has at least one row. For example, a checked box with an open but empty list leaves
// the button disabled. It is called from afterOpen, the follow callback and RegraFormaExpedicao.
void TabPedido::atualizaExclusaoFormaExpedicao() {
  const ChildDataset& usuarios = *editor().Q_UsuarioFormaExpedicao;
  btn_ExcluirUsuarioExpedicao->setEnabled(dbchk_bloqueia_formaexpedicao->checked() &&
                                          usuarios.active() && !usuarios.isEmpty());
}

void TabPedido::criaHorarioDigitacao() {
  TF_ParametrosVendaDetalhe& e = editor();
  dbchkAtivaHorario = &ui::create<ui::DBCheckBox>(&e, "dbchkAtivaHorario");
  dbchkAtivaHorario->setCaption("Ativar regra de horário para Digitação de Pedidos");
  dbchkAtivaHorario->setParent(tabHorarioDigitacao);
  dbchkAtivaHorario->setDataSource(&registro());
  dbchkAtivaHorario->setDataField("ATIVA_HORARIO_PEDIDOS");
  // Only hourColumn is given, so these fields store just the hour value and no text column.
  HoraInicial = std::make_unique<HourField>(*tabHorarioDigitacao, registro(),
                                            HourFieldDefinition{.caption = "Hora Inicial",
                                                                .labelName = "lblHoraInicial",
                                                                .editName = "edtHoraInicial",
                                                                .hourColumn = "HORA_INICIAL"});
  HoraFinal = std::make_unique<HourField>(*tabHorarioDigitacao, registro(),
                                          HourFieldDefinition{.caption = "Hora Final",
                                                              .labelName = "lblHoraFinal",
                                                              .editName = "edtHoraFinal",
                                                              .hourColumn = "HORA_FINAL"});

  grbExcecoesHorario = &ui::create<ui::GroupBox>(&e, "grbExcecoesHorario");
  grbExcecoesHorario->setCaption("Exceções");
  grbExcecoesHorario->setParent(tabHorarioDigitacao);
  grbExcecoesHorario->setLayout({.stretch = true});
  // Time exceptions are validated per row in beforePost against the on/off state of
  // dbchkAtivaHorario, not against HoraInicial or HoraFinal.
  ChildDataset& excecoes = *e.Q_ExcecoesUsuarioPedidos;
  DS_ExcecoesUsuarioPedidos = std::make_unique<db::DataSource>(&excecoes);
  grdExcecoesHorario = &ui::create<ui::DBGrid>(&e, "grdExcecoesHorario");
  grdExcecoesHorario->setParent(grbExcecoesHorario);
  grdExcecoesHorario->setDataSource(DS_ExcecoesUsuarioPedidos.get());
  grdExcecoesHorario->setReadOnly(true);
  grdExcecoesHorario->setColumns(
      {{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30, .readOnly = true},
       {.fieldName = "DESC_HORARIO_INICIAL", .title = "Hora Inicial", .readOnly = true},
       {.fieldName = "DESC_HORARIO_FINAL", .title = "Hora Final", .readOnly = true}});
  auto botao = [&](const char* name, const char* caption) {
    auto& b = ui::create<ui::SpeedButton>(&e, name);
    b.setCaption(caption);
    b.setParent(grbExcecoesHorario);
    b.setLayout({.sameLine = true});
    return &b;
  };
  btnAdicionarHorarioPedido = botao("btnAdicionarHorarioPedido", "Adiciona");
  btnAtualizaHorarioPedido = botao("btnAtualizaHorarioPedido", "Altera");
  btnExcluirHorarioPedido = botao("btnExcluirHorarioPedido", "Exclui");
  // The exception dialog writes at once.
  for (ui::Control* b :
       {btnAdicionarHorarioPedido, btnAtualizaHorarioPedido, btnExcluirHorarioPedido}) {
    e.portao().registraEscrita(*b);
  }

  // VerificaExcecaoHorario throws Abort on a bad row, and the exception propagates out of this
  // hook.
  excecoes.beforePost = [this](db::Dataset& dataset) { VerificaExcecaoHorario(dataset); };
  // The pointer and the editor reference are captured so the factory can build a fresh exception
  // dialog each time Add or Modify needs one.
  ChildDataset* dataset = &excecoes;
  excecoesHorario_ = std::make_unique<DetailDialogGrid>(
      excecoes,
      [&e, dataset]() -> std::unique_ptr<framework::TCF_DetailGridXE> {
        return std::make_unique<TF_ParametrosVendaDetalheExcecoesHorario>(&e, *dataset);
      },
      e.Garante());
  btnAdicionarHorarioPedido->onClick = [this](ui::Component&) { excecoesHorario_->Adiciona(); };
  btnAtualizaHorarioPedido->onClick = [this](ui::Component&) { excecoesHorario_->Modifica(); };
  btnExcluirHorarioPedido->onClick = [this](ui::Component&) { excecoesHorario_->Exclui(); };

  // Both hour edits, all three buttons and the grid follow the activation box. RegraHorarioPedido
  // re-applies this group for the shell.
  horario_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&HoraInicial->edit, &HoraFinal->edit, btnAdicionarHorarioPedido,
                   btnAtualizaHorarioPedido, btnExcluirHorarioPedido, grdExcecoesHorario}});
  horario_->follow(*dbchkAtivaHorario);
}

// Does nothing while the time rule is off. Each refusal shows its message and then throws, so
// checks run in order and only the first failure is reported: a missing start hour, a missing end
// hour, end before start, or start equal to end.
void TabPedido::VerificaExcecaoHorario(db::Dataset& dataset) {
  if (!dbchkAtivaHorario->checked()) return;
  auto recusa = [](const char* texto, ui::MessageIcon icone) {
    ui::messageDlg(texto, icone, ui::MessageButtons::ok());
    throw Abort();
  };
  const Value inicial = dataset.fieldByName("HORARIO_INICIAL").value();
  const Value final = dataset.fieldByName("HORARIO_FINAL").value();
  if (inicial.isNull()) {
    recusa(
        "Foi ativado a regra de horário para digitação de pedidos, e o Horário Inicial não foi "
        "configurado, por favor verifique!",
        ui::MessageIcon::Warning);
  }
  if (final.isNull()) {
    recusa(
        "Foi ativado a regra de horário para digitação de pedidos, e o Horário Final não foi "
        "configurado, por favor verifique!",
        ui::MessageIcon::Warning);
  }
  // Stored rows carry a date: only the time of day counts.
  auto minutos = [](const Value& v) {
    // A DateTime contributes its day count; any other type is read as a float number of days. The
    // whole days are then dropped: 45000.75 becomes 0.75, the fraction of a day for 18:00, before
    // minutosDaFracao converts it.
    double dias = v.type() == ValueType::DateTime ? v.asDateTime().days : v.asFloat();
    dias -= std::floor(dias);
    return parameters::horas::minutosDaFracao(dias);
  };
  const int ini = minutos(inicial);
  const int fim = minutos(final);
  // Both the end-before-start and equal cases are refused, so a saved exception always starts
  // strictly before it ends within one day. For example, 22:00 to 06:00 is refused.
  if (fim < ini) {
    recusa("Hora inicial não pode ser maior que hora final. Por favor verifique!",
           ui::MessageIcon::Error);
  }
  if (fim == ini) {
    recusa("Horário Inicial e Horário Final não podem ser iguais. Por favor verifique!",
           ui::MessageIcon::Error);
  }
}

// ---- rules the shell runs

void TabPedido::AlinhaValidarDataEntrega() {
  // Delegates to DataEntrega, which owns the delivery-date page's controls.
  dataEntrega->AlinhaAtivar();
}

void TabPedido::chkCancelarAutPedidosClick() {
  // Re-applies the cancellation group with the box's current state, for example after a record
  // loads.
  cancelamento_->apply(chkCancelarAutPedidos->checked());
}

void TabPedido::RegraDataEntrega() {
  dataEntrega->RegraDataEntrega();
}

void TabPedido::SelecionaPedidoWeb() {
  // Brings the Pedido WEB sub-page to the front of pgPedidos.
  pgPedidos->setActivePage(tabPedidoWeb);
}

void TabPedido::RegraHorarioPedido() {
  // Re-applies the hour group with the activation box's current state.
  horario_->apply(dbchkAtivaHorario->checked());
}

void TabPedido::RegraNotificacaoLiberacaoPreco() {
  // Does the same as the follow callback: applies the Write-mode group, then sets the search
  // button to the same state.
  const bool on = ckbUtilizaNotificacaoLiberacaoPreco->checked();
  notificacao_->apply(on);
  AutoTextoLiberacaoPreco->button.setEnabled(on);
}

void TabPedido::HabilitaTipoValidacaoData() {
  dataEntrega->HabilitaTipoValidacao();
}

void TabPedido::RegraFormaExpedicao() {
  // The order matters: apply may enable the delete button, so atualizaExclusaoFormaExpedicao must
  // run last to disable it again when the list is empty or closed.
  formaExpedicao_->apply(dbchk_bloqueia_formaexpedicao->checked());
  atualizaExclusaoFormaExpedicao();
}

void TabPedido::TabSheet7Show() {
  // Whenever the tab is shown, both filter radio groups are set back to normal font weight.
  cxRgFiltroPedido->setFontBold(false);
  cxRgFiltroCategoriaPed->setFontBold(false);
}

void TabPedido::GravaPendentes() {
  // Hands pending delivery-date rule changes to DataEntrega to be written.
  dataEntrega->GravaRegraPendente();
}

void TabPedido::chkTabelaPrecoDescentralizadaClick() {
  // The user's click only: loading a record moves the box without asking anything.
  if (!ui::causedByUser() || !chkTabelaPrecoDescentralizada->focused()) return;
  // The check reads the editor's main table, not this tab's own datasets.
  db::Dataset& r = editor().tabela();
  if (!editando(r)) return;
  // Passes the box's new state and the record's company. A found inconsistency throws Abort out of
  // the click handler, refusing the user's change.
  if (editor().ExisteInconsistenciaNumeroTabela(chkTabelaPrecoDescentralizada->checked(),
                                                r.fieldByName("CODIGO_EMPRESA").value())) {
    throw Abort();
  }
}

}  // namespace korva::editor
