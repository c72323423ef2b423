/*
 * Builds the freight tab of the sales-parameter editor. Nested page controls hold the CTRC entries
 * and exits, an observation, the CT-e settings, the operation natures and the freight-sales
 * closing, and every control is bound to the editor's record. Most fields are CodeFields driven by
 * a CodeFieldDefinition: the typed code column, the description column, the search SQL and the
 * lookup that turns a code into a description. Some definitions come from catalogo helpers and
 * others are written inline. Two DependentControls tie switches to controls: cte_ makes GroupBox25
 * follow DBCheckBox57, and taxaEntrega_ makes the delivery-fee expense follow its checkbox, with
 * that field's three columns listed for clearing. The short methods after the constructor re-apply
 * those links, relabel the account fields or select a page.
 */
#include "editor/tab_frete.h"

#include <string>
#include <utility>

#include "editor/catalogo_codigos.h"
#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// These messages are handed to the code fields below as the refusals shown when a lookup finds
// nothing or a check rejects the entity or type.
constexpr const char* kEmitenteNaoLocalizado =
    "ATENÇÃO! Emitente não localizado, por favor verifique!";
constexpr const char* kEmitenteInativo =
    "Atenção! Esse Emitente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro "
    "de Entidades! ";
constexpr const char* kAgenteInativo =
    "Atenção! Esse Agente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro de "
    "Entidades! ";
constexpr const char* kInstrucaoInvalida = "Instrução de Cobrança inválida ou não cadastrada.";
constexpr const char* kDespesaInvalida = "Tipo Despesa inválido ou não cadastrado.";
constexpr const char* kDespesaTaxaInvalida =
    "Tipo Despesa Taxa Entrega inválido ou não cadastrado.";
constexpr const char* kDespesaNaoCredito =
    "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";
constexpr const char* kCategoriaViagemInvalida = "Categoria Viagem inválida ou não cadastrada.";
constexpr const char* kAutoTextoNaoCadastrado =
    "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não cadastrado.";
constexpr const char* kAutoTextoNaoLogistica =
    "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não é do Tipo "
    "Logística.";

// Builds a Refusal with only the message set; every other member keeps its default. The inline
// Refusals further down differ by setting abort, keepFocus or clearDescription.
Refusal aviso(const char* texto) {
  return Refusal{.message = texto};
}

// The four operation-nature fields share one search, ordered by name, and one lookup on
// korva_mat.natureza_operacao. Only the caption, the columns and the control names differ.
CodeFieldDefinition natureza(const char* caption, const char* codigo, const char* descricao,
                             const char* edit, const char* botao) {
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT codigo_natureza_operacao \"Código\", nome \"Natureza Operação\"\n"
                       "  FROM korva_mat.natureza_operacao\n"
                       " ORDER BY nome";
              },
          .lookupTable = "KORVA_MAT.natureza_operacao",
          .lookupColumn = "nome",
          .lookupKey = "codigo_natureza_operacao"};
}

// The credit expenses of the freight closing: the code is typed, the expense type's key is
// what the freight closing reads, so both follow one read; a debit type is refused.
CodeFieldDefinition despesaCredito(const char* caption, const char* codigo, const char* descricao,
                                   const char* chave, const char* edit, const char* botao,
                                   const char* naoCadastrado) {
  // chave names the record column that receives T.SEQUENCIAL_TIPO_DESPESA through alsoRead. The
  // search lists only type 'C', and typeColumn with typeLetter also refuses a code of another type
  // typed by hand, using kDespesaNaoCredito. An empty code clears the field.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT codigo_despesa \"Código\", descricao \"Descrição\"\n"
                       "  FROM korva_fro.tipo_despesa\n"
                       " WHERE tipo_despesa = 'C'\n"
                       " ORDER BY codigo_despesa";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_FRO.TIPO_DESPESA T",
          .lookupColumn = "T.DESCRICAO",
          .lookupKey = "T.CODIGO_DESPESA",
          .alsoRead = {{"T.SEQUENCIAL_TIPO_DESPESA", chave}},
          .emptyCode = EmptyCode::Clear,
          .notFound = aviso(naoCadastrado),
          .typeColumn = "T.TIPO_DESPESA",
          .typeLetter = "C",
          .wrongType = aviso(kDespesaNaoCredito)};
}

}  // namespace

// The tab becomes the sheet "TabSheet6", captioned "Frete". Every control below is created with
// the editor as owner and bound to registro().
TabFrete::TabFrete(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet6", "Frete") {
  // The lambdas share one pattern: create a named control with the editor as owner, give it a
  // parent and, for data controls, bind it to the record. They return pointers because the members
  // that keep them are pointers.
  auto caixa = [&](ui::Control* parent, const char* name, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(parent);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  auto texto = [&](ui::Control* parent, const char* name, const char* caption, const char* coluna,
                   int largura) {
    // Each call makes its own FieldRow, so each edit gets its own caption row on the parent.
    ui::FieldRow linha(*parent, caption);
    auto& edit = linha.add<ui::DBEdit>(name, {.widthChars = largura});
    edit.setDataSource(&registro());
    edit.setDataField(coluna);
    return &edit;
  };
  auto grupo = [&](ui::Control* parent, const char* name, const char* caption) {
    auto& box = ui::create<ui::GroupBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(parent);
    return &box;
  };
  auto paginas = [&](ui::Control* parent, const char* name) {
    auto& pages = ui::create<ui::PageControl>(&editor, name);
    pages.setParent(parent);
    pages.setLayout({.stretch = true});
    return &pages;
  };
  auto pagina = [&](ui::PageControl* pages, const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(pages);
    return &page;
  };
  // Each CodeField is held by the unique_ptr member it is assigned to, placed on parent and bound
  // to registro().
  auto campo = [&](ui::Control* parent, CodeFieldDefinition definicao) {
    return std::make_unique<CodeField>(*parent, registro(), std::move(definicao));
  };

  // Passing this places the switch directly on the tab, outside every page control.
  chkControlaCTRCEmpresa = caixa(this, "chkControlaCTRCEmpresa", "Controle de CTRC por Empresa",
                                 "CONTROLA_CTRC_EMPRESA");

  // The CTRC group stretches, and PageControl2 inside it holds the four CTRC sheets.
  grbFreteCTRC = grupo(this, "grbFreteCTRC", "Frete CTRC");
  grbFreteCTRC->setLayout({.stretch = true});
  PageControl2 = paginas(grbFreteCTRC, "PageControl2");
  tabEntradasCTRC = pagina(PageControl2, "tabEntradasCTRC", "Entradas - CTRC");
  tabSaidasCTRC = pagina(PageControl2, "tabSaidasCTRC", "Saídas - CTRC");
  tabObservacaoCTRC = pagina(PageControl2, "tabObservacaoCTRC", "Observação");
  tabCTe = pagina(PageControl2, "tabCTe", "CT-e");
  // Entries and exits each get an inner page control with two sheets of their own.
  pgcEntradasCTRC = paginas(tabEntradasCTRC, "pgcEntradasCTRC");
  tabTitulosPagarCTRC = pagina(pgcEntradasCTRC, "tabTitulosPagarCTRC", "Títulos a Pagar");
  tabNotasEntradaCTRC = pagina(pgcEntradasCTRC, "tabNotasEntradaCTRC", "Notas de Entrada");
  pgcSaidasCTRC = paginas(tabSaidasCTRC, "pgcSaidasCTRC");
  tabTituloReceberCTRC = pagina(pgcSaidasCTRC, "tabTituloReceberCTRC", "Título a Receber");
  tabNotasSaidaCTRC = pagina(pgcSaidasCTRC, "tabNotasSaidaCTRC", "Notas de Saída");

  // The second page control sits directly on the tab, beside the CTRC group.
  PageControl10 = paginas(this, "PageControl10");
  tabNaturezaCTRC = pagina(PageControl10, "tabNaturezaCTRC", "Natureza Operação - CTRC");
  tabNaturezaNotaEntrada =
      pagina(PageControl10, "tabNaturezaNotaEntrada", "Natureza Operação - Nota de Entrada");
  tabFechamentoFreteVenda =
      pagina(PageControl10, "tabFechamentoFreteVenda", "Fechamento Frete de Venda");

  // ---- "Títulos a Pagar"
  CodeFieldDefinition empenhoFrete = catalogo::empenho({.caption = "Empenho/ Conta Contábil",
                                                        .codigo = "EMPENHO_FRETE",
                                                        .descricao = "DESC_EMPENHO_FRETE",
                                                        .edit = "edtEmpenhoFrete",
                                                        .botao = "btnEmpenhoFrete",
                                                        .label = "Label35"});
  // Overrides the operator the catalogue set, for this empenho field only.
  empenhoFrete.defaultOperator = 2;
  EmpenhoFrete = campo(tabTitulosPagarCTRC, std::move(empenhoFrete));
  // The label pointers point into CodeFields held by unique_ptr members, so they stay valid as
  // long as those members. RotulosPlanoContas recaptions them through these pointers.
  Label35 = &EmpenhoFrete->label;
  // EmpresaLocal and EmpresaLocalReceber use the same catalogue definition on different columns
  // and controls.
  EmpresaLocal =
      campo(tabTitulosPagarCTRC, catalogo::empresaLocal({.caption = "Código Empresa Local",
                                                         .codigo = "CODIGO_EMPRESA_LOCAL",
                                                         .descricao = "EMPRESA_LOCAL",
                                                         .edit = "edtEmpresaLocal",
                                                         .botao = "btnEmpresaLocal"}));

  // ---- "Notas de Entrada"
  edtEspecieNotaFrete =
      texto(tabNotasEntradaCTRC, "edtEspecieNotaFrete", "Espécie", "ESPECIE_NOTA_FRETE", 6);
  edtSerieNotaFrete =
      texto(tabNotasEntradaCTRC, "edtSerieNotaFrete", "Série", "SERIE_NOTA_FRETE", 4);
  CategoriaVenda = campo(tabNotasEntradaCTRC,
                         catalogo::categoriaEntrada({.caption = "Categoria Venda",
                                                     .codigo = "CATEGORIA_FRETE_VENDA",
                                                     .descricao = "DESC_CATEGORIA_FRETE_VENDA",
                                                     .edit = "edtCategoriaFreteVenda",
                                                     .botao = "btnCategoriaFreteVenda"}));
  CategoriaTransferencia = campo(
      tabNotasEntradaCTRC, catalogo::categoriaEntrada({.caption = "Categoria Transferência",
                                                       .codigo = "CATEGORIA_FRETE_TRANSFERENCIA",
                                                       .descricao = "DESC_CATEGORIA_FRETE_TRANSF",
                                                       .edit = "edtCategoriaFreteTransf",
                                                       .botao = "btnCategoriaFreteTransf"}));
  edtObservacaoNotaFrete = texto(tabNotasEntradaCTRC, "edtObservacaoNotaFrete", "Observação",
                                 "OBSERVACAO_NOTA_FRETE", 60);
  // The three fornecedor fields take the same catalogue helper and differ in columns, names and
  // the trailing title argument.
  FornecedorFrete =
      campo(tabNotasEntradaCTRC, catalogo::fornecedor({.caption = "Fornecedor do Frete",
                                                       .codigo = "FORNECEDOR_FRETE",
                                                       .descricao = "DESC_FORNECEDOR_FRETE",
                                                       .edit = "edtFornecedorFrete",
                                                       .botao = "btnFornecedorFrete"},
                                                      "Fornecedor do Frete"));
  FornecedorTitulo =
      campo(tabNotasEntradaCTRC, catalogo::fornecedor({.caption = "Fornecedor Nota/Titulo",
                                                       .codigo = "FORNECEDOR_TITULO_FRETE",
                                                       .descricao = "DESC_FORNECEDOR_TITULO_FRETE",
                                                       .edit = "edtFornecedorTituloFrete",
                                                       .botao = "btnFornecedorTituloFrete"},
                                                      "Fornecedor Nota/Título"));
  FornecedorImportacao =
      campo(tabNotasEntradaCTRC, catalogo::fornecedor({.caption = "Fornecedor para Importação",
                                                       .codigo = "FORNECEDOR_IMPORT_FRETE",
                                                       .descricao = "DESC_FORNECEDOR_IMPORT_FRETE",
                                                       .edit = "edtFornecedorImportFrete",
                                                       .botao = "btnFornecedorImportFrete"},
                                                      "Fornecedor para Importação"));

  // ---- "Título a Receber"
  EmpresaLocalReceber =
      campo(tabTituloReceberCTRC, catalogo::empresaLocal({.caption = "Código Empresa Local",
                                                          .codigo = "CODIGO_EMPRESA_LOCAL_RECEBER",
                                                          .descricao = "EMPRESA_LOCAL_RECEBER",
                                                          .edit = "edtEmpresaLocalReceber",
                                                          .botao = "btnEmpresaLocalReceber"}));
  // The currency search lists the whole KORVA_FIN.INDICE with no filter or order.
  Moeda = campo(tabTituloReceberCTRC,
                {.caption = "Moeda",
                 .codeColumn = "CODIGO_INDICE_TITULO_FRETE",
                 .descriptionColumn = "DESC_INDICE_TITULO_FRETE",
                 .editName = "edtIndiceTituloFrete",
                 .buttonName = "btnIndiceTituloFrete",
                 .searchSql =
                     [] {
                       return "SELECT codigo_indice \"Código\", DESCRICAO \"Descrição\"\n"
                              "  FROM KORVA_FIN.INDICE";
                     },
                 .lookupTable = "KORVA_FIN.INDICE",
                 .lookupColumn = "DESCRICAO",
                 .lookupKey = "CODIGO_INDICE"});
  EmpenhoDentroEstado =
      campo(tabTituloReceberCTRC, catalogo::empenho({.caption = "Empenho Dentro do Estado",
                                                     .codigo = "EMPENHO_RECEBER_DE_FRETE",
                                                     .descricao = "DESC_EMPENHO_REC_DE_FRETE",
                                                     .edit = "edtEmpenhoReceberDeFrete",
                                                     .botao = "btnEmpenhoReceberDeFrete",
                                                     .label = "Label65"}));
  Label65 = &EmpenhoDentroEstado->label;
  EmpenhoForaEstado =
      campo(tabTituloReceberCTRC, catalogo::empenho({.caption = "Empenho Fora do Estado",
                                                     .codigo = "EMPENHO_RECEBER_FE_FRETE",
                                                     .descricao = "DESC_EMPENHO_REC_FE_FRETE",
                                                     .edit = "edtEmpenhoReceberFeFrete",
                                                     .botao = "btnEmpenhoReceberFeFrete",
                                                     .label = "Label66"}));
  Label66 = &EmpenhoForaEstado->label;
  ObjetoCusto =
      campo(tabTituloReceberCTRC, catalogo::objetoCusto({.caption = "Objeto de Custo",
                                                         .codigo = "OBJETO_CUSTO_RECEBER_FRETE",
                                                         .descricao = "DESC_OBJETO_CUSTO_REC_FRETE",
                                                         .edit = "edtObjetoCustoReceberFrete",
                                                         .botao = "btnObjetoCustoReceberFrete"}));
  EspecieCobranca =
      campo(tabTituloReceberCTRC, {.caption = "Espécie Cobrança",
                                   .codeColumn = "ESPECIE_COBRANCA_FRETE",
                                   .descriptionColumn = "DESC_ESPECIE_COBRANCA_FRETE",
                                   .editName = "edtEspecieCobrancaFrete",
                                   .buttonName = "btnEspecieCobrancaFrete",
                                   .searchSql =
                                       [] {
                                         return "SELECT id_especie_cobranca \"Código\", DESCRICAO "
                                                "\"Descrição\"\n"
                                                "  FROM KORVA_FIN.ESPECIE_COBRANCA";
                                       },
                                   .lookupTable = "KORVA_FIN.ESPECIE_COBRANCA",
                                   .lookupColumn = "DESCRICAO",
                                   .lookupKey = "ID_ESPECIE_COBRANCA"});
  // The search lists only representatives that have an entity in v_entidade, while the lookup
  // reads REPRESENTANTE by code alone. An empty code is kept.
  Agente = campo(
      tabTituloReceberCTRC,
      {.caption = "Agente",
       .codeColumn = "CODIGO_AGENTE_RECEBER_FRETE",
       .descriptionColumn = "NOME_AGENTE_RECEBER_FRETE",
       .editName = "edtAgenteReceberFrete",
       .buttonName = "btnAgenteReceberFrete",
       .searchSql =
           [] {
             return "SELECT R.codigo_representante \"Código\", R.razao_social "
                    "\"Descrição\"\n"
                    "  FROM KORVA_FIN.REPRESENTANTE R\n"
                    " INNER JOIN korva_ven.v_entidade e ON e.id_entidade = "
                    "R.id_entidade";
           },
       .lookupTable = "KORVA_FIN.REPRESENTANTE",
       .lookupColumn = "RAZAO_SOCIAL",
       .lookupKey = "CODIGO_REPRESENTANTE",
       .emptyCode = EmptyCode::Keep,
       // Agent 0 stands for none: its entity is not checked.
       .check =
           [entidade = entidadeAtiva(kAgenteInativo)](CodeField& field, const Value& descricao) {
             // Any nonzero code, such as 15, goes through the inactive-entity check with
             // kAgenteInativo.
             if (field.code().asFloat() != 0) entidade(field, descricao);
           }});
  // Besides code and description, the search shows the species code as a third column.
  EspecieTitulo = campo(tabTituloReceberCTRC,
                        {.caption = "Espécie Título",
                         .codeColumn = "SEQUENCIAL_ESPECIE_TIT_FRETE",
                         .descriptionColumn = "DESC_ESPECIE_COB_TIT_FRETE",
                         .editName = "edtEspecieTituloFrete",
                         .buttonName = "btnEspecieTituloFrete",
                         .searchSql =
                             [] {
                               return "SELECT sequencial_especie_titulo \"Código\", DESCRICAO "
                                      "\"Descrição\", codigo_especie \"Espécie\"\n"
                                      "  FROM KORVA_FIN.ESPECIE_TITULO";
                             },
                         .lookupTable = "KORVA_FIN.ESPECIE_TITULO",
                         .lookupColumn = "DESCRICAO",
                         .lookupKey = "SEQUENCIAL_ESPECIE_TITULO"});
  chkGerarReceberTerceiro =
      caixa(tabTituloReceberCTRC, "chkGerarReceberTerceiro", "Gerar Título Receber de Terceiros",
            "GERAR_RECEBER_FRETE_TERCEIRO");

  // ---- "Notas de Saída"
  CategoriaSaida =
      campo(tabNotasSaidaCTRC, {.caption = "Categoria Saída",
                                .codeColumn = "CATEGORIA_FRETE_SAIDA",
                                .descriptionColumn = "DESC_CATEGORIA_FRETE_SAIDA",
                                .editName = "DBEdit58",
                                .buttonName = "btnCategoriaFreteSaida",
                                .searchSql =
                                    [] {
                                      return "SELECT c.sequencial_categoria_pedido \"Código\", "
                                             "c.descricao \"Categoria\"\n"
                                             "  FROM korva_ven.categoria_pedido c\n"
                                             " WHERE c.ativa = 1";
                                    },
                                .defaultOperator = 2,
                                .lookupTable = "KORVA_VEN.CATEGORIA_PEDIDO",
                                .lookupColumn = "DESCRICAO",
                                .lookupKey = "SEQUENCIAL_CATEGORIA_PEDIDO",
                                .lookupCondition = "ativa = 1"});
  CKB_ICMSPagoTomador = caixa(tabNotasSaidaCTRC, "CKB_ICMSPagoTomador",
                              "ICMS pago pelo tomador do serviço", "ICMS_PAGO_TOMADOR");
  chkCreditaIcmsFrete =
      caixa(tabNotasSaidaCTRC, "chkCreditaIcmsFrete", "Credita ICMS", "CREDITA_ICMS_FRETE");

  // ---- "Observação"
  {
    // This edit is built by hand instead of with texto, so it has no caption row and stretches
    // over its whole sheet.
    auto& edit = ui::create<ui::DBEdit>(&editor, "edtObservacaoCTRC");
    edit.setParent(tabObservacaoCTRC);
    edit.setLayout({.stretch = true});
    edit.setDataSource(&registro());
    edit.setDataField("OBSERVACAO_CTRC");
    edtObservacaoCTRC = &edit;
  }

  // ---- "CT-e"
  DBCheckBox57 =
      caixa(tabCTe, "DBCheckBox57", "Conhecimento de Transporte Eletrônico", "UTILIZA_CTE");
  GroupBox25 = grupo(tabCTe, "GroupBox25", "");
  edtVersaoProcessoCTe =
      texto(GroupBox25, "edtVersaoProcessoCTe", "Versão Processo", "VERSAO_PROCESSO_CTE", 20);
  edtVersaoLayoutCTe =
      texto(GroupBox25, "edtVersaoLayoutCTe", "Versão XML", "VERSAO_LAYOUT_CTE", 8);
  edtModeloCTe = texto(GroupBox25, "edtModeloCTe", "Modelo", "MODELO_CTE", 4);
  // This radio group is built by hand with no column count set; items are shown and values stored
  // by position.
  rgpAmbienteCTe = &ui::create<ui::DBRadioGroup>(&editor, "rgpAmbienteCTe");
  rgpAmbienteCTe->setCaption("Identificação Ambiente");
  rgpAmbienteCTe->setParent(GroupBox25);
  rgpAmbienteCTe->setItems({"1 - Produção", "2 - Homologação"});
  rgpAmbienteCTe->setValues({"1", "2"});
  rgpAmbienteCTe->setDataSource(&registro());
  rgpAmbienteCTe->setDataField("IDENTIFICACAO_AMBIENTE_CTE");
  chkImprimeDacteConferencia = caixa(GroupBox25, "chkImprimeDacteConferencia",
                                     "Imprime DACTE de Conferência", "IMPRIME_DACTE_CONFERENCIA");
  // The series group is nested in GroupBox25, so it follows the CT-e switch together with the
  // group.
  grbSerieFreteCTe = grupo(GroupBox25, "grbSerieFreteCTe", "Série Frete CT-e");
  edtSerieCTe = texto(grbSerieFreteCTe, "edtSerieCTe", "Série", "SERIE_CTE", 4);
  chkObrigatorioMotoristaCTe =
      caixa(tabCTe, "chkObrigatorioMotoristaCTe", "Valida Campos Obrigatórios do Motorista",
            "obrigatorio_motorista_cte");
  chkObrigatorioVeiculoCTe =
      caixa(tabCTe, "chkObrigatorioVeiculoCTe", "Valida Campos Obrigatórios do Veículo",
            "obrigatorio_veiculo_cte");
  // The catalogue field receives both the not-found message and the inactive-issuer message.
  Emitente =
      campo(tabCTe, catalogo::transportadoraEmissoraCte({.caption = "Emitente",
                                                         .codigo = "CODIGO_EMITENTE",
                                                         .descricao = "RAZAO_EMITENTE",
                                                         .edit = "edtEmitente",
                                                         .botao = "btnEmitente"},
                                                        kEmitenteNaoLocalizado, kEmitenteInativo));
  // The search filters on tipo_complemento, campo_modificacao and atualiza_titulo, but the lookup
  // checks only CAMPO_MODIFICACAO. So a typed code is accepted on the lookup condition alone. An
  // unknown code warns without aborting and keeps the focus in the edit.
  CodeFieldDefinition instrucao{
      .caption = "Inst. de Cobrança",
      .codeColumn = "CODIGO_INSTRUCAO_COBRANCA",
      .descriptionColumn = "DESC_INSTRUCAO_COBRANCA",
      .editName = "edtInstrucaoCobrancaCTe",
      .buttonName = "btnInstrucaoCobrancaCTe",
      .key = CodeKey::Text,
      .searchSql =
          [] {
            return "SELECT codigo_instrucao_cobranca \"Código\", descricao \"Descrição\"\n"
                   "  FROM korva_fin.instrucao_cobranca\n"
                   " WHERE tipo_complemento = 'D' AND campo_modificacao = 'D'\n"
                   "   AND atualiza_titulo = 1\n"
                   " ORDER BY codigo_instrucao_cobranca DESC";
          },
      .defaultOperator = 3,
      .lookupTable = "KORVA_FIN.INSTRUCAO_COBRANCA",
      .lookupColumn = "DESCRICAO",
      .lookupKey = "CODIGO_INSTRUCAO_COBRANCA",
      .lookupCondition = "CAMPO_MODIFICACAO = 'D'",
      .emptyCode = EmptyCode::Keep,
      .notFound = Refusal{.message = kInstrucaoInvalida, .abort = false, .keepFocus = true}};
  InstrucaoCobranca = campo(tabCTe, std::move(instrucao));
  // The code is a text key, so input is turned to upper case before it is looked up.
  InstrucaoCobranca->edit.setCharCase(ui::CharCase::Upper);

  // ---- operation natures
  NaturezaDentroCTRC =
      campo(tabNaturezaCTRC, natureza("Dentro do Estado", "CFOP_FRETE_DE", "DESC_NATUREZA_DE",
                                      "edtCfopFreteDe", "btnCfopFreteDe"));
  NaturezaForaCTRC =
      campo(tabNaturezaCTRC, natureza("Fora do Estado", "CFOP_FRETE_FE", "DESC_NATUREZA_FE",
                                      "edtCfopFreteFe", "btnCfopFreteFe"));
  NaturezaDentroNota =
      campo(tabNaturezaNotaEntrada,
            natureza("Dentro do Estado", "CFOP_NOTA_FRETE_DE", "DESC_NATUREZA_DE_N",
                     "edtCfopNotaFreteDe", "btnCfopNotaFreteDe"));
  NaturezaForaNota = campo(tabNaturezaNotaEntrada,
                           natureza("Fora do Estado", "CFOP_NOTA_FRETE_FE", "DESC_NATUREZA_FE_N",
                                    "edtCfopNotaFreteFe", "btnCfopNotaFreteFe"));

  // ---- "Fechamento Frete de Venda"
  // Only the travel category's key is stored (the save derives it from the code): an unknown
  // code is refused rather than silently dropping the stored category.
  CategoriaViagem =
      campo(tabFechamentoFreteVenda,
            {.caption = "Categoria Viagem",
             .codeColumn = "CODIGO_CATEGORIA_VIAGEM",
             .descriptionColumn = "DESC_CATEGORIA_VIAGEM",
             .editName = "edtCategoriaViagem",
             .buttonName = "btnCategoriaViagem",
             .searchSql =
                 [] {
                   return "SELECT codigo \"Código\", descricao \"Categoria\"\n"
                          "  FROM korva_fro.categoria_viagem";
                 },
             .defaultOperator = 2,
             .lookupTable = "KORVA_FRO.CATEGORIA_VIAGEM",
             .lookupColumn = "DESCRICAO",
             .lookupKey = "CODIGO",
             .emptyCode = EmptyCode::Clear,
             .notFound = Refusal{.message = kCategoriaViagemInvalida, .clearDescription = false}});
  // Only the expense type's key is stored: it follows the code, and an unknown code is refused
  // with the key kept rather than silently dropping it.
  DespesaMonitoramento =
      campo(tabFechamentoFreteVenda,
            {.caption = "Despesa  Monitoramento",
             .codeColumn = "CODIGO_DESPESA",
             .descriptionColumn = "DESCRICAO_DESPESA",
             .editName = "edtDespesaMonitoramento",
             .buttonName = "btnDespesaMonitoramento",
             .searchSql =
                 [] {
                   return "SELECT codigo_despesa \"Código\", descricao \"Descrição\"\n"
                          "  FROM korva_fro.tipo_despesa";
                 },
             .defaultOperator = 2,
             .lookupTable = "KORVA_FRO.TIPO_DESPESA",
             .lookupColumn = "DESCRICAO",
             .lookupKey = "CODIGO_DESPESA",
             .alsoRead = {{"SEQUENCIAL_TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"}},
             .emptyCode = EmptyCode::Clear,
             .notFound = Refusal{.message = kDespesaInvalida, .clearDescription = false}});
  // Through despesaCredito, the unloading expense accepts only credit types and stores the type's
  // key in SEQUENCIAL_TIPO_DESPESA_DESCAR.
  DespesaDescarga =
      campo(tabFechamentoFreteVenda,
            despesaCredito("Despesa Descarga", "CODIGO_DESPESA_DESCARGA",
                           "DESCRICAO_DESPESA_DESCARGA", "SEQUENCIAL_TIPO_DESPESA_DESCAR",
                           "edtDespesaDescarga", "btnDespesaDescarga", kDespesaInvalida));
  // Process 5: logistics.
  AutoTextoEmail =
      campo(tabFechamentoFreteVenda,
            catalogo::autoTexto({.caption = "Auto Texto E-mail",
                                 .codigo = "ID_AUTO_TEXTO_LOGISTICA",
                                 .descricao = "DESC_AUTO_TEXTO_EMAIL",
                                 .edit = "edtAutoTextoEmail",
                                 .botao = "btnAutoTextoEmail"},
                                5, aviso(kAutoTextoNaoCadastrado), aviso(kAutoTextoNaoLogistica)));
  // The remaining closing switches are plain bound checkboxes with no dependent logic.
  chkFreteRPA = caixa(tabFechamentoFreteVenda, "chkFreteRPA", "Fechamento com RPA", "FRETE_RPA");
  chkPesoBrutoNotaFrete =
      caixa(tabFechamentoFreteVenda, "chkPesoBrutoNotaFrete",
            "Utiliza peso bruto da nota no cálculo do frete", "PESO_BRUTO_NOTA_FRETE");
  chkValidaCanhotoFrete =
      caixa(tabFechamentoFreteVenda, "chkValidaCanhotoFrete",
            "Validar Recebimento de Canhoto no Fechamento do Frete", "VALIDA_CANHOTO_FRETE");
  // GroupBox7 holds the per-sector switch and the fee expense that follows it.
  GroupBox7 = grupo(tabFechamentoFreteVenda, "GroupBox7", "");
  ckbCalcularTaxaEntregaSetor = caixa(GroupBox7, "ckbCalcularTaxaEntregaSetor",
                                      "Calcular Taxa Entrega por Setor", "TAXA_ENTREGA_SETOR");
  // The fee expense stores its key in DESPESA_TAXA_ENTREGA. That column and the two others are
  // exactly the clearColumns given to taxaEntrega_.
  CodeFieldDefinition taxa =
      despesaCredito("Despesa Taxa Entrega", "CODIGO_DESPESA_TAXA_ENTREGA",
                     "DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA",
                     "edtDespesaTaxaEntrega", "btnDespesaTaxaEntrega", kDespesaTaxaInvalida);
  // Read-only while the switch is off: F3 must not bring a value in through the search.
  taxa.f3 = F3Key::WhileButtonEnabled;
  DespesaTaxaEntrega = campo(GroupBox7, std::move(taxa));

  // The issuer, the instruction and the two driver and vehicle boxes lie outside the group and
  // never follow the switch.
  cte_ =
      std::make_unique<DependentControls>(DependentControls::Definition{.controls = {GroupBox25}});
  // Follows the single CT-e checkbox, so its state drives GroupBox25.
  cte_->follow(*DBCheckBox57);
  // The link covers only the fee field's edit and button, not GroupBox7, so the switch itself
  // stays usable. The record and the three columns to clear are given in the definition.
  taxaEntrega_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&DespesaTaxaEntrega->edit, &DespesaTaxaEntrega->button},
      .mode = DependentControls::Mode::Write,
      .clearColumns = {"DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA",
                       "CODIGO_DESPESA_TAXA_ENTREGA"},
      .record = &registro(),
      .writesWhileShown = &editor});
  taxaEntrega_->follow(*ckbCalcularTaxaEntregaSetor);
}

// Defaulted out of line, in the file that builds the members the unique_ptrs hold.
TabFrete::~TabFrete() = default;

void TabFrete::ReabreModalidades() {
  // Forwards the call to the editor's TabSheet5.
  editor().TabSheet5->ReabreModalidades();
}

void TabFrete::HabilitaGrupoCTe() {
  // Re-applies the CT-e switch to GroupBox25 only. The issuer, the instruction and the driver and
  // vehicle boxes are not part of the link.
  cte_->apply(DBCheckBox57->checked());
}

void TabFrete::SelecionaEntradasCTRC() {
  // Brings the "Entradas - CTRC" sheet to the front of PageControl2.
  PageControl2->setActivePage(tabEntradasCTRC);
}

// With unificado true the three labels read as accounting accounts, and with false as empenho. For
// example, true sets Label65 to "Conta Contábil Dentro do Estado".
void TabFrete::RotulosPlanoContas(bool unificado) {
  Label35->setCaption(unificado ? "Conta Contábil" : "Empenho");
  Label65->setCaption(unificado ? "Conta Contábil Dentro do Estado" : "Empenho Dentro do Estado");
  Label66->setCaption(unificado ? "Conta Contábil Fora do Estado" : "Empenho Fora do Estado");
}

void TabFrete::RegraTaxaEntrega(bool ativa) {
  // The state comes from the caller rather than from reading ckbCalcularTaxaEntregaSetor here.
  taxaEntrega_->apply(ativa);
}

}  // namespace korva::editor
