// The lookup dialog: opening, the search with its case options and operators (the text always
// bound), sorting by a title click, accepting and cancelling, the state kept between openings.

#include <memory>
#include <string>
#include <vector>

#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "tests/framework/framework_fixture.h"

namespace korva::framework {
namespace {

using testing::FrameworkTest;
using ui::ModalResult;

// The caller's statement; Open wraps it in a subquery, so the aliases "Código", "Descrição" and
// "Cidade" are the names searched and ordered by.
constexpr const char* kClientes =
    "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\", CIDADE \"Cidade\"\n"
    "FROM korva_fin.cliente WHERE CODIGO_CLIENTE > 900000";

const ui::ShortCut kEnter{ui::keys::Return, ui::ShiftState::None};

class PesquisaTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The names cover accents, mixed case, a quote (doubled in the literal, stored as D'ÁVILA),
    // and "%" and "_" as plain text; all clients live in Goiânia.
    const std::vector<std::pair<int, std::string>> rows = {
        {900001, "AÇOUGUE SÃO JOÃO"},       {900002, "Padaria Estrela"},
        {900003, "MERCADO ESTRELA DO SUL"}, {900004, "D''ÁVILA CARNES"},
        {900005, "CASA 100% NATURAL"},      {900006, "FRIGORÍFICO_NORTE"},
    };
    for (const auto& [code, name] : rows) {
      exec("INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE) VALUES (" +
           std::to_string(code) + ", '" + name + "', 'Goiânia')");
    }
    dialog = &ui::create<TF_PesquisaGlobalXE>(app());
  }

  // The codes of the rows the dialog shows now.
  std::vector<int> shownCodes() const {
    std::vector<int> codes;
    db::Dataset& q = *dialog->Query1;
    if (!q.active()) return codes;
    const int current = q.recNo();
    for (q.first(); !q.eof(); q.next()) codes.push_back(static_cast<int>(q.field(0).asInteger()));
    q.setRecNo(current);
    return codes;
  }

  TF_PesquisaGlobalXE* dialog = nullptr;
};

TEST_F(PesquisaTest, LayoutOfTheDialog) {
  EXPECT_EQ(dialog->caption(), "Pesquisa ");
  EXPECT_EQ(dialog->className(), "TF_PesquisaGlobalXE");
  EXPECT_FALSE(dialog->visible());
  EXPECT_EQ(dialog->B_OK->caption(), "&OK");
  EXPECT_EQ(dialog->B_Cancela->caption(), "&Cancela");
  EXPECT_EQ(dialog->B_Localiza->caption(), "&Localizar");
  EXPECT_EQ(dialog->B_Localiza->hint(), "Localiza um registro");
  EXPECT_FALSE(dialog->B_Localiza->enabled());
  EXPECT_EQ(dialog->ComboBox2->items(),
            (std::vector<std::string>{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">",
                                      ">=", "<>"}));
  EXPECT_EQ(dialog->RadioButton1->caption(), "&Maiúsculas");
  EXPECT_EQ(dialog->RadioButton2->caption(), "Mi&núsculas");
  EXPECT_EQ(dialog->RadioButton3->caption(), "&Idêntico");
  EXPECT_TRUE(dialog->RadioButton1->checked());
  EXPECT_TRUE(dialog->DBGrid1->readOnly());
  EXPECT_TRUE(dialog->DBGrid1->showTitles());
  EXPECT_TRUE(dialog->DBGrid1->showIndicator());
  ASSERT_EQ(dialog->PopupMenu1->items().size(), 3u);
  EXPECT_EQ(dialog->Localizar1->shortCut(), *ui::parseShortCut("F3"));
  EXPECT_EQ(dialog->OK1->shortCut(), kEnter);
  EXPECT_EQ(dialog->Cancela1->shortCut(), *ui::parseShortCut("Esc"));
  EXPECT_EQ(dialog->Localizar2->shortCut(), kEnter);

  auto& twin = ui::create<TF_PesquisaGlobal7>(app());
  EXPECT_EQ(twin.className(), "TF_PesquisaGlobal7");
  EXPECT_EQ(twin.caption(), "Pesquisa ");
}

// Open's numbers are the returned column, the searched column and the operator index, all counted
// from 1: (1, 2, 1) returns Código, searches Descrição and starts with Iniciado. The returned
// value keeps the column's type, and row 2 counted from 0 is 900003.
TEST_F(PesquisaTest, OpenPreparesTheSearchAndReturnsTheChosenColumnWithItsType) {
  driver->inModal([&](ui::Form& form) {
    EXPECT_EQ(&form, dialog);
    EXPECT_EQ(dialog->Query1->sql(),
              (std::vector<std::string>{"SELECT * FROM (",
                                        "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL "
                                        "\"Descrição\", CIDADE \"Cidade\"",
                                        "FROM korva_fin.cliente WHERE CODIGO_CLIENTE > 900000", ")",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(dialog->ComboBox1->items(),
              (std::vector<std::string>{"Código", "Descrição", "Cidade"}));
    EXPECT_EQ(dialog->ComboBox1->text(), "Descrição");
    EXPECT_EQ(dialog->ComboBox2->text(), "Iniciado");
    EXPECT_TRUE(dialog->Panel1->visible());
    EXPECT_TRUE(dialog->Word_Search->focused());
    EXPECT_TRUE(dialog->Localizar1->enabled());
    EXPECT_EQ(shownCodes().size(), 6u);
    ASSERT_TRUE(ui::input::row(*dialog->DBGrid1, 2));
    ASSERT_TRUE(ui::input::click(*dialog->B_OK));
  });
  const Value code = dialog->Open(kClientes, 1, 2, 1, pgWordSearch);
  EXPECT_EQ(code.type(), ValueType::Integer);
  EXPECT_EQ(code, Value(900003));
  EXPECT_FALSE(dialog->Query1->active());  // the rows are not kept
  EXPECT_FALSE(dialog->visible());

  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::row(*dialog->DBGrid1, 1));
    ASSERT_TRUE(ui::input::doubleClick(*dialog->DBGrid1));
  });
  // With the columns swapped, the text column is returned, and a double click also accepts.
  EXPECT_EQ(dialog->Open(kClientes, 2, 1, 3, pgWordSearch), Value("Padaria Estrela"));
}

// Every way of cancelling returns null, even with row 3 current.
TEST_F(PesquisaTest, CancelReturnsNullEvenWithACurrentRow) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"button", [&] { ASSERT_TRUE(ui::input::click(*dialog->B_Cancela)); }},
      {"Esc", [&] { ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, *ui::parseShortCut("Esc"))); }},
      {"close", [&] { ASSERT_TRUE(ui::input::close(*dialog)); }},
  };
  for (const auto& [name, cancel] : ways) {
    SCOPED_TRACE(name);
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(ui::input::row(*dialog->DBGrid1, 3));
      cancel();
    });
    EXPECT_TRUE(dialog->Open(kClientes, 1, 2, 1, pgWordSearch).isNull());
  }
}

// Enter on an empty grid accepts, and Open returns null because there is no row.
TEST_F(PesquisaTest, AcceptingAnEmptyGridGivesNull) {
  driver->inModal([&](ui::Form&) {
    EXPECT_EQ(dialog->DBGrid1->rowCount(), 0);
    ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, kEnter));  // the OK entry
  });
  EXPECT_TRUE(
      dialog->Open("SELECT CODIGO_CLIENTE FROM korva_fin.cliente WHERE 1 = 0", 1, 1, 1, pgSingle)
          .isNull());
}

// One search per case, typed as a person does; `codes` are the rows it leaves in the grid.
struct SearchCase {
  const char* text;
  const char* op;
  // A pointer to member, so each case names which case option to click.
  ui::RadioButton* TF_PesquisaGlobalXE::*caseOption;
  std::vector<int> codes;
};

class SearchTest : public PesquisaTest {
 protected:
  // Enter runs the search. When exactly one row is left the dialog accepts it at once; otherwise
  // the focus goes to the grid and the case cancels, so result is null.
  std::vector<int> search(const SearchCase& c, Value& result) {
    std::vector<int> codes;
    driver->inModal([&](ui::Form&) {
      EXPECT_TRUE(ui::input::click(*(dialog->*c.caseOption)));
      EXPECT_TRUE(ui::input::choose(*dialog->ComboBox2, c.op));
      EXPECT_TRUE(ui::input::type(*dialog->Word_Search, c.text));
      EXPECT_TRUE(ui::input::key(*dialog->Word_Search, kEnter));
      codes = shownCodes();
      if (dialog->modalResult() == ModalResult::None) {
        EXPECT_TRUE(dialog->DBGrid1->focused());
        EXPECT_TRUE(ui::input::click(*dialog->B_Cancela));
      }
    });
    result = dialog->Open(kClientes, 1, 2, 1, pgWordSearch);
    return codes;
  }
};

TEST_F(SearchTest, CaseOptionsAndOperatorsWithTheTextAlwaysBound) {
  using P = TF_PesquisaGlobalXE;
  const std::vector<SearchCase> cases = {
      // Upper case is Unicode-aware: a lower-case text finds accented upper-case rows.
      {"são joão", "Contendo", &P::RadioButton1, {900001}},
      {"  açougue", "Iniciado", &P::RadioButton1, {900001}},
      {"estrela", "Contendo", &P::RadioButton1, {900002, 900003}},
      {"PADARIA", "Iniciado", &P::RadioButton2, {900002}},
      {"estrela", "Contendo", &P::RadioButton3, {}},
      {"Estrela", "Finalizado", &P::RadioButton3, {900002}},
      {"padaria estrela", "=", &P::RadioButton1, {900002}},
      {"N", "<", &P::RadioButton1, {900001, 900003, 900004, 900005, 900006}},
      // "%" and "_" keep their LIKE meaning.
      {"casa%natural", "Iniciado", &P::RadioButton1, {900005}},
      {"frigorífico_nort_", "Contendo", &P::RadioButton1, {900006}},
      // A quote is part of the text, never of the statement.
      {"d'ávila", "Contendo", &P::RadioButton1, {900004}},
      {"x' OR '1'='1", "Contendo", &P::RadioButton1, {}},
      {"') OR 1=1 --", "Contendo", &P::RadioButton3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.op);
    Value result;
    EXPECT_EQ(search(c, result), c.codes);
    // Exactly one match is accepted at once; otherwise the dialog was cancelled.
    EXPECT_EQ(result, c.codes.size() == 1 ? Value(c.codes[0]) : Value());
  }
  // The quote texts only failed to match: the table still holds all six rows.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_fin.cliente WHERE CODIGO_CLIENTE > 900000"),
            Value(6));
}

TEST_F(SearchTest, TheSearchConditionReplacesThePreviousOneAndSortingKeepsIt) {
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "estrela"));
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox2, "Contendo"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));
    EXPECT_EQ(shownCodes(), (std::vector<int>{900002, 900003}));
    EXPECT_EQ(dialog->Query1->recNo(), 1);

    // A title click orders the filtered rows.
    dialog->DBGrid1->userTitleClick(dialog->DBGrid1->columnOf("Descrição"));
    // Ordered by Descrição, MERCADO comes before Padaria.
    EXPECT_EQ(shownCodes(), (std::vector<int>{900003, 900002}));

    // A second search replaces the first (F3 runs it too), and the order stays.
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "a"));
    ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, *ui::parseShortCut("F3")));
    // "%A%" matches every name but FRIGORÍFICO_NORTE, which has no A; the five are listed in
    // Descrição order.
    EXPECT_EQ(shownCodes(), (std::vector<int>{900001, 900005, 900004, 900003, 900002}));
    const auto& sql = dialog->Query1->sql();
    // Rebuilding keeps a single WHERE marker, so the new condition replaces the old one instead of
    // piling up.
    EXPECT_EQ(std::count(sql.begin(), sql.end(), "/* Clausula WHERE */"), 1);
    EXPECT_EQ(std::vector<std::string>(sql.end() - 4, sql.end()),
              (std::vector<std::string>{"/* Clausula WHERE */",
                                        "WHERE Upper(\"Descrição\") LIKE :VALOR_PESQUISA",
                                        "/* Clausula ORDER BY */", "ORDER BY \"Descrição\""}));
    EXPECT_EQ(dialog->Query1->paramByName("VALOR_PESQUISA").value(), Value("%A%"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  EXPECT_TRUE(dialog->Open(kClientes, 1, 2, 1, pgWordSearch).isNull());
}

TEST_F(SearchTest, SearchButtonFollowsTheTextAndAnEmptySearchMatchesEveryFilledColumn) {
  exec(
      "INSERT INTO korva_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (900007, 'Sem "
      "Cidade')");
  driver->inModal([&](ui::Form&) {
    EXPECT_FALSE(dialog->B_Localiza->enabled());
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "x"));
    EXPECT_TRUE(dialog->B_Localiza->enabled());
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, ""));
    EXPECT_FALSE(dialog->B_Localiza->enabled());
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox1, "Cidade"));
    ASSERT_TRUE(ui::input::key(*dialog->Word_Search, kEnter));
    // The empty search on Cidade returns 6 of the 7 rows, because 900007 has a null city.
    EXPECT_EQ(shownCodes().size(), 6u);  // the client without a city is left out
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  dialog->Open(kClientes, 1, 2, 3, pgWordSearch);
}

TEST_F(SearchTest, TextAndCaseOptionSurviveUntilTheNextOpening) {
  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::click(*dialog->RadioButton2));
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox1, "Cidade"));
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "goiânia"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  dialog->Open(kClientes, 1, 2, 1, pgWordSearch);
  driver->inModal([&](ui::Form&) {
    EXPECT_EQ(dialog->Word_Search->text(), "goiânia");
    EXPECT_TRUE(dialog->Word_Search->allSelected());
    EXPECT_TRUE(dialog->Word_Search->focused());
    EXPECT_TRUE(dialog->RadioButton2->checked());
    EXPECT_TRUE(dialog->B_Localiza->enabled());
    // The comboboxes follow each Open's arguments; this Open passes 1 and 3, which gives Código
    // and Contendo.
    EXPECT_EQ(dialog->ComboBox1->text(), "Código");  // set again by each opening
    EXPECT_EQ(dialog->ComboBox2->text(), "Contendo");
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  dialog->Open(kClientes, 1, 1, 3, pgWordSearch);
}

// pgSingle hides the search panel and button and disables Localizar1. The order argument "
// Descrição " is used without its spaces, and Enter accepts the first row, 900001.
TEST_F(PesquisaTest, PlainPickListOrderedByAColumn) {
  driver->inModal([&](ui::Form&) {
    EXPECT_FALSE(dialog->Panel1->visible());
    EXPECT_FALSE(dialog->B_Localiza->visible());
    EXPECT_FALSE(dialog->Localizar1->enabled());
    EXPECT_TRUE(dialog->DBGrid1->focused());
    EXPECT_EQ(dialog->Query1->sql().back(), "ORDER BY \"Descrição\"");
    EXPECT_EQ(shownCodes(), (std::vector<int>{900001, 900005, 900004, 900006, 900003, 900002}));
    ASSERT_TRUE(ui::input::key(*dialog->DBGrid1, kEnter));
  });
  EXPECT_EQ(dialog->Open(kClientes, 1, 1, 1, pgSingle, " Descrição "), Value(900001));
}

// ROWID is a hidden grid column, left out of ComboBox1 but still counted in the numbers: 2 and 3
// give Código and Descrição.
TEST_F(PesquisaTest, RowIdIsNeitherShownNorOfferedForSearching) {
  driver->inModal([&](ui::Form&) {
    const auto columns = dialog->DBGrid1->columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_FALSE(columns[0].visible);
    EXPECT_TRUE(columns[1].visible);
    EXPECT_EQ(dialog->ComboBox1->items(), (std::vector<std::string>{"Código", "Descrição"}));
    EXPECT_EQ(dialog->ComboBox1->text(), "Descrição");
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  dialog->Open(
      "SELECT ROWID, CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM "
      "korva_fin.cliente WHERE CODIGO_CLIENTE > 900000",
      2, 3, 1, pgWordSearch);
}

// A broken statement and a return column 4 out of 3 both throw from Open before anything is shown.
TEST_F(PesquisaTest, ErrorsReachTheCallerOrEndTheSearch) {
  // An error of the caller's statement: raised before anything is shown.
  EXPECT_THROW(dialog->Open("SELECT NAO_EXISTE FROM korva_fin.cliente", 1, 1, 1, pgWordSearch),
               DatabaseError);
  EXPECT_THROW(dialog->Open(kClientes, 4, 1, 1, pgWordSearch), Error);
  EXPECT_FALSE(dialog->visible());

  // A failed search (here the database went away) shows its error and leaves the dialog open.
  driver->inModal([&](ui::Form&) {
    // With the connection closed the search fails: an error box is shown, the key press reports
    // false, and the dialog stays open.
    connection().close();
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::key(*dialog->Word_Search, kEnter));
  });
  driver->inModal([&](ui::Form&) {
    EXPECT_TRUE(dialog->visible());
    connection().open();
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox1, "Código"));
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "900004"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));  // one match: accepted
  });
  // Operator 4 is "=", so the search for 900004 matches one row, and column 2 is returned with a
  // single quote.
  EXPECT_EQ(dialog->Open(kClientes, 2, 1, 4, pgWordSearch), Value("D'ÁVILA CARNES"));
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].icon, ui::MessageIcon::Error);
}

TEST_F(SearchTest, TheStatementsOwnValuesStayBoundAcrossSearchesAndOrderings) {
  // The lower limit comes from the caller (a company, in the editor) and is never written into
  // the statement: every rebuilt statement still binds it.
  const std::string sql = std::string(kClientes) + " AND CODIGO_CLIENTE > :MINIMO";
  const auto semLimiteNoTexto = [&] {
    for (const std::string& line : dialog->Query1->sql()) {
      EXPECT_EQ(line.find("900002"), std::string::npos) << line;
    }
    EXPECT_EQ(dialog->Query1->paramByName("MINIMO").value(), Value(900002));
  };
  driver->inModal([&](ui::Form&) {
    // MINIMO 900002 leaves four rows, and "estrela" then matches only 900003, which is accepted.
    EXPECT_EQ(shownCodes(), (std::vector<int>{900003, 900004, 900005, 900006}));
    semLimiteNoTexto();
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "estrela"));
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox2, "Contendo"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));
    // One row left: the search accepts it at once.
    EXPECT_EQ(dialog->modalResult(), ModalResult::OK);
  });
  EXPECT_EQ(dialog->Open(sql, 1, 2, 1, pgWordSearch, {}, {{"MINIMO", Value(900002)}}),
            Value(900003));

  driver->inModal([&](ui::Form&) {
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "a"));
    ASSERT_TRUE(ui::input::choose(*dialog->ComboBox2, "Contendo"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));
    dialog->DBGrid1->userTitleClick(dialog->DBGrid1->columnOf("Descrição"));
    // "a" in the rows above 900002 leaves CASA, D'ÁVILA and MERCADO in name order; "e" then gives
    // D'ÁVILA, FRIGORÍFICO and MERCADO, and the order stays.
    EXPECT_EQ(shownCodes(), (std::vector<int>{900005, 900004, 900003}));
    semLimiteNoTexto();
    ASSERT_TRUE(ui::input::type(*dialog->Word_Search, "e"));
    ASSERT_TRUE(ui::input::click(*dialog->B_Localiza));
    EXPECT_EQ(shownCodes(), (std::vector<int>{900004, 900006, 900003}));
    semLimiteNoTexto();
    ASSERT_TRUE(ui::input::click(*dialog->B_Cancela));
  });
  EXPECT_TRUE(dialog->Open(sql, 1, 2, 1, pgWordSearch, {}, {{"MINIMO", Value(900002)}}).isNull());
}

// Deleting a dialog clears its library pointer. Resetting the application frees the XE dialog,
// along with the fixture's own dialog, and clears that pointer too.
TEST_F(PesquisaTest, LibraryPointersAreClearedWhenTheDialogsGo) {
  F_PesquisaGlobalXE = new TF_PesquisaGlobalXE(app());
  F_PesquisaGlobal7 = new TF_PesquisaGlobal7(app());
  delete F_PesquisaGlobal7;
  EXPECT_EQ(F_PesquisaGlobal7, nullptr);
  ui::Application::reset();  // the application frees what it owns
  EXPECT_EQ(F_PesquisaGlobalXE, nullptr);
  // The fixture's dialog was freed by the reset.
  dialog = nullptr;
}

}  // namespace
}  // namespace korva::framework
