// The electronic-invoice settings over the small demo: the NF-e group and the service-form box,
// the environment and issuer locks and the issuer question, the contingency authorisations typed
// in their grid, the XML download authorisations. Company 1 is in production with the own
// issuer and has two contingency rows and XML authorisations; company 4 is in homologation with
// the Sefaz issuer; company 3 has no contingency row.

#include <string>
#include <vector>

#include "editor/tab_faturamento.h"
#include "platform/ui/controls.h"
#include "session/server_queries.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

// Helpers shared by the NF-e tests: tab navigation, access to the list's fields, closing without
// saving and counting child rows by company.
class NotaEletronicaTest : public EditorTest {
 protected:
  // Walks three tab levels in order: the main page, the billing sub-page, then the NF-e page named
  // by legenda. Failures are EXPECTs, so the TabSheet5 page is returned even if a step fails.
  TabFaturamento& pagina(TF_ParametrosVendaDetalhe& e, const char* legenda) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Faturamento"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet5->PageControl4, "Nota Fiscal Eletrônica"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet5->pgcNotaFiscalEletronica, legenda));
    return *e.TabSheet5;
  }
  // Reads the list's MainTable, the dataset the editor edits, so values set through the editor's
  // controls are visible here before any save.
  db::Field& campo(const char* nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // A No answer is queued only when the record has pending or modified data, since only then is a
  // "save changes?" question expected. The queued answers stay in step with the questions.
  void fechaSemGravar(TF_ParametrosVendaDetalhe& e) {
    if (lista->MainTable->updatesPending() || RegistroModificado(lista->MainTable.get())) {
      driver->answer(ModalResult::No);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Counts the child table's rows for one company straight from the database. Rows written at once
  // show here even while the editor is still open.
  std::int64_t contagem(const std::string& tabela, int empresa) {
    return scalar("SELECT COUNT(*) FROM " + tabela +
                  " WHERE CODIGO_EMPRESA = " + std::to_string(empresa))
        .asInteger();
  }
};

// ---- "Geral": the group and the service-form box

TEST_F(NotaEletronicaTest, TheRecordSetsTheLooksOfTheGroupAndTheServiceBoxAndKeepsItsValue) {
  // nfe and ambiente are stored before opening; servicoHabilitado is the expected state of the
  // service-form box.
  struct Caso {
    int nfe, ambiente;
    bool servicoHabilitado;
  };
  // Only NF-e on with environment 1 opens the service box. For example, {1, 2, false} keeps the
  // group open, because NF-e is 1, but the box closed.
  const std::vector<Caso> casos = {{1, 1, true}, {1, 2, false}, {0, 1, false}, {0, 2, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE("NF-e " + std::to_string(c.nfe) + " ambiente " + std::to_string(c.ambiente));
    // IMPRIME_NOTA_AVULSA_PAPEL is stored as 1 in every case, so any change made on opening would
    // show in the field or in the stored value.
    altera(4, "UTILIZA_NFE = " + std::to_string(c.nfe) + ", IDENTIFICACAO_AMBIENTE_NFE = " +
                  std::to_string(c.ambiente) + ", IMPRIME_NOTA_AVULSA_PAPEL = 1");
    edita(4, [&](TF_ParametrosVendaDetalhe& e) {
      TabFaturamento& t = pagina(e, "Geral");
      EXPECT_EQ(t.GroupBox17->enabled(), c.nfe == 1);
      EXPECT_EQ(t.CB_Imprime_NSServicoFormulario->enabled(), c.servicoHabilitado);
      // Opening the record changes nothing: the box keeps the stored tick.
      EXPECT_EQ(campo("IMPRIME_NOTA_AVULSA_PAPEL").value(), Value(1));
      EXPECT_FALSE(RegistroModificado(lista->MainTable.get()));
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
    // Checked after the editor closes: even with the box disabled, the stored tick of 1 survives.
    EXPECT_EQ(armazenado("IMPRIME_NOTA_AVULSA_PAPEL", 4), Value(1));
  }
}

TEST_F(NotaEletronicaTest, TheUsersSwitchesDecideTheServiceBoxOnTheStoredEnvironment) {
  altera(4, "UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 2, IMPRIME_NOTA_AVULSA_PAPEL = 1");
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Geral");
    EXPECT_FALSE(t.CB_Imprime_NSServicoFormulario->enabled());
    // The transport box re-runs the rule for the user: homologation unticks the box.
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox12));
    EXPECT_FALSE(t.CB_Imprime_NSServicoFormulario->enabled());
    EXPECT_EQ(campo("IMPRIME_NOTA_AVULSA_PAPEL").value(), Value(0));
    // Choosing production does not re-run it...
    ASSERT_TRUE(ui::input::choose(*t.cxDBRadioGroup1, "1 - Produção"));
    EXPECT_FALSE(t.CB_Imprime_NSServicoFormulario->enabled());
    // ...the next switch does, on the environment now in the record.
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox12));
    EXPECT_TRUE(t.CB_Imprime_NSServicoFormulario->enabled());
    ASSERT_TRUE(ui::input::click(*t.CB_Imprime_NSServicoFormulario));
    EXPECT_EQ(campo("IMPRIME_NOTA_AVULSA_PAPEL").value(), Value(1));

    // NF-e off: the group and the box go off, the box unticked; on again, both open.
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox47));
    EXPECT_FALSE(t.GroupBox17->enabled());
    EXPECT_FALSE(t.CB_Imprime_NSServicoFormulario->enabled());
    EXPECT_EQ(campo("IMPRIME_NOTA_AVULSA_PAPEL").value(), Value(0));
    ASSERT_TRUE(ui::input::click(*t.DBCheckBox47));
    EXPECT_TRUE(t.GroupBox17->enabled());
    EXPECT_TRUE(t.CB_Imprime_NSServicoFormulario->enabled());
    fechaSemGravar(e);
  });
}

// ---- environment and issuer

TEST_F(NotaEletronicaTest, AStoredOneLocksItsGroupAndANewRecordChoosesFreely) {
  // empresa 0 opens a new record. The flags give the expected enabled state of the environment
  // group (cxDBRadioGroup1) and the issuer group (cxDBRadioGroup4).
  struct Caso {
    int empresa;  // 0: a new record
    int ambiente, emissor;
    bool ambienteHabilitado, emissorHabilitado;
  };
  // A stored value of 1 locks its group and a stored 2 leaves it open; the two groups follow this
  // independently. The new record shows 1/1 yet both groups are open.
  const std::vector<Caso> casos = {
      {4, 1, 1, false, false}, {4, 2, 1, true, false}, {4, 1, 2, false, true},
      {4, 2, 2, true, true},   {0, 1, 1, true, true},  // the defaults of a new record are no stored
                                                       // choice
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.empresa) + ": " + std::to_string(c.ambiente) + "/" +
                 std::to_string(c.emissor));
    // A new record has nothing stored to change, so only existing companies are updated first.
    if (c.empresa != 0) {
      altera(c.empresa, "IDENTIFICACAO_AMBIENTE_NFE = " + std::to_string(c.ambiente) +
                            ", TIPO_EMISSOR = " + std::to_string(c.emissor));
    }
    edita(c.empresa, [&](TF_ParametrosVendaDetalhe& e) {
      TabFaturamento& t = pagina(e, "Geral");
      EXPECT_EQ(campo("IDENTIFICACAO_AMBIENTE_NFE").value(), Value(c.ambiente));
      EXPECT_EQ(campo("TIPO_EMISSOR").value(), Value(c.emissor));
      EXPECT_EQ(t.cxDBRadioGroup1->enabled(), c.ambienteHabilitado);
      EXPECT_EQ(t.cxDBRadioGroup4->enabled(), c.emissorHabilitado);
      fechaSemGravar(e);
    });
  }
}

TEST_F(NotaEletronicaTest, ARenewedEditorUnlocksBothGroupsForTheNewRecord) {
  // The SQL expression concatenates both columns, so one check confirms company 1 has environment
  // 1 and issuer 1, and both groups start locked.
  ASSERT_EQ(armazenado("IDENTIFICACAO_AMBIENTE_NFE || '/' || TIPO_EMISSOR", 1), Value("1/1"));
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Geral");
    EXPECT_FALSE(t.cxDBRadioGroup1->enabled());
    EXPECT_FALSE(t.cxDBRadioGroup4->enabled());
    // B_Novo puts the dataset in Insert. The locks follow the record being edited, so both groups
    // open for the new one.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    ASSERT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(t.cxDBRadioGroup1->enabled());
    EXPECT_TRUE(t.cxDBRadioGroup4->enabled());
    fechaSemGravar(e);
  });
}

TEST_F(NotaEletronicaTest, TheOwnIssuerIsConfirmedThenFinalAndSefazAsksNothing) {
  // Company 4 starts with issuer 2 (Sefaz), so the issuer group is open and choosing 1 asks the
  // question.
  ASSERT_EQ(armazenado("TIPO_EMISSOR", 4), Value(2));
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Geral");
    ASSERT_TRUE(t.cxDBRadioGroup4->enabled());
    // The answer is queued before the choice because the question is modal. Answering No leaves
    // the field at "2", selects the second item again, and keeps the group enabled.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::choose(*t.cxDBRadioGroup4, "1 - Korva"));
    ASSERT_EQ(driver->messages().size(), 1u);
    EXPECT_EQ(mensagem().text, std::string("Uma vez escolhido Emissor Korva, não será possível "
                                           "voltar para Emissor Sefaz.\rDeseja Continuar?"));
    EXPECT_EQ(mensagem().icon, MessageIcon::Confirmation);
    EXPECT_EQ(campo("TIPO_EMISSOR").asText(), "2");
    EXPECT_EQ(t.cxDBRadioGroup4->itemIndex(), 1);
    EXPECT_TRUE(t.cxDBRadioGroup4->enabled());

    // With Yes the field becomes "1" and the group locks at once, before saving. The save then
    // stores the final choice.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::choose(*t.cxDBRadioGroup4, "1 - Korva"));
    EXPECT_EQ(driver->messages().size(), 2u);
    EXPECT_EQ(campo("TIPO_EMISSOR").asText(), "1");
    EXPECT_FALSE(t.cxDBRadioGroup4->enabled());
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("TIPO_EMISSOR", 4), Value(1));
  // Opened again, the stored choice is locked.
  edita(4, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_FALSE(pagina(e, "Geral").cxDBRadioGroup4->enabled());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });

  // A new record may take the Sefaz issuer without a question.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Geral");
    // Counted before the choice, so the check below proves that choosing Sefaz on a new record
    // asks nothing.
    const std::size_t antes = driver->messages().size();
    ASSERT_TRUE(ui::input::choose(*t.cxDBRadioGroup4, "2 - Sefaz"));
    EXPECT_EQ(driver->messages().size(), antes);
    EXPECT_EQ(campo("TIPO_EMISSOR").asText(), "2");
    EXPECT_TRUE(t.cxDBRadioGroup4->enabled());
    fechaSemGravar(e);
  });
}

// ---- contingency authorisations

TEST_F(NotaEletronicaTest, AContingencyRangeIsCheckedInOrderAndStoresItsQuantity) {
  // Company 3 has no contingency row, so any count above 0 would come from this test.
  ASSERT_EQ(contagem("korva_ven.parametros_nfe_contingencia", 3), 0);
  struct Caso {
    const char *autorizacao, *inicio, *inicial, *final_;
    const char* recusa;
  };
  // Each refused case fills one more field than the one before, so the message shows the fields
  // are checked in this order. The range must be strictly increasing: both 100 to 100 and 150 to
  // 100 are refused.
  const std::vector<Caso> recusas = {
      {"", "", "", "", "É necessário informar o Número de Autorização"},
      {"AUT-1", "", "", "", "É necessário informar a Data Início"},
      {"AUT-1", "01/03/2026", "", "", "É necessário informar o Número Inicial"},
      {"AUT-1", "01/03/2026", "100", "", "É necessário informar o Número Final"},
      {"AUT-1", "01/03/2026", "100", "100", "O Número Inicial deve ser menor que o Número Final"},
      {"AUT-1", "01/03/2026", "150", "100", "O Número Inicial deve ser menor que o Número Final"},
  };
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Autorização Pedido Contingência");
    // The contingency child dataset, which the grid edits row by row.
    ChildDataset& q = *e.Q_NFE_Contingencia;
    EXPECT_FALSE(t.DBGrid4->editing());
    // SpeedButton41 does two jobs. In Browse it inserts a row with defaults and starts grid
    // editing at column 0; in Insert it validates and posts.
    ASSERT_TRUE(ui::input::click(*t.SpeedButton41));
    ASSERT_EQ(q.state(), db::DatasetState::Insert);
    EXPECT_TRUE(t.DBGrid4->editing());
    EXPECT_EQ(t.DBGrid4->selectedIndex(), 0);
    // Defaults of the inserted row: not expired, with the current company's code and a "Não"
    // description.
    EXPECT_EQ(q.fieldByName("VENCIDO").value(), Value(0));
    EXPECT_EQ(q.fieldByName("CODIGO_EMPRESA").value(), Value(3));
    EXPECT_EQ(q.fieldByName("DESCRICAO_VENCIDO").asText(), "Não");
    const std::vector<const char*> colunas = {"NUMERO_AUTORIZACAO", "DATA_INICIO", "NUMERO_INICIAL",
                                              "NUMERO_FINAL"};
    // Selects each grid column by field name before typing. An empty value clears the field
    // instead, since typing nothing would leave the previous case's value.
    auto digita = [&](const std::vector<const char*>& valores) {
      for (std::size_t i = 0; i < colunas.size(); ++i) {
        t.DBGrid4->setSelectedIndex(t.DBGrid4->columnOf(colunas[i]));
        if (*valores[i] == '\0') {
          q.fieldByName(colunas[i]).clear();
        } else {
          ASSERT_TRUE(ui::input::type(*t.DBGrid4, valores[i]));
        }
      }
    };
    for (const Caso& c : recusas) {
      SCOPED_TRACE(c.recusa);
      digita({c.autorizacao, c.inicio, c.inicial, c.final_});
      // OK answers the warning. The click reports failure, the row stays in Insert, and nothing
      // reaches the database.
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(ui::input::click(*t.SpeedButton41));
      EXPECT_EQ(mensagem().text, c.recusa);
      EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
      EXPECT_EQ(q.state(), db::DatasetState::Insert);
      EXPECT_EQ(contagem("korva_ven.parametros_nfe_contingencia", 3), 0);
    }
    // 100 to 150 is accepted. The stored QUANTIDADE is 51, which is 150 − 100 + 1.
    digita({"AUT-1", "01/03/2026", "100", "150"});
    ASSERT_TRUE(ui::input::click(*t.SpeedButton41));
    EXPECT_EQ(q.state(), db::DatasetState::Browse);
    EXPECT_FALSE(t.DBGrid4->editing());
    EXPECT_EQ(t.DBGrid4->rowCount(), 1);
    EXPECT_EQ(q.fieldByName("DESCRICAO_VENCIDO").asText(), "Não");
    // Written at once, whatever becomes of the record.
    fechaSemGravar(e);
  });
  // The row was posted straight to the table: it is there although the record was closed without
  // saving.
  EXPECT_EQ(scalar("SELECT QUANTIDADE || '/' || VENCIDO || '/' || NUMERO_AUTORIZACAO FROM "
                   "korva_ven.parametros_nfe_contingencia WHERE CODIGO_EMPRESA = 3"),
            Value("51/0/AUT-1"));
}

// Company 1 has two contingency rows. The row with the lowest ID is the one expected to be
// deleted.
TEST_F(NotaEletronicaTest, AContingencyRowIsDeletedByItsKeyAfterTheQuestion) {
  const std::int64_t antes = contagem("korva_ven.parametros_nfe_contingencia", 1);
  ASSERT_EQ(antes, 2);
  const Value primeira = scalar(
      "SELECT MIN(ID_PARAM_NFE_CONTINGENCIA) FROM korva_ven.parametros_nfe_contingencia WHERE "
      "CODIGO_EMPRESA = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Autorização Pedido Contingência");
    // Row 0 is selected. The checks after closing show it is the row with the lowest ID, and it is
    // removed by that key.
    ASSERT_TRUE(ui::input::row(*t.DBGrid4, 0));
    // No to the delete question makes the click fail and leaves both rows in the table.
    driver->answer(ModalResult::No);
    EXPECT_FALSE(ui::input::click(*t.SpeedButton39));
    EXPECT_EQ(mensagem().text, "Deseja excluir o registro?");
    EXPECT_EQ(contagem("korva_ven.parametros_nfe_contingencia", 1), antes);
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.SpeedButton39));
    EXPECT_EQ(t.DBGrid4->rowCount(), 1);
    fechaSemGravar(e);
  });
  // The deletion stays although the record itself is closed without saving.
  EXPECT_EQ(contagem("korva_ven.parametros_nfe_contingencia", 1), antes - 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_ven.parametros_nfe_contingencia WHERE "
                   "ID_PARAM_NFE_CONTINGENCIA = " +
                   primeira.asText()),
            Value(0));
}

// ---- XML download authorisations

TEST_F(NotaEletronicaTest, TheXmlLookupLeavesOutAuthorisedEntitiesAndAChoiceIsStoredAtOnce) {
  // autorizada is an entity already authorised for company 1. It must exist so the lookup can be
  // checked for leaving it out.
  const Value autorizada = scalar(
      "SELECT MIN(ID_ENTIDADE) FROM korva_ven.parametros_autoriza_xml WHERE CODIGO_EMPRESA = 1");
  ASSERT_FALSE(autorizada.isNull());
  // candidatas counts every entity not yet authorised for company 1, the exact set the lookup is
  // expected to list.
  const Value candidatas = scalar(
      "SELECT COUNT(*) FROM korva_ven.v_entidade E WHERE NOT EXISTS (SELECT 1 FROM "
      "korva_ven.parametros_autoriza_xml A WHERE A.ID_ENTIDADE = E.ID_ENTIDADE AND "
      "A.CODIGO_EMPRESA = 1)");
  // nova is the lowest-ID entity of type 'J' that is not yet authorised. Its document is expected
  // to be shown formatted with a '/'.
  const Value nova = scalar(
      "SELECT MIN(E.ID_ENTIDADE) FROM korva_ven.v_entidade E WHERE E.TIPO_ENTIDADE = 'J' AND NOT "
      "EXISTS (SELECT 1 FROM korva_ven.parametros_autoriza_xml A WHERE A.ID_ENTIDADE = "
      "E.ID_ENTIDADE AND A.CODIGO_EMPRESA = 1)");
  const std::int64_t antes = contagem("korva_ven.parametros_autoriza_xml", 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Autorização Download XML");
    // Registered before the click. btnAdicionaXML opens the global lookup modally, and this
    // callback picks nova in it.
    driver->inModal([&](ui::Form&) {
      // recordCount is compared as a floating-point number, so candidatas is read with asFloat.
      EXPECT_EQ(pesquisa().Query1->recordCount(), candidatas.asFloat());
      EXPECT_FALSE(pesquisa().Query1->locate("ID Entidade", autorizada));
      // The lookup's two combo boxes open on the indices 1 and 0.
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 0);
      ASSERT_TRUE(pesquisa().Query1->locate("ID Entidade", nova));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(*t.btnAdicionaXML));
    // The authorisation is written as soon as it is added, before the record is saved. It is still
    // there after closing without saving.
    EXPECT_EQ(contagem("korva_ven.parametros_autoriza_xml", 1), antes + 1);
    ASSERT_TRUE(e.Q_Autorizacao_Download_XML->locate("ID_ENTIDADE", nova));
    // The document shown formatted, as the list reads it.
    EXPECT_NE(e.Q_Autorizacao_Download_XML->fieldByName("CPF_CNPJ").asText().find('/'),
              std::string::npos);
    fechaSemGravar(e);
  });
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM korva_ven.parametros_autoriza_xml WHERE CODIGO_EMPRESA "
                   "= 1 AND ID_ENTIDADE = " +
                   nova.asText()),
            Value(1));
}

TEST_F(NotaEletronicaTest, AnXmlAuthorisationOfANewRecordComesAfterTheRecord) {
  const Value nova = scalar("SELECT MIN(ID_ENTIDADE) FROM korva_ven.v_entidade");
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    // The last company in the lookup is 5, which has no record yet, so this is a new record for
    // company 5.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    ASSERT_EQ(campo("CODIGO_EMPRESA").value(), Value(5));
    TabFaturamento& t = pagina(e, "Autorização Download XML");
    // Refused record: no authorisation either.
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate("ID Entidade", nova));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // While the new record is incomplete, adding an authorisation hits the defaults refusal for
    // company 5 and writes no authorisation row.
    esperaRecusaDosPadroes(*t.btnAdicionaXML, 5);
    EXPECT_EQ(contagem("korva_ven.parametros_autoriza_xml", 5), 0);

    // Once the record is completed, adding the authorisation first stores the record row for
    // company 5 and then the authorisation.
    completaNovoRegistro();
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate("ID Entidade", nova));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(*t.btnAdicionaXML));
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
    EXPECT_EQ(contagem("korva_ven.parametros_autoriza_xml", 5), 1);
    fechaSemGravar(e);
  });
}

// ---- without update permission

class NotaEletronicaConsultaTest : public NotaEletronicaTest {
 protected:
  // Set before the fixture's SetUp, so the editor opens for the read-only user.
  NotaEletronicaConsultaTest() { usuario = "consulta"; }
};

TEST_F(NotaEletronicaConsultaTest, AReadOnlyUserWritesNoAuthorisation) {
  const std::int64_t contingencias = contagem("korva_ven.parametros_nfe_contingencia", 1);
  const std::int64_t xml = contagem("korva_ven.parametros_autoriza_xml", 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabFaturamento& t = pagina(e, "Autorização Pedido Contingência");
    // The add and delete buttons of both grids are disabled, although only the contingency page is
    // shown.
    for (ui::Control* botao : std::vector<ui::Control*>{t.SpeedButton41, t.SpeedButton39,
                                                        t.btnAdicionaXML, t.btnExcluiXML}) {
      EXPECT_FALSE(botao->enabled()) << botao->name();
    }
    // Reached anyway, each write stops silently.
    EXPECT_THROW(t.SpeedButton41Click(), Abort);
    EXPECT_NE(e.Q_NFE_Contingencia->state(), db::DatasetState::Insert);
    // Yes is queued so that, if a delete question comes up, it is accepted. The delete still ends
    // in Abort.
    driver->answer(ModalResult::Yes);
    EXPECT_THROW(t.SpeedButton39Click(), Abort);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Neither child table changed for company 1.
  EXPECT_EQ(contagem("korva_ven.parametros_nfe_contingencia", 1), contingencias);
  EXPECT_EQ(contagem("korva_ven.parametros_autoriza_xml", 1), xml);
}

}  // namespace
}  // namespace korva::editor::testing
