// Texts that leave the module (paths, e-mails, web addresses) and passwords: the checks as a
// table, then the field declarations on a small table of one row.

#include <string>

#include "editor/secret_field.h"
#include "editor/text_checks.h"
#include "platform/db/query.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/grids.h"
#include "platform/ui/headless/folder_dialogs.h"
#include "platform/ui/input.h"
#include "tests/platform/ui/ui_fixture.h"

namespace korva::editor::testing {
namespace {

using ui::ModalResult;

TEST(TextChecks, WhatEachKindAccepts) {
  struct Caso {
    TextKind kind;
    const char* texto;
    bool aceito;
  };
  const Caso casos[] = {
      {TextKind::Path, "", true},
      {TextKind::Path, "C:\\Korva\\Exportação Pedidos", true},
      {TextKind::Path, "/srv/korva/roteirização", true},
      {TextKind::Path, "C:\\Korva\nC:\\Outro", false},
      {TextKind::Path, "C:\\Korva\tX", false},
      {TextKind::Path, "C:\\Korva\x7f", false},
      {TextKind::Email, "", true},
      {TextKind::Email, "logistica@frigorifico.com.br", true},
      {TextKind::Email, "a@b.com; c@d.com.br", true},
      {TextKind::Email, "a@b.com,c@d", true},
      {TextKind::Email, "a@b.com;", true},
      {TextKind::Email, "a@b.com\r\nBcc: x@y.com", false},
      {TextKind::Email, "a@b.com c@d.com", false},
      {TextKind::Email, "fulano @b.com", false},
      {TextKind::Email, "frigorifico.com.br", false},
      {TextKind::Email, "@b.com", false},
      {TextKind::Email, "a@", false},
      {TextKind::Email, "a@b@c.com", false},
      {TextKind::Email, "a@b.com; ab.com", false},
      {TextKind::Address, "", true},
      {TextKind::Address, "https://ws.exemplo.com.br/api/v1?x=1", true},
      {TextKind::Address, "10.0.0.1:8080", true},
      {TextKind::Address, "https://ws.exemplo.com.br/api v1", false},
      {TextKind::Address, " ws.exemplo.com.br", false},
      {TextKind::Address, "ws.exemplo.com.br\r\nHost: outro", false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(textAccepted(c.kind, c.texto), c.aceito) << c.texto;
  }
  // Each kind has its own refusal message.
  EXPECT_STREQ(textRefusal(TextKind::Path), "Caminho inválido. Por favor verifique.");
  EXPECT_STREQ(textRefusal(TextKind::Email), "E-mail inválido. Por favor verifique.");
  EXPECT_STREQ(textRefusal(TextKind::Address), "Endereço inválido. Por favor verifique.");
}

class TextFieldsTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The folder-dialog service in place is saved before the scripted one is installed, and
    // TearDown puts it back.
    pastasAntes = ui::sharedFolderDialogs();
    ui::installFolderDialogs(pastas);
    // An in-memory SQLite database with the Oracle session type rules, so the Oracle-style column
    // types below can be used.
    conn = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
    conn->setDatabase(":memory:");
    conn->setUser("teste");
    conn->setTypeMappingRules(db::oracleSessionTypeRules());
    conn->open();
    conn->executeDirect(
        "CREATE TABLE INTEGRACAO (ID NUMBER(4,0) PRIMARY KEY, CAMINHO VARCHAR2(200), "
        "EMAIL VARCHAR2(200), URL VARCHAR2(200), SENHA VARCHAR2(40))");
    // Stored before the checks existed: a URL with a blank.
    conn->executeDirect(
        "INSERT INTO INTEGRACAO VALUES (1, ' /srv/korva ', 'a@b.com', 'http://velho endereco', "
        "NULL)");
    registro = std::make_unique<db::Dataset>(*conn);
    registro->setSql("SELECT ID, CAMINHO, EMAIL, URL, SENHA FROM INTEGRACAO");
    registro->setUpdateTable("INTEGRACAO");
    registro->open();
    // Marking ID as the key lets edits to the one row be posted back to INTEGRACAO.
    registro->fieldByName("ID").setInKey(true);
    source = std::make_unique<db::DataSource>(registro.get());

    form = &makeForm("F_Integracao");
    url = std::make_unique<CheckedTextField>(*form, *source,
                                             CheckedTextDefinition{.caption = "URL",
                                                                   .column = "URL",
                                                                   .kind = TextKind::Address,
                                                                   .labelName = "lblUrl",
                                                                   .editName = "edtUrl"});
    email = std::make_unique<CheckedTextField>(*form, *source,
                                               CheckedTextDefinition{.caption = "Destinatário",
                                                                     .column = "EMAIL",
                                                                     .kind = TextKind::Email,
                                                                     .labelName = "lblEmail",
                                                                     .editName = "edtEmail"});
    // The folder field's edit is read-only, so a path can be set only through its button.
    pasta =
        std::make_unique<FolderField>(*form, *source,
                                      FolderFieldDefinition{.caption = "Caminho Arquivo Exportação",
                                                            .column = "CAMINHO",
                                                            .labelName = "lblCaminho",
                                                            .editName = "edtCaminho",
                                                            .buttonName = "btnCaminho",
                                                            .readOnly = true});
    senha = std::make_unique<SecretField>(*form, *source,
                                          SecretFieldDefinition{.caption = "Senha",
                                                                .column = "SENHA",
                                                                .labelName = "lblSenha",
                                                                .editName = "edtSenha"});
    grid = &add<ui::DBPropertyGrid>(*form, "cxDBVerticalGrid1");
    grid->setDataSource(source.get());
    linhaEmail = &ui::create<ui::EditorRow>(form, "cxDBVerticalGrid1EMAIL");
    linhaEmail->setFieldName("EMAIL");
    // The grid row gets the same e-mail check as the e-mail edit.
    checkedTextRow(*linhaEmail, TextKind::Email);
    grid->addRow(*linhaEmail);
    form->show();
  }
  void TearDown() override {
    // The application is reset first. The fields are then released before the data source, the
    // source before the dataset it wraps, and the dataset before its connection.
    ui::Application::reset();
    url.reset();
    email.reset();
    pasta.reset();
    senha.reset();
    source.reset();
    registro.reset();
    conn.reset();
    ui::installFolderDialogs(pastasAntes);
    // Every scripted folder answer must have been used by the test.
    EXPECT_TRUE(pastas->idle()) << "folder answers left unused";
    UiTest::TearDown();
  }
  // A null value reads as an empty string.
  std::string valor(const char* coluna) {
    const Value v = registro->fieldByName(coluna).value();
    return v.isNull() ? std::string() : v.asText();
  }
  // The text is typed and left; false when the field refused it with its warning.
  bool digita(ui::Edit& edit, const char* texto, const char* recusa = nullptr) {
    EXPECT_TRUE(ui::input::type(edit, texto));
    if (recusa) driver->answer(ModalResult::OK);
    // The count is taken after typing, so only the message raised by leaving is counted: exactly
    // one warning, with the focus kept in the edit.
    const std::size_t vistas = driver->messages().size();
    const bool saiu = ui::input::leave(edit);
    if (recusa) {
      EXPECT_EQ(driver->messages().size(), vistas + 1);
      EXPECT_EQ(driver->messages().back().text, recusa);
      EXPECT_EQ(driver->messages().back().icon, ui::MessageIcon::Warning);
      EXPECT_TRUE(edit.focused());
    }
    return saiu;
  }

  std::shared_ptr<ui::headless::ScriptedFolders> pastas =
      std::make_shared<ui::headless::ScriptedFolders>();
  std::shared_ptr<ui::FolderDialogService> pastasAntes;
  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<db::Dataset> registro;
  std::unique_ptr<db::DataSource> source;
  ui::Form* form = nullptr;
  std::unique_ptr<CheckedTextField> url, email;
  std::unique_ptr<FolderField> pasta;
  std::unique_ptr<SecretField> senha;
  ui::DBPropertyGrid* grid = nullptr;
  ui::EditorRow* linhaEmail = nullptr;
};

TEST_F(TextFieldsTest, AChangedTextIsRefusedAndTheStoredOneNever) {
  // Leaving the stored address untouched, or typing it back, is no change.
  ASSERT_TRUE(ui::input::focus(url->edit));
  EXPECT_TRUE(ui::input::leave(url->edit));
  EXPECT_FALSE(digita(url->edit, "http://novo endereco", kEnderecoInvalido));
  // Typing the stored URL back is also no change, so it is accepted.
  EXPECT_TRUE(digita(url->edit, "http://velho endereco"));
  EXPECT_TRUE(digita(url->edit, "http://novo.endereco/ws"));
  EXPECT_EQ(valor("URL"), "http://novo.endereco/ws");

  EXPECT_FALSE(digita(email->edit, "fulano @x.com", kEmailInvalido));
  EXPECT_TRUE(digita(email->edit, "fulano@x.com; beltrano@y.com.br"));

  // A grid row refuses before writing.
  driver->answer(ModalResult::OK);
  // The grid row refuses before writing, so the column keeps the last accepted list.
  EXPECT_FALSE(ui::input::type(*linhaEmail, "x y@z.com"));
  EXPECT_EQ(driver->messages().back().text, kEmailInvalido);
  EXPECT_EQ(valor("EMAIL"), "fulano@x.com; beltrano@y.com.br");
  EXPECT_TRUE(ui::input::type(*linhaEmail, "x@z.com"));
  EXPECT_EQ(valor("EMAIL"), "x@z.com");

  registro->post();
  // A separate query reads the table after the post, so the values are checked as stored.
  db::Query lido(*conn);
  lido.setSql("SELECT URL, EMAIL FROM INTEGRACAO");
  lido.open();
  EXPECT_EQ(lido.field(0).asText(), "http://novo.endereco/ws");
  EXPECT_EQ(lido.field(1).asText(), "x@z.com");
}

TEST_F(TextFieldsTest, TheFolderButtonStoresTheChosenFolderWhileTheRecordIsEdited) {
  // Browsing: the button does nothing (no dialog opens).
  ASSERT_TRUE(ui::input::click(pasta->button));
  EXPECT_TRUE(pastas->shown().empty());
  EXPECT_TRUE(pasta->edit.readOnly());

  registro->edit();
  pastas->answer("/srv/korva/exportação");
  ASSERT_TRUE(ui::input::click(pasta->button));
  ASSERT_EQ(pastas->shown().size(), 1u);
  // The dialog starts at the edit's text, trimmed: " /srv/korva " becomes "/srv/korva".
  EXPECT_EQ(pastas->shown()[0].start, "/srv/korva");  // the edit's text, trimmed
  EXPECT_EQ(valor("CAMINHO"), "/srv/korva/exportação");

  // A cancelled dialog (no answer) leaves the path as it was.
  pastas->answer(std::nullopt);
  ASSERT_TRUE(ui::input::click(pasta->button));
  EXPECT_EQ(valor("CAMINHO"), "/srv/korva/exportação");

  // A chosen folder containing a newline fails the path check: the click reports false, a warning
  // is shown and the column is unchanged.
  pastas->answer("/srv/a\nb");
  driver->answer(ModalResult::OK);
  EXPECT_FALSE(ui::input::click(pasta->button));
  EXPECT_EQ(driver->messages().back().text, kCaminhoInvalido);
  EXPECT_EQ(valor("CAMINHO"), "/srv/korva/exportação");

  // An empty folder starts the dialog at the program's folder.
  registro->fieldByName("CAMINHO").setValue(Value());
  pastas->answer(std::nullopt);
  ASSERT_TRUE(ui::input::click(pasta->button));
  EXPECT_EQ(pastas->shown().back().start, programFolder());
  EXPECT_FALSE(programFolder().empty());
}

TEST_F(TextFieldsTest, APasswordShowsStarsAndIsStoredAsTyped) {
  // Eight characters, including a blank, a semicolon and both quote marks, which the edit shows as
  // eight stars.
  const char* digitada = "Ab 1;ç'\"";
  ASSERT_TRUE(ui::input::type(senha->edit, digitada));
  ASSERT_TRUE(ui::input::leave(senha->edit));
  EXPECT_EQ(senha->edit.displayText(), "********");
  EXPECT_EQ(senha->edit.passwordChar(), U'*');
  registro->post();
  db::Query lido(*conn);
  lido.setSql("SELECT SENHA FROM INTEGRACAO");
  lido.open();
  // The password is stored exactly as typed, and no check raised a message.
  EXPECT_EQ(lido.field(0).asText(), digitada);
  EXPECT_TRUE(driver->messages().empty());
}

}  // namespace
}  // namespace korva::editor::testing
