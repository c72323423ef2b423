/*
 * Builds the invoicing tab of the sales-parameters editor: a property grid of invoicing switches,
 * radio choices, lists and search rows bound to the editor's record, and a page control of ten
 * sub-pages, of which the species/series and note-cancellation pages are filled here. The
 * constructor creates the grid first, then every page, and only then runs the page builders,
 * because each builder parents its controls on a page pointer. The Regra methods only lock or
 * unlock rows from the record's current values. Row callbacks, the series exit handler and the
 * cancellation checkboxes write into the record through escreve, mostly after checking emEdicao.
 */
#include "editor/tab_faturamento.h"

#include <cmath>

#include "editor/parametros_venda_detalhe.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// The grid's component name is also the prefix of every row name: nomeLinha("TIPO_CARGA") gives
// "DBVerticalGrid_FaturamentoTIPO_CARGA", the name that linha() looks up later.
constexpr const char* kGrade = "DBVerticalGrid_Faturamento";
constexpr const char* kMetodoM =
    "Informar manualmente o horário de saída é permitido somente quando o método de faturamente "
    "for \"M\"";
constexpr const char* kTipoMovEstornoNaoPermitido =
    "Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação de "
    "Entrada e que não incida no Custo Médio.";
constexpr const char* kDestinoNaoEncontrado =
    "Destino de Recepção não encontrado. Por favor, verifique!";

// Plain concatenation with no separator. Rows and the lookups in linha() must both build names
// this way, or the lookup of a row fails.
std::string nomeLinha(const std::string& coluna) {
  return kGrade + coluna;
}

// The parent is passed as given, so callers pass a category row name. dias, by contrast, takes the
// switch column and prefixes it.
LinhaPropriedade simNao(const char* legenda, const char* coluna, const char* pai) {
  return {.nome = nomeLinha(coluna),
          .tipo = TipoLinha::SimNao,
          .legenda = legenda,
          .coluna = coluna,
          .pai = pai};
}

// A days row under its switch: integer without spin buttons, at least 0, grey until a rule
// unlocks it.
LinhaPropriedade dias(const char* legenda, const char* coluna, const char* pai) {
  // The parent here is a column name and is turned into its row name, so callers name the switch
  // column, as in dias(..., "COTA_FATURAMENTO_ATE").
  return {.nome = nomeLinha(coluna),
          .tipo = TipoLinha::Spin,
          .legenda = legenda,
          .coluna = coluna,
          .pai = nomeLinha(pai),
          .minimo = 0.0,
          .travadaPeloPai = true,
          .travadaInicial = true};
}

}  // namespace

// Building the grid before the page control puts the grid ahead of the pages in this tab's
// children.
TabFaturamento::TabFaturamento(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet5", "Faturamento") {
  criaGrade();
  PageControl4 = &ui::create<ui::PageControl>(&editor, "PageControl4");
  PageControl4->setParent(this);
  PageControl4->setLayout({.stretch = true});
  PageControl4->onChange = [this](ui::Component&) { PageControl4Change(); };
  // Each sheet is owned by the editor window and parented to PageControl4. The returned pointer is
  // kept in the matching tbs member, which the builders below use as their parent.
  auto pagina = [&](const char* nome, const char* legenda) {
    auto& page = ui::create<ui::TabSheet>(&editor, nome);
    page.setCaption(legenda);
    page.setParent(PageControl4);
    return &page;
  };
  tbsEspecieSerie = pagina("tbsEspecieSerie", "Espécie / Série Notas Fiscais");
  tbsCancelamentoNota = pagina("tbsCancelamentoNota", "Cancelamento Nota");
  tbsArquivoExpedicao = pagina("tbsArquivoExpedicao", "Arquivo Expedição");
  tbsNotaFiscalEletronica = pagina("tbsNotaFiscalEletronica", "Nota Fiscal Eletrônica");
  tbsFundeinfra = pagina("tbsFundeinfra", " Fundeinfra ");
  tbsImportacaoNotaSaida = pagina("tbsImportacaoNotaSaida", "Importação Nota Saída (Genérica)");
  tbsDadosAdicionaisDanfe = pagina("tbsDadosAdicionaisDanfe", "Dados Adicionais Danfe");
  tbsVolumeProduto = pagina("tbsVolumeProduto", "Volume por Produto");
  tbsObservacoesNota = pagina("tbsObservacoesNota", "Observações Nota");
  tbsFrete = pagina("tbsFrete", "Frete");
  // The page builders run only after all ten pages exist, since each one parents its controls on
  // its tbs page.
  criaEspecieSerie();
  criaCancelamento();
  criaArquivoExpedicao();
  criaNotaFiscalEletronica();
  criaFundeinfra();
  criaImportacao();
  criaDadosAdicionais();
  criaVolumeProduto();
  criaObservacoes();
  criaFrete();
}

TabFaturamento::~TabFaturamento() = default;

// ---- helpers --------------------------------------------------------------------------------

bool TabFaturamento::emEdicao() const {
  // Both Edit and Insert count, so the guarded callbacks write into new records as well as into
  // edited ones.
  const db::DatasetState estado = editor().tabela().state();
  return estado == db::DatasetState::Edit || estado == db::DatasetState::Insert;
}

bool TabFaturamento::ligado(const char* coluna) const {
  // Only the integer 1 counts as on. Any other value leaves the switch off.
  return ValorInteiro(editor().tabela().fieldByName(coluna).value()) == 1;
}

// Writes straight into the editor table's field without putting it in edit mode, so callers check
// emEdicao or call edit first.
void TabFaturamento::escreve(const char* coluna, const Value& valor) {
  editor().tabela().fieldByName(coluna).setValue(valor);
}

// Takes the bare column and applies the grid prefix, so callers never build row names themselves.
ui::EditorRow& TabFaturamento::linha(const char* coluna) const {
  return linhasFaturamento->editor(nomeLinha(coluna));
}

// ---- the invoicing grid ---------------------------------------------------------------------

void TabFaturamento::criaGrade() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::Connection& conexao = janela.tabela().connection();
  // Both lists alias their columns "Código" and "Descrição". These are the names that chaveLista
  // and camposLista of the list rows refer to.
  Q_TipoCarga = std::make_unique<db::Dataset>(conexao);
  Q_TipoCarga->setSqlLines({"SELECT CODIGO \"Código\", DESCRICAO \"Descrição\"",
                            "  FROM korva_fis.v_tipo_carga", " ORDER BY DESCRICAO"});
  DS_TipoCarga = std::make_unique<db::DataSource>(Q_TipoCarga.get());
  Q_ProdutoPredominante = std::make_unique<db::Dataset>(conexao);
  Q_ProdutoPredominante->setSqlLines(
      {"SELECT codigo_produto \"Código\", descricao \"Descrição\", sequencial_produto",
       "  FROM korva_ven.v_produto", " WHERE ativo = 'D'", " ORDER BY descricao"});
  DS_ProdutoPredominante = std::make_unique<db::DataSource>(Q_ProdutoPredominante.get());

  DBVerticalGrid_Faturamento = &ui::create<ui::DBPropertyGrid>(&janela, kGrade);
  DBVerticalGrid_Faturamento->setParent(this);
  DBVerticalGrid_Faturamento->setLayout({.heightLines = 16, .stretch = true});
  // The grid edits the editor's record through registro(), the same source that the page controls
  // below bind to.
  DBVerticalGrid_Faturamento->setDataSource(&registro());

  // The category rows have fixed names not built by nomeLinha. AbreListasGrade expands the first
  // two by these exact strings.
  const std::string categoria = "DBVerticalGrid_FaturamentoCategoryRow1";
  const std::string produto = "DBVerticalGrid_FaturamentoCategoryRow2";
  const std::string expedicao = "DBVerticalGrid_FaturamentoCategoryRow3";
  // cat points into categoria and is valid only while categoria lives, which is to the end of this
  // method.
  const char* cat = categoria.c_str();

  // The start date sits under the date-control switch, locked with it, and is set to be cleared on
  // locking.
  LinhaPropriedade dataControle{.nome = nomeLinha("DATA_INICIO_CONTROLE_FAT"),
                                .tipo = TipoLinha::Data,
                                .legenda = "A partir da data",
                                .coluna = "DATA_INICIO_CONTROLE_FAT",
                                .pai = nomeLinha("ATIVAR_CONTROLE_DT_FATURAMENTO"),
                                .travadaPeloPai = true,
                                .limpaAoTravar = true};
  LinhaPropriedade canhoto = simNao("Imprimir Relação de Canhotos Pendentes por Cliente",
                                    "IMPRIME_CANHOTO_PENDENTE_FAT", cat);
  // Turned on by the user, the days are entered anew.
  canhoto.aoMudar = [this](int valor) {
    // Switching off leaves the stored days as they are. Only switching on in edit mode blanks
    // them.
    if (valor == 1 && emEdicao()) escreve("CANHOTO_PENDENTE_DIAS", Value());
  };
  LinhaPropriedade controleData = simNao("Ativar Controle Data Faturamento e validar Notas",
                                         "ATIVAR_CONTROLE_DT_FATURAMENTO", cat);
  // Turning the control on in edit mode fills a missing start date with today minus ten days.
  // floor drops the time of day, so 45000.7 days becomes 45000 - 10 = 44990, midnight ten days
  // back. An existing date is kept.
  controleData.aoMudar = [this](int valor) {
    if (valor != 1 || !emEdicao()) return;
    if (editor().tabela().fieldByName("DATA_INICIO_CONTROLE_FAT").isNull()) {
      escreve("DATA_INICIO_CONTROLE_FAT", Value(DateTime(std::floor(ui::now().days) - 10)));
    }
  };
  LinhaPropriedade cota = simNao("Utiliza Faturamento por Cota", "UTILIZA_FATURAMENTO_COTA", cat);
  // Turning the quota off in edit mode resets its child option to 0. RegraFaturamentoCota locks
  // that child row while the quota is off.
  cota.aoMudar = [this](int valor) {
    if (valor != 1 && emEdicao()) escreve("NAO_UTILIZA_CONTA_ESPECPADRAO", Value(0));
  };
  LinhaPropriedade naoUtilizaConta =
      simNao("NÃO utilizar cota para Espécie Cobrança preferencial do cliente",
             "NAO_UTILIZA_CONTA_ESPECPADRAO", "");
  // The option is built with an empty parent and then moved under the quota switch row, so it
  // nests beneath the switch and not the category.
  naoUtilizaConta.pai = nomeLinha("UTILIZA_FATURAMENTO_COTA");
  naoUtilizaConta.travadaPeloPai = true;
  LinhaPropriedade cotaAte = simNao("Limitar Cota de Faturamento até", "COTA_FATURAMENTO_ATE", cat);
  LinhaPropriedade diasCota =
      dias("A partir de quantos dias:  ", "COTA_QUANTIDADE_DIAS", "COTA_FATURAMENTO_ATE");
  // Unlike the canhoto days row, these days are also set to be cleared when their switch locks
  // them.
  diasCota.limpaAoTravar = true;
  LinhaPropriedade lote =
      simNao("Informar Número do Lote de Produto", "INF_NUMERO_LOTE_PRODUTO", cat);

  // Builds a text row of the first category. Typed text is resolved through the given
  // PesquisaDigitada, and the row's button runs the given action, here always pesquisaGrade. It
  // captures categoria by reference, so it is used only inside this method.
  auto pesquisa = [&](const char* legenda, const char* coluna, PesquisaDigitada digitada,
                      std::function<void()> botao) {
    return LinhaPropriedade{.nome = nomeLinha(coluna),
                            .tipo = TipoLinha::TextoPesquisa,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = categoria,
                            .aoClicar = std::move(botao),
                            .pesquisa = std::move(digitada)};
  };
  // The button lists only document models that have a SEQUENCIAL_ROMANEIO parameter. pesquisaGrade
  // stores the chosen id in ID_DOCUMENTO_TERMO_COMPROMISSO and writes the model's DESCRICAO into
  // the row's own column.
  LinhaPropriedade termo =
      pesquisa("Termo Compromisso", "DESCRICAO_TERMO_COMPROMISSO",
               {.tabela = "korva.modelo_documento md",
                .colunaBusca = "md.descricao",
                .colunaValor = "md.descricao",
                .colunaRegistro = "ID_DOCUMENTO_TERMO_COMPROMISSO",
                .colunaOutra = "md.id_modelo_documento",
                .mensagem = "Termo Compromisso não cadastrado !"},
               [this] {
                 pesquisaGrade(
                     "SELECT MD.ID_MODELO_DOCUMENTO \"Código\", MD.DESCRICAO \"Descrição\"\n"
                     "  FROM KORVA.MODELO_DOCUMENTO MD\n"
                     " WHERE EXISTS (SELECT 1 FROM KORVA.MODELO_DOCUMENTO_PARAMETRO P\n"
                     "                WHERE P.ID_MODELO_DOCUMENTO = MD.ID_MODELO_DOCUMENTO\n"
                     "                  AND P.NOME = 'SEQUENCIAL_ROMANEIO')\n"
                     " ORDER BY MD.ID_MODELO_DOCUMENTO",
                     1, "ID_DOCUMENTO_TERMO_COMPROMISSO", "KORVA.MODELO_DOCUMENTO", "DESCRICAO",
                     "ID_MODELO_DOCUMENTO", "DESCRICAO_TERMO_COMPROMISSO");
               });
  // Here the row's column holds the species code itself, and the description goes to
  // DESCRICAO_ESPECIE_MEIA_NOTA. The other two search rows show a description and keep the key
  // elsewhere.
  LinhaPropriedade especieTitulo =
      pesquisa("Espécie Titulo", "CODIGO_ESPECIE_MEIA_NOTA",
               {.tabela = "korva_fin.especie_titulo",
                .colunaBusca = "codigo_especie",
                .colunaValor = "codigo_especie",
                .colunaRegistro = "DESCRICAO_ESPECIE_MEIA_NOTA",
                .colunaOutra = "descricao",
                .mensagem = "Espécie Titulo não cadastrado !"},
               [this] {
                 pesquisaGrade(
                     "SELECT CODIGO_ESPECIE \"Espécie Titulo\", DESCRICAO \"Descrição\"\n"
                     "  FROM korva_fin.especie_titulo",
                     1, "CODIGO_ESPECIE_MEIA_NOTA", "KORVA_FIN.ESPECIE_TITULO", "DESCRICAO",
                     "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_MEIA_NOTA");
               });
  // The row shows the description, and the chosen id is stored in ESPECIE_COBRANCA_MEIA_NOTA.
  LinhaPropriedade especieCobranca =
      pesquisa("Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA",
               {.tabela = "KORVA_FIN.ESPECIE_COBRANCA",
                .colunaBusca = "descricao",
                .colunaValor = "descricao",
                .colunaRegistro = "ESPECIE_COBRANCA_MEIA_NOTA",
                .colunaOutra = "id_especie_cobranca",
                .mensagem = "Espécie Cobrança não cadastrado !"},
               [this] {
                 pesquisaGrade(
                     "SELECT ID_ESPECIE_COBRANCA \"Espécie Cobrança\", DESCRICAO \"Descrição\"\n"
                     "  FROM KORVA_FIN.ESPECIE_COBRANCA",
                     1, "ESPECIE_COBRANCA_MEIA_NOTA", "KORVA_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                     "ID_ESPECIE_COBRANCA", "DESCRICAO_ESPECIE_COBRANCA");
               });

  LinhaPropriedade horaSaida{
      .nome = nomeLinha("DBEditorHORA_SAIDA_FATURAMENTO"),
      .tipo = TipoLinha::Radio,
      .legenda = "Hora de Saída Romaneio",
      .coluna = "HORA_SAIDA_FATURAMENTO",
      .pai = categoria,
      .itens = {{"Gerar automaticamente", "0"}, {"SEMPRE Informar manualmente", "1"}}};
  // Choosing 1 (manual) is accepted only when Fn_CalculoFaturamentoMetodoM returns true. Otherwise
  // it warns, writes 0 (automatic) back and throws Abort to stop the change. Choosing 0 always
  // passes.
  horaSaida.aoMudar = [this](int valor) {
    if (valor != 1 || editor().lista().Fn_CalculoFaturamentoMetodoM()) return;
    ui::messageDlg(kMetodoM, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    escreve("HORA_SAIDA_FATURAMENTO", Value(0));
    throw Abort();
  };

  // The list shows Descrição first and stores Código into TIPO_CARGA.
  LinhaPropriedade tipoCarga{.nome = nomeLinha("TIPO_CARGA"),
                             .tipo = TipoLinha::ListaConsulta,
                             .legenda = "Tipo da Carga",
                             .coluna = "TIPO_CARGA",
                             .pai = produto,
                             .lista = DS_TipoCarga.get(),
                             .chaveLista = "Código",
                             .camposLista = "Descrição;Código",
                             .listaSoNaAba = true};
  // The stored value is the product's SEQUENCIAL_PRODUTO, not the Código shown in the list.
  LinhaPropriedade produtoPredominante{.nome = nomeLinha("SEQ_PRODUTO_PREDOMINANTE"),
                                       .tipo = TipoLinha::ListaConsulta,
                                       .legenda = "Produto Predominante",
                                       .coluna = "SEQ_PRODUTO_PREDOMINANTE",
                                       .pai = produto,
                                       .lista = DS_ProdutoPredominante.get(),
                                       .chaveLista = "SEQUENCIAL_PRODUTO",
                                       .camposLista = "Descrição;Código",
                                       .listaSoNaAba = true};
  LinhaPropriedade cep = simNao("Preencher CEP Inicial e Final automaticamente",
                                "PREENCHER_CEP_AUTOMATICAMENTE", produto.c_str());
  cep.gravaNaHora = false;

  // Each child row is pushed after the row it depends on, for example the canhoto switch before
  // its days row and the quota switch before its two children.
  std::vector<LinhaPropriedade> linhas;
  linhas.push_back(
      {.nome = categoria, .tipo = TipoLinha::Categoria, .legenda = "Parâmetros Faturamento"});
  // The stored values are the single letters A, D and M. The captions are only shown.
  linhas.push_back(
      {.nome = nomeLinha("DISTRIBUICAO_MARCHANT"),
       .tipo = TipoLinha::Radio,
       .legenda = "Distribuição de Marchant",
       .coluna = "DISTRIBUICAO_MARCHANT",
       .pai = categoria,
       .itens = {{"Antes da Expedição", "A"}, {"Depois da Expedição", "D"}, {"Manual", "M"}}});
  linhas.push_back({.nome = nomeLinha("DEVOLUCAO_MERCADORIA"),
                    .tipo = TipoLinha::Radio,
                    .legenda = "Devolução Mercadoria",
                    .coluna = "DEVOLUCAO_MERCADORIA",
                    .pai = categoria,
                    .itens = {{"Pedido", "P"}, {"Nota Saída", "N"}}});
  linhas.push_back({.nome = nomeLinha("IMPRIME_TIPO_NOTA"),
                    .tipo = TipoLinha::Radio,
                    .legenda = "ImprimeTipo Nota",
                    .coluna = "IMPRIME_TIPO_NOTA",
                    .pai = categoria,
                    .itens = {{"Branco", "0"}, {"Saída", "1"}, {"Entrada", "2"}, {"Ambas", "3"}}});
  linhas.push_back(simNao("Calcular Vencimento Titulo pela Data Entrega do Pedido Venda",
                          "VENCIMENTO_TITULO_DATA_ENTREGA", cat));
  linhas.push_back(simNao("Importa Pesos do Pedido no Fechamento de Romaneios sem Leitor",
                          "IMPORTA_PESOS_PEDIDO", cat));
  linhas.push_back(
      simNao("Faturar Pedido de Categ.  dos Tipos Transf. e  Outras Operações pela Pauta Fiscal",
             "UTILIZA_PAUTA_TRANSFERENCIA", cat));
  linhas.push_back(simNao("Atualizar Custo do Pedido à partir do Custo Médio",
                          "ATUALIZA_CUSTO_PEDIDO_FATURADO", cat));
  linhas.push_back(
      simNao("Atualiza os Totais na Nota Fiscal de Saída", "ATUALIZA_TOTAIS_NOTA_FISCAL", cat));
  linhas.push_back(
      simNao("Travar Faturamento com Valores Divergentes", "TRAVAR_FAT_VALOR_DIVERGENTE", cat));
  linhas.push_back(simNao("Imprimir Inf. Rastreabilidade no Comprovante de Entrega",
                          "IMP_RASTREAB_COMPROV_ENTREGA", cat));
  linhas.push_back(std::move(canhoto));
  linhas.push_back(
      dias("Com quantos dias ", "CANHOTO_PENDENTE_DIAS", "IMPRIME_CANHOTO_PENDENTE_FAT"));
  linhas.push_back(std::move(controleData));
  linhas.push_back(std::move(dataControle));
  linhas.push_back(simNao("Informar Pedido na Nota Avulsa", "EXIBIR_PEDIDO_NOTA_AVULSA", cat));
  linhas.push_back(simNao("Imprime IPI Nota", "IMPRIME_IPI_NOTA", cat));
  linhas.push_back(std::move(cota));
  linhas.push_back(std::move(naoUtilizaConta));
  linhas.push_back(std::move(cotaAte));
  linhas.push_back(std::move(diasCota));
  linhas.push_back(simNao("Imprime Peso Bruto", "UTILIZA_PESO_BRUTO", cat));
  linhas.push_back(std::move(lote));
  linhas.push_back(simNao("Imprime Recibo de Pgto no Comprovante de Entrega",
                          "IMPRIME_RECIBO_PGTO_ENTREGA", cat));
  linhas.push_back(simNao("Utiliza Selo Fiscal", "UTILIZA_SELO_FISCAL", cat));
  linhas.push_back(simNao("Pesquisa automática de Romaneio no Faturamento",
                          "PESQUISA_AUTOMATICA_ROMANEIO", cat));
  linhas.push_back(std::move(termo));
  linhas.push_back(std::move(especieTitulo));
  linhas.push_back(std::move(especieCobranca));
  // A non-negative amount with two decimals.
  linhas.push_back({.nome = nomeLinha("VALOR_PAUTA_FIS"),
                    .tipo = TipoLinha::Numero,
                    .legenda = "Valor Pauta FIS",
                    .coluna = "VALOR_PAUTA_FIS",
                    .pai = categoria,
                    .minimo = 0.0,
                    .casas = 2,
                    .formato = "0.00; ,0.00",
                    .gravaNaHora = false});
  linhas.push_back({.nome = nomeLinha("DATA_EMISSAO_IMPOSTOS"),
                    .tipo = TipoLinha::Radio,
                    .legenda = "Data Emissão dos Títulos a Pagar de Impostos por data de",
                    .coluna = "DATA_EMISSAO_IMPOSTOS",
                    .pai = categoria,
                    .itens = {{"Faturamento do Romaneio", "F"}, {"Emissão da Nota", "N"}}});
  linhas.push_back({.nome = nomeLinha("HORA_INICIO_FATURAMENTO"),
                    .tipo = TipoLinha::Hora,
                    .legenda = "Hora Início Faturamento",
                    .coluna = "HORA_INICIO_FATURAMENTO",
                    .pai = categoria});
  // The choices 0 to 3 are stored as the text codes "0" to "3".
  linhas.push_back({.nome = nomeLinha("CASA_DECIMAL_PESO_NFE"),
                    .tipo = TipoLinha::Lista,
                    .legenda = "Casas Decimais Peso na Nota",
                    .coluna = "CASA_DECIMAL_PESO_NFE",
                    .pai = categoria,
                    .itens = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}}});
  linhas.push_back(std::move(horaSaida));
  linhas.push_back(
      {.nome = produto, .tipo = TipoLinha::Categoria, .legenda = "Produto Predominante"});
  linhas.push_back(std::move(tipoCarga));
  linhas.push_back(std::move(produtoPredominante));
  linhas.push_back(std::move(cep));
  linhas.push_back({.nome = expedicao,
                    .tipo = TipoLinha::Categoria,
                    .legenda = "Fechamento Pedidos Expedição Manual"});
  linhas.push_back(simNao("Ativar Consistência Peso Líquido x Quantidade e Peso Expedido",
                          "CONSISTE_EXPED_PESO_LIQUIDO", expedicao.c_str()));

  // Built only after every row and list exists. linha() and the Regra methods depend on
  // linhasFaturamento, so they cannot be used before this point.
  linhasFaturamento =
      std::make_unique<LinhasPropriedade>(*DBVerticalGrid_Faturamento, janela, std::move(linhas));
  // The three search rows are registered with the window's portao() by their grid rows.
  for (const char* coluna :
       {"DESCRICAO_TERMO_COMPROMISSO", "CODIGO_ESPECIE_MEIA_NOTA", "DESCRICAO_ESPECIE_COBRANCA"}) {
    janela.portao().registraEscrita(linha(coluna));
  }
}

// Opens the global search with the given SQL. A null choice, for example a cancelled search,
// changes nothing. If the record cannot enter edit mode, nothing is written either. Otherwise it
// writes the chosen value into colunaValor, then fetches colunaDescricao from tabela where chave
// equals that value and writes it into destino.
void TabFaturamento::pesquisaGrade(const std::string& sql, int defaultField,
                                   const char* colunaValor, const char* tabela,
                                   const char* colunaDescricao, const char* chave,
                                   const char* destino) {
  // With no search dialog available, the row button raises an Error instead of dereferencing null.
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const Value escolhido =
      framework::F_PesquisaGlobalXE->Open(sql, 1, defaultField, 2, framework::pgWordSearch);
  if (escolhido.isNull()) return;
  if (!registro().edit()) return;
  escreve(colunaValor, escolhido);
  escreve(destino, BuscaCampo(tabela, colunaDescricao, chave, {}, escolhido));
}

// Opens the lists of the list rows and expands the first two categories. The third category keeps
// its current state.
void TabFaturamento::AbreListasGrade() {
  linhasFaturamento->AbreListas();
  linhasFaturamento->linha("DBVerticalGrid_FaturamentoCategoryRow1").setExpanded(true);
  linhasFaturamento->linha("DBVerticalGrid_FaturamentoCategoryRow2").setExpanded(true);
}

void TabFaturamento::FechaListasGrade() {
  linhasFaturamento->FechaListas();
}

// ---- show rules of the grid: looks only -----------------------------------------------------

void TabFaturamento::RegraFaturamentoCota() {
  linhasFaturamento->RenovaPesquisas();
  LinhasPropriedade::Trava(linha("NAO_UTILIZA_CONTA_ESPECPADRAO"),
                           !ligado("UTILIZA_FATURAMENTO_COTA"));
  // The day rows take the design's grey look; a stored record's rules open them below, a new
  // record keeps it (also after a renew from a record where they were open).
  LinhasPropriedade::Trava(linha("CANHOTO_PENDENTE_DIAS"), true);
  LinhasPropriedade::Trava(linha("COTA_QUANTIDADE_DIAS"), true);
}

void TabFaturamento::RegraCanhotoPendente() {
  // Unlocked only while the pending-stubs switch is exactly 1.
  LinhasPropriedade::Trava(linha("CANHOTO_PENDENTE_DIAS"), !ligado("IMPRIME_CANHOTO_PENDENTE_FAT"));
}

void TabFaturamento::RegraCotaFaturamentoAte() {
  LinhasPropriedade::Trava(linha("COTA_QUANTIDADE_DIAS"), !ligado("COTA_FATURAMENTO_ATE"));
}

// Follows the date-control switch. The start-date row was defined to be cleared when it is locked.
void TabFaturamento::RegraControleDataFaturamento() {
  LinhasPropriedade::Trava(linha("DATA_INICIO_CONTROLE_FAT"),
                           !ligado("ATIVAR_CONTROLE_DT_FATURAMENTO"));
}

// Selects the species/series page and tbsFreteGeral of pgcFrete. Both pointers must already be
// set, so this runs only after construction.
void TabFaturamento::SelecionaSubAbas() {
  PageControl4->setActivePage(tbsEspecieSerie);
  pgcFrete->setActivePage(tbsFreteGeral);
}

// ---- "Espécie / Série Notas Fiscais" --------------------------------------------------------

void TabFaturamento::criaEspecieSerie() {
  TF_ParametrosVendaDetalhe& janela = editor();
  // A plain checkbox bound to CONTROLA_NUMERACAO_NOTA. No rule in this code reacts to it.
  chkControlaNumeracaoNota = &ui::create<ui::DBCheckBox>(&janela, "chkControlaNumeracaoNota");
  chkControlaNumeracaoNota->setCaption("Ativa controle de numeração de notas por espécie e série");
  chkControlaNumeracaoNota->setParent(tbsEspecieSerie);
  chkControlaNumeracaoNota->setDataSource(&registro());
  chkControlaNumeracaoNota->setDataField("CONTROLA_NUMERACAO_NOTA");

  // Each entry becomes one labelled row with a species edit and a series edit. preencheSerieSaida
  // selects which series edits get the exit handler.
  struct Documento {
    const char* legenda;
    const char* especie;
    const char* serie;
    bool preencheSerieSaida;
  };
  static constexpr Documento kDocumentos[] = {
      {"Nota Saída", "ESPECIE", "SERIE", true},
      {"Nota Entrada / Matéria-Prima", "ESPECIE_MATERIA_PRIMA", "SERIE_MATERIA_PRIMA", true},
      {"Devolução  Entrada Suprimentos", "ESPECIE_DEVOLUCAO_ENTRADA", "SERIE_DEVOLUCAO_ENTRADA",
       true},
      {"Devolução Entrada  Matéria-Prima", "ESPECIE_DEV_MATERIA_PRIMA", "SERIE_DEV_MATERIA_PRIMA",
       false},
      {"Devolução Saída", "ESPECIE_DEVOLUCAO_SAIDA", "SERIE_DEVOLUCAO_SAIDA", true},
      {"Nota  Serviço", "ESPECIE_NFSE", "SERIE_NFSE", true},
      {"NF-e Entrada Produtor Rural", "ESPECIE_NFE_ENT_PRODUTOR_RURAL",
       "SERIE_NFE_ENT_PRODUTOR_RURAL", false},
      {"NF-e Saída Produtor Rural", "ESPECIE_NFE_SAI_PRODUTOR_RURAL",
       "SERIE_NFE_SAI_PRODUTOR_RURAL", false},
  };
  // A header row with an empty caption that labels the two edit columns.
  ui::FieldRow titulos(*tbsEspecieSerie, "");
  titulos.add<ui::Label>("lblEspecie", {.widthChars = 10}).setCaption("Espécie");
  titulos.add<ui::Label>("lblSerie", {.sameLine = true, .widthChars = 10}).setCaption("Série");
  for (const Documento& d : kDocumentos) {
    ui::FieldRow row(*tbsEspecieSerie, d.legenda);
    auto& especie = row.add<ui::DBEdit>(std::string("edt") + d.especie, {.widthChars = 10});
    especie.setDataSource(&registro());
    especie.setDataField(d.especie);
    auto& serie =
        row.add<ui::DBEdit>(std::string("edt") + d.serie, {.sameLine = true, .widthChars = 10});
    serie.setDataSource(&registro());
    serie.setDataField(d.serie);
    // Five of the eight entries are flagged. The two produtor-rural notes and the raw-material
    // entry return get no handler.
    if (!d.preencheSerieSaida) continue;
    seriesNotaSaida.push_back(&serie);
    // Leaving any flagged series edit checks SERIE, the output-note series, not the edit's own
    // field. In edit mode, a blank or all-space SERIE becomes "-". For example, leaving the NFSe
    // series edit with SERIE empty writes "-" to SERIE.
    serie.onExit = [this](ui::Component&) {
      db::Dataset& r = editor().tabela();
      if (!emEdicao() || !trim(r.fieldByName("SERIE").asText()).empty()) return;
      r.fieldByName("SERIE").setValue(Value("-"));
    };
  }
}

// ---- "Cancelamento Nota" --------------------------------------------------------------------

void TabFaturamento::criaCancelamento() {
  // The search lists only Tipo_Baixa rows with Tipo 'N'. F3 never opens it, and no check runs when
  // the edit is left.
  TipoBaixa = std::make_unique<CodeField>(
      *tbsCancelamentoNota, registro(),
      CodeFieldDefinition{
          .caption = "Tipo Baixa",
          .codeColumn = "CODIGO_BAIXA_CANCELAMENTO_NOTA",
          .descriptionColumn = "DESC_BAIXA_CANCELAMENTO_NOTA",
          .editName = "DBEdit37",
          .buttonName = "SpeedButton22",
          .searchSql =
              [] {
                return "SELECT Codigo_Tipo_Baixa \"Código\", Descricao \"Descrição\"\n"
                       "  FROM Korva_Fin.Tipo_Baixa\n"
                       " WHERE Tipo = 'N'\n"
                       " ORDER BY Descricao";
              },
          .defaultOperator = 2,
          .f3 = F3Key::Never,
          .exitCheck = false,
      });
  // The lookup condition repeats the search filter, gera_remessa = 1 and tipo_complemento 'C', so
  // a typed code resolves against the same set the button lists.
  Instrucao = std::make_unique<CodeField>(
      *tbsCancelamentoNota, registro(),
      CodeFieldDefinition{
          .caption = "Instrução",
          .codeColumn = "CODIGO_INSTRUCAO_CANCELAMENTO",
          .descriptionColumn = "DESC_INSTRUCAO_CANCELAMENTO",
          .editName = "DBEdit48",
          .buttonName = "SpeedButton25",
          .searchSql =
              [] {
                return "SELECT codigo_instrucao_cobranca \"Código\", descricao \"Descrição\"\n"
                       "  FROM korva_fin.instrucao_cobranca\n"
                       " WHERE gera_remessa = 1 and tipo_complemento = 'C'";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_FIN.INSTRUCAO_COBRANCA",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_INSTRUCAO_COBRANCA",
          .lookupCondition = "tipo_complemento ='C' and gera_remessa = 1",
      });
  // A typed code is checked against the same conditions as the search list, which the message
  // describes as entry movements that do not affect the average cost. An empty code is cleared.
  TipoMovEstorno = std::make_unique<CodeField>(
      *tbsCancelamentoNota, registro(),
      CodeFieldDefinition{
          .caption = "Tipo Mov. Estoque Estorno",
          .codeColumn = "TIPO_MOV_ESTOQUE_CANCELAMENTO",
          .descriptionColumn = "Desc_Mov_Cancelamento_Estorno",
          .editName = "dbeTipoMovEstoqueEstorno",
          .buttonName = "btnPesquisaTipoMovEstoqueEstorno",
          .searchSql =
              [] {
                return "SELECT T.CODIGO_TIPO_MOVIMENTACAO \"Código\", T.DESCRICAO \"Descrição\"\n"
                       "  FROM KORVA_MAT.TIPO_MOVIMENTACAO T\n"
                       " INNER JOIN KORVA_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE\n"
                       " WHERE T.OPERACAO = 'E'\n"
                       "   AND E.INCIDE_VALOR_CUSTO = 0\n"
                       "   AND E.SOBREPOR_VALOR_CUSTO = 0";
              },
          .defaultOperator = 2,
          .lookupTable = "KORVA_MAT.TIPO_MOVIMENTACAO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_TIPO_MOVIMENTACAO",
          .emptyCode = EmptyCode::Clear,
          .check =
              [this](CodeField& campo, const Value&) {
                // An empty code skips the query, so clearing the field is always accepted.
                const Value codigo = campo.code();
                if (codigo.isNull()) return;
                db::Query q(editor().tabela().connection());
                q.setSqlLines({"SELECT 1 FROM KORVA_MAT.TIPO_MOVIMENTACAO T",
                               " INNER JOIN KORVA_MAT.ESPECIE E",
                               "    ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE",
                               " WHERE T.CODIGO_TIPO_MOVIMENTACAO = :CODIGO",
                               "   AND T.OPERACAO = 'E'", "   AND E.INCIDE_VALOR_CUSTO = 0",
                               "   AND E.SOBREPOR_VALOR_CUSTO = 0"});
                q.paramByName("CODIGO").setValue(codigo);
                q.open();
                // Any returned row accepts the code. No row shows the error and aborts with Abort.
                if (!q.isEmpty()) return;
                ui::messageDlg(kTipoMovEstornoNaoPermitido, ui::MessageIcon::Error,
                               ui::MessageButtons::ok());
                throw Abort();
              },
      });

  // The two checkboxes below exclude each other: each click handler disables the other box while
  // its own box is checked.
  chkExigeRecpFisRetEstCancelamento =
      &ui::create<ui::DBCheckBox>(&editor(), "chkExigeRecpFisRetEstCancelamento");
  chkExigeRecpFisRetEstCancelamento->setCaption(
      "Exige Recepção Física de Retorno do Estoque no Cancelamento");
  chkExigeRecpFisRetEstCancelamento->setParent(tbsCancelamentoNota);
  chkExigeRecpFisRetEstCancelamento->setDataSource(&registro());
  chkExigeRecpFisRetEstCancelamento->setDataField("EXIGE_RECEPCAO_CANCELAMENTO");
  cxRetornoAutomatico = &ui::create<ui::DBCheckBox>(&editor(), "cxRetornoAutomatico");
  cxRetornoAutomatico->setCaption("Realiza retorno automático do Estoque");
  cxRetornoAutomatico->setParent(tbsCancelamentoNota);
  cxRetornoAutomatico->setDataSource(&registro());
  cxRetornoAutomatico->setDataField("REALIZA_RECEPCAO_AUTO");
  grExigeRecepcao = &ui::create<ui::GroupBox>(&editor(), "grExigeRecepcao");
  grExigeRecepcao->setParent(tbsCancelamentoNota);
  // The search lists active destinations with a chamber when permite_enderecar_camara is 1, and
  // without one otherwise. The third column, Id, is taken into ID_DESTINO_RECEPCAO. A typed code
  // is looked up by CODIGO_DESTINO, also reads the id, and refuses unknown codes. A zero code
  // counts as empty and clears both columns.
  DestinoRecepcao = std::make_unique<CodeField>(
      *grExigeRecepcao, registro(),
      CodeFieldDefinition{
          .caption = "Destino Recepção",
          .codeColumn = "CODIGO_DESTINO",
          .descriptionColumn = "DESC_DESTINO_RECEP",
          .editName = "edtDestinoRecep",
          .buttonName = "btnDestino",
          .zeroIsEmpty = true,
          .searchSql =
              [this] {
                return std::string(
                           "SELECT codigo_destino \"Código\", DESCRICAO \"Descrição\",\n"
                           "       ID_DESTINO_RECEPCAO_PRODUTO \"Id\"\n"
                           "  FROM KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT\n"
                           " WHERE ATIVO = 1\n") +
                       (editor().permite_enderecar_camara == 1 ? "   AND id_camara IS NOT NULL\n"
                                                               : "   AND id_camara IS NULL\n") +
                       " ORDER BY codigo_destino";
              },
          .resultField = 3,
          .defaultOperator = 3,
          .resultColumn = "ID_DESTINO_RECEPCAO",
          .resultCodeExpression = "CODIGO_DESTINO",
          .resultKeyColumn = "ID_DESTINO_RECEPCAO_PRODUTO",
          .lookupTable = "KORVA_VEN.DESTINO_RECEPCAO_PRODUTO",
          .lookupColumn = "DESCRICAO",
          .lookupKey = "CODIGO_DESTINO",
          // The stored destination is the key: a typed code must set it too.
          .alsoRead = {{.expression = "ID_DESTINO_RECEPCAO_PRODUTO",
                        .column = "ID_DESTINO_RECEPCAO"}},
          .emptyCode = EmptyCode::Clear,
          .clearWhenEmpty = {"CODIGO_DESTINO", "ID_DESTINO_RECEPCAO"},
          .notFound = Refusal{.message = kDestinoNaoEncontrado, .icon = ui::MessageIcon::Error},
      });
  // Attached only after DestinoRecepcao exists, because cxRetornoAutomaticoClick dereferences it
  // through habilitaDestino.
  chkExigeRecpFisRetEstCancelamento->onClick = [this](ui::Component&) { chkExigeRecpFisClick(); };
  cxRetornoAutomatico->onClick = [this](ui::Component&) { cxRetornoAutomaticoClick(); };
}

// Enables or disables the destination edit and button together. The edit is coloured as a window
// when on and button-face grey when off.
void TabFaturamento::habilitaDestino(bool on) {
  DestinoRecepcao->edit.setEnabled(on);
  DestinoRecepcao->button.setEnabled(on);
  DestinoRecepcao->edit.setColor(on ? ui::Color::Window : ui::Color::ButtonFace);
}

// Checking the box disables the automatic return, and unchecking re-enables it. Only a user click
// in edit mode changes the record: the automatic return is set to 0 and CODIGO_DESTINO is cleared.
void TabFaturamento::chkExigeRecpFisClick() {
  const bool exige = chkExigeRecpFisRetEstCancelamento->checked();
  cxRetornoAutomatico->setEnabled(!exige);
  if (!exige || !ui::causedByUser() || !emEdicao()) return;
  // Physical reception excludes the automatic return and its destination.
  if (ligado("REALIZA_RECEPCAO_AUTO")) escreve("REALIZA_RECEPCAO_AUTO", Value(0));
  escreve("CODIGO_DESTINO", Value());
}

// The destination is editable only while the automatic return is checked. A user unchecking it in
// edit mode clears the destination code, its description and its id, so no orphan destination
// stays stored.
void TabFaturamento::cxRetornoAutomaticoClick() {
  const bool automatico = cxRetornoAutomatico->checked();
  chkExigeRecpFisRetEstCancelamento->setEnabled(!automatico);
  habilitaDestino(automatico);
  if (automatico || !ui::causedByUser() || !emEdicao()) return;
  escreve("CODIGO_DESTINO", Value());
  escreve("DESC_DESTINO_RECEP", Value());
  escreve("ID_DESTINO_RECEPCAO", Value());
}

// Follows the checkbox, not the record, so it reflects the control's current state.
void TabFaturamento::HabilitaDestinoRecepcao() {
  habilitaDestino(cxRetornoAutomatico->checked());
}

// Works from the record's values, not the checkboxes. With REALIZA_RECEPCAO_AUTO = 1 and
// EXIGE_RECEPCAO_CANCELAMENTO = 0, the reception box is disabled, the return box enabled and the
// destination enabled. If both are 1, both boxes are disabled.
void TabFaturamento::MarcaRetornoAutomatico() {
  const bool automatico = ligado("REALIZA_RECEPCAO_AUTO");
  chkExigeRecpFisRetEstCancelamento->setEnabled(!automatico);
  cxRetornoAutomatico->setEnabled(!ligado("EXIGE_RECEPCAO_CANCELAMENTO"));
  habilitaDestino(automatico);
}

}  // namespace korva::editor
