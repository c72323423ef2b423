// The code field's options over a small fixture: fields declared as the tabs declare them, on the
// record of company 1, with rows of their own in the tables they read.

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "editor/code_field.h"
#include "editor/tab_parametros_gerais.h"
#include "platform/core/errors.h"
#include "platform/ui/keys.h"
#include "tests/editor/editor_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::MessageIcon;
using ui::ModalResult;
using Colunas = std::vector<std::pair<std::string, Value>>;

// The not-found message of despesa(), compared word for word.
constexpr const char* kDespesaInvalida = "Tipo Despesa inválido ou não cadastrado.";
// Shown when the code exists but its type is not C.
constexpr const char* kDespesaDebito =
    "Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.";
// Ends in a space, and the message is compared exactly, space included.
constexpr const char* kAlmoxarifado =
    "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";
// Written into the description by empresaLocal when the code is left empty.
constexpr const char* kEmpresaLocal = "A Empresa Local será a mesma do título";

class CodeFieldTest : public EditorTest {
 protected:
  // Rows the cases rely on: expense 901 is a credit and 902 a debit; sector 901 is active, 902 has
  // a null flag and 903 is inactive; storehouse 99001 belongs to company 1 and 99002 to company 2;
  // there is destination 77 and a user with a mixed-case name.
  void SetUp() override {
    EditorTest::SetUp();
    exec(
        "INSERT INTO korva_fro.tipo_despesa (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, "
        "TIPO_DESPESA) VALUES (9001, 901, 'Descarga crédito', 'C'), (9002, 902, 'Descarga "
        "débito', 'D')");
    exec(
        "INSERT INTO korva_pcp.setor_industria (ID_SETOR_INDUSTRIA, CODIGO_SETOR, DESCRICAO, "
        "ATIVO) VALUES (9001, 901, 'Setor ativo', 1), (9002, 902, 'Setor sem flag', NULL), "
        "(9003, 903, 'Setor inativo', 0)");
    exec(
        "INSERT INTO korva_mat.almoxarifado (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME, ATIVO) "
        "VALUES (99001, 1, 'Almox da empresa 1', 1), (99002, 2, 'Almox da empresa 2', 1)");
    exec(
        "INSERT INTO korva_ven.destino_recepcao_produto (ID_DESTINO_RECEPCAO_PRODUTO, "
        "CODIGO_DESTINO, DESCRICAO, ATIVO) VALUES (9001, 77, 'Destino doca 7', 1)");
    exec(
        "INSERT INTO korva_rh.funcionario (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, NOME, USERNAME) "
        "VALUES (99001, 1, 'Maria Souza', 'Maria.Souza')");
  }

  // A code field on the general tab of the open editor, bound to the record.
  CodeField& declara(TF_ParametrosVendaDetalhe& e, CodeFieldDefinition d,
                     db::DataSource* fonte = nullptr) {
    // Every declared field gets fresh widget names, so many fields can share the tab within one
    // test.
    const std::string n = std::to_string(++serie_);
    d.labelName = "lblTeste" + n;
    d.editName = "edtTeste" + n;
    d.buttonName = "btnTeste" + n;
    d.descriptionName = "txtTeste" + n;
    // The fields are owned by the fixture. A DataSource passed as fonte must outlive them, which
    // is why fonte_ is a member.
    campos_.push_back(
        std::make_unique<CodeField>(*e.TabSheet2, fonte ? *fonte : e.registro(), std::move(d)));
    // Each field sits in its own unique_ptr, so the returned reference stays valid as more fields
    // are added.
    return *campos_.back();
  }

  // A field of the editor's main table, where the code fields write.
  db::Field& campo(const std::string& nome) { return lista->MainTable->fieldByName(nome); }
  framework::TF_PesquisaGlobalXE& pesquisa() { return *framework::F_PesquisaGlobalXE; }

  // Declarations as the tabs write them.
  static CodeFieldDefinition despesa() {
    // Both refusals clear the hidden sequence column, so a refused code never keeps the previous
    // expense's id.
    const Refusal recusa{.clearColumns = {"SEQUENCIAL_TIPO_DESPESA_DESCAR"}};
    Refusal naoEncontrada = recusa;
    naoEncontrada.message = kDespesaInvalida;
    Refusal debito = recusa;
    debito.message = kDespesaDebito;
    // alsoRead copies T.SEQUENCIAL_TIPO_DESPESA into SEQUENCIAL_TIPO_DESPESA_DESCAR from the same
    // read that gives the description. typeColumn and typeLetter refuse a row whose type is not C,
    // using wrongType.
    return {.caption = "Despesa Descarga",
            .codeColumn = "CODIGO_DESPESA_DESCARGA",
            .descriptionColumn = "DESCRICAO_DESPESA_DESCARGA",
            .searchSql =
                [] {
                  return "SELECT CODIGO_DESPESA \"Código\", DESCRICAO \"Descrição\"\n"
                         "  FROM korva_fro.tipo_despesa WHERE tipo_despesa = 'C'";
                },
            .defaultOperator = 2,
            .lookupTable = "KORVA_FRO.TIPO_DESPESA T",
            .lookupColumn = "T.DESCRICAO",
            .lookupKey = "T.CODIGO_DESPESA",
            .alsoRead = {{"T.SEQUENCIAL_TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA_DESCAR"}},
            .emptyCode = EmptyCode::Clear,
            .notFound = naoEncontrada,
            .typeColumn = "T.TIPO_DESPESA",
            .typeLetter = "C",
            .wrongType = debito};
  }
  static CodeFieldDefinition setor() {
    // With onlyWhileEditing, the exit check is skipped unless the record is in edit. The inactive
    // message puts the description in place of {descricao}. A null ATIVO counts as inactive, as
    // the cases show.
    return {.caption = "Setor Responsável",
            .codeColumn = "CODIGO_SETOR",
            .descriptionColumn = "DESCRICAO_SETOR",
            .lookupTable = "KORVA_PCP.SETOR_INDUSTRIA",
            .lookupColumn = "DESCRICAO",
            .lookupKey = "CODIGO_SETOR",
            .alsoRead = {{"ID_SETOR_INDUSTRIA", "ID_SETOR_INDUSTRIA"}},
            .emptyCode = EmptyCode::Clear,
            .onlyWhileEditing = true,
            .notFound = Refusal{.message = "Setor Responsável inválido ou não cadastrado."},
            .activeColumn = "ATIVO",
            .inactive = Refusal{.message = "Setor Responsável {descricao} inativo no sistema."}};
  }
  static CodeFieldDefinition almoxarifado() {
    // Both the search and the lookup condition use :EMPRESA, bound from the record's
    // CODIGO_EMPRESA, so another company's storehouse is not found. clearCode also empties the
    // typed code on refusal.
    return {.caption = "Almoxarifado",
            .codeColumn = "ALMOXARIFADO_PADRAO_RECEPCAO",
            .descriptionColumn = "DESCRICAO_ALMOX_DEFAULT",
            .searchSql =
                [] {
                  return "SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Almoxarifado\"\n"
                         "  FROM korva_mat.v_almoxarifado A\n"
                         " WHERE A.CODIGO_EMPRESA = :EMPRESA";
                },
            .lookupTable = "korva_mat.v_almoxarifado",
            .lookupColumn = "Nome",
            .lookupKey = "Codigo_Almoxarifado",
            .lookupCondition = "CODIGO_EMPRESA = :EMPRESA",
            .boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}},
            .emptyCode = EmptyCode::Clear,
            .notFound =
                Refusal{.message = kAlmoxarifado, .icon = MessageIcon::Error, .clearCode = true}};
  }
  static CodeFieldDefinition empresaLocal(CodeKey key) {
    // The code is keyed by the given CodeKey. With EmptyCode::Text, an empty code writes
    // kEmpresaLocal into the description.
    return {.caption = "Código Empresa Local",
            .codeColumn = "CODIGO_EMPRESA_LOCAL",
            .descriptionColumn = "EMPRESA_LOCAL",
            .key = key,
            .lookupTable = "KORVA_FIS.EMPRESA",
            .lookupColumn = "RAZAO_SOCIAL",
            .lookupKey = "CODIGO_EMPRESA",
            .emptyCode = EmptyCode::Text,
            .emptyDescription = kEmpresaLocal};
  }

  std::unique_ptr<db::DataSource> fonte_;  // outlives the fields bound to it
  // Kept until the fixture goes, so the fields stay bound for the whole test.
  std::vector<std::unique_ptr<CodeField>> campos_;
  // Only increases, which gives each declaration a unique name suffix.
  int serie_ = 0;
};

// ---- the exit check

struct Saida {
  const char* caso;
  CodeFieldDefinition definicao;
  const char* digitado;
  bool sai;  // the focus moves on (no abort)
  // The expected message, or none when leaving must show nothing.
  std::optional<ui::MessageRequest> mensagem;
  // Column names with their values after leaving. A value of "antes" means the description was
  // kept.
  Colunas depois;
};

TEST_F(CodeFieldTest, ExitCheckVariants) {
  // The static declarations are taken as plain functions, so the table below can read like the tab
  // code.
  auto despesa = CodeFieldTest::despesa;
  auto setor = CodeFieldTest::setor;
  // The expected request has no title and the default kind. Only the pallet case sets a kind and a
  // title.
  auto comMensagem = [](const char* text, MessageIcon icon = MessageIcon::Warning) {
    return ui::MessageRequest{.text = text, .title = {}, .icon = icon};
  };
  // The company name of company 2 is read rather than written out, for the code-as-text case.
  const std::string razao2 =
      scalar("SELECT RAZAO_SOCIAL FROM korva_fis.empresa WHERE CODIGO_EMPRESA = 2").asText();
  // A refusal without abort: the message uses the Error icon and the focus moves on.
  CodeFieldDefinition agente = despesa();
  agente.notFound = Refusal{.message = "ATENÇÃO! Agente não localizado. Por favor verifique.",
                            .icon = MessageIcon::Error,
                            .abort = false};
  // A message box with a title. {codigo} becomes the typed code and the description is kept.
  CodeFieldDefinition pallet = despesa();
  pallet.notFound = Refusal{.message = "Pallet informado \"{codigo}\" não encontrado!",
                            .kind = ui::MessageKind::Box,
                            .title = ".:: Advertência ::.",
                            .clearDescription = false,
                            .abort = false};
  CodeFieldDefinition zero = despesa();
  // 0 is handled as an empty code.
  zero.zeroIsEmpty = true;
  CodeFieldDefinition mantem = despesa();
  mantem.emptyCode = EmptyCode::Keep;
  CodeFieldDefinition consulta = despesa();
  // An empty code looks up 0, and the not-found refusal is removed, so nothing is shown.
  consulta.emptyCode = EmptyCode::Query;
  consulta.notFound.reset();

  const Value nulo;
  // Each row declares a field, types a code and leaves the edit. sai says whether the focus moves
  // on.
  const std::vector<Saida> casos = {
      {"several columns from one read",
       despesa(),
       "901",
       true,
       {},
       {{"DESCRICAO_DESPESA_DESCARGA", Value("Descarga crédito")},
        {"SEQUENCIAL_TIPO_DESPESA_DESCAR", Value(9001)}}},
      {"type letter refused",
       despesa(),
       "902",
       false,
       comMensagem(kDespesaDebito),
       {{"CODIGO_DESPESA_DESCARGA", Value(902)},
        {"DESCRICAO_DESPESA_DESCARGA", nulo},
        {"SEQUENCIAL_TIPO_DESPESA_DESCAR", nulo}}},
      {"not found refused",
       despesa(),
       "999",
       false,
       comMensagem(kDespesaInvalida),
       {{"CODIGO_DESPESA_DESCARGA", Value(999)},
        {"DESCRICAO_DESPESA_DESCARGA", nulo},
        {"SEQUENCIAL_TIPO_DESPESA_DESCAR", nulo}}},
      {"empty clears without a query",
       despesa(),
       "",
       true,
       {},
       {{"DESCRICAO_DESPESA_DESCARGA", nulo}, {"SEQUENCIAL_TIPO_DESPESA_DESCAR", nulo}}},
      {"empty keeps", mantem, "", true, {}, {{"DESCRICAO_DESPESA_DESCARGA", Value("antes")}}},
      {"empty queries with 0", consulta, "", true, {}, {{"DESCRICAO_DESPESA_DESCARGA", nulo}}},
      {"zero as empty", zero, "0", true, {}, {{"DESCRICAO_DESPESA_DESCARGA", nulo}}},
      {"message without abort",
       agente,
       "999",
       true,
       comMensagem("ATENÇÃO! Agente não localizado. Por favor verifique.", MessageIcon::Error),
       {{"CODIGO_DESPESA_DESCARGA", Value(999)}, {"DESCRICAO_DESPESA_DESCARGA", nulo}}},
      {"message box and keep",
       pallet,
       "999",
       true,
       ui::MessageRequest{.kind = ui::MessageKind::Box,
                          .text = "Pallet informado \"999\" não encontrado!",
                          .title = ".:: Advertência ::.",
                          .icon = MessageIcon::Warning},
       {{"CODIGO_DESPESA_DESCARGA", Value(999)}, {"DESCRICAO_DESPESA_DESCARGA", Value("antes")}}},
      {"active flag",
       setor(),
       "901",
       true,
       {},
       {{"DESCRICAO_SETOR", Value("Setor ativo")}, {"ID_SETOR_INDUSTRIA", Value(9001)}}},
      {"null active flag is 0",
       setor(),
       "902",
       false,
       comMensagem("Setor Responsável Setor sem flag inativo no sistema."),
       {{"CODIGO_SETOR", Value(902)}, {"DESCRICAO_SETOR", nulo}, {"ID_SETOR_INDUSTRIA", nulo}}},
      {"inactive",
       setor(),
       "903",
       false,
       comMensagem("Setor Responsável Setor inativo inativo no sistema."),
       {{"DESCRICAO_SETOR", nulo}, {"ID_SETOR_INDUSTRIA", nulo}}},
      {"bound company in the condition",
       almoxarifado(),
       "99001",
       true,
       {},
       {{"DESCRICAO_ALMOX_DEFAULT", Value("Almox da empresa 1")}}},
      {"another company's row is not found",
       almoxarifado(),
       "99002",
       false,
       comMensagem(kAlmoxarifado, MessageIcon::Error),
       {{"ALMOXARIFADO_PADRAO_RECEPCAO", nulo}, {"DESCRICAO_ALMOX_DEFAULT", nulo}}},
      {"code as text",
       empresaLocal(CodeKey::Text),
       "2",
       true,
       {},
       {{"EMPRESA_LOCAL", Value(razao2)}}},
      {"fixed text when empty",
       empresaLocal(CodeKey::Number),
       "",
       true,
       {},
       {{"EMPRESA_LOCAL", Value(kEmpresaLocal)}}},
  };

  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Saida& c : casos) {
      SCOPED_TRACE(c.caso);
      // A new field per case, so no declaration carries state into the next case.
      CodeField& f = declara(e, c.definicao);
      // A known description, so that "kept" and "cleared" differ.
      if (!c.definicao.descriptionColumn.empty()) {
        campo(c.definicao.descriptionColumn).setValue(Value("antes"));
      }
      const std::size_t antes = driver->messages().size();
      ASSERT_TRUE(ui::input::type(f.edit, c.digitado));
      // Queued before leaving, because the message appears during the exit check.
      if (c.mensagem) driver->answer(ModalResult::OK);
      EXPECT_EQ(ui::input::leave(f.edit), c.sai);
      // The focus stays in the edit exactly when the exit was refused.
      EXPECT_EQ(f.edit.focused(), !c.sai);
      if (c.mensagem) {
        // Exactly one message for each case that expects one.
        ASSERT_EQ(driver->messages().size(), antes + 1);
        const ui::MessageRequest& m = mensagem();
        EXPECT_EQ(m.text, c.mensagem->text);
        EXPECT_EQ(m.icon, c.mensagem->icon);
        EXPECT_EQ(m.kind, c.mensagem->kind);
        EXPECT_EQ(m.title, c.mensagem->title);
      } else {
        EXPECT_EQ(driver->messages().size(), antes);
      }
      for (const auto& [coluna, valor] : c.depois) {
        EXPECT_EQ(campo(coluna).value(), valor) << coluna;
      }
      if (!c.sai) {  // an empty code lets the focus go on to the next case
        // Every refused case here declares EmptyCode::Clear, so a blank code passes and frees the
        // focus.
        ASSERT_TRUE(ui::input::type(f.edit, ""));
        ASSERT_TRUE(ui::input::leave(f.edit));
      }
    }
    // Answers the changed-data question when the editor closes.
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, UserNamesAreFoundWithoutCaseAndStoredAsTheUserTableSpellsThem) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // A DataSource over the child table, held in fonte_ so it outlives the field bound to it.
    fonte_ = std::make_unique<db::DataSource>(e.Q_RemocaoPedido.get());
    // With CodeKey::UserName, the typed name is trimmed and matched against USERNAME without
    // regard to case. The stored value takes the user table's spelling.
    CodeField& usuario =
        declara(e,
                {.caption = "Usuário",
                 .codeColumn = "USUARIO",
                 .key = CodeKey::UserName,
                 .lookupTable = "KORVA_RH.FUNCIONARIO",
                 .lookupColumn = "NOME",
                 .lookupKey = "USERNAME",
                 .notFound = Refusal{.message = "Usuário náo encontrado, por favor verifique",
                                     .icon = MessageIcon::Error,
                                     .clearDescription = true}},
                fonte_.get());  // the child table's row, as a sub-dialog's field
    // An inserted row, so the field has a row to write to.
    e.Q_RemocaoPedido->insert();
    ASSERT_TRUE(ui::input::type(usuario.edit, "  maria.SOUZA "));
    ASSERT_TRUE(ui::input::leave(usuario.edit));
    EXPECT_EQ(e.Q_RemocaoPedido->fieldByName("USUARIO").value(), Value("Maria.Souza"));
    // Cancelled, so the child table has no pending row when the editor closes.
    e.Q_RemocaoPedido->cancel();
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, ARefusalThatLetsTheUserGoOnMayStillStopTheSaveThatRanIt) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (bool paraGravacao : {false, true}) {
      SCOPED_TRACE(paraGravacao);
      CodeFieldDefinition d = despesa();
      // The refusal lets the focus move on when the user leaves the edit.
      d.notFound->abort = false;
      // abortOnSave decides whether the same refusal stops the exit checks that a save runs.
      d.notFound->abortOnSave = paraGravacao;
      CodeField& f = declara(e, d);
      ASSERT_TRUE(ui::input::type(f.edit, "999"));
      driver->answer(ModalResult::OK);
      EXPECT_TRUE(ui::input::leave(f.edit));  // the user moves on either way
      // Typed again, so the save's run of exit checks meets the same bad code.
      ASSERT_TRUE(ui::input::type(f.edit, "999"));
      driver->answer(ModalResult::OK);
      if (paraGravacao) {
        // The save's run throws Abort and leaves the focus on the refused edit.
        EXPECT_THROW(e.ExecutaOnExit(), korva::Abort);
        EXPECT_TRUE(f.edit.focused());
      } else {
        EXPECT_NO_THROW(e.ExecutaOnExit());
      }
      EXPECT_EQ(mensagem().text, kDespesaInvalida);
      // The running flag is reset after the run, whether it threw or not.
      EXPECT_FALSE(e.ExecutandoOnExit());
      // Blanked so that the next iteration starts from an empty code.
      ASSERT_TRUE(ui::input::type(f.edit, ""));
      ASSERT_TRUE(ui::input::leave(f.edit));
    }
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- skipping an unchanged code

TEST_F(CodeFieldTest, AnUnchangedCodeIsNotReadAgainButARefusedOneIs) {
  // Record 1 is stored with expense 9001, whose code 901 the edit shows.
  altera(1, "SEQUENCIAL_TIPO_DESPESA_DESCAR = 9001");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeFieldDefinition d = despesa();
    d.skipWhenUnchanged = true;
    CodeField& f = declara(e, d);
    // The record's own code, as shown: leaving it reads nothing (the changed row would show).
    exec("UPDATE korva_fro.tipo_despesa SET DESCRICAO = 'Renomeada' WHERE CODIGO_DESPESA = 901");
    // Focus and leave without typing, so the code is the one the record was shown with.
    ASSERT_TRUE(ui::input::focus(f.edit));
    ASSERT_TRUE(ui::input::leave(f.edit));
    // The old description shows that no read happened.
    EXPECT_EQ(campo("DESCRICAO_DESPESA_DESCARGA").value(), Value("Descarga crédito"));

    // A refused code is checked again however often the user leaves it.
    for (int vez = 0; vez < 2; ++vez) {
      // 999 is refused each time. A refused code is never remembered as unchanged.
      ASSERT_TRUE(ui::input::type(f.edit, "999"));
      driver->answer(ModalResult::OK);
      EXPECT_FALSE(ui::input::leave(f.edit));
      EXPECT_EQ(mensagem().text, kDespesaInvalida);
    }
    // Two messages, one for each leave.
    EXPECT_EQ(driver->messages().size(), 2u);

    // A code read successfully is remembered in its turn.
    ASSERT_TRUE(ui::input::type(f.edit, "901"));
    ASSERT_TRUE(ui::input::leave(f.edit));
    // 901 differs from the refused 999 left before, so it is read and shows the renamed text.
    EXPECT_EQ(campo("DESCRICAO_DESPESA_DESCARGA").value(), Value("Renomeada"));
    exec("UPDATE korva_fro.tipo_despesa SET DESCRICAO = 'Outra' WHERE CODIGO_DESPESA = 901");
    // Renamed again, but leaving the unchanged 901 reads nothing, so Renomeada stays.
    ASSERT_TRUE(ui::input::focus(f.edit));
    ASSERT_TRUE(ui::input::leave(f.edit));
    EXPECT_EQ(campo("DESCRICAO_DESPESA_DESCARGA").value(), Value("Renomeada"));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, TheExitCheckRunsOnlyWhileTheRecordIsEdited) {
  altera(1, "ID_SETOR_INDUSTRIA = 9003");  // an inactive sector, refused when checked
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = declara(e, setor());
    // Cancelling takes the record out of edit.
    lista->MainTable->cancel();
    f.Exit();  // as the save would, on a record no longer being edited
    EXPECT_TRUE(driver->messages().empty());
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Browse);
    // The stored inactive sector keeps its description and no message appears, because the check
    // did not run.
    EXPECT_EQ(campo("DESCRICAO_SETOR").value(), Value("Setor inativo"));
    lista->MainTable->edit();
    driver->answer(ModalResult::OK);
    // Back in edit, the same call now checks and refuses the inactive sector.
    EXPECT_THROW(f.Exit(), korva::Abort);
    EXPECT_EQ(mensagem().text, "Setor Responsável Setor inativo inativo no sistema.");
    lista->MainTable->cancel();
    lista->MainTable->edit();
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- the search

TEST_F(CodeFieldTest, TheSearchBindsTheRecordsCompanyAndNeverWritesItIntoTheText) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = declara(e, almoxarifado());
    driver->inModal([&](ui::Form&) {
      // No line of the search text holds a standalone 1, the company number, because it comes in
      // as the EMPRESA parameter.
      for (const std::string& linha : pesquisa().Query1->sql()) {
        EXPECT_FALSE(std::regex_search(linha, std::regex("\\b1\\b"))) << linha;
      }
      EXPECT_EQ(pesquisa().Query1->paramByName("EMPRESA").value(), Value(1));
      db::Dataset& q = *pesquisa().Query1;
      // Every row offered belongs to company 1.
      for (q.first(); !q.eof(); q.next()) {
        EXPECT_EQ(scalar("SELECT CODIGO_EMPRESA FROM korva_mat.almoxarifado WHERE "
                         "CODIGO_ALMOXARIFADO = " +
                         q.field(0).asText()),
                  Value(1));
      }
      ASSERT_TRUE(q.locate("Código", Value(99001)));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    // The click opens the search queued above, and the pick writes both the code and the
    // description.
    ASSERT_TRUE(ui::input::click(f.button));
    EXPECT_EQ(campo("ALMOXARIFADO_PADRAO_RECEPCAO").value(), Value(99001));
    EXPECT_EQ(campo("DESCRICAO_ALMOX_DEFAULT").value(), Value("Almox da empresa 1"));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, SearchButtonAndF3FollowTheButtonsStateAsDeclared) {
  struct Caso {
    bool apenasHabilitado;
    F3Key f3;
    bool habilitado;
    int aberturasBotao, aberturasF3;
  };
  // The counts are the dialogs a button click and an F3 must open. A disabled button still
  // searches unless searchOnlyWhileEnabled is set, and F3 follows the F3Key setting.
  const std::vector<Caso> casos = {
      {false, F3Key::Always, true, 1, 1},
      {false, F3Key::Always, false, 1, 1},  // a disabled button still searches when clicked
      {true, F3Key::Always, false, 0, 0},
      {true, F3Key::Always, true, 1, 1},
      {false, F3Key::WhileButtonEnabled, false, 1, 0},
      {false, F3Key::Never, true, 1, 0},
  };
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    for (const Caso& c : casos) {
      // The F3Key value is printed as an int so the trace can be read.
      SCOPED_TRACE(::testing::Message()
                   << c.apenasHabilitado << " " << static_cast<int>(c.f3) << " " << c.habilitado);
      CodeFieldDefinition d = almoxarifado();
      d.searchOnlyWhileEnabled = c.apenasHabilitado;
      d.f3 = c.f3;
      CodeField& f = declara(e, d);
      f.button.setEnabled(c.habilitado);
      int aberturas = 0;
      // Each opening is counted and then cancelled.
      const auto cancela = [&](ui::Form&) {
        ++aberturas;
        ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela));
      };
      for (int i = 0; i < c.aberturasBotao; ++i) driver->inModal(cancela);
      // button.click() reaches the field even when the button is disabled, as the second case
      // shows, so the counts reflect what the field decides.
      f.button.click();
      EXPECT_EQ(aberturas, c.aberturasBotao);
      aberturas = 0;
      for (int i = 0; i < c.aberturasF3; ++i) driver->inModal(cancela);
      ASSERT_TRUE(ui::input::key(f.edit, {ui::keys::F3}));
      EXPECT_EQ(aberturas, c.aberturasF3);
    }
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, ARequirementStopsTheSearchBeforeTheDialogAndMovesTheFocus) {
  // Both ids are cleared, so the requirement on ID_TIPO_ATENDIMENTO is not met.
  altera(1, "ID_TIPO_ATENDIMENTO = NULL, ID_CLIENTE_METRAGEM = NULL");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // A plain field that only receives the focus.
    CodeField& atendimento = declara(e, {.caption = "Tipo Atendimento",
                                         .codeColumn = "ID_TIPO_ATENDIMENTO",
                                         .descriptionColumn = "DESCRICAO_TIPO_ATENDIMENTO",
                                         .emptyCode = EmptyCode::Keep});
    // Before the search opens, each listed requirement column must be set. Otherwise its message
    // is shown and the focus goes to the given edit.
    CodeFieldDefinition d{
        .caption = "Metragem",
        .codeColumn = "ID_CLIENTE_METRAGEM",
        .descriptionColumn = "DESCRICAO_CLIENTE_METRAGEM",
        .searchSql =
            [] { return "SELECT ID_CLIENTE_METRAGEM, DESCRICAO FROM korva_fin.cliente_metragem"; },
        .lookupTable = "KORVA_FIN.CLIENTE_METRAGEM",
        .lookupColumn = "DESCRICAO",
        .lookupKey = "ID_CLIENTE_METRAGEM",
        .emptyCode = EmptyCode::Clear,
        .requirements = {{.column = "ID_TIPO_ATENDIMENTO",
                          .message = "É Necessário Informar o Tipo de Atendimento!",
                          .focus = &atendimento.edit}}};
    CodeField& metragem = declara(e, d);
    // The OK answers the requirement's warning.
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::key(metragem.edit, {ui::keys::F3}));  // no dialog opens
    EXPECT_EQ(mensagem().text, "É Necessário Informar o Tipo de Atendimento!");
    EXPECT_EQ(mensagem().icon, MessageIcon::Warning);
    EXPECT_TRUE(atendimento.edit.focused());
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, AnotherResultColumnThenTheCodeIsReadByIt) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // The result column and key are declared apart from the code column. The stored values show
    // that the picked Id goes to ID_DESTINO_RECEPCAO and code 77 is read back for it.
    CodeField& f =
        declara(e, {.caption = "Destino Recepção",
                    .codeColumn = "CODIGO_DESTINO",
                    .descriptionColumn = "DESC_DESTINO_RECEP",
                    .zeroIsEmpty = true,
                    .searchSql =
                        [] {
                          return "SELECT CODIGO_DESTINO \"Código\", DESCRICAO \"Descrição\", "
                                 "ID_DESTINO_RECEPCAO_PRODUTO \"Id\"\n"
                                 "  FROM KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT WHERE ATIVO = 1";
                        },
                    .resultField = 3,
                    .defaultOperator = 3,
                    .resultColumn = "ID_DESTINO_RECEPCAO",
                    .resultCodeExpression = "CODIGO_DESTINO",
                    .resultKeyColumn = "ID_DESTINO_RECEPCAO_PRODUTO",
                    .lookupTable = "KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT",
                    .lookupColumn = "DESCRICAO",
                    .lookupKey = "CODIGO_DESTINO",
                    .emptyCode = EmptyCode::Clear,
                    .clearWhenEmpty = {"CODIGO_DESTINO"}});
    driver->inModal([&](ui::Form&) {
      // The row is located by Id, not by its code.
      ASSERT_TRUE(pesquisa().Query1->locate("Id", Value(9001)));
      ASSERT_TRUE(ui::input::click(*pesquisa().B_OK));
    });
    ASSERT_TRUE(ui::input::click(f.button));
    EXPECT_EQ(campo("ID_DESTINO_RECEPCAO").value(), Value(9001));
    EXPECT_EQ(campo("CODIGO_DESTINO").value(), Value(77));
    EXPECT_EQ(campo("DESC_DESTINO_RECEP").value(), Value("Destino doca 7"));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- plain labels, followers, shared handlers, looks

TEST_F(CodeFieldTest, APlainLabelIsFilledByTheCheckEmptiedWhenBlankAndShownWithoutMessages) {
  altera(1, "SEQUENCIAL_TIPO_DESPESA_DESCAR = 9001");
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeFieldDefinition d = despesa();
    // With no description column, the description appears only in the label and is never written
    // to the record.
    d.descriptionColumn.clear();
    CodeField& f = declara(e, d);
    const Value descricaoAntes = campo("DESCRICAO_DESPESA_DESCARGA").value();
    // Fills the label from the code stored on the record.
    f.MostraDescricao();
    EXPECT_EQ(f.description.caption(), "Descarga crédito");
    ASSERT_TRUE(ui::input::type(f.edit, ""));
    EXPECT_EQ(f.description.caption(), "");  // as soon as the text is blank
    ASSERT_TRUE(ui::input::leave(f.edit));
    // The code is set directly on the record without typing, so no exit check runs.
    campo("CODIGO_DESPESA_DESCARGA").setValue(Value(999));
    f.MostraDescricao();  // not found: empty, and no message
    EXPECT_EQ(f.description.caption(), "");
    // Showing a code that is not found is silent, unlike leaving the edit.
    EXPECT_TRUE(driver->messages().empty());
    ASSERT_TRUE(ui::input::type(f.edit, "901"));
    ASSERT_TRUE(ui::input::leave(f.edit));
    EXPECT_EQ(f.description.caption(), "Descarga crédito");
    // The record's own description column is left as it was.
    EXPECT_EQ(campo("DESCRICAO_DESPESA_DESCARGA").value(), descricaoAntes);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, ExitsRunTheirFollowersAndEmptyingClearsTheDeclaredColumns) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // Declared first, so it exists before f names it as a follower.
    CodeField& seguinte = declara(e, setor());
    CodeFieldDefinition d = despesa();
    // Emptying the expense code also clears CODIGO_SETOR.
    d.clearWhenEmpty = {"CODIGO_SETOR"};
    CodeField& f = declara(e, d);
    // Leaving f also runs seguinte's exit check.
    f.seguidoDe({&seguinte});
    // Set without leaving the sector edit, so only the follower's run fills DESCRICAO_SETOR.
    campo("CODIGO_SETOR").setValue(Value(901));
    ASSERT_TRUE(ui::input::type(f.edit, "901"));
    ASSERT_TRUE(ui::input::leave(f.edit));
    EXPECT_EQ(campo("DESCRICAO_SETOR").value(), Value("Setor ativo"));
    ASSERT_TRUE(ui::input::type(f.edit, ""));
    ASSERT_TRUE(ui::input::leave(f.edit));
    // The follower's exit on the now empty code clears the sector's description and id too.
    EXPECT_TRUE(campo("CODIGO_SETOR").isNull());
    EXPECT_TRUE(campo("DESCRICAO_SETOR").isNull());
    EXPECT_TRUE(campo("ID_SETOR_INDUSTRIA").isNull());
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, AnotherEditSharesTheExitCheckAndF3) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeField& f = declara(e, despesa());
    ui::FieldRow linha(*e.TabSheet2, "Link Base Campanha Venda");
    ui::DBEdit& link = linha.add<ui::DBEdit>("edtLinkTeste");
    link.setDataSource(&e.registro());
    link.setDataField("LINK_BASE_CAMPANHA_VENDA");
    // The link edit shares the code field's exit check and F3.
    f.compartilhaCom(link);
    // The bad code is on the record, so the refusal on leaving the link concerns the code and not
    // the link's text.
    campo("CODIGO_DESPESA_DESCARGA").setValue(Value(999));
    ASSERT_TRUE(ui::input::focus(link));
    driver->answer(ModalResult::OK);
    EXPECT_FALSE(ui::input::leave(link));  // checks the code edit's value
    EXPECT_EQ(mensagem().text, kDespesaInvalida);
    EXPECT_TRUE(link.focused());
    // Cleared so the F3 search below is not blocked by the bad code.
    campo("CODIGO_DESPESA_DESCARGA").clear();
    driver->inModal([&](ui::Form&) { ASSERT_TRUE(ui::input::click(*pesquisa().B_Cancela)); });
    ASSERT_TRUE(ui::input::key(link, {ui::keys::F3}));
    driver->answer(ModalResult::No);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

TEST_F(CodeFieldTest, EditAndButtonSwitchTogetherWithTheDeclaredColour) {
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    CodeFieldDefinition d = despesa();
    d.disabledColor = ui::Color::Menu;
    CodeField& f = declara(e, d);
    for (bool ligado : {false, true}) {
      // The edit, button and label switch together. Disabled uses disabledColor, and enabled uses
      // Window.
      f.setEnabled(ligado);
      EXPECT_EQ(f.edit.enabled(), ligado);
      EXPECT_EQ(f.button.enabled(), ligado);
      EXPECT_EQ(f.label.enabled(), ligado);
      EXPECT_EQ(f.edit.color(), ligado ? ui::Color::Window : ui::Color::Menu);
    }
    // Read only turns the button off and paints the edit in the disabled colour.
    f.setReadOnly(true);
    EXPECT_TRUE(f.edit.readOnly());
    EXPECT_FALSE(f.button.enabled());
    EXPECT_EQ(f.edit.color(), ui::Color::Menu);
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
}

// ---- the landed declaration

TEST_F(CodeFieldTest, ShowingARecordWithAnInactiveCarrierRunsNoCheckAndClosingAsksNothing) {
  // The lowest carrier key whose entity is inactive.
  const Value inativa = scalar(
      "SELECT MIN(T.SEQUENCIAL_TRANSPORTADORA) FROM korva_ven.transportadora T "
      "JOIN korva_ven.entidade E ON E.ID_ENTIDADE = T.ID_ENTIDADE WHERE E.ATIVA = 0");
  altera(1, "SEQUENCIAL_TRANSPORTADORA = " + inativa.asText());
  edita(1, [&](TF_ParametrosVendaDetalhe& e) {
    // The field shows the stored key, and code() holds it as a float value.
    EXPECT_EQ(e.TabSheet2->Transportadora->code(), Value(inativa.asFloat()));
    ASSERT_TRUE(ui::input::click(*e.B_Sair));
  });
  // Opening and closing showed no message, so no exit check ran on the inactive carrier.
  EXPECT_TRUE(driver->messages().empty());
}

}  // namespace
}  // namespace korva::editor::testing
