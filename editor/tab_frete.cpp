#include "editor/tab_frete.h"

#include <string>
#include <utility>

#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

constexpr const char* kEmpresaDoTitulo = "A Empresa Local será a mesma do título";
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

std::string fornecedorInativo(const char* quem) {
  return std::string("Atenção! Esse ") + quem +
         " encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
}

Refusal aviso(const char* texto) {
  return Refusal{.message = texto};
}

// The commitments of finance (or, with the unified chart, their accounts).
CodeFieldDefinition empenho(const char* codigo, const char* descricao, const char* caption,
                            const char* label, const char* edit, const char* botao) {
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .labelName = label,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT CODIGO_EMPENHO \"Código\", DESCRICAO \"Descrição\"\n"
                       "  FROM KORVA_ger.empenho\n"
                       " WHERE ativo = 1 AND tipo_empenho_financeiro = 1";
              },
          .lookupTable = "KORVA_GER.EMPENHO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_EMPENHO"};
}

// The company whose titles are generated; none means the title's own company.
CodeFieldDefinition empresaLocal(const char* codigo, const char* descricao, const char* edit,
                                 const char* botao) {
  return {.caption = "Código Empresa Local",
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\"\n"
                       "  FROM korva_fis.empresa";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIS.EMPRESA",
          .lookupColumn = "RAZAO_SOCIAL",
          .lookupKey = "CODIGO_EMPRESA",
          .emptyCode = EmptyCode::Text,
          .emptyDescription = kEmpresaDoTitulo};
}

CodeFieldDefinition categoriaEntrada(const char* caption, const char* codigo, const char* descricao,
                                     const char* edit, const char* botao) {
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT c.sequencial_categoria_entrada \"Código\", c.descricao "
                       "\"Categoria\"\n"
                       "  FROM korva_mat.categoria_nota_entrada c\n"
                       " WHERE c.ativa = 1";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "SEQUENCIAL_CATEGORIA_ENTRADA"};
}

// A supplier of freight documents; an inactive entity is refused with `quem` in the message.
CodeFieldDefinition fornecedor(const char* caption, const char* codigo, const char* descricao,
                               const char* edit, const char* botao, const char* quem) {
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .searchSql =
              [] {
                return "SELECT f.codigo_fornecedor \"Código\", f.Razao_social \"Fornecedor\"\n"
                       "  FROM KORVA_mat.fornecedor F\n"
                       " INNER JOIN korva_ven.v_entidade e ON e.id_entidade = f.id_entidade";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_MAT.FORNECEDOR",
          .lookupColumn = "RAZAO_SOCIAL",
          .lookupKey = "CODIGO_FORNECEDOR",
          .emptyCode = EmptyCode::Keep,
          .entityColumn = "ID_ENTIDADE",
          .entityInactive = Refusal{.message = fornecedorInativo(quem),
                                    .icon = ui::MessageIcon::Error,
                                    .clearDescription = false}};
}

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

TabFrete::TabFrete(TF_ParametrosVendaDetalhe& editor) : EditorTab(editor, "TabSheet6", "Frete") {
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
  auto campo = [&](ui::Control* parent, CodeFieldDefinition definicao) {
    return std::make_unique<CodeField>(*parent, registro(), std::move(definicao));
  };

  chkControlaCTRCEmpresa = caixa(this, "chkControlaCTRCEmpresa", "Controle de CTRC por Empresa",
                                 "CONTROLA_CTRC_EMPRESA");

  grbFreteCTRC = grupo(this, "grbFreteCTRC", "Frete CTRC");
  grbFreteCTRC->setLayout({.stretch = true});
  PageControl2 = paginas(grbFreteCTRC, "PageControl2");
  tabEntradasCTRC = pagina(PageControl2, "tabEntradasCTRC", "Entradas - CTRC");
  tabSaidasCTRC = pagina(PageControl2, "tabSaidasCTRC", "Saídas - CTRC");
  tabObservacaoCTRC = pagina(PageControl2, "tabObservacaoCTRC", "Observação");
  tabCTe = pagina(PageControl2, "tabCTe", "CT-e");
  pgcEntradasCTRC = paginas(tabEntradasCTRC, "pgcEntradasCTRC");
  tabTitulosPagarCTRC = pagina(pgcEntradasCTRC, "tabTitulosPagarCTRC", "Títulos a Pagar");
  tabNotasEntradaCTRC = pagina(pgcEntradasCTRC, "tabNotasEntradaCTRC", "Notas de Entrada");
  pgcSaidasCTRC = paginas(tabSaidasCTRC, "pgcSaidasCTRC");
  tabTituloReceberCTRC = pagina(pgcSaidasCTRC, "tabTituloReceberCTRC", "Título a Receber");
  tabNotasSaidaCTRC = pagina(pgcSaidasCTRC, "tabNotasSaidaCTRC", "Notas de Saída");

  PageControl10 = paginas(this, "PageControl10");
  tabNaturezaCTRC = pagina(PageControl10, "tabNaturezaCTRC", "Natureza Operação - CTRC");
  tabNaturezaNotaEntrada =
      pagina(PageControl10, "tabNaturezaNotaEntrada", "Natureza Operação - Nota de Entrada");
  tabFechamentoFreteVenda =
      pagina(PageControl10, "tabFechamentoFreteVenda", "Fechamento Frete de Venda");

  // ---- "Títulos a Pagar"
  CodeFieldDefinition empenhoFrete =
      empenho("EMPENHO_FRETE", "DESC_EMPENHO_FRETE", "Empenho/ Conta Contábil", "Label35",
              "edtEmpenhoFrete", "btnEmpenhoFrete");
  empenhoFrete.defaultOperator = 2;
  EmpenhoFrete = campo(tabTitulosPagarCTRC, std::move(empenhoFrete));
  Label35 = &EmpenhoFrete->label;
  EmpresaLocal = campo(tabTitulosPagarCTRC, empresaLocal("CODIGO_EMPRESA_LOCAL", "EMPRESA_LOCAL",
                                                         "edtEmpresaLocal", "btnEmpresaLocal"));

  // ---- "Notas de Entrada"
  edtEspecieNotaFrete =
      texto(tabNotasEntradaCTRC, "edtEspecieNotaFrete", "Espécie", "ESPECIE_NOTA_FRETE", 6);
  edtSerieNotaFrete =
      texto(tabNotasEntradaCTRC, "edtSerieNotaFrete", "Série", "SERIE_NOTA_FRETE", 4);
  CategoriaVenda = campo(
      tabNotasEntradaCTRC,
      categoriaEntrada("Categoria Venda", "CATEGORIA_FRETE_VENDA", "DESC_CATEGORIA_FRETE_VENDA",
                       "edtCategoriaFreteVenda", "btnCategoriaFreteVenda"));
  CategoriaTransferencia =
      campo(tabNotasEntradaCTRC,
            categoriaEntrada("Categoria Transferência", "CATEGORIA_FRETE_TRANSFERENCIA",
                             "DESC_CATEGORIA_FRETE_TRANSF", "edtCategoriaFreteTransf",
                             "btnCategoriaFreteTransf"));
  edtObservacaoNotaFrete = texto(tabNotasEntradaCTRC, "edtObservacaoNotaFrete", "Observação",
                                 "OBSERVACAO_NOTA_FRETE", 60);
  FornecedorFrete =
      campo(tabNotasEntradaCTRC,
            fornecedor("Fornecedor do Frete", "FORNECEDOR_FRETE", "DESC_FORNECEDOR_FRETE",
                       "edtFornecedorFrete", "btnFornecedorFrete", "Fornecedor do Frete"));
  FornecedorTitulo = campo(tabNotasEntradaCTRC,
                           fornecedor("Fornecedor Nota/Titulo", "FORNECEDOR_TITULO_FRETE",
                                      "DESC_FORNECEDOR_TITULO_FRETE", "edtFornecedorTituloFrete",
                                      "btnFornecedorTituloFrete", "Fornecedor Nota/Título"));
  FornecedorImportacao = campo(
      tabNotasEntradaCTRC, fornecedor("Fornecedor para Importação", "FORNECEDOR_IMPORT_FRETE",
                                      "DESC_FORNECEDOR_IMPORT_FRETE", "edtFornecedorImportFrete",
                                      "btnFornecedorImportFrete", "Fornecedor para Importação"));

  // ---- "Título a Receber"
  EmpresaLocalReceber = campo(tabTituloReceberCTRC,
                              empresaLocal("CODIGO_EMPRESA_LOCAL_RECEBER", "EMPRESA_LOCAL_RECEBER",
                                           "edtEmpresaLocalReceber", "btnEmpresaLocalReceber"));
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
      campo(tabTituloReceberCTRC, empenho("EMPENHO_RECEBER_DE_FRETE", "DESC_EMPENHO_REC_DE_FRETE",
                                          "Empenho Dentro do Estado", "Label65",
                                          "edtEmpenhoReceberDeFrete", "btnEmpenhoReceberDeFrete"));
  Label65 = &EmpenhoDentroEstado->label;
  EmpenhoForaEstado =
      campo(tabTituloReceberCTRC, empenho("EMPENHO_RECEBER_FE_FRETE", "DESC_EMPENHO_REC_FE_FRETE",
                                          "Empenho Fora do Estado", "Label66",
                                          "edtEmpenhoReceberFeFrete", "btnEmpenhoReceberFeFrete"));
  Label66 = &EmpenhoForaEstado->label;
  ObjetoCusto =
      campo(tabTituloReceberCTRC, {.caption = "Objeto de Custo",
                                   .codeColumn = "OBJETO_CUSTO_RECEBER_FRETE",
                                   .descriptionColumn = "DESC_OBJETO_CUSTO_REC_FRETE",
                                   .editName = "edtObjetoCustoReceberFrete",
                                   .buttonName = "btnObjetoCustoReceberFrete",
                                   .searchSql =
                                       [] {
                                         return "SELECT codigo_objeto_custo \"Código\", DESCRICAO "
                                                "\"Descrição\"\n"
                                                "  FROM KORVA_ger.objeto_custo\n"
                                                " WHERE ativo = 1";
                                       },
                                   .lookupTable = "KORVA_GER.OBJETO_CUSTO",
                                   .lookupColumn = "DESCRICAO",
                                   .lookupKey = "CODIGO_OBJETO_CUSTO"});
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
             if (field.code().asFloat() != 0) entidade(field, descricao);
           }});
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
  rgpAmbienteCTe = &ui::create<ui::DBRadioGroup>(&editor, "rgpAmbienteCTe");
  rgpAmbienteCTe->setCaption("Identificação Ambiente");
  rgpAmbienteCTe->setParent(GroupBox25);
  rgpAmbienteCTe->setItems({"1 - Produção", "2 - Homologação"});
  rgpAmbienteCTe->setValues({"1", "2"});
  rgpAmbienteCTe->setDataSource(&registro());
  rgpAmbienteCTe->setDataField("IDENTIFICACAO_AMBIENTE_CTE");
  chkImprimeDacteConferencia = caixa(GroupBox25, "chkImprimeDacteConferencia",
                                     "Imprime DACTE de Conferência", "IMPRIME_DACTE_CONFERENCIA");
  grbSerieFreteCTe = grupo(GroupBox25, "grbSerieFreteCTe", "Série Frete CT-e");
  edtSerieCTe = texto(grbSerieFreteCTe, "edtSerieCTe", "Série", "SERIE_CTE", 4);
  chkObrigatorioMotoristaCTe =
      caixa(tabCTe, "chkObrigatorioMotoristaCTe", "Valida Campos Obrigatórios do Motorista",
            "obrigatorio_motorista_cte");
  chkObrigatorioVeiculoCTe =
      caixa(tabCTe, "chkObrigatorioVeiculoCTe", "Valida Campos Obrigatórios do Veículo",
            "obrigatorio_veiculo_cte");
  Emitente = campo(
      tabCTe,
      {.caption = "Emitente",
       .codeColumn = "CODIGO_EMITENTE",
       .descriptionColumn = "RAZAO_EMITENTE",
       .editName = "edtEmitente",
       .buttonName = "btnEmitente",
       .searchSql =
           [] {
             return "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ "
                    "\"CNPJ\", E.FANTASIA \"Nome Fantasia\"\n"
                    "  FROM KORVA_VEN.V_ENTIDADE E\n"
                    " INNER JOIN KORVA_VEN.TRANSPORTADORA TR ON TR.ID_ENTIDADE = E.ID_ENTIDADE\n"
                    " WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = 1\n"
                    " ORDER BY E.NOME";
           },
       .defaultOperator = 3,
       .searchOnlyWhileEnabled = true,
       // Only carriers that issue transport bills qualify.
       .lookupTable = "KORVA_VEN.ENTIDADE E, KORVA_VEN.TRANSPORTADORA TR",
       .lookupColumn = "E.NOME",
       .lookupKey = "E.CODIGO_ENTIDADE",
       .lookupCondition = "E.ID_ENTIDADE = TR.ID_ENTIDADE AND TR.GERAR_CONHECIMENTO_TRANSPORTE = 1",
       .emptyCode = EmptyCode::Clear,
       // The code stays: the save refuses it without repeating this message.
       .notFound = Refusal{.message = kEmitenteNaoLocalizado, .abort = false, .keepFocus = true},
       .entityColumn = "E.ID_ENTIDADE",
       .entityInactive = Refusal{.message = kEmitenteInativo,
                                 .icon = ui::MessageIcon::Error,
                                 .clearDescription = false}});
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
  DespesaDescarga =
      campo(tabFechamentoFreteVenda,
            despesaCredito("Despesa Descarga", "CODIGO_DESPESA_DESCARGA",
                           "DESCRICAO_DESPESA_DESCARGA", "SEQUENCIAL_TIPO_DESPESA_DESCAR",
                           "edtDespesaDescarga", "btnDespesaDescarga", kDespesaInvalida));
  AutoTextoEmail =
      campo(tabFechamentoFreteVenda,
            {.caption = "Auto Texto E-mail",
             .codeColumn = "ID_AUTO_TEXTO_LOGISTICA",
             .descriptionColumn = "DESC_AUTO_TEXTO_EMAIL",
             .editName = "edtAutoTextoEmail",
             .buttonName = "btnAutoTextoEmail",
             .zeroIsEmpty = true,
             .searchSql =
                 [] {
                   return "SELECT ATXT.ID_AUTO_TEXTO \"Código\", ATXT.NOME \"Descrição\", "
                          "ATXT.ASSUNTO \"Assunto\"\n"
                          "  FROM KORVA.AUTO_TEXTO ATXT\n"
                          " WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 5\n"
                          " ORDER BY ATXT.ID_AUTO_TEXTO";
                 },
             .searchOnlyWhileEnabled = true,
             .lookupTable = "KORVA.AUTO_TEXTO T",
             .lookupColumn = "T.NOME",
             .lookupKey = "T.ID_AUTO_TEXTO",
             .emptyCode = EmptyCode::Clear,
             .notFound = aviso(kAutoTextoNaoCadastrado),
             // Process 5: logistics.
             .typeColumn = "T.ID_PROCESSO_NOTIFICACAO",
             .typeLetter = "5",
             .wrongType = aviso(kAutoTextoNaoLogistica)});
  chkFreteRPA = caixa(tabFechamentoFreteVenda, "chkFreteRPA", "Fechamento com RPA", "FRETE_RPA");
  chkPesoBrutoNotaFrete =
      caixa(tabFechamentoFreteVenda, "chkPesoBrutoNotaFrete",
            "Utiliza peso bruto da nota no cálculo do frete", "PESO_BRUTO_NOTA_FRETE");
  chkValidaCanhotoFrete =
      caixa(tabFechamentoFreteVenda, "chkValidaCanhotoFrete",
            "Validar Recebimento de Canhoto no Fechamento do Frete", "VALIDA_CANHOTO_FRETE");
  GroupBox7 = grupo(tabFechamentoFreteVenda, "GroupBox7", "");
  ckbCalcularTaxaEntregaSetor = caixa(GroupBox7, "ckbCalcularTaxaEntregaSetor",
                                      "Calcular Taxa Entrega por Setor", "TAXA_ENTREGA_SETOR");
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
  cte_->follow(*DBCheckBox57);
  taxaEntrega_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&DespesaTaxaEntrega->edit, &DespesaTaxaEntrega->button},
      .mode = DependentControls::Mode::Write,
      .clearColumns = {"DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA",
                       "CODIGO_DESPESA_TAXA_ENTREGA"},
      .record = &registro(),
      .writesWhileShown = &editor});
  taxaEntrega_->follow(*ckbCalcularTaxaEntregaSetor);
}

TabFrete::~TabFrete() = default;

void TabFrete::ReabreModalidades() {
  editor().TabSheet5->ReabreModalidades();
}

void TabFrete::HabilitaGrupoCTe() {
  cte_->apply(DBCheckBox57->checked());
}

void TabFrete::SelecionaEntradasCTRC() {
  PageControl2->setActivePage(tabEntradasCTRC);
}

void TabFrete::RotulosPlanoContas(bool unificado) {
  Label35->setCaption(unificado ? "Conta Contábil" : "Empenho");
  Label65->setCaption(unificado ? "Conta Contábil Dentro do Estado" : "Empenho Dentro do Estado");
  Label66->setCaption(unificado ? "Conta Contábil Fora do Estado" : "Empenho Fora do Estado");
}

void TabFrete::RegraTaxaEntrega(bool ativa) {
  taxaEntrega_->apply(ativa);
}

}  // namespace korva::editor
