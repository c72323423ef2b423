#pragma once

// Saves of a stored record through the list window and the plain editor: the row is prepared
// inside the editor, "&Grava" is clicked, and a refused save is closed without saving. The
// editor carries, by their designed names, the controls the save's refusals focus.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/ui/input.h"
#include "platform/ui/property_grid.h"
#include "session/server_queries.h"
#include "tests/parameters/window_fixture.h"

namespace korva::parameters::testing {

// A refusal as the user sees it.
struct Recusa {
  std::string texto;
  ui::MessageIcon icone = ui::MessageIcon::Error;
  ui::MessageKind tipo = ui::MessageKind::Dialog;
  std::string titulo{};
  std::string foco{};  // the focused control afterwards; "" when not checked
};

inline Recusa erro(std::string texto, std::string foco = {}) {
  return {std::move(texto), ui::MessageIcon::Error, ui::MessageKind::Dialog, {}, std::move(foco)};
}
inline Recusa aviso(std::string texto, std::string foco = {}) {
  return {std::move(texto), ui::MessageIcon::Warning, ui::MessageKind::Dialog, {}, std::move(foco)};
}

class GravacaoTest : public ListaTest {
 protected:
  using Prepara = std::function<void(db::Dataset& registro)>;

  // What a save left: whether it stored the row, its messages, the editor's focused control,
  // and the row as it stood in the editor afterwards (values the validation wrote into it).
  struct Resultado {
    bool gravou = false;
    std::vector<ui::MessageRequest> mensagens;
    std::string foco;
    std::string linhaFocada;  // the focused row of the focused property grid
    std::string pagina;       // the active page of PageControl1
    std::function<Value(const std::string&)> naLinha;
  };

  // Opens company `empresa`'s record, prepares it and saves. `mensagem`: a message is expected
  // (answered OK). The columns in `observadas` are read from the row after the save.
  Resultado grava(int empresa, const Prepara& prepara, bool mensagem,
                  const std::vector<std::string>& observadas = {}) {
    Resultado r;
    std::vector<std::pair<std::string, Value>> linha;
    mostra();
    [&] { ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa))); }();
    driver->inModal([&](ui::Form&) {
      // Company 1 enrols no Safe Trace client in the plain editor; one is enough.
      editor->clientesSafeTrace = 1;
      criaControles(*editor);
      prepara(*lista->MainTable);
      const std::size_t antes = driver->messages().size();
      if (mensagem) driver->answer(ui::ModalResult::OK);
      r.gravou = ui::input::click(*editor->B_Grava) &&
                 editor->modalResult() != ui::ModalResult::None;
      r.mensagens.assign(driver->messages().begin() + static_cast<std::ptrdiff_t>(antes),
                         driver->messages().end());
      if (r.gravou) return;
      ui::Control* ativo = editor->activeControl();
      r.foco = ativo ? ativo->name() : "";
      if (auto* grade = dynamic_cast<ui::DBPropertyGrid*>(ativo); grade && grade->focusedRow()) {
        r.linhaFocada = grade->focusedRow()->name();
      }
      auto* paginas = dynamic_cast<ui::PageControl*>(editor->findComponentDeep("PageControl1"));
      if (paginas && paginas->activePage()) r.pagina = paginas->activePage()->name();
      for (const std::string& coluna : observadas) {
        linha.emplace_back(coluna, lista->MainTable->fieldByName(coluna).value());
      }
      if (RegistroModificado(lista->MainTable.get())) driver->answer(ui::ModalResult::No);
      [&] { ASSERT_TRUE(ui::input::click(*editor->B_Sair)); }();
    });
    [&] { ASSERT_TRUE(ui::input::click(*lista->btnAltera)); }();
    r.naLinha = [linha](const std::string& coluna) {
      for (const auto& [nome, valor] : linha) {
        if (nome == coluna) return valor;
      }
      ADD_FAILURE() << coluna << " was not observed";
      return Value();
    };
    return r;
  }

  // Every column of a stored record, to show that a refused save wrote nothing.
  std::vector<Value> linhaGravada(int empresa) {
    db::Query query(session->connection());
    query.setSql("SELECT * FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
                 std::to_string(empresa));
    query.open();
    std::vector<Value> valores;
    for (int i = 0; i < query.fieldCount(); ++i) valores.push_back(query.field(i).value());
    return valores;
  }

  // Checks a refused save: its one message, the focus, and nothing stored.
  void confereRecusa(const Resultado& r, const Recusa& esperada) {
    EXPECT_FALSE(r.gravou);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, esperada.texto);
    EXPECT_EQ(r.mensagens[0].icon, esperada.icone);
    EXPECT_EQ(r.mensagens[0].kind, esperada.tipo);
    EXPECT_EQ(r.mensagens[0].title, esperada.titulo);
    if (!esperada.foco.empty()) {
      EXPECT_EQ(r.foco, esperada.foco);
    }
  }

  // The controls of the tabs that the save's refusals focus, by their designed names: edits, the
  // dispatch grid with its label-layout row, and the invoicing grid on the fourth page.
  static void criaControles(EditorSimples& e) {
    for (const char* nome : {"edtEmitente", "dbLayoutTesteira", "dbLayoutTendal",
                             "edtDespesaDescarga", "edtDespesaTaxaEntrega", "DBEdit97"}) {
      auto& edit = ui::create<ui::Edit>(&e, nome);
      edit.setParent(&e);
    }
    auto grade = [&e](ui::Control* pai, const char* nome, std::vector<const char*> linhas) {
      auto& g = ui::create<ui::DBPropertyGrid>(&e, nome);
      g.setParent(pai);
      for (const char* linha : linhas) {
        auto& row = ui::create<ui::EditorRow>(&e, linha);
        g.addRow(row);
      }
      return &g;
    };
    grade(&e, "cxDBVerticalGrid1",
          {"cxDBVerticalGrid1TIPO_EXPEDICAO", "cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"});
    auto& paginas = ui::create<ui::PageControl>(&e, "PageControl1");
    paginas.setParent(&e);
    ui::TabSheet* faturamento = nullptr;
    for (const char* nome : {"TabSheet2", "tabEstoqueCentralizado", "TabSheet7", "TabSheet5"}) {
      auto& pagina = ui::create<ui::TabSheet>(&e, nome);
      pagina.setParent(&paginas);
      faturamento = &pagina;
    }
    paginas.setActivePageIndex(0);
    grade(faturamento, "DBVerticalGrid_Faturamento",
          {"DBVerticalGrid_FaturamentoCOTA_QUANTIDADE_DIAS",
           "DBVerticalGrid_FaturamentoDBEditorHORA_SAIDA_FATURAMENTO"});
  }
};

}  // namespace korva::parameters::testing
