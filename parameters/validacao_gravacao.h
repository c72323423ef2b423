#pragma once

// The save validation of a parameter record: every check a record passes before it is written,
// in a fixed order; the first refusal ends the save. It runs in the save's plan, with no
// transaction open, so that no write lock is held while a message or a question is on screen:
// it reads, writes derived values into the row (keys looked up from typed codes, computed flags,
// defaults, cleared columns), asks and refuses. The writes on the server it decides on are
// recorded in the plan and run when the save applies it, in the save's one transaction.
//
// The steps are a table run in order (`passos()`); their bodies are grouped in files by
// subject; this class holds what every step needs. `verificaTudo()` runs the same table for
// the "Verificar" window without stopping at the first refusal and without writing anything.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/params.h"
#include "platform/ui/services.h"

namespace korva::db {
class Dataset;
class Field;
}  // namespace korva::db

namespace korva::parameters {

class ParametrosVendaEditor;
class TF_ParametrosVenda;
class PlanoGravacao;

namespace jobs {
enum class Processo;
struct JobPlanejado;
}  // namespace jobs

// A message of the validation: its box, icon, caption and text.
struct Mensagem {
  ui::MessageKind kind = ui::MessageKind::Dialog;
  ui::MessageIcon icon = ui::MessageIcon::Error;
  std::string texto;
  std::string titulo;  // Box only

  static Mensagem erro(std::string texto);
  static Mensagem aviso(std::string texto);
  // The simplest message box: the text alone.
  static Mensagem simples(std::string texto);
  // The application's message box with a caption.
  static Mensagem caixa(std::string titulo, ui::MessageIcon icon, std::string texto);
};

// A refusal found by `ValidacaoGravacao::verificaTudo()`.
struct FalhaVerificacao {
  std::string passo;     // the step's name
  std::string mensagem;  // the message the save would show
  // Where the save would put the focus: the control's designed name (and the property-grid
  // row), as the refusal named it; empty when it named none.
  std::string controle;
  std::string linha;
  // The column the step is about; empty when the step has none.
  std::string coluna;
};

class ValidacaoGravacao {
 public:
  // A step of the validation: its name, the column its refusal is about (where the user is
  // sent when the refusal names no control) and its body.
  struct Passo {
    std::string_view nome;
    std::string_view coluna;
    void (ValidacaoGravacao::*executa)();
    // What the save records in its plan once the step passed (the jobs of a group, recorded as
    // one write); never run by `verificaTudo()`.
    void (ValidacaoGravacao::*registra)() = nullptr;
  };
  // Every step, in the save's order.
  static std::span<const Passo> passos();

  // `editor` is nullptr when the row is posted outside the editor (the checks that read the
  // editor then read the row alone).
  ValidacaoGravacao(TF_ParametrosVenda& lista, db::Dataset& registro, ParametrosVendaEditor* editor,
                    PlanoGravacao& plano);
  ~ValidacaoGravacao();
  ValidacaoGravacao(const ValidacaoGravacao&) = delete;
  ValidacaoGravacao& operator=(const ValidacaoGravacao&) = delete;

  // Runs every step in order. A refusal shows its message and throws Abort; a database error
  // propagates. Values written into the row before the refusal stay in it.
  void executa();

  // Runs every step, each after the one before refused too, and returns the refusals in order.
  // Nothing is shown or written: messages are collected, a question is answered "Sim" (the
  // answer that lets the save go on: a question is not a fault of the record), no control
  // takes the focus, the row gets back every value the steps wrote into it, and the plan's
  // writes are left unrun for the caller to drop. A database error counts as a refusal of its
  // step.
  std::vector<FalhaVerificacao> verificaTudo();

  TF_ParametrosVenda& lista;
  db::Dataset& registro;
  ParametrosVendaEditor* editor;
  PlanoGravacao& plano;

  // ---- the row
  // A new record (insert state).
  bool novo() const;
  db::Field& campo(std::string_view coluna) const;
  // A switch is on when its value is exactly 1.
  bool ligado(std::string_view coluna) const;
  // Null, or the empty text.
  bool vazio(std::string_view coluna) const;
  // The value as a number, 0 when null.
  double numero(std::string_view coluna) const;
  // Writes the value; a column that already holds it is left alone (the row is not dirtied).
  void escreve(std::string_view coluna, const Value& valor);
  void limpa(std::string_view coluna) { escreve(coluna, Value()); }
  // The value read from the database before this edit (Null for a new record).
  Value valorGravado(std::string_view coluna) const;

  // ---- look-ups on the session's connection; every value is bound by name
  // The first column of the first row of a query, typed; Null without a row.
  Value primeiroValor(std::string_view sql, const db::BoundValues& valores) const;
  // Whether the query finds a row.
  bool existe(std::string_view sql, const db::BoundValues& valores) const;

  // ---- the editor window, by designed name; nothing happens when the control is absent
  // Gives the control the focus when it can take it.
  void foca(std::string_view controle);
  bool temFoco(std::string_view controle) const;
  // Makes `pagina` the active page of the page control `paginas`.
  void mostraPagina(std::string_view paginas, std::string_view pagina);
  // The control's text; the bound column's text while the control does not exist.
  std::string textoControle(std::string_view controle, std::string_view coluna) const;

  // ---- messages
  void mostra(const Mensagem& mensagem);
  // Shows the message, focuses `foco` (when given) and stops the save silently.
  [[noreturn]] void recusa(const Mensagem& mensagem, std::string_view foco = {});
  // Stops the save silently (the message was shown already).
  [[noreturn]] void interrompe();

 private:
  // early checks and defaults
  void passoRomaneio();
  void passoValoresIniciais();
  void passoSeriesProdutorRural();
  void passoBloqueioInatividade();
  void passoTipoBaixaCancelamento();
  void passoInstrucaoCancelamento();
  void passoDadosAdicionaisDanfe();
  // categories, derived keys, ICMS and accounting
  void passoCategoriaFreteSaida();
  void passoCategoriaTransferencia();
  void passoRazaoSocial();
  void passoSituacoesCliente();
  void passoTipoAgente();
  void passoEspeciesContaIcmsSt();
  void passoBaixaDevolucao();
  void passoIcmsStAntecipadoCompleto();
  void passoEmpresaLocalIcmsSt();
  void passoObjetoCustoIcmsSt();
  void passoCategoriaViagem();
  void passoOperacaoCategoriaTransferencia();
  void passoObjetoCustoIcms();
  void passoEmpenhoIcms();
  void passoCategoriaEntradaFreteVenda();
  void passoCategoriaEntradaFreteTransferencia();
  void passoCategoriaEntrada();
  void passoEmpenhoFrete();
  void passoEmpenhoReceberDeFrete();
  void passoEmpenhoReceberFeFrete();
  // price tables, stock, layouts, expenses, warehouses, entities
  void passoNumeroTabelaPreco();
  void passoRemessaArmazenagem();
  void passoAlmoxarifadoImportacaoNota();
  void passoMovimentacaoImportacaoNota();
  void passoLimiteQuebraPeso();
  void passoEspecieComissaoEstorno();
  void passoOcorrenciaPagarCancelamento();
  void passoEmitente();
  void passoLayoutTesteira();
  void passoLayoutTendal();
  void passoLayoutEtiquetaExpedicao();
  void passoMovimentacaoEstornoEstoque();
  void passoCanhotoPendente();
  void passoDespesaDescarga();
  void passoDespesaTaxaEntrega();
  void passoAlmoxarifadoPadraoRecepcao();
  void passoCondicaoDesconto();
  void passoTransportadoraAtiva();
  void passoTransportadoraTransferenciaAtiva();
  void passoFornecedorTituloFreteAtivo();
  void passoFornecedorImportacaoFreteAtivo();
  void passoAgenteReceberFreteAtivo();
  void passoEmitenteAtivo();
  void passoFornecedorIcmsAtivo();
  void passoFornecedorFreteAtivo();
  void passoHoraLembrete();
  void passoAutoTextoLembrete();
  void passoHorarioLembrete();
  void passoSafeTrace();  // the Safe Trace integration and its client reset
  // billing: collection species, toll expense, billing quota, dispatch hour
  void passoEspecieCobranca();
  void passoDespesaPedagio();
  void passoCotaFaturamento();
  void passoHoraSaidaFaturamento();
  // pre-registration, Fundeinfra, registration type, order hours … Multi CTe
  void passoPreCadastro();
  void passoFundeinfra();
  void passoHorarioInicialPedidos();
  void passoHorarioFinalPedidos();
  void passoIntervaloHorarioPedidos();
  void passoNotificacaoLiberacaoPreco();
  void passoDestinoRecepcaoAuto();
  void passoControleDataFaturamento();
  void passoAutoTextoFechamentoFrete();
  void passoSetorBloqueioDevolucaoInformado();
  void passoMotivoBloqueioDevolucaoInformado();
  void passoObservacaoBloqueioDevolucao();
  void passoSetorBloqueioDevolucao();
  void passoMotivoBloqueioDevolucao();
  void passoContaCorrenteFlex();
  void passoFilialMultiCte();
  void passoApiMultiCte();

  // Helpers of the key, accounting and integration steps.
  // The editor's `plano_contas_unificado`, else the company configuration's.
  int planoContasUnificado() const;
  // Whether `GroupBox20` is shown; without it, whether the configuration would show it.
  bool grupoIcmsStAntecipadoVisivel() const;
  // The client registration type and the user's right to it.
  void passoTipoCadastro();
  // The blocking of labels received as returns: shows the message on its page and stops.
  [[noreturn]] void recusaBloqueioDevolucao(const Mensagem& mensagem, std::string_view controle);
  // An order category typed into `coluna` (control `controle`) must be active.
  void verificaCategoriaPedido(std::string_view coluna, std::string_view controle);
  // A filled commitment or entry-category column must be active.
  void verificaColunaContabil(std::string_view coluna);
  // A label layout chosen in `coluna` must be active.
  void verificaLayoutEtiqueta(std::string_view coluna);
  // The entity a code column names must be active.
  void verificaEntidadeAtiva(std::string_view coluna);

  // The jobs of the automatic processes: each process is decided by a step of its own; the
  // two groups are recorded in the plan as one write each, at their points of the order.
  void passoJobLembrete();
  void passoJobCancelamentoPedido();
  void passoJobPontualidade();
  void passoJobInatividade();
  void passoJobInadimplencia();
  void passoJobMaiorAcumulo();
  void passoJobMaiorExposicao();
  void planejaJob(jobs::Processo processo);
  void registraJobsPlanejados();

  // ---- helpers of the price-table … entity steps and of the billing steps
  // An expense type typed by its code (`codigo`) must exist and be a credit; its key goes into
  // `chave` (and its description into `descricao` when `gravaDescricao`), both cleared on refusal.
  void verificaTipoDespesa(std::string_view codigo, std::string_view descricao,
                           std::string_view chave, std::string naoCadastrado, std::string_view foco,
                           bool gravaDescricao);
  // Row `linha` of the property grid `grade` focused / made focused (grid focus included).
  bool temFocoLinha(std::string_view grade, std::string_view linha) const;
  void focaLinha(std::string_view grade, std::string_view linha);
  // The invoicing page of the editor and a row of its grid, after a billing refusal.
  void mostraFaturamento(std::string_view linha);

  // While `verificaTudo()` runs: where the current step's refusal would put the focus.
  struct FocoVerificado {
    std::string controle, linha;
  };
  std::optional<FocoVerificado> focoVerificado_;
  // The jobs decided since the last group was recorded in the plan.
  std::vector<jobs::JobPlanejado> jobsPlanejados_;
};

}  // namespace korva::parameters
