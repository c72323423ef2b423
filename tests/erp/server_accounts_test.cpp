// Logins, locked accounts, the role password and the stored hashes.

#include <string>

#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

using AccountsTest = ServerTest;

// Each case tries one login; a non-null sessionUser means the login must succeed and USER must
// report that name, so the "demo" case shows a lower-case user name is accepted and reported in
// upper case, while every nullptr case must fail with code 1017.
TEST_F(AccountsTest, LoginChecksUserAndPassword) {
  struct Case {
    const char* user;
    const char* password;
    const char* sessionUser;  // what USER gives; nullptr when the login is refused
  };
  for (const Case& c :
       {Case{"DEMO", kDemoPassword, "DEMO"}, Case{"demo", kDemoPassword, "DEMO"},
        Case{"consulta", kConsultaPassword, "CONSULTA"}, Case{"DEMO", "senha-errada", nullptr},
        Case{"DEMO", "", nullptr}, Case{"CONSULTA", kDemoPassword, nullptr},
        Case{"NINGUEM", kDemoPassword, nullptr}, Case{"", "", nullptr}}) {
    // Tags any failure inside the loop with its user and password; the empty-user case prints as "
    // / ".
    SCOPED_TRACE(std::string(c.user) + " / " + c.password);
    if (c.sessionUser) {
      auto session = connect(c.user, c.password);
      EXPECT_EQ(scalar(*session, "SELECT USER FROM DUAL"), Value(c.sessionUser));
      continue;
    }
    try {
      connect(c.user, c.password);
      ADD_FAILURE() << "connected";
    } catch (const DatabaseError& e) {
      // The same answer for an unknown user and a wrong password, and never the password.
      EXPECT_EQ(e.code(), 1017);
      // The leak check is skipped for an empty password because find("") returns 0 and would fail
      // even though nothing leaked.
      if (*c.password) {
        EXPECT_EQ(std::string(e.what()).find(c.password), std::string::npos);
      }
    }
  }
}

// Code 28000 is given only when the correct password is used for a locked account; a wrong
// password still gets 1017, and unlocking restores the login.
TEST_F(AccountsTest, LockedAccountCannotConnect) {
  setAccountLocked(*admin_, "consulta", true);
  try {
    connect("consulta", kConsultaPassword);
    ADD_FAILURE() << "connected";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 28000);
  }
  // Without the password nobody learns that the account exists and is locked.
  try {
    connect("consulta", "senha-errada");
    ADD_FAILURE() << "connected";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 1017);
  }
  // Unlocking alone is enough to log in with the original password, so locking leaves the stored
  // password unchanged.
  setAccountLocked(*admin_, "consulta", false);
  EXPECT_NO_THROW(connect("consulta", kConsultaPassword));
}

// After the change the old password is refused and the new one works; changing the password of an
// account that does not exist must throw.
TEST_F(AccountsTest, ChangedPasswordReplacesTheOldOne) {
  setUserPassword(*admin_, "consulta", "nova-senha");
  EXPECT_THROW(connect("consulta", kConsultaPassword), DatabaseError);
  EXPECT_NO_THROW(connect("consulta", "nova-senha"));
  EXPECT_THROW(setUserPassword(*admin_, "ninguem", "x"), Error);
}

// Reads the password table directly as the admin connection; every stored value must be an
// Argon2id encoded string containing neither known plain password, and exactly two rows are
// expected.
TEST_F(AccountsTest, OnlySaltedHashesAreStored) {
  auto hashes = admin_->prepare("SELECT USERNAME, PASSWORD_HASH FROM \"KORVA$USER_PASSWORDS\"");
  int rows = 0;
  while (hashes->next()) {
    ++rows;
    const std::string hash = hashes->column(1).asText();
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find(kDemoPassword), std::string::npos);
    EXPECT_EQ(hash.find(kConsultaPassword), std::string::npos);
  }
  EXPECT_EQ(rows, 2);
  // Two hashes of one password differ (salt).
  EXPECT_NE(hashPassword("igual"), hashPassword("igual"));
  // A fresh hash verifies against its own password, and text that is not a hash yields false
  // rather than an exception.
  EXPECT_TRUE(verifyPassword(hashPassword("igual"), "igual"));
  EXPECT_FALSE(verifyPassword("não é um hash", "igual"));
}

// The rejected names cover empty, a leading digit, a space, a quote with a comment marker, a
// double quote and a 31-character name.
TEST_F(AccountsTest, InvalidAccountNamesAndEmptyPasswordsAreRefused) {
  for (const char* name :
       {"", "1ABC", "A B", "X'--", "DEMO\"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(saveUser(*admin_, name, "senha"), Error);
  }
  EXPECT_THROW(saveUser(*admin_, "NOVO", ""), Error);
  EXPECT_THROW(setRolePassword(*admin_, "KORVA_USER", ""), Error);
  // After all the refusals DBA_USERS still counts two users, so a refused saveUser leaves no
  // account behind.
  EXPECT_EQ(scalar(*admin_, "SELECT COUNT(*) FROM DBA_USERS"), Value(2));
}

TEST_F(AccountsTest, RoleIsEnabledOnlyWithItsPassword) {
  // The role password is set under a lower-case role name, and the later SET ROLE with the
  // upper-case name still succeeds.
  setRolePassword(*admin_, "korva_user", "PapelSecreto1");
  auto session = connect("demo", kDemoPassword);
  EXPECT_NO_THROW(session->prepare("SET ROLE KORVA_USER IDENTIFIED BY PapelSecreto1")->execute());

  struct Case {
    const char* sql;
    int code;
    // Text that must not appear in the error message; nullptr skips the check for the empty quoted
    // password.
    const char* secret;
  };
  // A wrong role password gives 1979, while a role that does not exist gives 1919 even when it is
  // named with another role's valid password.
  for (const Case& c :
       {Case{"SET ROLE KORVA_USER IDENTIFIED BY OutraSenha2", 1979, "OutraSenha2"},
        Case{"SET ROLE KORVA_USER IDENTIFIED BY \"\"", 1979, nullptr},
        Case{"SET ROLE OUTRO_PAPEL IDENTIFIED BY PapelSecreto1", 1919, "PapelSecreto1"}}) {
    SCOPED_TRACE(c.sql);
    try {
      session->prepare(c.sql)->execute();
      ADD_FAILURE() << "role enabled";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.code(), c.code);
      if (c.secret) {
        EXPECT_EQ(std::string(e.what()).find(c.secret), std::string::npos);
      }
    }
  }
}

// The steps the library runs after connecting, in its order.
TEST_F(AccountsTest, AfterConnectStepsOfTheLibrary) {
  setRolePassword(*admin_, "KORVA_USER", "PapelSecreto1");
  auto session = connect("consulta", kConsultaPassword);
  session->prepare("SET ROLE KORVA_USER IDENTIFIED BY PapelSecreto1")->execute();
  session->prepare("BEGIN KORVA.SET_NLS_PARAMETERS; END;")->execute();
  // The company is bound as the double 2.0, while the check expects Value(2).
  exec(*session, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Value(2.0)}});
  EXPECT_EQ(scalar(*session, "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), Value(2));
}

}  // namespace
}  // namespace korva::erp::testing
