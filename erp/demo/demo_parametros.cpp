// The sales parameter records of the demo (one per company, except a few companies left without
// one), their database jobs in DBA_JOBS, the DANFE text history and the child rows.

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "erp/demo/demo_internal.h"

namespace korva::erp::demo {

namespace {

using Row = std::map<std::string, Value, std::less<>>;

// Copies the view into an owned std::string before building the Value, so the text Value does not
// depend on the storage behind the view; every string constant and built string in this file goes
// through here.
Value text(std::string_view value) {
  return Value(std::string(value));
}

// The values a new record gets in the editor; the demo rows start from them.
const std::vector<std::pair<std::string_view, Value>>& newRecordDefaults() {
  // Built once, on the first call, as a function-local static. parameterRow copies every pair into
  // each row before any set() call, so these are the values a company keeps for any column it does
  // not override. Columns not listed here and never set stay absent from a row and are written as
  // empty Values. The vector keeps the listed order, but the row is a map, so that order does not
  // reach the output.
  static const std::vector<std::pair<std::string_view, Value>> defaults = {
      {"PERCENTUAL_LIMITE_TROCA", Value(0)},
      {"BLOQUEIO_TABELA_PRECO", Value(0)},
      {"PEDIDO_TROCA_ROMANEIO", Value(0)},
      {"UTILIZA_PESO_MINIMO", Value(0)},
      {"ALTERA_COMISSAO_ITEM_PEDIDO", Value(0)},
      {"UTILIZA_CUSTO_TABELA", Value(0)},
      {"EXIBE_OBS_DO_CLIENTE_PEDIDO", Value(0)},
      {"DESCONTO_ABATIMENTO_BOLETO", Value(0)},
      {"ATUALIZA_PRECO_MARGEM_COMISSAO", Value(0)},
      {"OBRIG_INF_ADIC_PRE_CADASTRO", Value(0)},
      {"CONDICAO_DESCONTO", Value("D")},
      {"OBRIGA_EMAIL_PRECADASTRO", Value(0)},
      {"UTILIZA_CONTA_CORRENTE_ACORDO", Value(0)},
      {"OBRIGA_INF_HORARIO_RECEBIMENTO", Value(0)},
      {"LIMITA_DATA_ROMANEIO", Value(0)},
      {"ATIVA_CONTROLE_LOG_ETIQUETA", Value(0)},
      {"COTA_ESTOQUE_SEGMENTAR", Value("R")},
      {"TIPO_VALIDACAO_COTA", Value("U")},
      {"DEDUZIR_PED_CARTEIRA_COTA_DIA", Value(0)},
      {"QTDE_INICIAL_SOB_CONSULTA", Value(0)},
      {"QTDE_FINAL_SOB_CONSULTA", Value(0)},
      {"FIFO_DESCONTAR_QTD_RESERVADA", Value(0)},
      {"DIAS_MAXIMO_ENTREGA", Value(0)},
      {"CONSULTA_SINTEGRA", Value(0)},
      {"PERCENTUAL_FRETE_PEDIDO", Value(0)},
      {"CONSULTA_SINTEGRA_MARCHANT", Value(0)},
      {"HABILITA_CRITERIO_FATURAMENTO", Value(0)},
      {"VALIDAR_GRUPO_ICMS_PEDIDO", Value(1)},
      {"TABELA_PRECO_DESCENTRALIZADA", Value(1)},
      {"FILTRO_DIGITACAO_PEDIDO", Value("R")},
      {"FILTRO_CATEGORIA_PEDIDO", Value(2)},
      {"UTILIZA_LIMITE_CREDITO_RPL", Value(0)},
      {"GRAVA_PRECO_LIBERADO_TABELA", Value(0)},
      {"VALIDA_CLIENTE_DEV_ROMANEIO", Value(0)},
      {"INSERE_PRODUTO_BASE", Value(0)},
      {"EXCLUI_PRODUTO_BASE", Value(0)},
      {"CORTE_AUTOMATICO_PEDIDO", Value(0)},
      {"RELACIONAR_ESTOQUE_TABELA", Value(0)},
      {"LIBERAR_PRECO_ACORDO_QTDE_NEG", Value(0)},
      {"CLIENTES_BLOQUEADOS_PEDIDOWEB", Value(1)},
      {"PERMITE_DESCONTO", Value(0)},
      {"VENDA_LIBERADA", Value(0)},
      {"PERMITE_ALTERAR_PRECO_VENDA", Value(0)},
      {"SOBCONSULTA", Value(0)},
      {"FORMA_APURACAO_VOLUME_VENDIDO", Value(0)},
      {"OCULTA_VALOR_FATURAMENTO_WEB", Value(0)},
      {"VISUALIZA_POPUP_ITENS", Value(0)},
      {"BLOQ_ALTERACAO_UND_PEDIDOWEB", Value(0)},
      {"EMITIR_ALERTA_PEDIDO_PENDENTE", Value(0)},
      {"CANCELAR_AUT_PEDIDOS", Value(0)},
      {"DIAS_CANCELAMENTO_PEDIDO", Value(0)},
      {"EMITIR_ALERT_PEDIDO_DT_FUTURA", Value(0)},
      {"VALIDAR_DATA_ENTREGA_PEDIDO", Value(0)},
      {"VALIDA_LINHA_PROD_PEDIDO_WEB", Value(0)},
      {"BUSCA_ESPECIE_COBRANCA_VENDA", Value(0)},
      {"ATIVA_HORARIO_PEDIDOS", Value(0)},
      {"UTILIZA_WORKFLOW_TABELA_PRECO", Value(0)},
      {"ITEM_PEDIDO_ABAIXO_TABELA", Value(0)},
      {"TIPO_VALIDACAO_DATA_ENTREGA", Value("R")},
      {"BLOQUEIA_FORMA_EXPEDICAO", Value(1)},
      {"TIPO_NOME_CLIENTE", Value("F")},
      {"TIPO_DIAS_MAXIMO_ENTREGA", Value("C")},
      {"CONTA_CORRENTE_FLEX_UTILIZA", Value(0)},
      {"PED_EXIBIR_OBS_CORPO", Value(0)},
      {"MODELO_IMPRESSAO_PEDIDO", Value("A")},
      {"TIPO_EXPEDICAO", Value("L")},
      {"IMPRIME_PESO_BRUTO_ROMANEIO", Value(0)},
      {"TIPO_BALANCA_EXPEDICAO", Value("T")},
      {"IMPRESSAO_ETIQUETA_AUTOMATICO", Value(0)},
      {"FECHAMENTO_EXPEDICAO", Value("E")},
      {"EXIBE_OPCAO_NAO_ACEITA_ENCERRA", Value(1)},
      {"SOLICITA_PLACA_EXPEDICAO", Value(1)},
      {"PESO_MINIMO_EXPEDICAO", Value(60)},
      {"PESO_MAXIMO_EXPEDICAO", Value(40)},
      {"PESO_LIMITE_EXPEDICAO", Value(100)},
      {"TRAVA_DATA_VALIDADE_EXPEDICAO", Value(0)},
      {"LIMITE_DIAS_ENTREGA", Value(0)},
      {"EXPEDE_PRODUTO_TERCEIRO", Value(0)},
      {"UTILIZA_ETIQUETA_RAST", Value(0)},
      {"UTILIZA_CONTROLE_CSN", Value(0)},
      {"DIAS_ALERTA_PEPS", Value(0)},
      {"DIAS_BLOQUEIO_PEPS", Value(0)},
      {"VALIDAR_SEXO_PRODUTO_EXPEDICAO", Value(0)},
      {"DESAB_ESTABILIZACAO_PESAGEM", Value(0)},
      {"UTILIZA_REMESSA_ARMAZENAGEM", Value(0)},
      {"IMPRIMIR_DATA_ABATE_ETIQUETA", Value(0)},
      {"INCLUIR_DEVOLUCAO_PEPS", Value(1)},
      {"SOLICITA_DATA_ABATE", Value(0)},
      {"PESO_MINIMO_BALANCAO", Value(0)},
      {"PESO_MAXIMO_BALANCAO", Value(0)},
      {"TARA_MINIMA_BALANCAO", Value(0)},
      {"TARA_MAXIMA_BALANCAO", Value(0)},
      {"PESO_MEDIO_GANCHO", Value(0)},
      {"PESO_MEDIO_PALLET", Value(0)},
      {"CONFIRMA_PESO_EXPEDICAO_TENDAL", Value(0)},
      {"IMPRIME_ETQ_CLIENTE_EXPEDICAO", Value("N")},
      {"EXIBE_PROD_EXPEDICAO", Value(0)},
      {"PERMITE_PESAGEM_MULT_ROMANEIO", Value(0)},
      {"EXIBE_PROD_PAI_COMPOSICAO", Value(0)},
      {"REVALIDAR_VALOR_PEDIDO_MIN_EXP", Value(1)},
      {"UTILIZA_DATA_PRODUCAO_RECEPCAO", Value(0)},
      {"UTILIZA_AREA_SEPARACAO", Value(0)},
      {"DIVIDIR_PROCESSO_SEPARACAO", Value(0)},
      {"TIPO_TAMANHO_CARRINHO", Value(0)},
      {"TIPO_TAMANHO_ETIQUETA_LOTE", Value(0)},
      {"UTILIZA_ETIQUETA_VEICULO", Value(0)},
      {"FORMA_CONFERENCIA_EMBARQUE", Value(0)},
      {"SEPARACAO_PRODUTOS_POR_LOTE", Value(0)},
      {"DIVIDIR_SEPARACAO_POR_GRUPO", Value(0)},
      {"TARA_RECEPCAO", Value("B")},
      {"OBRIGATORIO_ORDEM_COMPRA", Value(0)},
      {"OBRIGATORIO_DOCUMENTO", Value(0)},
      {"SCANNER_RECEPCAO", Value(1)},
      {"SOLICITA_PLACA_RECEPCAO", Value(1)},
      {"ARREDONDA_PESO_GANCHEIRA", Value(1)},
      {"PALLETIZA_AUTOMATICO_RECEPCAO", Value(0)},
      {"UTILIZA_DATA_ABATE_RECEPCAO", Value(0)},
      {"UTILIZA_DATA_VALIDADE_RECEPCAO", Value(0)},
      {"UTILIZA_NUMERO_LOTE_RECEPCAO", Value(0)},
      {"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(0)},
      {"OBRIGA_DATA_VALIDADE_RECEPCAO", Value(0)},
      {"SOLICITA_SIF_COMPRA_PRODUTOS", Value(0)},
      {"OBRIGA_SIF_COMPRA_PRODUTOS", Value(0)},
      {"UTILIZA_LEITURA_ETQ_FORNECEDOR", Value(0)},
      {"FORMA_DEVOLUCAO_PALLET", Value(0)},
      {"MONTAR_PALLET_DEVOLUCAO", Value(0)},
      {"SOLICITA_PECUARISTA_RECEPCAO", Value(0)},
      {"CONFIRMAR_PESO_TRANSFERENCIA", Value(0)},
      {"OBRIG_INF_TRANSP_RECEPCAO", Value(0)},
      {"UTILIZA_ALMOX_PADRAO_RECEPCAO", Value(0)},
      {"VALIDA_DOC_REC_TRANSF_PRODUTO", Value(0)},
      {"UTILIZA_TRANSF_PROD_RASTREADO", Value(0)},
      {"OBRIGA_DATA_ABATE_RECEPCAO", Value(0)},
      {"OBRIGA_DATA_PRODUCAO_RECEPCAO", Value(0)},
      {"OBRIGA_QTDE_PECAS_RECEPCAO", Value(0)},
      {"UTILIZA_QTDE_PECAS_RECEPCAO", Value(0)},
      {"UTILIZA_CONTROLE_VIDA_RECEP", Value(0)},
      {"PERMIT_LIBERAR_OR_SEM_CHAVE_NF", Value(0)},
      {"PERMITE_REC_PROD_PESO_PADRAO", Value(0)},
      {"ATIVA_BLOQUEIO_DEVOLUCAO", Value(0)},
      {"EXIBIR_ICMS_ANTECIPADO_DANFE", Value(1)},
      {"GERAR_TITULO_RECEBER_SEPARADO", Value(0)},
      {"INCLUI_ICMS_ANTECIPADO_RECEBER", Value(1)},
      {"INFORMAR_NUMERO_SIF", Value(0)},
      {"IMP_DT_PROD_VAL_TP_CONSERVACAO", Value(0)},
      {"UTILIZA_SELO_FISCAL", Value(0)},
      {"DISTRIBUICAO_MARCHANT", Value("D")},
      {"SERIE", Value("1")},
      {"IMPRIME_TIPO_NOTA", Value(0)},
      {"IMPORTA_PESOS_PEDIDO", Value(0)},
      {"IMPRIME_IPI_NOTA", Value(0)},
      {"DEVOLUCAO_MERCADORIA", Value("P")},
      {"EXIBIR_PEDIDO_NOTA_AVULSA", Value("0")},
      {"UTILIZA_FRETE_PEDIDO", Value(0)},
      {"ATUALIZA_TOTAIS_NOTA_FISCAL", Value(0)},
      {"CONTROLA_NUMERACAO_NOTA", Value(0)},
      {"ESPECIE", Value("NF")},
      {"ESPECIE_MATERIA_PRIMA", Value("NF")},
      {"SERIE_MATERIA_PRIMA", Value("1")},
      {"ESPECIE_DEVOLUCAO_ENTRADA", Value("NF")},
      {"SERIE_DEVOLUCAO_ENTRADA", Value("1")},
      {"ESPECIE_DEVOLUCAO_SAIDA", Value("NF")},
      {"SERIE_DEVOLUCAO_SAIDA", Value("1")},
      {"VALOR_PAUTA_FIS", Value(0)},
      {"UTILIZA_PESO_BRUTO", Value(0)},
      {"FECHAMENTO_FRETE_FATURAMENTO", Value(0)},
      {"TRAVAR_FAT_VALOR_DIVERGENTE", Value(0)},
      {"ATUALIZA_CUSTO_PEDIDO_FATURADO", Value(0)},
      {"UTILIZA_NFE", Value(1)},
      {"IDENTIFICACAO_AMBIENTE_NFE", Value(1)},
      {"FORMATO_IMPRESSAO_DANFE", Value(1)},
      {"FRETE_PADRAO", Value("C")},
      {"VALIDAR_TIPO_FRETE_ROMANEIO", Value(0)},
      {"CALCULA_FRETE_AUTOMATICO", Value(0)},
      {"TIPO_EMISSOR", Value(1)},
      {"IMPRIME_ICMS_FRETE_NOTA", Value(0)},
      {"IMPRIME_DANFE_CONFERENCIA", Value(1)},
      {"CASA_DECIMAL_PESO_NFE", Value(2)},
      {"IMPRIME_NOTA_AVULSA_PAPEL", Value(0)},
      {"ESPECIE_DEV_MATERIA_PRIMA", Value("NF")},
      {"SERIE_DEV_MATERIA_PRIMA", Value("1")},
      {"UTILIZA_PAUTA_TRANSFERENCIA", Value(0)},
      {"GERA_ESTOQUE_IMPORTACAO_NOTA", Value(0)},
      {"VENCIMENTO_TITULO_DATA_ENTREGA", Value(0)},
      {"UTILIZA_FATURAMENTO_COTA", Value(0)},
      {"IMP_RASTREAB_COMPROV_ENTREGA", Value(0)},
      {"NFE_TARJA_CANCELADA", Value(0)},
      {"IMPRIME_CANHOTO_PENDENTE_FAT", Value(0)},
      {"CANHOTO_PENDENTE_DIAS", Value(0)},
      {"PESQUISA_AUTOMATICA_ROMANEIO", Value(1)},
      {"IMPRIME_DOCUMENTO_PDF", Value(0)},
      {"INCLUIR_LINHA_DIGITAVEL_DANFE", Value(0)},
      {"RETENCAO_ICMS_FRETE", Value(0)},
      {"IMPRIME_RECIBO_PGTO_ENTREGA", Value(1)},
      {"INF_NUMERO_LOTE_PRODUTO", Value(0)},
      {"ATRIBUIR_MOD_FRETE", Value(0)},
      {"NAO_ENVIAR_TRANSP_OP_INTERMUN", Value(0)},
      {"NAO_IMPRIMIR_INF_COMP_IMPOSTOS", Value(0)},
      {"NAO_UTILIZA_CONTA_ESPECPADRAO", Value(0)},
      {"DATA_EMISSAO_IMPOSTOS", Value("F")},
      {"COTA_FATURAMENTO_ATE", Value(0)},
      {"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("1")},
      {"SERIE_NFE_SAI_PRODUTOR_RURAL", Value("1")},
      {"ESPECIE_NFE_ENT_PRODUTOR_RURAL", Value("NF")},
      {"ESPECIE_NFE_SAI_PRODUTOR_RURAL", Value("NF")},
      {"REALIZA_RECEPCAO_AUTO", Value(0)},
      {"ATIVAR_CONTROLE_DT_FATURAMENTO", Value(0)},
      {"HORA_SAIDA_FATURAMENTO", Value(0)},
      {"PREENCHER_CEP_AUTOMATICAMENTE", Value(0)},
      {"CONSISTE_EXPED_PESO_LIQUIDO", Value(0)},
      {"GERAR_CONTRIBUICAO_FUNDEINFRA", Value(0)},
      {"RECOLHIMENTO_FUNDEINFRA", Value("A")},
      {"PERMITE_CONTIGENCIA_FSDA", Value(1)},
      {"DESCONSIDERA_FRETE_BASE_IPI", Value(0)},
      {"ESPECIE_NOTA_FRETE", Value("CTRC")},
      {"SERIE_NOTA_FRETE", Value("U")},
      {"FRETE_RPA", Value(0)},
      {"CREDITA_ICMS_FRETE", Value(1)},
      {"GERAR_RECEBER_FRETE_TERCEIRO", Value(0)},
      {"PESO_BRUTO_NOTA_FRETE", Value(0)},
      {"ICMS_PAGO_TOMADOR", Value(0)},
      {"CONTROLA_CTRC_EMPRESA", Value(1)},
      {"UTILIZA_CTE", Value(0)},
      {"IDENTIFICACAO_AMBIENTE_CTE", Value(2)},
      {"IMPRIME_DACTE_CONFERENCIA", Value(0)},
      {"SERIE_CTE", Value("0")},
      {"VALIDA_CANHOTO_FRETE", Value(0)},
      {"OBRIGATORIO_MOTORISTA_CTE", Value(0)},
      {"OBRIGATORIO_VEICULO_CTE", Value(0)},
      {"TAXA_ENTREGA_SETOR", Value(0)},
      {"ABATIMENTO_TITULO_DEVOLUCAO", Value(0)},
      {"INCLUIR_NOTA_DEV_REG_ENTRADA", Value(0)},
      {"INCLUIR_FRETES", Value(1)},
      {"RASTREABILIDADE_REFATURAMENTO", Value(0)},
      {"PERMITE_NFE_NAO_AUTORIZADA_DEV", Value(0)},
      {"GERA_DESC_TIT_ACORDO_COMERCIAL", Value(0)},
      {"EXPEDIR_COM_UMA_DEV_PENDENTE", Value(0)},
      {"LIMITE_QUEBRA_PESO", Value(0)},
      {"ADD_BO_INFORM_ADICIONAIS_NFE", Value(0)},
      {"ROTEIRIZAR_PEDIDOS", Value("F")},
      {"ROTEIRIZAR_PEDIDOS_FILTRO", Value("F")},
      {"LAYOUT_EXPORTACAO_DADOS", Value(1)},
      {"UTILIZA_MONITORAMENTO_VIAGEM", Value(0)},
      {"TIPO_MONITORAMENTO", Value("DRI")},
      {"LAYOUT_INTEGRACAO", Value("R")},
      {"INTEGRA_SAFE_TRACE", Value(0)},
      {"ATUALIZA_STATUS_PEDIDO_JCOM", Value(0)},
      {"AGRUPA_PEDIDOS", Value(1)},
      {"INTEGRACAO_CLIENTE_JCOM", Value("0")},
      {"ATIVAR_INTEGRACAO_MULTI_CTE", Value(0)},
      {"ATUALIZAR_COORDENADAS_CLIENTE", Value(0)},
      {"PROCESSA_BLOQUEIO_AUTOMATICO", Value(0)},
      {"PROCESSA_AUTO_DESBLOQUEIO", Value(0)},
      {"BLOQUEIO_CLIENTE_ALTERA", Value(0)},
      {"DESBLOQUEIO_REDE", Value(0)},
      {"VALIDAR_EXISTENCIA_TITULOS_VEN", Value(0)},
      {"BLOQUEIO_REDE", Value(0)},
      {"NOTIFICAR_TITULO_VENCENDO", Value(0)},
      {"ALTERAR_SITUACAO_BLOQUEIO_AUT", Value(0)},
      {"ALTERAR_SITUACAO_BLOQUEIO_INA", Value(0)},
      {"ALTERAR_SITUACAO_DESBLOQUEIO", Value(0)},
      {"PROCESSA_BLOQUEIO_INATIVIDADE", Value(0)},
      {"ATIVAR_CONTROLE_ANALI_CREDITO", Value(0)},
      {"PROCESSA_MAIOR_ACUMULO", Value(0)},
      {"ALCADA_APROVAR_AVFINANCEIRA", Value(0)},
      {"APROVAR_DESBLOQ_INADIMPLENTE", Value(0)},
      {"APROVAR_DESBLOQUEIO_INATIVOS", Value(0)},
      {"PROCESSA_MAIOR_EXPOSICAO", Value(0)},
      {"VISUALIZAR_TIPO_AGENTE", Value(0)},
      {"BLOQUEIO_CLIENTE_NOVO", Value(0)},
      {"VERIFICA_ESTOQUE", Value(0)},
      {"DESCONTO_FRETE_ITEM", Value(0)},
      {"VALIDAR_PRODUCAO_EXPEDICAO", Value(1)},
      {"UTILIZA_CALCULO_ICMS_FRETE", Value(0)},
      {"HORA_NOTIFICACAO_LEMBRETE_TIT", Value(0.25)},
      {"HR_EXECUCAO_JOB_CANCEL_PEDIDO", Value(0.25)},
  };
  // Every call returns the same static vector, so callers may keep the reference.
  return defaults;
}

// The current DANFE additional-data text: the placeholders in angle brackets stay literal and the
// lines are separated by CRLF. It is stored in DADOS_ADICIONAIS_DANFE of every row and is also the
// last value in the PARAMETRO_LOG history.
constexpr std::string_view kDanfeTemplate =
    "Pedido: <numero_pedido> - Pedido do cliente: <numero_pedido_cliente>\r\n"
    "Vendedor: <nome_vendedor> - Romaneio: <numero_romaneio>\r\n"
    "Vencimentos: <data_vencimento> - Valores: <valor_parcelas>\r\n"
    "<inicio_trecho_consumidor_final> Tributos aproximados: <valor_aproximado_tributos> "
    "<final_trecho_consumidor_final>";
// The middle step of the DANFE history: the log changes kDanfeOldest into this text, and this text
// into kDanfeTemplate.
constexpr std::string_view kDanfeOlder =
    "Pedido: <numero_pedido>\r\nVencimentos: <data_vencimento> - Valores: <valor_parcelas>";
// The first logged value of the history; its own log row has an empty previous value.
constexpr std::string_view kDanfeOldest = "Pedido: <numero_pedido>";

// The automatic processes of the jobs, company-wide ones first (in the order their job numbers
// are given), then the per-company largest exposure.
struct Process {
  // The 0/1 column that on() checks to decide whether a company takes part in the process.
  std::string_view switchColumn;
  // The column that receives the process's shared hour in every member row, overwriting any
  // default, such as the 0.25 of HR_EXECUCAO_JOB_CANCEL_PEDIDO.
  std::string_view hourColumn;
  std::string_view jobColumn;  // empty: the reminder's fixed job
  std::string_view call;       // what a company-wrapped body calls; empty: fixed body
  std::string_view fixedBody;
  // A fraction of a day. It is used for the job's LAST_DATE, its NEXT_DATE and its INTERVAL text,
  // and it is copied into hourColumn.
  double hour;
};

// Written verbatim, padding included, as the WHAT of the single reminder job; it has no company
// wrapper.
constexpr std::string_view kReminderBody =
    " begin      KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;      "
    "       ";
// The cancel process has an empty call, so its job runs this body as is, whichever company created
// it.
constexpr std::string_view kCancelBody =
    " begin      KORVA_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES;     COMMIT;        end;        "
    "     ";
// Every company's largest-exposure job gets this same text; no company wrapper is added, so the
// jobs differ only in number.
constexpr std::string_view kExposureBody =
    " begin        korva_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, SYSDATE-1);    "
    "COMMIT;  end;      ";
// The routine name stored in ROTINA_BLOQUEIO_INADIMPLENCIA. The delinquency process in
// companyWideProcesses calls the same procedure inside its company wrapper.
constexpr std::string_view kDefaultDelinquencyRoutine =
    "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA";
// The reminder job's number lies outside the sequence that nextJob hands out from 1. That sequence
// reaches at most 5 company-wide jobs plus one exposure job for each of codes 1 and 7, so it stays
// far below this number.
constexpr std::int64_t kReminderJob = 200001;

// The array order fixes the job numbers. With company 1 alone, every process is on: cancel gets
// job 1 at hour(6), punctuality 2 at hour(4), inactivity 3 at hour(3), delinquency 4 at hour(2)
// and accumulation 5 at hour(1). The exposure job then gets 6.
const std::array<Process, 5>& companyWideProcesses() {
  static const std::array<Process, 5> processes = {{
      {"CANCELAR_AUT_PEDIDOS", "HR_EXECUCAO_JOB_CANCEL_PEDIDO", "NUMERO_JOB_CANCEL_PEDIDO", "",
       kCancelBody, hour(6)},
      {"ATIVA_POLITICA_PONTUALIDADE", "HR_EXECUCAO_JOB_PONTUALIDADE", "NUMERO_JOB_PONTUALIDADE",
       "    korva_fin.pkg_historico_pontual_cliente.gerar_pontualidade_cliente; ", "", hour(4)},
      {"PROCESSA_BLOQUEIO_INATIVIDADE", "HORA_BLOQUEIO_INATIVIDADE", "NUMERO_JOB_INATIVIDADE",
       "    korva_fin.pkg_cliente.bloqueio_inatividade; ", "", hour(3)},
      {"PROCESSA_BLOQUEIO_AUTOMATICO", "HORA_BLOQUEIO_INADIMPLENCIA", "NUMERO_JOB_INADIMPLENCIA",
       "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA;", "", hour(2)},
      {"PROCESSA_MAIOR_ACUMULO", "HR_EXECUCAO_MAIOR_ACUMULO", "NUMERO_JOB_MAIOR_ACUMULO",
       "    KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(0, SYSDATE-1, "
       "SYSDATE-1); ",
       "", hour(1)},
  }};
  // The same static array is returned every time; writeParameters walks it in this order.
  return processes;
}

// 7.5/24 is 07:30 and 1.5/24 is 01:30, written directly as fractions of a day, unlike the hour(n)
// calls above.
constexpr double kReminderHour = 7.5 / 24;
constexpr double kExposureHour = 1.5 / 24;

// Builds the anonymous block that sets the creating company and then runs the call, which carries
// its own trailing semicolon. For company 2 and the inactivity call, the block holds
// "korva.pkg_korva.Set_Empresa(2 ) ;" followed by the call and COMMIT. The spacing is part of the
// stored text.
std::string companyWrapped(int company, std::string_view call) {
  return " begin      korva.pkg_korva.Set_Empresa(" + std::to_string(company) + " ) ;  " +
         std::string(call) + "    COMMIT;       " + " end;             ";
}

// The job interval as the save writes it: the hour in the number's text form, decimal point.
std::string intervalText(double fraction) {
  // The interval embeds the fraction's text form. If that form uses a decimal comma, as in
  // "0,0625" for kExposureHour, the replace below turns it into "0.0625". The result is then
  // "trunc(SYSDATE) + 1 +  0.0625", keeping the two spaces.
  std::string number = Value(fraction).asText();
  std::replace(number.begin(), number.end(), ',', '.');
  return "trunc(SYSDATE) + 1 +  " + number;
}

// Only a present, numeric value whose integer is exactly 1 counts as on. A missing column, a text
// value such as "1", or a number such as 2 all count as off.
bool on(const Row& row, std::string_view column) {
  auto it = row.find(column);
  return it != row.end() && it->second.isNumber() && it->second.asInteger() == 1;
}

// Which companies switch which features on. Company 1 shows almost everything; the others
// vary so that every combination of the jobs of the automatic processes occurs.
struct Features {
  // These seven decide which rows switch on a scheduled process, and so which DBA_JOBS rows exist
  // and which job numbers they share.
  bool reminder, cancel, punctuality, inactivity, delinquency, accumulation, exposure;
  // These only shape columns of the parameter row, or the child rows written in
  // writeSequencedRows.
  bool deliveryDates, orderHours, creditAnalysis, multiCte, fundeinfra, cte, returnBlocking;
};

// The result depends only on the code, the city's UF and the company count. writeParameters and
// writeSequencedRows therefore compute the same features for a company without sharing state. For
// example, code 4 has reminder (4 % 6 == 4), delinquency (4 % 3 == 1) and accumulation on, and
// cancel off. Code 5 has cancel on (5 % 4 == 1). Code 10 has reminder on again.
Features featuresOf(const Company& c, int companies) {
  const int code = c.code;
  Features f{};
  // Codes 1, 2, 4, 10, 16 and so on.
  f.reminder = code <= 2 || code % 6 == 4;
  f.cancel = code % 4 == 1;
  f.punctuality = code == 1;
  f.inactivity = code <= 2;
  // Codes 1, 4, 7, 10 and so on; code 7 has delinquency on even when it has no exposure.
  f.delinquency = code % 3 == 1;
  f.accumulation = code == 1 || code == 4;
  // Code 7 gets its own exposure job only when more than six companies exist; otherwise only code
  // 1 can have one.
  f.exposure = code == 1 || (companies > 6 && code == 7);
  f.deliveryDates = code % 2 == 1;
  f.orderHours = code == 1;
  f.creditAnalysis = code == 1;
  f.multiCte = code == 1;
  // Only companies whose city is in GO switch FUNDEINFRA on; the other FUNDEINFRA columns are
  // filled in further down whatever the state.
  f.fundeinfra = c.city.uf == "GO";
  f.cte = code % 2 == 1;
  f.returnBlocking = code == 1;
  return f;
}

// The random draws happen in a fixed order: the trade limit, two carriers, two chances, three
// suppliers, then two agents. Adding or moving a draw changes every later value for that company,
// though not for other companies, since each company has its own stream.
Row parameterRow(const Context& ctx, const Company& c, Random& random) {
  Row row;
  // The defaults go in first with emplace, so that set() below can overwrite them. Columns that
  // set() adds and that have no default only exist in the rows that set them.
  for (const auto& [column, value] : newRecordDefaults()) row.emplace(column, value);
  // insert_or_assign replaces a default or adds a new column. The later of two sets to the same
  // column wins.
  auto set = [&](std::string_view column, Value value) {
    row.insert_or_assign(std::string(column), std::move(value));
  };
  const int code = c.code;
  const int head = c.head;
  // The features are computed against the full company list, including companies without
  // parameters, the same way writeSequencedRows computes them.
  const Features f = featuresOf(c, static_cast<int>(ctx.companies.size()));
  // Each call draws a new index from 0 to size - 1, so the two carrier columns below may get
  // different carriers.
  auto carrier = [&] {
    return Value(ctx.activeCarriers[random.between(
        0, static_cast<std::int64_t>(ctx.activeCarriers.size()) - 1)]);
  };
  // Used for three freight columns, each with its own draw.
  auto supplier = [&] {
    return Value(ctx.activeSuppliers[random.between(
        0, static_cast<std::int64_t>(ctx.activeSuppliers.size()) - 1)]);
  };
  // Used for CODIGO_AGENTE_RECEBER_FRETE and CODIGO_REPRESENTANTE, each with its own draw.
  auto agent = [&] {
    return Value(ctx.activeAgents[random.between(
        0, static_cast<std::int64_t>(ctx.activeAgents.size()) - 1)]);
  };

  set("CODIGO_EMPRESA", code);

  // General settings.
  set("PERCENTUAL_LIMITE_TROCA", Value(random.between(0, 10) / 2.0));
  set("SEQUENCIAL_TRANSPORTADORA", carrier());
  set("CATEGORIA_TRANSFERENCIA", 3);  // "Transferência entre Filiais", operation 'R'
  set("TRANSPORTADORA_TRANSFERENCIA", carrier());
  set("CATEGORIA_ENTRADA", 7);
  set("ALMOXARIFADO_PADRAO", warehouseCode(code, 1));
  set("TABELA_PRECO_ESTOQUE", priceTableKey(code, 1));
  set("PEDIDO_TROCA_ROMANEIO", Value::fromBool(random.chance(50)));
  set("UTILIZA_PESO_MINIMO", Value::fromBool(random.chance(30)));
  set("EXIBE_OBS_DO_CLIENTE_PEDIDO", 1);
  set("LIMITA_DATA_ROMANEIO", Value::fromBool(code % 2 == 0));
  set("DIAS_DATA_ROMANEIO", code % 2 == 0 ? Value(3) : Value());
  set("ATIVA_CONTROLE_LOG_ETIQUETA", Value::fromBool(code == 1));

  // Orders.
  set("DIAS_MAXIMO_ENTREGA", 30);
  set("CODIGO_INDICE_TAXA_CUSTO", 5);
  set("CONSULTA_SINTEGRA", 1);
  set("VALIDAR_DATA_ENTREGA_PEDIDO", Value::fromBool(f.deliveryDates));
  set("BUSCA_ESPECIE_COBRANCA_VENDA", Value::fromBool(code % 3 == 0));
  // The default collection type is only given to codes that are multiples of 3, where
  // BUSCA_ESPECIE_COBRANCA_VENDA is on. Other rows lack the column and write it empty.
  if (code % 3 == 0) set("ID_ESPECIE_COBRANCA_PADRAO", 1);
  set("ATIVA_HORARIO_PEDIDOS", Value::fromBool(f.orderHours));
  // The order window exists only where ATIVA_HORARIO_PEDIDOS is on, that is for company 1;
  // elsewhere HORA_INICIAL and HORA_FINAL stay absent.
  if (f.orderHours) {
    set("HORA_INICIAL", Value(hour(7)));
    set("HORA_FINAL", Value(hour(18)));
  }
  set("ID_API_INTEGRACAO_SMS", 1);
  set("ID_AUTO_TEXTO_SMS", 7);
  set("ID_API_INTEGRACAO_LINK_CURTO", 2);
  set("LINK_BASE_CAMPANHA_VENDA", text("https://campanhas.exemplo.com.br/c/"));
  set("ID_AUTO_TEXTO_EMAIL_CAMPANHA", 8);
  // Only odd codes get the price-release text.
  if (code % 2 == 1) set("ID_AUTO_TEXTO_LIBERACAO_PRECO", 9);
  set("CANCELAR_AUT_PEDIDOS", Value::fromBool(f.cancel));
  // DIAS_CANCELAMENTO_PEDIDO has a default, so companies with automatic cancel off keep 0 rather
  // than an empty value.
  if (f.cancel) set("DIAS_CANCELAMENTO_PEDIDO", 5);
  set("CONTA_CORRENTE_FLEX_UTILIZA", Value::fromBool(code == 1));
  // The flex account for company 1 starts 90 days before the demo's today.
  if (code == 1) set("CONTA_CORRENTE_FLEX_INICIO", DateTime(ctx.today.days - 90));

  // Dispatch.
  set("TIPO_EXPEDICAO", text(code % 2 ? "B" : "L"));
  set("UTILIZA_ETIQUETA_RAST", Value::fromBool(code % 2 == 1));
  set("PESO_MINIMO_BALANCAO", 50);
  set("PESO_MAXIMO_BALANCAO", 32000);
  set("TARA_MINIMA_BALANCAO", 4500);
  set("TARA_MAXIMA_BALANCAO", 18000);
  set("PESO_MEDIO_GANCHO", Value(1.2));
  set("PESO_MEDIO_PALLET", Value(25.5));
  set("ID_AUTO_TEXTO_TARA_LOGISTICA", 4);
  set("ID_AUTO_TEXTO_EXPED_LOGISTICA", 5);
  set("EMAIL_DEST_TARA_LOGISTICA", text("logistica.emp" + std::to_string(code) + "@korva.com.br"));
  set("EMAIL_DEST_EXPED_LOGISTICA", text("expedicao.emp" + std::to_string(code) + "@korva.com.br"));
  set("PERCENTUAL_TOLERANCIA_TARA", Value(2.0));
  set("PERCENTUAL_TOLERANCIA_CARGA", Value(5.0));
  set("IMPRIME_ETQ_CLIENTE_EXPEDICAO", text(code % 3 == 1 ? "P" : "N"));
  set("LAYOUT_ETQ_CLIENTE_EXPEDICAO", 4);
  set("UTILIZA_LAYOUT_CARNE_OSSO_EXP", Value::fromBool(code == 1));
  set("LAYOUT_CLIENTE_CARNE_OSSO", 8);
  set("ID_LAYOUT_ETQ_CARRINHO", 5);
  set("ID_LAYOUT_ETQ_CLIENTE", 5);
  set("UTILIZA_ETIQUETA_VEICULO", Value::fromBool(code == 1));
  // Like the other code == 1 pairs below, the detail column is set only where its switch, set on
  // the line before, is on.
  if (code == 1) set("ID_LAYOUT_ETQ_CAMINHAO", 6);
  set("UTILIZA_AREA_SEPARACAO", Value::fromBool(code == 1));
  if (code == 1) set("ID_CAMARA_SEPARACAO", 1);
  set("TIPO_TAMANHO_CARRINHO", Value::fromBool(code == 1));
  if (code == 1) set("QUANTIDADE_ITENS_CARRINHO", 12);
  set("UTILIZA_REMESSA_ARMAZENAGEM", Value::fromBool(code % 3 == 0));
  set("TIPO_MOV_ARMAZENAGEM", 9);
  set("TIPO_MOV_DEV_ARMAZEM", 10);
  // The storage directory follows UTILIZA_REMESSA_ARMAZENAGEM: codes 3, 6, 9 and so on. The two
  // movement types are set for every company.
  if (code % 3 == 0) {
    set("DIRETORIO_ARQUIVO_ARMAZENAGEM", text("/srv/korva/armazenagem/emp" + std::to_string(code)));
  }
  set("CONFIRMA_PESO_EXPEDICAO_TENDAL", Value::fromBool(code == 1));
  set("PERMISSAO_ESTACAO_EXPEDICAO", Value::fromBool(code == 1));
  set("DIAS_ALERTA_PEPS", 5);
  set("DIAS_BLOQUEIO_PEPS", 10);
  set("EXPEDICAO_MANUAL_SIMPLIFICADA", 0);

  // Receiving.
  set("ID_LAYOUT_TESTEIRA_RECEPCAO", 2);
  set("ID_LAYOUT_TENDAL_RECEPCAO", 3);
  set("ID_LAYOUT_ETIQUETA_LOTE_RECEP", 7);
  set("ALMOXARIFADO_DEVOLUCAO", warehouseCode(code, 2));
  set("UTILIZA_ALMOX_PADRAO_RECEPCAO", Value::fromBool(code % 2 == 1));
  // Odd codes receive into the same warehouse, index 1, that ALMOXARIFADO_PADRAO uses.
  if (code % 2 == 1) set("ALMOXARIFADO_PADRAO_RECEPCAO", warehouseCode(code, 1));
  set("PALLETIZA_AUTOMATICO_RECEPCAO", Value::fromBool(code == 1));
  if (code == 1) set("ID_PALLET_RECEPCAO_PRODUTO", 1);
  set("UTILIZA_DATA_VALIDADE_RECEPCAO", 1);
  set("OBRIGA_DATA_VALIDADE_RECEPCAO", Value::fromBool(code == 1));
  set("UTILIZA_NUMERO_LOTE_RECEPCAO", 1);
  set("SOLICITA_SIF_COMPRA_PRODUTOS", 1);
  set("UTILIZA_CONTROLE_VIDA_RECEP", Value::fromBool(code == 1));
  set("FORMA_DEVOLUCAO_PALLET", Value::fromBool(code == 1));
  set("ATIVA_BLOQUEIO_DEVOLUCAO", Value::fromBool(f.returnBlocking));
  // Only company 1 blocks returns, and only its row gets the sector, the reason and OBSERVACAO.
  if (f.returnBlocking) {
    set("ID_SETOR_INDUSTRIA", 1);
    set("ID_MOTIVO_BLOQUEIO", 1);
    set("OBSERVACAO", text("Bloqueado automaticamente na Devolução para análise da Qualidade"));
  }

  // ICMS: the guide is paid to the state treasury; the unified chart of accounts is in use, so
  // the commitment's account decides the cost object.
  set("FORNECEDOR_ICMS", Value(ctx.taxAuthoritySupplier));
  set("EMPENHO_ICMS", 1);
  set("OBJETO_CUSTO_ICMS", 11);
  set("ESPECIE_TITULO_ICMS", 4);
  set("EMPRESA_LOCAL_ICMSST_ANT", head);
  set("CONTA_CONTABIL_ICMSST_ANT", accountKey(head, accountEntryIndex(kIcmsStAntecipado)));
  set("OBJETO_CUSTO_ICMSST_ANT", 11);
  set("ESPECIE_TITULO_ICMSST_ANT", 5);
  set("CODIGO_FORNECEDOR_ICMSST_ANT", Value(ctx.taxAuthoritySupplier));
  set("GERAR_TITULO_RECEBER_SEPARADO", Value::fromBool(code == 1));
  // The due day is only set where separate receivables are generated.
  if (code == 1) set("DIA_VENCIMENTO_TITULO", 10);

  // Sanitary inspection certificate.
  set("SERIE_CERTIFICADO", text("A"));
  set("GRAUS_CERTIFICADO", text("0 a 4"));
  set("VIAS_CERTIFICADO", 3);
  set("INFORMAR_NUMERO_SIF", 1);

  // Invoicing.
  set("CODIGO_BAIXA_CANCELAMENTO_NOTA", 1);
  set("CODIGO_INSTRUCAO_CANCELAMENTO", 1);
  set("TIPO_MOV_ESTOQUE_CANCELAMENTO", 8);
  set("EXIGE_RECEPCAO_CANCELAMENTO", Value::fromBool(code % 2 == 1));
  set("REALIZA_RECEPCAO_AUTO", Value::fromBool(code % 2 == 0));
  // Even codes receive automatically and get a destination, while odd codes have
  // EXIGE_RECEPCAO_CANCELAMENTO on, so each company has exactly one of the two on.
  if (code % 2 == 0) set("ID_DESTINO_RECEPCAO", 1);
  set("SERIE_NFE_ENT_PRODUTOR_RURAL", text("920"));
  set("SERIE_NFE_SAI_PRODUTOR_RURAL", text("921"));
  set("ESPECIE_NFSE", text("NFS"));
  set("SERIE_NFSE", text("1"));
  set("ID_AUTO_TEXTO_EXPED_FAT_EMAIL", 10);
  set("GERA_ESTOQUE_IMPORTACAO_NOTA", Value::fromBool(code == 1));
  set("ALMOXARIFADO_ESTOQUE_NOTA", warehouseCode(code, 3));
  set("TIPO_MOVIMENTACAO_IMPORTACAO", 7);
  set("DADOS_ADICIONAIS_DANFE", text(kDanfeTemplate));
  set("PASTA_DESTINO_NFE", text("/srv/korva/nfe/emp" + std::to_string(code)));
  set("VERSAO_XML_NFE", text("4.00"));
  set("VERSAO_PROCESSO_EMISSAO_NFE", text("KORVA-NFE 4.0"));
  set("IP_NFE", text("10.0." + std::to_string(code % 250) + ".20"));
  set("PORTA_NFE", text("8443"));
  set("IDENTIFICACAO_AMBIENTE_NFE", code == 1 ? 1 : 2);
  set("TIPO_EMISSOR", code % 2 == 1 ? 1 : 2);
  set("ID_DOCUMENTO_TERMO_COMPROMISSO", 1);
  set("ESPECIE_TITULO_MEIA_NOTA", 1);
  set("ESPECIE_COBRANCA_MEIA_NOTA", 1);
  set("HORA_INICIO_FATURAMENTO", Value(hour(5)));
  set("TIPO_CARGA", 3);
  set("SEQ_PRODUTO_PREDOMINANTE", 1);
  set("OBSERVACAO_NOTA_PAUTA", text("Produto faturado pela pauta fiscal."));
  set("OBSERVACAO_CORPO_NOTA", text("Mantenha refrigerado entre 0 e 4 graus."));
  set("FRETE_PADRAO", text("0"));
  set("FECHAMENTO_FRETE_FATURAMENTO", Value::fromBool(code == 1));
  set("RETENCAO_ICMS_FRETE", Value::fromBool(code == 1));
  // Company 1 alone calculates freight automatically and withholds freight ICMS at 12.0 with its
  // own CFOP.
  if (code == 1) {
    set("CALCULA_FRETE_AUTOMATICO", 1);
    set("RETENCAO_ICMS_FRETE_ALIQUOTA", Value(12.0));
    set("RETENCAO_ICMS_FRETE_CFOP", 7);
  }
  set("GERAR_CONTRIBUICAO_FUNDEINFRA", Value::fromBool(f.fundeinfra));
  set("PREFIXO_DOCUMENTO_FUNDEINFRA", text("FUNDEINFRA / "));
  set("DIAS_VENCIMENTO_FUNDEINFRA", 20);
  set("VENCIMENTO_PROX_MES_FUNDEINFRA", 1);
  // The company, type, supplier, account and cost object of FUNDEINFRA are set only for GO
  // companies. The supplier is the GO tax authority, unlike FORNECEDOR_ICMS.
  if (f.fundeinfra) {
    set("EMPRESA_LOCAL_FUNDEINFRA", head);
    set("ESPECIE_FUNDEINFRA", 6);
    set("FORNECEDOR_FUNDEINFRA", Value(ctx.goTaxAuthoritySupplier));
    set("CONTA_CONTABIL_FUNDEINFRA", accountNumber(accountEntryIndex(kFundeinfraARecolher)));
    set("OBJETO_CUSTO_FUNDEINFRA", 11);
    set("TIPO_IMPOSTO_FUNDEINFRA", 3);
  }

  // Freight.
  set("CFOP_FRETE_DE", 7);
  set("CFOP_FRETE_FE", 8);
  set("CFOP_NOTA_FRETE_DE", 2);
  set("CFOP_NOTA_FRETE_FE", 3);
  set("CATEGORIA_FRETE_VENDA", 3);
  set("CATEGORIA_FRETE_TRANSFERENCIA", 4);
  set("CATEGORIA_FRETE_SAIDA", 1);
  set("OBSERVACAO_NOTA_FRETE", text("Frete referente às notas do romaneio."));
  set("EMPENHO_FRETE", 2);
  set("FORNECEDOR_FRETE", supplier());
  set("FORNECEDOR_TITULO_FRETE", supplier());
  set("FORNECEDOR_IMPORT_FRETE", supplier());
  set("CODIGO_EMPRESA_LOCAL_RECEBER", head);
  set("CODIGO_INDICE_TITULO_FRETE", 1);
  set("EMPENHO_RECEBER_DE_FRETE", 5);
  set("EMPENHO_RECEBER_FE_FRETE", 6);
  set("OBJETO_CUSTO_RECEBER_FRETE", 5);
  set("ESPECIE_COBRANCA_FRETE", 1);
  set("CODIGO_AGENTE_RECEBER_FRETE", agent());
  set("SEQUENCIAL_ESPECIE_TIT_FRETE", 7);
  set("OBSERVACAO_CTRC", text("Conhecimento emitido conforme contrato de transporte."));
  set("UTILIZA_CTE", Value::fromBool(f.cte));
  // Odd codes issue CT-e. Here SERIE_CTE changes from the default "0" to "1"; even codes keep "0".
  if (f.cte) {
    set("VERSAO_LAYOUT_CTE", text("4.00"));
    set("VERSAO_PROCESSO_CTE", text("KORVA-CTE 4.0"));
    set("MODELO_CTE", text("57"));
    set("SERIE_CTE", text("1"));
    set("IMPRIME_DACTE_CONFERENCIA", 1);
  }
  // The issuer entity is the first CT-e carrier entity. When that list is empty the column is left
  // out and written empty.
  if (!ctx.cteCarrierEntities.empty()) set("EMITENTE_ID_ENTIDADE", ctx.cteCarrierEntities.front());
  set("CODIGO_INSTRUCAO_COBRANCA", 5);
  set("ID_CATEGORIA_VIAGEM", 1);
  set("SEQUENCIAL_TIPO_DESPESA", 4);
  set("SEQUENCIAL_TIPO_DESPESA_DESCAR", 2);
  set("TAXA_ENTREGA_SETOR", Value::fromBool(code == 1));
  // The delivery-fee expense exists only where TAXA_ENTREGA_SETOR is on.
  if (code == 1) set("DESPESA_TAXA_ENTREGA", 3);
  set("ID_AUTO_TEXTO_LOGISTICA", 6);
  set("VALIDA_CANHOTO_FRETE", Value::fromBool(code % 2 == 1));

  // Returns of outgoing invoices.
  set("ABATIMENTO_TITULO_DEVOLUCAO", 1);
  set("CODIGO_BAIXA_DEVOLUCAO", 2);
  set("INSTRUCAO_COB_CANCELAMENTO", 3);
  set("OCORRENCIA_PAGAR_CANCELAMENTO", 1);
  set("ESPECIE_COMISSAO_CANCELAMENTO", 1);
  set("CONTA_COMPENSACAO_DEV", bankAccountKey(code, 1));
  set("TIPO_BAIXA_COMPEN_DEV_RECEBER", 4);
  set("TIPO_BAIXA_COMPEN_DEV_PAGAR", 5);
  set("LIMITE_QUEBRA_PESO", Value(0.5));

  // Integrations (no credentials of outside services in the demo).
  const bool pathfindLayout = code % 5 == 2;
  set("LAYOUT_EXPORTACAO_DADOS", pathfindLayout ? 3 : 1);
  // Codes 2, 7, 12 and so on use export layout 3 and get a toll expense type; the others use
  // layout 1 without one.
  if (pathfindLayout) set("ID_TIPO_DESPESA_PEDAGIO", 1);
  set("CAMINHO_GRAVACAO_ARQUIVO_EXP", text("/srv/korva/roteirizador/exportacao"));
  set("CAMINHO_IMP_PED_ROTEIRIZADOR", text("/srv/korva/roteirizador/importacao"));
  set("UTILIZA_MONITORAMENTO_VIAGEM", Value::fromBool(code == 1));
  set("LAYOUT_INTEGRACAO", text(code == 1 ? "P" : "R"));
  set("ID_API_CARGA_PATHFIND", 3);
  set("ID_API_CARGA_TRAFEGUS", 4);
  set("CODIGO_PGR_PADRAO", text("1500"));
  set("TEMPERATURA_MINIMA", Value(0.0));
  set("TEMPERATURA_MAXIMA", Value(4.0));
  set("INTEGRACAO_CLIENTE_JCOM", text("P"));
  set("CODIGO_REPRESENTANTE", agent());
  set("SEQUENCIAL_REGIAO_VENDA", regionKey(code, 1));
  set("ID_TIPO_CADASTRO", 1);
  set("SEQUENCIAL_TIPO_CLIENTE", 1);
  set("ID_CLIENTE_TAMANHO", 2);
  set("ID_TIPO_ATENDIMENTO", 1);
  set("ID_CLIENTE_METRAGEM", 3);  // the first item of "Visita Presencial"
  set("ID_CLIENTE_FUNCIONARIOS", 2);
  set("ID_CLIENTE_NIVEIS", 3);
  set("BANDEJADO", 1);
  set("ID_PUBLICO_VENDAS", 2);
  set("ID_CANAL_VENDAS", 1);
  set("OBRIG_INF_ADIC_PRE_CADASTRO", Value::fromBool(code == 1));
  set("ATIVAR_INTEGRACAO_MULTI_CTE", Value::fromBool(f.multiCte));
  // Only company 1 integrates MultiCTe. Its account comes from the same chart helper as the
  // FUNDEINFRA account.
  if (f.multiCte) {
    set("CODIGO_FILIAL_INTEG_MULTI_CTE", 101);
    set("ID_INTEGRACAO_API_MULTI_CTE", 6);
    set("MULTICTE_CATEGORIA", 3);
    set("MULTICTE_COMP_CATEGORIA", 5);
    set("MULTICTE_CONTA_CONTABIL", accountNumber(accountEntryIndex(kFretesSobreVendas)));
    set("MULTICTE_OBJETO_CUSTO", 5);
  }

  // Credit and collection; the hours of the jobs are set with the jobs.
  set("LIMITE_ATRASO_BLOQUEIO", 15);
  set("MOTIVO_AUTO_BLOQUEIO", text("Bloqueio automático por inadimplência"));
  set("ROTINA_BLOQUEIO_INADIMPLENCIA", text(kDefaultDelinquencyRoutine));
  set("ALTERAR_SITUACAO_BLOQUEIO_AUT", 1);
  set("SITUACAO_CLIENTE_AUTO_BLOQUEIO", 2);
  set("EXECUTA_BLOQUEIO_DIAS_UTEIS", 1);
  set("BLOQUEIO_REDE", Value::fromBool(code == 1));
  set("PROCESSA_AUTO_DESBLOQUEIO", Value::fromBool(code % 2 == 1));
  set("MOTIVO_AUTO_DESBLOQUEIO", text("Desbloqueio automático após quitação"));
  set("ALTERAR_SITUACAO_DESBLOQUEIO", 1);
  set("SITUACAO_CLIENTE_DESBLOQUEADO", 5);
  set("DESBLOQUEIO_REDE", Value::fromBool(code == 1));
  set("VALIDAR_EXISTENCIA_TITULOS_VEN", Value::fromBool(code == 1));
  set("ULTIMA_COMPRA_REALIZADA", 6);
  set("QUANTIDADE_DIAS_DESBLOQUEADO", 30);
  set("ALTERAR_SITUACAO_BLOQUEIO_INA", 1);
  set("SITUACAO_CLIENTE_INATIVO", 3);
  set("SITUACAO_CLIENTE_PRECADASTRADO", 4);
  set("BO_PERMITE_USUARIO_EXCLUIR", 1);
  set("BO_PERMITE_OUTROS_EXCLUIR", Value::fromBool(code == 1));
  set("ID_AUTO_TEXTO", 1);
  set("ATIVAR_CONTROLE_ANALI_CREDITO", Value::fromBool(f.creditAnalysis));
  set("ALCADA_APROVAR_AVFINANCEIRA", Value::fromBool(f.creditAnalysis));
  set("APROVAR_DESBLOQ_INADIMPLENTE", f.creditAnalysis ? 2 : 0);
  set("APROVAR_DESBLOQUEIO_INATIVOS", f.creditAnalysis ? 1 : 0);
  set("ATIVA_POLITICA_PONTUALIDADE", Value::fromBool(f.punctuality));
  set("PROCESSA_BLOQUEIO_INATIVIDADE", Value::fromBool(f.inactivity));
  set("PROCESSA_BLOQUEIO_AUTOMATICO", Value::fromBool(f.delinquency));
  set("PROCESSA_MAIOR_ACUMULO", Value::fromBool(f.accumulation));
  set("PROCESSA_MAIOR_EXPOSICAO", Value::fromBool(f.exposure));
  set("NOTIFICAR_TITULO_VENCENDO", Value::fromBool(f.reminder));
  // An empty hour of these two processes is saved as midnight; the demo stores it so.
  set("HR_EXECUCAO_MAIOR_ACUMULO", Value(0.0));
  set("HORA_BLOQUEIO_INATIVIDADE", Value(0.0));

  // Others.
  set("VALOR_MINIMO_BOLETO", Value(50.0));
  set("TAXA_ADICIONAL", Value(2.5));
  set("VISUALIZAR_TIPO_AGENTE", Value::fromBool(code == 1));
  set("SEQUENCIAL_CATEGORIA_PEDIDO_RE", 4);
  set("SEQUENCIAL_TABELA_PRECO_RE", priceTableKey(code, 2));
  set("SEQUENCIAL_CONDICAO_PAGTO_RE", 1);
  set("ID_ESPECIE_COBRANCA_REMESSA", 2);
  // Company 1 lists a warehouse of its own and, when at least three companies exist, one of
  // company 3. With fewer companies only the first pair is set.
  if (code == 1) {
    // A warehouse of a company with a database link and one of a company without (third).
    set("ALMOXARIFADO_PRODUTO_1", warehouseCode(1, 1));
    set("ALMOXARIFADO_LABEL_1", text("Estoque Matriz"));
    if (ctx.companies.size() >= 3) {
      set("ALMOXARIFADO_PRODUTO_2", warehouseCode(3, 1));
      set("ALMOXARIFADO_LABEL_2", text("Estoque Filial"));
    }
  }
  // The row still lacks the job hours and numbers; writeParameters adds them before insertion.
  return row;
}

}  // namespace

// Builds all rows first, then numbers the jobs, which also writes hours and job numbers back into
// the rows. Only after that are the rows inserted. Inserting any row before the job loop would
// lose its job columns. The DANFE log and the unsequenced child rows follow.
void writeParameters(Context& ctx, Sink& sink) {
  // Rows first, so that the jobs can number the processes the rows switch on.
  std::vector<Row> rows;
  for (const Company& c : ctx.companies) {
    // A company without parameters gets no row, so it never joins a job and never creates one.
    if (!c.hasParameters) continue;
    // Seeding by stream and company code keeps each company's row the same even if other companies
    // are added or removed.
    Random random = ctx.random(kParametersStream, static_cast<std::uint64_t>(c.code));
    rows.push_back(parameterRow(ctx, c, random));
  }
  // A record left behind by a company that no longer exists (the list does not show it).
  const int orphan = static_cast<int>(ctx.companies.size()) + 1;
  if (orphan <= 9999 && !rows.empty()) {
    // The record copies the first company's row, including that company's code-specific columns,
    // and then only the code and the switches below change.
    Row row = rows.front();
    row.insert_or_assign("CODIGO_EMPRESA", Value(orphan));
    // Turning these off keeps the record out of every job group. It therefore never takes a job
    // number or becomes a job's creator, and it gets no job hour beyond its copied defaults.
    for (auto column :
         {"NOTIFICAR_TITULO_VENCENDO", "CANCELAR_AUT_PEDIDOS", "ATIVA_POLITICA_PONTUALIDADE",
          "PROCESSA_BLOQUEIO_INATIVIDADE", "PROCESSA_BLOQUEIO_AUTOMATICO", "PROCESSA_MAIOR_ACUMULO",
          "PROCESSA_MAIOR_EXPOSICAO", "ATIVA_BLOQUEIO_DEVOLUCAO"}) {
      row.insert_or_assign(column, Value(0));
    }
    // Appended last, after all real companies.
    rows.push_back(std::move(row));
  }

  // Jobs: one per company-wide process that some company switches on (all those companies
  // share its hour and number), the reminder's fixed job, one largest-exposure job per company.
  Inserter jobs(sink, "DBA_JOBS",
                {"JOB", "LOG_USER", "PRIV_USER", "SCHEMA_USER", "LAST_DATE", "NEXT_DATE",
                 "TOTAL_TIME", "BROKEN", "INTERVAL", "FAILURES", "WHAT"});
  // Every job ran yesterday at its hour and is due again tomorrow at that hour. With
  // kExposureHour, LAST_DATE is today - 1 at 01:30 and NEXT_DATE is today + 1 at 01:30. Total time
  // and failures are 0 and BROKEN is "N".
  auto addJob = [&](std::int64_t job, double fraction, const std::string& what) {
    jobs.row({job, text(kDemoUser), text(kDemoUser), text("KORVA"),
              DateTime(ctx.today.days - 1 + fraction), DateTime(ctx.today.days + 1 + fraction),
              Value(0), text("N"), text(intervalText(fraction)), Value(0), text(what)});
  };
  // Numbers start at 1 and are shared by the company-wide jobs and then the exposure jobs.
  std::int64_t nextJob = 1;
  for (const Process& process : companyWideProcesses()) {
    std::vector<Row*> members;
    // Members are collected in row order, so the first company with the switch on is always first.
    for (Row& row : rows)
      if (on(row, process.switchColumn)) members.push_back(&row);
    // A process that no company runs gets no job and uses no number, so later processes move down.
    // Without cancel, punctuality would get job 1.
    if (members.empty()) continue;
    const std::int64_t job = nextJob++;
    for (Row* row : members) {
      // All members share one job, so they all get the same hour and number.
      row->insert_or_assign(std::string(process.hourColumn), Value(process.hour));
      row->insert_or_assign(std::string(process.jobColumn), Value(job));
    }
    // The job sets the company of its first member. The other members run under that one job
    // without their own wrapper.
    const int creator = static_cast<int>(members.front()->at("CODIGO_EMPRESA").asInteger());
    addJob(job, process.hour,
           process.call.empty() ? std::string(process.fixedBody)
                                : companyWrapped(creator, process.call));
  }
  // One fixed-number job covers every company with the reminder on; each of them only gets the
  // hour, and no job number is written to its row.
  bool reminder = false;
  for (Row& row : rows) {
    if (!on(row, "NOTIFICAR_TITULO_VENCENDO")) continue;
    row.insert_or_assign("HORA_NOTIFICACAO_LEMBRETE_TIT", Value(kReminderHour));
    reminder = true;
  }
  // The reminder job is added after the company-wide jobs and only if at least one row asked for
  // it.
  if (reminder) addJob(kReminderJob, kReminderHour, std::string(kReminderBody));
  // Unlike the shared processes, each company with exposure on gets its own job. With codes 1 and
  // 7 and all five shared jobs present, they get jobs 6 and 7.
  for (Row& row : rows) {
    if (!on(row, "PROCESSA_MAIOR_EXPOSICAO")) continue;
    const std::int64_t job = nextJob++;
    row.insert_or_assign("HR_EXECUCAO_MAIOR_EXPOSICAO", Value(kExposureHour));
    row.insert_or_assign("NUMERO_JOB_MAIOR_EXPOSICAO", Value(job));
    addJob(job, kExposureHour, std::string(kExposureBody));
  }

  // Rows differ in which optional columns they hold, so the table takes the union of all of them.
  // std::set orders the names by string comparison, which fixes the column order.
  std::set<std::string> columns;
  for (const Row& row : rows)
    for (const auto& entry : row) columns.insert(entry.first);
  const std::vector<std::string> columnList(columns.begin(), columns.end());
  Inserter parametros(sink, "KORVA_VEN.PARAMETROS", columnList);
  // The buffer is reused; every slot is reassigned for each row, so no value carries over from the
  // previous row.
  std::vector<Value> values(columnList.size());
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < columnList.size(); ++i) {
      auto it = row.find(columnList[i]);
      // A column that a row never got is written as an empty Value.
      values[i] = it == row.end() ? Value() : it->second;
    }
    parametros.row(values);
  }

  // History of the DANFE additional data of the first companies.
  Inserter log(sink, "KORVA.PARAMETRO_LOG",
               {"ID_PARAMETRO_LOG", "NOME_TABELA", "NOME_CAMPO", "CHAVE_TABELA", "USUARIO",
                "DATA_ALTERACAO", "VALOR_ANTERIOR", "VALOR_ATUAL"});
  // Three entries per company, numbered from 1. With companies 1 and 2, ids 1 to 3 belong to
  // company 1 and ids 4 to 6 to company 2.
  std::int64_t logId = 0;
  for (const Company& c : ctx.companies) {
    // Only codes 1 and 2 get a history, and only if they have parameters.
    if (!c.hasParameters || c.code > 2) continue;
    const std::string key = "CODIGO_EMPRESA: " + std::to_string(c.code);
    // The history runs from empty to the oldest text 60 days ago, then to the middle text 35 days
    // ago by another user, and then to the current template 7 days ago. Each VALOR_ANTERIOR
    // repeats the previous VALOR_ATUAL.
    log.row({++logId, text("KORVA_VEN.PARAMETROS"), text("DADOS_ADICIONAIS_DANFE"), text(key),
             text(kDemoUser), DateTime(ctx.today.days - 60 + hour(9, 12)), Value(),
             text(kDanfeOldest)});
    log.row({++logId, text("KORVA_VEN.PARAMETROS"), text("DADOS_ADICIONAIS_DANFE"), text(key),
             text(kOtherUsers[0]), DateTime(ctx.today.days - 35 + hour(14, 40)), text(kDanfeOldest),
             text(kDanfeOlder)});
    log.row({++logId, text("KORVA_VEN.PARAMETROS"), text("DADOS_ADICIONAIS_DANFE"), text(key),
             text(kDemoUser), DateTime(ctx.today.days - 7 + hour(10, 5)), text(kDanfeOlder),
             text(kDanfeTemplate)});
  }

  // Child rows without a sequence of their own.
  Inserter cobranca(sink, "KORVA_VEN.PARAMETROS_USUARIO_COBRANCA", {"CODIGO_EMPRESA", "USUARIO"});
  // These ids are counted here from 1 rather than taken from a sequence.
  Inserter tipoAgente(sink, "KORVA_VEN.PERMISSAO_TIPO_AGENTE",
                      {"ID_PERMISSAO_TIPO_AGENTE", "ID_PARAMETRO", "USUARIO", "TIPO_AGENTE"});
  std::int64_t agentTypeId = 0;
  for (const Company& c : ctx.companies) {
    if (!c.hasParameters) continue;
    // Every company with parameters gets the demo user. Company 1 also gets the query user and two
    // agent-type permissions, R and V, with ids 1 and 2.
    cobranca.row({c.code, text(kDemoUser)});
    if (c.code == 1) {
      cobranca.row({c.code, text(kQueryUser)});
      tipoAgente.row({++agentTypeId, c.code, text(kDemoUser), text("R")});
      tipoAgente.row({++agentTypeId, c.code, text(kDemoUser), text("V")});
    }
  }
}

// Unlike the child rows above, each Inserter here is given an id column and a sequence name. One
// random stream serves the whole function, and only company 1's two contingency numbers draw from
// it. Features are recomputed with featuresOf, so the cancel and delivery-date rows line up with
// the parameter rows of writeParameters.
void writeSequencedRows(Context& ctx, Sink& sink) {
  Random random = ctx.random(kChildrenStream);
  Inserter remover(sink, "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM", "ID_PERMISSAO_REMOV_PEDIDO_ROM",
                   "KORVA_VEN.SQ_PERMISSAO_REMOV_PEDIDO_ROM", {"CODIGO_EMPRESA", "USUARIO"});
  Inserter cancelar(sink, "KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO", "ID_PERMISSAO_CANCELAR_ROMANEIO",
                    "KORVA_VEN.SQ_PERMISSAO_CANCELAR_ROMANEIO", {"CODIGO_EMPRESA", "USUARIO"});
  Inserter forma(sink, "KORVA_VEN.USUARIO_FORMA_EXPEDICAO", "ID_USUARIO_FORMA_EXPEDICAO",
                 "KORVA_VEN.SQ_USUARIO_FORMA_EXPEDICAO", {"CODIGO_EMPRESA", "USUARIO"});
  Inserter vida(sink, "KORVA_VEN.PERMISSAO_CONTROLE_VIDA_RECEP", "ID_PERMIS_CONTROLE_VIDA_RECEP",
                "KORVA_VEN.SQ_PERMIS_CONTROLE_VIDA_RECEP", {"CODIGO_EMPRESA", "USUARIO"});
  Inserter excecaoAgente(sink, "KORVA_VEN.PARAMETROS_EXCECAO_AGENTE_CAN",
                         "ID_PARAMETROS_EXCECAO_AGT_CAN", "KORVA_VEN.SQ_PARAMETROS_EXCECAO_AGT_CAN",
                         {"CODIGO_EMPRESA", "CODIGO_REPRESENTANTE", "DIAS_CANCELAMENTO"});
  Inserter tendal(sink, "KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL", "ID_PARAMETRO_EXPEDICAO_TENDAL",
                  "KORVA_VEN.SQ_PARAMETRO_EXPEDICAO_TENDAL",
                  {"CODIGO_EMPRESA", "SEQUENCIAL_PRODUTO"});
  Inserter estacao(
      sink, "KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO", "ID_PARAMETRO_ESTACAO_EXPEDICAO",
      "KORVA_VEN.SQ_PARAMETRO_ESTACAO_EXPEDICAO",
      {"ID_PARAMETRO_BALANCA", "CODIGO_EMPRESA", "PERMITE_CARNE_COM_OSSO", "PERMITE_CAIXARIA"});
  Inserter certificado(sink, "KORVA_VEN.PARAMETROS_OBS_CERTIFICADO",
                       "ID_PARAMETROS_OBS_CERTIFICADO", "KORVA_VEN.SQ_PARAMETROS_OBS_CERTIFICADO",
                       {"CODIGO_EMPRESA", "OBSERVACAO_GERAL", "OBSERVACAO_CORPO"});
  Inserter dataEntrega(
      sink, "KORVA_VEN.PARAMETROS_DT_ENTREGA_PED", "ID_PARAMETROS_DT_ENTREGA_PED",
      "KORVA_VEN.SQ_PARAMETROS_DT_ENTREGA_PED",
      {"CODIGO_EMPRESA", "DIA_SEMANA", "ATE_HORARIO", "ATE_NUMERO_DIAS", "APOS_HORARIO",
       "APOS_NUMERO_DIAS", "SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_LINHA"});
  Inserter excecaoData(sink, "KORVA_VEN.USUARIO_EXCECAO_DT_ENTREGA",
                       "ID_USUARIO_EXCECAO_DT_ENTREGA", "KORVA_VEN.SQ_USUARIO_EXCECAO_DT_ENTREGA",
                       {"CODIGO_EMPRESA", "USUARIO"});
  Inserter excecaoHorario(sink, "KORVA_VEN.USUARIO_EXCECAO_HORARIO", "ID_USUARIO_EXCECAO_HORARIO",
                          "KORVA_VEN.SQ_USUARIO_EXCECAO_HORARIO",
                          {"CODIGO_EMPRESA", "USUARIO", "HORARIO_INICIAL", "HORARIO_FINAL"});
  Inserter contingencia(sink, "KORVA_VEN.PARAMETROS_NFE_CONTINGENCIA", "ID_PARAM_NFE_CONTINGENCIA",
                        "KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA",
                        {"CODIGO_EMPRESA", "NUMERO_AUTORIZACAO", "DATA_INICIO", "NUMERO_INICIAL",
                         "NUMERO_FINAL", "QUANTIDADE", "VENCIDO"});
  Inserter xml(sink, "KORVA_VEN.PARAMETROS_AUTORIZA_XML", "ID_PARAMETROS_AUTORIZA_XML",
               "KORVA_VEN.SQ_PARAMETROS_AUTORIZA_XML", {"CODIGO_EMPRESA", "ID_ENTIDADE"});
  Inserter fornecedorUf(sink, "KORVA_VEN.PARAMETROS_FORNECEDOR_UF", "ID_PARAMETROS_FORNECEDOR_UF",
                        "KORVA_VEN.SEQ_PARAMETROS_FORNECEDOR_UF",
                        {"CODIGO_EMPRESA", "UF", "CODIGO_FORNECEDOR"});
  Inserter analise(sink, "KORVA_VEN.PERMISSAO_ANALISE_CREDITO", "ID_PERMISSAO_CREDITO",
                   "KORVA_VEN.SQ_PERMISSAO_ANALISE_CREDITO",
                   {"CODIGO_EMPRESA", "USUARIO", "SOLICITAR_CREDITO", "APROVAR_CREDITO"});

  const int companies = static_cast<int>(ctx.companies.size());
  for (const Company& c : ctx.companies) {
    // Companies without parameters get no child rows either, so none of these rows points at a
    // missing parameter record.
    if (!c.hasParameters) continue;
    const int code = c.code;
    const Features f = featuresOf(c, companies);
    remover.row({code, text(kDemoUser)});
    // Odd codes allow a second user to remove orders.
    if (code % 2 == 1) remover.row({code, text(kOtherUsers[0])});
    cancelar.row({code, text(kDemoUser)});
    forma.row({code, text(kDemoUser)});
    // Company 1 alone gets the extra shipping user, the life-control user, the hook products, the
    // stations, the hour exception, the contingencies, the credit-analysis users and the per-state
    // suppliers.
    if (code == 1) {
      forma.row({code, text(kOtherUsers[1])});
      vida.row({code, text(kDemoUser)});
      tendal.row({code, 17});  // bone-in products (TIPO_CLASSIFICACAO 'CCO')
      tendal.row({code, 18});
      // Each of the two stations allows exactly one of bone-in meat and boxes.
      estacao.row({stationKey(code, 1), code, 0, 1});
      estacao.row({stationKey(code, 2), code, 1, 0});
      // The exception widens the demo user's hours to today from hour(6) to hour(20).
      excecaoHorario.row({code, text(kDemoUser), DateTime(ctx.today.days + hour(6)),
                          DateTime(ctx.today.days + hour(20))});
      // The QUANTIDADE column equals NUMERO_FINAL - NUMERO_INICIAL + 1: 1999 - 1000 + 1 = 1000
      // here and 2499 - 2000 + 1 = 500 below. The older authorization is marked expired (1), the
      // newer one is not (0). The appended digits are a draw from 100 to 999.
      contingencia.row({code, text("AUT-2023-000" + std::to_string(random.between(100, 999))),
                        DateTime(ctx.today.days - 400), 1000, 1999, 1000, 1});
      contingencia.row({code, text("AUT-2024-000" + std::to_string(random.between(100, 999))),
                        DateTime(ctx.today.days - 30), 2000, 2499, 500, 0});
      // The demo user may request and approve credit; the other user may only request it.
      analise.row({code, text(kDemoUser), 1, 1});
      analise.row({code, text(kOtherUsers[0]), 1, 0});
      // One supplier per state, the supplier's own state.
      fornecedorUf.row({code, text("SP"), Value(ctx.taxAuthoritySupplier)});
      // The GO supplier here is the same one that FUNDEINFRA uses.
      fornecedorUf.row({code, text("GO"), Value(ctx.goTaxAuthoritySupplier)});
    }
    // These rows exist only where automatic cancel is on. The two agents are taken at code % n and
    // (code + 1) % n: with 3 agents and code 5, indexes 2 and 0.
    if (f.cancel) {
      const std::int64_t first =
          ctx.activeAgents[static_cast<std::size_t>(code) % ctx.activeAgents.size()];
      const std::int64_t second =
          ctx.activeAgents[static_cast<std::size_t>(code + 1) % ctx.activeAgents.size()];
      excecaoAgente.row({code, first, 10});
      // With a single active agent both indexes hit the same agent, so only the 10-day row is
      // written.
      if (second != first) excecaoAgente.row({code, second, 15});
    }
    certificado.row({code, text("Produto inspecionado pelo Serviço de Inspeção Federal."),
                     text("Transportar em veículo refrigerado entre 0 e 4 graus.")});
    // Even codes get a second certificate note next to the common one.
    if (code % 2 == 0) {
      certificado.row({code, text("Carne bovina desossada, embalada a vácuo."),
                       text("Validade conforme rótulo de cada caixa.")});
    }
    // Only odd codes, where VALIDAR_DATA_ENTREGA_PEDIDO is on, get delivery-date rows and a user
    // exception.
    if (f.deliveryDates) {
      // Orders until 17:00 deliver the next day; Saturday until 11:00 in two days.
      auto weeklyRows = [&](Value region, int extraDays) {
        // Day 7 is treated as Saturday. A weekday row gets 1 day before the cut-off and 2 after
        // it; Saturday gets 2 and 3. extraDays adds to both.
        for (int day = 1; day <= 7; ++day) {
          const bool saturday = day == 7;
          const double cutOff = saturday ? hour(11) : hour(17);
          const int days = (saturday ? 2 : 1) + extraDays;
          dataEntrega.row(
              {code, day, Value(cutOff), days, Value(cutOff), days + 1, region, Value()});
        }
      };
      // The rows with an empty region apply to every company that validates dates.
      weeklyRows(Value(), 0);
      // For company 1 the second region gets weekdays 2 and 3 and Saturday 3 and 4, so it writes
      // 14 rows in all.
      if (code == 1) weeklyRows(Value(regionKey(code, 2)), 1);  // the inland region takes longer
      excecaoData.row({code, text(kDemoUser)});
    }
    // Indexing by code - 1 requires an accountant entity at that position for every company with
    // parameters.
    xml.row({code, ctx.accountantEntities[static_cast<std::size_t>(code - 1)]});
  }

  // Credit approval levels (common to all companies) and who approves in each.
  Inserter alcada(sink, "KORVA_VEN.ALCADA_LIMITE_CREDITO", "ID_ALCADA_LIMITE_CREDITO",
                  "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO", {"VALOR_INICIAL", "VALOR_FINAL"});
  Inserter alcadaUsuario(sink, "KORVA_VEN.ALCADA_LIMITE_CREDITO_USUARIO",
                         "ID_ALCADA_LIMITE_CREDITO_USUAR",
                         "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO_USUAR",
                         {"ID_ALCADA_LIMITE_CREDITO", "USUARIO", "OPERACAO"});
  // The three levels run 0 to 10000, 10000.01 to 50000, and 50000.01 to 999999.99, meeting at cent
  // steps.
  alcada.row({Value(0.0), Value(10000.0)});
  alcada.row({Value(10000.01), Value(50000.0)});
  alcada.row({Value(50000.01), Value(999999.99)});
  // The levels are referred to as 1, 2 and 3, matching the order of the three rows above; the demo
  // user approves in all of them.
  for (int level = 1; level <= 3; ++level) alcadaUsuario.row({level, text(kDemoUser), text("A")});
  // The query user (level 1) and the other user (level 2) are added with operation V next to the
  // demo user's A.
  alcadaUsuario.row({1, text(kQueryUser), text("V")});
  alcadaUsuario.row({2, text(kOtherUsers[0]), text("V")});
}

}  // namespace korva::erp::demo
