#pragma once

// A window with every control kind of the model, laid out as the module's editors are: a
// tool bar, a menu, tab pages with captioned fields and search buttons, group boxes, grids
// and a button bar. Used by the renderer tests and by the screenshot tool.

#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::qt::testing {

struct SampleForm {
  ui::Form* form = nullptr;
  ui::ToolBar* toolBar = nullptr;
  ui::SpeedButton* btnNovo = nullptr;
  ui::SpeedButton* btnGrava = nullptr;
  ui::Bevel* separator = nullptr;
  ui::MainMenu* menu = nullptr;
  ui::MenuItem* mnuGravar = nullptr;
  ui::PopupMenu* popup = nullptr;
  ui::PageControl* pages = nullptr;
  ui::TabSheet* tabGeral = nullptr;
  ui::TabSheet* tabOpcoes = nullptr;
  ui::TabSheet* tabLista = nullptr;
  ui::Label* lblEmpresa = nullptr;
  ui::DBEdit* edtEmpresa = nullptr;
  ui::SpeedButton* btnPesquisaEmpresa = nullptr;
  ui::DBText* txtNome = nullptr;
  ui::DBEdit* edtNome = nullptr;
  ui::DBEdit* edtTaxa = nullptr;
  ui::MaskEdit* edtHora = nullptr;
  ui::Edit* edtSenha = nullptr;
  ui::GroupBox* grpSituacao = nullptr;
  ui::DBCheckBox* chkAtivo = nullptr;
  ui::CheckBox* chkAvisar = nullptr;
  ui::DBRadioGroup* rgTipo = nullptr;
  ui::DBMemo* memObs = nullptr;
  ui::ComboBox* cbxModo = nullptr;
  ui::DBLookupComboBox* lkpEmpresa = nullptr;
  ui::Panel* pnlEscolha = nullptr;
  ui::RadioButton* rbTodos = nullptr;
  ui::RadioButton* rbAtivos = nullptr;
  ui::Memo* memNotas = nullptr;
  ui::TabControl* tabFiltro = nullptr;
  ui::Label* lblFiltro = nullptr;
  ui::DBGrid* grid = nullptr;
  ui::DBTableView* tableView = nullptr;
  ui::TableColumn* colNome = nullptr;
  ui::TableColumn* colTipo = nullptr;
  ui::TableColumn* colAtivo = nullptr;
  ui::DBPropertyGrid* propertyGrid = nullptr;
  ui::CategoryRow* catGeral = nullptr;
  ui::EditorRow* rowNome = nullptr;
  ui::EditorRow* rowAtivo = nullptr;
  ui::EditorRow* rowTipo = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnOK = nullptr;
  ui::Button* btnCancelar = nullptr;
};

// Three parameter rows (PARAM) and three companies (EMPRESA) in an in-memory engine.
struct SampleData {
  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<db::Dataset> param;
  std::unique_ptr<db::DataSource> source;
  std::unique_ptr<db::Dataset> empresas;
  std::unique_ptr<db::DataSource> empresasSource;
};
std::unique_ptr<SampleData> makeSampleData();

// Builds the window on the parameter rows (`param`) and the company list (`empresas`).
SampleForm buildSampleForm(db::DataSource* param, db::DataSource* empresas);

}  // namespace korva::qt::testing
