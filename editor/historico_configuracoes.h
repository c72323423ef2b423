#pragma once

// The change history of the open record's company ("Histórico" in the editor's toolbar, or
// Ctrl+H): every logged change, newest first, with its date, user, the setting's caption (the
// column's name when no control shows it), the value before and the value stored, filtered by
// the caption. "Restaurar" (or Enter or a double click on a row) puts the chosen change's value
// before back into the open record and goes to its setting; only the normal save stores it.
// A password is shown as "••••" and never restored.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

class TF_HistoricoConfiguracoes : public ui::Form {
 public:
  static constexpr const char* kLegenda = "Histórico de Configurações";

  TF_HistoricoConfiguracoes(ui::Component* owner, TF_ParametrosVendaDetalhe& editor);
  ~TF_HistoricoConfiguracoes() override;

  // The caption the history shows for a column.
  std::string legendaDaColuna(const std::string& coluna) const;
  // Whether the current row's value before can be put back into the record.
  bool restauravel() const;
  // The column restored, after the window closed with OK.
  const std::string& restaurada() const { return restaurada_; }

  ui::Panel* pnlFiltro = nullptr;
  ui::Edit* edtFiltroHistorico = nullptr;
  ui::DBTableView* grdHistorico = nullptr;
  ui::TableColumn* grdHistoricoDATA_ALTERACAO = nullptr;
  ui::TableColumn* grdHistoricoUSUARIO = nullptr;
  ui::TableColumn* grdHistoricoCONFIGURACAO = nullptr;
  ui::TableColumn* grdHistoricoVALOR_ANTERIOR = nullptr;
  ui::TableColumn* grdHistoricoVALOR_ATUAL = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnRestaurar = nullptr;
  ui::Button* btnFechar = nullptr;

  std::unique_ptr<db::Dataset> Q_Historico;
  std::unique_ptr<db::DataSource> DS_Historico;

 private:
  // Reads the company's changes whose caption holds the filter text.
  void filtra();
  void restaura();
  void atualizaBotoes();

  TF_ParametrosVendaDetalhe& editor_;
  // The caption of each column a control shows.
  std::map<std::string, std::string> legendas_;
  // The column of each row listed, in order.
  std::vector<std::string> colunasDasLinhas_;
  std::string restaurada_;
};

// The toolbar button and menu entry of the history in the editor.
class HistoricoConfiguracoes {
 public:
  explicit HistoricoConfiguracoes(TF_ParametrosVendaDetalhe& editor);
  void Mostra();

  ui::SpeedButton& btnHistoricoConfiguracoes;
  ui::MenuItem& HistoricoConfiguracoes1;

 private:
  TF_ParametrosVendaDetalhe& editor_;
};

}  // namespace korva::editor
