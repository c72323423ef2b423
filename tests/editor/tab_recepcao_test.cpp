// The receiving tab over the small demo: its stored values, the code checks (layouts, pallet,
// warehouses, sector and motive), the pallet, warehouse and return-blocking rules with the note,
// and the shelf-life user list. Company 1 palletizes with pallet 1, uses warehouse 11 by default
// and blocks returns with sector 10 and motive 1; company 3 blocks nothing; company 5 has no
// record.

#include <set>
#include <string>
#include <vector>

#include "editor/tab_recepcao.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;

class TabRecepcaoTest : public EditorTest {
 protected:
  // Selects the main page "Recepção de Produtos" and then the sub-tab with caption `subAba`,
  // expecting both to succeed, and returns the receiving tab. Tests call it again partway through
  // to reach fields that live on another sub-tab.
  TabRecepcao& aba(TF_ParametrosVendaDetalhe& e, const char* subAba = "Geral") {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Recepção de Produtos"));
    EXPECT_TRUE(ui::input::page(*e.TabSheet15->PageControl7, subAba));
    return *e.TabSheet15;
  }
  // Reads a column of the record being edited, which is the main table of the detail form.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  // The blocking note is not in the main table but in its own dataset, so it has its own field
  // accessor.
  db::Field& nota() { return lista->Q_ObservacaoBloqueioDevolucao->fieldByName("OBSERVACAO"); }
  // The shared global search form; while it is modal, its Query1 holds the rows on offer.
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  // Gathers the text of `coluna` from every row of the search query into a set, so row order and
  // repeats do not matter. The loop leaves the cursor at eof, so callers use `locate` afterwards
  // to pick a row.
  std::set<std::string> listados(const std::string& coluna) {
    std::set<std::string> valores;
    db::Dataset& q = *pesquisa().Query1;
    for (q.first(); !q.eof(); q.next()) valores.insert(q.fieldByName(coluna).asText());
    return valores;
  }
  // Queues a No for the save question before clicking Exit. Pass false when the record was left
  // untouched or cancelled, since then no question is expected.
  void sai(TF_ParametrosVendaDetalhe& e, bool pergunta = true) {
    if (pergunta) driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  }
  // Reads the permission rows straight from the table, sorted and comma-joined, so the result is
  // for example "DEMO,JSOUZA" whatever the grid shows.
  std::string usuariosVida(int empresa) {
    return scalar(
               "SELECT GROUP_CONCAT(USUARIO, ',') FROM (SELECT USUARIO FROM "
               "korva_ven.permissao_controle_vida_recep WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa) + " ORDER BY USUARIO)")
        .asText();
  }
  // The exit check of `f` after typing `texto`: whether the focus moved on, and the message
  // shown (none: empty).
  struct Saida {
    // True when `leave` let the focus move on; false when a check kept it in the field.
    bool saiu;
    std::string mensagem;
    MessageIcon icone = MessageIcon::None;
  };
  // Counts the messages before typing so that only a message raised by this leave is reported. The
  // OK answer must be queued before `leave`, because the box opens during it.
  Saida digita(CodeField& f, const std::string& texto, bool esperaMensagem) {
    const std::size_t antes = driver->messages().size();
    EXPECT_TRUE(ui::input::type(f.edit, texto));
    if (esperaMensagem) driver->answer(ModalResult::OK);
    Saida s{ui::input::leave(f.edit), {}};
    if (driver->messages().size() > antes) {
      s.mensagem = mensagem().text;
      s.icone = mensagem().icon;
    }
    return s;
  }
};

// ---- stored values

TEST_F(TabRecepcaoTest, TareStoresPOrBAndAMandatoryFieldStoresOneOrZero) {
  // Company 3 is used because nothing else about it is asserted here.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    // The tare column holds "P" while the box is checked and "B" otherwise.
    ASSERT_EQ(campo("TARA_RECEPCAO").asText(), t.chkTaraRecepcao->checked() ? "P" : "B");
    for (const char* esperado : {"P", "B", "P"}) {
      // Clicks only when the box differs from the wanted state. If the box starts checked, the
      // first "P" is skipped and the next two steps click to "B" and back to "P", so every listed
      // state is reached once.
      if (t.chkTaraRecepcao->checked() == (std::string(esperado) == "P")) continue;
      ASSERT_TRUE(ui::input::click(*t.chkTaraRecepcao));
      EXPECT_EQ(campo("TARA_RECEPCAO").asText(), esperado);
    }
    // The first requested field's mandatory radio group writes OBRIGA_DATA_ABATE_RECEPCAO, as the
    // expectations below show.
    ui::DBRadioGroup& abate = *t.camposSolicitados.front().obrigatorio;
    ASSERT_TRUE(ui::input::choose(abate, "Sim"));
    // "Sim" stores 1 and "Não" stores 0, read back as numbers.
    EXPECT_EQ(campo("OBRIGA_DATA_ABATE_RECEPCAO").value().asFloat(), 1.0);
    ASSERT_TRUE(ui::input::choose(abate, "Não"));
    EXPECT_EQ(campo("OBRIGA_DATA_ABATE_RECEPCAO").value().asFloat(), 0.0);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // Read after the form is closed, so these are the saved values: tare "P" and the last choice,
  // "Não".
  EXPECT_EQ(armazenado("TARA_RECEPCAO", 3), Value("P"));
  EXPECT_EQ(armazenado("OBRIGA_DATA_ABATE_RECEPCAO", 3).asFloat(), 0.0);
}

TEST_F(TabRecepcaoTest, TheThreeSubTabsAndTheNoteMemo) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // Opens directly on the third sub-tab; its internal name is checked next.
    TabRecepcao& t = aba(e, "Devolução Entrada Física");
    EXPECT_EQ(t.PageControl7->activePage()->name(), "tabRecProdutoDevEntradaFisica");
    const std::vector<ui::TabSheet*> paginas = t.PageControl7->pages();
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0]->caption(), "Geral");
    EXPECT_EQ(paginas[2]->caption(), "Permissões");
    // The note memo takes up to 400 characters, and for company 1 it shows the default note.
    EXPECT_EQ(t.Memo_ObservacaoBloqueioEtiquetas->maxLength(), 400);
    EXPECT_EQ(t.Memo_ObservacaoBloqueioEtiquetas->text(), TabRecepcao::kNotaPadrao);
    sai(e, false);
  });
}

// ---- warehouses

TEST_F(TabRecepcaoTest, TheDefaultWarehouseIsOfTheRecordsCompanyTheReturnsWarehouseOfAny) {
  // The trailing blank is part of the message and is compared exactly.
  constexpr const char* kInvalido = "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";
  struct Caso {
    const char* digitado;
    bool padrao;  // the default warehouse, else the returns one
    const char* mensagem;
    Value codigo;
    bool descricao;
  };
  // The cases run in order on one record. The default warehouse takes only a code of the record's
  // company (12), refusing company 3's 31 and inactive 14, and an empty entry clears it. The
  // returns warehouse takes 31 from another company and refuses only the missing 99.
  const std::vector<Caso> casos = {
      {"12", true, nullptr, Value(12), true},
      {"31", true, kInvalido, Value(), false},  // company 3's
      {"14", true, kInvalido, Value(), false},  // inactive
      {"", true, nullptr, Value(), false},
      {"31", false, nullptr, Value(31), true},
      {"99", false, kInvalido, Value(), false},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.digitado) + (c.padrao ? " padrão" : " devolução"));
      // The returns-warehouse cases come last, so the sub-tab is switched once and stays switched.
      if (!c.padrao) aba(e, "Devolução Entrada Física");
      CodeField& f = c.padrao ? *t.AlmoxarifadoPadrao : *t.AlmoxarifadoDevolucao;
      const std::string coluna = f.definition().codeColumn;
      const std::string descricao = f.definition().descriptionColumn;
      // The OK answer is queued only for cases that expect an error box.
      const Saida s = digita(f, c.digitado, c.mensagem != nullptr);
      EXPECT_EQ(s.saiu, c.mensagem == nullptr);
      EXPECT_EQ(s.mensagem, c.mensagem ? c.mensagem : "");
      if (c.mensagem) {
        EXPECT_EQ(s.icone, MessageIcon::Error);
        EXPECT_TRUE(f.edit.focused());
      }
      // After a refusal the code column is expected to be null, even though case "12" had filled
      // it just before.
      EXPECT_EQ(campo(coluna).value().isNull(), c.codigo.isNull());
      if (!c.codigo.isNull()) {
        EXPECT_EQ(campo(coluna).value().asFloat(), c.codigo.asFloat());
      }
      // The description is filled only when the code was accepted.
      EXPECT_EQ(!campo(descricao).isNull(), c.descricao);
    }
    sai(e);
  });
}

TEST_F(TabRecepcaoTest, ARecordWithoutCompanyFindsNoDefaultWarehouse) {
  // Record 0 is the new record here. The switch is set directly and the rule is applied by calling
  // it, so the field is enabled without any click.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    campo("UTILIZA_ALMOX_PADRAO_RECEPCAO").setValue(Value(1));
    t.RegraAlmoxarifadoPadrao();
    // With the company cleared, "11" (company 1's default) finds no warehouse and is refused with
    // a message.
    campo("CODIGO_EMPRESA").clear();
    const Saida s = digita(*t.AlmoxarifadoPadrao, "11", true);
    EXPECT_FALSE(s.saiu);
    EXPECT_TRUE(campo("ALMOXARIFADO_PADRAO_RECEPCAO").isNull());
    // Cancelling the insert leaves nothing to save, so the exit asks no question.
    lista->MainTable->cancel();
    sai(e, false);
  });
}

TEST_F(TabRecepcaoTest, WarehouseSearchesListTheCompanysOrEveryWarehouse) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    for (CodeField* f : {t.AlmoxarifadoPadrao.get(), t.AlmoxarifadoDevolucao.get()}) {
      SCOPED_TRACE(f->edit.name());
      const bool padrao = f == t.AlmoxarifadoPadrao.get();
      // The handler is queued before the button click at the end of the loop, which opens the
      // search modally.
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 0);
        const std::set<std::string> codigos = listados("Código");
        EXPECT_EQ(codigos.count("11"), 1u);
        // The default-warehouse search leaves out company 3's 31, matching its check, while the
        // returns search lists it.
        EXPECT_EQ(codigos.count("31"), padrao ? 0u : 1u);
        // Picking 13 and confirming must write 13 to that field's code column.
        ASSERT_TRUE(pesquisa().Query1->locate("Código", Value(13)));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      if (!padrao) aba(e, "Devolução Entrada Física");
      ASSERT_TRUE(ui::input::click(f->button));
      EXPECT_EQ(campo(f->definition().codeColumn).value().asFloat(), 13.0);
    }
    sai(e);
  });
}

// ---- default-warehouse rule

TEST_F(TabRecepcaoTest, UntickingTheDefaultWarehouseEmptiesItOpeningNever) {
  // Company 3 keeps a warehouse while its switch is off: opening shows it disabled, unchanged.
  altera(3, "UTILIZA_ALMOX_PADRAO_RECEPCAO = 0, ALMOXARIFADO_PADRAO_RECEPCAO = 32");
  // With the switch off, opening shows the field disabled and grey but keeps 32; the stored value
  // below confirms that opening cleared nothing.
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    EXPECT_FALSE(t.AlmoxarifadoPadrao->edit.enabled());
    EXPECT_FALSE(t.AlmoxarifadoPadrao->button.enabled());
    EXPECT_EQ(t.AlmoxarifadoPadrao->edit.color(), ui::Color::ButtonFace);
    EXPECT_EQ(campo("ALMOXARIFADO_PADRAO_RECEPCAO").value().asFloat(), 32.0);
    sai(e, false);  // untouched: no question
  });
  EXPECT_EQ(armazenado("ALMOXARIFADO_PADRAO_RECEPCAO", 3).asFloat(), 32.0);

  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    ASSERT_TRUE(t.ckbUtilizaAlmoxarifadoPadrao->checked());
    EXPECT_TRUE(t.AlmoxarifadoPadrao->edit.enabled());
    ASSERT_FALSE(campo("DESCRICAO_ALMOX_DEFAULT").isNull());
    // Unticking writes 0 and clears both the warehouse code and its description, then disables the
    // label and edit.
    ASSERT_TRUE(ui::input::click(*t.ckbUtilizaAlmoxarifadoPadrao));
    EXPECT_EQ(campo("UTILIZA_ALMOX_PADRAO_RECEPCAO").value().asFloat(), 0.0);
    EXPECT_TRUE(campo("ALMOXARIFADO_PADRAO_RECEPCAO").isNull());
    EXPECT_TRUE(campo("DESCRICAO_ALMOX_DEFAULT").isNull());
    EXPECT_FALSE(t.AlmoxarifadoPadrao->edit.enabled());
    EXPECT_FALSE(t.AlmoxarifadoPadrao->label.enabled());
    // Re-ticking re-enables the edit with the Window colour; the code stays empty.
    ASSERT_TRUE(ui::input::click(*t.ckbUtilizaAlmoxarifadoPadrao));
    EXPECT_TRUE(t.AlmoxarifadoPadrao->edit.enabled());
    EXPECT_EQ(t.AlmoxarifadoPadrao->edit.color(), ui::Color::Window);
    sai(e);
  });
}

// ---- label layouts

TEST_F(TabRecepcaoTest, LabelLayoutCheck) {
  struct Caso {
    const char* digitado;
    const char* mensagem;  // an error box that keeps the focus, or none
    const char* descricao;
  };
  // Each case runs in turn on all three layout fields. "3" is accepted with its description,
  // missing "99" and inactive "9" raise error boxes (the inactive text ends in a blank), and an
  // empty entry leaves no description.
  const std::vector<Caso> casos = {
      {"3", nullptr, "Etiqueta Tendal Recepção"},
      {"99", "Layout (99) inexistente! Por favor, verifique!", nullptr},
      {"9", "O Layout (9) encontra-se inativo! Por favor, verifique! ", nullptr},
      {"", nullptr, nullptr},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    for (CodeField* f :
         {t.LayoutTesteira.get(), t.LayoutTendal.get(), t.LayoutEtiquetaLote.get()}) {
      for (const Caso& c : casos) {
        SCOPED_TRACE(f->edit.name() + " " + c.digitado);
        const Saida s = digita(*f, c.digitado, c.mensagem != nullptr);
        EXPECT_EQ(s.saiu, c.mensagem == nullptr);
        EXPECT_EQ(s.mensagem, c.mensagem ? c.mensagem : "");
        if (c.mensagem) {
          EXPECT_EQ(s.icone, MessageIcon::Error);
          EXPECT_TRUE(f->edit.focused());
        }
        // After a refusal the description column is expected to be null.
        const Value descricao = campo(f->definition().descriptionColumn).value();
        EXPECT_EQ(descricao, c.descricao ? Value(c.descricao) : Value());
      }
    }
    sai(e);
  });
}

// ---- pallet

TEST_F(TabRecepcaoTest, AMissingPalletIsReportedAndKept) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    // An unknown pallet, unlike a warehouse, only warns: the focus moves on and 999 stays in the
    // column.
    Saida s = digita(*t.Pallet, "999", true);
    EXPECT_TRUE(s.saiu);
    EXPECT_EQ(s.mensagem, "Pallet informado \"999\" não encontrado!");
    EXPECT_EQ(s.icone, MessageIcon::Warning);
    EXPECT_EQ(mensagem().kind, ui::MessageKind::Box);
    EXPECT_EQ(mensagem().title, ".:: Advertência ::.");
    EXPECT_EQ(campo("ID_PALLET_RECEPCAO_PRODUTO").value().asFloat(), 999.0);
    // An existing pallet raises no message; saving then stores 4.
    s = digita(*t.Pallet, "4", false);
    EXPECT_TRUE(s.saiu);
    EXPECT_EQ(s.mensagem, "");
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("ID_PALLET_RECEPCAO_PRODUTO", 1).asFloat(), 4.0);
}

TEST_F(TabRecepcaoTest, ThePalletSearchListsEveryPalletWithItsBoxes) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    driver->inModal([&](ui::Form&) {
      db::Dataset& q = *pesquisa().Query1;
      // The search lists all ten demo pallets, not only the record's.
      EXPECT_EQ(q.recordCount(), 10);
      ASSERT_TRUE(q.locate("N° Pallet", Value(4)));
      EXPECT_EQ(q.fieldByName("Tipo Pallet").asText(), "Misto");
      EXPECT_EQ(q.fieldByName("Situação").asText(), "COMPLETO");
      // The box count for a pallet is expected to equal its rows in lote_entrada.
      EXPECT_EQ(
          q.fieldByName("Qtd Caixas Palletizadas").asFloat(),
          scalar("SELECT COUNT(*) FROM korva_pcp.lote_entrada WHERE ID_PALLET = 4").asFloat());
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // F3 in the pallet edit opens the same search as the button; the queued handler picks 4.
    ASSERT_TRUE(ui::input::key(t.Pallet->edit, ui::ShortCut{ui::keys::F3}));
    EXPECT_EQ(campo("ID_PALLET_RECEPCAO_PRODUTO").value().asFloat(), 4.0);
    sai(e);
  });
}

TEST_F(TabRecepcaoTest, PalletRuleFollowsTheStoredSwitchWhicheverBoxIsClicked) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    auto habilitado = [&](bool on) {
      EXPECT_EQ(t.Pallet->label.enabled(), on);
      EXPECT_EQ(t.Pallet->edit.enabled(), on);
      EXPECT_EQ(t.Pallet->button.enabled(), on);
    };
    // Company 1 palletizes, so the pallet label, edit and button start enabled.
    habilitado(true);
    // The pallet box: the user's choice is stored and the rule follows it.
    ASSERT_TRUE(ui::input::click(*t.DbCbPalletizaAutomatico));
    EXPECT_EQ(campo("PALLETIZA_AUTOMATICO_RECEPCAO").value().asFloat(), 0.0);
    habilitado(false);
    // F3 on the disabled pallet opens nothing.
    ui::KeyCode f3 = ui::keys::F3;
    // KeyDown is called directly with F3, and no search handler is queued for it.
    t.Pallet->KeyDown(f3);
    // The other two boxes re-apply the rule from the column and never write it.
    for (ui::DBCheckBox* caixa : {t.chkUtilizarDataAtualBO, t.chkPermitirReceberProdPesoPadrao}) {
      SCOPED_TRACE(caixa->name());
      for (const double pallet : {1.0, 0.0}) {
        campo("PALLETIZA_AUTOMATICO_RECEPCAO").setValue(Value(pallet));
        t.Pallet->edit.setEnabled(pallet == 0);  // looks out of step with the column
        ASSERT_TRUE(ui::input::click(*caixa));
        EXPECT_EQ(campo("PALLETIZA_AUTOMATICO_RECEPCAO").value().asFloat(), pallet);
        habilitado(pallet == 1);
      }
    }
    // The loop ends with the column at 0, so the first click ticks the pallet box and the second
    // unticks it, and 0 is what gets saved.
    ASSERT_TRUE(ui::input::click(*t.DbCbPalletizaAutomatico));
    ASSERT_TRUE(ui::input::click(*t.DbCbPalletizaAutomatico));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // Unticked, the pallet stays stored.
  EXPECT_EQ(armazenado("PALLETIZA_AUTOMATICO_RECEPCAO", 1).asFloat(), 0.0);
  // The pallet number 1 stays stored even though palletizing is off.
  EXPECT_EQ(armazenado("ID_PALLET_RECEPCAO_PRODUTO", 1).asFloat(), 1.0);
}

TEST_F(TabRecepcaoTest, OpeningAndRenewingNeverWriteThePalletSwitchOrTheNote) {
  // The stored row is set before opening: palletizing is on and the note is null.
  altera(1,
         "DATA_BOLETIM_OCORRENCIA_ATUAL = 1, PERMITE_REC_PROD_PESO_PADRAO = 1, "
         "PALLETIZA_AUTOMATICO_RECEPCAO = 1, OBSERVACAO = NULL");
  // Opened and closed untouched: no question, nothing written.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e, "Devolução Entrada Física");
    // Company 1 blocks returns, yet opening leaves the note null and its dataset in Browse, so
    // nothing is written on exit.
    EXPECT_TRUE(t.CkB_AtivaBloqueioAutomaticoEtiquetas->checked());
    EXPECT_TRUE(nota().isNull());
    EXPECT_EQ(lista->Q_ObservacaoBloqueioDevolucao->state(), db::DatasetState::Browse);
    sai(e, false);
  });
  EXPECT_EQ(armazenado("PALLETIZA_AUTOMATICO_RECEPCAO", 1).asFloat(), 1.0);
  EXPECT_TRUE(armazenado("OBSERVACAO", 1).isNull());

  altera(1, "OBSERVACAO = 'Nota'");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e);
    // A new record starts with palletizing at 0, the box unticked and the pallet disabled, and
    // with the note memo read-only.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    ASSERT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_EQ(campo("PALLETIZA_AUTOMATICO_RECEPCAO").value().asFloat(), 0.0);
    EXPECT_FALSE(t.DbCbPalletizaAutomatico->checked());
    EXPECT_FALSE(t.Pallet->edit.enabled());
    EXPECT_TRUE(t.Memo_ObservacaoBloqueioEtiquetas->readOnly());
    lista->MainTable->cancel();
    sai(e, false);
  });
  // Cancelling the new record leaves company 1's stored switch at 1.
  EXPECT_EQ(armazenado("PALLETIZA_AUTOMATICO_RECEPCAO", 1).asFloat(), 1.0);
}

// ---- sector and motive

TEST_F(TabRecepcaoTest, SectorAndMotiveChecks) {
  struct Caso {
    bool setor;
    const char* digitado;
    const char* mensagem;  // a warning that keeps the focus, or none
    Value id;
    const char* descricao;
  };
  // The typed code is not the stored id: sector "30" stores id 3. Missing and inactive codes warn,
  // and the inactive message embeds the description. Motive "4" exists but is refused because it
  // is not of the blocking type.
  const std::vector<Caso> casos = {
      {true, "30", nullptr, Value(3), "Recepção de Produtos"},
      {true, "99", "Setor Responsável inválido ou não cadastrado.", Value(), nullptr},
      {true, "50", "Setor Responsável Manutenção (desativado) inativo no sistema.", Value(),
       nullptr},
      {true, "", nullptr, Value(), nullptr},
      {false, "2", nullptr, Value(2), "Temperatura fora do padrão"},
      {false, "99", "Motivo Bloqueio inválido ou não cadastrado.", Value(), nullptr},
      {false, "6", "Motivo Bloqueio Bloqueio sanitário antigo inativo no sistema.", Value(),
       nullptr},
      {false, "4", "Motivo Bloqueio Liberação da Qualidade não é do tipo de Bloqueio.", Value(),
       nullptr},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e, "Devolução Entrada Física");
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.setor ? "setor " : "motivo ") + c.digitado);
      CodeField& f = c.setor ? *t.SetorResponsavel : *t.MotivoBloqueio;
      const char* id = c.setor ? "ID_SETOR_INDUSTRIA" : "ID_MOTIVO_BLOQUEIO";
      const Saida s = digita(f, c.digitado, c.mensagem != nullptr);
      EXPECT_EQ(s.saiu, c.mensagem == nullptr);
      EXPECT_EQ(s.mensagem, c.mensagem ? c.mensagem : "");
      if (c.mensagem) {
        // These checks use a warning icon, where the warehouse and layout checks use an error
        // icon.
        EXPECT_EQ(s.icone, MessageIcon::Warning);
        EXPECT_TRUE(f.edit.focused());
      }
      EXPECT_EQ(campo(id).value().isNull(), c.id.isNull());
      if (!c.id.isNull()) {
        EXPECT_EQ(campo(id).value().asFloat(), c.id.asFloat());
      }
      const Value descricao = campo(f.definition().descriptionColumn).value();
      EXPECT_EQ(descricao, c.descricao ? Value(c.descricao) : Value());
    }
    sai(e);
  });
}

TEST_F(TabRecepcaoTest, SearchesOfferOnlyWhatTheChecksTake) {
  struct Caso {
    const char* subAba;
    // A member pointer lets each case pick its field from the tab returned by `aba`.
    std::unique_ptr<CodeField> TabRecepcao::*campo;
    int operador;
    std::set<std::string> codigos;
  };
  // Each search is expected to list exactly the codes its check accepts: layouts without inactive
  // 9, sectors without inactive 50, and motives without inactive 6 or non-blocking 4.
  const std::vector<Caso> casos = {
      {"Geral", &TabRecepcao::LayoutTesteira, 1, {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"Devolução Entrada Física",
       &TabRecepcao::SetorResponsavel,
       3,
       {"10", "20", "30", "40", "60"}},
      {"Devolução Entrada Física", &TabRecepcao::MotivoBloqueio, 3, {"1", "2", "3"}},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Caso& c : casos) {
      TabRecepcao& t = aba(e, c.subAba);
      CodeField& f = *(t.*c.campo);
      SCOPED_TRACE(f.edit.name());
      driver->inModal([&](ui::Form&) {
        EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 1);
        // The second combo is expected at index `operador - 1`.
        EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), c.operador - 1);
        EXPECT_EQ(listados("Código"), c.codigos);
        // Cancel picks nothing, so the record stays untouched and the exit below asks no question.
        ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
      });
      ASSERT_TRUE(ui::input::click(f.button));
    }
    sai(e, false);
  });
}

// ---- return blocking and its note

TEST_F(TabRecepcaoTest, ReturnBlockingSwitchesItsFieldsAndFillsOnlyAnEmptyNote) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e, "Devolução Entrada Física");
    ui::DBMemo& memo = *t.Memo_ObservacaoBloqueioEtiquetas;
    // Checks the enabled state of the sector and motive edits and buttons, whether the memo is
    // read-only, and the Window or ButtonFace colour, all following one switch.
    auto ligado = [&](bool on) {
      for (ui::Control* c : std::initializer_list<ui::Control*>{
               &t.SetorResponsavel->edit, &t.SetorResponsavel->button, &t.MotivoBloqueio->edit,
               &t.MotivoBloqueio->button}) {
        EXPECT_EQ(c->enabled(), on) << c->name();
      }
      EXPECT_EQ(memo.readOnly(), !on);
      const ui::Color cor = on ? ui::Color::Window : ui::Color::ButtonFace;
      EXPECT_EQ(t.SetorResponsavel->edit.color(), cor);
      EXPECT_EQ(t.MotivoBloqueio->edit.color(), cor);
      EXPECT_EQ(memo.color(), cor);
    };
    ligado(false);
    // Company 3 blocks nothing, so its note starts blank once trimmed.
    ASSERT_TRUE(trim(nota().asText()).empty());
    // Ticking fills a blank note with the default text.
    ASSERT_TRUE(ui::input::click(*t.CkB_AtivaBloqueioAutomaticoEtiquetas));
    ligado(true);
    EXPECT_EQ(nota().asText(), TabRecepcao::kNotaPadrao);
    ASSERT_TRUE(ui::input::type(memo, "Nota digitada"));
    // Unticking and re-ticking keeps the typed note, because the default is written only when the
    // note is empty.
    ASSERT_TRUE(ui::input::click(*t.CkB_AtivaBloqueioAutomaticoEtiquetas));
    ligado(false);
    ASSERT_TRUE(ui::input::click(*t.CkB_AtivaBloqueioAutomaticoEtiquetas));
    EXPECT_EQ(nota().asText(), "Nota digitada");
    sai(e);
  });
  // Exiting with No discards everything, so company 3's note stays null.
  EXPECT_TRUE(armazenado("OBSERVACAO", 3).isNull());
}

TEST_F(TabRecepcaoTest, ANewRecordsBlockingNoteIsStoredWithIt) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    // The last company in the lookup is company 5, which has no record yet; the helper fills the
    // rest of the new record's required fields.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    completaNovoRegistro();
    TabRecepcao& t = aba(e, "Devolução Entrada Física");
    ASSERT_TRUE(ui::input::click(*t.CkB_AtivaBloqueioAutomaticoEtiquetas));
    EXPECT_EQ(nota().asText(), TabRecepcao::kNotaPadrao);
    // Sector code "10" and motive code "1" are both stored as id 1, as read back below.
    EXPECT_TRUE(digita(*t.SetorResponsavel, "10", false).saiu);
    EXPECT_TRUE(digita(*t.MotivoBloqueio, "1", false).saiu);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("OBSERVACAO", 5), Value(TabRecepcao::kNotaPadrao));
  EXPECT_EQ(armazenado("ID_SETOR_INDUSTRIA", 5).asFloat(), 1.0);
  EXPECT_EQ(armazenado("ID_MOTIVO_BLOQUEIO", 5).asFloat(), 1.0);
}

TEST_F(TabRecepcaoTest, ASaveRefusedForTheBlockingShowsItsPageAndFocusesTheField) {
  struct Caso {
    const char* atribuicao;
    const char* mensagem;
    const char* foco;
  };
  // In the first case the motive is missing, so the save stops and focuses the motive code edit.
  // In the second the motive is present but the note is null, so the save focuses the note memo.
  const std::vector<Caso> casos = {
      {"ID_MOTIVO_BLOQUEIO = NULL",
       "Atenção! Não foi informado o Motivo Bloqueio para a aba Recepção de Produtos- > Devolução "
       "Entrada Física.",
       "Edt_CodigoMotivoBloqueio"},
      {"ID_MOTIVO_BLOQUEIO = 1, OBSERVACAO = NULL",
       "Atenção! Não foi informado a Observação do Bloqueio Automático de Etiquetas Recepcionadas "
       "por Devolução para a aba Recepção de Produtos- > Devolução Entrada Física.",
       "Memo_ObservacaoBloqueioEtiquetas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.atribuicao);
    // The stored row is changed before each open, so each case starts from its own fault.
    altera(1, c.atribuicao);
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      // OK is queued before saving, for the refusal box.
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(ui::input::click(*e.B_Grava));
      EXPECT_EQ(mensagem().text, c.mensagem);
      // A refused save brings up the receiving page and its returns sub-tab before focusing the
      // field.
      EXPECT_EQ(e.PageControl1->activePage(), e.TabSheet15);
      EXPECT_EQ(e.TabSheet15->PageControl7->activePage(),
                e.TabSheet15->tabRecProdutoDevEntradaFisica);
      ASSERT_NE(e.activeControl(), nullptr);
      EXPECT_EQ(e.activeControl()->name(), c.foco);
      sai(e);
    });
  }
}

// ---- shelf-life permissions

TEST_F(TabRecepcaoTest, TheUserListOffersOnlyUsersWithoutARowAndDeletesOnlyOnSim) {
  // Precondition from the demo data: DEMO is company 1's only user.
  ASSERT_EQ(usuariosVida(1), "DEMO");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e, "Permissões");
    ASSERT_EQ(t.grdPermissoesControleVida->columns().size(), 1u);
    EXPECT_EQ(t.grdPermissoesControleVida->columns()[0].title,
              "Usuário com permissão para recepcionar produtos com mais de 1/3 vida decorrido");
    // The grid is read-only; rows are added only through the add button.
    EXPECT_TRUE(t.grdPermissoesControleVida->readOnly());
    // The offered list leaves out users who already have a row for the company, such as DEMO here.
    driver->inModal([&](ui::Form&) {
      EXPECT_EQ(pesquisa().ComboBox1->itemIndex(), 0);
      EXPECT_EQ(pesquisa().ComboBox2->itemIndex(), 0);
      const std::set<std::string> usuarios = listados("Usuário");
      EXPECT_EQ(usuarios.count("DEMO"), 0u);
      EXPECT_EQ(usuarios.count("JSOUZA"), 1u);
      ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("JSOUZA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // The add button opens the search, and the picked user is written to the table at once,
    // without saving the record.
    ASSERT_TRUE(ui::input::click(*t.btnUsuarioPermissaoPedido));
    EXPECT_EQ(usuariosVida(1), "DEMO,JSOUZA");
    EXPECT_EQ(e.Q_PermissoesControleVida->recordCount(), 2);

    ASSERT_TRUE(e.Q_PermissoesControleVida->locate("USUARIO", Value("JSOUZA")));
    // Answering No to the delete question makes the click report false and deletes nothing.
    driver->answer(ModalResult::No);
    EXPECT_FALSE(ui::input::click(*t.btnExcluiUsuarioRecep));
    EXPECT_EQ(mensagem().text, "Deseja excluir registro?");
    EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
    EXPECT_EQ(usuariosVida(1), "DEMO,JSOUZA");
    driver->answer(ModalResult::Yes);
    ASSERT_TRUE(ui::input::click(*t.btnExcluiUsuarioRecep));
    EXPECT_EQ(usuariosVida(1), "DEMO");
    sai(e, false);
  });
}

TEST_F(TabRecepcaoTest, ANewRecordIsStoredBeforeItsFirstUser) {
  // Company 5 has no stored record until this test.
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    completaNovoRegistro();
    TabRecepcao& t = aba(e, "Permissões");
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("MSILVA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // Adding the first user stores the new record first, so one row for company 5 exists
    // afterwards.
    ASSERT_TRUE(ui::input::click(*t.btnUsuarioPermissaoPedido));
    EXPECT_EQ(armazenado("COUNT(*)", 5).asFloat(), 1.0);
    EXPECT_EQ(usuariosVida(5), "MSILVA");
    // Shown in the grid: the row belongs to the stored record.
    EXPECT_EQ(e.Q_PermissoesControleVida->recordCount(), 1);
    sai(e, false);
  });
}

class TabRecepcaoConsultaTest : public TabRecepcaoTest {
 protected:
  // Same fixture, running as user "consulta".
  TabRecepcaoConsultaTest() { usuario = "consulta"; }
};

TEST_F(TabRecepcaoConsultaTest, AReadOnlyUserWritesNoRow) {
  const std::string antes = usuariosVida(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabRecepcao& t = aba(e, "Permissões");
    // For this user both permission buttons are disabled.
    EXPECT_FALSE(t.btnUsuarioPermissaoPedido->enabled());
    EXPECT_FALSE(t.btnExcluiUsuarioRecep->enabled());
    // Even reached past the disabled buttons, neither writes.
    driver->inModal([&](ui::Form&) {
      ASSERT_TRUE(pesquisa().Query1->locate("Usuário", Value("RCOSTA")));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // Called directly, bypassing the disabled button, the add handler throws Abort even with a
    // user picked in the search.
    EXPECT_THROW(t.btnUsuarioPermissaoPedido->onClick(*t.btnUsuarioPermissaoPedido), Abort);
    // Yes is queued so that the delete reaches its write path; it still throws Abort.
    driver->answer(ModalResult::Yes);
    EXPECT_THROW(t.btnExcluiUsuarioRecep->onClick(*t.btnExcluiUsuarioRecep), Abort);
    sai(e, false);
  });
  // The permission rows are compared with those read before opening.
  EXPECT_EQ(usuariosVida(1), antes);
}

}  // namespace
}  // namespace korva::editor::testing
