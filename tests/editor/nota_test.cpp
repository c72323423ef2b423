// The return-blocking note: written with the record, after its row and in its transaction,
// only OBSERVACAO; never when the user drops it or the save fails.

#include <string>

#include "editor/tab_parametros_gerais.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Puts the note dataset in edit and sets OBSERVACAO only. Nothing is posted here; writing it is
// left to the editor's save or close.
void escreveNota(parameters::TF_ParametrosVenda& lista, const std::string& texto) {
  auto& nota = *lista.Q_ObservacaoBloqueioDevolucao;
  nota.edit();
  nota.fieldByName("OBSERVACAO").setValue(Value(texto));
}

TEST_F(EditorTest, TheNoteIsWrittenAloneWithTheRecord) {
  // Sector 1, motive 1 and the note 'Antes' are stored first, so the changes made by the UPDATE
  // can be told apart from the editor's.
  altera(2, "ID_SETOR_INDUSTRIA = 1, ID_MOTIVO_BLOQUEIO = 1, OBSERVACAO = 'Antes'");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(lista->Q_ObservacaoBloqueioDevolucao->fieldByName("OBSERVACAO").value(),
              Value("Antes"));
    escreveNota(*lista, "Bloqueado para análise");
    // Meanwhile another workstation changes the sector and the motive.
    exec(
        "UPDATE korva_ven.parametros SET ID_SETOR_INDUSTRIA = 2, ID_MOTIVO_BLOQUEIO = 3 "
        "WHERE CODIGO_EMPRESA = 2");
    // The save writes OBSERVACAO alone. The sector 2 and motive 3 written by the UPDATE survive,
    // since the checks below read them back unchanged.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("OBSERVACAO", 2), Value("Bloqueado para análise"));
  EXPECT_EQ(armazenado("ID_SETOR_INDUSTRIA", 2), Value(2));
  EXPECT_EQ(armazenado("ID_MOTIVO_BLOQUEIO", 2), Value(3));
}

TEST_F(EditorTest, ANewRecordsNoteIsStoredWithItsRow) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    // A new record has no note row until it is saved.
    EXPECT_TRUE(lista->Q_ObservacaoBloqueioDevolucao->isEmpty());
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    escreveNota(*lista, "Nota da empresa nova");
    // The defaults refusal for company 5 comes first; the note must survive it and be stored with
    // the row once the record is completed.
    esperaRecusaDosPadroes(*e.B_Grava, 5);
    completaNovoRegistro();
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("OBSERVACAO", 5), Value("Nota da empresa nova"));
}

TEST_F(EditorTest, ADroppedNoteIsNotWritten) {
  altera(2, "OBSERVACAO = 'Antes'");
  // With a change of the record: the framework's question.
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    // Typing into DBEdit4 changes the record itself. In the second session below only the note
    // changes, and the same question comes up.
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "4"));
    escreveNota(*lista, "Descartada");
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // The note alone: the same question.
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    escreveNota(*lista, "Descartada também");
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Exactly one question per close: two closes give two messages, both the same save question.
  ASSERT_EQ(driver->messages().size(), 2u);
  for (const auto& m : driver->messages()) {
    EXPECT_EQ(m.text, "Dados alterados. Deseja gravar o registro?");
  }
  EXPECT_EQ(armazenado("OBSERVACAO", 2), Value("Antes"));

  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    escreveNota(*lista, "Guardada ao fechar");
    // Answering Yes on close saves, and the note alone is written.
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  EXPECT_EQ(armazenado("OBSERVACAO", 2), Value("Guardada ao fechar"));
}

TEST_F(EditorTest, AFailedSaveWritesNoNoteAndTheNextSaveDoes) {
  altera(2, "OBSERVACAO = 'Antes'");
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    escreveNota(*lista, "Depois");
    // The record's validation refuses the save.
    lista->AoPlanejar = [](parameters::ValidacaoGravacao&) {
      throw korva::Error("Recusado pela validação");
    };
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(armazenado("OBSERVACAO", 2), Value("Antes"));
    // With the hook cleared, the next save writes the pending note. The failed save did not
    // discard it.
    lista->AoPlanejar = nullptr;
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("OBSERVACAO", 2), Value("Depois"));
}

}  // namespace
}  // namespace korva::editor::testing
