// The automation script interpreter on a window built for the test: an edit, a check box, a
// grid and a button that opens a modal dialog asking a question.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/application.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/headless/interpreter.h"

namespace korva::ui::headless {
namespace {

// The dialog: a note and OK, which asks before saving the record.
class ConfirmDialog : public Form {
 public:
  // The OK handler asks a yes/no question first: any answer but Yes throws Abort, which leaves the
  // dialog open and the record unposted; Yes posts the record and sets the modal result, which
  // ends showModal.
  ConfirmDialog(Component* owner, db::DataSource& source, db::Dataset& record)
      : Form(owner, "F_Confirma") {
    setClassName("TF_Confirma");
    setCaption("Confirmação");
    obs = &create<DBMemo>(this, "edtObs");
    obs->setParent(this);
    obs->setDataSource(&source);
    obs->setDataField("OBS");
    ok = &create<Button>(this, "B_OK");
    ok->setParent(this);
    ok->setCaption("&OK");
    ok->onClick = [this, &record](Component&) {
      if (messageDlg("Confirma a gravação?", MessageIcon::Confirmation, MessageButtons::yesNo()) !=
          ModalResult::Yes) {
        throw Abort();
      }
      record.post();
      setModalResult(ModalResult::OK);
    };
  }
  DBMemo* obs;
  Button* ok;
};

// The window the "library" opens.
class TestWindow : public Form {
 public:
  // The window Ex_F_ParametrosVenda opens: each control is named as the scripts refer to it, and
  // every data control shares the source, so the grid, edit and check box show the same record.
  TestWindow(Component* owner, db::DataSource& source, db::Dataset& record)
      : Form(owner, "F_Teste") {
    setClassName("TF_Teste");
    setCaption("Cadastro de Teste");
    setMainDataSource(&source);
    nome = &place<DBEdit>("DBEdit1");
    nome->setDataSource(&source);
    nome->setDataField("NOME");
    ativo = &place<DBCheckBox>("chkAtivo");
    ativo->setCaption("Ativo");
    ativo->setDataSource(&source);
    ativo->setDataField("ATIVO");
    grid = &place<DBGrid>("DBGrid1");
    grid->setDataSource(&source);
    grid->setColumns({{.fieldName = "CODIGO_EMPRESA", .title = "Empresa"}, {.fieldName = "NOME"}});
    confirma = &place<Button>("btnConfirma");
    confirma->setCaption("&Confirma");
    // Never enabled, so a script that clicks it fails with "btnBloqueado is disabled".
    bloqueado = &place<Button>("btnBloqueado");
    bloqueado->setEnabled(false);
    // The dialog lives on the stack for the length of the click: showModal returns only after the
    // script closes or confirms it.
    confirma->onClick = [this, &source, &record](Component&) {
      ConfirmDialog dialog(this, source, record);
      dialog.showModal();
    };
    // F3 changes the window caption, which expect-window and the transcript then use; F4 shows a
    // warning whose lines are split by a lone CR.
    nome->onKeyDown = [this](Component&, KeyCode& key, ShiftState) {
      if (key == keys::F3) setCaption("F3 pressionado");
      if (key == keys::F4)
        messageDlg("Primeira\rSegunda", MessageIcon::Warning, MessageButtons::ok());
    };
    senha = &place<DBEdit>("edtSenha");
    // With a password character the control never shows its text; the scripts see ten asterisks
    // for a ten-character value while the field stores the real text.
    senha->setPasswordChar(U'*');
    senha->setDataSource(&source);
    senha->setDataField("SENHA");
    pasta = &place<Button>("btnPasta");
    lblPasta = &place<Label>("lblPasta");
    // chooseFolder returns an optional that is empty when the dialog is cancelled, which the label
    // shows as "<cancelado>".
    pasta->onClick = [this](Component&) {
      const auto escolhida = chooseFolder("/inicio");
      lblPasta->setCaption(escolhida ? *escolhida : "<cancelado>");
    };
  }
  template <class C>
  C& place(std::string name) {
    auto& c = create<C>(this, std::move(name));
    c.setParent(this);
    return c;
  }
  DBEdit* nome;
  DBCheckBox* ativo;
  DBGrid* grid;
  Button* confirma;
  Button* bloqueado;
  DBEdit* senha;
  Button* pasta;
  Label* lblPasta;
};

class InterpreterTest : public ::testing::Test {
 protected:
  // Each test gets a fresh application and an in-memory SQLite database with three PARAM rows; the
  // dataset names PARAM as its update table so post writes changes back to it.
  void SetUp() override {
    Application::reset();
    conn = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
    conn->setDatabase(":memory:");
    conn->setUser("teste");
    conn->setTypeMappingRules(db::oracleSessionTypeRules());
    conn->open();
    conn->executeDirect(
        "CREATE TABLE PARAM (CODIGO_EMPRESA NUMBER(4,0) PRIMARY KEY, NOME VARCHAR2(40), "
        "ATIVO NUMBER(1,0), OBS VARCHAR2(200), SENHA VARCHAR2(40))");
    conn->executeDirect("INSERT INTO PARAM VALUES (1, 'Alfa', 1, NULL, NULL)");
    conn->executeDirect("INSERT INTO PARAM VALUES (2, 'Beta', 0, NULL, NULL)");
    conn->executeDirect("INSERT INTO PARAM VALUES (3, 'Gama', 1, NULL, NULL)");
    record = std::make_unique<db::Dataset>(*conn);
    record->setSql(
        "SELECT CODIGO_EMPRESA, NOME, ATIVO, OBS, SENHA FROM PARAM ORDER BY CODIGO_EMPRESA");
    record->setUpdateTable("PARAM");
    source = std::make_unique<db::DataSource>(record.get());

    interpreter = std::make_unique<ScriptInterpreter>(transcript);
    // Queries from expect-sql, remember-sql and sql run on the fixture's connection.
    interpreter->setConnectionProvider([this] { return conn.get(); });
    Exports exports;
    // Each export records its call in calls, which the tests compare with the expected sequence;
    // the script's call command reaches them by these names.
    exports.DBSyncXE = [this](const std::string& settings) {
      calls.push_back("DBSyncXE " + settings);
    };
    exports.SetEmpresa = [this](double company) {
      // std::to_string on a double gives six decimals, so "call SetEmpresa 12" is recorded as
      // "SetEmpresa 12.000000".
      calls.push_back("SetEmpresa " + std::to_string(company));
    };
    exports.Ex_F_ParametrosVenda = [this](bool modal) {
      calls.push_back(modal ? "open modal" : "open nonmodal");
      // Reopening puts the dataset back on its first record, so every call starts on "Alfa"
      // whatever an earlier script did.
      record->close();
      record->open();
      record->fieldByName("CODIGO_EMPRESA").setInKey(true);
      auto& window = create<TestWindow>(&Application::instance().owner(), *source, *record);
      // showModal runs until the script closes the window; unsaved input is then cancelled and the
      // window, created on the application's owner, is deleted here. A nonmodal window stays open
      // after the call returns.
      if (modal) {
        window.showModal();
        if (record->state() != db::DatasetState::Browse) record->cancel();  // unsaved input goes
        delete &window;
      } else {
        window.show();
      }
    };
    exports.LibExit = [this] { calls.push_back("LibExit"); };
    interpreter->setExports(exports);
  }
  // Teardown runs from users to what they use: the interpreter, then the application with its
  // windows, then the source, the dataset and the connection.
  void TearDown() override {
    interpreter.reset();
    Application::reset();
    source.reset();
    record.reset();
    conn.reset();
  }

  // Reads the first column of the first row, with NULL as an empty string, so checks can compare a
  // null column with "".
  std::string stored(const std::string& sql) {
    db::Query q(*conn);
    q.setSql(sql);
    q.open();
    return q.field(0).isNull() ? std::string() : q.field(0).asText();
  }

  std::ostringstream transcript;
  std::vector<std::string> calls;
  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<db::Dataset> record;
  std::unique_ptr<db::DataSource> source;
  std::unique_ptr<ScriptInterpreter> interpreter;
};

TEST_F(InterpreterTest, ScriptTypesAnswersChecksStatesAndTheDatabase) {
  // Script rows count from 1, so "row DBGrid1 3" moves to Gama. "answer Não" keeps the dialog open
  // and the table unchanged, as the expect-sql after it checks; "answer Sim" posts NOME, ATIVO and
  // OBS together. OBS of row 2 is NULL and is compared as "".
  const ScriptResult result = interpreter->run(R"(# Acceptance check of the test window
call DBSyncXE "SERVER NAME=:memory:\nUSER NAME=teste"
call SetEmpresa 12
call Ex_F_ParametrosVenda modal
expect-window "Cadastro de Teste"
expect DBEdit1 focused
expect DBEdit1 text "Alfa"
expect @ATIVO checked
expect btnBloqueado disabled
expect DBGrid1 rows 3
expect DBGrid1 cell 2 NOME "Beta"
type DBEdit1 "Alfa Ltda"
click chkAtivo
expect chkAtivo unchecked
expect-no-message
click btnConfirma
expect-window "Confirmação"
type edtObs "linha 1\nlinha 2"
click B_OK
expect-message "Confirma a gravação?"
answer Não
expect-window "Confirmação"
expect-sql "SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1" "Alfa"
click B_OK
answer Sim
expect-window "Cadastro de Teste"
expect-sql "SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1" "Alfa Ltda"
expect-sql "SELECT ATIVO FROM PARAM WHERE CODIGO_EMPRESA = 1" "0"
expect-sql "SELECT OBS FROM PARAM WHERE CODIGO_EMPRESA = 1" "linha 1\nlinha 2"
expect-sql "SELECT OBS FROM PARAM WHERE CODIGO_EMPRESA = 2" ""
row DBGrid1 3
expect DBEdit1 text "Gama"
expect btnConfirma text "Confirma"
key DBEdit1 F3
expect-window "F3 pressionado"
print DBGrid1
sql "SELECT CODIGO_EMPRESA, NOME FROM PARAM WHERE CODIGO_EMPRESA < 3 ORDER BY 1"
close
call LibExit
)");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript.str();
  EXPECT_EQ(result.exitStatus(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"DBSyncXE SERVER NAME=:memory:\nUSER NAME=teste",
                                             "SetEmpresa 12.000000", "open modal", "LibExit"}));
  const std::string t = transcript.str();
  // The transcript records each window opened and closed, each message with its answer, and the
  // print and sql output, and ends with ok; these fragments are searched for anywhere in it.
  for (const char* expected : {
           "window opened \"Cadastro de Teste\" (TF_Teste, modal)\n",
           "window opened \"Confirmação\" (TF_Confirma, modal)\n",
           "message confirmation \"Confirma a gravação?\"\nanswer Não\n",
           "message confirmation \"Confirma a gravação?\"\nanswer Sim\nwindow closed "
           "\"Confirmação\"\n",
           "print DBGrid1: TDBGrid text \"3\" enabled visible rows 3 row 3\n",
           "sql \"SELECT CODIGO_EMPRESA, NOME FROM PARAM WHERE CODIGO_EMPRESA < 3 ORDER BY 1\"\n"
           "  CODIGO_EMPRESA | NOME\n  1 | Alfa Ltda\n  2 | Beta\n  (2 rows)\n",
           "window closed \"F3 pressionado\"\nok\n",
       }) {
    EXPECT_NE(t.find(expected), std::string::npos) << expected << "\n--- transcript:\n" << t;
  }
}

TEST_F(InterpreterTest, FailuresNameTheLineAndCloseTheWindowsWithoutSaving) {
  struct Case {
    const char* name;
    const char* script;
    int line;
    const char* reason;
  };
  const std::string open = "call Ex_F_ParametrosVenda modal\ntype DBEdit1 \"Alterado\"\n";
  const Case cases[] = {
      {"failed check", "expect DBEdit1 text \"Beta\"", 3,
       "expected DBEdit1 to show \"Beta\" but it shows \"Alterado\""},
      {"unknown control", "click B_Grava", 3,
       "unknown control B_Grava on the window \"Cadastro de Teste\""},
      {"disabled control", "click btnBloqueado", 3, "btnBloqueado is disabled"},
      {"unanswered message", "click btnConfirma\nclick B_OK\nexpect DBEdit1 enabled", 5,
       "a message box is open (\"Confirma a gravação?\"): expected expect-message or answer"},
      {"wrong message", "click btnConfirma\nclick B_OK\nexpect-message \"Outra coisa\"", 5,
       "expected the message \"Outra coisa\" but the message box says \"Confirma a gravação?\""},
      {"button not offered", "click btnConfirma\nclick B_OK\nanswer OK", 5,
       "the message box has no button OK (it has Sim, Não)"},
      {"no message to answer", "answer Sim", 3, "no message box is open"},
      // The appended close shuts the dialog; the script then ends with the window open.
      {"script ends in a modal window", "click btnConfirma", 4,
       "the script ended while the window \"Cadastro de Teste\" is open"},
      {"unknown command", "tick chkAtivo", 3, "unknown command tick"},
      {"unknown key", "key DBEdit1 F99", 3, "unknown key F99"},
      {"unbound column", "expect @TAXA enabled", 3,
       "no control of the window \"Cadastro de Teste\" is bound to the column TAXA"},
      {"writing sql", "sql \"DELETE FROM PARAM\"", 3,
       "only queries (SELECT) can run from a script"},
      {"wrong database value", "expect-sql \"SELECT COUNT(*) FROM PARAM\" \"4\"", 3,
       "expected the query to give \"4\" but it gave \"3\""},
      {"grid row out of range", "row DBGrid1 9", 3, "DBGrid1 has no row 9 (it has 3)"},
      {"unanswered folder dialog", "click btnPasta\nexpect DBEdit1 enabled", 4,
       "a folder dialog is open (\"/inicio\"): expected answer-folder or answer Cancelar"},
      {"folder dialog answered with OK", "click btnPasta\nanswer OK", 4,
       "a folder dialog is open: its answers are answer-folder or answer Cancelar"},
      {"no folder dialog to answer", "answer-folder \"/tmp\"", 3, "no folder dialog is open"},
      {"query never remembered", "expect-sql-unchanged \"SELECT * FROM PARAM\"", 3,
       "the query was not remembered with remember-sql"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so the FAILED line is searched for only in this case's transcript.
    transcript.str({});
    // A close is appended to each case; whatever the case leaves open, all windows must be closed
    // after the failure and the table left unchanged.
    const ScriptResult result = interpreter->run(open + c.script + "\nclose\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.exitStatus(), 1);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_NE(transcript.str().find("line " + std::to_string(c.line) + ": FAILED: " + c.reason),
              std::string::npos)
        << transcript.str();
    EXPECT_TRUE(Application::instance().openForms().empty());
    EXPECT_EQ(stored("SELECT NOME FROM PARAM WHERE CODIGO_EMPRESA = 1"), "Alfa");  // nothing saved
  }
}

TEST_F(InterpreterTest, ARememberedQueryIsComparedColumnByColumn) {
  const ScriptResult result =
      interpreter->run(R"(remember-sql "SELECT * FROM PARAM WHERE CODIGO_EMPRESA = 1"
remember-sql "SELECT * FROM PARAM WHERE CODIGO_EMPRESA > 1 ORDER BY 1"
call Ex_F_ParametrosVenda modal
type DBEdit1 "Alfa Ltda"
click btnConfirma
click B_OK
answer Sim
expect-sql-unchanged "SELECT * FROM PARAM WHERE CODIGO_EMPRESA > 1 ORDER BY 1"
expect-sql-unchanged "SELECT * FROM PARAM WHERE CODIGO_EMPRESA = 1"
close
)");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.line, 9);
  EXPECT_EQ(result.reason, "row 1 column NOME was \"Alfa\" and is \"Alfa Ltda\"");
}

TEST_F(InterpreterTest, SyntaxErrorsNameTheLine) {
  struct Case {
    const char* script;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"# comment\n\ntype DBEdit1 \"sem fim", 3, "text without its closing \""},
      {"expect-window \"a\\qb\"", 1, "unknown escape \\q in a text"},
      {"\"type\" DBEdit1", 1, "a line starts with a command"},
  };
  for (const auto& c : cases) {
    const ScriptResult result = interpreter->run(c.script);
    EXPECT_FALSE(result.ok) << c.script;
    EXPECT_EQ(result.line, c.line) << c.script;
    EXPECT_EQ(result.reason, c.reason) << c.script;
  }
  EXPECT_TRUE(calls.empty());  // nothing runs from a script that does not parse
}

// List, editor and lookup dialog, each opened modally from the one below.
class LookupDialog : public Form {
 public:
  // The caption ends with a blank, which expect-window matches exactly. B_Cancela is the cancel
  // button, so Esc in the dialog ends it with Cancel.
  explicit LookupDialog(Component* owner) : Form(owner, "F_Pesquisa") {
    setCaption("Pesquisa ");
    itens = &create<RadioGroup>(this, "rgItens");
    itens->setParent(this);
    itens->setItems({"Um", "Dois", "Três"});
    auto& ok = create<Button>(this, "B_OK");
    ok.setParent(this);
    ok.setModalResult(ModalResult::OK);
    auto& cancela = create<Button>(this, "B_Cancela");
    cancela.setParent(this);
    cancela.setCancel(true);
    cancela.setModalResult(ModalResult::Cancel);
  }
  RadioGroup* itens;
};

class EditorWindow : public Form {
 public:
  explicit EditorWindow(Component* owner) : Form(owner, "F_Editor") {
    setCaption("Editor");
    codigo = &create<Edit>(this, "edtCodigo");
    codigo->setParent(this);
    auto& pesquisa = create<SpeedButton>(this, "SpeedButton5");
    pesquisa.setParent(this);
    // Only an OK result changes the code, to the chosen index plus 1: "Dois" is index 1 and gives
    // "2"; Esc leaves "2" in place.
    pesquisa.onClick = [this](Component&) {
      LookupDialog lookup(this);
      if (lookup.showModal() == ModalResult::OK)
        codigo->setText(std::to_string(lookup.itens->itemIndex() + 1));
    };
  }
  Edit* codigo;
};

class ListWindow : public Form {
 public:
  explicit ListWindow(Component* owner) : Form(owner, "F_Lista") {
    setCaption("Lista");
    auto& altera = create<SpeedButton>(this, "btnAltera");
    altera.setParent(this);
    // Each level is a stack object shown modally from a click in the level below, so the three
    // windows close in reverse order.
    altera.onClick = [this](Component&) {
      EditorWindow editor(this);
      editor.showModal();
    };
  }
};

TEST_F(InterpreterTest, ModalWindowsNestThreeDeep) {
  Exports exports;
  // setExports replaces the fixture's exports for this test; only this one is given, and it opens
  // the list window modally.
  exports.Ex_F_ParametrosVenda = [](bool) {
    ListWindow list(&Application::instance().owner());
    list.showModal();
  };
  interpreter->setExports(exports);
  const ScriptResult result = interpreter->run(R"(call Ex_F_ParametrosVenda modal
click btnAltera
expect-window "Editor"
click SpeedButton5
expect-window "Pesquisa "
choose rgItens "Dois"
click B_OK
expect-window "Editor"
expect edtCodigo text "2"
click SpeedButton5
key rgItens Esc
expect edtCodigo text "2"
close
expect-window "Lista"
close
)");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript.str();
  // The whole transcript is compared: none of these windows sets a class name, so each shows as
  // TForm, and the lookup dialog opens and closes twice, once for OK and once for Esc.
  EXPECT_EQ(transcript.str(),
            "window opened \"Lista\" (TForm, modal)\n"
            "window opened \"Editor\" (TForm, modal)\n"
            "window opened \"Pesquisa \" (TForm, modal)\n"
            "window closed \"Pesquisa \"\n"
            "window opened \"Pesquisa \" (TForm, modal)\n"
            "window closed \"Pesquisa \"\n"
            "window closed \"Editor\"\n"
            "window closed \"Lista\"\n"
            "ok\n");
}

TEST_F(InterpreterTest, EchoNeverShowsThePassword) {
  // With echo on, each script line is written as "> number: line", with the value after Password=
  // masked while the export still receives it in full.
  interpreter->setEcho(true);
  const ScriptResult result = interpreter->run(
      "call DBSyncXE \"USER NAME=vendas\\nPassword=segredo\\nDEFAULT COMPANY=1\"\n");
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(calls.front(), "DBSyncXE USER NAME=vendas\nPassword=segredo\nDEFAULT COMPANY=1");
  EXPECT_EQ(transcript.str().find("segredo"), std::string::npos) << transcript.str();
  EXPECT_NE(transcript.str().find(
                "> 1: call DBSyncXE \"USER NAME=vendas\\nPassword=****\\nDEFAULT COMPANY=1\""),
            std::string::npos)
      << transcript.str();
}

TEST_F(InterpreterTest, FolderDialogsTakeTheFolderOrTheCancelFromTheScript) {
  // answer-folder gives the folder chooseFolder returns and answer Cancelar makes it return
  // nothing; both are logged after the dialog's starting folder.
  const ScriptResult result = interpreter->run(R"(call Ex_F_ParametrosVenda modal
click btnPasta
answer-folder "/srv/exportação"
expect lblPasta text "/srv/exportação"
click btnPasta
answer Cancelar
expect lblPasta text "<cancelado>"
close
)");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript.str();
  EXPECT_NE(transcript.str().find("folder dialog \"/inicio\"\nanswer-folder \"/srv/exportação\"\n"
                                  "folder dialog \"/inicio\"\nanswer Cancelar\n"),
            std::string::npos)
      << transcript.str();
}

TEST_F(InterpreterTest, APasswordEditNeverShowsItsTextButStoresItAsTyped) {
  interpreter->setEcho(true);
  // The script escape \" stands for a quote, so the stored value is s3gr3d0, a blank, a quote and
  // x: ten characters, shown as ten asterisks.
  const char* senha = "s3gr3d0 \\\"x";  // as a script writes it: with a blank and a quote
  const ScriptResult result = interpreter->run(std::string(R"(call Ex_F_ParametrosVenda modal
type edtSenha ")") + senha + R"("
leave edtSenha
expect edtSenha text "**********"
expect @SENHA text "**********"
print edtSenha
click btnConfirma
click B_OK
answer Sim
close
)");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript.str();
  EXPECT_EQ(stored("SELECT SENHA FROM PARAM WHERE CODIGO_EMPRESA = 1"), "s3gr3d0 \"x");
  EXPECT_NE(transcript.str().find("> 2: type edtSenha \"**********\""), std::string::npos)
      << transcript.str();
  EXPECT_NE(transcript.str().find("print edtSenha: TDBEdit text \"**********\""), std::string::npos)
      << transcript.str();

  // A failed check of its text names neither the text expected nor the one shown.
  transcript.str({});
  // Even a failing check on a password edit masks both the expected and the shown text, in the
  // reason and in the transcript.
  const ScriptResult failed = interpreter->run(
      "call Ex_F_ParametrosVenda modal\nexpect edtSenha text \"s3gr3d0 \\\"x\"\nclose\n");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.reason, "expected edtSenha to show \"**********\" but it shows \"**********\"");
  for (const std::string& t : {transcript.str(), failed.reason}) {
    EXPECT_EQ(t.find("s3gr3d0"), std::string::npos) << t;
  }
}

// Message boxes break lines at a lone CR as well; checks and the transcript treat it as \n.
TEST_F(InterpreterTest, ALoneCarriageReturnIsALineBreak) {
  // The F4 warning separates its lines with a lone CR and the query joins with char(13); both are
  // matched against \n in the script.
  const ScriptResult result = interpreter->run(R"(call Ex_F_ParametrosVenda modal
key DBEdit1 F4
expect-message "Primeira\nSegunda"
answer OK
expect-sql "SELECT 'linha 1' || char(13) || 'linha 2' FROM PARAM WHERE CODIGO_EMPRESA = 1" "linha 1\nlinha 2"
close
)");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.reason << "\n" << transcript.str();
  EXPECT_NE(transcript.str().find("message warning \"Primeira\\nSegunda\"\n"), std::string::npos)
      << transcript.str();
}

TEST_F(InterpreterTest, ParsesWordsTextsAndEscapes) {
  const auto lines = parseScript("  type  DBEdit1   \"a \\\"b\\\"\\n\\\\c\"  \r\n# nada\n\nclose");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[0].verb, "type");
  ASSERT_EQ(lines[0].args.size(), 2u);
  EXPECT_FALSE(lines[0].args[0].quoted);
  EXPECT_TRUE(lines[0].args[1].quoted);
  EXPECT_EQ(lines[0].args[1].text, "a \"b\"\n\\c");
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].verb, "close");
}

TEST_F(InterpreterTest, NonModalWindowsAreClosedWhenTheScriptEnds) {
  // The nonmodal window is still open when the script ends; the interpreter closes it, logs the
  // close before ok and still reports success.
  const ScriptResult result = interpreter->run(
      "call Ex_F_ParametrosVenda nonmodal\nexpect-window \"Cadastro de Teste\"\n"
      "sql \"SELECT COUNT(*) N FROM PARAM\"\n");
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_TRUE(Application::instance().openForms().empty());
  EXPECT_NE(transcript.str().find("  N\n  3\n  (1 row)\n"), std::string::npos) << transcript.str();
  EXPECT_NE(transcript.str().find("window closed \"Cadastro de Teste\"\nok\n"), std::string::npos);
}

}  // namespace
}  // namespace korva::ui::headless
