// Opening a record never changes it: every record of the demo data, opened and closed as it
// came, asks nothing and stays as stored. Rules between controls set looks whoever runs them and
// write columns only when the user set them off.

#include <string>
#include <vector>

#include "editor/dependent_controls.h"
#include "framework/detail_grid.h"
#include "parameters/parametros_record.h"
#include "platform/ui/cause.h"
#include "platform/ui/property_grid.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::Cause;

class RegistroIntactoTest : public EditorTest {
 protected:
  // Every column of the stored row, as text; null is told apart from the empty text.
  std::vector<std::string> linha(int empresa) {
    db::Query query(session->connection());
    query.setSql("SELECT * FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
                 std::to_string(empresa));
    query.open();
    std::vector<std::string> colunas;
    if (query.isEmpty()) return colunas;
    for (int i = 0; i < query.fieldCount(); ++i) {
      const db::Field& f = query.field(i);
      colunas.push_back(f.name() + "=" + (f.isNull() ? "<null>" : f.asText()));
    }
    return colunas;
  }

  std::vector<int> empresasDaLista() {
    std::vector<int> empresas;
    db::Dataset& tabela = *lista->MainTable;
    for (tabela.first(); !tabela.eof(); tabela.next()) {
      empresas.push_back(static_cast<int>(tabela.fieldByName("CODIGO_EMPRESA").asInteger()));
    }
    return empresas;
  }

  db::Dataset& registro() { return *lista->MainTable; }
  db::Field& campo(const char* nome) { return registro().fieldByName(nome); }
};

TEST_F(RegistroIntactoTest, EveryRecordOpenedAndClosedUntouchedAsksNothingAndStaysAsStored) {
  const std::vector<int> empresas = empresasDaLista();
  ASSERT_GE(empresas.size(), 3u);
  for (int empresa : empresas) {
    SCOPED_TRACE("company " + std::to_string(empresa));
    const std::vector<std::string> antes = linha(empresa);
    ASSERT_FALSE(antes.empty());
    bool alterado = true;
    edita(empresa, [&](TF_ParametrosVendaDetalhe& e) {
      alterado = e.MainTable->updatesPending() || RegistroModificado(e.MainTable);
      ASSERT_TRUE(ui::input::close(e));
    });
    EXPECT_FALSE(alterado);
    EXPECT_TRUE(driver->messages().empty());
    EXPECT_EQ(linha(empresa), antes);
  }
}

TEST_F(RegistroIntactoTest, ARuleSetsLooksForAnyCauseAndWritesOnlyForTheUserWhileEditing) {
  altera(2, "LIMITA_DATA_ROMANEIO = 1, DIAS_DATA_ROMANEIO = 5");
  ASSERT_TRUE(registro().locate("CODIGO_EMPRESA", Value(2)));
  // The list reads only what it shows: the record whole, as the editor reads it.
  ASSERT_TRUE(parameters::ParametrosRecord::readWholeRecord(registro()));
  ui::Edit dias(nullptr, "dias");
  ui::EditorRow linhaDias(nullptr, "linhaDias");
  std::vector<bool> escritas;
  DependentControls regra({.controls = {&dias},
                           .rows = {&linhaDias},
                           .clearColumns = {"DIAS_DATA_ROMANEIO"},
                           .writes = [&](bool on, db::Dataset&) { escritas.push_back(on); },
                           .record = lista->dsMainTable.get()});
  struct Caso {
    const char* nome;
    Cause causa;
    bool editando;
    bool on;
    bool limpa;
    bool escreve;
  };
  const Caso casos[] = {
      {"the user switches off while editing", Cause::User, true, false, true, true},
      {"the record switches off while editing", Cause::Record, true, false, false, false},
      {"the user switches on while editing", Cause::User, true, true, false, true},
      {"the record switches on while editing", Cause::Record, true, true, false, false},
      {"the user switches off while browsing", Cause::User, false, false, false, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    if (registro().state() != db::DatasetState::Browse) registro().cancel();
    if (caso.editando) registro().edit();
    escritas.clear();
    {
      ui::CauseScope causa(caso.causa);
      regra.apply(caso.on);
    }
    EXPECT_EQ(dias.enabled(), caso.on);
    EXPECT_EQ(linhaDias.readOnly(), !caso.on);
    EXPECT_EQ(linhaDias.fontColor(), caso.on ? ui::Color::Default : ui::Color::MedGray);
    EXPECT_EQ(campo("DIAS_DATA_ROMANEIO").isNull(), caso.limpa);
    EXPECT_EQ(escritas, caso.escreve ? std::vector<bool>{caso.on} : std::vector<bool>{});
  }
  registro().cancel();
}

TEST_F(RegistroIntactoTest, ABoxClickedByTheRecordWritesNothingAndTheUsersClickDoes) {
  altera(2, "LIMITA_DATA_ROMANEIO = 1, DIAS_DATA_ROMANEIO = 5");
  ASSERT_TRUE(registro().locate("CODIGO_EMPRESA", Value(2)));
  // The list reads only what it shows: the record whole, as the editor reads it.
  ASSERT_TRUE(parameters::ParametrosRecord::readWholeRecord(registro()));
  ui::DBCheckBox caixa(nullptr, "caixa");
  caixa.setDataSource(lista->dsMainTable.get());
  caixa.setDataField("LIMITA_DATA_ROMANEIO");
  ui::Edit dias(nullptr, "dias");
  DependentControls regra({.controls = {&dias},
                           .clearColumns = {"DIAS_DATA_ROMANEIO"},
                           .record = lista->dsMainTable.get()});
  regra.follow(caixa);
  ASSERT_TRUE(caixa.checked());

  registro().edit();
  {
    // As the show re-derives it: the box follows the record and clicks.
    ui::CauseScope peloRegistro(Cause::Record);
    campo("LIMITA_DATA_ROMANEIO").setValue(Value(0));
  }
  EXPECT_FALSE(caixa.checked());
  EXPECT_FALSE(dias.enabled());
  EXPECT_EQ(campo("DIAS_DATA_ROMANEIO").value(), Value(5));
  registro().cancel();
  EXPECT_TRUE(caixa.checked());
  EXPECT_TRUE(dias.enabled());

  registro().edit();
  ASSERT_TRUE(ui::Application::instance().runUserAction([&] { caixa.toggle(); }));
  EXPECT_FALSE(caixa.checked());
  EXPECT_FALSE(dias.enabled());
  EXPECT_TRUE(campo("DIAS_DATA_ROMANEIO").isNull());
  registro().cancel();
}

TEST_F(RegistroIntactoTest, ANewRecordKeepsTheDefaultsThatItsBoxesClickedOver) {
  // PROCESSA_MAIOR_ACUMULO's default (0) is set after RECOLHIMENTO_FUNDEINFRA's ("A"): the box
  // clicks while the new record takes its defaults, inside the user's "new".
  ui::DBCheckBox caixa(nullptr, "caixa");
  caixa.setDataSource(lista->dsMainTable.get());
  caixa.setDataField("PROCESSA_MAIOR_ACUMULO");
  int cliques = 0;
  int escritas = 0;
  DependentControls regra({.clearColumns = {"RECOLHIMENTO_FUNDEINFRA"},
                           .writes = [&](bool, db::Dataset&) { ++escritas; },
                           .record = lista->dsMainTable.get()});
  regra.follow(caixa, [&](bool) { ++cliques; });
  auto& janela = ui::create<framework::TCF_DetailGridXE>(&ui::Application::instance().owner());
  janela.MainTable = &registro();
  ASSERT_TRUE(ui::Application::instance().runUserAction([&] { janela.Novo(); }));
  EXPECT_EQ(registro().state(), db::DatasetState::Insert);
  EXPECT_GE(cliques, 1) << "the box did not follow the new record";
  EXPECT_EQ(escritas, 0);
  EXPECT_EQ(campo("RECOLHIMENTO_FUNDEINFRA").asText(), "A");
  registro().cancel();
}

TEST_F(RegistroIntactoTest, SeveralBoxesAndARadioGroupRunOneRuleForTheUserAndTheRecord) {
  altera(2, "LIMITA_DATA_ROMANEIO = 1, PROCESSA_MAIOR_ACUMULO = 0, TIPO_EXPEDICAO = 'B'");
  ASSERT_TRUE(registro().locate("CODIGO_EMPRESA", Value(2)));
  // The list reads only what it shows: the record whole, as the editor reads it.
  ASSERT_TRUE(parameters::ParametrosRecord::readWholeRecord(registro()));
  ui::DBCheckBox limita(nullptr, "limita");
  ui::DBCheckBox acumulo(nullptr, "acumulo");
  ui::DBRadioGroup tipo(nullptr, "tipo");
  tipo.setItems({"Leitor", "Balança"});
  tipo.setValues({"L", "B"});
  for (ui::DataAware* c : std::initializer_list<ui::DataAware*>{&limita, &acumulo, &tipo}) {
    c->setDataSource(lista->dsMainTable.get());
  }
  limita.setDataField("LIMITA_DATA_ROMANEIO");
  acumulo.setDataField("PROCESSA_MAIOR_ACUMULO");
  tipo.setDataField("TIPO_EXPEDICAO");
  ui::Edit porCaixas(nullptr, "porCaixas");
  ui::Edit porTipo(nullptr, "porTipo");
  DependentControls regraCaixas({.controls = {&porCaixas}});
  DependentControls regraTipo({.controls = {&porTipo}});
  // On while either box is ticked; on for "Balança" only.
  regraCaixas.follow({&limita, &acumulo}, [&] { return limita.checked() || acumulo.checked(); });
  regraTipo.follow(tipo, {false, true});
  ASSERT_EQ(tipo.itemIndex(), 1);

  registro().edit();
  ui::Application::instance().runUserAction([&] { limita.toggle(); });  // both off now
  EXPECT_FALSE(porCaixas.enabled());
  ui::Application::instance().runUserAction([&] { acumulo.toggle(); });
  EXPECT_TRUE(porCaixas.enabled());
  ui::Application::instance().runUserAction([&] { tipo.userSelect(0); });
  EXPECT_FALSE(porTipo.enabled());
  EXPECT_EQ(campo("TIPO_EXPEDICAO").asText(), "L");
  registro().cancel();  // the record puts back both boxes and the group
  EXPECT_TRUE(porCaixas.enabled());
  EXPECT_TRUE(porTipo.enabled());
}

}  // namespace
}  // namespace korva::editor::testing
