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
  virtual ~ParametrosVendaEditor() = default;
  virtual framework::TCF_DetailGridXE& janela() = 0;
  // The whole text of the DANFE additional-data memo (`mmDados`); nullopt while the editor
  // has no such memo.
  virtual std::optional<std::string> TextoDadosAdicionaisDanfe() const = 0;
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
