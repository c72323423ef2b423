#pragma once

// "Detalhe Vendas  Histórico Dados Adicionais": earlier versions of the DANFE additional data,
// from which one is taken back into the editor's memo. The dialog only reads: the chosen
// version goes to the memo, and is stored (or not) with the record.

#include <memory>
#include <optional>
#include <string>

#include "framework/detail_grid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TF_ParametrosVendaDetalheHistoricoDadosAdicionais : public framework::TCF_DetailGridXE {
 public:
  TF_ParametrosVendaDetalheHistoricoDadosAdicionais(ui::Component* owner,
                                                    db::Connection& connection);
  ~TF_ParametrosVendaDetalheHistoricoDadosAdicionais() override;

  std::unique_ptr<db::Dataset> Q_Historico;
  std::unique_ptr<db::DataSource> DS_Historico;
  ui::DBGrid* grdHistorico = nullptr;

  // Reads the versions of company `empresa`, newest first, and forgets an earlier choice.
  void Reabre(const Value& empresa);
  // The version chosen by the last showing (none when the dialog was left without a choice).
  const std::optional<std::string>& VersaoEscolhida() const { return escolhida_; }

  // Takes the selected version (none on an empty list) and closes.
  void B_GravaClick(ui::Component& sender) override;
  void FormShow(ui::Component& sender) override;

 private:
  std::optional<std::string> escolhida_;
};

}  // namespace korva::editor
