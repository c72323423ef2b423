/*
 * Runs a modal lookup dialog over a caller's SELECT: Open wraps the statement in a derived table
 * followed by a condition marker and an ordering marker, opens it, shows the dialog and returns
 * one column of the row the user accepts. Localiza rewrites the lines between the markers into a
 * WHERE built from the chosen column, operator, case option and search text, and Ordena replaces
 * what follows the ordering marker; both reopen the query, and each open rebuilds the grid's
 * columns. A search with exactly one match accepts at once.
 */
#include "framework/pesquisa_global.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "session/global_library.h"

namespace korva::framework {

// Global instances; the destructor clears whichever of them points at the dialog being destroyed.
TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;
TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

// Constant-initialised: the library's start-up block creates the dialog before any dynamic
// initialisation of this file may have run.
constexpr std::array<std::string_view, 9> kOperadores = {
    "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

// Double quotes around the name with each embedded quote doubled, e.g. ab"c becomes "ab""c", so
// the name is read as one quoted identifier.
std::string quotedName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Index of the last line that contains `marker`; lines.size() when none does.
std::size_t lastLineWith(const std::vector<std::string>& lines, std::string_view marker) {
  // Counts down with i-- > 0, which stops after index 0 without wrapping the unsigned index.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].find(marker) != std::string::npos) return i;
  }
  return lines.size();
}

bool isRowId(std::string_view name) {
  // Case-insensitive: rowid, RowId and ROWID all match.
  return upperCase(name) == "ROWID";
}

// Unlike the window base's addMenuItem, a shortcut that fails to parse is ignored here rather than
// raising.
ui::MenuItem& addItem(ui::Form& form, ui::PopupMenu& menu, std::string name, std::string caption,
                      std::string_view shortCut) {
  auto& item = ui::create<ui::MenuItem>(&form, std::move(name));
  item.setCaption(std::move(caption));
  if (auto parsed = ui::parseShortCut(shortCut)) item.setShortCut(*parsed);
  menu.add(item);
  return item;
}

}  // namespace

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(ui::Component* owner, std::string name)
    : ui::Form(owner, std::move(name)) {
  setClassName("TF_PesquisaGlobalXE");
  setCaption("Pesquisa ");
  setPosition(ui::FormPosition::ScreenCenter);
  setSize(640, 420);

  const ToolbarStrip strip = createToolbarStrip(*this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  Bevel_Panel = strip.Bevel_Panel;
  B_OK = &addToolButton(*ToolBar1, "B_OK", "&OK", "", "ok");
  B_Cancela = &addToolButton(*ToolBar1, "B_Cancela", "&Cancela", "", "cancela");
  ToolButton1 = &addToolDivider(*ToolBar1, "ToolButton1");
  B_Localiza =
      &addToolButton(*ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro", "localiza");
  // Enabled only while the search text is non-empty, kept so by Word_Search's onChange and by
  // Open.
  B_Localiza->setEnabled(false);
  B_OK->onClick = [this](ui::Component&) { Aceita(); };
  B_Cancela->onClick = [this](ui::Component&) { Cancela(); };
  B_Localiza->onClick = [this](ui::Component&) { Localiza(); };

  Panel1 = &ui::create<ui::Panel>(this, "Panel1");
  Panel1->setParent(this);
  Panel1->setAlign(ui::Align::Top);
  Panel1->setArrange(ui::Arrange::Line);
  ComboBox1 = &ui::create<ui::ComboBox>(this, "ComboBox1");
  ComboBox1->setParent(Panel1);
  ComboBox1->setStyle(ui::ComboStyle::DropDownList);
  ComboBox1->setLayout({.widthChars = 18});
  ComboBox2 = &ui::create<ui::ComboBox>(this, "ComboBox2");
  ComboBox2->setParent(Panel1);
  ComboBox2->setStyle(ui::ComboStyle::DropDownList);
  ComboBox2->setItems(std::vector<std::string>(kOperadores.begin(), kOperadores.end()));
  ComboBox2->setLayout({.widthChars = 10});
  Word_Search = &ui::create<ui::Edit>(this, "Word_Search");
  Word_Search->setParent(Panel1);
  Word_Search->setLayout({.stretch = true});
  Word_Search->onChange = [this](ui::Component&) {
    B_Localiza->setEnabled(!Word_Search->text().empty());
  };
  RadioButton1 = &ui::create<ui::RadioButton>(this, "RadioButton1");
  RadioButton1->setParent(Panel1);
  RadioButton1->setCaption("&Maiúsculas");
  RadioButton2 = &ui::create<ui::RadioButton>(this, "RadioButton2");
  RadioButton2->setParent(Panel1);
  RadioButton2->setCaption("Mi&núsculas");
  RadioButton3 = &ui::create<ui::RadioButton>(this, "RadioButton3");
  RadioButton3->setParent(Panel1);
  RadioButton3->setCaption("&Idêntico");
  // Upper-case comparison is the default: Localiza upper-cases both column and text.
  RadioButton1->setChecked(true);

  Query1 = std::make_unique<db::Dataset>();
  // A caller's statement may list a million rows: the grid fetches them as it needs them.
  Query1->setPacketRecords(kLinhasPorTela);
  // Runs on every open, so the reopens in Localiza and Ordena rebuild the columns too.
  Query1->afterOpen = [this](db::Dataset&) { MostraColunas(); };
  DataSource1 = std::make_unique<db::DataSource>(Query1.get());

  DBGrid1 = &ui::create<ui::DBGrid>(this, "DBGrid1");
  DBGrid1->setParent(this);
  DBGrid1->setAlign(ui::Align::Client);
  DBGrid1->setDataSource(DataSource1.get());
  // The dialog only picks rows; nothing typed in the grid reaches the data.
  DBGrid1->setReadOnly(true);
  DBGrid1->setEditing(false);
  DBGrid1->setShowTitles(true);
  DBGrid1->setShowIndicator(true);
  DBGrid1->setRowSelect(true);
  DBGrid1->onTitleClick = [this](ui::Component&, const ui::GridColumn& column) {
    Ordena(column.fieldName);
  };
  DBGrid1->onDblClick = [this](ui::Component&) { Aceita(); };

  PopupMenu1 = &ui::create<ui::PopupMenu>(this, "PopupMenu1");
  Localizar1 = &addItem(*this, *PopupMenu1, "Localizar1", "&Localizar", "F3");
  Localizar1->onClick = [this](ui::Component&) { Localiza(); };
  OK1 = &addItem(*this, *PopupMenu1, "OK1", "OK", "Enter");
  OK1->onClick = [this](ui::Component&) { Aceita(); };
  Cancela1 = &addItem(*this, *PopupMenu1, "Cancela1", "Cancela", "Esc");
  Cancela1->onClick = [this](ui::Component&) { Cancela(); };
  setPopupMenu(PopupMenu1);
  DBGrid1->setPopupMenu(PopupMenu1);

  PopupMenu2 = &ui::create<ui::PopupMenu>(this, "PopupMenu2");
  // Inside the search box Enter searches instead of accepting; focus then moves to the grid when
  // the dialog is still visible and the grid can take it.
  Localizar2 = &addItem(*this, *PopupMenu2, "Localizar2", "Localizar", "Enter");
  Localizar2->onClick = [this](ui::Component&) {
    Localiza();
    if (visible() && DBGrid1->canFocus()) setActiveControl(DBGrid1);
  };
  Word_Search->setPopupMenu(PopupMenu2);

  onShow = [this](ui::Component&) { FormShow(); };
}

TF_PesquisaGlobalXE::~TF_PesquisaGlobalXE() {
  // Compared with this so that a dialog which is not the current global never clears another
  // dialog's pointer.
  if (F_PesquisaGlobalXE == this) F_PesquisaGlobalXE = nullptr;
  if (F_PesquisaGlobal7 == this) F_PesquisaGlobal7 = nullptr;
}

Value TF_PesquisaGlobalXE::Open(std::string_view SQL, int ResultField, int DefaultField,
                                int DefaultOperator, pgStyle Style, std::string_view OrderField,
                                const db::BoundValues& Bound) {
  // One session at a time: a second Open would pull the rows from under the first.
  if (visible()) throw Error("A pesquisa já está aberta.");
  // Kept for FormShow, which picks the focus by style.
  style_ = Style;
  Query1->close();
  db::Connection& connection = session::mainConnection();
  // The connection is set only when missing or different, so reopening on the same session
  // connection leaves it in place.
  if (!Query1->hasConnection() || &Query1->connection() != &connection) {
    Query1->setConnection(connection);
  }
  // The caller's statement becomes a derived table, so the condition and ordering added after it
  // refer to its output columns. Example: for SELECT a FROM t the lines are SELECT * FROM (,
  // SELECT a FROM t, ), the condition marker, the ordering marker, then ORDER BY "a" when
  // OrderField is a.
  std::vector<std::string> lines{"SELECT * FROM ("};
  for (auto& line : splitLines(SQL)) lines.push_back(std::move(line));
  lines.emplace_back(")");
  lines.emplace_back(kMarcaWhere);
  lines.emplace_back(kMarcaOrderBy);
  const std::string order = trim(OrderField);
  if (!order.empty()) lines.push_back("ORDER BY " + quotedName(order));
  Query1->setSqlLines(std::move(lines));
  // Each bound value goes to the parameter of the same name in the wrapped statement.
  for (const auto& bound : Bound) Query1->paramByName(bound.name) = bound.value;

  // The rows are not kept once the dialog is done with them.
  struct CloseAfter {
    db::Dataset& dataset;
    // Runs on every way out of Open, a throw included; on success the returned value is read from
    // the field before this closes the dataset.
    ~CloseAfter() { dataset.close(); }
  } closeAfter{*Query1};

  Query1->open();
  // ResultField is 1-based: with 3 columns, 1 to 3 pass while 0 or 4 throw, and closeAfter still
  // closes the query.
  if (ResultField < 1 || ResultField > Query1->fieldCount()) {
    throw Error("Pesquisa: a coluna de resultado " + std::to_string(ResultField) +
                " não existe na consulta.");
  }

  const bool wordSearch = Style == pgStyle::pgWordSearch;
  // The search panel, its button and the F3 entry work only in word-search style; other styles
  // show just the grid.
  Panel1->setVisible(wordSearch);
  B_Localiza->setVisible(wordSearch);
  Localizar1->setEnabled(wordSearch);
  if (wordSearch) {
    std::vector<std::string> columns;
    for (const auto& field : Query1->fields()) columns.push_back(field->name());
    ComboBox1->setItems(columns);
    // DefaultField is 1-based too; 0 becomes index -1, no column chosen.
    ComboBox1->setItemIndex(DefaultField - 1);
    const std::string chosen = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : std::string();
    // ROWID is removed from the column list and the chosen column is found again by name. Example:
    // ROWID, CODIGO, NOME with DefaultField 3 picks NOME, which becomes index 1 after the removal;
    // a default of ROWID leaves no column chosen.
    if (std::any_of(columns.begin(), columns.end(), [](auto& c) { return isRowId(c); })) {
      std::erase_if(columns, [](const std::string& c) { return isRowId(c); });
      ComboBox1->setItems(columns);
      const auto it = std::find(columns.begin(), columns.end(), chosen);
      ComboBox1->setItemIndex(it == columns.end() ? -1 : static_cast<int>(it - columns.begin()));
    }
    ComboBox2->setItemIndex(DefaultOperator - 1);
    B_Localiza->setEnabled(!Word_Search->text().empty());
  }

  const ui::ModalResult result = showModal();
  // An empty Value means cancelled, closed, or no row to take the column from.
  if (result != ui::ModalResult::OK || !Query1->active() || Query1->isEmpty()) return Value();
  return Query1->field(ResultField - 1).value();
}

void TF_PesquisaGlobalXE::FormShow() {
  // Selecting the old text lets the user type over the previous search.
  if (style_ == pgStyle::pgWordSearch && Word_Search->canFocus()) {
    setActiveControl(Word_Search);
    Word_Search->selectAll();
  } else if (DBGrid1->canFocus()) {
    setActiveControl(DBGrid1);
  }
}

void TF_PesquisaGlobalXE::Localiza() {
  ui::BusyCursor busy;
  std::vector<std::string> lines = Query1->sql();
  // The old condition is the span from the last condition marker up to the ordering marker, marker
  // line included; it is removed and a fresh marker and WHERE line go back where it began.
  // Example: marker, WHERE x, ordering marker, ORDER BY y becomes marker, WHERE new, ordering
  // marker, ORDER BY y.
  const std::size_t orderBy = lastLineWith(lines, kMarcaOrderBy);
  std::size_t where = lastLineWith(lines, kMarcaWhere);
  if (where < orderBy) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(where),
                lines.begin() + static_cast<std::ptrdiff_t>(orderBy));
  } else {
    where = orderBy;  // no condition yet: it goes before the ordering
  }

  const std::string column = quotedName(ComboBox1->text());
  std::string expression;
  std::string value;
  // Maiúsculas compares Upper(column) with the upper-cased text, Minúsculas the lower-case pair,
  // Idêntico the column and text as typed.
  if (RadioButton1->checked()) {
    expression = "Upper(" + column + ")";
    value = upperCase(Word_Search->text());
  } else if (RadioButton2->checked()) {
    expression = "Lower(" + column + ")";
    value = lowerCase(Word_Search->text());
  } else {
    expression = column;
    value = Word_Search->text();
  }
  // Trimmed after the case change, so " ab " with Maiúsculas becomes AB.
  value = trim(value);

  const std::string op = ComboBox2->text();
  std::string comparison;
  // The three word operators become LIKE patterns: with AB, Contendo gives %AB%, Iniciado AB% and
  // Finalizado %AB; the value is passed as a parameter, not written into the statement.
  if (op == "Contendo") {
    comparison = expression + " LIKE :" + kParametro;
    value = "%" + value + "%";
  } else if (op == "Iniciado") {
    comparison = expression + " LIKE :" + kParametro;
    value += "%";
  } else if (op == "Finalizado") {
    comparison = expression + " LIKE :" + kParametro;
    value = "%" + value;
  } else if (std::find(kOperadores.begin(), kOperadores.end(), op) != kOperadores.end()) {
    comparison = expression + " " + op + " :" + kParametro;
  } else {
    throw Error("Escolha o operador da pesquisa.");
  }

  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where),
               {std::string(kMarcaWhere), "WHERE " + comparison});
  Query1->close();
  Query1->setSqlLines(std::move(lines));
  Query1->paramByName(kParametro).setAsText(value);
  Query1->open();

  // Whether a second row exists is all that is needed to tell one match from many.
  if (Query1->fetchThrough(1)) {
    // Several matches: the grid is put on the first one for the user to choose.
    Query1->first();
  } else if (!Query1->isEmpty()) {
    // Exactly one match is taken at once; with none the dialog stays open on an empty grid.
    Aceita();
  }
}

void TF_PesquisaGlobalXE::Ordena(const std::string& fieldName) {
  ui::BusyCursor busy;
  std::vector<std::string> lines = Query1->sql();
  const std::size_t orderBy = lastLineWith(lines, kMarcaOrderBy);
  // Everything from the ordering marker on is dropped, the previous ORDER BY with it, while the
  // condition before it stays; with no marker the new lines go at the end.
  if (orderBy < lines.size()) lines.resize(orderBy);
  lines.emplace_back(kMarcaOrderBy);
  lines.push_back("ORDER BY " + quotedName(fieldName));
  Query1->close();
  Query1->setSqlLines(std::move(lines));
  Query1->open();
}

void TF_PesquisaGlobalXE::Aceita() {
  // Only sets the modal result; Open reads the current row after showModal returns.
  setModalResult(ui::ModalResult::OK);
}

void TF_PesquisaGlobalXE::Cancela() {
  setModalResult(ui::ModalResult::Cancel);
}

void TF_PesquisaGlobalXE::MostraColunas() {
  std::vector<ui::GridColumn> columns;
  columns.reserve(Query1->fields().size());
  for (const auto& field : Query1->fields()) {
    ui::GridColumn column;
    column.fieldName = field->name();
    column.title = field->displayLabel();
    column.widthChars = field->displayWidth();
    // ROWID stays in the query but is never shown as a column.
    column.visible = !isRowId(field->name());
    column.readOnly = true;
    // Numeric columns are right-aligned; every column is read-only.
    if (db::isNumericType(field->type())) column.alignment = ui::TextAlignment::Right;
    columns.push_back(std::move(column));
  }
  DBGrid1->setColumns(std::move(columns));
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(ui::Component* owner, std::string name)
    : TF_PesquisaGlobalXE(owner, std::move(name)) {
  // Adds only its class name to the base dialog.
  setClassName("TF_PesquisaGlobal7");
}

}  // namespace korva::framework
