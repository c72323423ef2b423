/*
 * The list window is built with a factory, so the test editor is created whenever the window asks
 * for it, and `editor` points at it from then on. `EditorSimples` serves as both the window shown
 * for a record and the source of the save validation's editor-side answers, each read from a
 * public field a test sets. `ListaTest` creates the application state, session and headless driver
 * in `SetUp`, and checks and drops them in `TearDown`; the helpers query the session's connection
 * directly.
 */
#pragma once

// The list window on a fresh copy of the small demo database (companies 1 to 5; 5 has no
// parameter record), driven headless, with a plain record editor in place of the parameter
// editor: an edit of the company, and the DANFE memo the save reads.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/detail_grid.h"
#include "parameters/parametros_venda.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace korva::parameters::testing {

// One object plays both roles, and `janela()` hands back itself, so the window the list shows is
// the same object that answers the validation's questions.
class EditorSimples : public framework::TCF_DetailGridXE, public ParametrosVendaEditor {
 public:
  EditorSimples(ui::Component* owner, TF_ParametrosVenda& lista)
      : framework::TCF_DetailGridXE(owner, "EditorSimples") {
    setCaption("Editor de Teste");
    empresa = &ui::create<ui::DBEdit>(this, "edtEmpresa");
    empresa->setParent(this);
    // Bound to the list's `dsMainTable`, so typing here writes CODIGO_EMPRESA into the row that
    // data source presents.
    empresa->setDataSource(lista.dsMainTable.get());
    empresa->setDataField("CODIGO_EMPRESA");
    limite = &ui::create<ui::DBEdit>(this, "edtLimite");
    limite->setParent(this);
    limite->setDataSource(lista.dsMainTable.get());
    limite->setDataField("PERCENTUAL_LIMITE_TROCA");
    // Not bound: the save must store the memo's own text.
    mmDados = &ui::create<ui::Memo>(this, "mmDados");
    mmDados->setParent(this);
  }

  framework::TCF_DetailGridXE& janela() override { return *this; }
  // The optional always holds a value, possibly an empty string, so the save reads the memo's text
  // and never an absent one.
  std::optional<std::string> TextoDadosAdicionaisDanfe() const override { return mmDados->text(); }

  // The editor's inputs of the save validation, as each test sets them.
  std::string NomeEmpresa() override { return nomeEmpresa; }
  bool PossuiPermissaoTipoAgente(const Value&) override { return permissaoTipoAgente; }
  int PlanoContasUnificado() const override { return planoContasUnificado; }
  // Records each code in the order of the calls, so a test can check which codes the validation
  // verified.
  void verifica_conta_contabil(double codigoEmpenho) override {
    empenhosVerificados.push_back(codigoEmpenho);
  }
  std::optional<ContaAberta> ContaContabilIcms() const override { return contaIcms; }
  std::optional<ContaAberta> ContaContabilIcmsStAntecipado() const override {
    return contaIcmsStAntecipado;
  }
  int ClientesSafeTrace() override { return clientesSafeTrace; }
  // Both arguments are ignored: the answer depends only on `numerosTabelaRepetidos`.
  bool ExisteInconsistenciaNumeroTabela(bool, const Value&) override {
    return numerosTabelaRepetidos;
  }

  // Defaults are an empty name, no permission, zero, no accounts and no repeated numbers; a test
  // changes them before it saves.
  std::string nomeEmpresa;
  bool permissaoTipoAgente = false;
  int planoContasUnificado = 0;
  std::vector<double> empenhosVerificados;
  std::optional<ContaAberta> contaIcms;
  std::optional<ContaAberta> contaIcmsStAntecipado;
  int clientesSafeTrace = 0;
  bool numerosTabelaRepetidos = false;

  ui::DBEdit* empresa = nullptr;
  ui::DBEdit* limite = nullptr;
  ui::Memo* mmDados = nullptr;
};

class ListaTest : public ::testing::Test {
 protected:
  // The same name is passed as both arguments of `DemoSession`.
  explicit ListaTest(std::string user = "demo") : user_(std::move(user)) {}

  void SetUp() override {
    // The application is reset before the session and window are created, so the list gets a fresh
    // owner.
    ui::Application::reset();
    session = std::make_unique<korva::testing::DemoSession>(user_, user_);
    driver = std::make_unique<ui::headless::TestDriver>();
    // The list calls this lambda with an owner and itself; until then `editor` stays null.
    lista = &ui::create<TF_ParametrosVenda>(
        &ui::Application::instance().owner(),
        [this](ui::Component* owner, TF_ParametrosVenda& l) -> ParametrosVendaEditor& {
          editor = &ui::create<EditorSimples>(owner, l);
          return *editor;
        });
  }

  void TearDown() override {
    // Only the first unexpected message is printed, but the check fails if there are any.
    EXPECT_TRUE(driver->unexpected.empty())
        << (driver->unexpected.empty() ? "" : driver->unexpected.front());
    EXPECT_TRUE(driver->idle()) << "answers or modal actions left unused";
    // The driver goes first, the application's components next, and the session last, so the
    // connection outlives the windows that used it.
    driver.reset();
    ui::Application::reset();
    session.reset();
  }

  // Opens the window (its show reads the list).
  void mostra() { lista->show(); }

  // Walks MainTable from its first row and leaves the cursor at eof; call it only where moving the
  // cursor does no harm.
  std::vector<std::int64_t> empresasListadas() const {
    std::vector<std::int64_t> codes;
    db::Dataset& t = *lista->MainTable;
    for (t.first(); !t.eof(); t.next())
      codes.push_back(t.fieldByName("CODIGO_EMPRESA").asInteger());
    return codes;
  }

  // Returns the first column of the first row, or a null Value when the query returns no rows.
  Value scalar(const std::string& sql) {
    db::Query query(session->connection());
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? Value() : query.field(0).value();
  }
  void exec(const std::string& sql) { session->connection().executeDirect(sql); }
  // `coluna` is pasted into the SQL as written; for example ("DIAS_DATA_ROMANEIO", 3) reads that
  // column for company 3.
  Value armazenado(const std::string& coluna, int empresa) {
    return scalar("SELECT " + coluna +
                  " FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " + std::to_string(empresa));
  }

  // A new record's defaults alone are refused on save (producer series "1", no cancellation
  // codes); these are the columns a complete new record fills.
  static constexpr const char* kSerieEntradaForaDoIntervalo =
      "Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
      "verifique!";
  // Writes to the current row, which must be in insert or edit state. The two series are the ends
  // of the 920 to 969 range named in the refusal above.
  void completaNovoRegistro() {
    db::Dataset& r = *lista->MainTable;
    r.fieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL").setValue(Value("920"));
    r.fieldByName("SERIE_NFE_SAI_PRODUTOR_RURAL").setValue(Value("969"));
    r.fieldByName("CODIGO_BAIXA_CANCELAMENTO_NOTA").setValue(Value(1));
    r.fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value(1));
  }

  // These are raw pointers, set in SetUp, to components created under the application's owner.
  std::unique_ptr<korva::testing::DemoSession> session;
  std::unique_ptr<ui::headless::TestDriver> driver;
  TF_ParametrosVenda* lista = nullptr;
  EditorSimples* editor = nullptr;

 private:
  std::string user_;
};

}  // namespace korva::parameters::testing
