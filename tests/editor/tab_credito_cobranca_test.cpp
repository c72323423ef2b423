// The credit and collection tab over the small demo: the sub-tabs, the blocking and unblocking
// switch rules, the client-situation codes, the six hour fields, the reminder's auto text and
// what the save stores from them. Company 1 has every process on; company 3 only the
// unblocking.

#include <string>
#include <vector>

#include "editor/tab_credito_cobranca.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Fixture for the credit and collection tab: it opens a sub-tab, reads fields from the list's main
// table and leaves the editor, answering the leave question when the test says one will come.
class TabCreditoCobrancaBloqueioTest : public EditorTest {
 protected:
  // Selects the top tab and then the named sub-tab. A caption that is not found fails softly
  // through EXPECT, and the frame is still returned, so later clicks in the same test still run
  // against its controls.
  TabCreditoCobranca& aba(TF_ParametrosVendaDetalhe& e, const char* subAba) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Crédito e Cobrança"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet9->pgCreditoCobranca, subAba));
    return *e.TabSheet9;
  }
  // Reads through the list's main table, which the editor edits, so values typed in the editor can
  // be checked here before any save.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  // Pass true only after the record was changed: a No answer is then queued for the leave
  // question, so nothing is stored. Pass false when the test only looked.
  void sai(TF_ParametrosVendaDetalhe& e, bool pergunta) {
    if (pergunta) driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Clicks `box` until it shows `marcado`.
  static void marca(ui::CheckBox& box, bool marcado) {
    // Clicks only when the shown state differs, so asking for the state already shown does
    // nothing. The assert below catches a click that did not change the box.
    if (box.checked() != marcado) {
      ASSERT_TRUE(ui::input::click(box));
    }
    ASSERT_EQ(box.checked(), marcado);
  }
};

// Caption of the blocking sub-tab, which most tests below open through aba.
constexpr const char* kBloqueio = "Bloqueio / Desbloqueio Cliente";

TEST_F(TabCreditoCobrancaBloqueioTest, FiveSubTabsInOrderAndTheFirstSelectedOnShow) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = *e.TabSheet9;
    // Checked before aba is called, so it reads the sub-tab that the show itself selected.
    EXPECT_EQ(t.pgCreditoCobranca->activePage(), t.TabSheet29);
    const std::vector<std::pair<std::string, std::string>> esperadas = {
        {"TabSheet29", "Bloqueio / Desbloqueio Cliente"},
        {"tbsMaiorAcumulo", "Maior Acúmulo (CISP) / Maior Exposição Cliente"},
        {"tbsAnaliseCredito", "Análise Crédito"},
        {"TabSheet30", "Acompanhamento de Cobrança"},
        {"TabSheet31", "Lembrete Vencimento"}};
    // pages() is compared by index against the expected pairs, so both the tab order and each name
    // and caption are checked.
    const std::vector<ui::TabSheet*> paginas = t.pgCreditoCobranca->pages();
    ASSERT_EQ(paginas.size(), esperadas.size());
    for (std::size_t i = 0; i < paginas.size(); ++i) {
      EXPECT_EQ(paginas[i]->name(), esperadas[i].first);
      EXPECT_EQ(paginas[i]->caption(), esperadas[i].second);
    }
    // Another sub-tab chosen is forgotten by the next show.
    aba(e, "Lembrete Vencimento");
    // Switching sub-tab changes no data, so no leave question is expected.
    sai(e, false);
  });
  // Second opening of the same company: the sub-tab chosen above must not carry over into this
  // show.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_EQ(e.TabSheet9->pgCreditoCobranca->activePage(), e.TabSheet9->TabSheet29);
    sai(e, false);
  });
}

TEST_F(TabCreditoCobrancaBloqueioTest, SwitchRules) {
  // Each switch ticked and then unticked: what is enabled, what disabled.
  struct Regra {
    ui::CheckBox* caixa;
    // Three lists per switch: controls enabled while it is ticked, controls still disabled while
    // it is ticked, and controls disabled once it is unticked.
    std::vector<ui::Control*> ligadoHabilita, ligadoDesabilita, desligadoDesabilita;
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, kBloqueio);
    // Each situation code field has an edit and a search button; they are named here to keep the
    // table below readable.
    ui::Control* dbEdit3 = &t.situacaoInadimplencia->edit;
    ui::Control* bSituacao = &t.situacaoInadimplencia->button;
    ui::Control* dbEdit56 = &t.situacaoInatividade->edit;
    ui::Control* btnInativo = &t.situacaoInatividade->button;
    ui::Control* dbEdit8 = &t.situacaoDesbloqueio->edit;
    ui::Control* speedButton2 = &t.situacaoDesbloqueio->button;
    // The situation edit and button sit in the "still disabled" list of each main switch: ticking
    // the main switch leaves them off, and only their own Alterar box turns them on.
    const std::vector<Regra> regras = {
        {t.chkAtivarControlePontualidade,
         {&t.horaPontualidade->edit},
         {},
         {&t.horaPontualidade->edit}},
        {t.chkAtivarBloqueioPorInadimplencia,
         {t.dbChkBloqueioEmRede, t.DBEdit103, t.DBEdit101, &t.horaInadimplencia->edit,
          t.chkAlterarSituacaoInadimplencia, t.chkExecutaBloqueioDiasUteis,
          t.edtRotinaInadimplencia},
         {dbEdit3, bSituacao},
         {t.dbChkBloqueioEmRede, t.chkAlterarSituacaoInadimplencia, t.chkExecutaBloqueioDiasUteis,
          t.DBEdit103, t.DBEdit101, &t.horaInadimplencia->edit, t.edtRotinaInadimplencia}},
        {t.chkAlterarSituacaoInadimplencia, {dbEdit3, bSituacao}, {}, {dbEdit3, bSituacao}},
        {t.chkAtivarBloqueioInatividade,
         {t.chkAlterarSituacaoInatividade, &t.horaInatividade->edit, t.edtUltimaCompraRealizada,
          t.edtQtdDiasDesbloqueado},
         {dbEdit56, btnInativo},
         {t.chkAlterarSituacaoInatividade, &t.horaInatividade->edit, t.edtUltimaCompraRealizada,
          t.edtQtdDiasDesbloqueado, dbEdit56, btnInativo}},
        {t.chkAlterarSituacaoInatividade, {dbEdit56, btnInativo}, {}, {dbEdit56, btnInativo}},
        {t.chkDesbloqueioPorInadimplencia,
         {t.DBCheckBox10, t.DBEdit7, t.chkAlterarSituacaoDesbloqueio},
         {dbEdit8, speedButton2},
         {t.DBCheckBox10, t.DBEdit7, t.chkAlterarSituacaoDesbloqueio, dbEdit8, speedButton2}},
        {t.chkAlterarSituacaoDesbloqueio, {dbEdit8, speedButton2}, {}, {dbEdit8, speedButton2}},
        {t.chkJob,
         {&t.horaLembrete->edit, &t.autoTextoLembrete->edit, &t.autoTextoLembrete->button},
         {},
         {&t.horaLembrete->edit, &t.autoTextoLembrete->edit, &t.autoTextoLembrete->button}},
        {t.chkAtivarAcumuloMEC,
         {t.btn_EmpresasMEC, t.btn_ReprocessarMEC, &t.horaMaiorExposicao->edit},
         {},
         {t.btn_EmpresasMEC, t.btn_ReprocessarMEC, &t.horaMaiorExposicao->edit}},
    };
    // All rows run in table order on one open record, so boxes ticked by an earlier row stay
    // ticked for later rows.
    for (const Regra& r : regras) {
      SCOPED_TRACE(r.caixa->name());
      // A box that depends on another switch is clicked while that one is on.
      for (ui::CheckBox* pai : {t.chkAtivarBloqueioPorInadimplencia, t.chkAtivarBloqueioInatividade,
                                t.chkDesbloqueioPorInadimplencia}) {
        // A row for one of the three main switches skips itself here, so its own state comes only
        // from the marca calls below.
        if (r.caixa != pai) marca(*pai, true);
      }
      // Opens the sub-tab that holds the box, so the click lands on a visible control.
      if (r.caixa->parent() == t.tbsMaiorAcumulo || r.caixa == t.chkAtivarAcumuloMEC) {
        aba(e, "Maior Acúmulo (CISP) / Maior Exposição Cliente");
      } else if (r.caixa == t.chkJob) {
        aba(e, "Lembrete Vencimento");
      } else {
        aba(e, kBloqueio);
      }
      // Unticking before ticking makes the on state come from a real click, even for a box that
      // was already ticked on show.
      marca(*r.caixa, false);
      marca(*r.caixa, true);
      for (ui::Control* c : r.ligadoHabilita) {
        EXPECT_TRUE(c->enabled()) << c->name();
        // Only edits are checked for colour: Window while enabled and ButtonFace once disabled.
        // Other control kinds are checked for enabled alone.
        if (dynamic_cast<ui::Edit*>(c)) {
          EXPECT_EQ(c->color(), ui::Color::Window) << c->name();
        }
      }
      for (ui::Control* c : r.ligadoDesabilita) EXPECT_FALSE(c->enabled()) << c->name();
      marca(*r.caixa, false);
      for (ui::Control* c : r.desligadoDesabilita) {
        EXPECT_FALSE(c->enabled()) << c->name();
        if (dynamic_cast<ui::Edit*>(c)) {
          EXPECT_EQ(c->color(), ui::Color::ButtonFace) << c->name();
        }
      }
    }
    // The ticking above changed the record, so the leave question is expected and declined.
    sai(e, true);
  });
}

TEST_F(TabCreditoCobrancaBloqueioTest, OverdueTitlesCheckFollowsTheUnblockingNetworkBoxOnly) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, kBloqueio);
    // Kept as a plain control, because only its visibility is checked.
    ui::Control& validar = *t.DBChkValidarExistenciaTitulosVencidos;
    marca(*t.chkAtivarBloqueioPorInadimplencia, true);
    marca(*t.chkDesbloqueioPorInadimplencia, true);
    // Company 1 unblocks in the network: shown on show.
    EXPECT_TRUE(validar.visible());
    struct Caso {
      ui::CheckBox* clicada;
      bool desbloqueioRede;
    };
    // Trace: DBCheckBox10 starts ticked for company 1. Clicking it unticks and hides the check.
    // Two clicks on the blocking network box leave both unchanged. Clicking DBCheckBox10 ticks and
    // shows it, and a last network click keeps it shown.
    for (const Caso& c : {Caso{t.DBCheckBox10, false}, Caso{t.dbChkBloqueioEmRede, false},
                          Caso{t.dbChkBloqueioEmRede, false}, Caso{t.DBCheckBox10, true},
                          Caso{t.dbChkBloqueioEmRede, true}}) {
      SCOPED_TRACE(c.clicada->name());
      ASSERT_TRUE(ui::input::click(*c.clicada));
      EXPECT_EQ(t.DBCheckBox10->checked(), c.desbloqueioRede);
      EXPECT_EQ(validar.visible(), c.desbloqueioRede);
    }
    sai(e, true);
  });
  // Company 3 does not: hidden on show.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_FALSE(e.TabSheet9->DBChkValidarExistenciaTitulosVencidos->visible());
    sai(e, false);
  });
}

TEST_F(TabCreditoCobrancaBloqueioTest, TheDefaultRoutineIsWrittenByTheUserNeverByTheShow) {
  // Company 3's stored routine is made null, so the show meets an empty routine column.
  altera(3, "ROTINA_BLOQUEIO_INADIMPLENCIA = NULL");
  // Opened and closed: nothing changed, no question.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(campo("ROTINA_BLOQUEIO_INADIMPLENCIA").isNull());
    EXPECT_EQ(e.TabSheet9->edtRotinaInadimplencia->text(), "");
    sai(e, false);
  });
  // Read from storage after the editor closed: still null, so the show wrote nothing.
  EXPECT_TRUE(armazenado("ROTINA_BLOQUEIO_INADIMPLENCIA", 3).isNull());

  // Unticking fills it as well; a routine already there is kept.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, kBloqueio);
    // Cleared before unticking, so a routine found afterwards can only have been written by the
    // untick.
    campo("ROTINA_BLOQUEIO_INADIMPLENCIA").clear();
    marca(*t.chkAtivarBloqueioPorInadimplencia, false);
    EXPECT_EQ(campo("ROTINA_BLOQUEIO_INADIMPLENCIA").asText(), TabCreditoCobranca::kRotinaPadrao);
    // A routine other than the default is set before ticking, to check that the tick keeps an
    // existing value rather than overwriting it.
    campo("ROTINA_BLOQUEIO_INADIMPLENCIA").setValue(Value("KORVA_FIN.OUTRA"));
    marca(*t.chkAtivarBloqueioPorInadimplencia, true);
    EXPECT_EQ(campo("ROTINA_BLOQUEIO_INADIMPLENCIA").asText(), "KORVA_FIN.OUTRA");
    // Entering the emptied edit fills it.
    campo("ROTINA_BLOQUEIO_INADIMPLENCIA").clear();
    // Focus alone, with the column null, fills the default, and the edit's text shows it.
    ASSERT_TRUE(ui::input::focus(*t.edtRotinaInadimplencia));
    EXPECT_EQ(t.edtRotinaInadimplencia->text(), TabCreditoCobranca::kRotinaPadrao);
    // The save asks nothing, so no answer is queued. The stored value checked below is the one
    // written by the focus.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("ROTINA_BLOQUEIO_INADIMPLENCIA", 1),
            Value(TabCreditoCobranca::kRotinaPadrao));
}

TEST_F(TabCreditoCobrancaBloqueioTest, SixHourFieldsCompleteTheTextAndWriteTheirOwnHour) {
  struct Hora {
    const char* subAba;
    const char* edit;
    const char* texto;
    const char* hora;
  };
  const char* kMaior = "Maior Acúmulo (CISP) / Maior Exposição Cliente";
  // Per row: the sub-tab that holds the edit, the edit's component name, the column holding the
  // HH:MM text, and the column holding the hour as a fraction of a day.
  const std::vector<Hora> horas = {
      {kBloqueio, "edtHoraPontualidade", "DESC_HR_EXECUCAO_PONTUALIDADE",
       "HR_EXECUCAO_JOB_PONTUALIDADE"},
      {kBloqueio, "edtHoraInadimplencia", "DESC_HR_EXECUCAO_INADIMPLE",
       "HORA_BLOQUEIO_INADIMPLENCIA"},
      {kBloqueio, "edtHoraInatividade", "DESC_HR_EXECUCAO_INATIVIDADE",
       "HORA_BLOQUEIO_INATIVIDADE"},
      {"Lembrete Vencimento", "edtHoraLembreteTitulo", "DESC_HORA_NOTIF_LEMBRETE_TIT",
       "HORA_NOTIFICACAO_LEMBRETE_TIT"},
      {kMaior, "edtHrExec", "DESC_HR_EXECUCAO_MAC", "HR_EXECUCAO_MAIOR_ACUMULO"},
      {kMaior, "edtHrExecMEC", "DESC_HR_EXECUCAO_MEC", "HR_EXECUCAO_MAIOR_EXPOSICAO"},
  };
  // Company 1 runs the company-wide processes alone, so that new hours ask nothing.
  exec(
      "UPDATE korva_ven.parametros SET ATIVA_POLITICA_PONTUALIDADE = 0, "
      "NUMERO_JOB_PONTUALIDADE = NULL, PROCESSA_BLOQUEIO_AUTOMATICO = 0, "
      "NUMERO_JOB_INADIMPLENCIA = NULL, PROCESSA_BLOQUEIO_INATIVIDADE = 0, "
      "NUMERO_JOB_INATIVIDADE = NULL, PROCESSA_MAIOR_ACUMULO = 0, NUMERO_JOB_MAIOR_ACUMULO = NULL "
      "WHERE CODIGO_EMPRESA <> 1");
  // Reloads the list, so the record the editor opens reflects the update above.
  lista->btnLocalizaClick(*lista);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Hora& h : horas) {
      SCOPED_TRACE(h.edit);
      aba(e, h.subAba);
      // Looked up by name anywhere under the form; a missing component or one that is not a mask
      // edit stops this row.
      auto* edit = dynamic_cast<ui::MaskEdit*>(e.findComponentDeep(h.edit));
      ASSERT_NE(edit, nullptr);
      // The typing below needs an edit that accepts input, so the row stops here otherwise.
      ASSERT_TRUE(edit->effectivelyEnabled());
      // "25:99" would be a fraction past one day: refused, nothing written.
      const Value antes = campo(h.hora).value();
      // With four digits the mask reads 25:99.
      ASSERT_TRUE(ui::input::type(*edit, "2599"));
      // Queued before leaving, for the invalid-hour message that the leave raises.
      driver->answer(ModalResult::OK);
      // The leave is refused, and the value taken before typing stays in the hour column.
      EXPECT_FALSE(ui::input::leave(*edit));
      EXPECT_EQ(mensagem().text, kHoraInvalida);
      EXPECT_EQ(campo(h.hora).value(), antes);
      // A blank position becomes a zero.
      ASSERT_TRUE(ui::input::type(*edit, "083"));
      ASSERT_TRUE(ui::input::leave(*edit));
      EXPECT_EQ(edit->text(), "08:30");
      EXPECT_EQ(campo(h.texto).asText(), "08:30");
      // The check on the stored value after the save uses a looser tolerance than this in-memory
      // one.
      EXPECT_NEAR(campo(h.hora).asFloat(), 8.5 / 24, 1e-9);
    }
    // The save keeps them, each in its own process's columns.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // Read back from storage for company 1 after the editor closed.
  for (const Hora& h : horas) {
    SCOPED_TRACE(h.edit);
    EXPECT_NEAR(armazenado(h.hora, 1).asFloat(), 8.5 / 24, 1e-6);
  }
}

TEST_F(TabCreditoCobrancaBloqueioTest, ClientSituationCodesReadTheirDescriptionSilently) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, kBloqueio);
    // Each main switch leaves its situation off until "Alterar para" is clicked again.
    for (ui::CheckBox* box :
         {t.chkAtivarBloqueioPorInadimplencia, t.chkAlterarSituacaoInadimplencia,
          t.chkAtivarBloqueioInatividade, t.chkAlterarSituacaoInatividade,
          t.chkDesbloqueioPorInadimplencia, t.chkAlterarSituacaoDesbloqueio}) {
      // Boxes run in list order: each main switch is re-ticked before its Alterar box, so the
      // Alterar boxes, ticked last, leave the code edits enabled.
      marca(*box, false);
      marca(*box, true);
    }
    struct Caso {
      const char* digitado;
      const char* descricao;  // nullptr: Null
    };
    // Cases: a known code, an unknown code, an empty edit and another known code. The unknown code
    // and the empty edit both leave the description null.
    const std::vector<Caso> casos = {
        {"6", "Inativo"}, {"99", nullptr}, {"", nullptr}, {"2", "Bloqueado por Inadimplência"}};
    // Taken before any typing and compared at the end, to show that no lookup, the unknown code
    // included, raised a message.
    const std::size_t mensagens = driver->messages().size();
    for (CodeField* f : {t.situacaoInadimplencia.get(), t.situacaoInatividade.get(),
                         t.situacaoDesbloqueio.get(), t.situacaoPreCadastro.get()}) {
      for (const Caso& c : casos) {
        SCOPED_TRACE(f->edit.name() + " " + c.digitado);
        ASSERT_TRUE(ui::input::type(f->edit, c.digitado));
        EXPECT_TRUE(ui::input::leave(f->edit));
        const db::Field& descricao = campo(f->definition().descriptionColumn);
        if (c.descricao) {
          EXPECT_EQ(descricao.asText(), c.descricao);
        } else {
          EXPECT_TRUE(descricao.isNull());
        }
      }
      // F3 searches the situations and the choice is read back.
      driver->inModal([](ui::Form&) {
        framework::TF_PesquisaGlobalXE& p = *framework::F_PesquisaGlobalXE;
        ASSERT_TRUE(p.Query1->locate("Código", Value(5)));
        ASSERT_TRUE(ui::input::click(*p.B_OK));
      });
      ASSERT_TRUE(ui::input::focus(f->edit));
      ASSERT_TRUE(ui::input::key(f->edit, ui::ShortCut{ui::keys::F3}));
      // The code and description columns come from each field's definition, so one loop body
      // serves all four fields.
      EXPECT_EQ(campo(f->definition().codeColumn).value().asFloat(), 5.0);
      EXPECT_EQ(campo(f->definition().descriptionColumn).asText(), "Desbloqueado Automaticamente");
    }
    EXPECT_EQ(driver->messages().size(), mensagens);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // F3's choice of 5 is the last value given to each field, so it is what the save stores for
  // these two columns.
  EXPECT_EQ(armazenado("SITUACAO_CLIENTE_INATIVO", 1).asFloat(), 5.0);
  EXPECT_EQ(armazenado("SITUACAO_CLIENTE_PRECADASTRADO", 1).asFloat(), 5.0);
}

TEST_F(TabCreditoCobrancaBloqueioTest, ReminderAutoTextOfProcessOneOnly) {
  struct Caso {
    const char* digitado;
    const char* descricao;  // nullptr: cleared
    bool recusado;
  };
  // Cases in order: an auto text of this process, one of another process, an unknown code, zero
  // and the standard text. Refused codes raise kAutoTextoNaoLocalizado and leave the description
  // null, and zero clears it without any message.
  const std::vector<Caso> casos = {
      {"2", "Lembrete de vencimento - redes", false},
      {"3", nullptr, true},  // an auto text of another process
      {"999", nullptr, true},
      {"0", nullptr, false},
      {"1", "Lembrete de vencimento - padrão", false},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, "Lembrete Vencimento");
    CodeField& f = *t.autoTextoLembrete;
    ASSERT_TRUE(f.edit.enabled());
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.digitado);
      // Counted per case: a refused code adds exactly one message, an accepted one adds none.
      const std::size_t antes = driver->messages().size();
      ASSERT_TRUE(ui::input::type(f.edit, c.digitado));
      // An answer is queued only for refused codes, the ones whose leave shows a message.
      if (c.recusado) driver->answer(ModalResult::OK);
      EXPECT_EQ(ui::input::leave(f.edit), !c.recusado);
      EXPECT_EQ(driver->messages().size(), antes + (c.recusado ? 1 : 0));
      if (c.recusado) {
        EXPECT_EQ(mensagem().text, TabCreditoCobranca::kAutoTextoNaoLocalizado);
      }
      if (c.descricao) {
        EXPECT_EQ(campo("DESC_AUTO_TEXTO_TITULO").asText(), c.descricao);
      } else {
        EXPECT_TRUE(campo("DESC_AUTO_TEXTO_TITULO").isNull());
      }
      if (c.recusado) {
        // After a refusal, focus is put back in the edit before the next case is typed.
        ASSERT_TRUE(ui::input::focus(f.edit));
      }
    }
    // Switched off, the search does nothing, F3 included.
    marca(*t.chkJob, false);
    // With the switch off, the search button is disabled.
    EXPECT_FALSE(f.button.enabled());
    sai(e, true);
  });
}

TEST_F(TabCreditoCobrancaBloqueioTest, TheSaveRegistersTheSwitchedProcessWithTheTypedHour) {
  // Company 3 has no blocking: switched on here, its job is created by the save.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, kBloqueio);
    marca(*t.chkAtivarBloqueioInatividade, true);
    // "0615" fills 06:15, which is 6.25 hours, so after the save the hour column should hold
    // 6.25/24, about 0.2604.
    ASSERT_TRUE(ui::input::type(t.horaInatividade->edit, "0615"));
    ASSERT_TRUE(ui::input::leave(t.horaInatividade->edit));
    ASSERT_TRUE(ui::input::type(*t.edtUltimaCompraRealizada, "9"));
    ASSERT_TRUE(ui::input::type(*t.edtQtdDiasDesbloqueado, "45"));
    // Companies 1 and 2 block at 03:00 on the same job: they move with it.
    driver->answer(ModalResult::Yes);
    // The queued Yes answers the question about the job already at 03:00 and agrees to move the
    // companies on it.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
    // rfind from position 0 checks only that the message begins with this text; the rest of the
    // message is not compared.
    EXPECT_EQ(
        mensagem().text.rfind("Atenção! Já existe um outro JOB cadastrado no horário: 03:00", 0),
        0u);
  });
  EXPECT_EQ(armazenado("PROCESSA_BLOQUEIO_INATIVIDADE", 3).asFloat(), 1.0);
  EXPECT_NEAR(armazenado("HORA_BLOQUEIO_INATIVIDADE", 3).asFloat(), 6.25 / 24, 1e-6);
  EXPECT_EQ(armazenado("ULTIMA_COMPRA_REALIZADA", 3).asFloat(), 9.0);
  EXPECT_EQ(armazenado("QUANTIDADE_DIAS_DESBLOQUEADO", 3).asFloat(), 45.0);
  EXPECT_FALSE(armazenado("NUMERO_JOB_INATIVIDADE", 3).isNull());
  // After the save, companies 3 and 1 share one job number, and company 1's hour follows to 06:15.
  EXPECT_EQ(armazenado("NUMERO_JOB_INATIVIDADE", 3), armazenado("NUMERO_JOB_INATIVIDADE", 1));
  EXPECT_NEAR(armazenado("HORA_BLOQUEIO_INATIVIDADE", 1).asFloat(), 6.25 / 24, 1e-6);
}

TEST_F(TabCreditoCobrancaBloqueioTest, CollectionUsersComeFromOpenAccountsNotYetListed) {
  // Accounts the list must leave out: locked, and outside the users' tablespace.
  exec(
      "INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, DEFAULT_TABLESPACE, CREATED) "
      "VALUES ('BLOQUEADO', 901, 'LOCKED', 'USERS', SYSDATE)");
  exec(
      "INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, DEFAULT_TABLESPACE, CREATED) "
      "VALUES ('SISTEMA', 902, 'OPEN', 'SYSTEM', SYSDATE)");
  // The subquery orders the users, so GROUP_CONCAT gives a sorted comma list such as
  // "CONSULTA,DEMO".
  auto usuarios = [&] {
    return scalar(
               "SELECT GROUP_CONCAT(USUARIO, ',') FROM (SELECT USUARIO FROM "
               "KORVA_VEN.PARAMETROS_USUARIO_COBRANCA WHERE CODIGO_EMPRESA = 3 ORDER BY USUARIO)")
        .asText();
  };
  // In the demo data, company 3 starts with DEMO alone.
  ASSERT_EQ(usuarios(), "DEMO");
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, "Acompanhamento de Cobrança");
    // Company 3 lets nobody else delete comments: the buttons follow that switch.
    EXPECT_FALSE(t.btn_Add_Usuario->enabled());
    EXPECT_FALSE(t.btn_Del_Usuario->enabled());
    // Ticking the permission box enables both buttons.
    marca(*t.DBPermiteOutroExcluir, true);
    EXPECT_TRUE(t.btn_Add_Usuario->enabled());
    EXPECT_TRUE(t.btn_Del_Usuario->enabled());

    // Only CONSULTA is offered: DEMO is already on company 3's list, and the two accounts inserted
    // above are left out.
    driver->inModal([&](ui::Form&) {
      db::Dataset& q = *framework::F_PesquisaGlobalXE->Query1;
      std::vector<std::string> listados;
      for (q.first(); !q.eof(); q.next()) listados.push_back(q.field(0).asText());
      EXPECT_EQ(listados, std::vector<std::string>{"CONSULTA"});
      ASSERT_TRUE(q.locate("Usuário", Value("CONSULTA")));
      ASSERT_TRUE(ui::input::click(*framework::F_PesquisaGlobalXE->B_OK));
    });
    ASSERT_TRUE(ui::input::click(*t.btn_Add_Usuario));
    EXPECT_EQ(usuarios(), "CONSULTA,DEMO");

    // Its own question; Não keeps the row.
    ASSERT_TRUE(e.QParametroUsuarioCobranca->locate("USUARIO", Value("DEMO")));
    // The delete acts on the located row. After No the click reports false and the row stays.
    driver->answer(ModalResult::No);
    ASSERT_FALSE(ui::input::click(*t.btn_Del_Usuario));
    EXPECT_EQ(mensagem().text, TabCreditoCobranca::kPerguntaExcluirUsuario);
    EXPECT_EQ(usuarios(), "CONSULTA,DEMO");
    // Located again before the second try, so the delete once more acts on DEMO.
    ASSERT_TRUE(e.QParametroUsuarioCobranca->locate("USUARIO", Value("DEMO")));
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.btn_Del_Usuario));
    EXPECT_EQ(usuarios(), "CONSULTA");
    // The editor's query shows the same single row that is left in storage.
    EXPECT_EQ(e.QParametroUsuarioCobranca->recordCount(), 1);
    sai(e, true);
  });
}

// The demo user "consulta" has no update permission.
class TabCreditoCobrancaConsultaTest : public TabCreditoCobrancaBloqueioTest {
 protected:
  // Set in the constructor, so the value is in place before GoogleTest calls the fixture's SetUp.
  TabCreditoCobrancaConsultaTest() { usuario = "consulta"; }
};

TEST_F(TabCreditoCobrancaConsultaTest, CollectionUsersStayLockedAndWriteNothing) {
  // Counted before opening and compared after leaving, to show the editor stored no collection
  // user row.
  const Value antes =
      scalar("SELECT COUNT(*) FROM KORVA_VEN.PARAMETROS_USUARIO_COBRANCA WHERE CODIGO_EMPRESA = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabCreditoCobranca& t = aba(e, "Acompanhamento de Cobrança");
    // Company 1 lets others delete comments, which would enable them.
    ASSERT_TRUE(t.DBPermiteOutroExcluir->checked());
    // With the box ticked, as asserted just above, the box's state cannot be what keeps these
    // buttons disabled.
    EXPECT_FALSE(t.btn_Add_Usuario->enabled());
    EXPECT_FALSE(t.btn_Del_Usuario->enabled());
    // Nothing was changed, so no leave question is expected.
    sai(e, false);
  });
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_VEN.PARAMETROS_USUARIO_COBRANCA WHERE "
                   "CODIGO_EMPRESA = 1"),
            antes);
}

}  // namespace
}  // namespace korva::editor::testing
