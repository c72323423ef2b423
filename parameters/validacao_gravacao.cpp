/*
 * Checks the record and fills its derived keys. executa walks a fixed table of steps in order, and
 * each step reads fields through small helpers, writes derived keys with escreve and looks values
 * up with queries on the record's connection. A step refuses through recusa, which shows a
 * message, moves focus and throws Abort, so the first refusal ends the run. Without an editor
 * window, focus and page changes do nothing. While focoVerificado_ is set, focus requests are
 * recorded there instead of moving the window's focus.
 */
#include "parameters/validacao_gravacao.h"

#include "framework/detail_grid.h"
#include "parameters/jobs_servidor.h"
#include "parameters/parametros_venda.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korva::parameters {

// The factories fill in the kind, icon, text and title that mostra dispatches on; only caixa sets
// a title, and the others leave it empty.
Mensagem Mensagem::erro(std::string texto) {
  return {ui::MessageKind::Dialog, ui::MessageIcon::Error, std::move(texto), {}};
}

Mensagem Mensagem::aviso(std::string texto) {
  return {ui::MessageKind::Dialog, ui::MessageIcon::Warning, std::move(texto), {}};
}

Mensagem Mensagem::simples(std::string texto) {
  return {ui::MessageKind::Plain, ui::MessageIcon::None, std::move(texto), {}};
}

Mensagem Mensagem::caixa(std::string titulo, ui::MessageIcon icon, std::string texto) {
  return {ui::MessageKind::Box, icon, std::move(texto), std::move(titulo)};
}

// The editor may be null, and the window helpers below check for that before touching it.
ValidacaoGravacao::ValidacaoGravacao(TF_ParametrosVenda& lista, db::Dataset& registro,
                                     ParametrosVendaEditor* editor, PlanoGravacao& plano)
    : lista(lista), registro(registro), editor(editor), plano(plano) {}

ValidacaoGravacao::~ValidacaoGravacao() = default;

// Order matters: steps run top to bottom and the first refusal stops the rest, so each step sees
// the record as left by the steps above it, including keys they wrote. Each entry gives a
// description, a column, the step and, in two entries, a registra hook.
std::span<const ValidacaoGravacao::Passo> ValidacaoGravacao::passos() {
  using V = ValidacaoGravacao;
  static constexpr Passo kPassos[] = {
      {"Data do romaneio", "DIAS_DATA_ROMANEIO", &V::passoRomaneio},
      {"Valores iniciais", "", &V::passoValoresIniciais},
      {"Séries de NF-e de produtor rural", "SERIE_NFE_ENT_PRODUTOR_RURAL",
       &V::passoSeriesProdutorRural},
      {"Bloqueio por inatividade", "QUANTIDADE_DIAS_DESBLOQUEADO", &V::passoBloqueioInatividade},
      {"Tipo baixa do cancelamento de nota", "CODIGO_BAIXA_CANCELAMENTO_NOTA",
       &V::passoTipoBaixaCancelamento},
      {"Instrução do cancelamento de nota", "CODIGO_INSTRUCAO_CANCELAMENTO",
       &V::passoInstrucaoCancelamento},
      {"Dados adicionais da DANFE", "DADOS_ADICIONAIS_DANFE", &V::passoDadosAdicionaisDanfe},
      // categories, derived keys, ICMS and accounting
      {"Categoria de frete de saída", "CATEGORIA_FRETE_SAIDA", &V::passoCategoriaFreteSaida},
      {"Categoria de transferência", "CATEGORIA_TRANSFERENCIA", &V::passoCategoriaTransferencia},
      {"Razão social", "RAZAO_SOCIAL", &V::passoRazaoSocial},
      {"Situações de cliente", "CODIGO_SITUACAO", &V::passoSituacoesCliente},
      {"Permissão por tipo de agente", "VISUALIZAR_TIPO_AGENTE", &V::passoTipoAgente},
      {"Espécies de título e conta do ICMS-ST antecipado", "CODIGO_ESPECIE",
       &V::passoEspeciesContaIcmsSt},
      {"Tipo de baixa do abatimento na devolução", "CODIGO_BAIXA_DEVOLUCAO",
       &V::passoBaixaDevolucao},
      {"Guia de ICMS-ST antecipado completa", "EMPRESA_LOCAL_ICMSST_ANT",
       &V::passoIcmsStAntecipadoCompleto},
      {"Empresa local do ICMS-ST antecipado", "EMPRESA_LOCAL_ICMSST_ANT",
       &V::passoEmpresaLocalIcmsSt},
      {"Objeto de custo do ICMS-ST antecipado", "OBJETO_CUSTO_ICMSST_ANT",
       &V::passoObjetoCustoIcmsSt},
      {"Categoria de viagem", "CODIGO_CATEGORIA_VIAGEM", &V::passoCategoriaViagem},
      {"Operação da categoria de transferência", "CATEGORIA_TRANSFERENCIA",
       &V::passoOperacaoCategoriaTransferencia},
      {"Objeto de custo do ICMS", "OBJETO_CUSTO_ICMS", &V::passoObjetoCustoIcms},
      {"Conta contábil do ICMS", "EMPENHO_ICMS", &V::passoEmpenhoIcms},
      {"Categoria de entrada do frete de venda", "CATEGORIA_FRETE_VENDA",
       &V::passoCategoriaEntradaFreteVenda},
      {"Categoria de entrada do frete de transferência", "CATEGORIA_FRETE_TRANSFERENCIA",
       &V::passoCategoriaEntradaFreteTransferencia},
      {"Categoria de entrada", "CATEGORIA_ENTRADA", &V::passoCategoriaEntrada},
      {"Conta contábil do frete", "EMPENHO_FRETE", &V::passoEmpenhoFrete},
      {"Conta contábil do título a receber de frete (DE)", "EMPENHO_RECEBER_DE_FRETE",
       &V::passoEmpenhoReceberDeFrete},
      {"Conta contábil do título a receber de frete (FE)", "EMPENHO_RECEBER_FE_FRETE",
       &V::passoEmpenhoReceberFeFrete},
      // price tables, stock, layouts, expenses, warehouses, entities
      {"Números de tabelas de preço repetidos", "TABELA_PRECO_DESCENTRALIZADA",
       &V::passoNumeroTabelaPreco},
      {"Tipo de movimentação da remessa para armazenagem", "TIPO_MOV_ARMAZENAGEM",
       &V::passoRemessaArmazenagem},
      {"Almoxarifado da importação de nota de saída", "ALMOXARIFADO_ESTOQUE_NOTA",
       &V::passoAlmoxarifadoImportacaoNota},
      {"Tipo de movimentação da importação de nota de saída", "TIPO_MOVIMENTACAO_IMPORTACAO",
       &V::passoMovimentacaoImportacaoNota},
      {"Limite de quebra de peso", "LIMITE_QUEBRA_PESO", &V::passoLimiteQuebraPeso},
      {"Espécie de estorno da comissão", "CODIGO_ESPECIE_CREDITO", &V::passoEspecieComissaoEstorno},
      {"Estorno do conta corrente agente na devolução", "OCORRENCIA_PAGAR_CANCELAMENTO",
       &V::passoOcorrenciaPagarCancelamento},
      {"Emitente dos conhecimentos de transporte", "CODIGO_EMITENTE", &V::passoEmitente},
      {"Layout testeira da recepção", "ID_LAYOUT_TESTEIRA_RECEPCAO", &V::passoLayoutTesteira},
      {"Layout tendal da recepção", "ID_LAYOUT_TENDAL_RECEPCAO", &V::passoLayoutTendal},
      {"Layout etiqueta da expedição", "LAYOUT_ETQ_CLIENTE_EXPEDICAO",
       &V::passoLayoutEtiquetaExpedicao},
      {"Tipo de movimentação do estorno de estoque", "TIPO_MOV_ESTOQUE_CANCELAMENTO",
       &V::passoMovimentacaoEstornoEstoque},
      {"Dias de canhoto pendente", "CANHOTO_PENDENTE_DIAS", &V::passoCanhotoPendente},
      {"Despesa de descarga", "CODIGO_DESPESA_DESCARGA", &V::passoDespesaDescarga},
      {"Despesa de taxa de entrega", "CODIGO_DESPESA_TAXA_ENTREGA", &V::passoDespesaTaxaEntrega},
      {"Almoxarifado padrão da recepção", "ALMOXARIFADO_PADRAO_RECEPCAO",
       &V::passoAlmoxarifadoPadraoRecepcao},
      {"Condição de desconto por cliente", "CONDICAO_DESCONTO", &V::passoCondicaoDesconto},
      {"Transportadora ativa", "SEQUENCIAL_TRANSPORTADORA", &V::passoTransportadoraAtiva},
      {"Transportadora de transferência ativa", "TRANSPORTADORA_TRANSFERENCIA",
       &V::passoTransportadoraTransferenciaAtiva},
      {"Fornecedor nota/título do frete ativo", "FORNECEDOR_TITULO_FRETE",
       &V::passoFornecedorTituloFreteAtivo},
      {"Fornecedor para importação do frete ativo", "FORNECEDOR_IMPORT_FRETE",
       &V::passoFornecedorImportacaoFreteAtivo},
      {"Agente a receber do frete ativo", "CODIGO_AGENTE_RECEBER_FRETE",
       &V::passoAgenteReceberFreteAtivo},
      {"Emitente ativo", "CODIGO_EMITENTE", &V::passoEmitenteAtivo},
      {"Fornecedor do ICMS ativo", "FORNECEDOR_ICMS", &V::passoFornecedorIcmsAtivo},
      {"Fornecedor do frete ativo", "FORNECEDOR_FRETE", &V::passoFornecedorFreteAtivo},
      {"Hora do lembrete de vencimento", "DESC_HORA_NOTIF_LEMBRETE_TIT", &V::passoHoraLembrete},
      {"Auto texto do lembrete de vencimento", "ID_AUTO_TEXTO", &V::passoAutoTextoLembrete},
      {"Horário da notificação do lembrete de vencimento", "DESC_HORA_NOTIF_LEMBRETE_TIT",
       &V::passoHorarioLembrete},
      // the first jobs, recorded in the plan as one write
      {"Job de lembrete de vencimento", "DESC_HORA_NOTIF_LEMBRETE_TIT", &V::passoJobLembrete},
      {"Job de cancelamento automático de pedidos", "DESC_HR_EXECUCAO_CANCEL_PED",
       &V::passoJobCancelamentoPedido, &V::registraJobsPlanejados},
      {"Integração Safe Trace", "INTEGRA_SAFE_TRACE", &V::passoSafeTrace},
      // the other jobs, recorded in the plan as one write
      {"Job da política de pontualidade", "DESC_HR_EXECUCAO_PONTUALIDADE",
       &V::passoJobPontualidade},
      {"Job de bloqueio por inatividade", "DESC_HR_EXECUCAO_INATIVIDADE", &V::passoJobInatividade},
      {"Job de bloqueio por inadimplência", "DESC_HR_EXECUCAO_INADIMPLE",
       &V::passoJobInadimplencia},
      {"Job de maior acúmulo", "DESC_HR_EXECUCAO_MAC", &V::passoJobMaiorAcumulo},
      {"Job de maior exposição", "DESC_HR_EXECUCAO_MEC", &V::passoJobMaiorExposicao,
       &V::registraJobsPlanejados},
      {"Espécie de cobrança padrão", "ID_ESPECIE_COBRANCA_PADRAO", &V::passoEspecieCobranca},
      {"Despesa de pedágio", "CODIGO_DESPESA_PEDAGIO", &V::passoDespesaPedagio},
      {"Cota de faturamento", "COTA_QUANTIDADE_DIAS", &V::passoCotaFaturamento},
      {"Hora de saída do faturamento", "HORA_SAIDA_FATURAMENTO", &V::passoHoraSaidaFaturamento},
      // pre-registration, Fundeinfra, registration type, order hours … Multi CTe
      {"Informações comerciais do pré-cadastro", "OBRIG_INF_ADIC_PRE_CADASTRO",
       &V::passoPreCadastro},
      {"Título a pagar do Fundeinfra", "GERAR_CONTRIBUICAO_FUNDEINFRA", &V::passoFundeinfra},
      {"Tipo de cadastro", "CODIGO_TIPO_CADASTRO", &V::passoTipoCadastro},
      {"Horário inicial de pedidos", "HORA_INICIAL", &V::passoHorarioInicialPedidos},
      {"Horário final de pedidos", "HORA_FINAL", &V::passoHorarioFinalPedidos},
      {"Intervalo do horário de pedidos", "HORA_INICIAL", &V::passoIntervaloHorarioPedidos},
      {"Notificação da liberação de preço", "ID_AUTO_TEXTO_LIBERACAO_PRECO",
       &V::passoNotificacaoLiberacaoPreco},
      {"Destino da recepção automática", "CODIGO_DESTINO", &V::passoDestinoRecepcaoAuto},
      {"Controle de data de faturamento", "DATA_INICIO_CONTROLE_FAT",
       &V::passoControleDataFaturamento},
      {"Auto texto do fechamento de frete", "ID_AUTO_TEXTO_LOGISTICA",
       &V::passoAutoTextoFechamentoFrete},
      {"Setor responsável do bloqueio por devolução", "ID_SETOR_INDUSTRIA",
       &V::passoSetorBloqueioDevolucaoInformado},
      {"Motivo do bloqueio por devolução", "ID_MOTIVO_BLOQUEIO",
       &V::passoMotivoBloqueioDevolucaoInformado},
      {"Observação do bloqueio por devolução", "", &V::passoObservacaoBloqueioDevolucao},
      {"Cadastro do setor responsável do bloqueio", "CODIGO_SETOR",
       &V::passoSetorBloqueioDevolucao},
      {"Cadastro do motivo do bloqueio", "CODIGO_MOTIVO_BLOQUEIO",
       &V::passoMotivoBloqueioDevolucao},
      {"Conta corrente flex", "CONTA_CORRENTE_FLEX_INICIO", &V::passoContaCorrenteFlex},
      {"Filial da integração Multi CTe", "CODIGO_FILIAL_INTEG_MULTI_CTE", &V::passoFilialMultiCte},
      {"API da integração Multi CTe", "ID_INTEGRACAO_API_MULTI_CTE", &V::passoApiMultiCte},
  };
  return kPassos;
}

// Each step is called through its member pointer. A registra hook runs right after its own step,
// so registraJobsPlanejados records jobs only after every job step above it has passed.
void ValidacaoGravacao::executa() {
  for (const Passo& passo : passos()) {
    (this->*passo.executa)();
    if (passo.registra) (this->*passo.registra)();
  }
}

// ---- the row --------------------------------------------------------------------------------

bool ValidacaoGravacao::novo() const {
  // A new record whose insert failed is back in edit state and still to be inserted.
  return registro.state() == db::DatasetState::Insert ||
         registro.updateStatus() == db::UpdateStatus::Inserted;
}

// fieldByName resolves the column on every call, and every reader helper below goes through here.
db::Field& ValidacaoGravacao::campo(std::string_view coluna) const {
  return registro.fieldByName(coluna);
}

// Example: a null flag, 0 or 2 all read as off; only a value of exactly 1 is on.
bool ValidacaoGravacao::ligado(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return !valor.isNull() && valor.asFloat() == 1;
}

// A null field and a field whose text is empty both count as empty.
bool ValidacaoGravacao::vazio(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return valor.isNull() || valor.asText().empty();
}

// Null reads as 0, so callers cannot tell a missing number from a typed 0.
double ValidacaoGravacao::numero(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return valor.isNull() ? 0 : valor.asFloat();
}

void ValidacaoGravacao::escreve(std::string_view coluna, const Value& valor) {
  db::Field& f = campo(coluna);
  // setValue is called only on a real change, so writing the value already there leaves the field
  // untouched.
  if (f.value() == valor) return;
  f.setValue(valor);
}

// A new record has no stored value, so this returns null, and comparing against it treats any
// typed value as changed.
Value ValidacaoGravacao::valorGravado(std::string_view coluna) const {
  return novo() ? Value() : campo(coluna).oldValue();
}

// ---- look-ups --------------------------------------------------------------------------------

namespace {

// Each bound value goes to the query parameter of the same name before the query is opened.
void abre(db::Query& query, std::string_view sql, const db::BoundValues& valores) {
  query.setSql(sql);
  for (const db::BoundValue& valor : valores) query.paramByName(valor.name) = valor.value;
  query.open();
}

}  // namespace

// Returns the first column of the first row, or null when no row comes back. A row whose column is
// null also gives null, so callers testing isNull treat both cases as missing.
Value ValidacaoGravacao::primeiroValor(std::string_view sql, const db::BoundValues& valores) const {
  db::Query query(registro.connection());
  abre(query, sql, valores);
  return query.isEmpty() ? Value() : query.field(0).value();
}

// Reports only whether any row came back; the row's values are not read.
bool ValidacaoGravacao::existe(std::string_view sql, const db::BoundValues& valores) const {
  db::Query query(registro.connection());
  abre(query, sql, valores);
  return !query.isEmpty();
}

// ---- the editor window ----------------------------------------------------------------------

namespace {

// Returns null when there is no editor or the name is empty, so the focus and page helpers below
// do nothing in those cases.
ui::Component* componente(ParametrosVendaEditor* editor, std::string_view nome) {
  if (!editor || nome.empty()) return nullptr;
  return editor->janela().findComponentDeep(nome);
}

}  // namespace

void ValidacaoGravacao::foca(std::string_view controle) {
  // In focus-verification mode the window is left alone and only the control name is recorded; an
  // empty name keeps whatever was recorded before.
  if (focoVerificado_) {
    if (!controle.empty()) focoVerificado_ = FocoVerificado{std::string(controle), {}};
    return;
  }
  auto* c = dynamic_cast<ui::Control*>(componente(editor, controle));
  // A control that is not found, is not a Control, or cannot take focus is skipped without notice.
  if (c && c->canFocus()) editor->janela().setActiveControl(c);
}

bool ValidacaoGravacao::temFoco(std::string_view controle) const {
  // A check that leaves a focused control's refusal to its own exit check refuses here.
  if (focoVerificado_) return false;
  auto* c = dynamic_cast<ui::Control*>(componente(editor, controle));
  // Compares against the window's active control; with no editor or no such control, the result is
  // false.
  return c && editor->janela().activeControl() == c;
}

void ValidacaoGravacao::mostraPagina(std::string_view paginas, std::string_view pagina) {
  if (focoVerificado_) return;
  auto* control = dynamic_cast<ui::PageControl*>(componente(editor, paginas));
  auto* sheet = dynamic_cast<ui::TabSheet*>(componente(editor, pagina));
  // The page is activated only when the tab belongs to that page control, so mismatched names
  // change nothing.
  if (control && sheet && sheet->pageControl() == control) control->setActivePage(sheet);
}

std::string ValidacaoGravacao::textoControle(std::string_view controle,
                                             std::string_view coluna) const {
  // The edit's current text wins when the control exists as an Edit; otherwise the field's text is
  // used, with null read as an empty string.
  if (auto* edit = dynamic_cast<ui::Edit*>(componente(editor, controle))) return edit->text();
  const Value valor = campo(coluna).value();
  return valor.isNull() ? std::string() : valor.asText();
}

// ---- messages -------------------------------------------------------------------------------

void ValidacaoGravacao::mostra(const Mensagem& m) {
  // Dialog and Box both get a single OK button, and Box also shows the title; Plain shows only the
  // text.
  switch (m.kind) {
    case ui::MessageKind::Dialog:
      ui::messageDlg(m.texto, m.icon, ui::MessageButtons::ok());
      break;
    case ui::MessageKind::Box:
      ui::messageBox(m.texto, m.titulo, m.icon, ui::MessageButtons::ok());
      break;
    case ui::MessageKind::Plain:
      ui::showMessage(m.texto);
      break;
  }
}

// The message is shown first, then focus moves, then Abort is thrown, so recusa never returns to
// its caller.
void ValidacaoGravacao::recusa(const Mensagem& mensagem, std::string_view foco) {
  mostra(mensagem);
  foca(foco);
  interrompe();
}

// executa does not catch Abort, so it leaves the step table and reaches executa's caller.
void ValidacaoGravacao::interrompe() {
  throw Abort();
}

}  // namespace korva::parameters
