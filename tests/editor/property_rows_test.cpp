// Property-grid rows declared as data, on a small grid over the list window's record of
// company 1: what each kind of row stores, child rows locked by their parent, the typed-text
// search and the write check of rows posted at once.

#include <cmath>
#include <memory>
#include <string>

#include "editor/property_rows.h"
#include "framework/detail_grid.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

// Fixture: a record-editor window holding a property grid bound to the list's main table,
// positioned on company 1. It also builds a layouts dataset that serves as a lookup row's list.
class LinhasTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Known start values that later checks compare against, such as LIMITE_DIAS_ENTREGA 3,
    // QUANTIDADE_ITENS_CARRINHO 8 and ESPECIE_COBRANCA_MEIA_NOTA 1.
    altera(1,
           "TIPO_EXPEDICAO = 'B', UTILIZA_ETIQUETA_RAST = 0, UTILIZA_ETIQUETA_VEICULO = 0, "
           "CASA_DECIMAL_PESO_NFE = 0, ID_LAYOUT_ETQ_CAMINHAO = NULL, LIMITE_DIAS_ENTREGA = 3, "
           "TRAVA_DATA_VALIDADE_EXPEDICAO = 0, TIPO_TAMANHO_CARRINHO = 1, "
           "QUANTIDADE_ITENS_CARRINHO = 8, ESPECIE_COBRANCA_MEIA_NOTA = 1");
    // The window is a record editor, as the parameter editor is: its write check applies.
    janela =
        &ui::create<framework::TCF_DetailGridXE>(&ui::Application::instance().owner(), "F_Linhas");
    // The grid is owned and parented by the window and bound to the list's data source. Row edits
    // therefore go straight into the list's record.
    grade = &ui::create<ui::DBPropertyGrid>(janela, "cxDBVerticalGrid1");
    grade->setParent(janela);
    grade->setDataSource(lista->dsMainTable.get());
    // Built on the session's connection but not opened here. Only AbreListas opens it.
    layouts = std::make_unique<db::Dataset>(session->connection());
    layouts->setSql(
        "SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" FROM korva_ven.layout_exp "
        "WHERE ATIVO = 1 AND NOVO_LAYOUT = 1");
    dsLayouts = std::make_unique<db::DataSource>(layouts.get());
    // Rows show and edit the record this positions on.
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
  }

  // dsLayouts wraps the layouts dataset, so it is destroyed first. The rows go before both, since
  // a row may hold the data source.
  void TearDown() override {
    // Before the session goes.
    linhas.reset();
    dsLayouts.reset();
    layouts.reset();
    EditorTest::TearDown();
  }

  // Builds the rows from the declaration, replacing any rows from an earlier call.
  void cria(std::vector<LinhaPropriedade> declaracao) {
    linhas = std::make_unique<LinhasPropriedade>(*grade, *janela, std::move(declaracao));
  }
  db::Dataset& registro() { return *lista->MainTable; }
  // Finds a row by its declared name.
  ui::EditorRow& linha(const char* nome) { return linhas->editor(nome); }

  framework::TCF_DetailGridXE* janela = nullptr;
  ui::DBPropertyGrid* grade = nullptr;
  std::unique_ptr<db::Dataset> layouts;
  std::unique_ptr<db::DataSource> dsLayouts;
  std::unique_ptr<LinhasPropriedade> linhas;
};

// The cases show which values read as integers. Null, empty text, fractional text and text with
// trailing letters count as 0. Surrounding spaces are ignored, and the floating value 2.0 reads as
// 2.
TEST(ValorInteiro, ReadsNumbersAndCountsAnythingElseAsZero) {
  struct Caso {
    Value valor;
    int esperado;
  } casos[] = {{Value(), 0},      {Value("1"), 1},   {Value(" 7 "), 7}, {Value("-2"), -2},
               {Value("abc"), 0}, {Value("1.5"), 0}, {Value(""), 0},    {Value(3), 3},
               {Value(2.0), 2},   {Value("1x"), 0}};
  for (const auto& caso : casos) {
    // The value's text names the failing case.
    EXPECT_EQ(ValorInteiro(caso.valor), caso.esperado) << caso.valor.asText();
  }
}

TEST_F(LinhasTest, EachKindOfRowStoresTheChosenValue) {
  // One row of each kind. catExpedicao is a category that two of the rows name as their parent.
  cria({
      {.nome = "catExpedicao", .tipo = TipoLinha::Categoria, .legenda = "Tipo Expedição"},
      {.nome = "VG_TIPO_EXPEDICAO",
       .tipo = TipoLinha::Radio,
       .legenda = "Tipo Expedição",
       .coluna = "TIPO_EXPEDICAO",
       .pai = "catExpedicao",
       .itens = {{"Leitor", "L"}, {"Balança", "B"}}},
      {.nome = "VG_UTILIZA_ETIQUETA_RAST",
       .tipo = TipoLinha::SimNao,
       .coluna = "UTILIZA_ETIQUETA_RAST",
       .pai = "catExpedicao"},
      {.nome = "VG_UTILIZA_ETIQUETA_VEICULO",
       .tipo = TipoLinha::SimNao,
       .coluna = "UTILIZA_ETIQUETA_VEICULO",
       .numeros = true},
      {.nome = "VG_CASA_DECIMAL_PESO_NFE",
       .tipo = TipoLinha::Lista,
       .coluna = "CASA_DECIMAL_PESO_NFE",
       .itens = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}}},
      {.nome = "VG_ID_LAYOUT_ETQ_CAMINHAO",
       .tipo = TipoLinha::ListaConsulta,
       .coluna = "ID_LAYOUT_ETQ_CAMINHAO",
       .lista = dsLayouts.get(),
       .listaSoNaAba = true},
      {.nome = "VG_LIMITE_DIAS_ENTREGA",
       .tipo = TipoLinha::Spin,
       .coluna = "LIMITE_DIAS_ENTREGA",
       .minimo = 0},
      {.nome = "VG_PESO_MINIMO_EXPEDICAO",
       .tipo = TipoLinha::Numero,
       .coluna = "PESO_MINIMO_EXPEDICAO",
       .casas = 2,
       .formato = ",0.00"},
      {.nome = "VG_DATA_INICIO_CONTROLE_FAT",
       .tipo = TipoLinha::Data,
       .coluna = "DATA_INICIO_CONTROLE_FAT"},
      {.nome = "VG_HORA_INICIO_FATURAMENTO",
       .tipo = TipoLinha::Hora,
       .coluna = "HORA_INICIO_FATURAMENTO"},
      {.nome = "VG_EMAIL_DEST_TARA_LOGISTICA",
       .tipo = TipoLinha::Texto,
       .coluna = "EMAIL_DEST_TARA_LOGISTICA"},
      {.nome = "VG_ESPECIE_COBRANCA",
       .tipo = TipoLinha::TextoPesquisa,
       .coluna = "DESCRICAO_ESPECIE_COBRANCA",
       .pesquisa = PesquisaDigitada{.tabela = "KORVA_FIN.ESPECIE_COBRANCA",
                                    .colunaBusca = "DESCRICAO",
                                    .colunaValor = "DESCRICAO",
                                    .colunaRegistro = "ESPECIE_COBRANCA_MEIA_NOTA",
                                    .colunaOutra = "ID_ESPECIE_COBRANCA",
                                    .mensagem = "Espécie Cobrança não cadastrado !"}},
  });
  // The lookup list is read only while its tab is active.
  EXPECT_FALSE(layouts->active());
  // Opens the lookup lists of the rows, which activates the layouts dataset.
  linhas->AbreListas();
  EXPECT_TRUE(layouts->active());
  // A row's pai places it under the named row.
  EXPECT_EQ(linhas->linha("VG_TIPO_EXPEDICAO").parentRow(), &linhas->linha("catExpedicao"));

  // Escolhe picks a list item; Digita types text into the row's editor.
  enum class Acao { Escolhe, Digita };
  struct Caso {
    const char* linha;
    Acao acao;
    const char* entrada;
    const char* armazenado;  // the stored column (or an expression over it)
    Value esperado;          // numbers compared as numbers, the rest as text
  } casos[] = {
      {"VG_TIPO_EXPEDICAO", Acao::Escolhe, "Leitor", "TIPO_EXPEDICAO", Value("L")},
      {"VG_UTILIZA_ETIQUETA_RAST", Acao::Escolhe, "Sim", "UTILIZA_ETIQUETA_RAST", Value(1)},
      {"VG_UTILIZA_ETIQUETA_VEICULO", Acao::Escolhe, "Sim", "UTILIZA_ETIQUETA_VEICULO", Value(1)},
      {"VG_CASA_DECIMAL_PESO_NFE", Acao::Escolhe, "2", "CASA_DECIMAL_PESO_NFE", Value(2)},
      {"VG_ID_LAYOUT_ETQ_CAMINHAO", Acao::Escolhe, "Etiqueta Veículo de Embarque",
       "ID_LAYOUT_ETQ_CAMINHAO", Value(6)},
      {"VG_LIMITE_DIAS_ENTREGA", Acao::Digita, "15", "LIMITE_DIAS_ENTREGA", Value(15)},
      {"VG_PESO_MINIMO_EXPEDICAO", Acao::Digita, "12,5", "PESO_MINIMO_EXPEDICAO", Value(12.5)},
      {"VG_DATA_INICIO_CONTROLE_FAT", Acao::Digita, "05/03/2026",
       "TO_CHAR(DATA_INICIO_CONTROLE_FAT, 'DD/MM/YYYY')", Value("05/03/2026")},
      {"VG_HORA_INICIO_FATURAMENTO", Acao::Digita, "08:30", "HORA_INICIO_FATURAMENTO",
       Value(8.5 / 24)},
      {"VG_EMAIL_DEST_TARA_LOGISTICA", Acao::Digita, "logistica@frigorifico.com.br",
       "EMAIL_DEST_TARA_LOGISTICA", Value("logistica@frigorifico.com.br")},
      // Typed without case: the code column takes the found row's key.
      {"VG_ESPECIE_COBRANCA", Acao::Digita, "pix", "ESPECIE_COBRANCA_MEIA_NOTA", Value(6)},
  };
  // Edit state lets the rows write into the record.
  registro().edit();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linha);
    ui::EditorRow& row = linha(caso.linha);
    if (caso.acao == Acao::Escolhe) {
      grade->chooseRow(row, caso.entrada);
    } else {
      grade->editRow(row, caso.entrada);
    }
  }
  // The typed "pix" is replaced by the found row's value column, "PIX".
  EXPECT_EQ(registro().fieldByName("DESCRICAO_ESPECIE_COBRANCA").value(), Value("PIX"));
  // Posting stores the record. Each column is then read back from the table itself.
  registro().post();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linha);
    // The column may be an expression, so the date compares as its DD/MM/YYYY text.
    const Value armazenado = scalar(std::string("SELECT ") + caso.armazenado +
                                    " FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1");
    // Numbers compare within 1e-9. Traced: "12,5" typed with a comma gives 12.5, and 08:30 is
    // stored as a fraction of a day, 8.5/24 ≈ 0.354167.
    if (caso.esperado.isNumber()) {
      ASSERT_TRUE(armazenado.isNumber()) << armazenado.asText();
      EXPECT_NEAR(armazenado.asFloat(), caso.esperado.asFloat(), 1e-9);
    } else {
      EXPECT_EQ(armazenado.asText(), caso.esperado.asText());
    }
  }
  // Closes the lookup dataset again.
  linhas->FechaListas();
  EXPECT_FALSE(layouts->active());
}

TEST_F(LinhasTest, ChildRowsAreLockedByTheirParentAndLoseTheirValueOnlyWhenDeclared) {
  cria({
      {.nome = "VG_TRAVA", .tipo = TipoLinha::SimNao, .coluna = "TRAVA_DATA_VALIDADE_EXPEDICAO"},
      {.nome = "VG_DIAS",
       .tipo = TipoLinha::Spin,
       .coluna = "LIMITE_DIAS_ENTREGA",
       .pai = "VG_TRAVA",
       .travadaPeloPai = true},
      {.nome = "VG_TAMANHO",
       .tipo = TipoLinha::Radio,
       .coluna = "TIPO_TAMANHO_CARRINHO",
       .itens = {{"Único", "0"}, {"A Cada", "1"}}},
      {.nome = "VG_QUANTIDADE",
       .tipo = TipoLinha::Spin,
       .coluna = "QUANTIDADE_ITENS_CARRINHO",
       .pai = "VG_TAMANHO",
       .travadaPeloPai = true,
       .limpaAoTravar = true},
  });
  // The lock must show as gray text in both the value and the header. Travada(row) has to agree
  // with that look, and its result is returned.
  auto travada = [&](const char* nome) {
    ui::EditorRow& row = linha(nome);
    const bool cinza =
        row.fontColor() == ui::Color::MedGray && row.headerFontColor() == ui::Color::MedGray;
    EXPECT_EQ(LinhasPropriedade::Travada(row), cinza) << nome;
    return LinhasPropriedade::Travada(row);
  };
  registro().edit();
  // From the record: looks only.
  linhas->AplicaTravas();
  EXPECT_TRUE(travada("VG_DIAS"));
  EXPECT_FALSE(travada("VG_QUANTIDADE"));
  EXPECT_EQ(registro().fieldByName("LIMITE_DIAS_ENTREGA").value(), Value(3));

  // The user's changes lock and unlock; only the declared child loses its value.
  grade->chooseRow(linha("VG_TRAVA"), "Sim");
  EXPECT_FALSE(travada("VG_DIAS"));
  grade->chooseRow(linha("VG_TRAVA"), "Não");
  EXPECT_TRUE(travada("VG_DIAS"));
  // VG_DIAS does not declare limpaAoTravar, so locking it keeps 3.
  EXPECT_EQ(registro().fieldByName("LIMITE_DIAS_ENTREGA").value(), Value(3));
  grade->chooseRow(linha("VG_TAMANHO"), "Único");
  EXPECT_TRUE(travada("VG_QUANTIDADE"));
  // VG_QUANTIDADE declares limpaAoTravar, so "Único" locks it and nulls the quantity (8 before).
  EXPECT_TRUE(registro().fieldByName("QUANTIDADE_ITENS_CARRINHO").isNull());
  grade->chooseRow(linha("VG_TAMANHO"), "A Cada");
  EXPECT_FALSE(travada("VG_QUANTIDADE"));
  // Unlocking does not restore the cleared value.
  EXPECT_TRUE(registro().fieldByName("QUANTIDADE_ITENS_CARRINHO").isNull());
  // Discards the edits so the stored record is untouched.
  registro().cancel();
}

TEST_F(LinhasTest, ATypedTextNotFoundWarnsOnceUntilItChanges) {
  int cliques = 0;
  cria({{.nome = "VG_ESPECIE_COBRANCA",
         .tipo = TipoLinha::TextoPesquisa,
         .coluna = "DESCRICAO_ESPECIE_COBRANCA",
         .aoClicar = [&] { ++cliques; },
         .pesquisa = PesquisaDigitada{.tabela = "KORVA_FIN.ESPECIE_COBRANCA",
                                      .colunaBusca = "DESCRICAO",
                                      .colunaValor = "DESCRICAO",
                                      .colunaRegistro = "ESPECIE_COBRANCA_MEIA_NOTA",
                                      .colunaOutra = "ID_ESPECIE_COBRANCA",
                                      .mensagem = "Espécie Cobrança não cadastrado !"}}});
  ui::EditorRow& row = linha("VG_ESPECIE_COBRANCA");
  db::Field& codigo = registro().fieldByName("ESPECIE_COBRANCA_MEIA_NOTA");
  db::Field& descricao = registro().fieldByName("DESCRICAO_ESPECIE_COBRANCA");
  registro().edit();

  // Answer for the warning box.
  driver->answer(ModalResult::OK);
  // Not found: the row warns, aborts the edit and clears the code column, which held 1 from SetUp.
  EXPECT_THROW(grade->editRow(row, "Boleto Vencido"), Abort);
  EXPECT_EQ(mensagem().text, "Espécie Cobrança não cadastrado !");
  EXPECT_EQ(mensagem().icon, ui::MessageIcon::Warning);
  EXPECT_TRUE(codigo.isNull());
  // Message count kept so the repeat can be shown to add none.
  const auto avisos = driver->messages().size();
  // The same text again: no second warning, the text stays as typed.
  grade->editRow(row, "Boleto Vencido");
  EXPECT_EQ(driver->messages().size(), avisos);
  EXPECT_EQ(descricao.value(), Value("Boleto Vencido"));
  EXPECT_TRUE(codigo.isNull());
  // A changed text is checked again.
  grade->editRow(row, "cheque");
  // Lowercase text still finds the row. The code column takes the found key, and the text is
  // replaced by its stored spelling.
  EXPECT_EQ(codigo.value(), Value(3));
  EXPECT_EQ(descricao.value(), Value("Cheque"));
  // Emptied: both columns cleared.
  grade->editRow(row, "");
  EXPECT_TRUE(codigo.isNull());
  EXPECT_TRUE(descricao.isNull());
  // F3 clicks the search button.
  grade->setFocusedRow(&row);
  ui::KeyCode f3 = ui::keys::F3;
  grade->defaultKeyDown(f3, ui::ShiftState::None);
  // The F3 key ran the row's aoClicar exactly once.
  EXPECT_EQ(cliques, 1);
  registro().cancel();
}

TEST_F(LinhasTest, AReadOnlyButtonRowShowsItsTextAndActsOnlyWhileItsButtonIsEnabled) {
  int cliques = 0;
  // The shown text comes from the texto callback, and the button caption comes from botao.
  cria({{.nome = "VG_EXCECOES",
         .tipo = TipoLinha::BotaoSomente,
         .botao = "Incluir exeções",
         .aoClicar = [&] { ++cliques; },
         .texto = [] { return std::string("17-Costela;18-Cupim"); }}});
  ui::EditorRow& row = linha("VG_EXCECOES");
  EXPECT_EQ(row.displayText(), "17-Costela;18-Cupim");
  EXPECT_EQ(row.editor().buttons, std::vector<std::string>{"Incluir exeções"});
  // The first click runs aoClicar. The second, after the buttons are disabled, is ignored, so the
  // count is one.
  grade->clickRowButton(row);
  row.setButtonsEnabled(false);
  grade->clickRowButton(row);
  EXPECT_EQ(cliques, 1);
}

TEST_F(LinhasTest, ARowPostedAtOnceWritesNothingForAWindowThatMayNotWrite) {
  cria(
      {{.nome = "VG_TRAVA", .tipo = TipoLinha::SimNao, .coluna = "TRAVA_DATA_VALIDADE_EXPEDICAO"}});
  registro().edit();
  // A window that may not update refuses the immediate post. chooseRow aborts and the column keeps
  // 0.
  janela->NO_Update = true;
  EXPECT_THROW(grade->chooseRow(linha("VG_TRAVA"), "Sim"), Abort);
  EXPECT_EQ(registro().fieldByName("TRAVA_DATA_VALIDADE_EXPEDICAO").value(), Value(0));
  janela->NO_Update = false;
  // With the permission back, the same choice stores 1.
  grade->chooseRow(linha("VG_TRAVA"), "Sim");
  // Read through ValorInteiro so a stored number or numeric text both compare as 1.
  EXPECT_EQ(ValorInteiro(registro().fieldByName("TRAVA_DATA_VALIDADE_EXPEDICAO").value()), 1);
  registro().cancel();
}

}  // namespace
}  // namespace korva::editor::testing
