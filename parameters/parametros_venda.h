#pragma once

// The window "Parâmetros Módulo de Vendas": the list of the parameter records of the companies
// the user may see, from which a record is created, changed or deleted in the parameter editor.
// It also owns the record's save sequence (the after-post work) and the return-blocking note.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/detail_grid.h"
#include "framework/entry_grid.h"
#include "parameters/observacao_bloqueio.h"
#include "platform/db/datasource.h"
#include "platform/ui/table_view.h"

namespace korva::parameters {

class TF_ParametrosVenda;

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

  // Runs inside the save's transaction before the record is posted; a throw (Abort after a
  // message) stops the save. The save validation and the registration of the jobs go here.
  std::function<void(TF_ParametrosVenda& lista, db::Dataset& registro)> ValidacaoGravacao;

  void btnNovoClick(ui::Component& sender);
  void btnAlteraClick(ui::Component& sender);
  void btnExcluiClick(ui::Component& sender);
  void btnLocalizaClick(ui::Component& sender);
  void FormShow(ui::Component& sender);

  void MainTableAfterOpen(db::Dataset& dataset) override;
  void MainTableBeforePost(db::Dataset& dataset);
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
};

}  // namespace korva::parameters
