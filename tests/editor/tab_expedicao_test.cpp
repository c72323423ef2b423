// The dispatch tab over the small demo: what each kind of row stores, the rules between rows
// (and the looks a show derives without writing), the save and close checks that lead to the
// layout row, the tendal-exception and workstation dialogs with their stores, refusals and
// read-only users, and the summaries. Company 1 has tendal confirmation and workstation
// permission on, two exceptions and one workstation of each kind; company 3 has none.

#include <memory>
#include <string>
#include <vector>

#include "editor/detalhe_estacoes_trabalho.h"
#include "editor/detalhe_excecoes_expedicao.h"
#include "editor/property_rows.h"
#include "editor/tab_expedicao.h"
#include "platform/core/errors.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Most rows are named "cxDBVerticalGrid1" plus their column: "TIPO_EXPEDICAO" gives
// "cxDBVerticalGrid1TIPO_EXPEDICAO". Rows named otherwise ("VG_..." or "...DBEditorRowN") are
// passed as they are.
std::string linhaDe(const char* coluna) {
  return std::string("cxDBVerticalGrid1") + coluna;
}

// Fixture shared by every dispatch test: it reaches the tab and its rows, counts child rows in the
// database, and queues picks in the lookup dialog.
class TabExpedicaoTest : public EditorTest {
 protected:
  // Switching to this page also expands every category of the grid.
  TabExpedicao& aba(TF_ParametrosVendaDetalhe& e) {
    EXPECT_TRUE(ui::input::page(*e.PageControl1, "Expedição"));
    return *e.TabSheetExp;
  }
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }
  std::int64_t contagem(const std::string& sql) { return scalar(sql).asInteger(); }
  // Exception rows are counted straight in the database, so a count changes as soon as a dialog
  // stores or deletes a row, without an editor save.
  std::int64_t excecoes(int empresa) {
    return contagem(
        "SELECT COUNT(*) FROM korva_ven.parametro_expedicao_tendal WHERE CODIGO_EMPRESA = " +
        std::to_string(empresa));
  }
  std::int64_t estacoes(int empresa) {
    return contagem(
        "SELECT COUNT(*) FROM korva_ven.parametros_estacao_expedicao WHERE CODIGO_EMPRESA = " +
        std::to_string(empresa));
  }
  Value codigoProduto(int sequencial) {
    return scalar("SELECT CODIGO_PRODUTO FROM korva_ven.produto WHERE SEQUENCIAL_PRODUTO = " +
                  std::to_string(sequencial));
  }
  // The "code-description" text as the summaries show one product. Several are joined with ";".
  std::string textoProduto(int sequencial) {
    return scalar(
               "SELECT CODIGO_PRODUTO || '-' || DESCRICAO FROM korva_ven.produto "
               "WHERE SEQUENCIAL_PRODUTO = " +
               std::to_string(sequencial))
        .asText();
  }
  // Picks the row whose `coluna` is `valor` in the lookup dialog that opens next.
  void escolhe(const std::string& coluna, const Value& valor) {
    // Captures `coluna` and `valor` by value: the handler runs when the dialog opens, after
    // `escolhe` has returned, so references to its parameters would dangle.
    driver->inModal([this, coluna, valor](ui::Form&) {
      // `locate` moves the lookup's current row, and OK takes that row.
      ASSERT_TRUE(pesquisa().Query1->locate(coluna, valor));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
  }
  // Queues a cancel for the next lookup, so the click that opens it must store nothing.
  void cancelaPesquisa() {
    driver->inModal([this](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
  }
  // Delegates to the row helper, so the tests check locks the same way the tab sets them.
  static bool travada(const ui::EditorRow& row) { return LinhasPropriedade::Travada(row); }
};

// ---- what the rows store

TEST_F(TabExpedicaoTest, EachRowStoresTheChosenValueAndShowsItAgain) {
  // Starting values: separation NULL for the display check below, the vehicle label on so "Não" is
  // a change, and print form 'N' so 'U' is a change.
  altera(3,
         "TIPO_EXPEDICAO = 'B', SEPARACAO_PRODUTOS_POR_LOTE = NULL, UTILIZA_ETIQUETA_VEICULO = 1, "
         "IMPRIME_ETQ_CLIENTE_EXPEDICAO = 'N'");
  struct Caso {
    std::string linha;
    const char* escolha;  // a caption to choose, or the text typed
    // True types the text through `editRow`. False picks a caption through `chooseRow`.
    bool digita;
    const char* coluna;
    Value armazenado;  // numbers compared as numbers, the rest as text
  };
  // Every case is applied again on each of the three passes below, together with one separation
  // choice.
  const std::vector<Caso> casos = {
      {linhaDe("TIPO_EXPEDICAO"), "Balança", false, "TIPO_EXPEDICAO", Value("B")},
      {linhaDe("UTILIZA_ETIQUETA_RAST"), "Sim", false, "UTILIZA_ETIQUETA_RAST", Value(1)},
      {linhaDe("TIPO_BALANCA_EXPEDICAO"), "Toledo", false, "TIPO_BALANCA_EXPEDICAO", Value("T")},
      {linhaDe("SOLICITA_PLACA_EXPEDICAO"), "Sim", false, "SOLICITA_PLACA_EXPEDICAO", Value(1)},
      {"VG_UTILIZA_ETIQUETA_VEICULO", "Não", false, "UTILIZA_ETIQUETA_VEICULO", Value(0)},
      {linhaDe("IMPRIME_ETQ_CLIENTE_EXPEDICAO"), "Conforme Opção do Usuário (Manual)", false,
       "IMPRIME_ETQ_CLIENTE_EXPEDICAO", Value("U")},
      {linhaDe("LAYOUT_ETQ_CLIENTE_EXPEDICAO"), "Etiqueta Identificação do Cliente", false,
       "LAYOUT_ETQ_CLIENTE_EXPEDICAO", Value()},  // the layout's key, read below
      {linhaDe("FORMA_CONFERENCIA_EMBARQUE"), "Leitura de Etiquetas", false,
       "FORMA_CONFERENCIA_EMBARQUE", Value(1)},
      {"VG_ATIVA_PERMISSAO_ESTACAO_TRABALHO", "Sim", false, "PERMISSAO_ESTACAO_EXPEDICAO",
       Value(1)},
      {linhaDe("PESO_MINIMO_BALANCAO"), "75,125", true, "PESO_MINIMO_BALANCAO", Value(75.125)},
      {linhaDe("EMAIL_DEST_TARA_LOGISTICA"), "tara@frigorifico.com.br", true,
       "EMAIL_DEST_TARA_LOGISTICA", Value("tara@frigorifico.com.br")},
  };
  // The lowest active layout with that description: choosing its caption must store this key.
  const Value layout = scalar(
      "SELECT MIN(ID_LAYOUT_EXP) FROM korva_ven.layout_exp WHERE ATIVO = 1 AND "
      "DESCRICAO = 'Etiqueta Identificação do Cliente'");
  ASSERT_FALSE(layout.isNull()) << "demo layout missing";
  // Each option runs a full open, save and reopen cycle. The last one, "Somente Manual", stays
  // stored, and the final check expects 2.
  for (const char* separacao : {"Somente codbar EAN", "Codbar EAN ou Manual", "Somente Manual"}) {
    SCOPED_TRACE(separacao);
    edita(3, [&](TF_ParametrosVendaDetalhe& e) {
      TabExpedicao& t = aba(e);
      // Null in the table reads as "Somente codbar EAN".
      if (std::string(separacao) == "Somente codbar EAN") {
        EXPECT_EQ(t.linha(linhaDe("SEPARACAO_PRODUTOS_POR_LOTE")).displayText(),
                  "Somente codbar EAN");
      }
      for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        ui::EditorRow& row = t.linha(c.linha);
        if (c.digita) {
          t.cxDBVerticalGrid1->editRow(row, c.escolha);
        } else {
          t.cxDBVerticalGrid1->chooseRow(row, c.escolha);
        }
      }
      // Chosen after the other rows, so none of them overrides it before the save.
      t.cxDBVerticalGrid1->chooseRow(t.linha(linhaDe("SEPARACAO_PRODUTOS_POR_LOTE")), separacao);
      ASSERT_TRUE(ui::input::click(*e.B_Grava));
    });
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.linha);
      const Value guardado = armazenado(c.coluna, 3);
      // A NULL expected value stands for the layout key read above.
      const Value esperado = c.armazenado.isNull() ? layout : c.armazenado;
      // Numbers are compared with a tolerance: "75,125", typed with a decimal comma, must store
      // 75.125 whatever numeric type comes back.
      if (esperado.isNumber()) {
        ASSERT_TRUE(guardado.isNumber()) << guardado.asText();
        EXPECT_NEAR(guardado.asFloat(), esperado.asFloat(), 1e-9);
      } else {
        EXPECT_EQ(guardado.asText(), esperado.asText());
      }
    }
    // Stored, and shown again by the next opening.
    edita(3, [&](TF_ParametrosVendaDetalhe& e) {
      EXPECT_EQ(aba(e).linha(linhaDe("SEPARACAO_PRODUTOS_POR_LOTE")).displayText(), separacao);
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
  // The last option saved, "Somente Manual", is stored as 2.
  EXPECT_EQ(armazenado("SEPARACAO_PRODUTOS_POR_LOTE", 3), Value(2));
}

// Each number row shows its own decimals with a dot for thousands and a comma for decimals:
// "1234,5" shows as "1.234,50" in the two-decimal row and "1.234,500" in the three-decimal ones.
TEST_F(TabExpedicaoTest, NumbersShowTheRowsOwnFormat) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    struct Caso {
      const char* coluna;
      const char* digitado;
      const char* mostrado;
    } casos[] = {{"PESO_MINIMO_EXPEDICAO", "1234,5", "1.234,50"},
                 {"PESO_MEDIO_PALLET", "1234,5", "1.234,500"},
                 {"TARA_MINIMA_BALANCAO", "-2,25", "-2,250"}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.coluna);
      ui::EditorRow& row = t.linha(linhaDe(c.coluna));
      t.cxDBVerticalGrid1->editRow(row, c.digitado);
      EXPECT_EQ(row.displayText(), c.mostrado);
    }
    // The edits modified the record, so the save question comes and is answered No.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Email and directory rows refuse a line break inside the text. A ";"-separated list and a plain
// path are stored as typed.
TEST_F(TabExpedicaoTest, AnEmailOrPathThatCouldChangeTheMailOrFileIsRefused) {
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    struct Caso {
      const char* coluna;
      const char* texto;
      const char* aviso;  // nullptr: accepted
    } casos[] = {
        {"EMAIL_DEST_EXPED_LOGISTICA", "a@b.com.br;c@d.com", nullptr},
        {"EMAIL_DEST_EXPED_LOGISTICA", "a@b.com\r\nBcc: x@y.com", kEmailInvalido},
        {"EMAIL_DEST_TARA_LOGISTICA", "sem arroba", kEmailInvalido},
        {"DIRETORIO_ARQUIVO_ARMAZENAGEM", "/srv/troca", nullptr},
        {"DIRETORIO_ARQUIVO_ARMAZENAGEM", "/srv/troca\n/etc", kCaminhoInvalido},
    };
    // The directory row is unlocked by its parent.
    t.cxDBVerticalGrid1->chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow2"), "Sim");
    // A refusal throws `Abort` from the edit, shows the warning and leaves the column as it was.
    // An accepted text is stored exactly.
    for (const auto& c : casos) {
      SCOPED_TRACE(c.texto);
      // Read before the edit, so the refusal can be shown to change nothing.
      const Value antes = campo(c.coluna).value();
      if (c.aviso) {
        // The warning is modal and opens inside `editRow`, so its OK is queued first.
        driver->answer(ModalResult::OK);
        EXPECT_THROW(t.cxDBVerticalGrid1->editRow(t.linha(linhaDe(c.coluna)), c.texto), Abort);
        EXPECT_EQ(mensagem().text, c.aviso);
        EXPECT_EQ(campo(c.coluna).value(), antes);
      } else {
        t.cxDBVerticalGrid1->editRow(t.linha(linhaDe(c.coluna)), c.texto);
        EXPECT_EQ(campo(c.coluna).value(), Value(c.texto));
      }
    }
    // Only the accepted texts are stored; each refusal was undone before the save.
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("EMAIL_DEST_EXPED_LOGISTICA", 3), Value("a@b.com.br;c@d.com"));
  EXPECT_EQ(armazenado("DIRETORIO_ARQUIVO_ARMAZENAGEM", 3), Value("/srv/troca"));
}

// ---- rules between rows

TEST_F(TabExpedicaoTest, ReaderTypeHidesTraceabilityAndItsSexValidationAndStoresZeroInBoth) {
  // Starting point: scale, traceability on and sex validation on, so the reader choice below has
  // something to hide and clear.
  altera(1, "TIPO_EXPEDICAO = 'B', UTILIZA_ETIQUETA_RAST = 1, VALIDAR_SEXO_PRODUTO_EXPEDICAO = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    // Row references are taken once and stay valid while their visibility changes.
    ui::EditorRow& rast = t.linha(linhaDe("UTILIZA_ETIQUETA_RAST"));
    ui::EditorRow& sexo = t.linha(linhaDe("VALIDAR_SEXO_PRODUTO_EXPEDICAO"));
    ui::EditorRow& tipo = t.linha(linhaDe("TIPO_EXPEDICAO"));
    EXPECT_TRUE(rast.visible());
    EXPECT_TRUE(sexo.visible());

    // "Leitor" hides both rows and writes 0 in both columns.
    t.cxDBVerticalGrid1->chooseRow(tipo, "Leitor");
    EXPECT_FALSE(rast.visible());
    EXPECT_FALSE(sexo.visible());
    // `ValorInteiro` reads the field as an integer, so the check does not depend on how the column
    // holds 0.
    EXPECT_EQ(ValorInteiro(campo("UTILIZA_ETIQUETA_RAST").value()), 0);
    EXPECT_EQ(ValorInteiro(campo("VALIDAR_SEXO_PRODUTO_EXPEDICAO").value()), 0);

    // Back to the scale: the row is there again, still off, and the sex row stays hidden.
    t.cxDBVerticalGrid1->chooseRow(tipo, "Balança");
    // Back to the scale, the row shows again but keeps the 0 the reader wrote.
    EXPECT_TRUE(rast.visible());
    EXPECT_EQ(rast.displayText(), "Não");
    EXPECT_FALSE(sexo.visible());

    // Traceability on shows the sex row, off hides it and clears it.
    t.cxDBVerticalGrid1->chooseRow(rast, "Sim");
    // Traceability on shows sex validation again, as a show derives it.
    EXPECT_TRUE(sexo.visible());
    t.cxDBVerticalGrid1->chooseRow(sexo, "Sim");
    t.cxDBVerticalGrid1->chooseRow(rast, "Não");
    EXPECT_FALSE(sexo.visible());
    EXPECT_EQ(ValorInteiro(campo("VALIDAR_SEXO_PRODUTO_EXPEDICAO").value()), 0);
    // Saved with "Leitor", so the three stored values are 'L', 0 and 0.
    t.cxDBVerticalGrid1->chooseRow(tipo, "Leitor");
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  EXPECT_EQ(armazenado("TIPO_EXPEDICAO", 1), Value("L"));
  EXPECT_EQ(armazenado("UTILIZA_ETIQUETA_RAST", 1).asInteger(), 0);
  EXPECT_EQ(armazenado("VALIDAR_SEXO_PRODUTO_EXPEDICAO", 1).asInteger(), 0);
}

// Each rule touches only its own columns: some lock and clear, others lock and keep the value.
TEST_F(TabExpedicaoTest, RowRulesLockUnlockAndClearOnlyTheirOwnColumns) {
  // Every dependent starts unlocked and filled, so each lock and clear below can be seen.
  altera(1,
         "TIPO_TAMANHO_ETIQUETA_LOTE = 1, QUANTIDADE_ITENS_ETQ_LOTE = 6, "
         "UTILIZA_REMESSA_ARMAZENAGEM = 1, DIRETORIO_ARQUIVO_ARMAZENAGEM = '/srv/a', "
         "TIPO_MOV_DEV_ARMAZEM = 10, TRAVA_DATA_VALIDADE_EXPEDICAO = 1, LIMITE_DIAS_ENTREGA = 4, "
         "TIPO_BALANCA_EXPEDICAO = 'T', IMPRESSAO_ETIQUETA_AUTOMATICO = 1");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    ui::DBPropertyGrid& g = *t.cxDBVerticalGrid1;
    ui::EditorRow& lote = t.linha(linhaDe("QUANTIDADE_ITENS_ETQ_LOTE"));
    // With the stored tag size the quantity starts unlocked, holding 6.
    ASSERT_FALSE(travada(lote));

    // "Único" locks and empties its quantity; "A Cada" unlocks it empty.
    g.chooseRow(t.linha("VG_TIPO_TAMANHO_ETIQUETA_LOTE"), "Único");
    EXPECT_TRUE(travada(lote));
    // The stored 6 is emptied by "Único".
    EXPECT_TRUE(campo("QUANTIDADE_ITENS_ETQ_LOTE").isNull());
    g.chooseRow(t.linha("VG_TIPO_TAMANHO_ETIQUETA_LOTE"), "A Cada");
    EXPECT_FALSE(travada(lote));
    // Unlocking does not bring the 6 back: the quantity stays empty.
    EXPECT_TRUE(campo("QUANTIDADE_ITENS_ETQ_LOTE").isNull());

    // Storage off locks both children and clears only the directory.
    g.chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow2"), "Não");
    EXPECT_TRUE(travada(t.linha(linhaDe("DIRETORIO_ARQUIVO_ARMAZENAGEM"))));
    EXPECT_TRUE(travada(t.linha(linhaDe("TIPO_MOV_DEV_ARMAZEM"))));
    EXPECT_TRUE(campo("DIRETORIO_ARQUIVO_ARMAZENAGEM").isNull());
    // The movement type keeps its 10 though locked.
    EXPECT_EQ(campo("TIPO_MOV_DEV_ARMAZEM").value().asInteger(), 10);

    // The expiry lock locks its day limit and keeps it.
    g.chooseRow(t.linha(linhaDe("TRAVA_DATA_VALIDADE_EXPEDICAO")), "Não");
    // The day limit is locked but keeps its 4.
    EXPECT_TRUE(travada(t.linha(linhaDe("LIMITE_DIAS_ENTREGA"))));
    EXPECT_EQ(campo("LIMITE_DIAS_ENTREGA").value().asInteger(), 4);

    // The automatic label follows the scale type, whichever of the two rows changed.
    struct Caso {
      // Cases run in order on the same record, so each starts from the previous choice.
      std::string linha;
      const char* escolha;
      int automatico;
    } casos[] = {{linhaDe("TIPO_BALANCA_EXPEDICAO"), "Líder", 0},
                 {linhaDe("FECHAMENTO_EXPEDICAO"), "Faturamento", 0},
                 {linhaDe("TIPO_BALANCA_EXPEDICAO"), "Toledo", 1},
                 {linhaDe("FECHAMENTO_EXPEDICAO"), "Expedição", 1}};
    // The closing cases run once with "Líder" and once with "Toledo" in place, so both scale
    // values are checked after a closing change.
    for (const auto& c : casos) {
      SCOPED_TRACE(c.escolha);
      g.chooseRow(t.linha(c.linha), c.escolha);
      EXPECT_EQ(ValorInteiro(campo("IMPRESSAO_ETIQUETA_AUTOMATICO").value()), c.automatico);
    }

    // Tendal off disables the exceptions button; a click that gets through opens nothing.
    g.chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow8"), "Não");
    EXPECT_FALSE(t.linha("VG_EXCECOES").buttonEnabled());
    // The handler is called directly, past the disabled button. No modal handler is queued, so a
    // dialog opening would fail the test.
    t.cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick();
    // Workstation permission drives both workstation buttons together.
    g.chooseRow(t.linha("VG_ATIVA_PERMISSAO_ESTACAO_TRABALHO"), "Não");
    EXPECT_FALSE(t.linha("VG_ESTACOES_TRABALHO_CAIXARIA").buttonEnabled());
    EXPECT_FALSE(t.linha("VG_ESTACOES_TRABALHO_CARNE_OSSO").buttonEnabled());
    g.chooseRow(t.linha("VG_ATIVA_PERMISSAO_ESTACAO_TRABALHO"), "Sim");
    EXPECT_TRUE(t.linha("VG_ESTACOES_TRABALHO_CAIXARIA").buttonEnabled());

    // The rule changes modified the record, so No answers the save question.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// Opening the editor derives every lock, button and visibility from the stored values and clears
// no dependent column. The two cases set every controlling column one way and then the other.
TEST_F(TabExpedicaoTest, TheShowDerivesEveryLockAndClearsNothing) {
  struct Caso {
    const char* atribuicoes;
    // True expects every dependent row locked and the three buttons disabled.
    bool travadas;  // every dependent row locked, buttons off
  } casos[] = {
      {"TRAVA_DATA_VALIDADE_EXPEDICAO = 0, UTILIZA_REMESSA_ARMAZENAGEM = 0, "
       "UTILIZA_AREA_SEPARACAO = 0, UTILIZA_ETIQUETA_VEICULO = 0, TIPO_TAMANHO_CARRINHO = 0, "
       "TIPO_TAMANHO_ETIQUETA_LOTE = 0, CONFIRMA_PESO_EXPEDICAO_TENDAL = 0, "
       "PERMISSAO_ESTACAO_EXPEDICAO = 0, TIPO_EXPEDICAO = 'L', UTILIZA_ETIQUETA_RAST = 1",
       true},
      {"TRAVA_DATA_VALIDADE_EXPEDICAO = 1, UTILIZA_REMESSA_ARMAZENAGEM = 1, "
       "UTILIZA_AREA_SEPARACAO = 1, UTILIZA_ETIQUETA_VEICULO = 1, TIPO_TAMANHO_CARRINHO = 1, "
       "TIPO_TAMANHO_ETIQUETA_LOTE = 1, CONFIRMA_PESO_EXPEDICAO_TENDAL = 1, "
       "PERMISSAO_ESTACAO_EXPEDICAO = 1, TIPO_EXPEDICAO = 'B', UTILIZA_ETIQUETA_RAST = 0",
       false},
  };
  const char* dependentes[] = {"LIMITE_DIAS_ENTREGA",      "DIRETORIO_ARQUIVO_ARMAZENAGEM",
                               "TIPO_MOV_DEV_ARMAZEM",     "ID_CAMARA_SEPARACAO",
                               "ID_LAYOUT_ETQ_CAMINHAO",   "QUANTIDADE_ITENS_CARRINHO",
                               "QUANTIDADE_ITENS_ETQ_LOTE"};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.atribuicoes);
    // Dependents are given non-NULL values, so a show that cleared any of them would show up.
    altera(1, std::string(c.atribuicoes) +
                  ", LIMITE_DIAS_ENTREGA = 3, DIRETORIO_ARQUIVO_ARMAZENAGEM = '/srv/x', "
                  "TIPO_MOV_DEV_ARMAZEM = 10, ID_CAMARA_SEPARACAO = 1, "
                  "ID_LAYOUT_ETQ_CAMINHAO = 6, QUANTIDADE_ITENS_CARRINHO = 12, "
                  "QUANTIDADE_ITENS_ETQ_LOTE = 7, VALIDAR_SEXO_PRODUTO_EXPEDICAO = 1");
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabExpedicao& t = aba(e);
      for (const char* coluna : dependentes) {
        // Each dependent's lock follows its controlling column, and its value stays non-NULL
        // either way.
        EXPECT_EQ(travada(t.linha(linhaDe(coluna))), c.travadas) << coluna;
        EXPECT_FALSE(campo(coluna).isNull()) << coluna;
      }
      for (const char* botao :
           {"VG_EXCECOES", "VG_ESTACOES_TRABALHO_CAIXARIA", "VG_ESTACOES_TRABALHO_CARNE_OSSO"}) {
        // The three child-row buttons are enabled exactly when nothing is locked.
        EXPECT_EQ(t.linha(botao).buttonEnabled(), !c.travadas) << botao;
      }
      // Traceability shown exactly for "B", sex validation exactly with traceability labels.
      EXPECT_EQ(t.linha(linhaDe("UTILIZA_ETIQUETA_RAST")).visible(), !c.travadas);
      // The first case has traceability 1 under 'L': the traceability row is hidden, yet sex
      // validation shows.
      EXPECT_EQ(t.linha(linhaDe("VALIDAR_SEXO_PRODUTO_EXPEDICAO")).visible(), c.travadas);
      // The hidden sex row in the second case keeps its stored 1: a show clears nothing.
      EXPECT_EQ(ValorInteiro(campo("VALIDAR_SEXO_PRODUTO_EXPEDICAO").value()), 1);
      // Untouched: closing asks nothing.
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
    // Nothing was saved or cleared: the stored day limit is still 3.
    EXPECT_EQ(armazenado("LIMITE_DIAS_ENTREGA", 1).asInteger(), 3);
  }
}

// Four categories are collapsed as designed. Opening the page expands them all, and the two
// buttons collapse and expand every category.
TEST_F(TabExpedicaoTest, TheTabExpandsEveryCategoryAndTheButtonsExpandAndCollapse) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = *e.TabSheetExp;
    // Collected again on each call, so each check reads the grid's current categories.
    auto categorias = [&] {
      std::vector<ui::PropertyRow*> c;
      for (ui::PropertyRow* row : t.cxDBVerticalGrid1->allRows()) {
        if (row->isCategory()) c.push_back(row);
      }
      return c;
    };
    // As designed: a few categories collapsed.
    std::vector<std::string> fechadas;
    // Read before `aba`, since switching to the page expands everything.
    for (ui::PropertyRow* c : categorias()) {
      if (!c->expanded()) fechadas.push_back(c->caption());
    }
    EXPECT_EQ(fechadas, (std::vector<std::string>{"Controle Logística", "Capacidade Excedida",
                                                  "Armazenagem Terceiros", "Controle Balanção"}));
    // The page switch itself expands all categories.
    aba(e);
    for (ui::PropertyRow* c : categorias()) EXPECT_TRUE(c->expanded()) << c->caption();
    ASSERT_TRUE(ui::input::click(*t.b_Retrair));
    for (ui::PropertyRow* c : categorias()) EXPECT_FALSE(c->expanded()) << c->caption();
    ASSERT_TRUE(ui::input::click(*t.b_Expandir));
    for (ui::PropertyRow* c : categorias()) EXPECT_TRUE(c->expanded()) << c->caption();
    // Hints of the two buttons, compared exactly.
    EXPECT_EQ(t.b_Expandir->hint(), "Expandir Ítens");
    EXPECT_EQ(t.b_Retrair->hint(), "Retrair Ítens");
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- save and close checks

TEST_F(TabExpedicaoTest, SaveAndCloseWithoutTheLabelLayoutLeadToTheLayoutRow) {
  // Print form 'P' with no layout: both save and close must stop and lead to the layout row.
  altera(1, "IMPRIME_ETQ_CLIENTE_EXPEDICAO = 'P', LAYOUT_ETQ_CLIENTE_EXPEDICAO = NULL");
  // Checks that the warning came, the dispatch page is active, the grid has the focus, and its
  // focused row is the layout row.
  auto naLinha = [&](TF_ParametrosVendaDetalhe& e, const char* quando) {
    SCOPED_TRACE(quando);
    TabExpedicao& t = *e.TabSheetExp;
    EXPECT_EQ(mensagem().text, TF_ParametrosVendaDetalhe::kAvisoLayoutEtiquetaCliente);
    EXPECT_EQ(e.PageControl1->activePage(), &t);
    EXPECT_EQ(e.activeControl(), t.cxDBVerticalGrid1);
    EXPECT_EQ(t.cxDBVerticalGrid1->focusedRow(), &t.linha(linhaDe("LAYOUT_ETQ_CLIENTE_EXPEDICAO")));
  };
  // Another page and row in front before each attempt.
  auto longe = [&](TF_ParametrosVendaDetalhe& e) {
    // Another page and another focused row are set first, so the move to the layout row is
    // observable.
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Parâmetros Gerais"));
    e.TabSheetExp->cxDBVerticalGrid1->setFocusedRow(
        &e.TabSheetExp->linha(linhaDe("TIPO_EXPEDICAO")));
  };
  // Two callbacks: the second runs in the editor that is still open after the first one's close
  // was refused.
  edita(1, {[&](TF_ParametrosVendaDetalhe& e) {
              longe(e);
              // The warning is modal and opens during the click, so OK is queued before it.
              driver->answer(ModalResult::OK);
              ASSERT_TRUE(ui::input::click(*e.B_Grava));
              naLinha(e, "save");
              // The refused save left the stored print form at 'P'.
              EXPECT_EQ(armazenado("IMPRIME_ETQ_CLIENTE_EXPEDICAO", 1), Value("P"));
              longe(e);
              driver->answer(ModalResult::OK);
              ASSERT_TRUE(ui::input::click(*e.B_Sair));
            },
            // The close was refused: the editor is still open.
            [&](TF_ParametrosVendaDetalhe& e) {
              naLinha(e, "close");
              // With the print form off, closing is allowed again.
              TabExpedicao& t = *e.TabSheetExp;
              // With "Não Imprime" no layout is needed, so the close check passes.
              t.cxDBVerticalGrid1->chooseRow(t.linha(linhaDe("IMPRIME_ETQ_CLIENTE_EXPEDICAO")),
                                             "Não Imprime");
              // The change modified the record, so the save question is answered No.
              driver->answer(ModalResult::No);
              ASSERT_TRUE(ui::input::click(*e.B_Sair));
            }});
}

// A separation area without a cold room stops the save and brings the dispatch tab forward.
TEST_F(TabExpedicaoTest, SeparationAreaWithoutColdRoomStopsTheSaveOnTheDispatchTab) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    // Turning the area off empties the cold room. Turning it on again unlocks it still empty.
    t.cxDBVerticalGrid1->chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow3"), "Não");
    EXPECT_TRUE(campo("ID_CAMARA_SEPARACAO").isNull());
    t.cxDBVerticalGrid1->chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow3"), "Sim");
    EXPECT_FALSE(travada(t.linha(linhaDe("ID_CAMARA_SEPARACAO"))));
    // Another page is shown first, so the save visibly brings the dispatch tab back.
    ASSERT_TRUE(ui::input::page(*e.PageControl1, "Parâmetros Gerais"));
    driver->answer(ModalResult::OK);
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
    EXPECT_EQ(mensagem().text, TF_ParametrosVendaDetalhe::kAvisoAreaSeparacao);
    EXPECT_EQ(e.PageControl1->activePage(), &t);
    // Closed without saving: the stored cold room stays 1.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::close(e));
  });
  EXPECT_EQ(armazenado("ID_CAMARA_SEPARACAO", 1).asInteger(), 1);
}

// ---- tendal exceptions

TEST_F(TabExpedicaoTest, ExceptionsAreAddedWithKeyAndCompanyCancelledStoresNothingDeleteRemoves) {
  // Company 1 starts with exactly two exceptions, products 17 and 18.
  const std::int64_t antes = excecoes(1);
  ASSERT_EQ(antes, 2);
  // The highest key in the whole table: a new exception must get a greater one.
  const Value chaveAntes =
      scalar("SELECT MAX(ID_PARAMETRO_EXPEDICAO_TENDAL) FROM korva_ven.parametro_expedicao_tendal");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    EXPECT_EQ(t.linha("VG_EXCECOES").displayText(), textoProduto(17) + ";" + textoProduto(18));
    // Handler for the exceptions dialog that the row button click at the end opens. Everything
    // inside runs while it is open.
    driver->inModal([&](ui::Form& f) {
      auto& d = dynamic_cast<TF_ParametrosVendaDetalheExcecoes&>(f);
      EXPECT_EQ(d.caption(), "Confirmação de Peso na Expedição de Tendal - Exceções");
      EXPECT_FALSE(d.B_Novo->visible());
      EXPECT_FALSE(d.B_Grava->visible());
      EXPECT_TRUE(d.B_Sair->visible());
      EXPECT_EQ(d.Q_ParametrosProdutoExpedicao().recordCount(), 2);

      // Only bone-in products without an exception are offered.
      driver->inModal([&](ui::Form&) {
        // Nested handler for the lookup that `btnIncluir` opens.
        db::Dataset& q = *pesquisa().Query1;
        EXPECT_FALSE(q.locate("Código", codigoProduto(17)));
        EXPECT_FALSE(q.locate("Código", codigoProduto(1)));
        ASSERT_TRUE(q.locate("Código", codigoProduto(19)));
        ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
      });
      // Including stores the exception in the database at once, with no editor save.
      ASSERT_TRUE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(excecoes(1), antes + 1);
      EXPECT_GT(scalar("SELECT ID_PARAMETRO_EXPEDICAO_TENDAL FROM "
                       "korva_ven.parametro_expedicao_tendal WHERE SEQUENCIAL_PRODUTO = 19 "
                       "AND CODIGO_EMPRESA = 1")
                    .asFloat(),
                chaveAntes.asFloat());
      // The dialog's list is refreshed to show the new row.
      EXPECT_EQ(d.Q_ParametrosProdutoExpedicao().recordCount(), 3);

      // With the lookup cancelled, including stores nothing.
      cancelaPesquisa();
      ASSERT_TRUE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(excecoes(1), antes + 1);

      // Deleted at once, without a question.
      ASSERT_TRUE(d.Q_ParametrosProdutoExpedicao().locate("SEQUENCIAL_PRODUTO", Value(17)));
      // The delete reaches the database at once, and no question is asked.
      ASSERT_TRUE(ui::input::click(*d.btnExcluir));
      EXPECT_EQ(excecoes(1), antes);
      EXPECT_EQ(contagem("SELECT COUNT(*) FROM korva_ven.parametro_expedicao_tendal "
                         "WHERE SEQUENCIAL_PRODUTO = 17 AND CODIGO_EMPRESA = 1"),
                0);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    // The click that opens the dialog and runs the queued handlers.
    t.cxDBVerticalGrid1->clickRowButton(t.linha("VG_EXCECOES"));
    // Read again after the dialog, in code order.
    EXPECT_EQ(t.linha("VG_EXCECOES").displayText(), textoProduto(18) + ";" + textoProduto(19));
    // No answer is needed: the dialog's writes did not modify the editor's record.
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// An unsaved record must be stored before its first exception. When its values are refused,
// neither the record nor the exception is stored.
TEST_F(TabExpedicaoTest, ANewRecordIsStoredBeforeItsFirstException) {
  edita(0, [&](TF_ParametrosVendaDetalhe& e) {
    // The last company of the list, 5, has no stored record yet.
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    ASSERT_EQ(campo("CODIGO_EMPRESA").value(), Value(5));
    TabExpedicao& t = aba(e);
    // The summary follows the chosen company, not the one preset first.
    EXPECT_EQ(t.linha("VG_EXCECOES").displayText(), "");
    // Tendal on enables the exceptions button on the new record.
    t.cxDBVerticalGrid1->chooseRow(t.linha("cxDBVerticalGrid1DBEditorRow8"), "Sim");
    ASSERT_TRUE(t.linha("VG_EXCECOES").buttonEnabled());

    // Its defaults alone are refused: nothing is stored, neither record nor exception.
    driver->inModal([&](ui::Form& f) {
      auto& d = dynamic_cast<TF_ParametrosVendaDetalheExcecoes&>(f);
      // Queues a pick of product 19 for the lookup the include opens.
      escolhe("Código", codigoProduto(19));
      driver->answer(ModalResult::OK);
      // The include reports failure: the record could not be stored with only its defaults.
      EXPECT_FALSE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(mensagem().text, kSerieEntradaForaDoIntervalo);
      // Counts stored records of company 5: still none.
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(0));
      EXPECT_EQ(excecoes(5), 0);

      // Once the record is complete, the same include first stores the record and then its
      // exception.
      completaNovoRegistro();
      escolhe("Código", codigoProduto(19));
      ASSERT_TRUE(ui::input::click(*d.btnIncluir));
      EXPECT_EQ(armazenado("COUNT(*)", 5), Value(1));
      EXPECT_EQ(excecoes(5), 1);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    t.cxDBVerticalGrid1->clickRowButton(t.linha("VG_EXCECOES"));
    // The record stored by the dialog stays open in edit, not insert.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
    // The summary is read again and shows the new exception.
    EXPECT_EQ(t.linha("VG_EXCECOES").displayText(), textoProduto(19));
    ASSERT_TRUE(ui::input::click(*e.B_Grava));
  });
  // The final save keeps tendal confirmation on.
  EXPECT_EQ(armazenado("CONFIRMA_PESO_EXPEDICAO_TENDAL", 5).asInteger(), 1);
}

// ---- workstations

TEST_F(TabExpedicaoTest, WorkstationsOfEachKindAreStoredAfterTheRecordAndDeletedAtOnce) {
  struct Caso {
    bool caixaria;
    const char* botao;
    const char* legenda;
    // The kind's own flag column. `outra` is the other kind's flag, which must stay 0.
    const char* permite;  // the kind's column
    const char* outra;
  } casos[] = {
      {true, "VG_ESTACOES_TRABALHO_CAIXARIA", "Estações de Trabalho Permitidas - Caixaria",
       "PERMITE_CAIXARIA", "PERMITE_CARNE_COM_OSSO"},
      {false, "VG_ESTACOES_TRABALHO_CARNE_OSSO", "Estações de Trabalho Permitidas - Carne com Osso",
       "PERMITE_CARNE_COM_OSSO", "PERMITE_CAIXARIA"},
  };
  // Each pass deletes company 1's workstations and resets the plate flag, so both kinds start
  // empty and unsaved.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.botao);
    exec("DELETE FROM korva_ven.parametros_estacao_expedicao WHERE CODIGO_EMPRESA = 1");
    altera(1, "SOLICITA_PLACA_EXPEDICAO = 0");
    edita(1, [&](TF_ParametrosVendaDetalhe& e) {
      TabExpedicao& t = aba(e);
      EXPECT_EQ(t.linha(c.botao).displayText(), "");
      // An edit in progress is stored with the record before the dialog opens.
      t.cxDBVerticalGrid1->chooseRow(t.linha(linhaDe("SOLICITA_PLACA_EXPEDICAO")), "Sim");
      driver->inModal([&](ui::Form& f) {
        auto& d = dynamic_cast<TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao&>(f);
        // The plate choice made just before is already stored when the dialog opens.
        EXPECT_EQ(armazenado("SOLICITA_PLACA_EXPEDICAO", 1).asInteger(), 1);
        EXPECT_EQ(d.caption(), c.legenda);
        // The dialog's kind flag: 1 for crates and 0 for bone-in meat.
        EXPECT_EQ(d.v_caixaria, c.caixaria ? 1 : 0);
        // Stations 13 and 11 are each picked and included in turn.
        for (int estacao : {13, 11}) {
          escolhe("Id", Value(estacao));
          ASSERT_TRUE(ui::input::click(*d.btnIncluir));
        }
        // A cancelled lookup adds nothing: still two rows.
        cancelaPesquisa();
        ASSERT_TRUE(ui::input::click(*d.btnIncluir));
        EXPECT_EQ(estacoes(1), 2);
        // Reads "kind/other" for station 13, for example "PERMITE_CAIXARIA || '/' ||
        // PERMITE_CARNE_COM_OSSO", expecting "1/0".
        const std::string linha = "SELECT " + std::string(c.permite) + " || '/' || " + c.outra +
                                  " FROM korva_ven.parametros_estacao_expedicao "
                                  "WHERE CODIGO_EMPRESA = 1 AND ID_PARAMETRO_BALANCA = 13";
        EXPECT_EQ(scalar(linha).asText(), "1/0");
        // Every stored row received a key.
        EXPECT_EQ(contagem("SELECT COUNT(*) FROM korva_ven.parametros_estacao_expedicao "
                           "WHERE ID_PARAMETRO_ESTACAO_EXPEDICAO IS NULL"),
                  0);
        // Listed by computer name.
        EXPECT_EQ(d.cxGrid1->cellText(0, d.cxGrid1->columnOf("NOME_ALIAS")), "Balança Expedição 1");
        // The delete takes only station 11 and reaches the database at once.
        ASSERT_TRUE(d.Q_ParametrosEstacao().locate("ID_PARAMETRO_BALANCA", Value(11)));
        ASSERT_TRUE(ui::input::click(*d.btnExcluir));
        EXPECT_EQ(estacoes(1), 1);
        ASSERT_TRUE(ui::input::click(*d.B_Sair));
      });
      t.cxDBVerticalGrid1->clickRowButton(t.linha(c.botao));
      EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Edit);
      // The summary, read again, shows only the remaining station.
      EXPECT_EQ(t.linha(c.botao).displayText(), "Recepção de Produtos");
      // No answer is needed: the record was stored before the dialog opened.
      ASSERT_TRUE(ui::input::click(*e.B_Sair));
    });
  }
}

// When the save that precedes the workstation dialog is refused, the click stops: no dialog opens
// and nothing is stored.
TEST_F(TabExpedicaoTest, ASaveRefusalEndsTheWorkstationClick) {
  altera(1, "UTILIZA_AREA_SEPARACAO = 1, ID_CAMARA_SEPARACAO = NULL, SOLICITA_PLACA_EXPEDICAO = 0");
  const std::int64_t antes = estacoes(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    // An edit in progress, so the click must save first, and that save is refused.
    t.cxDBVerticalGrid1->chooseRow(t.linha(linhaDe("SOLICITA_PLACA_EXPEDICAO")), "Sim");
    // No dialog is queued: one opening would fail the test.
    driver->answer(ModalResult::OK);
    t.cxDBVerticalGrid1->clickRowButton(t.linha("VG_ESTACOES_TRABALHO_CAIXARIA"));
    // The separation area check refused the save.
    EXPECT_EQ(mensagem().text, TF_ParametrosVendaDetalhe::kAvisoAreaSeparacao);
    EXPECT_EQ(estacoes(1), antes);
    // The edit stayed unstored: the plate flag is still 0.
    EXPECT_EQ(armazenado("SOLICITA_PLACA_EXPEDICAO", 1).asInteger(), 0);
    driver->answer(ModalResult::No);
    // Closed answering No, so the refused edit is discarded.
    ASSERT_TRUE(ui::input::close(e));
  });
}

// ---- summaries

TEST_F(TabExpedicaoTest, ACompanyWithoutRowsShowsEmptySummariesAlsoAfterRenew) {
  // Company 1's summaries are filled. After renewing into company 5, and for company 3, all three
  // summaries are empty.
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    EXPECT_EQ(t.linha("VG_EXCECOES").displayText(), textoProduto(17) + ";" + textoProduto(18));
    EXPECT_EQ(t.linha("VG_ESTACOES_TRABALHO_CAIXARIA").displayText(), "Balança Expedição 1");
    EXPECT_EQ(t.linha("VG_ESTACOES_TRABALHO_CARNE_OSSO").displayText(), "Expedição Caixaria");
    // Saved and renewed into a new record: nothing of company 1 stays.
    ASSERT_TRUE(ui::input::click(*e.B_Novo));
    // The renew left a new record in insert.
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    ASSERT_TRUE(ui::input::choose(*e.DBLookupComboBox1, e.DBLookupComboBox1->listItems().back()));
    ASSERT_EQ(campo("CODIGO_EMPRESA").value(), Value(5));
    // The summaries follow the new company, 5, and keep nothing of company 1.
    for (const char* linha :
         {"VG_EXCECOES", "VG_ESTACOES_TRABALHO_CAIXARIA", "VG_ESTACOES_TRABALHO_CARNE_OSSO"}) {
      EXPECT_EQ(t.linha(linha).displayText(), "") << linha;
    }
    // The renewed record is discarded unsaved.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::close(e));
  });
  edita(3, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    for (const char* linha :
         {"VG_EXCECOES", "VG_ESTACOES_TRABALHO_CAIXARIA", "VG_ESTACOES_TRABALHO_CARNE_OSSO"}) {
      EXPECT_EQ(t.linha(linha).displayText(), "") << linha;
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- a user without update permission

class TabExpedicaoConsultaTest : public TabExpedicaoTest {
 protected:
  // Set in the constructor, which gtest runs before `SetUp`, so every editor opens as this user.
  TabExpedicaoConsultaTest() { usuario = "consulta"; }
};

// A read-only user has the three buttons disabled. Called directly, adding and deleting throw
// `Abort` before any lookup and write no row.
TEST_F(TabExpedicaoConsultaTest, AReadOnlyUserWritesNoChildRow) {
  // Counts taken first, so any write by the dialog would change them.
  const std::int64_t tendal = excecoes(1), balancas = estacoes(1);
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    TabExpedicao& t = aba(e);
    for (const char* linha :
         {"VG_EXCECOES", "VG_ESTACOES_TRABALHO_CAIXARIA", "VG_ESTACOES_TRABALHO_CARNE_OSSO"}) {
      EXPECT_FALSE(t.linha(linha).buttonEnabled()) << linha;
    }
    // A click that gets through shows the rows; adding and deleting stop before any lookup.
    driver->inModal([&](ui::Form& f) {
      auto& d = dynamic_cast<TF_ParametrosVendaDetalheExcecoes&>(f);
      EXPECT_EQ(d.Q_ParametrosProdutoExpedicao().recordCount(), 2);
      EXPECT_FALSE(d.btnIncluir->enabled());
      EXPECT_FALSE(d.btnExcluir->enabled());
      // No lookup handler is queued, so the `Abort` must come before any lookup opens.
      EXPECT_THROW(d.btnIncluir->onClick(*d.btnIncluir), Abort);
      EXPECT_THROW(d.btnExcluir->onClick(*d.btnExcluir), Abort);
      ASSERT_TRUE(ui::input::click(*d.B_Sair));
    });
    // The direct handler call opens the dialog handled above, past the disabled button.
    t.cxDBVerticalGrid1DBEditorRow9EditPropertiesButtonClick();
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Neither table changed for the read-only user.
  EXPECT_EQ(excecoes(1), tendal);
  EXPECT_EQ(estacoes(1), balancas);
}

}  // namespace
}  // namespace korva::editor::testing
