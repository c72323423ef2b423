// Client pre-registration, Fundeinfra, registration type, order hours, notifications, returns,
// flex account and Multi CTe: the last checks before the row is written.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"

#include "parameters/horas.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "session/server_queries.h"

namespace korva::parameters {

namespace {

// The registration-type code is a number; a text that is not one matches no type.
std::optional<std::int64_t> codigoNumerico(const std::string& texto) {
  // Parses the whole text or nothing. "12" gives 12, while "12a" or an empty text give no value,
  // because from_chars must stop exactly at the text's end.
  std::int64_t codigo = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), codigo);
  if (erro != std::errc() || fim != texto.data() + texto.size()) return std::nullopt;
  return codigo;
}

constexpr std::string_view kSemPermissaoTipoCadastro =
    "Você não possui Permissão para Alterar o Tipo Cadastro!";

}  // namespace

void ValidacaoGravacao::passoPreCadastro() {
  if (!ligado("OBRIG_INF_ADIC_PRE_CADASTRO")) return;
  // The first empty column refuses the save. All seven columns share one message, which does not
  // say which one is missing.
  for (std::string_view coluna :
       {"CODIGO_TIPO_CLIENTE", "ID_CLIENTE_TAMANHO", "ID_CLIENTE_METRAGEM", "ID_CLIENTE_NIVEIS",
        "ID_CLIENTE_FUNCIONARIOS", "ID_PUBLICO_VENDAS", "ID_TIPO_ATENDIMENTO"}) {
    if (vazio(coluna)) {
      recusa(
          Mensagem::erro("Se Informações Comerciais Obrigatórias no Pré Cadastro de Cliente "
                         "estiver marcado, todos os campos da aba integração pré cadastro "
                         "devem ser preenchidos!! "));
    }
  }
}

void ValidacaoGravacao::passoFundeinfra() {
  if (!ligado("GERAR_CONTRIBUICAO_FUNDEINFRA")) return;
  // Same pattern as the pre-registration check, but shown as a warning.
  for (std::string_view coluna : {"EMPRESA_LOCAL_FUNDEINFRA", "ESPECIE_FUNDEINFRA",
                                  "FORNECEDOR_FUNDEINFRA", "CONTA_CONTABIL_FUNDEINFRA"}) {
    if (vazio(coluna)) {
      recusa(
          Mensagem::aviso("Ao marcar \"Gerar Título Pagar Recolhimento Fundeinfra\", todos "
                          "os campos para geração do Título a Pagar devem ser "
                          "preenchidos!! "));
    }
  }
}

void ValidacaoGravacao::passoHorarioInicialPedidos() {
  if (ligado("ATIVA_HORARIO_PEDIDOS") && vazio("HORA_INICIAL")) {
    recusa(
        Mensagem::erro("Foi ativado a regra de horário para digitação de pedidos, e o "
                       "Horário Inicial não foi configurado, por favor verifique!"));
  }
}

void ValidacaoGravacao::passoHorarioFinalPedidos() {
  if (ligado("ATIVA_HORARIO_PEDIDOS") && vazio("HORA_FINAL")) {
    recusa(
        Mensagem::erro("Foi ativado a regra de horário para digitação de pedidos, e o "
                       "Horário Final não foi configurado, por favor verifique!"));
  }
}

void ValidacaoGravacao::passoIntervaloHorarioPedidos() {
  // A missing hour was refused by its own step.
  if (!ligado("ATIVA_HORARIO_PEDIDOS") || vazio("HORA_INICIAL") || vazio("HORA_FINAL")) return;
  // Both hours are compared as the integers horas::minutosDaFracao returns. The inverted case is
  // reported first; equal values pass that test and are refused by the next one.
  const std::int64_t inicial = horas::minutosDaFracao(numero("HORA_INICIAL"));
  const std::int64_t final = horas::minutosDaFracao(numero("HORA_FINAL"));
  if (inicial > final) {
    recusa(Mensagem::erro(
        "Atenção! Hora inicial não pode ser maior que a hora final, por favor verifique."));
  }
  if (inicial == final) {
    recusa(Mensagem::erro(
        "Horário Inicial e Horário Final não podem ser iguais. Por favor verifique!"));
  }
}

void ValidacaoGravacao::passoNotificacaoLiberacaoPreco() {
  if (!ligado("UTILIZA_NOTIFICACAO_LIB_PRECO")) {
    // With notifications off, the auto-text key and its description are cleared, so the row keeps
    // no auto-text for a notification that is off.
    limpa("ID_AUTO_TEXTO_LIBERACAO_PRECO");
    limpa("DESC_AUTO_TEXTO_LIB_PRECO");
    return;
  }
  if (vazio("ID_AUTO_TEXTO_LIBERACAO_PRECO")) {
    recusa(
        Mensagem::erro("Atenção! Não foi informado o auto texto da notificação de Agente de "
                       "Vendas na Liberação de Preço Pedido, por favor verifique!"));
  }
  // The auto-text must exist with notification process 7. A row that exists under another process
  // is treated as not found.
  if (primeiroValor("SELECT 1 FROM KORVA.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 7"
                    " AND ID_AUTO_TEXTO = :ID_AUTO_TEXTO",
                    {{"ID_AUTO_TEXTO", campo("ID_AUTO_TEXTO_LIBERACAO_PRECO").value()}})
          .isNull()) {
    recusa(
        Mensagem::aviso("Auto Texto Liberação Preço Pedido não localizado. Por favor "
                        "verifique."));
  }
}

void ValidacaoGravacao::passoDestinoRecepcaoAuto() {
  if (ligado("REALIZA_RECEPCAO_AUTO") && vazio("CODIGO_DESTINO")) {
    recusa(
        Mensagem::aviso("O parâmetro \"Realiza retorno automático do estoque\" na aba "
                        "Faturamento - Cancelamento Nota, está marcado. Informe o destino "
                        "recepção!"));
  }
}

void ValidacaoGravacao::passoControleDataFaturamento() {
  if (!ligado("ATIVAR_CONTROLE_DT_FATURAMENTO")) return;
  if (vazio("DATA_INICIO_CONTROLE_FAT")) {
    recusa(
        Mensagem::erro("Precisa ser informado data \"Validar Notas A Partir de\" no botão "
                       "Ativar Controle Data Faturamento, Verifique!"));
  }
  // Dates only: a start date of today passes whatever the time of day.
  const double inicio = std::floor(campo("DATA_INICIO_CONTROLE_FAT").asDateTime().days);
  // Example: a start at 15:00 today with the clock at 09:00 today floors to the same day and
  // passes. Only a start on a later day is refused.
  if (inicio > std::floor(ui::now().days)) {
    recusa(
        Mensagem::erro("A Data informada para o Controle de Data de Faturamento é inválida, "
                       "porque é maior que a data atual!"));
  }
}

void ValidacaoGravacao::passoAutoTextoFechamentoFrete() {
  // A blank or null key skips the step. Otherwise the auto-text is read once, and either no row or
  // a row of another process is a failure.
  if (trim(campo("ID_AUTO_TEXTO_LOGISTICA").asText()).empty()) return;
  db::Query autoTexto(registro.connection());
  autoTexto.setSql(
      "SELECT NOME, ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO FROM KORVA.AUTO_TEXTO"
      " WHERE ID_AUTO_TEXTO = :ID_AUTO_TEXTO");
  autoTexto.paramByName("ID_AUTO_TEXTO") = campo("ID_AUTO_TEXTO_LOGISTICA").value();
  autoTexto.open();
  std::optional<Mensagem> falha;
  if (autoTexto.isEmpty()) {
    falha = Mensagem::aviso(
        "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete "
        "de Vendas não cadastrado.");
  } else if (autoTexto.fieldByName("ID_PROCESSO_NOTIFICACAO").value() != Value(5)) {
    falha = Mensagem::aviso(
        "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete "
        "de Vendas não é do Tipo Logística.");
  }
  // Unlike recusa, the failure also opens the outer page and the freight-closing sub-page before
  // focusing the e-mail auto-text control. It then stops without showing a second message.
  if (falha) {
    mostra(*falha);
    mostraPagina("PageControl1", "TabSheet6");
    mostraPagina("PageControl10", "tabFechamentoFreteVenda");
    foca("edtAutoTextoEmail");
    interrompe();
  }
}

void ValidacaoGravacao::passoContaCorrenteFlex() {
  if (!ligado("CONTA_CORRENTE_FLEX_UTILIZA")) {
    limpa("CONTA_CORRENTE_FLEX_INICIO");
  } else if (vazio("CONTA_CORRENTE_FLEX_INICIO") ||
             campo("CONTA_CORRENTE_FLEX_INICIO").asDateTime().days <= 0) {
    recusa(
        Mensagem::aviso("Atenção! É necessário informar a Data Início da Conta Corrente Flex. Por "
                        "favor verifique"));
  }
}

void ValidacaoGravacao::passoFilialMultiCte() {
  // Switching the integration off clears the branch code, the API key and its description.
  // passoApiMultiCte returns early while the switch is off.
  if (!ligado("ATIVAR_INTEGRACAO_MULTI_CTE")) {
    limpa("CODIGO_FILIAL_INTEG_MULTI_CTE");
    limpa("ID_INTEGRACAO_API_MULTI_CTE");
    limpa("DESC_INTEGRACAO_API_MULTI_CTE");
    return;
  }
  // Null reads as 0, and the negated test also catches negatives, so only a positive branch code
  // passes.
  if (!(numero("CODIGO_FILIAL_INTEG_MULTI_CTE") > 0)) {
    recusa(
        Mensagem::aviso("Atenção! É necessário informar o Código Filial da Integração Multi "
                        "CTe. Por favor verifique"));
  }
}

void ValidacaoGravacao::passoApiMultiCte() {
  if (!ligado("ATIVAR_INTEGRACAO_MULTI_CTE")) return;
  if (!(numero("ID_INTEGRACAO_API_MULTI_CTE") > 0)) {
    recusa(Mensagem::aviso(
        "Atenção! É necessário informar a API da Integração Multi CTe. Por favor verifique"));
  }
  // A positive key must also name an existing integration API row.
  if (primeiroValor("SELECT 1 FROM KORVA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID",
                    {{"ID", campo("ID_INTEGRACAO_API_MULTI_CTE").value()}})
          .isNull()) {
    recusa(Mensagem::aviso("API Integração Multi CTe não localizada. Por favor verifique."));
  }
}

void ValidacaoGravacao::passoTipoCadastro() {
  // The code is the control's text while the control exists, else the stored code column. It is
  // trimmed so that blanks mean no code.
  const std::string codigo = trim(textoControle("DBEdittipocadastro", "CODIGO_TIPO_CADASTRO"));
  const Value atual = campo("ID_TIPO_CADASTRO").value();
  const std::string usuario = UsuarioAtual();

  if (codigo.empty()) {
    if (atual.isNull()) return;
    // Taking a type away is a change of type: it needs the right to the type stored.
    const Value permitido = primeiroValor(
        "SELECT T.CODIGO FROM KORVA_FIN.TIPO_CADASTRO_USUARIO U"
        "  JOIN KORVA_FIN.TIPO_CADASTRO T ON T.ID_TIPO_CADASTRO = U.ID_TIPO_CADASTRO"
        " WHERE T.ID_TIPO_CADASTRO = :ID_TIPO_CADASTRO AND U.USUARIO = :USUARIO",
        {{"ID_TIPO_CADASTRO", atual}, {"USUARIO", Value(usuario)}});
    // Without the right, the user is warned and the stored type stays. The rest of the save goes
    // on.
    if (permitido.isNull()) {
      mostra(Mensagem::aviso(std::string(kSemPermissaoTipoCadastro)));
      return;
    }
    limpa("ID_TIPO_CADASTRO");
    return;
  }

  // A non-numeric code skips the query and gives Null, which is refused just below. Past that
  // refusal, numerico always holds a value.
  const std::optional<std::int64_t> numerico = codigoNumerico(codigo);
  const Value id = numerico ? primeiroValor(
                                  "SELECT ID_TIPO_CADASTRO FROM KORVA_FIN.TIPO_CADASTRO"
                                  " WHERE CODIGO = :CODIGO",
                                  {{"CODIGO", Value(*numerico)}})
                            : Value();
  if (id.isNull()) recusa(Mensagem::simples("Tipo Cadastro não encontrado!"), "DBEdittipocadastro");
  // Retyping the type already stored needs no right.
  if (id == atual) return;

  // The right to the new type is checked by its code, through the user's granted types.
  const Value permitido = primeiroValor(
      "SELECT T.CODIGO FROM KORVA_FIN.TIPO_CADASTRO_USUARIO U"
      "  JOIN KORVA_FIN.TIPO_CADASTRO T ON T.ID_TIPO_CADASTRO = U.ID_TIPO_CADASTRO"
      " WHERE T.CODIGO = :CODIGO AND U.USUARIO = :USUARIO",
      {{"CODIGO", Value(*numerico)}, {"USUARIO", Value(usuario)}});
  if (permitido.isNull()) {
    // Warned, not refused: the rest of the record is saved with the type it had.
    mostra(Mensagem::aviso(std::string(kSemPermissaoTipoCadastro)));
    return;
  }
  escreve("ID_TIPO_CADASTRO", id);
}

void ValidacaoGravacao::recusaBloqueioDevolucao(const Mensagem& mensagem,
                                                std::string_view controle) {
  // The outer page and its sub-page are made active before foca is called, then interrompe stops
  // without showing the message again.
  mostra(mensagem);
  mostraPagina("PageControl1", "TabSheet15");
  mostraPagina("PageControl7", "tabRecProdutoDevEntradaFisica");
  foca(controle);
  interrompe();
}

void ValidacaoGravacao::passoSetorBloqueioDevolucaoInformado() {
  // The text is trimmed, so a key of blanks counts as missing.
  if (ligado("ATIVA_BLOQUEIO_DEVOLUCAO") && trim(campo("ID_SETOR_INDUSTRIA").asText()).empty()) {
    recusaBloqueioDevolucao(
        Mensagem::erro("Atenção! Não foi informado o Setor Responsável para a aba Recepção de "
                       "Produtos- > Devolução Entrada Física."),
        "Edit_CodigoSetor");
  }
}

void ValidacaoGravacao::passoMotivoBloqueioDevolucaoInformado() {
  if (ligado("ATIVA_BLOQUEIO_DEVOLUCAO") && trim(campo("ID_MOTIVO_BLOQUEIO").asText()).empty()) {
    recusaBloqueioDevolucao(
        Mensagem::erro("Atenção! Não foi informado o Motivo Bloqueio para a aba Recepção de "
                       "Produtos- > Devolução Entrada Física."),
        "Edt_CodigoMotivoBloqueio");
  }
}

void ValidacaoGravacao::passoObservacaoBloqueioDevolucao() {
  if (!ligado("ATIVA_BLOQUEIO_DEVOLUCAO")) return;
  // The note is edited apart from the row; read before the editor opened it, it is the stored one.
  ObservacaoBloqueioDevolucao& nota = *lista.Q_ObservacaoBloqueioDevolucao;
  // The note's query is opened on first use and reused if already open. When it has no row, the
  // note reads as empty and is refused.
  if (!nota.active()) nota.open();
  const std::string observacao =
      nota.isEmpty() ? std::string() : nota.fieldByName("OBSERVACAO").asText();
  if (trim(observacao).empty()) {
    recusaBloqueioDevolucao(
        Mensagem::erro("Atenção! Não foi informado a Observação do Bloqueio Automático de "
                       "Etiquetas Recepcionadas por Devolução para a aba Recepção de Produtos- "
                       "> Devolução Entrada Física."),
        "Memo_ObservacaoBloqueioEtiquetas");
  }
}

void ValidacaoGravacao::passoSetorBloqueioDevolucao() {
  // A sector not given was refused by its own step.
  if (!ligado("ATIVA_BLOQUEIO_DEVOLUCAO") || trim(campo("ID_SETOR_INDUSTRIA").asText()).empty()) {
    return;
  }
  db::Query setor(registro.connection());
  setor.setSql(
      "SELECT CODIGO_SETOR, DESCRICAO, ID_SETOR_INDUSTRIA, NVL(ATIVO, 0) ATIVO"
      "  FROM KORVA_PCP.SETOR_INDUSTRIA WHERE CODIGO_SETOR = :CODIGO_SETOR");
  // The step is gated on the sector key, but the sector is looked up by the row's sector code. NVL
  // makes a null ATIVO count as inactive.
  setor.paramByName("CODIGO_SETOR") = campo("CODIGO_SETOR").value();
  setor.open();
  if (setor.isEmpty()) {
    recusaBloqueioDevolucao(Mensagem::aviso("Setor Responsável inválido ou não cadastrado."),
                            "Edit_CodigoSetor");
  }
  // Reached only when a row was found, because recusaBloqueioDevolucao does not return.
  if (setor.fieldByName("ATIVO").asFloat() == 0) {
    recusaBloqueioDevolucao(
        Mensagem::aviso("Setor Responsável " + setor.fieldByName("DESCRICAO").asText() +
                        " inativo no sistema."),
        "Edit_CodigoSetor");
  }
}

void ValidacaoGravacao::passoMotivoBloqueioDevolucao() {
  // A reason not given was refused by its own step.
  if (!ligado("ATIVA_BLOQUEIO_DEVOLUCAO") || trim(campo("ID_MOTIVO_BLOQUEIO").asText()).empty()) {
    return;
  }
  db::Query motivo(registro.connection());
  motivo.setSql(
      "SELECT ID_MOTIVO_BLOQUEIO, DESCRICAO, TIPO, NVL(ATIVO, 0) ATIVO"
      "  FROM KORVA_PCP.MOTIVO_BLOQUEIO WHERE CODIGO_MOTIVO_BLOQUEIO = :CODIGO_MOTIVO_BLOQUEIO");
  motivo.paramByName("CODIGO_MOTIVO_BLOQUEIO") = campo("CODIGO_MOTIVO_BLOQUEIO").value();
  motivo.open();
  if (motivo.isEmpty()) {
    recusaBloqueioDevolucao(Mensagem::aviso("Motivo Bloqueio inválido ou não cadastrado."),
                            "Edt_CodigoMotivoBloqueio");
  }
  // Read once and used in both remaining messages.
  const std::string descricao = motivo.fieldByName("DESCRICAO").asText();
  if (motivo.fieldByName("ATIVO").asFloat() == 0) {
    recusaBloqueioDevolucao(
        Mensagem::aviso("Motivo Bloqueio " + descricao + " inativo no sistema."),
        "Edt_CodigoMotivoBloqueio");
  }
  // The reason must be active and of type "B", checked in that order.
  if (motivo.fieldByName("TIPO").asText() != "B") {
    recusaBloqueioDevolucao(
        Mensagem::aviso("Motivo Bloqueio " + descricao + " não é do tipo de Bloqueio."),
        "Edt_CodigoMotivoBloqueio");
  }
}

}  // namespace korva::parameters
