/*
 * Builds the "Recepção de Produtos" tab of the sales-parameters editor. It has three pages:
 * "Geral", "Devolução Entrada Física" and "Permissões". Almost every control is bound to the
 * editor's record through `registro()`; the blocking note is the exception and uses the list's own
 * observation dataset. Code fields are described by `CodeFieldDefinition` values, some built by
 * the local helpers for label layouts and warehouses. `DependentControls` objects tie groups of
 * controls to a switch, and the shell calls the `Regra*` methods on show so those groups match the
 * stored columns read through `ligado`. The shelf-life permissions grid is a `ChildGrid` over the
 * editor's `Q_PermissoesControleVida`, with add and delete buttons registered as writers with the
 * editor's gate.
 */
#include "editor/tab_recepcao.h"

#include "editor/parametros_venda_detalhe.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Used as the not-found refusal of both warehouse fields. Because `clearCode` is set, the refused
// code is also cleared from the field.
constexpr const char* kAlmoxarifadoInvalido =
    "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";

// The search offered by every label-layout field: active layouts only, with the result columns
// titled "Código" and "Descrição".
std::string layoutsSql() {
  return "SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\"\n"
         "  FROM korva_ven.layout_exp\n"
         " WHERE ATIVO = 1";
}

// A label layout of reception: only an existing, active layout is taken.
CodeFieldDefinition layoutEtiqueta(const char* caption, const char* codigo, const char* descricao,
                                   const char* edit, const char* botao) {
  // F3 opens the search only while the button is enabled, and an emptied code clears the field. A
  // code missing from LAYOUT_EXP and a code whose layout is inactive get separate error refusals.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql = layoutsSql,
          .f3 = F3Key::WhileButtonEnabled,
          .lookupTable = "KORVA_VEN.LAYOUT_EXP",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "ID_LAYOUT_EXP",
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = "Layout ({codigo}) inexistente! Por favor, verifique!",
                              .icon = ui::MessageIcon::Error},
          .layoutInactive =
              Refusal{.message = "O Layout ({codigo}) encontra-se inativo! Por favor, verifique! ",
                      .icon = ui::MessageIcon::Error}};
}

// A warehouse code; `daEmpresa` restricts the search and the check to the record's company.
CodeFieldDefinition almoxarifado(const char* codigo, const char* descricao, const char* edit,
                                 const char* botao, db::DataSource* registro, bool daEmpresa) {
  // The part shared by both warehouse fields: lookup in the warehouse view by code, reading
  // "Nome".
  CodeFieldDefinition d{
      .caption = "Almoxarifado",
      .codeColumn = codigo,
      .descriptionColumn = descricao,
      .editName = edit,
      .buttonName = botao,
      .lookupTable = "korva_mat.v_almoxarifado",
      .lookupColumn = "Nome",
      .lookupKey = "Codigo_Almoxarifado",
      .emptyCode = EmptyCode::Clear,
      .notFound = Refusal{
          .message = kAlmoxarifadoInvalido, .icon = ui::MessageIcon::Error, .clearCode = true}};
  // The unfiltered search, kept as the base of both variants so the filtered one only appends its
  // WHERE.
  const std::string todos =
      "SELECT a.codigo_almoxarifado \"Código\", a.nome \"Almoxarifado\"\n"
      "  FROM korva_mat.v_almoxarifado a";
  // Without the company restriction there is no lookup condition, F3 keeps its default, and the
  // search always lists every warehouse.
  if (!daEmpresa) {
    d.searchSql = [todos] { return todos; };
    return d;
  }
  d.f3 = F3Key::WhileButtonEnabled;
  // Bound, never written into the text: a record without a company then finds no warehouse.
  d.lookupCondition = "CODIGO_EMPRESA = :EMPRESA";
  // Pairs the query parameter EMPRESA with the record column CODIGO_EMPRESA, which supplies its
  // value.
  d.boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}};
  // The search text is decided each time it is opened, from the record at that moment. For
  // example, a record with CODIGO_EMPRESA 5 gets the list filtered by `:EMPRESA`. A closed record,
  // or one whose company is null, gets the unfiltered list.
  d.searchSql = [todos, registro] {
    db::Dataset* r = registro->dataset();
    const bool temEmpresa = r && r->active() && !r->fieldByName("CODIGO_EMPRESA").isNull();
    return temEmpresa ? todos + "\n WHERE a.codigo_empresa = :EMPRESA" : todos;
  };
  return d;
}

}  // namespace

// The whole tab is built here, in display order. The `pagina` lambda relies on `PageControl7`,
// which must be created before the first page.
TabRecepcao::TabRecepcao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet15", "Recepção de Produtos") {
  // Creates a check box owned by the editor, places it on `pai` and binds it to `coluna` of the
  // record. The pointer is returned so the caller can keep it.
  auto caixa = [&](ui::Control* pai, const char* nome, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, nome);
    box.setCaption(caption);
    box.setParent(pai);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  auto grupo = [&](ui::Control* pai, const char* nome, const char* caption) {
    auto& box = ui::create<ui::GroupBox>(&editor, nome);
    box.setCaption(caption);
    box.setParent(pai);
    return &box;
  };
  // A page of `PageControl7`; it is only called after the page control exists.
  auto pagina = [&](const char* nome, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, nome);
    page.setCaption(caption);
    page.setParent(PageControl7);
    return &page;
  };

  PageControl7 = &ui::create<ui::PageControl>(&editor, "PageControl7");
  PageControl7->setParent(this);
  PageControl7->setAlign(ui::Align::Client);
  tabRecProdutoGeral = pagina("tabRecProdutoGeral", "Geral");
  tabRecProdutoDevEntradaFisica =
      pagina("tabRecProdutoDevEntradaFisica", "Devolução Entrada Física");
  tabRecProdutoPermissoes = pagina("tabRecProdutoPermissoes", "Permissões");

  // ---- "Geral"
  ui::TabSheet* geral = tabRecProdutoGeral;
  // Unlike the other boxes, this one stores the letters "P" and "B" rather than the box's default
  // checked and unchecked values.
  chkTaraRecepcao = caixa(geral, "chkTaraRecepcao", "Utiliza Tara na Recepção", "TARA_RECEPCAO");
  chkTaraRecepcao->setValueChecked("P");
  chkTaraRecepcao->setValueUnchecked("B");
  struct Caixa {
    const char* nome;
    const char* caption;
    const char* coluna;
  };
  // These boxes are only bound to their columns: no rule of this tab reads them, so none is kept
  // in a member.
  for (const Caixa& c : {
           Caixa{"chkObrigatorioOrdemCompra", "Obrigatório informar Ordem de Compra nas Entradas",
                 "OBRIGATORIO_ORDEM_COMPRA"},
           Caixa{"chkObrigatorioDocumento", "Obrigatório existir Documento Fiscal Cadastrado",
                 "OBRIGATORIO_DOCUMENTO"},
           Caixa{"chkScannerRecepcao", "Utiliza Scanner Serial", "SCANNER_RECEPCAO"},
           Caixa{"chkSolicitaPlacaRecepcao", "Solicita Placa do Caminhão",
                 "SOLICITA_PLACA_RECEPCAO"},
           Caixa{"chkArredondaPesoGancheira", "Arredonda Peso das Gancheiras",
                 "ARREDONDA_PESO_GANCHEIRA"},
           Caixa{"chkLeituraEtqFornecedor", "Utiliza Leitura de Etiqueta de Fornecedor",
                 "UTILIZA_LEITURA_ETQ_FORNECEDOR"},
           Caixa{"chkConfirmarPesoTransferencia",
                 "Utilizar Confirmação de Peso na Transferência de Produtos Tendal",
                 "CONFIRMAR_PESO_TRANSFERENCIA"},
           Caixa{"chkSolicitaPecuaristaRecepcao",
                 "Solicita Pecuarista na Recepção de Compra de Produtos",
                 "SOLICITA_PECUARISTA_RECEPCAO"},
           Caixa{"chkObrigInfTranspRecepcao", "Obrigatório Informar Transportadora",
                 "OBRIG_INF_TRANSP_RECEPCAO"},
           Caixa{"chkValidaDocRecTransfProduto",
                 "Validar Documento de acordo com a Consistência Entrada Produto",
                 "VALIDA_DOC_REC_TRANSF_PRODUTO"},
           Caixa{"chkUtilizaTransfProdRastreado", "Utiliza Transferência de Produtos Rastreados",
                 "UTILIZA_TRANSF_PROD_RASTREADO"},
           Caixa{"chkPermitLiberarOrSemChaveNf",
                 "Permitir criar e liberar Ordem de Recebimento sem chave de acesso informada",
                 "PERMIT_LIBERAR_OR_SEM_CHAVE_NF"},
       }) {
    caixa(geral, c.nome, c.caption, c.coluna);
  }
  // Kept as members, together with `DbCbPalletizaAutomatico`, because `pallet_` follows all three.
  chkUtilizarDataAtualBO =
      caixa(geral, "chkUtilizarDataAtualBO",
            "Utlilizar Data Atual no Boletim Ocorrência e não Permiitr Alterar",
            "DATA_BOLETIM_OCORRENCIA_ATUAL");
  chkPermitirReceberProdPesoPadrao =
      caixa(geral, "chkPermitirReceberProdPesoPadrao",
            "Permitir receber produto com \"Peso Padrão\" por peso livre",
            "PERMITE_REC_PROD_PESO_PADRAO");
  DbCbPalletizaAutomatico =
      caixa(geral, "DbCbPalletizaAutomatico",
            "Palletizar automaticamente produtos de Linhas que obrigam Palletização",
            "PALLETIZA_AUTOMATICO_RECEPCAO");

  // An empty code is kept, not cleared. The pallet has no description column, so the lookup reads
  // ID_PALLET itself.
  Pallet = std::make_unique<CodeField>(
      *geral, registro(),
      CodeFieldDefinition{
          .caption = "Pallet",
          .codeColumn = "ID_PALLET_RECEPCAO_PRODUTO",
          .labelName = "lblPallet",
          .editName = "dbPalletRecepcaoPrd",
          .buttonName = "btnPsqPallet",
          .searchSql =
              [] {
                // Lists every pallet with its type, situation, sales order and the count of entry
                // lots on it, ordered by situation.
                return "SELECT P.ID_PALLET \"N° Pallet\",\n"
                       "       DECODE(P.TIPO_PALLET, 'M', 'Misto', 'Normal') \"Tipo Pallet\",\n"
                       "       DECODE(P.SITUACAO, 'I', 'IMCOMPLETO', 'E', 'ENCERRADO',\n"
                       "              'C', 'COMPLETO') \"Situação\",\n"
                       "       TO_CHAR(O.NUMERO_ORDEM_VENDA, '00000000') || ' - ' ||\n"
                       "       O.DESCRICAO \"Ordem Venda\",\n"
                       "       (SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA L\n"
                       "         WHERE L.ID_PALLET = P.ID_PALLET) \"Qtd Caixas Palletizadas\"\n"
                       "  FROM KORVA_PCP.PALLET P\n"
                       "  LEFT JOIN KORVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = "
                       "P.ID_ORDEM_VENDA\n"
                       " ORDER BY P.SITUACAO";
              },
          .f3 = F3Key::WhileButtonEnabled,
          .lookupTable = "KORVA_PCP.PALLET",
          .lookupColumn = "ID_PALLET",
          .lookupKey = "ID_PALLET",
          .emptyCode = EmptyCode::Keep,
          // Only a warning: reception may name a pallet that is made later.
          .notFound = Refusal{.message = "Pallet informado \"{codigo}\" não encontrado!",
                              .icon = ui::MessageIcon::Warning,
                              .kind = ui::MessageKind::Box,
                              .title = ".:: Advertência ::.",
                              .abort = false},
      });
  // The pallet has no description of its own.
  Pallet->description.setVisible(false);

  ckbUtilizaAlmoxarifadoPadrao =
      caixa(geral, "ckbUtilizaAlmoxarifadoPadrao", "Utiliza Almoxarifado Padrão",
            "UTILIZA_ALMOX_PADRAO_RECEPCAO");
  // The default warehouse is restricted to the record's company. The helper sets no label name, so
  // it is added before the field is built.
  CodeFieldDefinition padrao =
      almoxarifado("ALMOXARIFADO_PADRAO_RECEPCAO", "DESCRICAO_ALMOX_DEFAULT",
                   "edtAlmoxarifadoPadrao", "btnAlmoxarifadoPadrao", &registro(), true);
  padrao.labelName = "lblAlmoxarifadoPadrao";
  AlmoxarifadoPadrao = std::make_unique<CodeField>(*geral, registro(), std::move(padrao));

  // The three layout fields share one definition and differ only in columns and control names.
  LayoutTesteira = std::make_unique<CodeField>(
      *geral, registro(),
      layoutEtiqueta("Layout Testeira", "ID_LAYOUT_TESTEIRA_RECEPCAO",
                     "DESCRICAO_LAYOUT_TST_RECEPCAO", "dbLayoutTesteira", "bPsqdbLayoutTesteira"));
  LayoutTendal = std::make_unique<CodeField>(
      *geral, registro(),
      layoutEtiqueta("Layout Tendal", "ID_LAYOUT_TENDAL_RECEPCAO", "DESCRICAO_LAYOUT_TND_RECEPCAO",
                     "dbLayoutTendal", "bPsqLayoutTendal"));
  LayoutEtiquetaLote = std::make_unique<CodeField>(
      *geral, registro(),
      layoutEtiqueta("Layout Etiqueta Lote", "ID_LAYOUT_ETIQUETA_LOTE_RECEP",
                     "DESC_LAYOUT_ETQ_LOTE_RECEP", "edtEtiquetaLote", "btnEtiquetaLote"));

  grbCamposSolicitados = grupo(geral, "grbCamposSolicitados", "Campos Solicitados");
  struct Par {
    const char* caixa;
    const char* grupo;
    const char* caption;
    const char* utiliza;
    const char* obriga;
  };
  for (const Par& p : {
           Par{"chkUtilizaDataAbate", "rdgObrigaDataAbate", "Data Abate",
               "UTILIZA_DATA_ABATE_RECEPCAO", "OBRIGA_DATA_ABATE_RECEPCAO"},
           // The same column as the dispatch setting "Validar Data Produção".
           Par{"chkUtilizaDataProducao", "rdgObrigaDataProducao", "Data Produção",
               "UTILIZA_DATA_PRODUCAO_RECEPCAO", "OBRIGA_DATA_PRODUCAO_RECEPCAO"},
           Par{"chkUtilizaDataValidade", "rdgObrigaDataValidade", "Data Validade",
               "UTILIZA_DATA_VALIDADE_RECEPCAO", "OBRIGA_DATA_VALIDADE_RECEPCAO"},
           Par{"chkUtilizaNumeroLote", "rdgObrigaNumeroLote", "Número Lote",
               "UTILIZA_NUMERO_LOTE_RECEPCAO", "OBRIGA_NUMERO_LOTE_RECEPCAO"},
           Par{"chkSolicitaSif", "rdgObrigaSif", "SIF", "SOLICITA_SIF_COMPRA_PRODUTOS",
               "OBRIGA_SIF_COMPRA_PRODUTOS"},
           Par{"chkUtilizaQtdePecas", "rdgObrigaQtdePecas", "Qtde Peças",
               "UTILIZA_QTDE_PECAS_RECEPCAO", "OBRIGA_QTDE_PECAS_RECEPCAO"},
       }) {
    // For each entry, a box "asked" is placed in the group, followed on the same line by a
    // "Obrigatório" radio group storing "1" for Sim and "0" for Não. The pairs are pushed into
    // `camposSolicitados` in table order, six in all.
    CampoSolicitado campo;
    campo.utiliza = caixa(grbCamposSolicitados, p.caixa, p.caption, p.utiliza);
    campo.obrigatorio = &ui::create<ui::DBRadioGroup>(&editor, p.grupo);
    campo.obrigatorio->setCaption("Obrigatório");
    campo.obrigatorio->setParent(grbCamposSolicitados);
    campo.obrigatorio->setLayout({.sameLine = true});
    campo.obrigatorio->setItems({"Sim", "Não"});
    campo.obrigatorio->setColumns(2);
    campo.obrigatorio->setValues({"1", "0"});
    campo.obrigatorio->setDataSource(&registro());
    campo.obrigatorio->setDataField(p.obriga);
    camposSolicitados.push_back(campo);
  }

  // The pallet rule follows the stored switch: a box that follows a record being loaded may
  // click before the pallet box shows that record, so none of the three writes the switch.
  // The pallet box's own click has already stored the user's choice.
  pallet_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {&Pallet->label, &Pallet->edit, &Pallet->button}});
  // Any of the three boxes triggers the rule again, but its result always comes from the stored
  // PALLETIZA_AUTOMATICO_RECEPCAO value. Unlike `almoxarifadoPadrao_`, this definition names no
  // columns to clear and no record.
  pallet_->follow(
      {DbCbPalletizaAutomatico, chkUtilizarDataAtualBO, chkPermitirReceberProdPesoPadrao},
      [this] { return ligado("PALLETIZA_AUTOMATICO_RECEPCAO"); });

  // The definition names the code and description columns, the record and the editor, none of
  // which the pallet rule has.
  almoxarifadoPadrao_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&AlmoxarifadoPadrao->label, &AlmoxarifadoPadrao->edit,
                   &AlmoxarifadoPadrao->button},
      .clearColumns = {"ALMOXARIFADO_PADRAO_RECEPCAO", "DESCRICAO_ALMOX_DEFAULT"},
      .record = &registro(),
      .writesWhileShown = &editor});
  // Follows a single box, `ckbUtilizaAlmoxarifadoPadrao`.
  almoxarifadoPadrao_->follow(*ckbUtilizaAlmoxarifadoPadrao);

  // ---- "Devolução Entrada Física"
  ui::TabSheet* devolucao = tabRecProdutoDevEntradaFisica;
  // The return warehouse is not restricted by company, so its search lists all warehouses.
  AlmoxarifadoDevolucao = std::make_unique<CodeField>(
      *devolucao, registro(),
      almoxarifado("ALMOXARIFADO_DEVOLUCAO", "NOME_ALMOXARIFADO_DEVOLUCAO", "DBEdit49",
                   "SpeedButton37", &registro(), false));

  chbFormaDevolucao = caixa(devolucao, "chbFormaDevolucao", "Utiliza Forma Devolução Pallet",
                            "FORMA_DEVOLUCAO_PALLET");
  // "0" reuses the dispatched pallet and "1" builds a new one. Usable only while
  // `chbFormaDevolucao` is checked, through `formaDevolucao_`.
  rdgFormaDevolucao = &ui::create<ui::DBRadioGroup>(&editor, "rdgFormaDevolucao");
  rdgFormaDevolucao->setParent(devolucao);
  rdgFormaDevolucao->setItems({"Reutiliza Pallet Expedido", "Montar Novo Pallet"});
  rdgFormaDevolucao->setValues({"0", "1"});
  rdgFormaDevolucao->setDataSource(&registro());
  rdgFormaDevolucao->setDataField("MONTAR_PALLET_DEVOLUCAO");
  formaDevolucao_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {rdgFormaDevolucao}});
  formaDevolucao_->follow(*chbFormaDevolucao);

  CkB_AtivaBloqueioAutomaticoEtiquetas =
      caixa(devolucao, "CkB_AtivaBloqueioAutomaticoEtiquetas",
            "Ativa Bloqueio Automático de Etiquetas Recepcionadas por Devolução",
            "ATIVA_BLOQUEIO_DEVOLUCAO");
  // Read by the bound code; the description and the key go into the record, which the
  // save checks again.
  auto bloqueio = [](const char* caption, const char* codigo, const char* descricao, const char* id,
                     const char* edit, const char* botao, const char* tabela, const char* pesquisa,
                     const char* prefixo) {
    // The prefix becomes a `std::string` so the not-found and inactive messages can be built with
    // `+`.
    const std::string p = prefixo;
    return CodeFieldDefinition{
        .caption = caption,
        .codeColumn = codigo,
        .descriptionColumn = descricao,
        .editName = edit,
        .buttonName = botao,
        .searchSql = [pesquisa] { return std::string(pesquisa); },
        .defaultOperator = 3,
        .lookupTable = tabela,
        .lookupColumn = "DESCRICAO",
        .lookupKey = codigo,
        .alsoRead = {{id, id}},
        .emptyCode = EmptyCode::Clear,
        .onlyWhileEditing = true,
        .notFound = Refusal{.message = p + " inválido ou não cadastrado."},
        .activeColumn = "ATIVO",
        .inactive = Refusal{.message = p + " {descricao} inativo no sistema."},
    };
  };
  SetorResponsavel = std::make_unique<CodeField>(
      *devolucao, registro(),
      bloqueio("Setor Responsável", "CODIGO_SETOR", "DESCRICAO_SETOR", "ID_SETOR_INDUSTRIA",
               "Edit_CodigoSetor", "SpB_SetorResponsavel", "KORVA_PCP.SETOR_INDUSTRIA",
               "SELECT S.CODIGO_SETOR \"Código\", S.DESCRICAO \"Descrição\"\n"
               "  FROM KORVA_PCP.SETOR_INDUSTRIA S\n"
               " WHERE S.ATIVO = 1\n"
               " ORDER BY S.CODIGO_SETOR",
               "Setor Responsável"));
  // Besides the active check, a typed motive must carry TIPO 'B'. The search already shows only
  // those, but a code typed by hand is checked through `typeColumn`.
  CodeFieldDefinition motivo = bloqueio(
      "Motivo Bloqueio", "CODIGO_MOTIVO_BLOQUEIO", "DESCRICAO_MOTIVO", "ID_MOTIVO_BLOQUEIO",
      "Edt_CodigoMotivoBloqueio", "SpB_MotivoBloqueio", "KORVA_PCP.MOTIVO_BLOQUEIO",
      "SELECT M.CODIGO_MOTIVO_BLOQUEIO \"Código\", M.DESCRICAO \"Descrição\"\n"
      "  FROM KORVA_PCP.MOTIVO_BLOQUEIO M\n"
      " WHERE M.ATIVO = 1\n"
      "   AND M.TIPO = 'B'\n"
      " ORDER BY M.CODIGO_MOTIVO_BLOQUEIO",
      "Motivo Bloqueio");
  motivo.typeColumn = "TIPO";
  motivo.typeLetter = "B";
  motivo.wrongType = Refusal{.message = "Motivo Bloqueio {descricao} não é do tipo de Bloqueio."};
  MotivoBloqueio = std::make_unique<CodeField>(*devolucao, registro(), std::move(motivo));

  // The note is bound to the list's observation data source, not to `registro()`. Its text is
  // therefore written to that dataset, and the blocking click must put that dataset into edit
  // mode.
  ui::FieldRow observacao(*devolucao, "Observação", "lblObservacaoBloqueio");
  Memo_ObservacaoBloqueioEtiquetas = &observacao.add<ui::DBMemo>(
      "Memo_ObservacaoBloqueioEtiquetas", {.heightLines = 4, .stretch = true});
  Memo_ObservacaoBloqueioEtiquetas->setMaxLength(400);
  Memo_ObservacaoBloqueioEtiquetas->setDataSource(
      editor.lista().DS_ObservacaoBloqueioDevolucao.get());
  Memo_ObservacaoBloqueioEtiquetas->setDataField("OBSERVACAO");

  // Only the edits and buttons follow the switch; the labels of sector and motive stay as they
  // are.
  bloqueioCodigos_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {&SetorResponsavel->edit, &SetorResponsavel->button,
                                                 &MotivoBloqueio->edit, &MotivoBloqueio->button}});
  bloqueioNota_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {Memo_ObservacaoBloqueioEtiquetas}, .mode = DependentControls::Mode::Write});
  // Forwards the box's current state, so the same code path serves both user clicks and clicks
  // raised while a record is loaded.
  CkB_AtivaBloqueioAutomaticoEtiquetas->onClick = [this](ui::Component&) {
    CkB_AtivaBloqueioAutomaticoEtiquetasClick(CkB_AtivaBloqueioAutomaticoEtiquetas->checked());
  };

  // ---- "Permissões"
  ui::TabSheet* permissoes = tabRecProdutoPermissoes;
  chkUtilizaControleVida =
      caixa(permissoes, "chkUtilizaControleVida", "Utiliza Controle de Vida do Produto",
            "UTILIZA_CONTROLE_VIDA_RECEP");
  ChildDataset& vida = *editor.Q_PermissoesControleVida;
  DS_PermissoesControleVida = std::make_unique<db::DataSource>(&vida);
  // The grid itself is read-only; rows change only through the two buttons and
  // `permissoesControleVida_`.
  grdPermissoesControleVida = &ui::create<ui::DBGrid>(&editor, "grdPermissoesControleVida");
  grdPermissoesControleVida->setParent(permissoes);
  grdPermissoesControleVida->setDataSource(DS_PermissoesControleVida.get());
  grdPermissoesControleVida->setReadOnly(true);
  grdPermissoesControleVida->setColumns(
      {{.fieldName = "USUARIO",
        .title = "Usuário com permissão para recepcionar produtos com mais de 1/3 vida decorrido",
        .widthChars = 60,
        .readOnly = true}});
  btnUsuarioPermissaoPedido = &ui::create<ui::SpeedButton>(&editor, "btnUsuarioPermissaoPedido");
  btnUsuarioPermissaoPedido->setCaption("Adiciona");
  btnUsuarioPermissaoPedido->setParent(permissoes);
  btnExcluiUsuarioRecep = &ui::create<ui::SpeedButton>(&editor, "btnExcluiUsuarioRecep");
  btnExcluiUsuarioRecep->setCaption("Exclui");
  btnExcluiUsuarioRecep->setParent(permissoes);
  btnExcluiUsuarioRecep->setLayout({.sameLine = true});
  // Both write at once: locked for a user without update permission, and a new record is
  // stored before its first row refers to it.
  editor.portao().registraEscrita(*btnUsuarioPermissaoPedido);
  editor.portao().registraEscrita(*btnExcluiUsuarioRecep);
  editor.portao().registraGradeFilha(*grdPermissoesControleVida);
  permissoesControleVida_ =
      std::make_unique<ChildGrid>(vida, editor, ListaUsuarios(vida), editor.Garante());
  // Connects the add and delete buttons to the child grid.
  permissoesControleVida_->botoes(*btnUsuarioPermissaoPedido, *btnExcluiUsuarioRecep);

  // The tab always opens on "Geral", whatever page was added last.
  PageControl7->setActivePage(tabRecProdutoGeral);
}

TabRecepcao::~TabRecepcao() = default;

// Returns false when there is no dataset, the dataset is closed, or the value is null. Otherwise
// it returns true only when the value read as a number equals exactly 1, so a stored 0 or 2 both
// count as off.
bool TabRecepcao::ligado(const char* coluna) const {
  db::Dataset* r = registro().dataset();
  if (!r || !r->active()) return false;
  const Value valor = r->fieldByName(coluna).value();
  return !valor.isNull() && valor.asFloat() == 1;
}

// Reads the stored switch instead of the box, so the result does not depend on which control has
// already shown the record.
void TabRecepcao::RegraPallet() {
  pallet_->apply(ligado("PALLETIZA_AUTOMATICO_RECEPCAO"));
}

void TabRecepcao::RegraAlmoxarifadoPadrao() {
  almoxarifadoPadrao_->apply(ligado("UTILIZA_ALMOX_PADRAO_RECEPCAO"));
}

void TabRecepcao::chbFormaDevolucaoClick() {
  formaDevolucao_->apply(chbFormaDevolucao->checked());
}

// The codes and the note follow the same state, but the note's group is built in `Mode::Write`.
void TabRecepcao::RegraBloqueioDevolucao(bool ativo) {
  bloqueioCodigos_->apply(ativo);
  bloqueioNota_->apply(ativo);
}

// The rule runs in every case; only a click the user made goes on to touch the note. For example,
// checking the box with a blank note ("  ") writes `kNotaPadrao`. A note "Avaria" is left alone,
// and unchecking the box never clears the note.
void TabRecepcao::CkB_AtivaBloqueioAutomaticoEtiquetasClick(bool ativo) {
  RegraBloqueioDevolucao(ativo);
  // A box following a record being opened only sets looks: the note is the user's to fill.
  if (!ui::causedByUser()) return;
  db::Dataset& nota = *editor().lista().Q_ObservacaoBloqueioDevolucao;
  // With the note dataset closed there is nothing to write, and the looks have already been
  // applied.
  if (!nota.active()) return;
  // `edit()` is only called when the dataset is not already editing or inserting, so a row being
  // inserted stays in insert.
  if (nota.state() != db::DatasetState::Edit && nota.state() != db::DatasetState::Insert) {
    nota.edit();
  }
  db::Field& observacao = nota.fieldByName("OBSERVACAO");
  if (ativo && trim(observacao.asText()).empty()) observacao.setValue(Value(kNotaPadrao));
}

}  // namespace korva::editor
