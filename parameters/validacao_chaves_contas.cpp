// Categories, derived keys, ICMS and accounting: the codes the user typed become the keys the
// record stores, and the accounting settings of the ICMS guide and of the advance ICMS-ST are
// checked against the chart of accounts of the record's company.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "parameters/contas_contabeis.h"
#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/control.h"
#include "session/server_queries.h"

namespace korva::parameters {

namespace {

// Shared by both advance ICMS-ST checks: passoIcmsStAntecipadoCompleto refuses with it when some
// fields of the group are filled and others not, and passoObjetoCustoIcmsSt does the same when the
// chart setting is 0 and an account has no cost object.
constexpr std::string_view kIcmsStTudoOuNada =
    "Se algum campo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado "
    "estiver preenchido, os demais também deverão conter valores! ";

// One message serves both receivable-freight commitment columns, EMPENHO_RECEBER_DE_FRETE and
// EMPENHO_RECEBER_FE_FRETE, in kColunasContabeis.
constexpr std::string_view kTituloReceberFrete =
    "Conta Contábil para o Titulo a Receber de Frete inválida ou não visível no Módulo "
    "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ";

// What the accounting checks need of an account: the editor's dataset when it is open,
// else the account read here.
using ContaAberta = ParametrosVendaEditor::ContaAberta;

// Turns an account read from the chart into the editor's shape: the cost-centre flag becomes 1 or
// 0, matching the possui_centro_custo == 1 tests below, and the cost-object value is passed on as
// it is.
ContaAberta aberta(const ContaContabil& conta) {
  return {conta.codigo_conta_contabil, conta.possui_centro_custo ? 1 : 0,
          conta.possui_objeto_custo};
}

// Whether the cost object may be used with the account (active and linked to it).
bool objetoPermitido(ContasContabeis& contas, const Value& objeto, const ContaAberta& conta) {
  // Only the account code is carried over; every other member of daConta keeps its default, so
  // ObjetoCusto is asked about the object against that code alone.
  ContaContabil daConta;
  daConta.codigo_conta_contabil = conta.codigo_conta_contabil;
  return contas.ObjetoCusto(objeto, &daConta).has_value();
}

// Chooses the query verificaColunaContabil runs: Empenho looks for a commitment by code with ATIVO
// 1 and TIPO_EMPENHO_FINANCEIRO 1, while CategoriaEntrada reads the ATIVA flag of an entry
// category.
enum class Verificacao { Empenho, CategoriaEntrada };

// Ties a record column to the check it needs and to the message shown when that check fails.
struct ColunaContabil {
  std::string_view coluna;
  Verificacao verificacao;
  std::string_view erro;
};

// Looked up by column name in verificaColunaContabil. A column absent from this table is not
// checked at all, and each passoEmpenho or passoCategoriaEntrada step names one entry.
constexpr ColunaContabil kColunasContabeis[] = {
    {"EMPENHO_ICMS", Verificacao::Empenho,
     "Conta Contábil ICMS inválida ou não visível no Módulo Financeiro! É necessário "
     "configurá-la no cadastro de Plano de Contas! "},
    {"CATEGORIA_FRETE_VENDA", Verificacao::CategoriaEntrada,
     "Categoria de Entrada de venda não está ativa! "},
    {"CATEGORIA_FRETE_TRANSFERENCIA", Verificacao::CategoriaEntrada,
     "Categoria de Entrada de transferência não está ativa! "},
    {"CATEGORIA_ENTRADA", Verificacao::CategoriaEntrada, "Categoria de Entrada não está ativa! "},
    {"EMPENHO_FRETE", Verificacao::Empenho,
     "Conta Contábil Frete inválida ou não visível no Módulo Financeiro! É necessário "
     "configurá-la no cadastro de Plano de Contas! "},
    {"EMPENHO_RECEBER_DE_FRETE", Verificacao::Empenho, kTituloReceberFrete},
    {"EMPENHO_RECEBER_FE_FRETE", Verificacao::Empenho, kTituloReceberFrete},
};

}  // namespace

// With an editor open, its setting wins; otherwise the configuration value is read and cast to
// int. The accounting checks act on 1, and passoObjetoCustoIcmsSt also on 0; any other value skips
// them.
int ValidacaoGravacao::planoContasUnificado() const {
  if (editor) return editor->PlanoContasUnificado();
  return static_cast<int>(ValorConfiguracao("plano_contas_unificado").asInteger());
}

void ValidacaoGravacao::verificaCategoriaPedido(std::string_view coluna,
                                                std::string_view controle) {
  // An order category is checked when it is typed: a stored one deactivated meanwhile does not
  // keep the record from being saved.
  if (!novo() && campo(coluna).value() == valorGravado(coluna)) return;
  // Example: an existing record whose category changed from 10 to 12 reaches this point, and if 12
  // is not active, focus goes to the control and the save is aborted with no message shown by this
  // method.
  if (!CategoriaPedidoAtiva(numero(coluna))) {
    foca(controle);
    interrompe();
  }
}

// Without an editor and outside focus-verification mode, focusing DBEdit58 finds nothing, so only
// the abort remains.
void ValidacaoGravacao::passoCategoriaFreteSaida() {
  verificaCategoriaPedido("CATEGORIA_FRETE_SAIDA", "DBEdit58");
}

void ValidacaoGravacao::passoCategoriaTransferencia() {
  verificaCategoriaPedido("CATEGORIA_TRANSFERENCIA", "DBEdit57");
}

// With no editor there is no list to read the name from, so RAZAO_SOCIAL keeps its stored value.
void ValidacaoGravacao::passoRazaoSocial() {
  if (!editor) return;
  // The name the list shows; a company the selector does not list keeps the one read.
  const std::string nome = editor->NomeEmpresa();
  if (!nome.empty()) escreve("RAZAO_SOCIAL", Value(nome));
}

void ValidacaoGravacao::passoSituacoesCliente() {
  // Each pair maps a situation code the user types to the key column the record stores.
  const std::pair<std::string_view, std::string_view> situacoes[] = {
      {"CODIGO_SITUACAO", "SITUACAO_CLIENTE_AUTO_BLOQUEIO"},
      {"CODIGO_SITUACAO_DESBLOQUEIO", "SITUACAO_CLIENTE_DESBLOQUEADO"},
      {"CODIGO_SITUACAO_INATIVO", "SITUACAO_CLIENTE_INATIVO"},
      {"COD_SIT_CLI_PRECAD", "SITUACAO_CLIENTE_PRECADASTRADO"}};
  for (const auto& [codigo, chave] : situacoes) {
    // An emptied code clears its key, so a removed situation leaves no stale sequential number
    // behind.
    if (vazio(codigo)) {
      limpa(chave);
      continue;
    }
    // A code with no matching situation yields null from primeiroValor, so the key is cleared in
    // that case too rather than the step refusing.
    escreve(chave,
            primeiroValor("SELECT SEQUENCIAL_SITUACAO_CLIENTE FROM KORVA_FIN.SITUACAO_CLIENTE"
                          " WHERE CODIGO_SITUACAO = :CODIGO",
                          {{"CODIGO", campo(codigo).value()}}));
  }
}

void ValidacaoGravacao::passoTipoAgente() {
  const Value empresa = campo("CODIGO_EMPRESA").value();
  // The editor answers when it is open; otherwise any row in PERMISSAO_TIPO_AGENTE for the
  // record's company counts as permission. Either way the flag is stored as a boolean.
  const bool possuiPermissaoAgente = editor ? editor->PossuiPermissaoTipoAgente(empresa)
                                            : !primeiroValor(
                                                   "SELECT 1 FROM KORVA_VEN.PERMISSAO_TIPO_AGENTE"
                                                   " WHERE ID_PARAMETRO = :EMPRESA",
                                                   {{"EMPRESA", empresa}})
                                                   .isNull();
  escreve("VISUALIZAR_TIPO_AGENTE", Value::fromBool(possuiPermissaoAgente));
}

void ValidacaoGravacao::passoEspeciesContaIcmsSt() {
  ContasContabeis contas(registro.connection());
  // An empty code gives a null value without a query; an unknown code also gives null, because
  // primeiroValor returns null when no row comes back.
  auto especie = [&](std::string_view codigo) {
    if (vazio(codigo)) return Value();
    return primeiroValor(
        "SELECT SEQUENCIAL_ESPECIE_TITULO FROM KORVA_FIN.ESPECIE_TITULO"
        " WHERE CODIGO_ESPECIE = :CODIGO",
        {{"CODIGO", campo(codigo).value()}});
  };
  escreve("ESPECIE_TITULO_ICMS", especie("CODIGO_ESPECIE"));
  escreve("ESPECIE_TITULO_ICMSST_ANT", especie("CODIGO_ESPECIE_ANT"));
  // An account number repeats in every chart: the record's company's account, never another's.
  const std::optional<ContaContabil> contaSt =
      contas.DaEmpresa(campo("CONTA").value(), campo("CODIGO_EMPRESA").value());
  // When the company has no account of that number, the stored account key is cleared.
  escreve("CONTA_CONTABIL_ICMSST_ANT", contaSt ? Value(contaSt->codigo_conta_contabil) : Value());
  escreve("ESPECIE_TITULO_MEIA_NOTA", especie("CODIGO_ESPECIE_MEIA_NOTA"));
}

void ValidacaoGravacao::passoBaixaDevolucao() {
  // ligado counts only an exact 1, so a null or any other value of the flag never demands the
  // write-off type.
  if (ligado("ABATIMENTO_TITULO_DEVOLUCAO") && vazio("CODIGO_BAIXA_DEVOLUCAO")) {
    recusa(Mensagem::erro("Se utiliza Abatimento de Título na Devolução, é necessário informar o "
                          "Tipo de Baixa!"),
           "DBEdit23");
  }
}

void ValidacaoGravacao::passoIcmsStAntecipadoCompleto() {
  if (!grupoIcmsStAntecipadoVisivel()) return;
  const bool algum =
      numero("EMPRESA_LOCAL_ICMSST_ANT") > 0 || numero("CONTA") > 0 || !vazio("CODIGO_ESPECIE_ANT");
  const bool todos =
      !vazio("EMPRESA_LOCAL_ICMSST_ANT") && !vazio("CONTA") && !vazio("CODIGO_ESPECIE_ANT");
  if (algum && !todos) recusa(Mensagem::erro(std::string(kIcmsStTudoOuNada)));
}

void ValidacaoGravacao::passoEmpresaLocalIcmsSt() {
  // The local company of the advance ICMS-ST title must be one the user may see; a stored one
  // is not asked again (the user may no longer see it, and did not choose it now).
  const Value empresaLocal = campo("EMPRESA_LOCAL_ICMSST_ANT").value();
  // The lookup runs only for a filled value, and only on a new record or when the value differs
  // from the stored one. If EMPRESAS_PERMITIDAS has no row for it, the save is refused and
  // DBEdit88 is focused.
  if (!empresaLocal.isNull() &&
      (novo() || empresaLocal != valorGravado("EMPRESA_LOCAL_ICMSST_ANT")) &&
      primeiroValor("SELECT 1 FROM KORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :EMPRESA",
                    {{"EMPRESA", empresaLocal}})
          .isNull()) {
    recusa(Mensagem::erro("Empresa não encontrada. Verifique!"), "DBEdit88");
  }
}

void ValidacaoGravacao::passoObjetoCustoIcmsSt() {
  if (!grupoIcmsStAntecipadoVisivel()) return;
  const int unificado = planoContasUnificado();
  // With the setting at 0, a filled account simply demands the cost object, using the
  // all-or-nothing message; no account lookup is done.
  if (unificado == 0 && !vazio("CONTA") && vazio("OBJETO_CUSTO_ICMSST_ANT")) {
    recusa(Mensagem::erro(std::string(kIcmsStTudoOuNada)));
  }
  if (unificado != 1) return;
  ContasContabeis contas(registro.connection());
  // The editor's account, else the one the derived key names (the record's company's).
  const std::optional<ContaAberta> conta = [&]() -> std::optional<ContaAberta> {
    if (editor) {
      if (auto daJanela = editor->ContaContabilIcmsStAntecipado()) return daJanela;
    }
    const auto contaSt = contas.DaEmpresa(campo("CONTA").value(), campo("CODIGO_EMPRESA").value());
    if (contaSt) return aberta(*contaSt);
    return std::nullopt;
  }();
  // Without a cost centre the account rule clears and locks the cost object: nothing to
  // demand of it then.
  if (conta && conta->possui_centro_custo == 1 && !vazio("CONTA")) {
    // recusa throws, so when the object is empty the permission check below is never reached.
    if (vazio("OBJETO_CUSTO_ICMSST_ANT")) {
      recusa(
          Mensagem::erro("É necessário informar o Objeto de Custo da aba ICMS, Parâmetros "
                         "para Pagamentos da Guia de ICMS-ST Antecipado! "));
    }
    // Only accounts whose cost-object value is 1 or more restrict which objects fit; for example,
    // possui_objeto_custo 0 skips this check entirely.
    if (conta->possui_objeto_custo >= 1 &&
        !objetoPermitido(contas, campo("OBJETO_CUSTO_ICMSST_ANT").value(), *conta)) {
      recusa(
          Mensagem::erro("Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia "
                         "de ICMS-ST Antecipado não permitido para esta Conta Contábil! "
                         "Verificar Tabela de Rateio! "));
    }
  }
}

void ValidacaoGravacao::passoCategoriaViagem() {
  // An empty code clears the key without a query; an unknown code also clears it, since
  // primeiroValor gives null when there are no rows.
  escreve("ID_CATEGORIA_VIAGEM",
          vazio("CODIGO_CATEGORIA_VIAGEM")
              ? Value()
              : primeiroValor("SELECT ID_CATEGORIA_VIAGEM FROM KORVA_FRO.CATEGORIA_VIAGEM"
                              " WHERE CODIGO = :CODIGO",
                              {{"CODIGO", campo("CODIGO_CATEGORIA_VIAGEM").value()}}));
}

void ValidacaoGravacao::passoOperacaoCategoriaTransferencia() {
  // An empty category passes; a filled one must exist in CATEGORIA_PEDIDO with OPERACAO 'R', or
  // the save is refused.
  if (!vazio("CATEGORIA_TRANSFERENCIA") &&
      primeiroValor("SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO"
                    " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND OPERACAO = 'R'",
                    {{"CATEGORIA", campo("CATEGORIA_TRANSFERENCIA").value()}})
          .isNull()) {
    recusa(Mensagem::erro("Categoria de Saída de Transferência inválida! "));
  }
}

void ValidacaoGravacao::passoObjetoCustoIcms() {
  if (planoContasUnificado() != 1) return;
  ContasContabeis contas(registro.connection());
  std::optional<ContaAberta> contaIcms;
  if (editor) {
    // verifica_conta_contabil runs on the typed number before ContaContabilIcms is read, so the
    // account read here is the one left after that call.
    editor->verifica_conta_contabil(numero("EMPENHO_ICMS"));
    contaIcms = editor->ContaContabilIcms();
  }
  // When there is no editor, or the editor holds no account, the account is looked up from the
  // commitment code itself.
  if (!contaIcms) {
    if (const auto conta = contas.DoEmpenho(campo("EMPENHO_ICMS").value())) {
      contaIcms = aberta(*conta);
    }
  }
  // All of these must hold before the object is checked: an account was found, its cost-centre
  // flag is exactly 1, and its cost-object value is 1 or more.
  if (contaIcms && contaIcms->possui_centro_custo == 1 && contaIcms->possui_objeto_custo >= 1 &&
      !objetoPermitido(contas, campo("OBJETO_CUSTO_ICMS").value(), *contaIcms)) {
    recusa(Mensagem::erro(
        "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
  }
}

void ValidacaoGravacao::verificaColunaContabil(std::string_view coluna) {
  // The commitments and entry categories are checked only with the unified chart of accounts.
  if (planoContasUnificado() != 1 || vazio(coluna)) return;
  const ColunaContabil* c = nullptr;
  // Linear search over the seven entries; a column not in the table leaves c null and the step
  // passes.
  for (const ColunaContabil& candidata : kColunasContabeis) {
    if (candidata.coluna == coluna) c = &candidata;
  }
  if (!c) return;
  const Value valor = campo(coluna).value();
  bool valido = false;
  if (c->verificacao == Verificacao::Empenho) {
    // Example: EMPENHO_ICMS 120 is valid only if commitment 120 exists with ATIVO 1 and
    // TIPO_EMPENHO_FINANCEIRO 1. An inactive commitment returns no row, and the save is refused.
    valido = !primeiroValor(
                  "SELECT 1 FROM KORVA_GER.EMPENHO WHERE ATIVO = 1"
                  " AND TIPO_EMPENHO_FINANCEIRO = 1 AND CODIGO_EMPENHO = :EMPENHO",
                  {{"EMPENHO", valor}})
                  .isNull();
  } else {
    // A missing category, or one without the flag, reads as inactive.
    const Value ativa = primeiroValor(
        "SELECT ATIVA FROM KORVA_MAT.CATEGORIA_NOTA_ENTRADA"
        " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA",
        {{"CATEGORIA", valor}});
    // Any nonzero ATIVA counts as active; for example, ATIVA 0 is refused with the column's
    // message from the table.
    valido = !ativa.isNull() && ativa.asFloat() != 0;
  }
  // The message comes from the table entry, so each column refuses with its own text.
  if (!valido) recusa(Mensagem::erro(std::string(c->erro)));
}

// Each step below only names its column; verificaColunaContabil does the lookup and the check.
void ValidacaoGravacao::passoEmpenhoIcms() {
  verificaColunaContabil("EMPENHO_ICMS");
}
void ValidacaoGravacao::passoCategoriaEntradaFreteVenda() {
  verificaColunaContabil("CATEGORIA_FRETE_VENDA");
}
void ValidacaoGravacao::passoCategoriaEntradaFreteTransferencia() {
  verificaColunaContabil("CATEGORIA_FRETE_TRANSFERENCIA");
}
void ValidacaoGravacao::passoCategoriaEntrada() {
  verificaColunaContabil("CATEGORIA_ENTRADA");
}
void ValidacaoGravacao::passoEmpenhoFrete() {
  verificaColunaContabil("EMPENHO_FRETE");
}
void ValidacaoGravacao::passoEmpenhoReceberDeFrete() {
  verificaColunaContabil("EMPENHO_RECEBER_DE_FRETE");
}
void ValidacaoGravacao::passoEmpenhoReceberFeFrete() {
  verificaColunaContabil("EMPENHO_RECEBER_FE_FRETE");
}

// With an editor, the group's actual visibility decides. If GroupBox20 is not found or is not a
// Control, the configuration is read just as it is without an editor.
bool ValidacaoGravacao::grupoIcmsStAntecipadoVisivel() const {
  if (editor) {
    if (auto* grupo =
            dynamic_cast<ui::Control*>(editor->janela().findComponentDeep("GroupBox20"))) {
      return grupo->visible();
    }
  }
  // What makes the editor show the group.
  return ValorConfiguracao("utiliza_icms_st_antecipado") == Value(1);
}

}  // namespace korva::parameters
