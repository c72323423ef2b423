// The sanitary inspection certificate tab: its print settings, and the standard notes kept
// through the grid, its buttons, its pop-up entries and the note dialog.

#include <string>
#include <vector>

#include "editor/detalhe_certificado_inspecao.h"
#include "editor/tab_certificado_inspecao.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Drives the sanitary inspection certificate tab of the editor open on company 1, checking control
// bindings and captions, then writing through the UI and reading the results back from the
// KORVA_VEN tables with `scalar` and `armazenado`. Each test first calls `mostraAba`, so the tab's
// controls are shown before keys and clicks reach them. Work inside the note dialog is queued with
// `driver->inModal` before the key or click that opens it, and runs once that modal form appears.
// `nota` and `notas` query the table directly, not the editor's dataset, so they see only what has
// been saved.
class CertificadoTest : public EditorTest {
 protected:
  // Turns a shortcut text such as "Ctrl+Del" into a shortcut; the result is dereferenced, so the
  // text must be one that parseShortCut accepts.
  static ui::ShortCut tecla(const char* texto) { return *ui::parseShortCut(texto); }

  // Reads column `coluna` of the note keyed `chave` straight from the table; after the note is
  // deleted, the delete check expects this to read as null.
  Value nota(const Value& chave, const char* coluna) {
    return scalar(
        std::string("SELECT ") + coluna +
        " FROM KORVA_VEN.PARAMETROS_OBS_CERTIFICADO WHERE ID_PARAMETROS_OBS_CERTIFICADO = " +
        chave.asText());
  }
  // Counts company `empresa`'s notes, so adding and deleting can each be checked as a change of
  // exactly one.
  std::int64_t notas(int empresa) {
    return scalar(
               "SELECT COUNT(*) FROM KORVA_VEN.PARAMETROS_OBS_CERTIFICADO WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa))
        .asInteger();
  }
  // Makes TabSheet10 the active page and returns it as the certificate tab.
  static TabCertificadoInspecao& mostraAba(TF_ParametrosVendaDetalhe& e) {
    e.PageControl1->setActivePage(e.TabSheet10);
    return *e.TabSheet10;
  }
};

TEST_F(CertificadoTest, ThePrintSettingsAreBoundToTheRecordWithTheirCaptions) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCertificadoInspecao& t = mostraAba(e);
    EXPECT_EQ(t.grbParametrosImpressao->caption(), "Parâmetros de Impressão");
    struct Campo {
      ui::Control* controle;
      const char* rotulo;  // the label's name, or nullptr for a check box
      const char* legenda;
      const char* coluna;
    };
    const Campo campos[] = {
        {t.edtSerieCertificado, "lblSerieCertificado", "Série Certificado", "SERIE_CERTIFICADO"},
        {t.edtGrausCertificado, "lblGrausCertificado", "Graus", "GRAUS_CERTIFICADO"},
        {t.edtViasCertificado, "lblViasCertificado", "Nº de Vias", "VIAS_CERTIFICADO"},
        {t.chkInformarNumeroSif, nullptr, "Informar número SIF", "INFORMAR_NUMERO_SIF"},
        {t.chkDataProducaoValidadeConservacao, nullptr,
         "Imprimir Data Produção / Validade Separada por Tipo de Conservação",
         "IMP_DT_PROD_VAL_TP_CONSERVACAO"},
    };
    // Each field must be bound to its column; a labelled field's caption comes from the label
    // found by name anywhere in the form, and a check box's from itself, along with its stored
    // values "1" and "0".
    for (const Campo& campo : campos) {
      SCOPED_TRACE(campo.coluna);
      auto* dados = dynamic_cast<ui::DataAware*>(campo.controle);
      ASSERT_NE(dados, nullptr);
      EXPECT_EQ(dados->dataField(), campo.coluna);
      if (campo.rotulo) {
        auto* rotulo = dynamic_cast<ui::Label*>(e.findComponentDeep(campo.rotulo));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->caption(), campo.legenda);
      } else {
        auto* caixa = dynamic_cast<ui::DBCheckBox*>(campo.controle);
        EXPECT_EQ(caixa->caption(), campo.legenda);
        EXPECT_EQ(caixa->valueChecked(), "1");
        EXPECT_EQ(caixa->valueUnchecked(), "0");
      }
    }
    // Company 1's record: series "A", "0 a 4", 3 copies, SIF on.
    EXPECT_EQ(t.edtSerieCertificado->text(), "A");
    EXPECT_EQ(t.edtGrausCertificado->text(), "0 a 4");
    EXPECT_EQ(t.edtViasCertificado->text(), "3");
    EXPECT_TRUE(t.chkInformarNumeroSif->checked());
    // Ticking writes the stored value.
    ASSERT_TRUE(ui::input::click(*t.chkDataProducaoValidadeConservacao));
    ASSERT_TRUE(ui::input::type(*t.edtViasCertificado, "2"));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // Read after `edita` returns, from the stored record of company 1 rather than from the editor.
  EXPECT_EQ(armazenado("IMP_DT_PROD_VAL_TP_CONSERVACAO", 1), Value(1));
  EXPECT_EQ(armazenado("VIAS_CERTIFICADO", 1).asInteger(), 2);
}

TEST_F(CertificadoTest, TheNotesGridIsReadOnlyWithCentredTitlesAndItsPopupEntries) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCertificadoInspecao& t = mostraAba(e);
    EXPECT_EQ(t.grbObservacoes->caption(), "Observações");
    EXPECT_EQ(e.findComponentDeep("DBGrid3"), t.DBGrid3);
    EXPECT_TRUE(t.DBGrid3->readOnly());
    // Expected field name and title of each grid column, in grid order; the size check keeps the
    // index walk below in range.
    const std::vector<std::pair<std::string, std::string>> titulos = {
        {"ID_PARAMETROS_OBS_CERTIFICADO", "Código"},
        {"OBSERVACAO_GERAL", "Observação Geral"},
        {"OBSERVACAO_CORPO", "Observação Corpo"}};
    const auto colunas = t.DBGrid3->columns();
    ASSERT_EQ(colunas.size(), titulos.size());
    for (std::size_t i = 0; i < colunas.size(); ++i) {
      EXPECT_EQ(colunas[i].fieldName, titulos[i].first);
      EXPECT_EQ(colunas[i].title, titulos[i].second);
      EXPECT_EQ(colunas[i].titleAlignment, ui::TextAlignment::Center);
    }
    EXPECT_EQ(t.DBGrid3->popupMenu(), t.pmObservacoes);
    // Each pop-up entry's caption, with its & accelerator, and the shortcut that triggers it.
    const struct {
      ui::MenuItem* entrada;
      const char* legenda;
      const char* atalho;
    } entradas[] = {{t.MenuItem1, "Ad&iciona", "Ins"},
                    {t.MenuItem2, "Modi&fica", "Enter"},
                    {t.MenuItem3, "Excl&ui", "Ctrl+Del"}};
    for (const auto& entrada : entradas) {
      EXPECT_EQ(entrada.entrada->caption(), entrada.legenda);
      EXPECT_EQ(entrada.entrada->shortCut(), tecla(entrada.atalho));
    }
    // The note dialog is a member of the editor, so its bindings are checked without opening it.
    const auto& dialogo = *e.F_ParametrosVendaDetalheCertificadoInspecao;
    EXPECT_TRUE(dialogo.DBText1->fontBold());
    EXPECT_EQ(dialogo.DBText1->fontColor(), ui::Color::Navy);
    EXPECT_EQ(dialogo.DBText1->dataField(), "ID_PARAMETROS_OBS_CERTIFICADO");
    EXPECT_EQ(dialogo.DBMemo1->dataField(), "OBSERVACAO_GERAL");
    EXPECT_EQ(dialogo.DBMemo2->dataField(), "OBSERVACAO_CORPO");
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Keys from the notes' sequence; bodies longer than 250 characters are stored and kept whole.
TEST_F(CertificadoTest, NotesAreAddedModifiedAndDeletedThroughKeysAndButtons) {
  // Repeats the sentence until the body reaches at least 300 characters, which is more than 250;
  // `corpoMaior` doubles that.
  std::string corpo;
  while (corpo.size() < 300) corpo += "Carne resfriada mantida entre 0 e 4 graus. ";
  const std::string corpoMaior = corpo + corpo;
  const std::int64_t antes = notas(1);
  // NEXTVAL itself uses up one value of the sequence, so the editor's insert is expected to
  // receive the next one, hence the +1.
  const std::int64_t proxima =
      scalar("SELECT KORVA_VEN.SQ_PARAMETROS_OBS_CERTIFICADO.NEXTVAL FROM DUAL").asInteger() + 1;
  const Value chave(proxima);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCertificadoInspecao& t = mostraAba(e);
    auto& dialogo = *e.F_ParametrosVendaDetalheCertificadoInspecao;

    // Insert on the grid adds.
    driver->inModal([&](ui::Form& f) {
      EXPECT_EQ(&f, &dialogo);
      EXPECT_TRUE(dialogo.DBMemo1->focused());
      EXPECT_EQ(dialogo.DBText1->text(), chave.asText());
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo1, "Nota longa"));
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo2, corpo));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    ASSERT_TRUE(ui::input::key(*t.DBGrid3, tecla("Ins")));
    EXPECT_EQ(notas(1), antes + 1);
    EXPECT_EQ(nota(chave, "CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(nota(chave, "OBSERVACAO_CORPO"), Value(corpo));

    // Enter modifies; the long body comes back whole and survives a change of the other memo.
    ASSERT_TRUE(e.Q_Certificado_Inspecao->locate("ID_PARAMETROS_OBS_CERTIFICADO", chave));
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(dialogo.DBMemo2->text(), corpo);
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo1, "Nota alterada"));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    ASSERT_TRUE(ui::input::key(*t.DBGrid3, tecla("Enter")));
    EXPECT_EQ(nota(chave, "OBSERVACAO_GERAL"), Value("Nota alterada"));
    EXPECT_EQ(nota(chave, "OBSERVACAO_CORPO"), Value(corpo));

    // A double click modifies too.
    ASSERT_TRUE(e.Q_Certificado_Inspecao->locate("ID_PARAMETROS_OBS_CERTIFICADO", chave));
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(ui::input::type(*dialogo.DBMemo2, corpoMaior));
      ASSERT_TRUE(ui::input::click(*dialogo.B_Grava));
    });
    ASSERT_TRUE(ui::input::doubleClick(*t.DBGrid3));
    EXPECT_EQ(nota(chave, "OBSERVACAO_CORPO"), Value(corpoMaior));

    // Ctrl+Del deletes after the question, only while "Exclui" is enabled.
    ASSERT_TRUE(e.Q_Certificado_Inspecao->locate("ID_PARAMETROS_OBS_CERTIFICADO", chave));
    // With Exclui disabled, Ctrl+Del does nothing: no question is asked and the count stays the
    // same.
    t.b_ExcluiObs->setEnabled(false);
    ASSERT_TRUE(ui::input::key(*t.DBGrid3, tecla("Ctrl+Del")));
    EXPECT_EQ(notas(1), antes + 1);
    t.b_ExcluiObs->setEnabled(true);
    // The Yes answer is queued before the key that raises the confirmation.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::key(*t.DBGrid3, tecla("Ctrl+Del")));
    EXPECT_EQ(mensagem().text, "Deseja excluir registro?");
    EXPECT_EQ(notas(1), antes);
    // The note is gone, so its column reads as null.
    EXPECT_TRUE(nota(chave, "OBSERVACAO_GERAL").isNull());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CertificadoTest, ClickingATitleSortsTheNotesByThatColumn) {
  // Adds a note whose general text begins with "AAA", so that sorting by that column brings it to
  // the top; the order before any title click must not.
  exec(
      "INSERT INTO KORVA_VEN.PARAMETROS_OBS_CERTIFICADO (ID_PARAMETROS_OBS_CERTIFICADO, "
      "CODIGO_EMPRESA, OBSERVACAO_GERAL, OBSERVACAO_CORPO) VALUES (9001, 1, 'AAA primeira pelo "
      "texto', 'Corpo')");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCertificadoInspecao& t = mostraAba(e);
    db::Dataset& dados = *e.Q_Certificado_Inspecao;
    // Moves the dataset cursor to the first record on each call and returns that record's key.
    auto primeira = [&dados] {
      dados.first();
      return dados.fieldByName("ID_PARAMETROS_OBS_CERTIFICADO").asInteger();
    };
    ASSERT_GE(dados.recordCount(), 2);
    EXPECT_NE(primeira(), 9001);
    ASSERT_TRUE(ui::input::title(*t.DBGrid3, "Observação Geral"));
    EXPECT_EQ(primeira(), 9001);
    // Sorting by the code puts a note with a lower key first, which needs the other note of
    // company 1 that the record count guarantees.
    ASSERT_TRUE(ui::input::title(*t.DBGrid3, "Código"));
    EXPECT_NE(primeira(), 9001);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
