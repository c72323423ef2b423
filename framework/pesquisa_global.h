#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/toolbar.h"
#include "platform/core/value.h"
#include "platform/db/params.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"

namespace korva::db {
class Dataset;
class DataSource;
}  // namespace korva::db

namespace korva::framework {

// Search style of the lookup dialog.
enum class pgStyle {
  pgSingle = 0,      // plain pick list: no search panel
  pgWordSearch = 1,  // pick list with the search panel
};
inline constexpr pgStyle pgSingle = pgStyle::pgSingle;
inline constexpr pgStyle pgWordSearch = pgStyle::pgWordSearch;

// The lookup dialog ("Pesquisa "): picks one row of a statement the caller gives, optionally
// narrowing the rows with a search on any column and sorting by a title click. One instance
// lives for the whole library and is reused; the search text and the case option survive from
// one opening to the next.
//
// The dialog's statement is kept as lines that later edits find again by their markers:
//   SELECT * FROM (
//   <the caller's statement>
//   )
//   /* Clausula WHERE */
//   [WHERE <search condition>]
//   /* Clausula ORDER BY */
//   [ORDER BY "<column>"]
// The search text is always bound as a parameter, never written into the statement.
class TF_PesquisaGlobalXE : public ui::Form {
 public:
  explicit TF_PesquisaGlobalXE(ui::Component* owner, std::string name = "F_PesquisaGlobalXE");
  ~TF_PesquisaGlobalXE() override;

  static constexpr const char* kMarcaWhere = "/* Clausula WHERE */";
  static constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";
  // The bound search value's parameter.
  static constexpr const char* kParametro = "VALOR_PESQUISA";
  // Rows fetched at a time: a screen of the grid and some; the rest come as the grid scrolls.
  static constexpr int kLinhasPorTela = 100;

  // Shows the rows of `SQL` modally and returns column `ResultField` (1-based) of the row the
  // user accepts, with its own type; Null when the user cancels or accepts an empty grid.
  // `DefaultField` and `DefaultOperator` (1-based) preselect the search column and operator;
  // `OrderField`, when not empty, is a column alias to order the first display by. `Bound`
  // gives the values of the statement's own parameters (:NAME in `SQL`); they stay bound for
  // every search and ordering of this session.
  Value Open(std::string_view SQL, int ResultField, int DefaultField, int DefaultOperator,
             pgStyle Style, std::string_view OrderField = {}, const db::BoundValues& Bound = {});

  // The search (B_Localiza, F3, Enter in the search box): replaces the previous condition,
  // keeps the ordering, and accepts at once when exactly one row matches.
  void Localiza();
  // Orders by the column (title click), keeping the search condition.
  void Ordena(const std::string& fieldName);
  void Aceita();
  void Cancela();

  ui::Panel* Panel_ToolBar = nullptr;
  ui::Panel* Panel_TopToolBar = nullptr;
  ui::ToolBar* ToolBar1 = nullptr;
  ui::Bevel* Bevel_Panel = nullptr;
  ui::SpeedButton* B_OK = nullptr;
  ui::SpeedButton* B_Cancela = nullptr;
  ui::Bevel* ToolButton1 = nullptr;
  ui::SpeedButton* B_Localiza = nullptr;

  ui::Panel* Panel1 = nullptr;
  ui::ComboBox* ComboBox1 = nullptr;  // column
  ui::ComboBox* ComboBox2 = nullptr;  // operator
  ui::Edit* Word_Search = nullptr;
  ui::RadioButton* RadioButton1 = nullptr;  // "&Maiúsculas"
  ui::RadioButton* RadioButton2 = nullptr;  // "Mi&núsculas"
  ui::RadioButton* RadioButton3 = nullptr;  // "&Idêntico"

  ui::DBGrid* DBGrid1 = nullptr;

  ui::PopupMenu* PopupMenu1 = nullptr;  // window and grid
  ui::MenuItem* Localizar1 = nullptr;
  ui::MenuItem* OK1 = nullptr;
  ui::MenuItem* Cancela1 = nullptr;
  ui::PopupMenu* PopupMenu2 = nullptr;  // search box
  ui::MenuItem* Localizar2 = nullptr;

  std::unique_ptr<db::Dataset> Query1;
  std::unique_ptr<db::DataSource> DataSource1;

 private:
  void FormShow();
  void Reabre();
  void MostraColunas();
  pgStyle style_ = pgStyle::pgWordSearch;
};

// The second instance kept by the library, with the same layout and behaviour.
class TF_PesquisaGlobal7 : public TF_PesquisaGlobalXE {
 public:
  explicit TF_PesquisaGlobal7(ui::Component* owner, std::string name = "F_PesquisaGlobal7");
};

// The library-wide instances. The library's start-up block creates them hidden, owned by the
// application object:
//   F_PesquisaGlobal7 = new TF_PesquisaGlobal7(&ui::Application::instance().owner());
//   F_PesquisaGlobalXE = new TF_PesquisaGlobalXE(&ui::Application::instance().owner());
// and LibExit frees them with `delete` (each clears its own pointer when it goes, so a dialog
// freed by its owner never leaves a dangling one).
extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace korva::framework
