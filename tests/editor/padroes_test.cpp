// The field patterns of the editor, shown on representative fields: the carrier of the general
// tab (code field, search, exit check with the entity check, F3), the largest-accumulation
// switch (dependent controls), the shipping-list permissions (user list) and the inspection
// certificate notes (detail dialog).

#include <string>

#include "editor/dependent_controls.h"
#include "editor/detalhe_certificado_inspecao.h"
#include "editor/tab_certificado_inspecao.h"
#include "editor/tab_credito_cobranca.h"
#include "editor/tab_parametros_gerais.h"
#include "parameters/parametros_record.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Fixture shared by the pattern tests. SetUp picks two carriers by their entity's ATIVA flag: one
// that passes the code field's exit check and one that fails it.
class PadroesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The query ends in "E.ATIVA = ", so SetUp appends "1" or "0". MIN then takes the lowest
    // carrier sequence having that entity state, which gives each database one fixed choice.
    const char* carrier =
        "SELECT MIN(T.SEQUENCIAL_TRANSPORTADORA) FROM korva_ven.transportadora T "
        "JOIN korva_ven.entidade E ON E.ID_ENTIDADE = T.ID_ENTIDADE WHERE E.ATIVA = ";
    ativa = scalar(std::string(carrier) + "1").asInteger();
    inativa = scalar(std::string(carrier) + "0").asInteger();
    // Both codes must be positive. A database without both an active and an inactive carrier stops
    // here, not partway through a test.
    ASSERT_GT(ativa, 0);
    ASSERT_GT(inativa, 0);
  }

  // Reads the stored corporate name of a carrier. Tests use it as the expected description after
  // the code field has looked the code up.
  std::string razao(std::int64_t transportadora) {
    return scalar(
               "SELECT RAZAO_SOCIAL FROM korva_ven.transportadora WHERE "
               "SEQUENCIAL_TRANSPORTADORA = " +
               std::to_string(transportadora))
        .asText();
  }
  // Field of the list window's main table, the record the editor edits. Reading it shows what the
  // editor wrote before anything is saved.
  db::Field& campo(const char* nome) { return lista->MainTable->fieldByName(nome); }
  // The shared global search form. A code field's button opens it as a modal, and the tests drive
  // it through this reference.
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }

  // Carrier sequences filled by SetUp. They stay zero until then.
  std::int64_t ativa = 0;
  std::int64_t inativa = 0;
};

// ---- code field

TEST_F(PadroesTest, TheSearchButtonWritesTheChosenCodeAndRunsTheExitCheck) {
  // The callback runs while the editor is open on company 2's record.
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& transportadora = *e.TabSheet2->Transportadora;
    // The modal handler is registered before the click that opens the dialog. It checks the
    // search's default options, selects the active carrier's row and confirms with OK.
    driver->inModal([&](ui::Form& dialogo) {
      EXPECT_EQ(&dialogo, &pesquisa());
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);  // "Descrição"
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 0);  // "Iniciado"
      EXPECT_TRUE(pesquisa().Panel1->visible());
      ASSERT_TRUE(pesquisa().Query1->locate("Código", Value(ativa)));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // On OK the chosen code is written to the record and the exit check fills the description.
    // Focus then returns to the code edit.
    ASSERT_TRUE(ui::input::click(transportadora.button));
    EXPECT_TRUE(transportadora.edit.focused());
    EXPECT_EQ(campo("SEQUENCIAL_TRANSPORTADORA").value(), Value(ativa));
    EXPECT_EQ(campo("RAZAO_SOCIAL_TRANSPORTADORA").value(), Value(razao(ativa)));
    EXPECT_EQ(transportadora.description.caption(), razao(ativa));

    // Cancelled: nothing changes and no check runs.
    driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
    // With the search cancelled, the field keeps the code and name chosen above.
    ASSERT_TRUE(ui::input::click(transportadora.button));
    EXPECT_EQ(campo("SEQUENCIAL_TRANSPORTADORA").value(), Value(ativa));
    EXPECT_EQ(campo("RAZAO_SOCIAL_TRANSPORTADORA").value(), Value(razao(ativa)));
    // The save is checked after the editor closes, against the stored value.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("SEQUENCIAL_TRANSPORTADORA", 2), Value(ativa));
  // No message at all, so the active carrier passed the exit check without a warning.
  EXPECT_TRUE(driver->messages().empty());
}

TEST_F(PadroesTest, F3OpensTheSearchAndNoOtherKeyDoes) {
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& transportadora = *e.TabSheet2->Transportadora;
    // Counts how many times the search opens. The handler cancels each opening at once.
    int aberturas = 0;
    driver->inModal([&](ui::Form&) {
      ++aberturas;
      ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
    });
    ASSERT_TRUE(ui::input::key(transportadora.edit, {ui::keys::F3}));
    // F2, F4 and F9 must not open the search, so the count stays at one.
    for (ui::KeyCode outra : {ui::keys::F2, ui::keys::F4, ui::keys::F9}) {
      ASSERT_TRUE(ui::input::key(transportadora.edit, {outra}));
    }
    EXPECT_EQ(aberturas, 1);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(PadroesTest, TheExitCheckRefusesAnInactiveCarrierAndKeepsTheFocusAndTheValue) {
  const std::string mensagemInativa =
      "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
      "Verificar o Cadastro de Entidades! ";
  // Stored code before the test. The final check compares against it to show that nothing was
  // saved.
  const Value antes = armazenado("SEQUENCIAL_TRANSPORTADORA", 2);
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& transportadora = *e.TabSheet2->Transportadora;
    // Typing the inactive carrier's code. Leaving the edit is what runs the exit check.
    ASSERT_TRUE(ui::input::type(transportadora.edit, std::to_string(inativa)));
    // Queued answer for the error box that the check shows.
    driver->answer(ModalResult::OK);
    // leave reports false because the check refused the exit. Focus stays on the edit.
    EXPECT_FALSE(ui::input::leave(transportadora.edit));
    EXPECT_EQ(mensagem().text, mensagemInativa);
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Error);
    EXPECT_TRUE(transportadora.edit.focused());
    // The refused code and its looked-up name stay in the record. The check blocks leaving the
    // edit, not the value itself.
    EXPECT_EQ(campo("SEQUENCIAL_TRANSPORTADORA").value(), Value(inativa));
    EXPECT_EQ(campo("RAZAO_SOCIAL_TRANSPORTADORA").value(), Value(razao(inativa)));

    // The save runs the focused edit's check first and stops.
    driver->answer(ModalResult::OK);
    // The save is refused with the same message, and the editor stays open.
    EXPECT_FALSE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(mensagem().text, mensagemInativa);
    EXPECT_TRUE(e.visible());

    // An empty code finds nothing: the description is cleared without a message.
    ASSERT_TRUE(ui::input::type(transportadora.edit, ""));
    ASSERT_TRUE(ui::input::leave(transportadora.edit));
    // The lookup of an empty code finds no row, so the name column ends up null.
    EXPECT_TRUE(campo("RAZAO_SOCIAL_TRANSPORTADORA").isNull());
    // Closing with changes asks a question. Answering No leaves without storing, as the final
    // check confirms.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Three answers were queued, so three messages are expected: the two refusals of the inactive
  // carrier and the question on exit.
  EXPECT_EQ(driver->messages().size(), 3u);
  EXPECT_EQ(armazenado("SEQUENCIAL_TRANSPORTADORA", 2), antes);
}

// ---- dependent controls

TEST_F(PadroesTest, TheAccumulationSwitchEnablesItsControlsFromTheUserAndTheRecord) {
  // altera sets columns of company 2's stored record before the editor reads it.
  altera(2, "PROCESSA_MAIOR_ACUMULO = 0");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& c = *e.TabSheet9;
    // The three controls that follow the switch must all be enabled or all disabled. The hour edit
    // is also painted Window when on and ButtonFace when off.
    auto ligados = [&](bool on) {
      for (ui::Control* control :
           std::initializer_list<ui::Control*>{c.btn_Empresas, c.btn_Reprocessar, c.edtHrExec}) {
        EXPECT_EQ(control->enabled(), on) << control->name();
      }
      EXPECT_EQ(c.edtHrExec->color(), on ? ui::Color::Window : ui::Color::ButtonFace);
    };
    EXPECT_FALSE(c.chkAtivarAcumulo->checked());
    ligados(false);
    // The pages are made active so the checkbox is reached as a user would reach it before
    // clicking.
    e.PageControl1->setActivePage(&c);
    c.pgCreditoCobranca->setActivePage(c.tbsMaiorAcumulo);
    // The click both writes 1 to the column and enables the controls.
    ASSERT_TRUE(ui::input::click(*c.chkAtivarAcumulo));
    EXPECT_EQ(campo("PROCESSA_MAIOR_ACUMULO").value(), Value(1));
    ligados(true);
    // A change of the record's value switches them too.
    campo("PROCESSA_MAIOR_ACUMULO").setValue(Value(0));
    EXPECT_FALSE(c.chkAtivarAcumulo->checked());
    ligados(false);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));  // back as read: nothing to ask
  });
  // Shown on a record with the switch on, the controls start enabled.
  altera(2, "PROCESSA_MAIOR_ACUMULO = 1");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(e.TabSheet9->chkAtivarAcumulo->checked());
    EXPECT_TRUE(e.TabSheet9->btn_Reprocessar->enabled());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// The record is read whole, so the dependent column holds 5 before the rule runs.
TEST_F(PadroesTest, SwitchingOffClearsTheDependentColumnsOnlyWhileEditing) {
  altera(2, "LIMITA_DATA_ROMANEIO = 1, DIAS_DATA_ROMANEIO = 5");
  db::Dataset& registro = *lista->MainTable;
  ASSERT_TRUE(registro.locate("CODIGO_EMPRESA", Value(2)));
  // The list reads only what it shows: the record whole, as the editor reads it.
  ASSERT_TRUE(parameters::ParametrosRecord::readWholeRecord(registro));
  // A standalone edit with no parent stands in the rule's controls list.
  ui::Edit dias(nullptr, "dias");
  // Enable mode with offColor Menu. Off disables the control and paints it Menu; on enables it and
  // paints it Window. The listed column is cleared only when off while the record is in edit
  // state.
  DependentControls regra({.controls = {&dias},
                           .mode = DependentControls::Mode::Enable,
                           .offColor = ui::Color::Menu,
                           .clearColumns = {"DIAS_DATA_ROMANEIO"},
                           .record = lista->dsMainTable.get()});
  regra.apply(false);
  EXPECT_FALSE(dias.enabled());
  EXPECT_EQ(dias.color(), ui::Color::Menu);
  EXPECT_EQ(registro.fieldByName("DIAS_DATA_ROMANEIO").value(), Value(5));  // browsing
  // Edit state is what allows the rule to clear columns.
  registro.edit();
  regra.apply(true);
  EXPECT_TRUE(dias.enabled());
  EXPECT_EQ(dias.color(), ui::Color::Window);
  EXPECT_EQ(registro.fieldByName("DIAS_DATA_ROMANEIO").value(), Value(5));
  // Off while editing nulls DIAS_DATA_ROMANEIO (5 before).
  regra.apply(false);
  EXPECT_TRUE(registro.fieldByName("DIAS_DATA_ROMANEIO").isNull());
  // cancel discards the cleared value, so the stored record still has 5.
  registro.cancel();
}

TEST_F(PadroesTest, WritesWaitForTheirWindowOnScreenAndABoxMayFollowAnotherBoxsState) {
  db::Dataset& registro = *lista->MainTable;
  ASSERT_TRUE(registro.locate("CODIGO_EMPRESA", Value(2)));
  registro.edit();
  ui::Form janela(nullptr, "janela");
  ui::CheckBox principal(nullptr, "principal");
  ui::Edit dependente(nullptr, "dependente");
  // writesWhileShown makes clearing depend on janela being visible. followEnabledAndChecked makes
  // the edit follow principal's enabled and checked state.
  DependentControls regra({.controls = {&dependente},
                           .clearColumns = {"DIAS_DATA_ROMANEIO"},
                           .record = lista->dsMainTable.get(),
                           .writesWhileShown = &janela});
  regra.followEnabledAndChecked(principal);
  // Each case sets the box's enabled and checked state and the window's visibility. It then
  // expects the edit's enabled state and whether the column was cleared.
  struct Caso {
    bool habilitada, marcada, naTela;
    bool ligado, limpa;
  };
  // Traced: enabled and checked turns the edit on and keeps 5. Unchecked or disabled with the
  // window shown turns it off and clears the column. Unchecked with the window hidden turns it off
  // but keeps 5.
  for (const Caso& c :
       {Caso{true, true, true, true, false}, Caso{true, false, true, false, true},
        Caso{false, true, true, false, true}, Caso{true, false, false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.habilitada << c.marcada << c.naTela);
    // Reset to 5 before each case, so a clearing in one case cannot decide the next.
    registro.fieldByName("DIAS_DATA_ROMANEIO").setValue(Value(5));
    janela.setVisible(c.naTela);
    principal.setEnabled(c.habilitada);
    principal.setChecked(c.marcada);
    principal.onClick(principal);  // the user's click, whatever the state was before
    EXPECT_EQ(dependente.enabled(), c.ligado);
    EXPECT_EQ(registro.fieldByName("DIAS_DATA_ROMANEIO").isNull(), c.limpa);
  }
  // Discards the edit so the stored record is untouched.
  registro.cancel();
}

// ---- user list

TEST_F(PadroesTest, TheUserListAddsOnlyNewUsersAndWritesEachChangeAtOnce) {
  // Counts company 2's permission rows straight from the table. This shows that each change
  // reaches the database while the editor is still open.
  auto permitidos = [&] {
    return scalar(
               "SELECT COUNT(*) FROM KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM "
               "WHERE CODIGO_EMPRESA = 2")
        .asInteger();
  };
  // An employee with a username who is not yet in the list, so the search must offer them.
  exec(
      "INSERT INTO KORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, NOME, USERNAME) "
      "VALUES (99001, 2, 'Ana Teste', 'ANA_TESTE')");
  const auto antes = permitidos();
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    TabParametrosGerais& g = *e.TabSheet2;
    g.PGC_Bottom->setActivePage(g.tbsPermissoes);
    driver->inModal([&](ui::Form&) {
      db::Dataset& candidatos = *pesquisa().Query1;
      // Users already in the list are not offered.
      for (candidatos.first(); !candidatos.eof(); candidatos.next()) {
        EXPECT_FALSE(e.Q_RemocaoPedido->locate("USUARIO", candidatos.field(0).value()))
            << candidatos.field(0).asText();
      }
      ASSERT_TRUE(candidatos.locate("Usuário", Value("ANA_TESTE")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // Confirming the search inserts the row at once, so the count grows by one before any save.
    ASSERT_TRUE(ui::input::click(*g.btnAddUsuarioRecep));
    EXPECT_EQ(permitidos(), antes + 1);
    ASSERT_TRUE(e.Q_RemocaoPedido->locate("USUARIO", Value("ANA_TESTE")));

    // Deleting asks; anything but Sim keeps the row.
    driver->answer(ModalResult::No);
    // click reports false because the deletion did not go through after No.
    EXPECT_FALSE(ui::input::click(*g.B_ExcluiUserRemovePedido));
    EXPECT_EQ(mensagem().text, "Deseja excluir registro?");
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(mensagem().buttons, ui::MessageButtons::yesNo());
    EXPECT_EQ(permitidos(), antes + 1);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));  // the record itself is not saved
  });
  // The row outlives leaving the editor without saving, so the insert did not wait for the
  // record's save.
  EXPECT_EQ(permitidos(), antes + 1);
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    e.TabSheet2->PGC_Bottom->setActivePage(e.TabSheet2->tbsPermissoes);
    ASSERT_TRUE(e.Q_RemocaoPedido->locate("USUARIO", Value("ANA_TESTE")));
    // Yes confirms, and the deletion is written at once.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*e.TabSheet2->B_ExcluiUserRemovePedido));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Back to the starting count.
  EXPECT_EQ(permitidos(), antes);
}

// ---- detail dialog

TEST_F(PadroesTest, TheDetailDialogSavesANewRecordFirstAndEditsTheChildRows) {
  // Counts the notes of company 5, the company of the new record.
  auto notas = [&] {
    return scalar(
               "SELECT COUNT(*) FROM KORVA_VEN.PARAMETROS_OBS_CERTIFICADO "
               "WHERE CODIGO_EMPRESA = 5")
        .asInteger();
  };
  // With 0 the editor starts a new record. Its company is the lookup's last item, which the checks
  // below expect to be company 5.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    TabCertificadoInspecao& t = *e.TabSheet10;
    e.PageControl1->setActivePage(&t);
    // With its defaults alone the record is refused and the dialog does not open.
    esperaRecusaDosPadroes(*t.b_AdicionaObs, 5);
    // The refused attempt wrote no note.
    EXPECT_EQ(notas(), 0);
    // After completaNovoRegistro the same button gets past the refusal and opens the dialog.
    completaNovoRegistro();
    auto& dialogo = *e.F_ParametrosVendaDetalheCertificadoInspecao;
    driver->inModal([&](ui::Form& f) {
      EXPECT_EQ(&f, &dialogo);
      // The record was stored before the note.
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
      // After storing the new record the main table is back in edit state. The editor keeps
      // working on the stored record.
      EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
      EXPECT_TRUE(dialogo.DBMemo1->focused());
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo1, "Produto inspecionado"));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    // Opens the dialog through the handler above. The note is stored when the dialog's save is
    // clicked.
    ASSERT_TRUE(ui::input::click(*t.b_AdicionaObs));
    EXPECT_EQ(notas(), 1);
    // The child query is refreshed with the new note, keyed by the record's company.
    EXPECT_EQ(e.Q_Certificado_Inspecao->recordCount(), 1);
    EXPECT_EQ(e.Q_Certificado_Inspecao->fieldByName("CODIGO_EMPRESA").value(), Value(5));

    // Modify opens the dialog on the existing note. DBMemo2 edits the body column checked below.
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo2, "Corpo"));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    ASSERT_TRUE(ui::input::click(*t.b_ModificaObs));
    EXPECT_EQ(scalar("SELECT OBSERVACAO_CORPO FROM KORVA_VEN.PARAMETROS_OBS_CERTIFICADO "
                     "WHERE CODIGO_EMPRESA = 5"),
              Value("Corpo"));

    // Yes confirms the deletion, and the count falls back to zero.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.b_ExcluiObs));
    EXPECT_EQ(notas(), 0);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
