// Hour fields: the largest-accumulation hour of the editor (an hour text with its hour column),
// and the cell and time-edit variants on a small table of hours.

#include "editor/hour_field.h"

#include <cmath>
#include <string>

#include "editor/tab_credito_cobranca.h"
#include "parameters/horas.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/ui/grids.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;
namespace horas = parameters::horas;

// ---- the hour field of the editor (company 1 has the largest accumulation on)

class HourFieldTest : public EditorTest {
 protected:
  // Reads a column of the list's main table directly.
  db::Field& campo(const char* nome) { return lista->MainTable->fieldByName(nome); }
  // Turns a stored day fraction into whole minutes; for example, 23/24 gives 1380.
  static int minutos(const Value& fracao) { return horas::minutosDaFracao(fracao.asFloat()); }
};

// Each typed hour is checked on leave and, when accepted, written into both the text column and
// the fraction column.
TEST_F(HourFieldTest, TypedHoursAreCheckedAndWrittenIntoBothColumns) {
  // Company 1 runs the accumulation alone, so that a new hour moves its job without a question.
  altera(4, "PROCESSA_MAIOR_ACUMULO = 0, NUMERO_JOB_MAIOR_ACUMULO = NULL");
  struct Caso {
    const char* digitado;  // as the keys go into the mask
    const char* mostrado;  // the edit after leaving
    int minutos;           // -1: refused
  };
  // "2500", "2400" and "0760" are refused. "083" is completed by the mask to "08:30", which is 510
  // minutes.
  const Caso casos[] = {
      {"2500", "25:00", -1},           {"2400", "24:00", -1}, {"0760", "07:60", -1},
      {"2359", "23:59", 23 * 60 + 59}, {"0000", "00:00", 0},  {"083", "08:30", 8 * 60 + 30},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    ui::MaskEdit& hora = *e.TabSheet9->edtHrExec;
    ASSERT_TRUE(hora.effectivelyEnabled());
    // The Crédito/Cobrança page and its accumulation tab are shown before typing.
    e.PageControl1->setActivePage(e.TabSheet9);
    e.TabSheet9->pgCreditoCobranca->setActivePage(e.TabSheet9->tbsMaiorAcumulo);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.digitado);
      // Both columns are taken before each case so that a refusal can be shown to change neither.
      const Value texto = campo("DESC_HR_EXECUCAO_MAC").value();
      const Value fracao = campo("HR_EXECUCAO_MAIOR_ACUMULO").value();
      const std::size_t vistas = driver->messages().size();
      ASSERT_TRUE(ui::input::type(hora, c.digitado));
      // Only a refused hour raises a message, so OK is queued just for those cases.
      if (c.minutos < 0) driver->answer(ModalResult::OK);
      EXPECT_EQ(ui::input::leave(hora), c.minutos >= 0);
      // A refused hour stays shown as it was typed.
      EXPECT_EQ(hora.text(), c.mostrado);
      if (c.minutos < 0) {
        ASSERT_EQ(driver->messages().size(), vistas + 1);
        EXPECT_EQ(mensagem().text, "Atenção! Hora Inválida. Por favor verifique.");
        EXPECT_EQ(mensagem().icon, ui::MessageIcon::Error);
        EXPECT_TRUE(hora.focused());
        EXPECT_EQ(campo("DESC_HR_EXECUCAO_MAC").value(), texto);
        EXPECT_EQ(campo("HR_EXECUCAO_MAIOR_ACUMULO").value(), fracao);
        // After a refusal the focus stays in the edit, so the next case can be typed without
        // refocusing.
        continue;
      }
      EXPECT_EQ(driver->messages().size(), vistas);
      EXPECT_FALSE(hora.focused());
      EXPECT_EQ(campo("DESC_HR_EXECUCAO_MAC").asText(), c.mostrado);
      EXPECT_EQ(minutos(campo("HR_EXECUCAO_MAIOR_ACUMULO").value()), c.minutos);
      // An accepted hour moves the focus away, so it is brought back before the next case.
      ASSERT_TRUE(ui::input::focus(hora));
    }
    // Blanks left in the mask by the toolkit read as zeros too.
    hora.setText("  :  ");
    hora.setModified(true);
    ASSERT_TRUE(ui::input::leave(hora));
    EXPECT_EQ(hora.text(), "00:00");
    EXPECT_EQ(minutos(campo("HR_EXECUCAO_MAIOR_ACUMULO").value()), 0);

    // "2300" is saved without leaving the edit first. The stored fraction is 23/24, about
    // 0.958333.
    ASSERT_TRUE(ui::input::type(hora, "2300"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(minutos(armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 1)), 23 * 60);
  // The 1e-9 tolerance shows that the fraction is stored exactly, not rounded to a few digits.
  EXPECT_NEAR(armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 1).asFloat(), 23 / 24.0, 1e-9);
}

TEST_F(HourFieldTest, TheSameMinuteLeavesTheStoredFractionAsItIs) {
  // A fraction as another program may have stored it: 01:00 to the nearest minute.
  altera(1, "HR_EXECUCAO_MAIOR_ACUMULO = 0.0417");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    ui::MaskEdit& hora = *e.TabSheet9->edtHrExec;
    e.PageControl1->setActivePage(e.TabSheet9);
    e.TabSheet9->pgCreditoCobranca->setActivePage(e.TabSheet9->tbsMaiorAcumulo);
    EXPECT_EQ(hora.text(), "01:00");
    ASSERT_TRUE(ui::input::type(hora, "0100"));
    ASSERT_TRUE(ui::input::leave(hora));
    for (const char* coluna : {"HR_EXECUCAO_MAIOR_ACUMULO", "DESC_HR_EXECUCAO_MAC"}) {
      // Typing the minute already shown changes neither column: each value still equals its old
      // value.
      EXPECT_EQ(campo(coluna).value(), campo(coluna).oldValue()) << coluna;
    }
    // Leaving without typing writes nothing either.
    ASSERT_TRUE(ui::input::focus(hora));
    ASSERT_TRUE(ui::input::leave(hora));
    EXPECT_EQ(campo("HR_EXECUCAO_MAIOR_ACUMULO").value(), Value(0.0417));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // Nothing in the whole session raised a message, and the original 0.0417 is what stays stored.
  EXPECT_TRUE(driver->messages().empty());
  EXPECT_EQ(armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 1), Value(0.0417));
}

// ---- cells and the time edit

class HourCellTest : public ui::testing::UiTest {
 protected:
  // Builds an in-memory SQLite table of hours that uses Oracle type mapping, bound to a table view
  // and a property grid.
  void SetUp() override {
    UiTest::SetUp();
    conn = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
    conn->setDatabase(":memory:");
    conn->setUser("teste");
    conn->setTypeMappingRules(db::oracleSessionTypeRules());
    conn->open();
    // HORA holds a fraction of a day, HORA_DATA a date-time, and DESC_HORA the hour as text.
    conn->executeDirect(
        "CREATE TABLE HORARIO (ID NUMBER(4,0) PRIMARY KEY, DESC_HORA VARCHAR2(5), "
        "HORA NUMBER(12,10), HORA_DATA DATE)");
    // 17:00 as stored with few digits; 11:00 on a date-time of a day other than the base date.
    db::Query linha(*conn);
    // 0.7083 of a day is 1019.95 minutes, which rounds to 1020, that is 17:00.
    linha.setSql("INSERT INTO HORARIO VALUES (1, '17:00', 0.7083, :DATA)");
    // HORA_DATA is a whole day plus 11/24, so its time reads 11:00.
    linha.paramByName("DATA").setAsDateTime(DateTime(encodeDate(2024, 3, 5).days + 11 / 24.0));
    linha.exec();
    horario = std::make_unique<db::Dataset>(*conn);
    horario->setSql("SELECT ID, DESC_HORA, HORA, HORA_DATA FROM HORARIO");
    horario->setUpdateTable("HORARIO");
    horario->open();
    // ID is marked as the key so that changes made through the dataset can be written back to
    // HORARIO.
    horario->fieldByName("ID").setInKey(true);
    source = std::make_unique<db::DataSource>(horario.get());

    form = &makeForm("F_Horario");
    view = &add<ui::DBTableView>(*form, "cxGridHorarioDBTV");
    view->setDataSource(source.get());
    // Creates a column, binds it to its field and adds it to the view.
    auto coluna = [&](const char* nome, const char* campo) {
      auto& c = ui::create<ui::TableColumn>(form, nome);
      c.setFieldName(campo);
      view->addColumn(c);
      return &c;
    };
    descHora = coluna("cxGridHorarioDBTVDESC_HORA", "DESC_HORA");
    hora = coluna("cxGridHorarioDBTVHORA", "HORA");
    horaData = coluna("cxGridHorarioDBTVHORA_DATA", "HORA_DATA");
    // The text column gets the hour-text behaviour, while the numeric and date columns get the
    // time-cell behaviour.
    hourTextCell(*descHora);
    timeCell(*hora);
    timeCell(*horaData);
    grid = &add<ui::DBPropertyGrid>(*form, "cxDBVerticalGrid1");
    grid->setDataSource(source.get());
    // The property grid's HORA row is a second time cell on the same field as the view's HORA
    // column.
    linhaHora = &ui::create<ui::EditorRow>(form, "cxDBVerticalGrid1HORA");
    linhaHora->setFieldName("HORA");
    timeCell(*linhaHora);
    grid->addRow(*linhaHora);
    form->show();
  }
  // The application is reset first. After it, the source, the dataset and the connection are
  // released in that order, each before the object it refers to.
  void TearDown() override {
    ui::Application::reset();
    source.reset();
    horario.reset();
    conn.reset();
    UiTest::TearDown();
  }
  // Types into a cell whose hour is refused: the error, and nothing written.
  void recusa(ui::Component& celula, const char* texto) {
    SCOPED_TRACE(texto);
    // All three columns are taken because a refusal must write none of them.
    const Value antes[] = {horario->fieldByName("DESC_HORA").value(),
                           horario->fieldByName("HORA").value(),
                           horario->fieldByName("HORA_DATA").value()};
    // The answer is queued before typing, because the cell checks the hour as it is typed.
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::type(celula, texto));
    ASSERT_FALSE(driver->messages().empty());
    EXPECT_EQ(driver->messages().back().text, kHoraInvalida);
    EXPECT_EQ(driver->messages().back().icon, ui::MessageIcon::Error);
    EXPECT_EQ(horario->fieldByName("DESC_HORA").value(), antes[0]);
    EXPECT_EQ(horario->fieldByName("HORA").value(), antes[1]);
    EXPECT_EQ(horario->fieldByName("HORA_DATA").value(), antes[2]);
  }
  // Reads either a date-time or a plain fraction and keeps only its fractional part. For example,
  // a day plus 11/24 gives 660 minutes.
  int minutosDe(const char* campo) {
    const Value v = horario->fieldByName(campo).value();
    double dias = v.type() == ValueType::DateTime ? v.asDateTime().days : v.asFloat();
    return horas::minutosDaFracao(dias - std::floor(dias));
  }

  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<db::Dataset> horario;
  std::unique_ptr<db::DataSource> source;
  ui::Form* form = nullptr;
  ui::DBTableView* view = nullptr;
  ui::TableColumn *descHora = nullptr, *hora = nullptr, *horaData = nullptr;
  ui::DBPropertyGrid* grid = nullptr;
  ui::EditorRow* linhaHora = nullptr;
};

TEST_F(HourCellTest, HourTextCellsCompleteTheMaskAndRefuseHoursPast2359) {
  // "2400" without a colon is refused just like "24:00".
  for (const char* texto : {"25:00", "24:00", "07:60", "2400"}) recusa(*descHora, texto);
  // "183" is completed by the mask to 18:30.
  ASSERT_TRUE(ui::input::type(*descHora, "183"));
  EXPECT_EQ(horario->fieldByName("DESC_HORA").asText(), "18:30");
  ASSERT_TRUE(ui::input::type(*descHora, "23:59"));
  EXPECT_EQ(horario->fieldByName("DESC_HORA").asText(), "23:59");
}

TEST_F(HourCellTest, TimeCellsShowHoursAndStoreFractionsOrTheTimeOfADate) {
  EXPECT_EQ(hora->cellText(0), "17:00");
  EXPECT_EQ(horaData->cellText(0), "11:00");
  EXPECT_EQ(linhaHora->displayText(), "17:00");
  // Each hour is refused in the column cells and in the grid row alike.
  for (const char* texto : {"25:00", "24:00", "07:60"}) {
    recusa(*hora, texto);
    recusa(*horaData, texto);
    recusa(*linhaHora, texto);
  }

  // The same minute keeps the stored fraction; another one is stored exactly.
  ASSERT_TRUE(ui::input::type(*hora, "17:00"));
  EXPECT_EQ(horario->fieldByName("HORA").value(), Value(0.7083));
  // The mask's "_" reads as 0, so "08:3_" stores the exact fraction of 510 minutes.
  ASSERT_TRUE(ui::input::type(*linhaHora, "08:3_"));
  EXPECT_DOUBLE_EQ(horario->fieldByName("HORA").asFloat(), horas::fracaoDeMinutos(8 * 60 + 30));
  EXPECT_EQ(linhaHora->displayText(), "08:30");

  // A date-time keeps its day.
  const double dia = std::floor(horario->fieldByName("HORA_DATA").asDateTime().days);
  // 23:59 is 1439 minutes, and the date part must stay on the same day.
  ASSERT_TRUE(ui::input::type(*horaData, "2359"));
  EXPECT_EQ(minutosDe("HORA_DATA"), 23 * 60 + 59);
  EXPECT_EQ(std::floor(horario->fieldByName("HORA_DATA").asDateTime().days), dia);

  // An emptied cell stores no hour.
  ASSERT_TRUE(ui::input::type(*hora, ""));
  EXPECT_TRUE(horario->fieldByName("HORA").isNull());
}

TEST_F(HourCellTest, ATimeEditOnADateTimeColumnWritesTheHourAlone) {
  // A standalone hour edit over the date-time column.
  HourField campo(*form, *source,
                  {.caption = "Hora Inicial",
                   .labelName = "lblHoraInicial",
                   .editName = "edtHoraInicial",
                   .hourColumn = "HORA_DATA"});
  EXPECT_EQ(campo.edit.text(), "11:00");
  const double dia = std::floor(horario->fieldByName("HORA_DATA").asDateTime().days);
  // "24" is completed to 24:00, which is refused on leave.
  ASSERT_TRUE(ui::input::type(campo.edit, "24"));
  driver->answer(ModalResult::OK);
  EXPECT_FALSE(ui::input::leave(campo.edit));
  EXPECT_EQ(driver->messages().back().text, kHoraInvalida);
  EXPECT_TRUE(campo.edit.focused());
  // After the refusal, the stored time still reads 660 minutes.
  EXPECT_EQ(minutosDe("HORA_DATA"), 11 * 60);

  // "0745" is 465 minutes, written into the time part of the date only.
  ASSERT_TRUE(ui::input::type(campo.edit, "0745"));
  ASSERT_TRUE(ui::input::leave(campo.edit));
  EXPECT_EQ(minutosDe("HORA_DATA"), 7 * 60 + 45);
  EXPECT_EQ(std::floor(horario->fieldByName("HORA_DATA").asDateTime().days), dia);
  EXPECT_EQ(campo.edit.text(), "07:45");
}

}  // namespace
}  // namespace korva::editor::testing
