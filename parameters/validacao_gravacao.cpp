#include "parameters/validacao_gravacao.h"

#include "framework/detail_grid.h"
#include "parameters/parametros_venda.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korva::parameters {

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

ValidacaoGravacao::ValidacaoGravacao(TF_ParametrosVenda& lista, db::Dataset& registro,
                                     ParametrosVendaEditor* editor, PlanoGravacao& plano)
    : lista(lista), registro(registro), editor(editor), plano(plano) {}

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
      {"Chaves, ICMS e contas contábeis", "", &V::passosChavesContas},
      {"Cadastros", "", &V::passosCadastros},
      {"Jobs de lembrete e cancelamento de pedidos", "", &V::registraJobsLembreteCancelamento},
      {"Integração Safe Trace", "INTEGRA_SAFE_TRACE", &V::passoSafeTrace},
      {"Jobs dos processos automáticos", "", &V::registraJobsProcessos},
      {"Espécie de cobrança padrão", "ID_ESPECIE_COBRANCA_PADRAO", &V::passoEspecieCobranca},
      {"Despesa de pedágio", "CODIGO_DESPESA_PEDAGIO", &V::passoDespesaPedagio},
      {"Cota de faturamento", "COTA_QUANTIDADE_DIAS", &V::passoCotaFaturamento},
      {"Hora de saída do faturamento", "HORA_SAIDA_FATURAMENTO", &V::passoHoraSaidaFaturamento},
      {"Integrações", "", &V::passosIntegracoes},
  };
  return kPassos;
}

void ValidacaoGravacao::executa() {
  for (const Passo& passo : passos()) (this->*passo.executa)();
}

// ---- the row --------------------------------------------------------------------------------

bool ValidacaoGravacao::novo() const {
  // A new record whose insert failed is back in edit state and still to be inserted.
  return registro.state() == db::DatasetState::Insert ||
         registro.updateStatus() == db::UpdateStatus::Inserted;
}

db::Field& ValidacaoGravacao::campo(std::string_view coluna) const {
  return registro.fieldByName(coluna);
}

bool ValidacaoGravacao::ligado(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return !valor.isNull() && valor.asFloat() == 1;
}

bool ValidacaoGravacao::vazio(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return valor.isNull() || valor.asText().empty();
}

double ValidacaoGravacao::numero(std::string_view coluna) const {
  const Value valor = campo(coluna).value();
  return valor.isNull() ? 0 : valor.asFloat();
}

void ValidacaoGravacao::escreve(std::string_view coluna, const Value& valor) {
  db::Field& f = campo(coluna);
  if (f.value() == valor) return;
  f.setValue(valor);
}

Value ValidacaoGravacao::valorGravado(std::string_view coluna) const {
  return novo() ? Value() : campo(coluna).oldValue();
}

// ---- look-ups --------------------------------------------------------------------------------

namespace {

void abre(db::Query& query, std::string_view sql, const db::BoundValues& valores) {
  query.setSql(sql);
  for (const db::BoundValue& valor : valores) query.paramByName(valor.name) = valor.value;
  query.open();
}

}  // namespace

Value ValidacaoGravacao::primeiroValor(std::string_view sql, const db::BoundValues& valores) const {
  db::Query query(registro.connection());
  abre(query, sql, valores);
  return query.isEmpty() ? Value() : query.field(0).value();
}

bool ValidacaoGravacao::existe(std::string_view sql, const db::BoundValues& valores) const {
  db::Query query(registro.connection());
  abre(query, sql, valores);
  return !query.isEmpty();
}

// ---- the editor window ----------------------------------------------------------------------

namespace {

ui::Component* componente(ParametrosVendaEditor* editor, std::string_view nome) {
  if (!editor || nome.empty()) return nullptr;
  return editor->janela().findComponentDeep(nome);
}

}  // namespace

void ValidacaoGravacao::foca(std::string_view controle) {
  if (focoVerificado_) {
    if (!controle.empty()) focoVerificado_ = FocoVerificado{std::string(controle), {}};
    return;
  }
  auto* c = dynamic_cast<ui::Control*>(componente(editor, controle));
  if (c && c->canFocus()) editor->janela().setActiveControl(c);
}

bool ValidacaoGravacao::temFoco(std::string_view controle) const {
  // A check that leaves a focused control's refusal to its own exit check refuses here.
  if (focoVerificado_) return false;
  auto* c = dynamic_cast<ui::Control*>(componente(editor, controle));
  return c && editor->janela().activeControl() == c;
}

void ValidacaoGravacao::mostraPagina(std::string_view paginas, std::string_view pagina) {
  if (focoVerificado_) return;
  auto* control = dynamic_cast<ui::PageControl*>(componente(editor, paginas));
  auto* sheet = dynamic_cast<ui::TabSheet*>(componente(editor, pagina));
  if (control && sheet && sheet->pageControl() == control) control->setActivePage(sheet);
}

std::string ValidacaoGravacao::textoControle(std::string_view controle,
                                             std::string_view coluna) const {
  if (auto* edit = dynamic_cast<ui::Edit*>(componente(editor, controle))) return edit->text();
  const Value valor = campo(coluna).value();
  return valor.isNull() ? std::string() : valor.asText();
}

// ---- messages -------------------------------------------------------------------------------

void ValidacaoGravacao::mostra(const Mensagem& m) {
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

void ValidacaoGravacao::recusa(const Mensagem& mensagem, std::string_view foco) {
  mostra(mensagem);
  foca(foco);
  interrompe();
}

void ValidacaoGravacao::interrompe() {
  throw Abort();
}

}  // namespace korva::parameters
