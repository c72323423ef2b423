// Child grids of the editor: the pick-and-store add with its candidates bound, the "already
// listed" message, flag updates of another table, deletes with or without a question, in-place
// posting, and a child of a new record that stores the record first (or nothing at all when
// the save is refused).

#include <memory>
#include <string>

#include "editor/child_grids.h"
#include "editor/detalhe_certificado_inspecao.h"
#include "editor/tab_certificado_inspecao.h"
#include "editor/tab_parametros_gerais.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/ui/keys.h"
#include "platform/ui/menus.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

class GradesTest : public EditorTest {
 protected:
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Counts the rows of `tabela` that belong to the given company. The table name is pasted into
  // the statement as text, so callers pass a plain qualified name such as kRemocao.
  std::int64_t contagem(const std::string& tabela, int empresa) {
    return scalar("SELECT COUNT(*) FROM " + tabela +
                  " WHERE CODIGO_EMPRESA = " + std::to_string(empresa))
        .asInteger();
  }
  // Picks `valor` of the first column in the lookup dialog that opens next.
  void escolhe(const std::string& coluna, const Value& valor) {
    // The handler is queued before the action that opens the dialog, as every test here does. If
    // the ASSERT fails, it returns from the handler only, so OK is then never clicked.
    driver->inModal([this, coluna, valor](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate(coluna, valor));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
  }
  // Queued like escolhe. The lookup closes without a pick, which ACancelledLookupWritesNothing
  // uses to show that nothing is stored.
  void cancelaPesquisa() {
    driver->inModal([this](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
  }
  // A new record of company 5, the one without a record, with the columns its save demands.
  void novaEmpresa5(TF_ParametrosVendaDetalhe& e) {
    // Chooses the last company in the lookup combo. The next check pins it to company 5, so a
    // fixture whose last company is different fails here, not in a later and more confusing check.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    ASSERT_EQ(lista->MainTable->fieldByName("CODIGO_EMPRESA").value(), Value(5));
    completaNovoRegistro();
  }
  void mostraPermissoes(TF_ParametrosVendaDetalhe& e) {
    // The permissions page holds btnAddUsuarioRecep and B_ExcluiUserRemovePedido, the buttons
    // these tests click.
    e.TabSheet2->PGC_Bottom->setActivePage(e.TabSheet2->tbsPermissoes);
  }
  // The table behind Q_RemocaoPedido, which is the list that btnAddUsuarioRecep adds users to, as
  // the counts taken after each add show.
  static constexpr const char* kRemocao = "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM";
};

// ---- a child of a new record

TEST_F(GradesTest, AUserAddedToANewRecordStoresTheRecordFirstAndBindsItsCompany) {
  // novaEmpresa5 turns the editor's record into a new one for company 5, which has no stored
  // record yet. So the add has to store the record before it can store the child.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    novaEmpresa5(e);
    mostraPermissoes(e);
    // The handler inspects the state while the lookup is still open, before any pick. This shows
    // that the add does not save the new record until the user has chosen someone.
    driver->inModal([&](ui::Form&) {
      // The company is bound, never written into the statement.
      const std::string texto = pesquisa().Query1->sqlText();
      // The text holds a :CODIGO_EMPRESA parameter, so the company reaches the query as a bind
      // value and never as literal text.
      EXPECT_NE(texto.find(":CODIGO_EMPRESA"), std::string::npos) << texto;
      // Nothing is written while the dialog is open.
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
      // No transaction is open either, so cancelling the dialog at this point has nothing to roll
      // back.
      EXPECT_FALSE(session->connection().inTransaction());
      ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("MSILVA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // This click opens the lookup handled above. After OK, the record of company 5 is stored first
    // (count 1), and then the permission row for MSILVA is stored.
    ASSERT_TRUE(ui::input::click(*e.TabSheet2->btnAddUsuarioRecep));
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
    EXPECT_EQ(contagem(kRemocao, 5), 1);
    // Back to edit state, the company fixed, the list read again for the stored record.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    EXPECT_FALSE(e.DBLookupComboBox1->enabled());
    EXPECT_EQ(e.DBLookupComboBox1->color(), ui::Color::ButtonFace);
    // Q_RemocaoPedido was read again for the stored record, so it holds only the new row.
    EXPECT_TRUE(e.Q_RemocaoPedido->locate("USUARIO", Value("MSILVA")));
    EXPECT_EQ(e.Q_RemocaoPedido->recordCount(), 1);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // A successful add shows no message at any step.
  EXPECT_TRUE(driver->messages().empty());
}

TEST_F(GradesTest, ARefusedSaveStoresNeitherTheRecordNorTheChild) {
  // Each case refuses the save of the new record in a different way and gives the message that
  // refusal shows.
  struct Caso {
    const char* nome;
    std::function<void(TF_ParametrosVendaDetalhe&)> recusa;
    const char* mensagem;
  } casos[] = {
      {"the editor's own check",
       [&](TF_ParametrosVendaDetalhe&) {
         // The separation area is switched on with no chamber, which is the editor's own check
         // behind kAvisoAreaSeparacao.
         lista->MainTable->fieldByName("UTILIZA_AREA_SEPARACAO").setValue(Value(1));
         lista->MainTable->fieldByName("ID_CAMARA_SEPARACAO").setValue(Value());
       },
       TF_ParametrosVendaDetalhe::kAvisoAreaSeparacao},
      {"the record's validation",
       [&](TF_ParametrosVendaDetalhe&) {
         // AoPlanejar receives the save's ValidacaoGravacao. Throwing from it refuses the save,
         // and the thrown text is the message the user sees.
         lista->AoPlanejar = [](parameters::ValidacaoGravacao&) {
           throw Error("Registro recusado.");
         };
       },
       "Registro recusado."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    edita(0, [&](TF_ParametrosVendaDetalhe& e) {
      // The refusal is armed after the record is filled and before the add, so it hits the save
      // that the add runs first.
      novaEmpresa5(e);
      caso.recusa(e);
      mostraPermissoes(e);
      // The user is picked before the save is tried, so the refusal message comes after the lookup
      // has closed with OK. That message is answered by the OK queued next.
      escolhe("Usuário", Value("MSILVA"));
      driver->answer(ModalResult::OK);
      // The click reports failure: the save was refused, so the child add stops at that point.
      EXPECT_FALSE(ui::input::click(*e.TabSheet2->btnAddUsuarioRecep));
      EXPECT_EQ(mensagem().text, caso.mensagem);
      // The detail dialog does not open either.
      driver->answer(ModalResult::OK);
      // Observations of TabSheet10 also need a stored record. Their add meets the same refusal
      // before any detail dialog is made.
      e.PageControl1->setActivePage(e.TabSheet10);
      EXPECT_FALSE(ui::input::click(*e.TabSheet10->b_AdicionaObs));
      EXPECT_EQ(mensagem().text, caso.mensagem);

      // The record is not stored, and neither child table gained a row for company 5. The company
      // combo stays enabled because the record was never stored.
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
      EXPECT_EQ(contagem(kRemocao, 5), 0);
      EXPECT_EQ(contagem("KORVA_VEN.PARAMETROS_OBS_CERTIFICADO", 5), 0);
      EXPECT_TRUE(e.DBLookupComboBox1->enabled());
      // The answer No to the changed-data question lets the editor close without trying the
      // refused save again.
      driver->answer(ModalResult::No);  // "Dados alterados..."
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
    // Clears the hook so that the next case, and the stored-count check below, run without the
    // throwing validation.
    lista->AoPlanejar = nullptr;
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
  }
}

TEST_F(GradesTest, ACancelledLookupWritesNothing) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    novaEmpresa5(e);
    mostraPermissoes(e);
    // A queued cancel: the lookup closes without a pick.
    cancelaPesquisa();
    // The click still succeeds, because a cancelled pick is not treated as a failure.
    ASSERT_TRUE(ui::input::click(*e.TabSheet2->btnAddUsuarioRecep));
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
    EXPECT_EQ(contagem(kRemocao, 5), 0);
    // The record is still in Insert. The save that comes before a child add runs only once a user
    // has been picked.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, AWindowThatMayNotWriteAddsAndDeletesNothing) {
  // The count before the test for company 1, whose record is already stored.
  const auto antes = contagem(kRemocao, 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    mostraPermissoes(e);
    // NO_Update is set after the editor has opened. While it is set, both the add and the delete
    // refuse, and each click returns false.
    e.NO_Update = true;
    escolhe("Usuário", Value("JSOUZA"));
    EXPECT_FALSE(ui::input::click(*e.TabSheet2->btnAddUsuarioRecep));
    // Yes is queued ahead of the delete so that any confirmation would be accepted. The unchanged
    // count therefore shows the delete was refused by NO_Update, not by the user.
    driver->answer(ModalResult::Yes);
    EXPECT_FALSE(ui::input::click(*e.TabSheet2->B_ExcluiUserRemovePedido));
    EXPECT_EQ(contagem(kRemocao, 1), antes);
    e.NO_Update = false;
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- pick-and-store declarations

TEST_F(GradesTest, AnAlreadyListedUserIsRefusedAndANewOneIsFilledAndChecked) {
  // The message shown when the picked value is already in the grid. The add then stores nothing.
  const char* kJaListado = "Usuário Já Selecionado, Selecione Outro!";
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    bool aceita = true;
    // A declaration built by hand rather than taken from a tab, bound below to Q_AnaliseCredito.
    GradeEscolha declaracao;
    // Every user: the listed ones too, so that the message can be reached.
    declaracao.adiciona.sql = {"SELECT USERNAME \"Usuário\" FROM KORVA_RH.FUNCIONARIO",
                               " WHERE USERNAME IS NOT NULL"};
    // Compared as text with the message shown, so the declaration decides exactly what the user
    // reads.
    declaracao.adiciona.jaListado = kJaListado;
    // preenche fills the new child row after the pick. Here both credit flags start at 0, and the
    // last query checks that.
    declaracao.adiciona.preenche = [](ChildDataset& d, const Value&) {
      d.fieldByName("SOLICITAR_CREDITO").setValue(Value(0));
      d.fieldByName("APROVAR_CREDITO").setValue(Value(0));
    };
    // verifica runs on the filled row before it is stored. Returning false refuses the add, which
    // surfaces as Abort.
    declaracao.adiciona.verifica = [&](ChildDataset&) {
      if (!aceita) ui::showMessage("Recusado.");
      return aceita;
    };
    // e.Garante() lets the grid store a new record before a child. Record 1 is already stored, so
    // the end of the test checks that it stays in Edit.
    ChildGrid grade(*e.Q_AnaliseCredito, e, declaracao, e.Garante());
    const auto antes = contagem("KORVA_VEN.PERMISSAO_ANALISE_CREDITO", 1);

    // DEMO is already listed for company 1, so this pick meets kJaListado. The queued OK answers
    // that message.
    escolhe("Usuário", Value("DEMO"));
    driver->answer(ModalResult::OK);
    grade.Adiciona();
    EXPECT_EQ(mensagem().text, kJaListado);
    EXPECT_EQ(contagem("KORVA_VEN.PERMISSAO_ANALISE_CREDITO", 1), antes);

    aceita = false;
    escolhe("Usuário", Value("RCOSTA"));
    driver->answer(ModalResult::OK);
    // verifica says no, so the add throws Abort. The half-made row is dropped, and the grid is
    // back in Browse without RCOSTA.
    EXPECT_THROW(grade.Adiciona(), Abort);
    EXPECT_EQ(contagem("KORVA_VEN.PERMISSAO_ANALISE_CREDITO", 1), antes);
    EXPECT_EQ(e.Q_AnaliseCredito->state(), db::DatasetState::Browse);
    EXPECT_FALSE(e.Q_AnaliseCredito->locate("USUARIO", Value("RCOSTA")));

    aceita = true;
    // The same pick, now accepted. No message is shown, so no answer is queued.
    escolhe("Usuário", Value("RCOSTA"));
    grade.Adiciona();
    EXPECT_EQ(contagem("KORVA_VEN.PERMISSAO_ANALISE_CREDITO", 1), antes + 1);
    // The sum is 0, which shows that both flags set by preenche were stored.
    EXPECT_EQ(scalar("SELECT SOLICITAR_CREDITO + APROVAR_CREDITO FROM "
                     "KORVA_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'RCOSTA'"),
              Value(0));
    // A stored record is not saved again by a child add.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, DeletesAskTheirOwnQuestionOrNoneAndNeedARow) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    const char* kTabela = "KORVA_VEN.PERMISSAO_ANALISE_CREDITO";
    GradeEscolha perguntando;
    perguntando.exclui.pergunta = "Você tem certeza que deseja excluir o registro?";
    perguntando.exclui.icone = ui::MessageIcon::Confirmation;
    GradeEscolha semPergunta;
    // An empty question means the delete asks nothing.
    semPergunta.exclui.pergunta.clear();
    // Two grids over the same dataset that differ only in the delete's question.
    ChildGrid comPergunta(*e.Q_AnaliseCredito, e, perguntando);
    ChildGrid direta(*e.Q_AnaliseCredito, e, semPergunta);
    const auto antes = contagem(kTabela, 1);
    // At least two rows are needed, so the question case and the direct delete each have a row to
    // act on.
    ASSERT_GT(antes, 1);

    // No answers the question, so Exclui throws Abort and the count stays the same.
    driver->answer(ModalResult::No);
    EXPECT_THROW(comPergunta.Exclui(), Abort);
    EXPECT_EQ(mensagem().text, "Você tem certeza que deseja excluir o registro?");
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Confirmation);
    EXPECT_EQ(contagem(kTabela, 1), antes);

    // The message count before the direct delete. It must not grow, because nothing is asked.
    const auto mensagens = driver->messages().size();
    direta.Exclui();
    EXPECT_EQ(driver->messages().size(), mensagens);
    EXPECT_EQ(contagem(kTabela, 1), antes - 1);

    // An empty list: nothing asked, nothing done.
    for (e.Q_AnaliseCredito->first(); !e.Q_AnaliseCredito->isEmpty();) direta.Exclui();
    // The loop deletes every row of company 1 without asking.
    EXPECT_EQ(contagem(kTabela, 1), 0);
    // On an empty grid, the questioning delete returns without asking and without throwing.
    comPergunta.Exclui();
    EXPECT_EQ(driver->messages().size(), mensagens);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, AFlagListSwitchesTheFlagOfTheChosenRowInsteadOfAddingOne) {
  // Reads the flag on the product row itself, which is where the add and the delete write.
  auto volume = [&](int produto) {
    return scalar("SELECT ASSUME_VOLUME_NOTA FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = " +
                  std::to_string(produto))
        .asInteger();
  };
  // Every product starts unflagged, so the list below starts empty and the lookup offers every
  // product.
  exec("UPDATE KORVA_VEN.PRODUTO SET ASSUME_VOLUME_NOTA = 0");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // Products are not per company.
    ChildDataset produtos(session->connection(),
                          {.name = "Q_VolumeProduto",
                           .sql = {"SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO",
                                   "  FROM KORVA_VEN.PRODUTO WHERE ASSUME_VOLUME_NOTA = 1"},
                           .companyParam = ""},
                          [] { return Value(); });
    // Opened with no flagged product, so the single row seen after the add comes from the add.
    produtos.reabre();
    GradeEscolha declaracao;
    declaracao.adiciona.sql = {
        "SELECT SEQUENCIAL_PRODUTO \"Produto\", CODIGO_PRODUTO \"Código\", DESCRICAO "
        "\"Descrição\"",
        "  FROM KORVA_VEN.PRODUTO WHERE ASSUME_VOLUME_NOTA = 0"};
    // With marca set, the add writes 1 into colunaMarca of the row in tabela whose colunaChave is
    // the picked key, instead of inserting a row. The delete sets it back to 0.
    declaracao.adiciona.marca = MarcaOutraTabela{.tabela = "KORVA_VEN.PRODUTO",
                                                 .colunaChave = "SEQUENCIAL_PRODUTO",
                                                 .colunaMarca = "ASSUME_VOLUME_NOTA"};
    declaracao.exclui.pergunta = "Deseja excluir o registro?";
    ChildGrid grade(produtos, e, declaracao);

    // Product 17 is picked by its key column.
    escolhe("Produto", Value(17));
    grade.Adiciona();
    EXPECT_EQ(volume(17), 1);
    // The list now holds only product 17, read again after its flag was set.
    ASSERT_EQ(produtos.recordCount(), 1);
    EXPECT_EQ(produtos.fieldByName("SEQUENCIAL_PRODUTO").value(), Value(17));

    // No answers the question, so Abort is thrown and the flag is still 1.
    driver->answer(ModalResult::No);
    EXPECT_THROW(grade.Exclui(), Abort);
    EXPECT_EQ(volume(17), 1);
    driver->answer(ModalResult::Yes);
    // Yes answers the question, so the flag is cleared and the row leaves the list.
    grade.Exclui();
    EXPECT_EQ(volume(17), 0);
    EXPECT_TRUE(produtos.isEmpty());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- in-place grids and pop-up entries

TEST_F(GradesTest, AnInPlaceRowOfANewRecordIsPostedOnEnterAfterTheRecordIsStored) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    novaEmpresa5(e);
    auto& grid = ui::create<ui::DBGrid>(&e, "gridTeste");
    // InPlaceGrid handles the grid's key and exit events. Garante lets it store the new record
    // before it posts a child row.
    InPlaceGrid emLinha(*e.Q_AnaliseCredito, grid, e.Garante());
    db::Dataset& analise = *e.Q_AnaliseCredito;
    // A child row is inserted while the record is still new and unsaved.
    analise.insert();
    analise.fieldByName("USUARIO").setValue(Value("RCOSTA"));
    analise.fieldByName("SOLICITAR_CREDITO").setValue(Value(1));
    analise.fieldByName("APROVAR_CREDITO").setValue(Value(0));
    // Return on the grid posts the pending row. The record of company 5 is stored before it, so
    // both counts become 1.
    ui::KeyCode tecla = ui::keys::Return;
    grid.onKeyDown(grid, tecla, ui::ShiftState::None);
    EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
    EXPECT_EQ(contagem("KORVA_VEN.PERMISSAO_ANALISE_CREDITO", 5), 1);
    EXPECT_EQ(analise.state(), db::DatasetState::Browse);

    // Leaving the grid posts a pending edit of a stored record.
    analise.edit();
    // An edit left pending, since no key posts it. Leaving the grid must post it.
    analise.fieldByName("APROVAR_CREDITO").setValue(Value(1));
    grid.onExit(grid);
    // The stored APROVAR_CREDITO is 1, so the exit posted the edit.
    EXPECT_EQ(scalar("SELECT APROVAR_CREDITO FROM KORVA_VEN.PERMISSAO_ANALISE_CREDITO "
                     "WHERE CODIGO_EMPRESA = 5"),
              Value(1));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, ALevelOfAnEditedRecordSavesTheRecordFirstAndBelongsToNoCompany) {
  // Counts every level, because the table has no company column.
  auto niveis = [&] {
    return scalar("SELECT COUNT(*) FROM KORVA_VEN.ALCADA_LIMITE_CREDITO").asInteger();
  };
  const auto antes = niveis();
  edita(2, [&](TF_ParametrosVendaDetalhe& e) {
    // The level table is not per company, so it has no company parameter and no company column.
    // New ids come from the declared sequence.
    ChildDataset alcadas(
        session->connection(),
        {.name = "Qr_Alcada_Limite_Credito",
         .sql = {"SELECT ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, VALOR_FINAL",
                 "  FROM korva_ven.alcada_limite_credito", " ORDER BY VALOR_INICIAL"},
         .companyParam = "",
         .updateTable = "korva_ven.alcada_limite_credito",
         .keys = {"ID_ALCADA_LIMITE_CREDITO"},
         .sequence = "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO",
         .companyColumn = ""},
        [] { return Value(); });
    alcadas.reabre();
    auto& grid = ui::create<ui::DBGrid>(&e, "Grid_Alcadas");
    // With Garante(true), the stored record is saved before the level is posted, as the
    // PERCENTUAL_LIMITE_TROCA check below shows.
    InPlaceGrid emLinha(alcadas, grid, e.Garante(true));
    // Typing 8 gives record 2 a pending change, which that save has to carry.
    ASSERT_TRUE(ui::input::type(*e.TabSheet2->DBEdit4, "8"));
    alcadas.insert();
    alcadas.fieldByName("VALOR_INICIAL").setValue(Value(900000.0));
    alcadas.fieldByName("VALOR_FINAL").setValue(Value(950000.0));
    // Tab posts the row in the same way Return did in the test above.
    ui::KeyCode tecla = ui::keys::Tab;
    grid.onKeyDown(grid, tecla, ui::ShiftState::None);
    EXPECT_EQ(niveis(), antes + 1);
    // The edited record was saved with its change, and stays in edit state.
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 2), Value(8));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    // The new level received its id from the sequence in the declaration.
    EXPECT_FALSE(alcadas.fieldByName("ID_ALCADA_LIMITE_CREDITO").isNull());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, ADetailDialogMadeForEachActionIsFreedAfterItAndDeletesWithoutAQuestion) {
  const auto antes = contagem("KORVA_VEN.PARAMETROS_OBS_CERTIFICADO", 1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // Counts the dialogs the factory makes.
    int feitos = 0;
    TF_ParametrosVendaDetalheCertificadoInspecao* vivo = nullptr;
    // The dialog is owned by the editor, so the component count shows whether each action freed
    // its dialog.
    const auto componentes = e.components().size();
    // The factory builds a new dialog for each action. feitos ending at 2 shows that the add and
    // the delete each made one.
    DetailDialogGrid grade(
        *e.Q_Certificado_Inspecao,
        [&]() -> std::unique_ptr<framework::TCF_DetailGridXE> {
          ++feitos;
          auto dialogo = std::make_unique<TF_ParametrosVendaDetalheCertificadoInspecao>(
              &e, *e.Q_Certificado_Inspecao);
          vivo = dialogo.get();
          return dialogo;
        },
        e.Garante(), Exclusao{.pergunta = ""});
    // The form shown is the dialog just made. The note is typed into it and B_Grava stores it.
    driver->inModal([&](ui::Form& f) {
      EXPECT_EQ(&f, vivo);
      ASSERT_TRUE(ui::input::type(*vivo->DBMemo1, "Nota por ação"));
      ASSERT_TRUE(ui::input::click(*vivo->B_Grava));
    });
    grade.Adiciona();
    EXPECT_EQ(contagem("KORVA_VEN.PARAMETROS_OBS_CERTIFICADO", 1), antes + 1);
    // The dialog made for the add is gone with it.
    EXPECT_EQ(e.components().size(), componentes);

    ASSERT_TRUE(e.Q_Certificado_Inspecao->locate("OBSERVACAO_GERAL", Value("Nota por ação")));
    const auto mensagens = driver->messages().size();
    // A delete with no question shows no message, as the unchanged count confirms.
    grade.Exclui();
    EXPECT_EQ(driver->messages().size(), mensagens);
    EXPECT_EQ(contagem("KORVA_VEN.PARAMETROS_OBS_CERTIFICADO", 1), antes);
    EXPECT_EQ(feitos, 2);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(GradesTest, APopupEntryActsOnlyWhileItsButtonIsEnabled) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    int vezes = 0;
    auto& botao = ui::create<ui::SpeedButton>(&e, "btnTeste");
    auto& entrada = ui::create<ui::MenuItem>(&e, "mnuTeste");
    // AtalhoDoBotao ties the menu entry to the button. The entry's click runs the action only
    // while the button is enabled.
    AtalhoDoBotao(entrada, botao, [&] { ++vezes; });
    entrada.onClick(entrada);
    botao.setEnabled(false);
    entrada.onClick(entrada);
    // The action ran once, because the second click came with the button disabled.
    EXPECT_EQ(vezes, 1);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

}  // namespace
}  // namespace korva::editor::testing
