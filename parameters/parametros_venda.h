#pragma once

// The window "Parâmetros Módulo de Vendas": the list of the parameter records of the companies
// the user may see, from which a record is created, changed or deleted in the parameter editor.
// It also owns the record's save sequence (the after-post work) and the return-blocking note.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/detail_grid.h"
#include "framework/entry_grid.h"
#include "parameters/observacao_bloqueio.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/db/datasource.h"
#include "platform/ui/table_view.h"

namespace korva::parameters {

class TF_ParametrosVenda;
class ValidacaoGravacao;

// What the list window needs of the parameter editor it opens. The editor is built above this
// module, so the window reaches it through this interface and a factory given at creation.
class ParametrosVendaEditor {
 public:
  // An account dataset of the editor (`Q_ContaContabil`, `Q_ContaContabilAnt`) as the save
  // reads it.
  struct ContaAberta {
    double codigo_conta_contabil = 0;
    int possui_centro_custo = 0;
    int possui_objeto_custo = 0;
  };

  virtual ~ParametrosVendaEditor() = default;
  virtual framework::TCF_DetailGridXE& janela() = 0;
  // The whole text of the DANFE additional-data memo (`mmDados`); nullopt while the editor
  // has no such memo.
  virtual std::optional<std::string> TextoDadosAdicionaisDanfe() const = 0;

  // ---- what the save validation reads of the editor
  // The name (`Q_Empresa`.`nome`) of the record's company; "" when the selector does not list it.
  virtual std::string NomeEmpresa() = 0;
  // Reopens `Q_Permissao_Agente` for the company; whether it has a row.
  virtual bool PossuiPermissaoTipoAgente(const Value& empresa) = 0;
  // `plano_contas_unificado`: 1 when the company works with the unified chart of accounts.
  virtual int PlanoContasUnificado() const = 0;
  // The account rule of the ICMS guide (`verifica_conta_contabil`): reopens `Q_ContaContabil`
  // for the commitment and sets the cost object (row and looks) after its account.
  virtual void verifica_conta_contabil(double codigoEmpenho) = 0;
  // `Q_ContaContabil` and `Q_ContaContabilAnt` as they stand; nullopt while closed.
  virtual std::optional<ContaAberta> ContaContabilIcms() const = 0;
  virtual std::optional<ContaAberta> ContaContabilIcmsStAntecipado() const = 0;
  // The clients enrolled in the Safe Trace integration (`Q_ClientesSafeTrace`).
  virtual int ClientesSafeTrace() = 0;
  // The duplicate price-table numbers check; true after its warning when it found some.
  virtual bool ExisteInconsistenciaNumeroTabela(bool filtraEmpresa, const Value& empresa) = 0;
};

class TF_ParametrosVenda : public framework::TCF_EntryGridXE {
 public:
  // Creates an editor owned by `owner` for the list window `lista`.
  using CriaEditor =
      std::function<ParametrosVendaEditor&(ui::Component* owner, TF_ParametrosVenda& lista)>;

  TF_ParametrosVenda(ui::Component* owner, CriaEditor criaEditor);
  ~TF_ParametrosVenda() override;

  ui::DBTableView* cxGridParametros = nullptr;
  ui::TableColumn* cxGridParametrosCODIGO_EMPRESA = nullptr;
  ui::TableColumn* cxGridParametrosRAZAO_SOCIAL = nullptr;

  std::unique_ptr<ObservacaoBloqueioDevolucao> Q_ObservacaoBloqueioDevolucao;
  std::unique_ptr<db::DataSource> DS_ObservacaoBloqueioDevolucao;

  // The editor of the action in progress; nullptr between actions.
  ParametrosVendaEditor* F_ParametrosVendaDetalhe = nullptr;

  // Runs first in every plan of a save, with the validation's context: it may refuse (a throw)
  // or record a write in the plan. Nothing is set in the product; a host or a test adds a step.
  std::function<void(parameters::ValidacaoGravacao& validacao)> AoPlanejar;

  void btnNovoClick(ui::Component& sender);
  void btnAlteraClick(ui::Component& sender);
  void btnExcluiClick(ui::Component& sender);
  void btnLocalizaClick(ui::Component& sender);
  void FormShow(ui::Component& sender);

  void MainTableAfterOpen(db::Dataset& dataset) override;
  // The save's plan, with no transaction open: the save validation in order, with a fresh plan
  // of server writes kept for the row's values as they stand now. A refusal throws.
  void PlanejaGravacao(db::Dataset& dataset);
  // Every refusal the save's validation would make of the row as it stands, with nothing shown
  // or written and the row left as it is (the "Verificar" of the editor).
  std::vector<FalhaVerificacao> VerificaRegistro(db::Dataset& dataset);
  // Inside the save's transaction: applies the plan made for the row's current values (plans
  // here first when the row changed since, or when nothing planned: a post outside the editor).
  void MainTableBeforePost(db::Dataset& dataset);
  // After a failed save was rolled back: the row gets back what the apply put into it.
  void GravacaoDesfeita(db::Dataset& dataset);
  // Completes the save inside its transaction: the row, then its DANFE text and the
  // return-blocking note, which need the row to exist. Nothing is committed here.
  void MainTableAfterPost(db::Dataset& dataset) override;
  void Q_ObservacaoBloqueioDevolucaoBeforeOpen(db::Dataset& dataset);

  bool Fn_CalculoFaturamentoMetodoM();
  // The marker check on the open editor's DANFE memo (true without an editor or memo).
  bool ValidaTrechoConsumidorFinal();
  static double ValorNumerico(const Value& valor);

 private:
  // Runs one protocol operation on a new editor owned by `owner` and releases the editor
  // afterwards, also when the operation fails.
  void comEditor(ui::Component* owner,
                 const std::function<void(framework::TCF_DetailGridXE&)>& operacao);
  void GravaDadosAdicionaisDanfe(db::Dataset& registro);

  CriaEditor criaEditor_;
  // The plan made by the last PlanejaGravacao and the row's values it was made for.
  struct PlanoPreparado {
    PlanoGravacao plano;
    std::vector<Value> valores;
  };
  std::optional<PlanoPreparado> planoPreparado_;
  // The plan of the save in progress, applied or being applied.
  std::optional<PlanoGravacao> planoAplicado_;
};

}  // namespace korva::parameters
