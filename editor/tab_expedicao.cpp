/*
 * Builds the shipping tab as one property grid over the editor's record. The constructor first
 * creates the lookup datasets, then the expand and retract buttons, then a list of row
 * descriptions. Rows are placed under categories or parent rows by name, and the list is handed to
 * LinhasPropriedade before criaRegras looks those rows up by name. Grid edits call the Regra*
 * methods through aoMudar. The shell calls the other public methods, which reapply the same rules
 * from stored values under a Record cause scope. Button cells open dialogs that write rows, then
 * re-read the ";"-joined summaries that the cells show.
 */
#include "editor/tab_expedicao.h"

#include <vector>

#include "editor/detalhe_estacoes_trabalho.h"
#include "editor/detalhe_excecoes_expedicao.h"
#include "editor/parametros_venda_detalhe.h"
#include "platform/db/query.h"
#include "platform/ui/cause.h"

namespace korva::editor {

namespace {

// Row names are this grid name plus the column, for example "cxDBVerticalGrid1TIPO_EXPEDICAO".
// criaRegras and FocaLayoutEtiquetaCliente find rows with the same prefix, so renaming the grid
// changes every generated row name.
constexpr const char* kGrade = "cxDBVerticalGrid1";

std::string nomeLinha(const char* coluna) {
  return std::string(kGrade) + coluna;
}

// "Único" stores "0" and "A Cada" stores "1". The rules on these rows unlock the quantity only for
// a non-zero value, so only "A Cada" makes the quantity editable.
const std::vector<ui::EditorItem> kUnicoACada = {{"Único", "0"}, {"A Cada", "1"}};

// Every row of a one-column result, joined by ";".
std::string junta(db::Query& dataset) {
  std::string texto;
  // Moves to the first row itself, so a dataset already read to its end is read again. The
  // separator is added only before the second and later rows, so rows "A" and "B" give "A;B" and
  // no rows give an empty string. Only field 0 is read.
  for (dataset.first(); !dataset.eof(); dataset.next()) {
    if (!texto.empty()) texto += ';';
    texto += dataset.field(0).asText();
  }
  return texto;
}

// Closing and then opening the dataset runs its query again, so the list shows rows changed since
// it was last opened.
void reabre(db::Dataset& dataset) {
  dataset.close();
  dataset.open();
}

}  // namespace

TabExpedicao::TabExpedicao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheetExp", "Expedição") {
  // Must run first: the lookup rows built below take the DS_* data sources, which are null until
  // criaListas creates them.
  criaListas();

  pnlBotoes = &ui::create<ui::Panel>(&editor, "pnlBotoesExpedicao");
  pnlBotoes->setParent(this);
  // The panel is docked at the bottom and the grid uses Client alignment, so the grid fills the
  // rest of the tab above the buttons.
  pnlBotoes->setAlign(ui::Align::Bottom);
  b_Expandir = &ui::create<ui::Button>(&editor, "b_Expandir");
  b_Expandir->setCaption("Expandir");
  b_Expandir->setHint("Expandir Ítens");
  b_Expandir->setParent(pnlBotoes);
  b_Expandir->onClick = [this](ui::Component&) { b_ExpandirClick(); };
  b_Retrair = &ui::create<ui::Button>(&editor, "b_Retrair");
  b_Retrair->setCaption("Retrair");
  b_Retrair->setHint("Retrair Ítens");
  b_Retrair->setParent(pnlBotoes);
  b_Retrair->onClick = [this](ui::Component&) { b_RetrairClick(); };

  cxDBVerticalGrid1 = &ui::create<ui::DBPropertyGrid>(&editor, kGrade);
  cxDBVerticalGrid1->setParent(this);
  cxDBVerticalGrid1->setAlign(ui::Align::Client);
  cxDBVerticalGrid1->setDataSource(&registro());

  // Categories have no column. An empty parent makes a top-level category. Passing false for
  // expandida makes the category start collapsed, as for catLogistica, catArmazenagem and
  // catBalancao.
  auto cat = [](const char* nome, const char* legenda, const char* pai = "",
                bool expandida = true) {
    return LinhaPropriedade{.nome = nome,
                            .tipo = TipoLinha::Categoria,
                            .legenda = legenda,
                            .pai = pai,
                            .expandida = expandida};
  };
  // A non-empty nome replaces the generated row name. This is needed where another row names this
  // one as its parent, for example "VG_UTILIZA_ETIQUETA_VEICULO" or the remessa row.
  auto simNao = [](const char* coluna, const char* legenda, const char* pai,
                   std::string nome = {}) {
    return LinhaPropriedade{.nome = nome.empty() ? nomeLinha(coluna) : nome,
                            .tipo = TipoLinha::SimNao,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai};
  };
  auto radio = [](const char* coluna, const char* legenda, const char* pai,
                  std::vector<ui::EditorItem> itens, std::string nome = {}) {
    return LinhaPropriedade{.nome = nome.empty() ? nomeLinha(coluna) : nome,
                            .tipo = TipoLinha::Radio,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai,
                            .itens = std::move(itens)};
  };
  // Lookup rows show the "Descrição" and "Código" fields of the list. The queries in criaListas
  // alias their columns with exactly these names.
  auto lista = [](const char* coluna, const char* legenda, const char* pai, db::DataSource* fonte) {
    return LinhaPropriedade{.nome = nomeLinha(coluna),
                            .tipo = TipoLinha::ListaConsulta,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai,
                            .lista = fonte,
                            .camposLista = "Descrição;Código"};
  };
  // casas is the number of decimal places; formato is a display mask and is empty unless given.
  auto numero = [](const char* coluna, const char* legenda, const char* pai, int casas,
                   const char* formato = "") {
    return LinhaPropriedade{.nome = nomeLinha(coluna),
                            .tipo = TipoLinha::Numero,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai,
                            .casas = casas,
                            .formato = formato};
  };
  // A quantity grey by design until its parent's rule unlocks it.
  auto quantidade = [](const char* coluna, const char* legenda, const char* pai) {
    // travadaInicial locks the row on creation. Only the rule built for it in criaRegras unlocks
    // it: limiteDias_, quantidadeLote_ or quantidadeCarrinho_.
    return LinhaPropriedade{.nome = nomeLinha(coluna),
                            .tipo = TipoLinha::Spin,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai,
                            .travadaInicial = true};
  };
  // textoVerificado gives the kind of text the cell expects; this tab uses Email for recipients
  // and Path for the exchange directory.
  auto texto = [](const char* coluna, const char* legenda, const char* pai, TextKind tipo) {
    return LinhaPropriedade{.nome = nomeLinha(coluna),
                            .tipo = TipoLinha::Texto,
                            .legenda = legenda,
                            .coluna = coluna,
                            .pai = pai,
                            .textoVerificado = tipo};
  };
  // Button rows have no column and set gravaNaHora to false. The cell text comes from textoCelula,
  // so a button cell shows whatever summary string that function returns.
  auto botao = [](const char* nome, const char* legenda, const char* pai, const char* captionBotao,
                  std::function<void()> clique, std::function<std::string()> textoCelula) {
    return LinhaPropriedade{.nome = nome,
                            .tipo = TipoLinha::BotaoSomente,
                            .legenda = legenda,
                            .pai = pai,
                            .gravaNaHora = false,
                            .botao = captionBotao,
                            .aoClicar = std::move(clique),
                            .texto = std::move(textoCelula)};
  };
  // Attaches the change handler to a copy of the row. The int it receives is the new value of the
  // row, which the handlers below test with != 0 or == 1.
  auto regra = [](LinhaPropriedade linha, std::function<void(int)> aoMudar) {
    linha.aoMudar = std::move(aoMudar);
    return linha;
  };

  // Display mask used with 3 decimal places for the kilogram limits under Balanção X Carregamento.
  const char* const kFormatoKg = ",0.000;-,0.000";

  std::vector<LinhaPropriedade> l;
  l.push_back(cat("catTipoExpedicao", "Tipo Expedição"));
  // A change runs RegraTipoExpedicao, which also re-runs the traceability-label rule and, through
  // it, the sex-validation rule.
  l.push_back(regra(radio("TIPO_EXPEDICAO", "Tipo Expedição", "catTipoExpedicao",
                          {{"Leitor", "L"}, {"Balança", "B"}}),
                    [this](int) { RegraTipoExpedicao(); }));
  l.push_back(
      regra(simNao("UTILIZA_ETIQUETA_RAST", "Utiliza Etiqueta Rastreabilidade", "catTipoExpedicao"),
            [this](int) { RegraEtiquetaRastreabilidade(); }));
  l.push_back(cat("catTipoBalanca", "Tipo Balança"));
  // The balance-type row and the closing row both run RegraEtiquetaAutomatica, which reads only
  // TIPO_BALANCA_EXPEDICAO.
  l.push_back(regra(radio("TIPO_BALANCA_EXPEDICAO", "Tipo Balança", "catTipoBalanca",
                          {{"Líder", "L"}, {"Toledo", "T"}}),
                    [this](int) { RegraEtiquetaAutomatica(); }));
  l.push_back(cat("catFechamento", "Execução Fechamento"));
  l.push_back(regra(radio("FECHAMENTO_EXPEDICAO", "Execução Fechamento", "catFechamento",
                          {{"Expedição", "E"}, {"Faturamento", "F"}}),
                    [this](int) { RegraEtiquetaAutomatica(); }));
  l.push_back(simNao("UTILIZA_CONTROLE_CSN", "Utiliza Controle de Certificado", "catFechamento"));

  l.push_back(cat("catOutros", "Outros"));
  l.push_back(simNao("IMPRESSAO_ETIQUETA_AUTOMATICO", "Imprime Etiqueta Automático", "catOutros"));
  l.push_back(simNao("EXIBE_OPCAO_NAO_ACEITA_ENCERRA",
                     "Exibe Opção \"Não Aceita o Produto e Encerra\", nas Mensagens de Peso fora "
                     "do limite",
                     "catOutros"));
  l.push_back(simNao("IMPRIME_PESO_BRUTO_ROMANEIO", "Imprime o Peso Bruto no Romaneio de Expedição",
                     "catOutros"));
  l.push_back(
      simNao("SOLICITA_PLACA_EXPEDICAO", "Solicita Placa do Caminhão na Expedição", "catOutros"));
  // The generated name of the lock switch is kept so the day-limit row below can name it as its
  // parent.
  const std::string trava = nomeLinha("TRAVA_DATA_VALIDADE_EXPEDICAO");
  l.push_back(regra(simNao("TRAVA_DATA_VALIDADE_EXPEDICAO",
                           "Bloqueia Expedição de Produtos com Data Validade inferior ao prazo de "
                           "entrega",
                           "catOutros"),
                    [this](int valor) { limiteDias_->apply(valor != 0); }));
  // Sits under the lock switch and starts locked. limiteDias_ unlocks it when the switch is
  // non-zero and keeps its value when the switch is turned off.
  l.push_back(quantidade("LIMITE_DIAS_ENTREGA", "A partir de quantos dias:  ", trava.c_str()));
  l.push_back(simNao("EXPEDE_PRODUTO_TERCEIRO", "Expede Produto de Terceiro", "catOutros"));
  l.push_back(simNao("UTILIZA_DATA_PRODUCAO_RECEPCAO", "Validar Data Produção", "catOutros"));
  l.push_back(simNao("DESAB_ESTABILIZACAO_PESAGEM",
                     "Desabilitar Estabilização Balança na Pesagem  Manual", "catOutros"));
  l.push_back(
      simNao("IMPRIMIR_DATA_ABATE_ETIQUETA", "Imprimir Data de Abate na Expedição", "catOutros"));
  l.push_back(simNao("VALIDAR_SEXO_PRODUTO_EXPEDICAO",
                     "Validar Sexo do Produto com Etiqueta da Rastreabilidade", "catOutros"));
  l.push_back(
      simNao("SOLICITA_DATA_ABATE", "Informar Data Abate na Expedição por Balança", "catOutros"));
  l.push_back(simNao("MANTER_MARCADO_F4_EXPEDICAO",
                     "Manter Marcado \"F4 - Leitura Etiqueta\" na Expedição após cada Pesagem",
                     "catOutros"));
  l.push_back(simNao("EXIBE_PROD_EXPEDICAO",
                     "Imprimir os Itens da Composição no Relatório de Conferência Expedição",
                     "catOutros"));
  l.push_back(simNao("EXIBE_PROD_PAI_COMPOSICAO",
                     "Imprimir itens \"Pai\" da composição no Mapa Entrega/Comprovante Entrega",
                     "catOutros"));
  l.push_back(simNao("REVALIDAR_VALOR_PEDIDO_MIN_EXP",
                     "Revalidar Valor Pedido Mínimo no Encerramento da Expedição", "catOutros"));
  l.push_back(simNao("EXPEDICAO_MANUAL_SIMPLIFICADA",
                     "Ativar o processo simplificado de expedição manual no faturamento",
                     "catOutros"));

  l.push_back(cat("catPeso", "Peso"));
  l.push_back(numero("PESO_MINIMO_EXPEDICAO", "Mínimo (%)", "catPeso", 2, ",0.00"));
  l.push_back(numero("PESO_MAXIMO_EXPEDICAO", "Máximo (%)", "catPeso", 2, ",0.00"));
  l.push_back(numero("PESO_LIMITE_EXPEDICAO", "Limite (%)", "catPeso", 2, ",0.00"));

  l.push_back(cat("catEtiquetaCliente",
                  "Imprimir Etiqueta de Identificação do Cliente a cada caixa Expedida"));
  l.push_back(radio("IMPRIME_ETQ_CLIENTE_EXPEDICAO", "Forma de Impressão", "catEtiquetaCliente",
                    {{"Não Imprime", "N"},
                     {"Conforme Cadastro do Produto", "P"},
                     {"Conforme Opção do Usuário (Manual)", "U"}}));
  l.push_back(lista("LAYOUT_ETQ_CLIENTE_EXPEDICAO", "Layout Etiqueta", "catEtiquetaCliente",
                    DS_LayoutEtiqueta.get()));
  const std::string carneOsso = nomeLinha("UTILIZA_LAYOUT_CARNE_OSSO_EXP");
  l.push_back(simNao("UTILIZA_LAYOUT_CARNE_OSSO_EXP",
                     "Utiliza Layout Específico para Carne com Osso", "catEtiquetaCliente"));
  // The carne com osso layout row is placed under its switch row, but no rule is attached to that
  // switch here.
  l.push_back(lista("LAYOUT_CLIENTE_CARNE_OSSO", "Layout Etiqueta", carneOsso.c_str(),
                    DS_LayoutEtiquetaClienteOsso.get()));

  // Passing false for expandida makes this category start collapsed; ExpandeGrade and b_Expandir
  // open it.
  l.push_back(cat("catLogistica", "Controle Logística", "", false));
  l.push_back(cat("catEmail", "E-mail", "catLogistica"));
  l.push_back(cat("catDivergenciaTara", "Divergência de Tara", "catEmail"));
  l.push_back(lista("ID_AUTO_TEXTO_TARA_LOGISTICA", "Auto Texto", "catDivergenciaTara",
                    DS_AutoTexto.get()));
  l.push_back(
      texto("EMAIL_DEST_TARA_LOGISTICA", "Destinatário", "catDivergenciaTara", TextKind::Email));
  l.push_back(cat("catCapacidadeExcedida", "Capacidade Excedida", "catEmail", false));
  l.push_back(lista("ID_AUTO_TEXTO_EXPED_LOGISTICA", "Auto Texto", "catCapacidadeExcedida",
                    DS_AutoTexto.get()));
  l.push_back(texto("EMAIL_DEST_EXPED_LOGISTICA", "Destinatário", "catCapacidadeExcedida",
                    TextKind::Email));
  l.push_back(cat("catFifoFefo", "Controle FIFO/ FEFO", "catLogistica"));
  l.push_back(numero("DIAS_ALERTA_PEPS", "Quantidade dias Alerta", "catFifoFefo", 0));
  l.push_back(numero("DIAS_BLOQUEIO_PEPS", "Quantidade dias Bloqueio", "catFifoFefo", 0));
  l.push_back(simNao("INCLUIR_DEVOLUCAO_PEPS", "Considerar caixas de devoluções no controle",
                     "catFifoFefo"));

  l.push_back(cat("catArmazenagem", "Armazenagem Terceiros", "", false));
  l.push_back(lista("TIPO_MOV_ARMAZENAGEM", "Mov. Entrada Estoque Armazem", "catArmazenagem",
                    DS_TipoMovimentacao.get()));
  // The remessa switch gets the fixed name DBEditorRow2 instead of a generated one; the directory
  // and return-movement rows name it as their parent.
  const std::string remessa = std::string(kGrade) + "DBEditorRow2";
  l.push_back(regra(simNao("UTILIZA_REMESSA_ARMAZENAGEM", "Remessa Armazenagem Central Logística",
                           "catArmazenagem", remessa),
                    [this](int valor) { armazenagem_->apply(valor != 0); }));
  l.push_back(texto("DIRETORIO_ARQUIVO_ARMAZENAGEM", "Diretório Padrão Troca Arquivos",
                    remessa.c_str(), TextKind::Path));
  l.push_back(lista("TIPO_MOV_DEV_ARMAZEM", "Mov. Devolução Estoque Armazenagem", remessa.c_str(),
                    DS_TipoMovimentacao.get()));

  l.push_back(cat("catBalancao", "Controle Balanção", "", false));
  l.push_back(cat("catBalancaoCarregamento", "Balanção X Carregamento", "catBalancao"));
  l.push_back(numero("PESO_MINIMO_BALANCAO", "Limite Peso Menor (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(numero("PESO_MAXIMO_BALANCAO", "Limite Peso Maior (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(numero("TARA_MAXIMA_BALANCAO", "Limite Tara Maior (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(numero("TARA_MINIMA_BALANCAO", "Limite Tara Menor (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(numero("PESO_MEDIO_PALLET", "Peso Médio Pallet (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(numero("PESO_MEDIO_GANCHO", "Peso Médio Gancho (Kg)", "catBalancaoCarregamento", 3,
                     kFormatoKg));
  l.push_back(cat("catBalancaoDiversos", "Diversos", "catBalancao"));
  l.push_back(
      numero("PERCENTUAL_TOLERANCIA_TARA", "Tolerância Tara (%)", "catBalancaoDiversos", 2));
  l.push_back(numero("PERCENTUAL_TOLERANCIA_CARGA", "Tolerância Carga sobre Capacidade (%)",
                     "catBalancaoDiversos", 2));
  l.push_back(simNao("PERMITE_PESAGEM_MULT_ROMANEIO",
                     "Permite Selecionar a Pesagem em mais de um Romaneio", "catBalancaoDiversos"));

  l.push_back(cat("catExpedicaoTendal", "Expedição Tendal"));
  // Fixed name of the tendal confirmation row, which is the parent of the exceptions button row.
  const std::string tendal = std::string(kGrade) + "DBEditorRow8";
  l.push_back(regra(
      simNao("CONFIRMA_PESO_EXPEDICAO_TENDAL",
             "Utilizar Confirmação de Peso na Expedição de Tendal", "catExpedicaoTendal", tendal),
      [this](int valor) { botaoExcecoes_->apply(valor == 1); }));
  // A click goes to cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick. The cell shows
  // editor().ExcecoesExpedicao, which is filled by LeResumoExcecoes.
  l.push_back(botao(
      "VG_EXCECOES", "Exceções", tendal.c_str(), "Incluir exeções",
      [this] { cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick(); },
      [this] { return this->editor().ExcecoesExpedicao; }));

  l.push_back(cat("catSeparacao", "Separação"));
  l.push_back(cat("catOrdemSeparacao", "Ordem Separação ", "catSeparacao"));
  // Fixed name of the separation-area switch, which is the parent of the câmara row.
  const std::string area = std::string(kGrade) + "DBEditorRow3";
  l.push_back(regra(
      simNao("UTILIZA_AREA_SEPARACAO", "Utiliza Área de Separação", "catOrdemSeparacao", area),
      [this](int valor) { camara_->apply(valor != 0); }));
  l.push_back(lista("ID_CAMARA_SEPARACAO", "Câmara", area.c_str(), DS_Camaras.get()));
  l.push_back(simNao("DIVIDIR_PROCESSO_SEPARACAO",
                     "Dividir Processo de Separação (Peso Fixo e Variável)", "catOrdemSeparacao"));
  l.push_back(simNao("DIVIDIR_SEPARACAO_POR_GRUPO", "Dividir processo por Grupo de Separação",
                     "catOrdemSeparacao"));
  l.push_back(lista("ID_LAYOUT_ETQ_CARRINHO", "Layout Etiqueta Carrinho", "catOrdemSeparacao",
                    DS_Layout.get()));
  l.push_back(lista("ID_LAYOUT_ETQ_CLIENTE", "Layout Etiqueta Cliente", "catOrdemSeparacao",
                    DS_Layout.get()));
  // The row is named "VG_TIPO_TAMANHO_ETIQUETA_LOTE" so the quantity row below can name it as its
  // parent. The quantity row itself keeps its generated name, which criaRegras looks up.
  l.push_back(regra(radio("TIPO_TAMANHO_ETIQUETA_LOTE", "Tamanho Carrinho (Peso Fixo)",
                          "catOrdemSeparacao", kUnicoACada, "VG_TIPO_TAMANHO_ETIQUETA_LOTE"),
                    [this](int valor) { quantidadeLote_->apply(valor != 0); }));
  l.push_back(quantidade("QUANTIDADE_ITENS_ETQ_LOTE", "Quantidade (Ítens)",
                         "VG_TIPO_TAMANHO_ETIQUETA_LOTE"));
  l.push_back(
      radio("SEPARACAO_PRODUTOS_POR_LOTE", "Separação de Produtos por Lote", "catOrdemSeparacao",
            {{"Somente codbar EAN", "0"}, {"Codbar EAN ou Manual", "1"}, {"Somente Manual", "2"}}));
  l.push_back(regra(radio("TIPO_TAMANHO_CARRINHO", "Tamanho Carrinho (Peso Variável)",
                          "catOrdemSeparacao", kUnicoACada, "VG_TIPO_TAMANHO_CARRINHO"),
                    [this](int valor) { quantidadeCarrinho_->apply(valor != 0); }));
  l.push_back(
      quantidade("QUANTIDADE_ITENS_CARRINHO", "Quantidade (Ítens)", "VG_TIPO_TAMANHO_CARRINHO"));
  l.push_back(cat("catEmbarque", "Embarque", "catSeparacao"));
  LinhaPropriedade veiculo =
      simNao("UTILIZA_ETIQUETA_VEICULO", "Utiliza etiqueta de Identificação do Veículo",
             "catEmbarque", "VG_UTILIZA_ETIQUETA_VEICULO");
  veiculo.numeros = true;
  l.push_back(regra(std::move(veiculo), [this](int valor) { layoutVeiculo_->apply(valor != 0); }));
  l.push_back(lista("ID_LAYOUT_ETQ_CAMINHAO", "Layout Etiqueta", "VG_UTILIZA_ETIQUETA_VEICULO",
                    DS_Layout.get()));
  l.push_back(radio("FORMA_CONFERENCIA_EMBARQUE", "Forma Conferência", "catEmbarque",
                    {{"Contagem", "0"}, {"Leitura de Etiquetas", "1"}}));

  l.push_back(cat("catPermissaoEstacao", "Permissão por Estação de Trabalho"));
  // The written column, never its read-only second copy.
  l.push_back(
      regra(simNao("PERMISSAO_ESTACAO_EXPEDICAO", "Utiliza Permissão por Estação de Trabalho",
                   "catPermissaoEstacao", "VG_ATIVA_PERMISSAO_ESTACAO_TRABALHO"),
            [this](int valor) { botoesEstacoes_->apply(valor == 1); }));
  // The two station buttons show estacoesCaixaria_ and estacoesCarneOsso_, both filled by
  // LeResumoEstacoes. Each opens the station dialog for its own kind.
  l.push_back(botao(
      "VG_ESTACOES_TRABALHO_CAIXARIA", "Estações de Trabalho Caixaria", "catPermissaoEstacao",
      "Incluir Estações de Trabalho", [this] { AbreEstacoesTrabalho(true); },
      [this] { return estacoesCaixaria_; }));
  l.push_back(botao(
      "VG_ESTACOES_TRABALHO_CARNE_OSSO", "Estações de Trabalho Carne com Osso",
      "catPermissaoEstacao", "Incluir Estações de Trabalho",
      [this] { AbreEstacoesTrabalho(false); }, [this] { return estacoesCarneOsso_; }));

  // The rows must exist before criaRegras runs, because criaRegras finds each row by name through
  // linha().
  linhas_ = std::make_unique<LinhasPropriedade>(*cxDBVerticalGrid1, editor, std::move(l));
  criaRegras();

  // The button cells store the record or open dialogs that write rows.
  for (const char* nome :
       {"VG_EXCECOES", "VG_ESTACOES_TRABALHO_CAIXARIA", "VG_ESTACOES_TRABALHO_CARNE_OSSO"}) {
    // These rows are looked up by their given names, not through nomeLinha.
    editor.portao().registraEscrita(linha(nome));
  }
}

TabExpedicao::~TabExpedicao() = default;

void TabExpedicao::criaListas() {
  // Every list uses the connection of the editor's table. The datasets are created here but not
  // opened: ReabreLayoutsEtiqueta opens the two label lists, and ReabreListas opens the other
  // four.
  db::Connection& conexao = editor().tabela().connection();
  // Builds the dataset before its data source, because the source is made over the dataset's raw
  // pointer; both end up in the members passed in.
  auto cria = [&conexao](std::unique_ptr<db::Dataset>& dataset,
                         std::unique_ptr<db::DataSource>& fonte, std::vector<std::string> sql) {
    dataset = std::make_unique<db::Dataset>(conexao);
    dataset->setSqlLines(std::move(sql));
    fonte = std::make_unique<db::DataSource>(dataset.get());
  };
  // The same query text is given to two separate datasets and data sources, one for the client
  // label row and one for the carne com osso label row.
  const std::vector<std::string> layoutsAtivos = {
      "SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\"", "  FROM KORVA_VEN.LAYOUT_EXP",
      " WHERE ativo = 1"};
  cria(Q_LayoutEtiqueta, DS_LayoutEtiqueta, layoutsAtivos);
  cria(Q_LayoutEtiquetaClienteOsso, DS_LayoutEtiquetaClienteOsso, layoutsAtivos);
  // Adds the novo_layout = 1 filter on top of ativo = 1. Its columns come in the order Descrição,
  // Código, while layoutsAtivos has Código first.
  cria(Q_Layout, DS_Layout,
       {"SELECT descricao \"Descrição\", id_layout_exp \"Código\"", "  FROM korva_ven.layout_exp",
        " WHERE ativo = 1", "   AND novo_layout = 1"});
  cria(
      Q_AutoTexto, DS_AutoTexto,
      {"SELECT ID_AUTO_TEXTO \"Código\", NOME \"Descrição\", ASSUNTO \"Assunto\"",
       "  FROM KORVA.AUTO_TEXTO", " WHERE ID_PROCESSO_NOTIFICACAO = 5", " ORDER BY ID_AUTO_TEXTO"});
  cria(Q_TipoMovimentacao, DS_TipoMovimentacao,
       {"SELECT codigo_tipo_movimentacao \"Código\", descricao \"Descrição\",",
        "       operacao \"Operação\"", "  FROM korva_mat.tipo_movimentacao",
        " WHERE operacao = 'E'", " ORDER BY descricao"});
  cria(Q_Camaras, DS_Camaras,
       {"SELECT descricao \"Descrição\", id_camara \"Código\"", "  FROM KORVA_MAT.CAMARA",
        " WHERE ativo = 1"});
}

void TabExpedicao::criaRegras() {
  // Each rule gets the record's data source and gets the editor form as writesWhileShown. Rows are
  // found by their generated names, so a row that was given its own name has to be looked up with
  // linha(name).
  db::DataSource* record = &registro();
  const ui::Form* naTela = &editor();
  auto linhas = [this](std::initializer_list<const char*> colunas) {
    std::vector<ui::EditorRow*> rows;
    for (const char* c : colunas) rows.push_back(&linha(nomeLinha(c)));
    return rows;
  };
  // A switch set to 0 by a rule, not cleared: the column keeps a value as a switch does.
  auto zera = [](const char* coluna) {
    // Writes 0 only when the rule turns off and the field is not already 0; turning it on writes
    // nothing. For example, with UTILIZA_ETIQUETA_RAST = 1 and TIPO_EXPEDICAO "L", the rule is off
    // and the field becomes 0.
    return [coluna](bool on, db::Dataset& r) {
      db::Field& campo = r.fieldByName(coluna);
      if (!on && campo.value() != Value(0)) campo.setValue(Value(0));
    };
  };
  using Mode = DependentControls::Mode;
  auto regra = [&](DependentControls::Definition d) {
    d.record = record;
    d.writesWhileShown = naTela;
    return std::make_unique<DependentControls>(std::move(d));
  };
  // These two rules use Mode::Show; every other rule here keeps the Definition's default mode.
  rastreabilidade_ = regra({.mode = Mode::Show,
                            .rows = linhas({"UTILIZA_ETIQUETA_RAST"}),
                            .writes = zera("UTILIZA_ETIQUETA_RAST")});
  validaSexo_ = regra({.mode = Mode::Show,
                       .rows = linhas({"VALIDAR_SEXO_PRODUTO_EXPEDICAO"}),
                       .writes = zera("VALIDAR_SEXO_PRODUTO_EXPEDICAO")});
  // This rule has no rows, only a write: on stores 1 and off stores 0, and only when the value
  // differs. Balance type "T" gives IMPRESSAO_ETIQUETA_AUTOMATICO = 1, and "L" gives 0.
  etiquetaAutomatica_ = regra({.writes = [](bool on, db::Dataset& r) {
    db::Field& campo = r.fieldByName("IMPRESSAO_ETIQUETA_AUTOMATICO");
    const Value valor(on ? 1 : 0);
    if (campo.value() != valor) campo.setValue(valor);
  }});
  // This rule has no clearColumns, so turning the lock off leaves LIMITE_DIAS_ENTREGA with the
  // value it had.
  limiteDias_ = regra({.rows = linhas({"LIMITE_DIAS_ENTREGA"})});
  // Off clears the directory only: the return movement keeps its value.
  armazenagem_ = regra({.rows = linhas({"DIRETORIO_ARQUIVO_ARMAZENAGEM", "TIPO_MOV_DEV_ARMAZEM"}),
                        .clearColumns = {"DIRETORIO_ARQUIVO_ARMAZENAGEM"}});
  camara_ =
      regra({.rows = linhas({"ID_CAMARA_SEPARACAO"}), .clearColumns = {"ID_CAMARA_SEPARACAO"}});
  quantidadeLote_ = regra({.rows = linhas({"QUANTIDADE_ITENS_ETQ_LOTE"}),
                           .clearColumns = {"QUANTIDADE_ITENS_ETQ_LOTE"}});
  quantidadeCarrinho_ = regra({.rows = linhas({"QUANTIDADE_ITENS_CARRINHO"}),
                               .clearColumns = {"QUANTIDADE_ITENS_CARRINHO"}});
  layoutVeiculo_ = regra(
      {.rows = linhas({"ID_LAYOUT_ETQ_CAMINHAO"}), .clearColumns = {"ID_LAYOUT_ETQ_CAMINHAO"}});
  // The button rules only enable or disable the button cells; they neither clear nor write
  // columns.
  botaoExcecoes_ = regra({.rowButtons = {&linha("VG_EXCECOES")}});
  botoesEstacoes_ = regra({.rowButtons = {&linha("VG_ESTACOES_TRABALHO_CAIXARIA"),
                                          &linha("VG_ESTACOES_TRABALHO_CARNE_OSSO")}});
}

Value TabExpedicao::coluna(const char* nome) const {
  // Reads the current value from the editor's table, not from the grid cell.
  return editor().tabela().fieldByName(nome).value();
}

// ---- rules after the user's change ----------------------------------------------------------

void TabExpedicao::RegraTipoExpedicao() {
  // The rule is on for any type other than "L". For example, "B" turns it on; "L" turns it off,
  // and an off rule writes 0 to UTILIZA_ETIQUETA_RAST.
  rastreabilidade_->apply(coluna("TIPO_EXPEDICAO").asText() != "L");
  // Traceability labels switched off by the rule take the sex validation with them.
  RegraEtiquetaRastreabilidade();
}

void TabExpedicao::RegraEtiquetaRastreabilidade() {
  // On only when the column is exactly 1.
  validaSexo_->apply(inteiro("UTILIZA_ETIQUETA_RAST") == 1);
}

void TabExpedicao::RegraEtiquetaAutomatica() {
  // Balance "L" turns the rule off, which stores 0 in IMPRESSAO_ETIQUETA_AUTOMATICO; any other
  // balance stores 1.
  etiquetaAutomatica_->apply(coluna("TIPO_BALANCA_EXPEDICAO").asText() != "L");
}

// ---- what the shell runs --------------------------------------------------------------------

void TabExpedicao::MostraEtiquetaRastreabilidade() {
  // Applies the rules under ui::Cause::Record for the lifetime of this scope; the Regra* methods
  // run from grid edits set no scope. This tests == "B" where RegraTipoExpedicao tests != "L". The
  // two agree for the radio values "L" and "B" and differ for any other stored value.
  ui::CauseScope peloRegistro(ui::Cause::Record);
  rastreabilidade_->apply(coluna("TIPO_EXPEDICAO").asText() == "B");
  validaSexo_->apply(inteiro("UTILIZA_ETIQUETA_RAST") == 1);
}

void TabExpedicao::ReabreLayoutsEtiqueta() {
  reabre(*Q_LayoutEtiqueta);
  reabre(*Q_LayoutEtiquetaClienteOsso);
}

void TabExpedicao::HabilitaDesabilitaSubNiveisExpedicao() {
  ui::CauseScope peloRegistro(ui::Cause::Record);
  // Reapplies every rule that locks or unlocks a child row, each from the stored value of its
  // parent column.
  limiteDias_->apply(inteiro("TRAVA_DATA_VALIDADE_EXPEDICAO") != 0);
  armazenagem_->apply(inteiro("UTILIZA_REMESSA_ARMAZENAGEM") != 0);
  camara_->apply(inteiro("UTILIZA_AREA_SEPARACAO") != 0);
  layoutVeiculo_->apply(inteiro("UTILIZA_ETIQUETA_VEICULO") != 0);
  quantidadeCarrinho_->apply(inteiro("TIPO_TAMANHO_CARRINHO") != 0);
  quantidadeLote_->apply(inteiro("TIPO_TAMANHO_ETIQUETA_LOTE") != 0);
  botaoExcecoes_->apply(inteiro("CONFIRMA_PESO_EXPEDICAO_TENDAL") == 1);
}

void TabExpedicao::ReabreListas() {
  for (db::Dataset* lista :
       {Q_AutoTexto.get(), Q_TipoMovimentacao.get(), Q_Camaras.get(), Q_Layout.get()}) {
    reabre(*lista);
  }
  // The two label lists are not reopened here; ReabreLayoutsEtiqueta reopens them. The method ends
  // by re-reading the station summaries.
  LeResumoEstacoes();
}

void TabExpedicao::HabilitaBotoesGrade() {
  ui::CauseScope peloRegistro(ui::Cause::Record);
  botaoExcecoes_->apply(inteiro("CONFIRMA_PESO_EXPEDICAO_TENDAL") == 1);
  botoesEstacoes_->apply(inteiro("PERMISSAO_ESTACAO_EXPEDICAO") == 1);
}

void TabExpedicao::FocaLayoutEtiquetaCliente() {
  // If the grid cannot take focus, the method returns without changing the active control or the
  // focused row.
  if (!cxDBVerticalGrid1->canFocus()) return;
  editor().setActiveControl(cxDBVerticalGrid1);
  cxDBVerticalGrid1->setFocusedRow(&linha(nomeLinha("LAYOUT_ETQ_CLIENTE_EXPEDICAO")));
}

void TabExpedicao::ExpandeGrade() {
  cxDBVerticalGrid1->fullExpand();
}

void TabExpedicao::b_ExpandirClick() {
  cxDBVerticalGrid1->fullExpand();
}

void TabExpedicao::b_RetrairClick() {
  cxDBVerticalGrid1->fullCollapse();
}

// ---- summaries ------------------------------------------------------------------------------

void TabExpedicao::LeResumoExcecoes() {
  // Reopens the editor's exceptions child dataset, then joins its first column into
  // ExcecoesExpedicao, which is the text shown by the Exceções cell.
  ChildDataset& excecoes = *editor().Q_ExcecoesExpedicao;
  excecoes.reabre();
  editor().ExcecoesExpedicao = junta(excecoes);
}

void TabExpedicao::LeResumos() {
  LeResumoExcecoes();
  LeResumoEstacoes();
}

void TabExpedicao::LeResumoEstacoes() {
  // With a null company both summaries are empty strings and no query runs.
  const Value empresa = coluna("CODIGO_EMPRESA");
  auto le = [this, &empresa](bool caixaria) {
    if (empresa.isNull()) return std::string();
    db::Query consulta(editor().tabela().connection());
    consulta.setSqlLines({"SELECT B.NOME_ALIAS", "  FROM KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO E",
                          " INNER JOIN KORVA_PCP.PARAMETRO_BALANCA B",
                          "    ON B.ID_PARAMETRO_BALANCA = E.ID_PARAMETRO_BALANCA",
                          " WHERE E.CODIGO_EMPRESA = :codigo_empresa",
                          std::string("   AND E.") + ColunaPermissaoEstacao(caixaria) + " = 1",
                          " GROUP BY B.NOME_ALIAS", " ORDER BY B.NOME_ALIAS"});
    consulta.paramByName("codigo_empresa").setValue(empresa);
    consulta.open();
    return junta(consulta);
  };
  estacoesCaixaria_ = le(true);
  estacoesCarneOsso_ = le(false);
}

// ---- button cells ---------------------------------------------------------------------------

void TabExpedicao::cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick() {
  // Does nothing unless the tendal confirmation is exactly 1, the same test that enables the
  // button in botaoExcecoes_.
  if (inteiro("CONFIRMA_PESO_EXPEDICAO_TENDAL") != 1) return;
  TF_ParametrosVendaDetalhe& shell = editor();
  {
    // A new record is stored (with every check of the save) before its first exception.
    auto dialogo = std::make_unique<TF_ParametrosVendaDetalheExcecoes>(
        &shell, shell.tabela().connection(),
        [&shell] { return shell.tabela().fieldByName("CODIGO_EMPRESA").value(); }, shell.Garante(),
        !shell.portao().permiteEscrita());
    dialogo->showModal();
  }
  // The dialog is destroyed at the end of the block above, before the summary is re-read, so the
  // cell shows the rows as the dialog left them.
  LeResumoExcecoes();
}

void TabExpedicao::AbreEstacoesTrabalho(bool caixaria) {
  TF_ParametrosVendaDetalhe& shell = editor();
  // Stored first through the whole save, also a stored record being edited: the framework's
  // save alone would store what the editor's checks refuse. A refusal ends the click.
  if (!shell.GaranteGravado(true)) return;
  {
    // caixaria selects which kind of station list the dialog edits. The dialog is read-only when
    // the gate refuses writes.
    auto dialogo = std::make_unique<TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao>(
        &shell, shell.tabela().connection(), caixaria,
        [&shell] { return shell.tabela().fieldByName("CODIGO_EMPRESA").value(); },
        !shell.portao().permiteEscrita());
    dialogo->showModal();
  }
  // Re-reads both station summaries, not only the one for the kind just edited.
  LeResumoEstacoes();
}

}  // namespace korva::editor
