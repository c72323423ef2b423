/*
 * Checks on the invoicing tab that run as steps of the save validation. They clear values the
 * current settings leave unused, and refuse when a required value is missing or the exit hour
 * conflicts with the invoicing method. A refusal first shows a warning. Then mostraFaturamento
 * switches the editor to the invoicing page and focuses the grid row, and interrompe aborts the
 * run.
 */
#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/controls.h"

namespace korva::parameters {

namespace {

// The invoicing tab is the fourth page of the editor.
constexpr int kPaginaFaturamento = 3;

}  // namespace

void ValidacaoGravacao::passoEspecieCobranca() {
  // Collection species of the last invoiced sale, or a default one.
  if (numero("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
    // Example: with BUSCA_ESPECIE_COBRANCA_VENDA at 1 and no default species the save is refused,
    // while with the flag at 0 the default species is cleared instead.
    if (campo("ID_ESPECIE_COBRANCA_PADRAO").asText().empty()) {
      recusa(
          Mensagem::aviso("Atenção! O parâmetro Buscar Espécie de Cobrança da Última Venda "
                          "Faturada está marcado, portando é necessário preencher o campo "
                          "Espécie Cobrança Padrão. "));
    }
  } else {
    limpa("ID_ESPECIE_COBRANCA_PADRAO");
  }
}

void ValidacaoGravacao::passoDespesaPedagio() {
  // Toll expense: only the data-export layout 3 carries it.
  if (numero("LAYOUT_EXPORTACAO_DADOS") != 3) {
    // Any layout other than 3 clears all three toll columns, so no stale expense stays stored with
    // it.
    limpa("DESCRICAO_DESPESA_PEDAGIO");
    limpa("ID_TIPO_DESPESA_PEDAGIO");
    limpa("CODIGO_DESPESA_PEDAGIO");
  } else if (!campo("CODIGO_DESPESA_PEDAGIO").isNull()) {
    verificaTipoDespesa("CODIGO_DESPESA_PEDAGIO", "DESCRICAO_DESPESA_PEDAGIO",
                        "ID_TIPO_DESPESA_PEDAGIO", "Tipo Despesa inválido ou não cadastrado.", {},
                        true);
  }
}

void ValidacaoGravacao::passoCotaFaturamento() {
  // Example: a quota of blank text or 0 days is refused; the trimmed-text test catches blanks and
  // the number test catches zero or negative values.
  if (ligado("COTA_FATURAMENTO_ATE") && (trim(campo("COTA_QUANTIDADE_DIAS").asText()).empty() ||
                                         numero("COTA_QUANTIDADE_DIAS") <= 0)) {
    mostra(
        Mensagem::aviso("ATENÇÃO! A Quantidade de Dias de Limitar Cota de Faturamento deverá "
                        "ser maior que zero. Por favor verifique."));
    mostraFaturamento("DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS");
    interrompe();
  }
}

void ValidacaoGravacao::passoHoraSaidaFaturamento() {
  if (ligado("HORA_SAIDA_FATURAMENTO") && !lista.Fn_CalculoFaturamentoMetodoM()) {
    mostra(
        Mensagem::aviso("Informar manualmente o horário de saída é permitido somente quando o "
                        "método de faturamente for \"M\""));
    mostraFaturamento("DBVerticalGrid_FaturamentoDBEditorHORA_SAIDA_FATURAMENTO");
    interrompe();
  }
}

void ValidacaoGravacao::mostraFaturamento(std::string_view linha) {
  // The page switch is skipped when there is no editor, in focus-verification mode, or when the
  // page control has fewer than four pages; the grid row is focused in every case.
  if (editor && !focoVerificado_) {
    auto* paginas =
        dynamic_cast<ui::PageControl*>(editor->janela().findComponentDeep("PageControl1"));
    if (paginas && kPaginaFaturamento < static_cast<int>(paginas->pages().size())) {
      paginas->setActivePageIndex(kPaginaFaturamento);
    }
  }
  focaLinha("DBVerticalGrid_Faturamento", linha);
}

}  // namespace korva::parameters
