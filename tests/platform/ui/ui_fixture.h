/*
 * Gives each presentation-model test a fresh Application and a headless TestDriver; DbUiTest adds
 * an in-memory SQLite database holding PARAM and EMPRESA tables. Tests queue modal callbacks and
 * message answers on the driver before they call showModal or a message function. TearDown fails
 * the test if the driver recorded anything unexpected. makeForm creates forms owned by the
 * application's owner, so Application::reset frees them. add creates controls owned by a form and
 * parented to that form or to a given control.
 */
#pragma once

// Shared set-up of the presentation-model tests: a fresh application object per test, the
// headless test driver for messages and modal loops, and an in-memory database.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/headless/services.h"

namespace korva::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::reset();
    driver = std::make_unique<headless::TestDriver>();
  }
  void TearDown() override {
    // The streamed message is evaluated only when the check fails, so front() is read only from a
    // non-empty list.
    EXPECT_TRUE(driver->unexpected.empty()) << driver->unexpected.front();
    driver.reset();
    Application::reset();
  }

  // A form owned by the application (freed by reset).
  template <class F = Form>
  F& makeForm(std::string name, std::string caption = {}) {
    auto& form = create<F>(&Application::instance().owner(), std::move(name));
    // An empty caption falls back to the form name: makeForm("TF_Dialogo") gets the caption
    // "TF_Dialogo".
    form.setCaption(caption.empty() ? form.name() : std::move(caption));
    return form;
  }

  template <class C>
  C& add(Form& form, std::string name, Control* parent = nullptr) {
    auto& c = create<C>(&form, std::move(name));
    // The owner is always the form; the visual parent is the form unless a parent control is
    // given.
    c.setParent(parent ? parent : &form);
    return c;
  }

  std::unique_ptr<headless::TestDriver> driver;
};

// A small parameter table and a company list in an in-memory engine.
class DbUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    conn = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
    conn->setDatabase(":memory:");
    conn->setUser("teste");
    // Tables are declared with Oracle types (NUMBER, VARCHAR2), and the Oracle session rules map
    // them to field types.
    conn->setTypeMappingRules(db::oracleSessionTypeRules());
    conn->open();
    conn->executeDirect(
        "CREATE TABLE PARAM (CODIGO_EMPRESA NUMBER(4,0) PRIMARY KEY, NOME VARCHAR2(40), "
        "ATIVO NUMBER(1,0), TIPO VARCHAR2(1), TAXA NUMBER(10,2), OBS VARCHAR2(200))");
    conn->executeDirect("INSERT INTO PARAM VALUES (1, 'Alfa', 1, 'L', 1.5, NULL)");
    conn->executeDirect("INSERT INTO PARAM VALUES (2, 'Beta', 0, 'B', 2.25, 'nota')");
    // Row 3 has NULL in every column except the key.
    conn->executeDirect("INSERT INTO PARAM VALUES (3, 'Gama', NULL, NULL, NULL, NULL)");
    conn->executeDirect("CREATE TABLE EMPRESA (CODIGO NUMBER(4,0), RAZAO VARCHAR2(40))");
    conn->executeDirect("INSERT INTO EMPRESA VALUES (1, 'Empresa Um')");
    conn->executeDirect("INSERT INTO EMPRESA VALUES (2, 'Empresa Dois')");
    conn->executeDirect("INSERT INTO EMPRESA VALUES (3, 'Empresa Três')");

    param = std::make_unique<db::Dataset>(*conn);
    param->setSql(
        "SELECT CODIGO_EMPRESA, NOME, ATIVO, TIPO, TAXA, OBS FROM PARAM ORDER BY CODIGO_EMPRESA");
    param->setUpdateTable("PARAM");
    param->open();
    // Marks CODIGO_EMPRESA as the key column of the dataset, which writes its updates to PARAM.
    param->fieldByName("CODIGO_EMPRESA").setInKey(true);
    source = std::make_unique<db::DataSource>(param.get());
  }
  void TearDown() override {
    // Controls hold links to the source: free the windows first.
    Application::reset();
    source.reset();
    param.reset();
    conn.reset();
    UiTest::TearDown();
  }

  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<db::Dataset> param;
  std::unique_ptr<db::DataSource> source;
};

}  // namespace korva::ui::testing
