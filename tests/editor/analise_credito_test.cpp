// The sub-tab "Análise Crédito" over the small demo: the switch and the approval panel, the
// credit users of the company, the approval levels (global) with their authorised users, the
// record stored through the editor's whole save before a level or user is posted, the copy of
// the rules, and what a user without update permission can do (nothing).
//
// The demo's levels are 0,00-10.000,00 (DEMO "A", CONSULTA "V"), 10.000,01-50.000,00 (DEMO,
// MSILVA) and 50.000,01-999.999,99 (DEMO); company 1 lists DEMO and MSILVA as credit users.

#include <algorithm>
#include <string>
#include <vector>

#include "editor/analise_credito.h"
#include "editor/tab_credito_cobranca.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Fixture for the credit-analysis sub-tab: helpers open the sub-tab inside an editor, count rows,
// store company flags, reset the levels and post a level through the grid as a user would.
class AnaliseCreditoI22Test : public EditorTest {
 protected:
  AnaliseCredito& analise(TF_ParametrosVendaDetalhe& e) {
    // The outer page first, then the inner one; EXPECT rather than ASSERT because the helper must
    // still return a reference.
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet9->pgCreditoCobranca, "Análise Crédito"));
    return *e.TabSheet9->analiseCredito;
  }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  int contagem(const std::string& sql) { return static_cast<int>(scalar(sql).asInteger()); }
  // Counts the levels of every company, since levels are global.
  int faixas() { return contagem("SELECT COUNT(*) FROM korva_ven.alcada_limite_credito"); }
  // Company 1 with the levels in use and the control on (both stored).
  void usaAlcadas(int empresa = 1) {
    // Stored before the editor opens, so the sub-tab starts with both options on.
    altera(empresa, "ALCADA_APROVAR_AVFINANCEIRA = 1, ATIVAR_CONTROLE_ANALI_CREDITO = 1");
  }
  // Only the level 100,00-200,00, without users.
  void umaFaixa() {
    // Users go first, then every level; the single level 900 (100-200) is the reference for the
    // overlap cases.
    exec("DELETE FROM korva_ven.alcada_limite_credito_usuario");
    exec("DELETE FROM korva_ven.alcada_limite_credito");
    exec(
        "INSERT INTO korva_ven.alcada_limite_credito (ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, "
        "VALOR_FINAL) VALUES (900, 100, 200)");
  }
  // Types a new level and posts it (Tab in the grid); false when the post was refused.
  bool novaFaixa(AnaliseCredito& a, const std::string& inicial, const std::string& final_) {
    EXPECT_TRUE(ui::input::key(*a.Grid_Alcadas, {ui::keys::Insert}));
    // Insert on the grid must open a new row before anything is typed.
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito->state(), db::DatasetState::Insert);
    // An empty argument leaves the field null, which provokes the required-value messages.
    if (!inicial.empty()) {
      EXPECT_TRUE(ui::input::type(*a.Grid_AlcadasVALOR_INICIAL, inicial));
    }
    if (!final_.empty()) {
      EXPECT_TRUE(ui::input::type(*a.Grid_AlcadasVALOR_FINAL, final_));
    }
    ui::input::key(*a.Grid_Alcadas, {ui::keys::Tab});
    // A refused post leaves the row in Insert, so Browse means it was posted.
    return a.Qr_Alcada_Limite_Credito->state() == db::DatasetState::Browse;
  }
  // A field of the record the editor itself saves.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  void sai(TF_ParametrosVendaDetalhe& e, bool pergunta) {
    // The answer is queued before the click that raises the exit question; No leaves without
    // saving.
    if (pergunta) driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
};

TEST_F(AnaliseCreditoI22Test, SwitchAndApprovalPanelFollowTheRecordAndTheClicks) {
  // Both options are off in the database, so the sub-tab opens with its controls disabled and the
  // levels unread.
  altera(1, "ALCADA_APROVAR_AVFINANCEIRA = 0, ATIVAR_CONTROLE_ANALI_CREDITO = 0");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    const std::vector<ui::Control*> nove = {a.btnAdicionaAnaliseCredito,
                                            a.btnExcluiAnaliseCredito,
                                            a.gridAnaliseCredito,
                                            a.RG_AlcadaParaAprovacao,
                                            a.RG_DesbloqueioManualInativos,
                                            a.RG_DesbloqueioManualInadimplentes,
                                            a.Grid_Alcadas,
                                            a.Grid_UsuarioAutorizados,
                                            a.SpB_CopiarRegrasAnaliseCredito};
    for (ui::Control* c : nove) EXPECT_FALSE(c->enabled()) << c->name();
    // Levels not used: no panel, no levels read, the approve column shown.
    EXPECT_FALSE(a.Pn_AlcadaParaAprovacao->visible());
    EXPECT_TRUE(a.colAprovarCredito->visible());
    EXPECT_FALSE(a.Qr_Alcada_Limite_Credito->active());

    // Turning the control on enables all nine controls at once.
    ASSERT_TRUE(ui::input::click(*a.chkAtivarControleAnaliseCredito));
    for (ui::Control* c : nove) EXPECT_TRUE(c->enabled()) << c->name();
    ASSERT_TRUE(ui::input::choose(*a.RG_AlcadaParaAprovacao, "Utiliza"));
    EXPECT_TRUE(a.Pn_AlcadaParaAprovacao->visible());
    EXPECT_FALSE(a.colAprovarCredito->visible());
    ASSERT_TRUE(a.Qr_Alcada_Limite_Credito->active());
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito->recordCount(), 3);
    // The first level's users, then the second's after moving there.
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito_Usuario->recordCount(), 2);
    ASSERT_TRUE(ui::input::row(*a.Grid_Alcadas, 1));  // rows count from 0
    // The second level also has two users (DEMO, MSILVA), so only the locate shows that the user
    // list followed the move.
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito_Usuario->recordCount(), 2);
    EXPECT_TRUE(a.Qr_Alcada_Limite_Credito_Usuario->locate("USUARIO", Value("MSILVA")));
    ASSERT_TRUE(ui::input::choose(*a.RG_AlcadaParaAprovacao, "Não Utiliza"));
    EXPECT_FALSE(a.Pn_AlcadaParaAprovacao->visible());
    EXPECT_FALSE(a.Qr_Alcada_Limite_Credito->active());
    ASSERT_TRUE(ui::input::click(*a.chkAtivarControleAnaliseCredito));
    for (ui::Control* c : nove) EXPECT_FALSE(c->enabled()) << c->name();
    sai(e, false);  // every value is back as stored
  });
}

TEST_F(AnaliseCreditoI22Test, LevelChecksRefuseEmptyInvertedAndOverlappingRanges) {
  usaAlcadas();
  umaFaixa();
  struct Caso {
    std::string inicial, final_, mensagem;
  };
  // One constant text serves every overlapping case.
  const std::string sobreposta = AnaliseCredito::kFaixaSobreposta;
  const std::vector<Caso> recusados = {
      {"", "300", AnaliseCredito::kValorInicialObrigatorio},
      {"300", "", AnaliseCredito::kValorFinalObrigatorio},
      {"300", "250",
       "Atenção! O Valor Final [ 250,00 ] não pode ser Menor que Valor Inicial [ 300,00 ]."},
      {"150", "300", sobreposta},  // starts inside
      {"200", "300", sobreposta},  // bounds are inclusive
      {"50", "100", sobreposta},   // ends on the initial value
      {"50", "300", sobreposta},   // holds the whole level
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    for (const Caso& c : recusados) {
      SCOPED_TRACE(c.inicial + "-" + c.final_);
      // An OK is queued for the warning that each refused post raises.
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(novaFaixa(a, c.inicial, c.final_));
      EXPECT_EQ(mensagem().text, c.mensagem);
      EXPECT_EQ(mensagem().icon, ui::MessageIcon::Warning);
      // Still only level 900: nothing refused reaches the table.
      EXPECT_EQ(faixas(), 1);
      // Leaves Insert so the next case starts from a new row.
      a.Qr_Alcada_Limite_Credito->cancel();
    }
    // Typed with a decimal comma; 200,01 is just above level 900's final 200, so it passes.
    EXPECT_TRUE(novaFaixa(a, "200,01", "300"));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM korva_ven.alcada_limite_credito "
                       "WHERE VALOR_INICIAL = 200.01 AND VALOR_FINAL = 300"),
              1);
    // A level changed onto itself is no overlap.
    ASSERT_TRUE(a.Qr_Alcada_Limite_Credito->locate("ID_ALCADA_LIMITE_CREDITO", Value(900)));
    ASSERT_TRUE(ui::input::type(*a.Grid_AlcadasVALOR_FINAL, "199"));
    ui::input::key(*a.Grid_Alcadas, {ui::keys::Tab});
    // Stored with the new final, so the post was not refused.
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM korva_ven.alcada_limite_credito "
                       "WHERE ID_ALCADA_LIMITE_CREDITO = 900 AND VALOR_FINAL = 199"),
              1);
    sai(e, false);
  });
}

TEST_F(AnaliseCreditoI22Test, LevelWithUsersIsNotDeletedAnEmptyOneIs) {
  usaAlcadas();
  // A fourth level without users, above every demo level.
  exec(
      "INSERT INTO korva_ven.alcada_limite_credito (ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, "
      "VALOR_FINAL) VALUES (900, 1000000, 2000000)");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    ASSERT_TRUE(ui::input::row(*a.Grid_Alcadas, 0));
    driver->answer(ModalResult::OK);
    // Row 0 is the first demo level, which has users: the delete is refused and the key reports
    // false.
    EXPECT_FALSE(ui::input::key(*a.Grid_Alcadas, {ui::keys::Delete, ui::ShiftState::Ctrl}));
    EXPECT_EQ(mensagem().text, AnaliseCredito::kFaixaComUsuarios);
    EXPECT_EQ(faixas(), 4);

    ASSERT_TRUE(ui::input::row(*a.Grid_Alcadas, 3));
    // Row 3 must be the new level, or the following deletes would hit a demo level.
    ASSERT_EQ(a.Qr_Alcada_Limite_Credito->fieldByName("ID_ALCADA_LIMITE_CREDITO").value(),
              Value(900));
    // No to the question keeps the level.
    driver->answer(ModalResult::No);
    ui::input::key(*a.Grid_Alcadas, {ui::keys::Delete, ui::ShiftState::Ctrl});
    EXPECT_EQ(mensagem().text, AnaliseCredito::kPerguntaExcluir);
    EXPECT_EQ(faixas(), 4);
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::key(*a.Grid_Alcadas, {ui::keys::Delete, ui::ShiftState::Ctrl}));
    EXPECT_EQ(faixas(), 3);
    // The grid's dataset drops the row too, not only the table.
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito->recordCount(), 3);
    sai(e, false);
  });
}

TEST_F(AnaliseCreditoI22Test, AuthorisedUsersAreStoredAsTheAccountIsSpeltAndCheckedPerLevel) {
  usaAlcadas();
  // USUARIO:OPERACAO pairs of one level, sorted by user and joined with commas.
  auto usuariosDaFaixa = [&](int faixa) {
    return scalar(
               "SELECT GROUP_CONCAT(USUARIO || ':' || OPERACAO, ',') FROM (SELECT USUARIO, "
               "OPERACAO FROM korva_ven.alcada_limite_credito_usuario WHERE "
               "ID_ALCADA_LIMITE_CREDITO = " +
               std::to_string(faixa) + " ORDER BY USUARIO)")
        .asText();
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    ChildDataset& usuarios = *a.Qr_Alcada_Limite_Credito_Usuario;
    // The third level has DEMO only.
    ASSERT_TRUE(ui::input::row(*a.Grid_Alcadas, 2));
    // The level's key is read from the grid, not assumed.
    const int faixa = static_cast<int>(
        a.Qr_Alcada_Limite_Credito->fieldByName("ID_ALCADA_LIMITE_CREDITO").asInteger());
    ASSERT_EQ(usuariosDaFaixa(faixa), "DEMO:A");

    struct Caso {
      std::string digitado, mensagem;
    };
    const std::vector<Caso> recusados = {
        {"Demo", "Usuário Demo já cadastrado para a faixa 50.000,01 a 999.999,99!"},
        {"ninguem", AnaliseCredito::kUsuarioNaoCadastrado},
        // An account without an employee is no user of the ERP.
        {"system", AnaliseCredito::kUsuarioNaoCadastrado},
    };
    // SYSTEM now has an account but no employee, which the third case needs.
    exec(
        "INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, DEFAULT_TABLESPACE, CREATED) "
        "VALUES ('SYSTEM', 903, 'OPEN', 'SYSTEM', SYSDATE)");
    for (const Caso& c : recusados) {
      SCOPED_TRACE(c.digitado);
      // A fresh row for each case, cancelled after the refusal.
      usuarios.insert();
      driver->answer(ModalResult::OK);
      // Typing returns false when the value is refused; "Demo" matches DEMO regardless of case and
      // the message names that level's range.
      EXPECT_FALSE(ui::input::type(*a.Grid_UsuarioAutorizadosUSUARIO, c.digitado));
      EXPECT_EQ(mensagem().text, c.mensagem);
      EXPECT_EQ(a.ValidaUsuarioAlcada, "S");
      usuarios.cancel();
    }
    // Typed in lower case, stored as the account is spelt; the locked employee account counts.
    usuarios.insert();
    ASSERT_TRUE(ui::input::type(*a.Grid_UsuarioAutorizadosUSUARIO, "consulta"));
    // Back in Browse: the row was posted when the typing ended.
    EXPECT_EQ(usuarios.state(), db::DatasetState::Browse);
    usuarios.insert();
    ASSERT_TRUE(ui::input::type(*a.Grid_UsuarioAutorizadosUSUARIO, "msilva"));
    // Stored in upper case, with operation A when none is chosen.
    EXPECT_EQ(usuariosDaFaixa(faixa), "CONSULTA:A,DEMO:A,MSILVA:A");
    // However the row is posted: an operation changed on a row whose name was set directly.
    ASSERT_TRUE(usuarios.locate("USUARIO", Value("MSILVA")));
    usuarios.edit();
    // Set through the field in lower case, bypassing the grid; choosing Visto then posts the row,
    // stored as V.
    usuarios.fieldByName("USUARIO").setValue(Value("rcosta"));
    ASSERT_TRUE(ui::input::choose(*a.Grid_UsuarioAutorizadosOPERACAO, "Visto"));
    EXPECT_EQ(usuariosDaFaixa(faixa), "CONSULTA:A,DEMO:A,RCOSTA:V");

    // Picked from the employees with an account not yet in the level.
    driver->inModal([&](ui::Form&) {
      std::vector<std::string> nomes;
      db::Dataset& q = *pesquisa().Query1;
      for (q.first(); !q.eof(); q.next()) nomes.push_back(q.fieldByName("Usuário").asText());
      // Sorted so the comparison does not depend on the search's order.
      std::sort(nomes.begin(), nomes.end());
      // MSILVA is offered again because its row now reads RCOSTA; CONSULTA, DEMO and RCOSTA are
      // already in the level.
      EXPECT_EQ(nomes, (std::vector<std::string>{"APEREIRA", "JSOUZA", "MSILVA"}));
      ASSERT_TRUE(q.locate("Usuário", Value("JSOUZA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::key(*a.Grid_UsuarioAutorizados, {ui::keys::Insert}));
    EXPECT_EQ(usuariosDaFaixa(faixa), "CONSULTA:A,DEMO:A,JSOUZA:A,RCOSTA:V");

    // Deleted on Sim only.
    ASSERT_TRUE(usuarios.locate("USUARIO", Value("JSOUZA")));
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(
        ui::input::key(*a.Grid_UsuarioAutorizados, {ui::keys::Delete, ui::ShiftState::Ctrl}));
    EXPECT_EQ(usuariosDaFaixa(faixa), "CONSULTA:A,DEMO:A,RCOSTA:V");
    sai(e, false);
  });
}

TEST_F(AnaliseCreditoI22Test, PostsWhileEditingStoreTheRecordThroughTheWholeSaveOrNothing) {
  usaAlcadas();
  // The level count beforehand, to show whether the post stored one.
  const int antes = faixas();
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    // The largest accumulation without an hour: the save button refuses the record.
    ASSERT_TRUE(e.TabSheet9->chkAtivarAcumulo->checked());
    const std::string hora = e.TabSheet9->edtHrExec->text();
    // With accumulation on and no hour, the editor's save refuses the record.
    e.TabSheet9->edtHrExec->setText("");
    // A record change that must reach the database only together with the level.
    campo("MOTIVO_AUTO_BLOQUEIO").setValue(Value("Motivo alterado"));
    driver->answer(ModalResult::OK);
    // Posting the level runs the whole save first, which refuses, so the level is refused too.
    EXPECT_FALSE(novaFaixa(a, "1000000", "2000000"));
    EXPECT_EQ(mensagem().text, "informe uma hora");
    EXPECT_EQ(faixas(), antes);
    EXPECT_NE(armazenado("MOTIVO_AUTO_BLOQUEIO", 1), Value("Motivo alterado"));
    // Still in Insert, so the typed level survives for a second try.
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito->state(), db::DatasetState::Insert);

    // With the hour back, the post stores the record first and the editor stays in edit.
    e.TabSheet9->edtHrExec->setText(hora);
    // Tab posts the same row again.
    ui::input::key(*a.Grid_Alcadas, {ui::keys::Tab});
    EXPECT_EQ(faixas(), antes + 1);
    EXPECT_EQ(armazenado("MOTIVO_AUTO_BLOQUEIO", 1), Value("Motivo alterado"));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    sai(e, false);
  });
}

TEST_F(AnaliseCreditoI22Test, CopyOfRulesAsksFirstAndNaoChangesNothing) {
  usaAlcadas();
  // Credit-user rows of one company.
  auto usuariosEmpresa = [&](int empresa) {
    return contagem(
        "SELECT COUNT(*) FROM korva_ven.permissao_analise_credito WHERE "
        "CODIGO_EMPRESA = " +
        std::to_string(empresa));
  };
  // Company 2 starts without credit users, so any row there comes from the copy.
  ASSERT_EQ(usuariosEmpresa(2), 0);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    // A choice not yet saved, value 2 when stored.
    ASSERT_TRUE(ui::input::choose(*a.RG_DesbloqueioManualInativos, "Necessita Aprovação"));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*a.SpB_CopiarRegrasAnaliseCredito));
    EXPECT_EQ(mensagem().text, AnaliseCredito::kPerguntaCopiar);
    // Neither the record nor the branches.
    EXPECT_NE(armazenado("APROVAR_DESBLOQUEIO_INATIVOS", 1), Value(2));
    EXPECT_EQ(usuariosEmpresa(2), 0);

    // Yes to the question, then OK to the done message.
    driver->answer(ModalResult::Yes);
    driver->answer(ModalResult::OK);
    ASSERT_TRUE(ui::input::click(*a.SpB_CopiarRegrasAnaliseCredito));
    EXPECT_EQ(mensagem().text, AnaliseCredito::kCopiaRealizada);
    // The copy stores the record first, so the unsaved choice is now stored.
    EXPECT_EQ(armazenado("APROVAR_DESBLOQUEIO_INATIVOS", 1), Value(2));
    // Companies 2 and 3 each get company 1's two users, DEMO and MSILVA, and the same choice.
    EXPECT_EQ(usuariosEmpresa(2), 2);
    EXPECT_EQ(usuariosEmpresa(3), 2);
    EXPECT_EQ(armazenado("APROVAR_DESBLOQUEIO_INATIVOS", 3), Value(2));
    sai(e, false);
  });
}

TEST_F(AnaliseCreditoI22Test, CreditUsersAddedDeletedAndTheRecordStillSavedAfterAFailedDelete) {
  usaAlcadas();
  // USUARIO followed by the request and approve flags, sorted by user: DEMO:11 has both, MSILVA:10
  // only requests.
  auto usuariosEmpresa = [&] {
    return scalar(
               "SELECT GROUP_CONCAT(USUARIO || ':' || SOLICITAR_CREDITO || APROVAR_CREDITO, "
               "',') FROM (SELECT * FROM korva_ven.permissao_analise_credito WHERE "
               "CODIGO_EMPRESA = 1 ORDER BY USUARIO)")
        .asText();
  };
  ASSERT_EQ(usuariosEmpresa(), "DEMO:11,MSILVA:10");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    ChildDataset& permissoes = *e.Q_AnaliseCredito;
    // The search lists employees who are not yet credit users of company 1.
    driver->inModal([&](ui::Form&) {
      std::vector<std::string> nomes;
      db::Dataset& q = *pesquisa().Query1;
      for (q.first(); !q.eof(); q.next()) nomes.push_back(q.fieldByName("Usuário").asText());
      std::sort(nomes.begin(), nomes.end());
      EXPECT_EQ(nomes, (std::vector<std::string>{"APEREIRA", "CONSULTA", "JSOUZA", "RCOSTA"}));
      ASSERT_TRUE(q.locate("Usuário", Value("RCOSTA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(*a.btnAdicionaAnaliseCredito));
    // Added with both flags 0.
    EXPECT_EQ(usuariosEmpresa(), "DEMO:11,MSILVA:10,RCOSTA:00");

    // Removed meanwhile by another workstation: the delete fails and the row comes back.
    exec("DELETE FROM korva_ven.permissao_analise_credito WHERE USUARIO = 'RCOSTA'");
    ASSERT_TRUE(permissoes.locate("USUARIO", Value("RCOSTA")));
    driver->answer(ModalResult::Yes);
    driver->answer(ModalResult::OK);  // the database's error
    EXPECT_FALSE(ui::input::click(*a.btnExcluiAnaliseCredito));
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Error);
    // The editor still works on the same main table after the failed delete.
    EXPECT_EQ(e.MainTable, lista->MainTable.get());
    // The record is what the save stores, not the credit users.
    campo("MOTIVO_AUTO_BLOQUEIO").setValue(Value("Outro motivo"));
    // Only the record is saved: the RCOSTA row still in the dataset is not written back.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("MOTIVO_AUTO_BLOQUEIO", 1), Value("Outro motivo"));
  // RCOSTA stays gone, showing that the save wrote no credit users.
  EXPECT_EQ(usuariosEmpresa(), "DEMO:11,MSILVA:10");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    // In a second editor, an existing credit user is deleted on Yes.
    ASSERT_TRUE(e.Q_AnaliseCredito->locate("USUARIO", Value("MSILVA")));
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*a.btnExcluiAnaliseCredito));
    EXPECT_EQ(usuariosEmpresa(), "DEMO:11");
    EXPECT_EQ(e.MainTable, lista->MainTable.get());
    sai(e, false);
  });
}

// gtest constructs the fixture before calling SetUp, so usuario is set before any SetUp the
// fixture has.
class AnaliseCreditoConsultaI22Test : public AnaliseCreditoI22Test {
 protected:
  AnaliseCreditoConsultaI22Test() { usuario = "consulta"; }
};

TEST_F(AnaliseCreditoConsultaI22Test, UserWithoutUpdatePermissionWritesNothing) {
  usaAlcadas();
  // Counts taken before the editor opens, to show that nothing is written.
  const int antes = faixas();
  const int usuarios = contagem("SELECT COUNT(*) FROM korva_ven.alcada_limite_credito_usuario");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    AnaliseCredito& a = analise(e);
    for (ui::Control* c :
         std::vector<ui::Control*>{a.btnAdicionaAnaliseCredito, a.btnExcluiAnaliseCredito,
                                   a.SpB_CopiarRegrasAnaliseCredito}) {
      EXPECT_FALSE(c->enabled()) << c->name();
    }
    // The menus and the actions behind them stop silently.
    ui::input::key(*a.Grid_Alcadas, {ui::keys::Insert});
    EXPECT_EQ(a.Qr_Alcada_Limite_Credito->state(), db::DatasetState::Browse);
    // Called directly, the actions throw Abort rather than showing a message.
    EXPECT_THROW(a.AdicionaFaixa(), Abort);
    EXPECT_THROW(a.EscolheUsuario(), Abort);
    EXPECT_THROW(a.SpB_CopiarRegrasAnaliseCreditoClick(), Abort);
    EXPECT_EQ(faixas(), antes);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM korva_ven.alcada_limite_credito_usuario"), usuarios);
    sai(e, false);
  });
}

// Checks the demo accounts that the tests above rely on: only CONSULTA and DEMO are open.
TEST(DemoFuncionariosI22Test, OtherEmployeesHaveLockedAccountsThatCannotConnect) {
  korva::testing::DemoSession demo;
  db::Query q(demo.connection());
  // The ordered subquery fixes the concatenation order.
  q.setSql(
      "SELECT GROUP_CONCAT(USERNAME || ':' || ACCOUNT_STATUS, ',') FROM (SELECT USERNAME, "
      "ACCOUNT_STATUS FROM DBA_USERS ORDER BY USERNAME)");
  q.open();
  EXPECT_EQ(q.field(0).asText(),
            "APEREIRA:LOCKED,CONSULTA:OPEN,DEMO:OPEN,JSOUZA:LOCKED,MSILVA:LOCKED,RCOSTA:LOCKED");
  q.close();
  // A locked account is refused when it connects.
  EXPECT_ANY_THROW(korva::testing::DemoSession("msilva", "msilva"));
}

}  // namespace
}  // namespace korva::editor::testing
