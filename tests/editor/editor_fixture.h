#pragma once

// The parameter editor as the list window opens it, on a fresh copy of the small demo database
// (companies 1 to 5; company 5 has no record), headless: messages and modal windows take their
// answers from the test. The lookup dialog is the library's single instance.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/parametros_venda_detalhe.h"
#include "framework/pesquisa_global.h"
#include "parameters/parametros_venda.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/headless/services.h"
#include "platform/ui/input.h"
#include "tests/support/demo_session.h"

namespace korva::editor::testing {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::reset();
    auto environment = std::make_shared<ui::FixedEnvironment>("C001-REC01");
    ui::Application::instance().installEnvironment(environment);
    session = std::make_unique<korva::testing::DemoSession>(usuario, usuario);
    // The demo repeats a price-table number within company 2 so that its save is refused; these
    // tests save company 2 for other reasons, so its fourth table gets a number of its own.
    exec(
        "UPDATE korva_ven.tabela_preco SET numero_tabela = 12 "
        "WHERE codigo_empresa = 2 AND codigo_tabela_preco = 204");
    driver = std::make_unique<ui::headless::TestDriver>();
    ui::Component& owner = ui::Application::instance().owner();
    framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE(&owner);
    lista = &ui::create<parameters::TF_ParametrosVenda>(
        &owner,
        [this](ui::Component* o,
               parameters::TF_ParametrosVenda& l) -> parameters::ParametrosVendaEditor& {
          editor = &ui::create<TF_ParametrosVendaDetalhe>(o, l);
          return *editor;
        });
    lista->show();
  }

  void TearDown() override {
    EXPECT_TRUE(driver->unexpected.empty())
        << (driver->unexpected.empty() ? "" : driver->unexpected.front());
    EXPECT_TRUE(driver->idle()) << "answers or modal actions left unused";
    if (HasFailure()) {
      for (const auto& m : driver->messages()) ADD_FAILURE() << "message: " << m.text;
    }
    driver.reset();
    ui::Application::reset();
    session.reset();
  }

  using Acao = std::function<void(TF_ParametrosVendaDetalhe&)>;

  // Runs the actions, one per step of the editor's modal loop, with the editor open on company
  // `empresa`'s record ("&Altera"), or on a new record when `empresa` is 0 ("&Novo"). The last
  // action must close the editor.
  void edita(int empresa, std::initializer_list<Acao> acoes) {
    for (const Acao& acao : acoes) {
      driver->inModal([this, acao](ui::Form&) { acao(*editor); });
    }
    if (empresa == 0) {
      ASSERT_TRUE(ui::input::click(*lista->btnNovo));
      return;
    }
    ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa)));
    ASSERT_TRUE(ui::input::click(*lista->btnAltera));
  }
  void edita(int empresa, const Acao& acao) { edita(empresa, {acao}); }

  // Sets columns of a stored record as another workstation would, and reads the list again.
  void altera(int empresa, const std::string& atribuicoes) {
    exec("UPDATE korva_ven.parametros SET " + atribuicoes +
         " WHERE CODIGO_EMPRESA = " + std::to_string(empresa));
    lista->btnLocalizaClick(*lista);
  }

  Value scalar(const std::string& sql) {
    db::Query query(session->connection());
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? Value() : query.field(0).value();
  }
  void exec(const std::string& sql) { session->connection().executeDirect(sql); }
  Value armazenado(const std::string& coluna, int empresa) {
    return scalar("SELECT " + coluna +
                  " FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " + std::to_string(empresa));
  }
  // The last message shown.
  const ui::MessageRequest& mensagem() const { return driver->messages().back(); }

  // A new record's defaults alone are refused on save: its producer series "1" lies outside
  // 920..969 and the cancellation codes are empty. These are the columns a complete new record
  // fills.
  static constexpr const char* kSerieEntradaForaDoIntervalo =
      "Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
      "verifique!";
  void completaNovoRegistro() {
    db::Dataset& r = *lista->MainTable;
    r.fieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL").setValue(Value("920"));
    r.fieldByName("SERIE_NFE_SAI_PRODUTOR_RURAL").setValue(Value("969"));
    r.fieldByName("CODIGO_BAIXA_CANCELAMENTO_NOTA").setValue(Value(1));
    r.fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value(1));
  }
  // Clicks `botao`, whose action saves the new record of `empresa` first, while the record holds
  // only its defaults: the save is refused with the series error and nothing is stored.
  void esperaRecusaDosPadroes(ui::Control& botao, int empresa) {
    const std::size_t antes = driver->messages().size();
    driver->answer(ui::ModalResult::OK);
    EXPECT_FALSE(ui::input::click(botao));
    ASSERT_EQ(driver->messages().size(), antes + 1);
    EXPECT_EQ(mensagem().text, kSerieEntradaForaDoIntervalo);
    EXPECT_EQ(mensagem().icon, ui::MessageIcon::Error);
    EXPECT_EQ(armazenado("COUNT(*)", empresa), Value(0));
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_FALSE(session->connection().inTransaction());
  }

  // The demo user the session logs in as (its password is its name); set before SetUp.
  std::string usuario = "demo";
  std::unique_ptr<korva::testing::DemoSession> session;
  std::unique_ptr<ui::headless::TestDriver> driver;
  parameters::TF_ParametrosVenda* lista = nullptr;
  TF_ParametrosVendaDetalhe* editor = nullptr;
};

}  // namespace korva::editor::testing
