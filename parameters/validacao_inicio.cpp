/*
 * Early steps of the save validation. They check the cutoff-date limit for the shipping list
 * (romaneio), the rural-producer invoice series, the inactivity-block fields and the
 * invoice-cancellation codes. They also fill defaults into the row. Each step reads the row
 * through the class helpers and writes with escreve. It stops the save through recusa or
 * interrompe, so a step ends at its first failing check.
 */
#include <charconv>
#include <string>

#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/text.h"

namespace korva::parameters {

namespace {

// The routine name written by passoValoresIniciais when automatic blocking is on and no routine is
// set yet.
constexpr const char* kRotinaInadimplenciaPadrao = "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA";

// A producer series is a whole number from 920 to 969; a text that is not a number is outside.
bool serieProdutorRuralValida(const std::string& texto) {
  const std::string numero = trim(texto);
  int valor = 0;
  const char* fim = numero.data() + numero.size();
  // The whole trimmed text must parse. " 925 " trims to 925 and passes. "92a" stops at the letter,
  // so resto differs from fim. "970" parses but is above 969. A text of blanks trims to empty and
  // gives an error.
  const auto [resto, erro] = std::from_chars(numero.data(), fim, valor);
  return erro == std::errc() && resto == fim && valor >= 920 && valor <= 969;
}

}  // namespace

void ValidacaoGravacao::passoRomaneio() {
  // A null day count reads as 0, so switching the limit on without giving days is refused.
  if (ligado("LIMITA_DATA_ROMANEIO") && numero("DIAS_DATA_ROMANEIO") <= 0) {
    recusa(Mensagem::erro(
        "Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior que 0"));
  }
}

void ValidacaoGravacao::passoValoresIniciais() {
  if (vazio("HR_EXECUCAO_MAIOR_ACUMULO")) escreve("HR_EXECUCAO_MAIOR_ACUMULO", Value(0));
  if (vazio("HORA_BLOQUEIO_INATIVIDADE")) escreve("HORA_BLOQUEIO_INATIVIDADE", Value(0));

  if (ligado("PROCESSA_BLOQUEIO_AUTOMATICO") && vazio("ROTINA_BLOQUEIO_INADIMPLENCIA")) {
    escreve("ROTINA_BLOQUEIO_INADIMPLENCIA", Value(kRotinaInadimplenciaPadrao));
  }
}

void ValidacaoGravacao::passoSeriesProdutorRural() {
  const struct {
    const char* coluna;
    const char* texto;
  } series[] = {
      {"SERIE_NFE_ENT_PRODUTOR_RURAL",
       "Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
       "verifique!"},
      {"SERIE_NFE_SAI_PRODUTOR_RURAL",
       "Série de NF-e Saída Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
       "verifique!"},
  };
  for (const auto& serie : series) {
    // An empty series is allowed; only a filled one must be in range. The entry series is checked
    // before the exit series, so its message wins when both are wrong.
    if (vazio(serie.coluna)) continue;
    if (!serieProdutorRuralValida(campo(serie.coluna).value().asText())) {
      recusa(Mensagem::erro(serie.texto));
    }
  }
}

void ValidacaoGravacao::passoBloqueioInatividade() {
  if (ligado("PROCESSA_BLOQUEIO_INATIVIDADE")) {
    // Both day fields are required only while inactivity blocking is on. The first missing one is
    // the one reported.
    if (vazio("QUANTIDADE_DIAS_DESBLOQUEADO")) {
      recusa(
          Mensagem::erro("Por Favor preencha o campo \" Desbloqueado a mais de \" na aba "
                         "Bloqueio / Desbloqueio Cliente"));
    }
    if (vazio("ULTIMA_COMPRA_REALIZADA")) {
      recusa(
          Mensagem::erro("Por Favor preencha o campo \" Ultima Compra Realizada a mais de \" "
                         "na aba Bloqueio / Desbloqueio Cliente"));
    }
  }
}

void ValidacaoGravacao::passoTipoBaixaCancelamento() {
  if (vazio("CODIGO_BAIXA_CANCELAMENTO_NOTA")) {
    recusa(
        Mensagem::erro("É necessário informar o \"Tipo Baixa\", aba Faturamento / "
                       "Cancelamento Nota. Verifique!"));
  }
}

void ValidacaoGravacao::passoInstrucaoCancelamento() {
  if (vazio("CODIGO_INSTRUCAO_CANCELAMENTO")) {
    recusa(
        Mensagem::erro("É necessário informar a \"Instrução\", aba Faturamento / "
                       "Cancelamento Nota. Verifique!"));
  }
}

void ValidacaoGravacao::passoDadosAdicionaisDanfe() {
  if (vazio("VALIDA_LINHA_PROD_PEDIDO_WEB")) escreve("VALIDA_LINHA_PROD_PEDIDO_WEB", Value(0));

  // The marker check shows its own warning.
  if (!lista.ValidaTrechoConsumidorFinal()) interrompe();

  // Without lot numbers at reception (0 or null), a lot cannot be obligatory, so its obligation is
  // forced to 0. The validity date below follows the same rule.
  if (numero("UTILIZA_NUMERO_LOTE_RECEPCAO") == 0) escreve("OBRIGA_NUMERO_LOTE_RECEPCAO", Value(0));
  if (numero("UTILIZA_DATA_VALIDADE_RECEPCAO") == 0) {
    escreve("OBRIGA_DATA_VALIDADE_RECEPCAO", Value(0));
  }
}

}  // namespace korva::parameters
