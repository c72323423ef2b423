/*
 * Builds the general sales parameters tab and binds each of its controls to the editor's record
 * data source: check boxes, edits, radio groups and code fields that look up a code in another
 * table. The constructor makes every control through small local lambdas that set caption, parent
 * and binding. Code lookups are delegated to CodeField objects, whose definitions carry the search
 * SQL, the lookup table, column and key, and what to do on an empty, unknown or inactive code. The
 * lower page control holds transfer settings, client pre-registration flags and two user
 * permission lists, each built from a child dataset, a data source, a read-only grid and
 * add/remove buttons handled by ChildGrid. DBCHK_LimitarDiasClick re-applies the day-count edit's
 * state from its check box, and AjustaPaginaInferior resets the lower pages and splits their
 * height between the two permission groups.
 */
#include "editor/tab_parametros_gerais.h"

#include <cmath>

#include "editor/parametros_venda_detalhe.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Passed as the entityInactive refusal of the main carrier field, with an error icon and the
// description kept.
constexpr const char* kTransportadoraInativa =
    "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
    "Verificar o Cadastro de Entidades! ";
// Same refusal as above for the transfer carrier, so the user can tell which of the two carriers
// is inactive.
constexpr const char* kTransportadoraTransferenciaInativa =
    "Atenção! Essa Transportadora (Guia Parametros Gerais / Transferencia) encontra-se inativada "
    "no Sistema. Verificar o Cadastro de Entidades! ";
// Refusal for an unknown warehouse code; with clearCode set, the typed code is cleared after the
// message.
constexpr const char* kAlmoxarifadoInexistente =
    "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";

// Both carriers of the tab: the same search and read, each with its own message.
CodeFieldDefinition transportadora(const char* caption, const char* codigo, const char* descricao,
                                   const char* rotulo, const char* edit, const char* botao,
                                   const char* texto, const char* inativa) {
  // Only the captions, column names, control names and inactive message differ between the two
  // carriers. The inner join with v_entidade limits the search to carriers that have an entity
  // row. The lookup reads Razao_social by Sequencial_Transportadora and checks ID_ENTIDADE to
  // decide whether the carrier's entity is inactive.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .labelName = rotulo,
          .editName = edit,
          .buttonName = botao,
          .descriptionName = texto,
          .searchSql =
              [] {
                // The quoted aliases name the two result columns of the search.
                return "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL "
                       "\"Descrição\"\n"
                       "  FROM korva_ven.Transportadora T\n"
                       " INNER JOIN korva_ven.v_entidade E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                       " ORDER BY T.RAZAO_SOCIAL";
              },
          .lookupTable = "KORVA_VEN.transportadora",
          .lookupColumn = "Razao_social",
          .lookupKey = "Sequencial_Transportadora",
          .entityColumn = "ID_ENTIDADE",
          .entityInactive = Refusal{
              .message = inativa, .icon = ui::MessageIcon::Error, .clearDescription = false}};
}

}  // namespace

// Every control is created with the editor as owner and this tab, or one of its pages, as parent.
// FieldRow and sameLine place controls beside earlier ones, so creation order decides the layout.
TabParametrosGerais::TabParametrosGerais(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet2", "Parâmetros Gerais") {
  // Makes a check box bound to a record column that stores "1" when checked and "0" when
  // unchecked. Unlike grupo, it takes the parent as an argument, so it serves both this tab and
  // the pre-registration page.
  auto caixa = [&](ui::Control& parent, const char* name, const char* caption, const char* column) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(&parent);
    box.setDataSource(&registro());
    box.setDataField(column);
    box.setValueChecked("1");
    box.setValueUnchecked("0");
    return &box;
  };

  // The row owns its label; added controls follow it on the same line, here an edit eight
  // characters wide and then a "%" label.
  ui::FieldRow limite(*this, "Limite Troca", "Label4");
  Label4 = &limite.label();
  DBEdit4 = &limite.add<ui::DBEdit>("DBEdit4", {.widthChars = 8});
  DBEdit4->setDataSource(&registro());
  DBEdit4->setDataField("PERCENTUAL_LIMITE_TROCA");
  limite.add<ui::Label>("Label5").setCaption("%");

  // Main carrier: a lookup on an inactive entity shows kTransportadoraInativa and keeps the
  // description.
  Transportadora = std::make_unique<CodeField>(
      *this, registro(),
      transportadora("Transportadora", "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA",
                     "Label6", "DBEdit5", "SpeedButton1", "DBText1", kTransportadoraInativa));

  // The search offers the record's company's warehouses; the exit check accepts any warehouse
  // the user may see.
  Almoxarifado = std::make_unique<CodeField>(
      *this, registro(),
      CodeFieldDefinition{
          .caption = "Almoxarifado Padrão Venda",
          .codeColumn = "ALMOXARIFADO_PADRAO",
          .descriptionColumn = "DESCRICAO_ALMOXARIFADO",
          .labelName = "lblAlmoxarifadoPadraoVenda",
          .editName = "DBEdit9",
          .buttonName = "b_almoxarifado",
          .descriptionName = "txtDescricaoAlmoxarifado",
          .searchSql =
              [] {
                // :EMPRESA is bound from the record's CODIGO_EMPRESA through boundColumns. An
                // emptied code clears the field, and an unknown code shows the error and clears
                // the code.
                return "SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\"\n"
                       "  FROM korva_mat.v_almoxarifado A\n"
                       " WHERE A.CODIGO_EMPRESA = :EMPRESA";
              },
          .lookupTable = "korva_mat.v_almoxarifado",
          .lookupColumn = "Nome",
          .lookupKey = "Codigo_Almoxarifado",
          .boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}},
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = kAlmoxarifadoInexistente,
                              .icon = ui::MessageIcon::Error,
                              .clearCode = true},
      });

  // The edit shows the table's number (a joined column, never written); the record keeps the
  // table's key. Numbers repeat across companies, so both come from the record's company, and
  // an emptied number removes the table.
  TabelaPrecoEstoque = std::make_unique<CodeField>(
      *this, registro(),
      CodeFieldDefinition{
          .caption = "Tabela de Preço do Estoque",
          .codeColumn = "NUMERO_TABELA",
          .descriptionColumn = "DESC_TABELA_PRECO",
          .labelName = "lblTabelaPrecoEstoque",
          .editName = "DBEdit46",
          .buttonName = "SpeedButton24",
          .descriptionName = "txtDescTabelaPrecoEstoque",
          .searchSql =
              [] {
                // Worked case: if table number 5 exists for companies 1 and 2 and the record's
                // company is 2, the lookup condition with :EMPRESA = 2 finds company 2's row.
                // alsoRead then copies that row's SEQUENCIAL_TABELA_PRECO into the record's
                // TABELA_PRECO_ESTOQUE.
                return "SELECT T.NUMERO_TABELA \"Tabela\", T.DESCRICAO \"Nome\"\n"
                       "  FROM korva_ven.tabela_preco T\n"
                       " WHERE T.CODIGO_EMPRESA = :EMPRESA";
              },
          .lookupTable = "KORVA_VEN.tabela_preco",
          .lookupColumn = "descricao",
          .lookupKey = "numero_tabela",
          .lookupCondition = "CODIGO_EMPRESA = :EMPRESA",
          .alsoRead = {{"SEQUENCIAL_TABELA_PRECO", "TABELA_PRECO_ESTOQUE"}},
          .boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}},
          .emptyCode = EmptyCode::Clear,
      });

  // Makes a two-column radio group on the tab itself; items map to values by position, so choosing
  // "Não" stores "0" and "Por Cliente" stores "C".
  auto grupo = [&](const char* name, const char* caption, const char* column,
                   std::vector<std::string> items, std::vector<std::string> values) {
    auto& group = ui::create<ui::DBRadioGroup>(&editor, name);
    group.setCaption(caption);
    group.setParent(this);
    group.setColumns(2);
    group.setItems(std::move(items));
    group.setValues(std::move(values));
    group.setDataSource(&registro());
    group.setDataField(column);
    return &group;
  };
  rdgAlteraComissaoItem = grupo("rdgAlteraComissaoItem", "Alteração da comissão no item do Pedido",
                                "ALTERA_COMISSAO_ITEM_PEDIDO", {"Sim", "Não"}, {"1", "0"});
  rdgCondicaoDesconto = grupo("rdgCondicaoDesconto", "Condição Desconto", "CONDICAO_DESCONTO",
                              {"Detalhado", "Por Cliente"}, {"D", "C"});
  // Side by side: the lower page control keeps its height.
  rdgAlteraComissaoItem->setLayout({.stretch = true});
  // sameLine puts the discount group beside the commission group, and stretch lets both share the
  // width.
  rdgCondicaoDesconto->setLayout({.sameLine = true, .stretch = true});

  // The check box decides whether the date limit applies, and the following edit holds the day
  // count.
  ui::FieldRow limitar(*this, "Limitar Data do Romaneio até", "lblLimitarDias");
  lblLimitarDias = &limitar.label();
  DBCHK_LimitarDias = &limitar.add<ui::DBCheckBox>("DBCHK_LimitarDias");
  DBCHK_LimitarDias->setDataSource(&registro());
  DBCHK_LimitarDias->setDataField("LIMITA_DATA_ROMANEIO");
  edtDiasDataRomaneio = &limitar.add<ui::DBEdit>("edtDiasDataRomaneio", {.widthChars = 5});
  edtDiasDataRomaneio->setDataSource(&registro());
  edtDiasDataRomaneio->setDataField("DIAS_DATA_ROMANEIO");
  lblDias = &limitar.add<ui::Label>("lblDias");
  lblDias->setCaption("Dias");
  // The day edit is the only control whose state follows the check box.
  limitarDias_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {edtDiasDataRomaneio}});
  // follow ties the edit to the box's changes; apply(false) sets the state before any record is
  // loaded.
  limitarDias_->follow(*DBCHK_LimitarDias);
  limitarDias_->apply(false);  // until a record says otherwise

  // These check boxes sit on the tab itself, below the radio groups and the day-limit row.
  chkPedidoTrocaRomaneio =
      caixa(*this, "chkPedidoTrocaRomaneio", "Disponibilizar Pedidos de Troca no Romaneio",
            "PEDIDO_TROCA_ROMANEIO");
  chkUtilizaPesoMinimo = caixa(*this, "chkUtilizaPesoMinimo", "Verifica Peso Mínimo na Expedição",
                               "UTILIZA_PESO_MINIMO");
  chkUtilizaCustoTabela = caixa(*this, "chkUtilizaCustoTabela", "Utiliza Custo da Tabela de Preço",
                                "UTILIZA_CUSTO_TABELA");
  chkExibeObsClientePedido =
      caixa(*this, "chkExibeObsClientePedido",
            "Exibir Observações do Cliente na Digitação do Pedido", "EXIBE_OBS_DO_CLIENTE_PEDIDO");
  chkDescontoAbatimentoBoleto =
      caixa(*this, "chkDescontoAbatimentoBoleto",
            "Imprime Desconto/Abatimento nos Boletos Bancários", "DESCONTO_ABATIMENTO_BOLETO");
  // The caption speaks of the table price, but the value is stored in
  // ATUALIZA_PRECO_MARGEM_COMISSAO.
  chkAtualizaPrecoTabela = caixa(*this, "chkAtualizaPrecoTabela", "Atualizar Preço da Tabela",
                                 "ATUALIZA_PRECO_MARGEM_COMISSAO");
  chkBloqueioTabelaPreco = caixa(*this, "chkBloqueioTabelaPreco",
                                 "Bloqueia Tabela de Preço na Alteração", "BLOQUEIO_TABELA_PRECO");
  chkContaCorrenteAcordo =
      caixa(*this, "chkContaCorrenteAcordo", "Utiliza Conta Corrente de Acordo Comercial",
            "UTILIZA_CONTA_CORRENTE_ACORDO");
  chkObrigaHorarioRecebimento =
      caixa(*this, "chkObrigaHorarioRecebimento",
            "Obrigatório informar Horário Recebimento nas Preferências do Cliente",
            "OBRIGA_INF_HORARIO_RECEBIMENTO");
  chkControleLogEtiqueta =
      caixa(*this, "chkControleLogEtiqueta", "Ativar Controle de Log de Leitura de Etiquetas",
            "ATIVA_CONTROLE_LOG_ETIQUETA");

  // Width 0 with a fixed height of 240; AjustaPaginaInferior later splits the control's current
  // height between the permission groups.
  PGC_Bottom = &ui::create<ui::PageControl>(&editor, "PGC_Bottom");
  PGC_Bottom->setParent(this);
  PGC_Bottom->setSize(0, 240);
  // Creates a page on PGC_Bottom. The page order here sets the indexes, so index 0, which
  // AjustaPaginaInferior activates, is Transferência.
  auto pagina = [&](const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(PGC_Bottom);
    return &page;
  };
  tbsTransferencia = pagina("tbsTransferencia", "Transferência");
  tbsPreCadastro = pagina("tbsPreCadastro", "Pré-Cadastro de Cliente");
  tbsPermissoes = pagina("tbsPermissoes", "Permissões");
  // Only the permissions page uses line arrangement, for its two group boxes.
  tbsPermissoes->setArrange(ui::Arrange::Line);

  // ---- transfers
  // A cleared code keeps the old description; an inactive category reads as none.
  CategoriaTransferencia = std::make_unique<CodeField>(
      *tbsTransferencia, registro(),
      CodeFieldDefinition{
          .caption = "Categoria Saída",
          .codeColumn = "CATEGORIA_TRANSFERENCIA",
          .descriptionColumn = "DESC_CATEGORIA_TRANSF",
          .labelName = "lblCategoriaSaida",
          .editName = "DBEdit57",
          .buttonName = "SpeedButton27",
          .descriptionName = "txtDescCategoriaTransf",
          .searchSql =
              [] {
                // The search lists only active categories with OPERACAO 'R'. With emptyCode Keep,
                // clearing the code leaves the old description on screen. With lookupCondition
                // "ativa = 1", an inactive category reads as not found.
                return "SELECT SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", DESCRICAO \"Categoria\"\n"
                       "  FROM korva_ven.categoria_pedido\n"
                       " WHERE OPERACAO = 'R' AND ATIVA = 1";
              },
          .defaultField = 2,
          .defaultOperator = 2,
          .lookupTable = "KORVA_VEN.CATEGORIA_PEDIDO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "SEQUENCIAL_CATEGORIA_PEDIDO",
          .lookupCondition = "ativa = 1",
          .emptyCode = EmptyCode::Keep,
      });
  // Sets no emptyCode or refusal, so the CodeFieldDefinition defaults apply; its search lists only
  // active entry categories.
  CategoriaEntrada = std::make_unique<CodeField>(
      *tbsTransferencia, registro(),
      CodeFieldDefinition{
          .caption = "Categoria Entrada",
          .codeColumn = "CATEGORIA_ENTRADA",
          .descriptionColumn = "DESCRICAO_CATEGORIA_ENTRADA",
          .labelName = "lblCategoriaEntrada",
          .editName = "DBEdit10",
          .buttonName = "b_CategoriaEntrada",
          .descriptionName = "txtDescCategoriaEntrada",
          .searchSql =
              [] {
                return "SELECT Sequencial_Categoria_Entrada \"Código\", Descricao \"Descrição\"\n"
                       "  FROM korva_mat.Categoria_Nota_Entrada\n"
                       " WHERE ativa = 1\n"
                       " ORDER BY Descricao";
              },
          .lookupTable = "KORVA_MAT.categoria_nota_entrada",
          .lookupColumn = "Descricao",
          .lookupKey = "Sequencial_Categoria_Entrada",
      });
  // Transfer carrier: same search and lookup as the main one, but refusing with the
  // transfer-specific message.
  TransportadoraTransferencia = std::make_unique<CodeField>(
      *tbsTransferencia, registro(),
      transportadora("Transportadora ", "TRANSPORTADORA_TRANSFERENCIA",
                     "DESC_TRANSPORTADORA_TRANSF", "lblTransportadoraTransf", "DBEdit16",
                     "SpeedButton11", "txtDescTransportadoraTransf",
                     kTransportadoraTransferenciaInativa));

  // ---- client pre-registration
  chkInfAdicionaisPreCadastro =
      caixa(*tbsPreCadastro, "chkInfAdicionaisPreCadastro",
            "Informações Comerciais Obrigatórias no Pré Cadastro de Cliente",
            "OBRIG_INF_ADIC_PRE_CADASTRO");
  // Bound to the record like the other boxes, but placed on the pre-registration page.
  chkEmailPreCadastro =
      caixa(*tbsPreCadastro, "chkEmailPreCadastro", "Cadastro do e-mail de Faturamento Obrigatório",
            "OBRIGA_EMAIL_PRECADASTRO");

  // ---- permissions
  auto lista = [&](const char* group, const char* caption, const char* grid, const char* add,
                   const char* remove, ChildDataset& dataset,
                   std::unique_ptr<db::DataSource>& source, ui::GroupBox*& box, ui::DBGrid*& grade,
                   ui::SpeedButton*& adiciona, ui::SpeedButton*& exclui) {
    // The group box stretches within the permissions page, and the grid and buttons are parented
    // to it.
    box = &ui::create<ui::GroupBox>(&editor, group);
    box->setCaption(caption);
    box->setParent(tbsPermissoes);
    box->setLayout({.stretch = true});
    // The data source wraps the editor's child dataset and is kept in a tab member through the
    // reference argument, so it lives as long as the grid that uses it.
    source = std::make_unique<db::DataSource>(&dataset);
    grade = &ui::create<ui::DBGrid>(&editor, grid);
    grade->setParent(box);
    grade->setDataSource(source.get());
    // The grid is read-only and shows only USUARIO, so users are added and removed only through
    // the two buttons.
    grade->setReadOnly(true);
    grade->setColumns({{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30}});
    adiciona = &ui::create<ui::SpeedButton>(&editor, add);
    adiciona->setCaption("Adiciona");
    adiciona->setParent(box);
    exclui = &ui::create<ui::SpeedButton>(&editor, remove);
    exclui->setCaption("Exclui");
    exclui->setParent(box);
    exclui->setLayout({.sameLine = true});
    // ChildGrid works on the same dataset, with the editor, a ListaUsuarios over it and
    // editor.Garante(); botoes hands it the add and remove buttons.
    auto usuarios =
        std::make_unique<ChildGrid>(dataset, editor, ListaUsuarios(dataset), editor.Garante());
    usuarios->botoes(*adiciona, *exclui);
    return usuarios;
  };
  // Users allowed to remove orders from a shipping list, kept in the editor's Q_RemocaoPedido.
  remocaoPedido_ = lista("GBX_RemocaoPedidos", "Remoção Pedidos Romaneio", "grdRemocaoPedido",
                         "btnAddUsuarioRecep", "B_ExcluiUserRemovePedido", *editor.Q_RemocaoPedido,
                         DS_RemocaoPedido, GBX_RemocaoPedidos, grdRemocaoPedido, btnAddUsuarioRecep,
                         B_ExcluiUserRemovePedido);
  // Users allowed to cancel a shipping list, kept in Q_CancelamentoRomaneio.
  cancelamentoRomaneio_ =
      lista("GBX_CancelRomaneio", "Cancelamento de Romaneio", "grdCancelRomaneio",
            "B_AddUserCancelRomaneio", "B_ExcluiUserCancelRomaneio", *editor.Q_CancelamentoRomaneio,
            DS_CancelamentoRomaneio, GBX_CancelRomaneio, grdCancelRomaneio, B_AddUserCancelRomaneio,
            B_ExcluiUserCancelRomaneio);
}

// Releases the owned code fields, data sources, grid handlers and dependent controls; the controls
// themselves belong to the editor.
TabParametrosGerais::~TabParametrosGerais() = default;

// Worked numbers: a height of 240 gives lround(120.0) = 120 for each group. A height of 241 gives
// 120.5, which std::lround rounds away from zero to 121. Group widths stay as they are.
void TabParametrosGerais::AjustaPaginaInferior() {
  PGC_Bottom->setActivePageIndex(0);
  const int metade = static_cast<int>(std::lround(PGC_Bottom->height() / 2.0));
  GBX_CancelRomaneio->setSize(GBX_CancelRomaneio->width(), metade);
  GBX_RemocaoPedidos->setSize(GBX_RemocaoPedidos->width(), metade);
}

// Reads the box's current checked state, so the day edit matches whatever record is loaded when
// this runs.
void TabParametrosGerais::DBCHK_LimitarDiasClick() {
  limitarDias_->apply(DBCHK_LimitarDias->checked());
}

}  // namespace korva::editor
