// The schema of the embedded ERP database: the objects the module names, the parameter record's
// columns, declared types, sequences, and the versioned creation and opening of a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "erp/schema.h"
#include "erp/server/server.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "tests/erp/schema_support.h"

namespace korva::erp::testing {
namespace {

// Every schema-qualified table and view that the module reads or writes, and the dictionary
// objects it queries.
const std::vector<std::string> kNamedObjects = {
    "KORVA.AUTO_TEXTO",
    "KORVA.CONFIG_KORVA",
    "KORVA.EMPRESAS_PERMITIDAS",
    "KORVA.MODELO_DOCUMENTO",
    "KORVA.MODELO_DOCUMENTO_PARAMETRO",
    "KORVA.PARAMETRO_LOG",
    "KORVA.PROCESSO_NOTIFICACAO",
    "KORVA.UNIDADE",
    "KORVA_FIN.CLIENTE",
    "KORVA_FIN.CLIENTE_FUNCIONARIOS",
    "KORVA_FIN.CLIENTE_METRAGEM",
    "KORVA_FIN.CLIENTE_NIVEIS",
    "KORVA_FIN.CLIENTE_TAMANHO",
    "KORVA_FIN.CONTA_CORRENTE",
    "KORVA_FIN.ESPECIE_COBRANCA",
    "KORVA_FIN.ESPECIE_COMISSAO",
    "KORVA_FIN.ESPECIE_TITULO",
    "KORVA_FIN.INDICE",
    "KORVA_FIN.INSTRUCAO_COBRANCA",
    "KORVA_FIN.OCORRENCIA_PAGAR",
    "KORVA_FIN.REGIAO_REPRESENTANTE",
    "KORVA_FIN.REGIAO_USUARIO",
    "KORVA_FIN.REGIAO_VENDA",
    "KORVA_FIN.REPRESENTANTE",
    "KORVA_FIN.SITUACAO_CLIENTE",
    "KORVA_FIN.TIPO_BAIXA",
    "KORVA_FIN.TIPO_CADASTRO",
    "KORVA_FIN.TIPO_CADASTRO_USUARIO",
    "KORVA_FIN.TIPO_CLIENTE",
    "KORVA_FIN.TIPO_CLIENTE_CANAL",
    "KORVA_FIS.CONTA_CONTABIL",
    "KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO",
    "KORVA_FIS.EMPRESA",
    "KORVA_FIS.FILIAL",
    "KORVA_FIS.MODALIDADE_FRETE_NFE",
    "KORVA_FIS.TIPO_IMPOSTO",
    "KORVA_FIS.V_TIPO_CARGA",
    "KORVA_FRO.CATEGORIA_VIAGEM",
    "KORVA_FRO.TIPO_DESPESA",
    "KORVA_GER.EMPENHO",
    "KORVA_GER.OBJETO_CUSTO",
    "KORVA_MAT.ALMOXARIFADO",
    "KORVA_MAT.CAMARA",
    "KORVA_MAT.CATEGORIA_ENTRADA_USUARIO",
    "KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
    "KORVA_MAT.ESPECIE",
    "KORVA_MAT.ESTADO",
    "KORVA_MAT.FAMILIA",
    "KORVA_MAT.FORNECEDOR",
    "KORVA_MAT.GRUPO",
    "KORVA_MAT.INTEGRACAO_API",
    "KORVA_MAT.NATUREZA_OPERACAO",
    "KORVA_MAT.TIPO_MOVIMENTACAO",
    "KORVA_MAT.V_ALMOXARIFADO",
    "KORVA_PCP.LOTE_ENTRADA",
    "KORVA_PCP.MOTIVO_BLOQUEIO",
    "KORVA_PCP.PALLET",
    "KORVA_PCP.PARAMETRO_BALANCA",
    "KORVA_PCP.SETOR_INDUSTRIA",
    "KORVA_RH.FUNCIONARIO",
    "KORVA_VEN.ALCADA_LIMITE_CREDITO",
    "KORVA_VEN.ALCADA_LIMITE_CREDITO_USUARIO",
    "KORVA_VEN.CANAL_VENDAS",
    "KORVA_VEN.CATEGORIA_PEDIDO",
    "KORVA_VEN.CONDICAO_DESCONTO",
    "KORVA_VEN.CONDICAO_PAGAMENTO",
    "KORVA_VEN.DESTINO_RECEPCAO_PRODUTO",
    "KORVA_VEN.ENTIDADE",
    "KORVA_VEN.LAYOUT_EXP",
    "KORVA_VEN.LINHA",
    "KORVA_VEN.ORDEM_VENDA",
    "KORVA_VEN.PARAMETROS",
    "KORVA_VEN.PARAMETROS_AUTORIZA_XML",
    "KORVA_VEN.PARAMETROS_DT_ENTREGA_PED",
    "KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO",
    "KORVA_VEN.PARAMETROS_EXCECAO_AGENTE_CAN",
    "KORVA_VEN.PARAMETROS_FORNECEDOR_UF",
    "KORVA_VEN.PARAMETROS_NFE_CONTINGENCIA",
    "KORVA_VEN.PARAMETROS_OBS_CERTIFICADO",
    "KORVA_VEN.PARAMETROS_USUARIO_COBRANCA",
    "KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL",
    "KORVA_VEN.PERMISSAO_ANALISE_CREDITO",
    "KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO",
    "KORVA_VEN.PERMISSAO_CONTROLE_VIDA_RECEP",
    "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
    "KORVA_VEN.PERMISSAO_TIPO_AGENTE",
    "KORVA_VEN.PRODUTO",
    "KORVA_VEN.PUBLICO_VENDAS",
    "KORVA_VEN.TABELA_PRECO",
    "KORVA_VEN.TIPO_ATENDIMENTO",
    "KORVA_VEN.TIPO_ATENDIMENTO_ITEM",
    "KORVA_VEN.TRANSPORTADORA",
    "KORVA_VEN.USUARIO_EXCECAO_DT_ENTREGA",
    "KORVA_VEN.USUARIO_EXCECAO_HORARIO",
    "KORVA_VEN.USUARIO_FORMA_EXPEDICAO",
    "KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT",
    "KORVA_VEN.V_ENTIDADE",
    "KORVA_VEN.V_PRODUTO",
    "DUAL",
    "DBA_JOBS",
    "DBA_USERS",
    "ALL_USERS",
    "ALL_PROCEDURES",
};

// The columns of the parameter record: every column of the column tables of the record, and
// the return-blocking note the list window reads from the same row.
const std::vector<std::string> kParametrosColumns = {
    "PERCENTUAL_LIMITE_TROCA",
    "SEQUENCIAL_TRANSPORTADORA",
    "CATEGORIA_TRANSFERENCIA",
    "TRANSPORTADORA_TRANSFERENCIA",
    "CATEGORIA_ENTRADA",
    "BLOQUEIO_TABELA_PRECO",
    "ALMOXARIFADO_PADRAO",
    "PEDIDO_TROCA_ROMANEIO",
    "UTILIZA_PESO_MINIMO",
    "ALTERA_COMISSAO_ITEM_PEDIDO",
    "UTILIZA_CUSTO_TABELA",
    "EXIBE_OBS_DO_CLIENTE_PEDIDO",
    "DESCONTO_ABATIMENTO_BOLETO",
    "ATUALIZA_PRECO_MARGEM_COMISSAO",
    "OBRIG_INF_ADIC_PRE_CADASTRO",
    "CONDICAO_DESCONTO",
    "OBRIGA_EMAIL_PRECADASTRO",
    "UTILIZA_CONTA_CORRENTE_ACORDO",
    "OBRIGA_INF_HORARIO_RECEBIMENTO",
    "LIMITA_DATA_ROMANEIO",
    "DIAS_DATA_ROMANEIO",
    "ATIVA_CONTROLE_LOG_ETIQUETA",
    "COTA_ESTOQUE_SEGMENTAR",
    "TIPO_VALIDACAO_COTA",
    "DEDUZIR_PED_CARTEIRA_COTA_DIA",
    "QTDE_INICIAL_SOB_CONSULTA",
    "QTDE_FINAL_SOB_CONSULTA",
    "FIFO_DESCONTAR_QTD_RESERVADA",
    "DIAS_MAXIMO_ENTREGA",
    "CONSULTA_SINTEGRA",
    "PERCENTUAL_FRETE_PEDIDO",
    "CODIGO_INDICE_TAXA_CUSTO",
    "CONSULTA_SINTEGRA_MARCHANT",
    "HABILITA_CRITERIO_FATURAMENTO",
    "VALIDAR_GRUPO_ICMS_PEDIDO",
    "TABELA_PRECO_DESCENTRALIZADA",
    "FILTRO_DIGITACAO_PEDIDO",
    "FILTRO_CATEGORIA_PEDIDO",
    "UTILIZA_LIMITE_CREDITO_RPL",
    "GRAVA_PRECO_LIBERADO_TABELA",
    "VALIDA_CLIENTE_DEV_ROMANEIO",
    "INSERE_PRODUTO_BASE",
    "EXCLUI_PRODUTO_BASE",
    "CORTE_AUTOMATICO_PEDIDO",
    "RELACIONAR_ESTOQUE_TABELA",
    "MODO_ESTOQUE_COMERCIAL",
    "LIBERAR_PRECO_ACORDO_QTDE_NEG",
    "CLIENTES_BLOQUEADOS_PEDIDOWEB",
    "PERMITE_DESCONTO",
    "VENDA_LIBERADA",
    "PERMITE_ALTERAR_PRECO_VENDA",
    "SOBCONSULTA",
    "FORMA_APURACAO_VOLUME_VENDIDO",
    "OCULTA_VALOR_FATURAMENTO_WEB",
    "VISUALIZA_POPUP_ITENS",
    "BLOQ_ALTERACAO_UND_PEDIDOWEB",
    "EMITIR_ALERTA_PEDIDO_PENDENTE",
    "CANCELAR_AUT_PEDIDOS",
    "DIAS_CANCELAMENTO_PEDIDO",
    "EMITIR_ALERT_PEDIDO_DT_FUTURA",
    "VALIDAR_DATA_ENTREGA_PEDIDO",
    "VALIDA_LINHA_PROD_PEDIDO_WEB",
    "BUSCA_ESPECIE_COBRANCA_VENDA",
    "ID_ESPECIE_COBRANCA_PADRAO",
    "ATIVA_HORARIO_PEDIDOS",
    "HORA_INICIAL",
    "HORA_FINAL",
    "ID_API_INTEGRACAO_SMS",
    "ID_AUTO_TEXTO_SMS",
    "ID_API_INTEGRACAO_LINK_CURTO",
    "LINK_BASE_CAMPANHA_VENDA",
    "ID_AUTO_TEXTO_EMAIL_CAMPANHA",
    "UTILIZA_WORKFLOW_TABELA_PRECO",
    "ITEM_PEDIDO_ABAIXO_TABELA",
    "ID_AUTO_TEXTO_LIBERACAO_PRECO",
    "TIPO_VALIDACAO_DATA_ENTREGA",
    "BLOQUEIA_FORMA_EXPEDICAO",
    "TIPO_NOME_CLIENTE",
    "TIPO_DIAS_MAXIMO_ENTREGA",
    "CONTA_CORRENTE_FLEX_UTILIZA",
    "CONTA_CORRENTE_FLEX_INICIO",
    "PED_EXIBIR_OBS_CORPO",
    "MODELO_IMPRESSAO_PEDIDO",
    "TIPO_EXPEDICAO",
    "IMPRIME_PESO_BRUTO_ROMANEIO",
    "TIPO_BALANCA_EXPEDICAO",
    "IMPRESSAO_ETIQUETA_AUTOMATICO",
    "FECHAMENTO_EXPEDICAO",
    "EXIBE_OPCAO_NAO_ACEITA_ENCERRA",
    "SOLICITA_PLACA_EXPEDICAO",
    "PESO_MINIMO_EXPEDICAO",
    "PESO_MAXIMO_EXPEDICAO",
    "PESO_LIMITE_EXPEDICAO",
    "TRAVA_DATA_VALIDADE_EXPEDICAO",
    "LIMITE_DIAS_ENTREGA",
    "EXPEDE_PRODUTO_TERCEIRO",
    "UTILIZA_ETIQUETA_RAST",
    "UTILIZA_CONTROLE_CSN",
    "DIAS_ALERTA_PEPS",
    "DIAS_BLOQUEIO_PEPS",
    "VALIDAR_SEXO_PRODUTO_EXPEDICAO",
    "DESAB_ESTABILIZACAO_PESAGEM",
    "TIPO_MOV_DEV_ARMAZEM",
    "UTILIZA_REMESSA_ARMAZENAGEM",
    "TIPO_MOV_ARMAZENAGEM",
    "DIRETORIO_ARQUIVO_ARMAZENAGEM",
    "IMPRIMIR_DATA_ABATE_ETIQUETA",
    "INCLUIR_DEVOLUCAO_PEPS",
    "SOLICITA_DATA_ABATE",
    "LAYOUT_ETQ_CLIENTE_EXPEDICAO",
    "PESO_MINIMO_BALANCAO",
    "PESO_MAXIMO_BALANCAO",
    "TARA_MINIMA_BALANCAO",
    "TARA_MAXIMA_BALANCAO",
    "PESO_MEDIO_GANCHO",
    "PESO_MEDIO_PALLET",
    "CONFIRMA_PESO_EXPEDICAO_TENDAL",
    "ID_AUTO_TEXTO_TARA_LOGISTICA",
    "ID_AUTO_TEXTO_EXPED_LOGISTICA",
    "PERCENTUAL_TOLERANCIA_TARA",
    "PERCENTUAL_TOLERANCIA_CARGA",
    "EMAIL_DEST_TARA_LOGISTICA",
    "EMAIL_DEST_EXPED_LOGISTICA",
    "IMPRIME_ETQ_CLIENTE_EXPEDICAO",
    "MANTER_MARCADO_F4_EXPEDICAO",
    "EXIBE_PROD_EXPEDICAO",
    "PERMITE_PESAGEM_MULT_ROMANEIO",
    "EXIBE_PROD_PAI_COMPOSICAO",
    "ID_LAYOUT_ETQ_CAMINHAO",
    "ID_LAYOUT_ETQ_CARRINHO",
    "QUANTIDADE_ITENS_CARRINHO",
    "REVALIDAR_VALOR_PEDIDO_MIN_EXP",
    "UTILIZA_DATA_PRODUCAO_RECEPCAO",
    "UTILIZA_AREA_SEPARACAO",
    "DIVIDIR_PROCESSO_SEPARACAO",
    "TIPO_TAMANHO_CARRINHO",
    "TIPO_TAMANHO_ETIQUETA_LOTE",
    "QUANTIDADE_ITENS_ETQ_LOTE",
    "UTILIZA_ETIQUETA_VEICULO",
    "FORMA_CONFERENCIA_EMBARQUE",
    "ID_CAMARA_SEPARACAO",
    "EXPEDICAO_MANUAL_SIMPLIFICADA",
    "SEPARACAO_PRODUTOS_POR_LOTE",
    "DIVIDIR_SEPARACAO_POR_GRUPO",
    "UTILIZA_LAYOUT_CARNE_OSSO_EXP",
    "PERMISSAO_ESTACAO_EXPEDICAO",
    "LAYOUT_CLIENTE_CARNE_OSSO",
    "ID_LAYOUT_ETQ_CLIENTE",
    "TARA_RECEPCAO",
    "OBRIGATORIO_ORDEM_COMPRA",
    "OBRIGATORIO_DOCUMENTO",
    "SCANNER_RECEPCAO",
    "SOLICITA_PLACA_RECEPCAO",
    "ARREDONDA_PESO_GANCHEIRA",
    "PALLETIZA_AUTOMATICO_RECEPCAO",
    "ID_PALLET_RECEPCAO_PRODUTO",
    "ID_LAYOUT_TESTEIRA_RECEPCAO",
    "ID_LAYOUT_TENDAL_RECEPCAO",
    "ALMOXARIFADO_DEVOLUCAO",
    "UTILIZA_DATA_ABATE_RECEPCAO",
    "UTILIZA_DATA_VALIDADE_RECEPCAO",
    "UTILIZA_NUMERO_LOTE_RECEPCAO",
    "OBRIGA_NUMERO_LOTE_RECEPCAO",
    "OBRIGA_DATA_VALIDADE_RECEPCAO",
    "SOLICITA_SIF_COMPRA_PRODUTOS",
    "OBRIGA_SIF_COMPRA_PRODUTOS",
    "UTILIZA_LEITURA_ETQ_FORNECEDOR",
    "FORMA_DEVOLUCAO_PALLET",
    "MONTAR_PALLET_DEVOLUCAO",
    "SOLICITA_PECUARISTA_RECEPCAO",
    "CONFIRMAR_PESO_TRANSFERENCIA",
    "OBRIG_INF_TRANSP_RECEPCAO",
    "UTILIZA_ALMOX_PADRAO_RECEPCAO",
    "ALMOXARIFADO_PADRAO_RECEPCAO",
    "VALIDA_DOC_REC_TRANSF_PRODUTO",
    "UTILIZA_TRANSF_PROD_RASTREADO",
    "ID_LAYOUT_ETIQUETA_LOTE_RECEP",
    "OBRIGA_DATA_ABATE_RECEPCAO",
    "OBRIGA_DATA_PRODUCAO_RECEPCAO",
    "OBRIGA_QTDE_PECAS_RECEPCAO",
    "UTILIZA_QTDE_PECAS_RECEPCAO",
    "UTILIZA_CONTROLE_VIDA_RECEP",
    "DATA_BOLETIM_OCORRENCIA_ATUAL",
    "PERMIT_LIBERAR_OR_SEM_CHAVE_NF",
    "PERMITE_REC_PROD_PESO_PADRAO",
    "ATIVA_BLOQUEIO_DEVOLUCAO",
    "FORNECEDOR_ICMS",
    "EMPENHO_ICMS",
    "OBJETO_CUSTO_ICMS",
    "OBJETO_CUSTO_ICMSST_ANT",
    "EMPRESA_LOCAL_ICMSST_ANT",
    "EXIBIR_ICMS_ANTECIPADO_DANFE",
    "GERAR_TITULO_RECEBER_SEPARADO",
    "DIA_VENCIMENTO_TITULO",
    "INCLUI_ICMS_ANTECIPADO_RECEBER",
    "SERIE_CERTIFICADO",
    "GRAUS_CERTIFICADO",
    "VIAS_CERTIFICADO",
    "INFORMAR_NUMERO_SIF",
    "IMP_DT_PROD_VAL_TP_CONSERVACAO",
    "UTILIZA_SELO_FISCAL",
    "DISTRIBUICAO_MARCHANT",
    "SERIE",
    "IMPRIME_TIPO_NOTA",
    "IMPORTA_PESOS_PEDIDO",
    "IMPRIME_IPI_NOTA",
    "HORA_INICIO_FATURAMENTO",
    "DEVOLUCAO_MERCADORIA",
    "EXIBIR_PEDIDO_NOTA_AVULSA",
    "UTILIZA_FRETE_PEDIDO",
    "ATUALIZA_TOTAIS_NOTA_FISCAL",
    "CODIGO_BAIXA_CANCELAMENTO_NOTA",
    "CONTROLA_NUMERACAO_NOTA",
    "ESPECIE",
    "ESPECIE_MATERIA_PRIMA",
    "SERIE_MATERIA_PRIMA",
    "ESPECIE_DEVOLUCAO_ENTRADA",
    "SERIE_DEVOLUCAO_ENTRADA",
    "ESPECIE_DEVOLUCAO_SAIDA",
    "SERIE_DEVOLUCAO_SAIDA",
    "VALOR_PAUTA_FIS",
    "OBSERVACAO_NOTA_PAUTA",
    "CODIGO_INSTRUCAO_CANCELAMENTO",
    "OBSERVACAO_CORPO_NOTA",
    "UTILIZA_PESO_BRUTO",
    "OBSERVACAO_LOCAL_ENTREGA",
    "FECHAMENTO_FRETE_FATURAMENTO",
    "TRAVAR_FAT_VALOR_DIVERGENTE",
    "ATUALIZA_CUSTO_PEDIDO_FATURADO",
    "UTILIZA_NFE",
    "PASTA_DESTINO_NFE",
    "VERSAO_XML_NFE",
    "VERSAO_PROCESSO_EMISSAO_NFE",
    "IDENTIFICACAO_AMBIENTE_NFE",
    "FORMATO_IMPRESSAO_DANFE",
    "FRETE_PADRAO",
    "VALIDAR_TIPO_FRETE_ROMANEIO",
    "CALCULA_FRETE_AUTOMATICO",
    "IP_NFE",
    "PORTA_NFE",
    "TIPO_EMISSOR",
    "IMPRIME_ICMS_FRETE_NOTA",
    "IMPRIME_DANFE_CONFERENCIA",
    "CASA_DECIMAL_PESO_NFE",
    "EXIBE_VALOR_FRETE_NFE",
    "IMPRIME_NOTA_AVULSA_PAPEL",
    "ESPECIE_DEV_MATERIA_PRIMA",
    "SERIE_DEV_MATERIA_PRIMA",
    "UTILIZA_PAUTA_TRANSFERENCIA",
    "GERA_ESTOQUE_IMPORTACAO_NOTA",
    "ALMOXARIFADO_ESTOQUE_NOTA",
    "TIPO_MOVIMENTACAO_IMPORTACAO",
    "DADOS_ADICIONAIS_DANFE",
    "VENCIMENTO_TITULO_DATA_ENTREGA",
    "UTILIZA_FATURAMENTO_COTA",
    "IMP_RASTREAB_COMPROV_ENTREGA",
    "SERIE_NFSE",
    "ESPECIE_NFSE",
    "TIPO_MOV_ESTOQUE_CANCELAMENTO",
    "NFE_TARJA_CANCELADA",
    "IMPRIME_CANHOTO_PENDENTE_FAT",
    "CANHOTO_PENDENTE_DIAS",
    "PESQUISA_AUTOMATICA_ROMANEIO",
    "IMPRIME_DOCUMENTO_PDF",
    "INCLUIR_LINHA_DIGITAVEL_DANFE",
    "RETENCAO_ICMS_FRETE",
    "RETENCAO_ICMS_FRETE_ALIQUOTA",
    "RETENCAO_ICMS_FRETE_CFOP",
    "IMPRIME_RECIBO_PGTO_ENTREGA",
    "INF_NUMERO_LOTE_PRODUTO",
    "ATRIBUIR_MOD_FRETE",
    "NAO_ENVIAR_TRANSP_OP_INTERMUN",
    "NAO_IMPRIMIR_INF_COMP_IMPOSTOS",
    "NAO_UTILIZA_CONTA_ESPECPADRAO",
    "DATA_EMISSAO_IMPOSTOS",
    "COTA_FATURAMENTO_ATE",
    "COTA_QUANTIDADE_DIAS",
    "SERIE_NFE_ENT_PRODUTOR_RURAL",
    "SERIE_NFE_SAI_PRODUTOR_RURAL",
    "ESPECIE_NFE_ENT_PRODUTOR_RURAL",
    "ESPECIE_NFE_SAI_PRODUTOR_RURAL",
    "EXIGE_RECEPCAO_CANCELAMENTO",
    "REALIZA_RECEPCAO_AUTO",
    "ATIVAR_CONTROLE_DT_FATURAMENTO",
    "DATA_INICIO_CONTROLE_FAT",
    "ID_AUTO_TEXTO_EXPED_FAT_EMAIL",
    "HORA_SAIDA_FATURAMENTO",
    "TIPO_CARGA",
    "SEQ_PRODUTO_PREDOMINANTE",
    "PREENCHER_CEP_AUTOMATICAMENTE",
    "CONSISTE_EXPED_PESO_LIQUIDO",
    "GERAR_CONTRIBUICAO_FUNDEINFRA",
    "EMPRESA_LOCAL_FUNDEINFRA",
    "ESPECIE_FUNDEINFRA",
    "FORNECEDOR_FUNDEINFRA",
    "CONTA_CONTABIL_FUNDEINFRA",
    "OBJETO_CUSTO_FUNDEINFRA",
    "PREFIXO_DOCUMENTO_FUNDEINFRA",
    "DIAS_VENCIMENTO_FUNDEINFRA",
    "VENCIMENTO_PROX_MES_FUNDEINFRA",
    "RECOLHIMENTO_FUNDEINFRA",
    "PERMITE_CONTIGENCIA_FSDA",
    "TIPO_IMPOSTO_FUNDEINFRA",
    "DESCONSIDERA_FRETE_BASE_IPI",
    "CFOP_FRETE_DE",
    "CFOP_FRETE_FE",
    "ESPECIE_NOTA_FRETE",
    "SERIE_NOTA_FRETE",
    "CATEGORIA_FRETE_VENDA",
    "CATEGORIA_FRETE_TRANSFERENCIA",
    "OBSERVACAO_NOTA_FRETE",
    "EMPENHO_FRETE",
    "FORNECEDOR_FRETE",
    "FORNECEDOR_TITULO_FRETE",
    "CFOP_NOTA_FRETE_DE",
    "CFOP_NOTA_FRETE_FE",
    "CODIGO_EMPRESA_LOCAL",
    "FRETE_RPA",
    "CREDITA_ICMS_FRETE",
    "FORNECEDOR_IMPORT_FRETE",
    "CATEGORIA_FRETE_SAIDA",
    "CODIGO_INDICE_TITULO_FRETE",
    "EMPENHO_RECEBER_DE_FRETE",
    "EMPENHO_RECEBER_FE_FRETE",
    "OBJETO_CUSTO_RECEBER_FRETE",
    "ESPECIE_COBRANCA_FRETE",
    "CODIGO_AGENTE_RECEBER_FRETE",
    "GERAR_RECEBER_FRETE_TERCEIRO",
    "CODIGO_EMPRESA_LOCAL_RECEBER",
    "PESO_BRUTO_NOTA_FRETE",
    "OBSERVACAO_CTRC",
    "ICMS_PAGO_TOMADOR",
    "CONTROLA_CTRC_EMPRESA",
    "UTILIZA_CTE",
    "VERSAO_LAYOUT_CTE",
    "VERSAO_PROCESSO_CTE",
    "IDENTIFICACAO_AMBIENTE_CTE",
    "IMPRIME_DACTE_CONFERENCIA",
    "MODELO_CTE",
    "SEQUENCIAL_ESPECIE_TIT_FRETE",
    "SERIE_CTE",
    "VALIDA_CANHOTO_FRETE",
    "OBRIGATORIO_MOTORISTA_CTE",
    "OBRIGATORIO_VEICULO_CTE",
    "CODIGO_INSTRUCAO_COBRANCA",
    "TAXA_ENTREGA_SETOR",
    "ID_AUTO_TEXTO_LOGISTICA",
    "ABATIMENTO_TITULO_DEVOLUCAO",
    "CODIGO_BAIXA_DEVOLUCAO",
    "INCLUIR_NOTA_DEV_REG_ENTRADA",
    "INCLUIR_FRETES",
    "INSTRUCAO_COB_CANCELAMENTO",
    "OCORRENCIA_PAGAR_CANCELAMENTO",
    "RASTREABILIDADE_REFATURAMENTO",
    "PERMITE_NFE_NAO_AUTORIZADA_DEV",
    "GERA_DESC_TIT_ACORDO_COMERCIAL",
    "EXPEDIR_COM_UMA_DEV_PENDENTE",
    "TIPO_BAIXA_COMPEN_DEV_RECEBER",
    "TIPO_BAIXA_COMPEN_DEV_PAGAR",
    "LIMITE_QUEBRA_PESO",
    "ADD_BO_INFORM_ADICIONAIS_NFE",
    "ROTEIRIZAR_PEDIDOS",
    "ROTEIRIZAR_PEDIDOS_FILTRO",
    "LAYOUT_EXPORTACAO_DADOS",
    "CAMINHO_GRAVACAO_ARQUIVO_EXP",
    "CAMINHO_IMP_PED_ROTEIRIZADOR",
    "SENHA_WS_VISILOG",
    "USUARIO_WS_VISILOG",
    "UTILIZA_MONITORAMENTO_VIAGEM",
    "WEB_SERVICE_HOST",
    "WEB_SERVICE_URL",
    "WEB_SERVICE_USUARIO",
    "WEB_SERVICE_SENHA",
    "CAMINHO_EXPORTACAO_XML",
    "TEMPERATURA_MINIMA",
    "TEMPERATURA_MAXIMA",
    "CODIGO_CANCELAMENTO",
    "TIPO_MONITORAMENTO",
    "LAYOUT_INTEGRACAO",
    "INTEGRA_SAFE_TRACE",
    "HOST_SAFE_TRACE",
    "URL_SAFE_TRACE",
    "USUARIO_SAFE_TRACE",
    "SENHA_SAFE_TRACE",
    "DESTINATARIO_SAFE_TRACE",
    "ID_AUTO_TEXTO_SAFE_TRACE",
    "ATUALIZA_STATUS_PEDIDO_JCOM",
    "AGRUPA_PEDIDOS",
    "INTEGRACAO_CLIENTE_JCOM",
    "ID_CLIENTE_TAMANHO",
    "ID_TIPO_ATENDIMENTO",
    "ID_CLIENTE_METRAGEM",
    "ID_CLIENTE_FUNCIONARIOS",
    "BANDEJADO",
    "ID_PUBLICO_VENDAS",
    "ID_CLIENTE_NIVEIS",
    "CODIGO_REPRESENTANTE",
    "SEQUENCIAL_REGIAO_VENDA",
    "ATIVAR_INTEGRACAO_MULTI_CTE",
    "CODIGO_FILIAL_INTEG_MULTI_CTE",
    "ID_INTEGRACAO_API_MULTI_CTE",
    "MULTICTE_CATEGORIA",
    "MULTICTE_COMP_CATEGORIA",
    "MULTICTE_CONTA_CONTABIL",
    "MULTICTE_OBJETO_CUSTO",
    "ID_API_CARGA_PATHFIND",
    "ID_API_CARGA_TRAFEGUS",
    "CODIGO_PGR_PADRAO",
    "ID_API_RAVEX",
    "ID_EMPRESA_RAVEX",
    "ID_EMBARCADOR_RAVEX",
    "ATUALIZAR_COORDENADAS_CLIENTE",
    "LIMITE_ATRASO_BLOQUEIO",
    "PROCESSA_BLOQUEIO_AUTOMATICO",
    "MOTIVO_AUTO_BLOQUEIO",
    "PROCESSA_AUTO_DESBLOQUEIO",
    "MOTIVO_AUTO_DESBLOQUEIO",
    "BLOQUEIO_CLIENTE_ALTERA",
    "DESBLOQUEIO_REDE",
    "VALIDAR_EXISTENCIA_TITULOS_VEN",
    "BLOQUEIO_REDE",
    "BO_PERMITE_USUARIO_EXCLUIR",
    "BO_PERMITE_OUTROS_EXCLUIR",
    "ID_AUTO_TEXTO",
    "NOTIFICAR_TITULO_VENCENDO",
    "ATIVA_POLITICA_PONTUALIDADE",
    "NUMERO_JOB_PONTUALIDADE",
    "ALTERAR_SITUACAO_BLOQUEIO_AUT",
    "ALTERAR_SITUACAO_BLOQUEIO_INA",
    "ALTERAR_SITUACAO_DESBLOQUEIO",
    "NUMERO_JOB_INADIMPLENCIA",
    "NUMERO_JOB_INATIVIDADE",
    "PROCESSA_BLOQUEIO_INATIVIDADE",
    "ATIVAR_CONTROLE_ANALI_CREDITO",
    "ROTINA_BLOQUEIO_INADIMPLENCIA",
    "EXECUTA_BLOQUEIO_DIAS_UTEIS",
    "QUANTIDADE_DIAS_DESBLOQUEADO",
    "ULTIMA_COMPRA_REALIZADA",
    "PROCESSA_MAIOR_ACUMULO",
    "NUMERO_JOB_MAIOR_ACUMULO",
    "ALCADA_APROVAR_AVFINANCEIRA",
    "APROVAR_DESBLOQ_INADIMPLENTE",
    "APROVAR_DESBLOQUEIO_INATIVOS",
    "PROCESSA_MAIOR_EXPOSICAO",
    "NUMERO_JOB_MAIOR_EXPOSICAO",
    "CODIGO_EMPRESA",
    "VALOR_MINIMO_BOLETO",
    "TAXA_ADICIONAL",
    "SITUACAO_CLIENTE_AUTO_BLOQUEIO",
    "SITUACAO_CLIENTE_DESBLOQUEADO",
    "VISUALIZAR_TIPO_AGENTE",
    "BLOQUEIO_CLIENTE_NOVO",
    "VERIFICA_ESTOQUE",
    "ESPECIE_TITULO_ICMS",
    "ESPECIE_TITULO_MEIA_NOTA",
    "ESPECIE_COBRANCA_MEIA_NOTA",
    "DESCONTO_FRETE_ITEM",
    "ID_CATEGORIA_VIAGEM",
    "SITUACAO_CLIENTE_INATIVO",
    "VALIDAR_PRODUCAO_EXPEDICAO",
    "SEQUENCIAL_TIPO_DESPESA",
    "CODIGO_FORNECEDOR_ICMSST_ANT",
    "CONTA_CONTABIL_ICMSST_ANT",
    "ESPECIE_TITULO_ICMSST_ANT",
    "ESPECIE_COMISSAO_CANCELAMENTO",
    "UTILIZA_CALCULO_ICMS_FRETE",
    "SEQUENCIAL_CATEGORIA_PEDIDO_RE",
    "SEQUENCIAL_TABELA_PRECO_RE",
    "SEQUENCIAL_CONDICAO_PAGTO_RE",
    "ID_ESPECIE_COBRANCA_REMESSA",
    "EMITENTE_ID_ENTIDADE",
    "ALMOXARIFADO_PRODUTO_1",
    "ALMOXARIFADO_PRODUTO_2",
    "ALMOXARIFADO_PRODUTO_3",
    "ALMOXARIFADO_PRODUTO_4",
    "ALMOXARIFADO_PRODUTO_5",
    "ALMOXARIFADO_PRODUTO_6",
    "ALMOXARIFADO_PRODUTO_7",
    "ALMOXARIFADO_PRODUTO_8",
    "ALMOXARIFADO_PRODUTO_9",
    "ALMOXARIFADO_PRODUTO_10",
    "ALMOXARIFADO_LABEL_1",
    "ALMOXARIFADO_LABEL_2",
    "ALMOXARIFADO_LABEL_3",
    "ALMOXARIFADO_LABEL_4",
    "ALMOXARIFADO_LABEL_5",
    "ALMOXARIFADO_LABEL_6",
    "ALMOXARIFADO_LABEL_7",
    "ALMOXARIFADO_LABEL_8",
    "ALMOXARIFADO_LABEL_9",
    "ALMOXARIFADO_LABEL_10",
    "SEQUENCIAL_TIPO_DESPESA_DESCAR",
    "HORA_NOTIFICACAO_LEMBRETE_TIT",
    "HR_EXECUCAO_JOB_CANCEL_PEDIDO",
    "NUMERO_JOB_CANCEL_PEDIDO",
    "LIBERA_PRECO_ALTERACAO_PEDIDO",
    "HR_EXECUCAO_JOB_PONTUALIDADE",
    "SITUACAO_CLIENTE_PRECADASTRADO",
    "HORA_BLOQUEIO_INADIMPLENCIA",
    "HORA_BLOQUEIO_INATIVIDADE",
    "ID_DOCUMENTO_TERMO_COMPROMISSO",
    "HR_EXECUCAO_MAIOR_ACUMULO",
    "ID_TIPO_DESPESA_PEDAGIO",
    "DESPESA_TAXA_ENTREGA",
    "CONTA_COMPENSACAO_DEV",
    "SEQUENCIAL_TIPO_CLIENTE",
    "ID_CANAL_VENDAS",
    "ID_TIPO_CADASTRO",
    "ID_DESTINO_RECEPCAO",
    "TABELA_PRECO_ESTOQUE",
    "ID_SETOR_INDUSTRIA",
    "ID_MOTIVO_BLOQUEIO",
    "HR_EXECUCAO_MAIOR_EXPOSICAO",
    "OBSERVACAO",
};

// Sequences the editor takes child-row keys from.
const std::vector<std::string> kNamedSequences = {
    "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO",       "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO_USUAR",
    "KORVA_VEN.SQ_PARAMETROS_AUTORIZA_XML",     "KORVA_VEN.SQ_PARAMETROS_DT_ENTREGA_PED",
    "KORVA_VEN.SQ_PARAMETROS_EXCECAO_AGT_CAN",  "KORVA_VEN.SQ_PARAMETROS_OBS_CERTIFICADO",
    "KORVA_VEN.SQ_PARAMETRO_ESTACAO_EXPEDICAO", "KORVA_VEN.SQ_PARAMETRO_EXPEDICAO_TENDAL",
    "KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA",      "KORVA_VEN.SQ_PERMISSAO_ANALISE_CREDITO",
    "KORVA_VEN.SQ_PERMISSAO_CANCELAR_ROMANEIO", "KORVA_VEN.SQ_PERMISSAO_REMOV_PEDIDO_ROM",
    "KORVA_VEN.SQ_PERMIS_CONTROLE_VIDA_RECEP",  "KORVA_VEN.SQ_USUARIO_EXCECAO_DT_ENTREGA",
    "KORVA_VEN.SQ_USUARIO_EXCECAO_HORARIO",     "KORVA_VEN.SQ_USUARIO_FORMA_EXPEDICAO",
    "KORVA_VEN.SEQ_PARAMETROS_FORNECEDOR_UF",
};

// A fixture that gives each test its own in-memory SQLite session with the schema's sequences
// registered. Nothing carries over from one test to the next, because every session starts on a
// new empty database.
class SchemaTest : public ::testing::Test {
 protected:
  // SetUp runs before each TEST_F body, so every test starts from a database that checkSchema
  // reports as Empty.
  void SetUp() override { connection_ = openMemory(driver_); }

  db::sqlite::SqliteDriver driver_;
  // This member is declared after driver_, so it is destroyed first and the session never outlives
  // its driver.
  std::unique_ptr<db::DriverConnection> connection_;
};

// Each case pairs a script with the statements splitStatements must return. A semicolon ends a
// statement only outside single-quoted strings, double-quoted names, line and block comments, and
// BEGIN...END trigger bodies. The terminating semicolon is dropped.
TEST(SplitStatements, SplitsOnSemicolonsOutsideStringsNamesAndComments) {
  struct Case {
    std::string script;
    std::vector<std::string> statements;
  };
  // Some cases traced: in 'it''s; fine' the doubled quote does not close the literal. The block
  // comment after SELECT 1 yields no statement, while the leading line comment stays with its
  // statement. A script of bare semicolons and a comment gives an empty list. "SELECT 3" without a
  // semicolon is still returned as one statement.
  const std::vector<Case> cases = {
      {"CREATE TABLE A (X NUMBER);\nCREATE TABLE B (Y NUMBER);",
       {"CREATE TABLE A (X NUMBER)", "CREATE TABLE B (Y NUMBER)"}},
      {"INSERT INTO T VALUES ('a;b', 'it''s; fine');",
       {"INSERT INTO T VALUES ('a;b', 'it''s; fine')"}},
      {"CREATE TABLE \"S;T\" (X NUMBER);", {"CREATE TABLE \"S;T\" (X NUMBER)"}},
      {"-- a comment; not a statement\nSELECT 1 FROM DUAL; /* c; d */",
       {"-- a comment; not a statement\nSELECT 1 FROM DUAL"}},
      {";;  \n -- only a comment\n;", {}},
      {"CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE U SET X = 1; DELETE FROM V; END;\nSELECT "
       "2;",
       {"CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE U SET X = 1; DELETE FROM V; END",
        "SELECT 2"}},
      {"SELECT 3", {"SELECT 3"}},
  };
  // Every case runs even after one fails, because EXPECT_EQ does not stop the loop.
  for (const Case& c : cases) {
    // The trace prints the script beside any failure, so the failing case is identifiable.
    SCOPED_TRACE(c.script);
    EXPECT_EQ(splitStatements(c.script), c.statements);
  }
}

// The fingerprint must ignore comments, runs of blanks and the space before a semicolon. It must
// change with any token, with an added statement, with the version, and with blanks inside string
// literals.
TEST(SchemaFingerprint, FollowsTheStatementsNotTheirLayout) {
  // Builds a definition with one script and returns only its fingerprint, so the cases compare
  // plain strings.
  auto schema = [](std::string text, int version = 1) {
    SchemaDefinition definition;
    definition.version = version;
    definition.scripts = {{"a.sql", std::move(text)}};
    return definition.fingerprint();
  };
  const std::string base = schema("CREATE TABLE T (X NUMBER(1));");
  // These are the same tokens as base, laid out with a comment, extra blanks, line breaks and "
  // ;", so the fingerprint must be equal.
  EXPECT_EQ(schema("-- the table\nCREATE   TABLE T\n  (X NUMBER(1)) ;\n"), base);
  // Changing the precision from 1 to 2 alters a single token, and that alone must change the
  // fingerprint.
  EXPECT_NE(schema("CREATE TABLE T (X NUMBER(2));"), base);
  EXPECT_NE(schema("CREATE TABLE T (X NUMBER(1)); CREATE TABLE U (Y DATE);"), base);
  // The text is identical and only the version differs, so the version is part of the fingerprint.
  EXPECT_NE(schema("CREATE TABLE T (X NUMBER(1));", 2), base);
  // Two blanks against one inside a quoted literal must differ, so layout normalisation stops at
  // string boundaries.
  EXPECT_NE(schema("INSERT INTO T VALUES ('a  b');"), schema("INSERT INTO T VALUES ('a b');"))
      << "blanks inside strings are data";
}

// createSchema without a definition builds the default schema. Each name in kNamedObjects, a
// schema prefix, a dot and a name, must exist as a single table or view name.
TEST_F(SchemaTest, CreatesEveryObjectTheModuleNames) {
  createSchema(*connection_);
  const std::set<std::string> objects = objectNames(*connection_);
  // Each missing name is reported on its own, because the loop uses EXPECT and prints the name.
  for (const std::string& name : kNamedObjects) EXPECT_TRUE(objects.count(name)) << name;
  // Every view can be read (its tables and functions exist).
  for (const std::string& name : kNamedObjects) {
    SCOPED_TRACE(name);
    // Quoting the whole dotted name makes SQLite read it as one identifier and not as
    // schema.table. Counting the rows of a view fails if any table or function it uses is missing,
    // which EXPECT_NO_THROW turns into a failure.
    EXPECT_NO_THROW(rows(*connection_, "SELECT COUNT(*) FROM \"" + name + "\""));
  }
}

// The column set is checked both ways: each listed column must exist, and the equal sizes rule out
// extra columns. A name listed twice in kParametrosColumns would also show up as a size mismatch,
// since names is a set.
TEST_F(SchemaTest, ParametrosHasEveryColumnOfTheRecordKeyedByCompany) {
  createSchema(*connection_);
  const auto columns = tableColumns(*connection_, "KORVA_VEN.PARAMETROS");
  std::set<std::string> names;
  for (const auto& column : columns) names.insert(column.name);
  for (const std::string& name : kParametrosColumns) EXPECT_TRUE(names.count(name)) << name;
  EXPECT_EQ(names.size(), kParametrosColumns.size()) << "a column nobody reads";
  // find_if returns the first column with pk set, and it must be CODIGO_EMPRESA, so the record is
  // keyed by company. Key columns after that one are not examined.
  const auto key =
      std::find_if(columns.begin(), columns.end(), [](const auto& c) { return c.primaryKey; });
  ASSERT_NE(key, columns.end());
  EXPECT_EQ(key->name, "CODIGO_EMPRESA");
}

TEST_F(SchemaTest, DeclaredTypesAreOracleTypes) {
  createSchema(*connection_);
  // The accepted forms are NUMBER alone or with precision and optional scale (NUMBER(10),
  // NUMBER(15,2)), VARCHAR2 with a length, DATE and CLOB. regex_match needs the whole declared
  // type to match, so INTEGER, TEXT or VARCHAR2 without a length fail.
  const std::regex oracleType(R"(NUMBER(\(\d+(,\d+)?\))?|VARCHAR2\(\d+\)|DATE|CLOB)");
  int checked = 0;
  // objectNames with "table" leaves views out, since views have no declared column types of their
  // own.
  for (const std::string& table : objectNames(*connection_, "table")) {
    // Tables prefixed KORVA$, such as the version table, and SQLite's own tables are skipped,
    // because they are not part of the Oracle-typed schema.
    if (table.starts_with("KORVA$") || table.starts_with("sqlite_")) continue;
    for (const auto& column : tableColumns(*connection_, table)) {
      EXPECT_TRUE(std::regex_match(column.type, oracleType))
          << table << "." << column.name << " " << column.type;
      ++checked;
    }
  }
  // This guards against a loop that checks nothing: more columns than PARAMETROS alone has means
  // several tables were walked.
  EXPECT_GT(checked, static_cast<int>(kParametrosColumns.size()));
}

// Each registered SequenceKey must name a column that exists in its table, every sequence the
// editor names must be registered, and the engine must hand out consecutive values.
TEST_F(SchemaTest, SequencesKeyExistingColumnsAndCoverEveryNamedSequence) {
  createSchema(*connection_);
  std::set<std::string> registered;
  for (const SequenceKey& key : schemaSequences()) {
    registered.insert(std::string(key.sequence));
    std::set<std::string> names;
    // The table's column names are gathered into a set so the key column can be looked up by name.
    for (const auto& c : tableColumns(*connection_, std::string(key.table))) names.insert(c.name);
    EXPECT_TRUE(names.count(std::string(key.keyColumn))) << key.sequence;
  }
  // Registered sequences may go beyond kNamedSequences; only coverage of the named ones is
  // required.
  for (const std::string& name : kNamedSequences) EXPECT_TRUE(registered.count(name)) << name;
  // Through the engine: consecutive keys.
  const Value first =
      scalar(*connection_, "SELECT KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA.NEXTVAL FROM DUAL");
  const Value second =
      scalar(*connection_, "SELECT KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA.NEXTVAL FROM DUAL");
  EXPECT_EQ(second.asInteger(), first.asInteger() + 1);
}

// Child rows are tied to a parameter record through CODIGO_EMPRESA. Deleting one company's record
// removes that company's children and no others, and a child row for a company without a record is
// refused.
TEST_F(SchemaTest, RowsWrittenAfterTheRecordGoWithIt) {
  createSchema(*connection_);
  // Records for companies 1 and 2 exist so that deleting company 1 can be shown to leave company 2
  // alone.
  execute(*connection_, "INSERT INTO \"KORVA_VEN.PARAMETROS\" (CODIGO_EMPRESA) VALUES (1)");
  execute(*connection_, "INSERT INTO \"KORVA_VEN.PARAMETROS\" (CODIGO_EMPRESA) VALUES (2)");
  // Each company gets one certificate note and one hour exception, with the company number also
  // used as the row id.
  for (int company : {1, 2}) {
    const std::string c = std::to_string(company);
    execute(*connection_,
            "INSERT INTO \"KORVA_VEN.PARAMETROS_OBS_CERTIFICADO\" "
            "(ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA, OBSERVACAO_GERAL) "
            "VALUES (" +
                c + ", " + c + ", 'nota')");
    // A second child table is filled so the test shows the link on more than one kind of child.
    execute(*connection_,
            "INSERT INTO \"KORVA_VEN.USUARIO_EXCECAO_HORARIO\" "
            "(ID_USUARIO_EXCECAO_HORARIO, CODIGO_EMPRESA, USUARIO) "
            "VALUES (" +
                c + ", " + c + ", 'DEMO')");
  }
  // After this delete, company 1 must have no rows in either child table.
  execute(*connection_, "DELETE FROM \"KORVA_VEN.PARAMETROS\" WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(scalar(*connection_,
                   "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS_OBS_CERTIFICADO\" "
                   "WHERE CODIGO_EMPRESA = 1")
                .asInteger(),
            0);
  EXPECT_EQ(scalar(*connection_,
                   "SELECT COUNT(*) FROM \"KORVA_VEN.USUARIO_EXCECAO_HORARIO\" "
                   "WHERE CODIGO_EMPRESA = 1")
                .asInteger(),
            0);
  // The certificate table keeps exactly company 2's note, so the delete did not spread beyond its
  // company.
  EXPECT_EQ(scalar(*connection_, "SELECT COUNT(*) FROM \"KORVA_VEN.PARAMETROS_OBS_CERTIFICADO\"")
                .asInteger(),
            1)
      << "the other company keeps its notes";
  // A child row of a record that was never stored is refused.
  EXPECT_THROW(execute(*connection_,
                       "INSERT INTO \"KORVA_VEN.PARAMETROS_OBS_CERTIFICADO\" "
                       "(ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA) VALUES (9, 7)"),
               DatabaseError);
}

// ---- versioning ---------------------------------------------------------------------------

SchemaDefinition tinySchema(int version, std::vector<Migration> migrations = {}) {
  // Version 1 holds table A.T with column X only; any other version adds Y VARCHAR2(5). Versions 2
  // and 3 therefore share the same text and differ only in number and migrations.
  SchemaDefinition schema;
  schema.version = version;
  schema.scripts = {{"tiny.sql", version == 1
                                     ? "CREATE TABLE \"A.T\" (X NUMBER(1));"
                                     : "CREATE TABLE \"A.T\" (X NUMBER(1), Y VARCHAR2(5));"}};
  // Each migration starts at the version it upgrades from: {1, ...} takes a version 1 file to 2,
  // and {2, ...} takes a version 2 file to 3.
  schema.migrations = std::move(migrations);
  return schema;
}

// A new database is Empty and at version 0. After createSchema it is Current at kSchemaVersion and
// opens without error.
TEST_F(SchemaTest, NewDatabaseIsCreatedAndRecognised) {
  EXPECT_EQ(checkSchema(*connection_).state, SchemaState::Empty);
  EXPECT_EQ(schemaVersion(*connection_), 0);
  createSchema(*connection_);
  const SchemaStatus status = checkSchema(*connection_);
  EXPECT_EQ(status.state, SchemaState::Current);
  EXPECT_EQ(status.fileVersion, kSchemaVersion);
  EXPECT_EQ(schemaVersion(*connection_), kSchemaVersion);
  EXPECT_NO_THROW(openSchema(*connection_));
  // createSchema only runs on an Empty database, so a second call throws.
  EXPECT_THROW(createSchema(*connection_), Error) << "never over an existing schema";
}

// An empty database cannot be opened, and its DatabaseError message must contain "vazio". A
// database holding only an unrelated table is Foreign, and both openSchema and createSchema refuse
// it.
TEST_F(SchemaTest, EmptyOrForeignDatabasesAreRefusedOnOpen) {
  try {
    openSchema(*connection_);
    FAIL() << "an empty database has no schema to use";
  } catch (const DatabaseError& e) {
    // The check looks for a word in the message, so rewording the message breaks this test.
    EXPECT_NE(std::string(e.what()).find("vazio"), std::string::npos) << e.what();
  }
  // One table that createSchema did not make is enough to move the state from Empty to Foreign.
  execute(*connection_, "CREATE TABLE CLIENTES (ID NUMBER(10))");
  const SchemaStatus status = checkSchema(*connection_);
  EXPECT_EQ(status.state, SchemaState::Foreign);
  EXPECT_THROW(openSchema(*connection_), DatabaseError);
  EXPECT_THROW(createSchema(*connection_), Error);
}

TEST_F(SchemaTest, FileOfANewerVersionIsRefused) {
  // The file is written with version 2 of the small schema and then judged against version 1.
  createSchema(*connection_, tinySchema(2));
  const SchemaStatus status = checkSchema(*connection_, tinySchema(1));
  // A stored version above the definition's is Newer, and fileVersion reports the stored 2.
  EXPECT_EQ(status.state, SchemaState::Newer);
  EXPECT_EQ(status.fileVersion, 2);
  try {
    openSchema(*connection_, tinySchema(1));
    FAIL() << "a newer file must not be read";
  } catch (const DatabaseError& e) {
    // The refusal must mention "versão mais nova" in its message, and openSchema must throw
    // instead of reading the file.
    EXPECT_NE(std::string(e.what()).find("versão mais nova"), std::string::npos) << e.what();
  }
}

// A version 1 file is checked against a definition with a step from 1. It is Older and upgradable,
// and after openSchema it is Current at version 2.
TEST_F(SchemaTest, OlderFileIsUpgradedThroughItsMigrations) {
  createSchema(*connection_, tinySchema(1));
  // This migration holds the single ALTER that brings the version 1 table to the version 2 text.
  const SchemaDefinition v2 = tinySchema(2, {{1, {"ALTER TABLE \"A.T\" ADD Y VARCHAR2(5)"}}});
  const SchemaStatus before = checkSchema(*connection_, v2);
  EXPECT_EQ(before.state, SchemaState::Older);
  EXPECT_TRUE(before.upgradable);

  openSchema(*connection_, v2);
  EXPECT_EQ(checkSchema(*connection_, v2).state, SchemaState::Current);
  EXPECT_EQ(schemaVersion(*connection_), 2);
  // An insert that names Y proves the migration added the column.
  execute(*connection_, "INSERT INTO \"A.T\" (X, Y) VALUES (1, 'novo')");
}

// A file made before the procedures' view existed gets it on opening.
TEST(SchemaUpgrade, FileOfVersionOneGainsTheProceduresView) {
  auto engine = makeEngine();
  auto connection = openMemory(*engine);
  createSchema(*connection);
  execute(*connection, "DROP VIEW ALL_PROCEDURES");
  // The stored version is the VERSION column of KORVA$SCHEMA_VERSION, and rewriting it makes the
  // file look older.
  execute(*connection, "UPDATE \"KORVA$SCHEMA_VERSION\" SET VERSION = 1");
  const SchemaStatus before = checkSchema(*connection);
  EXPECT_EQ(before.state, SchemaState::Older);
  EXPECT_TRUE(before.upgradable);

  openSchema(*connection);
  EXPECT_EQ(checkSchema(*connection).state, SchemaState::Current);
  EXPECT_EQ(schemaVersion(*connection), kSchemaVersion);
  // After the upgrade the view must list exactly one row for KORVA's SET_NLS_PARAMETERS with a
  // null procedure name.
  EXPECT_EQ(scalar(*connection,
                   "SELECT COUNT(*) FROM ALL_PROCEDURES WHERE OWNER = 'KORVA' AND "
                   "OBJECT_NAME = 'SET_NLS_PARAMETERS' AND PROCEDURE_NAME IS NULL"),
            Value(1));
}

// The only migration starts at version 2, so a version 1 file has no path to 3. It is Older but
// not upgradable, openSchema throws, and the stored version stays 1.
TEST_F(SchemaTest, OlderFileWithoutMigrationIsRefusedAndLeftAsItWas) {
  createSchema(*connection_, tinySchema(1));
  // Version 3 differs from version 1 in its text, yet the missing step alone decides the outcome.
  const SchemaDefinition v3 = tinySchema(3, {{2, {"ALTER TABLE \"A.T\" ADD Z NUMBER(1)"}}});
  const SchemaStatus status = checkSchema(*connection_, v3);
  EXPECT_EQ(status.state, SchemaState::Older);
  EXPECT_FALSE(status.upgradable) << "no step from version 1 to 2";
  EXPECT_THROW(openSchema(*connection_, v3), DatabaseError);
  // The version reading 1 after the throw shows that the refusal wrote nothing.
  EXPECT_EQ(schemaVersion(*connection_), 1);
}

// The step from 1 to 2 has two statements: the first succeeds and the second names a table that
// does not exist. openSchema must throw, and the whole upgrade is undone, including the ALTER that
// had succeeded.
TEST_F(SchemaTest, FailingMigrationLeavesTheFileUntouched) {
  createSchema(*connection_, tinySchema(1));
  const SchemaDefinition v2 = tinySchema(
      2, {{1, {"ALTER TABLE \"A.T\" ADD Y VARCHAR2(5)", "ALTER TABLE \"NO.SUCH\" ADD Z NUMBER"}}});
  EXPECT_THROW(openSchema(*connection_, v2), DatabaseError);
  EXPECT_EQ(schemaVersion(*connection_), 1);
  std::set<std::string> names;
  for (const auto& c : tableColumns(*connection_, "A.T")) names.insert(c.name);
  // Only X remains, so the Y column added by the first statement did not survive the failure.
  EXPECT_EQ(names, (std::set<std::string>{"X"})) << "the first step was rolled back too";
}

// Same version with a different precision gives a different fingerprint. The file is reported as
// Altered, and openSchema refuses it.
TEST_F(SchemaTest, SameVersionWithOtherStatementsIsRefused) {
  createSchema(*connection_, tinySchema(1));
  SchemaDefinition other = tinySchema(1);
  // Only the script text changes; the version and the migrations match the stored file.
  other.scripts[0].text = "CREATE TABLE \"A.T\" (X NUMBER(2));";
  const SchemaStatus status = checkSchema(*connection_, other);
  EXPECT_EQ(status.state, SchemaState::Altered);
  EXPECT_THROW(openSchema(*connection_, other), DatabaseError);
}

// The second script creates B.U and then fails on a misspelt statement. createSchema must throw a
// DatabaseError whose message contains "schema/broken.sql", and leave the database Empty.
TEST_F(SchemaTest, FailingScriptRollsTheCreationBackAndNamesTheScript) {
  SchemaDefinition broken = tinySchema(1);
  broken.scripts.push_back(
      {"schema/broken.sql", "CREATE TABLE \"B.U\" (X NUMBER(1));\nCREATE TABL oops;"});
  try {
    createSchema(*connection_, broken);
    FAIL() << "the statement is invalid";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("schema/broken.sql"), std::string::npos) << e.what();
  }
  // Empty means that A.T from the first script and B.U from the second were both rolled back.
  EXPECT_EQ(checkSchema(*connection_).state, SchemaState::Empty);
}

}  // namespace
}  // namespace korva::erp::testing
