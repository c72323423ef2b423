#pragma once

// The sub-tab "Data Entrega" of the orders tab: per company, a weekly table of delivery-date
// rules (an order typed until a cut-off hour is delivered at least n days after its issue, one
// typed later n + 1 days after), a general table and exception tables per sales region or per
// product line, and the users exempt from the validation. The rule rows are written at once,
// each block in a transaction of its own, independently of saving the record.

#include <memory>
#include <string>
#include <vector>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/grids.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

class DataEntrega {
 public:
  static constexpr const char* kPerguntaDesativar =
      "Atenção! Está operação irá excluir toda a parametrização de Data Entrega. Deseja "
      "continuar?";

  // A tab of the strip: the general rules, or the exceptions of one region or product line.
  enum class Escopo { Geral, Regiao, Linha };
  struct Aba {
    Escopo escopo = Escopo::Geral;
    double sequencial = 0;  // the region's or line's key; 0 for the general rules
    std::string descricao;
  };

  DataEntrega(TF_ParametrosVendaDetalhe& editor, ui::TabSheet& pagina);
  ~DataEntrega();

  // ---- rules that the shell runs
  void AlinhaAtivar();
  // The state on show: off, the buttons and the strip disabled, the strip emptied and both
  // datasets closed; on, the tab list rebuilt with "Geral" selected.
  void RegraDataEntrega();
  // "Forma de Exceção" only while no exception exists (the strip holds "Geral" alone).
  void HabilitaTipoValidacao();
  // A rule typed and not yet posted is stored (the save, a tab change).
  void GravaRegraPendente();

  // ---- handlers
  void cxDBCheckBox1PropertiesEditValueChanged();
  void tabControlDataEntregaChange();
  void btnAdicionarExcecaoRegiaoVendaClick();
  void btnExcluirExcecaoRegiaoVendaClick();

  // The tabs of the strip, in its order.
  const std::vector<Aba>& abas() const { return abas_; }

  ui::PageControl* pgDataEntrega = nullptr;
  ui::TabSheet* tabRegrasDataEntrega = nullptr;
  ui::TabSheet* tabExcecoesDataEntrega = nullptr;
  ui::DBCheckBox* ckbValidarDataEntregaPedido = nullptr;  // "Ativar"
  ui::DBRadioGroup* rdgTipoValidacaoData = nullptr;       // "Forma de Exceção"
  ui::DBEdit* edtDiasMaximoEntrega = nullptr;
  ui::DBRadioGroup* rdgTipoDiasMaximoEntrega = nullptr;
  ui::TabControl* tabControlDataEntrega = nullptr;
  ui::DBTableView* cxGridDataEntregaPedidoDBTV = nullptr;
  ui::SpeedButton* btnAdicionarExcecaoRegiaoVenda = nullptr;
  ui::SpeedButton* btnExcluirExcecaoRegiaoVenda = nullptr;
  ui::DBGrid* grdExcecoesUsuarioDataEntrega = nullptr;
  ui::SpeedButton* SpeedButton45 = nullptr;
  ui::SpeedButton* SpeedButton46 = nullptr;

  std::unique_ptr<ChildDataset> Q_TabelaHorariosDataEntrega;
  std::unique_ptr<db::Dataset> Q_DescricaoAbaDataEntrega;

 private:
  void criaRegras(ui::TabSheet& pagina);
  void criaExcecoes();
  db::Connection& conexao() const;
  Value empresa() const;
  // Rebuilds the strip from the stored scopes and selects the tab of `escopo`/`sequencial`
  // (the first when there is none).
  void RecriaAbas(Escopo escopo, double sequencial);
  void esvaziaAbas();
  // Derives the stored values of a rule row from what the grid shows.
  void Q_TabelaHorariosDataEntregaBeforePost(db::Dataset& dataset);
  // The default-rows block: seven general rows when the company has none.
  void CriaRegrasPadrao();
  // The copy block: the general rows copied to one region or product line.
  void CopiaRegrasGerais(Escopo escopo, double sequencial);
  // Stores the record before an exception is added: a new record, or one with unsaved changes.
  bool GaranteRegistroGravado();
  bool janelaVisivel() const;

  TF_ParametrosVendaDetalhe& editor_;
  // Set while the user's click on "Ativar" is being applied.
  bool alternadoPeloUsuario_ = false;
  std::vector<Aba> abas_;
  std::unique_ptr<db::DataSource> DS_TabelaHorariosDataEntrega;
  std::unique_ptr<db::DataSource> DS_ExcecoesUsuarioDataEntrega;
  std::unique_ptr<ChildGrid> usuarios_;
};

}  // namespace korva::editor
