#pragma once

// Saves of the list window's records through the plain test editor, for the tests of the save
// validation: every message is answered with OK and recorded, a refused save leaves the editor
// without writing, and the database can be compared as a whole before and after.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/ui/input.h"
#include "tests/parameters/window_fixture.h"

namespace korva::parameters::testing {

class PlanoTest : public ListaTest {
 protected:
  void SetUp() override {
    ListaTest::SetUp();
    // Questions are answered Sim (the jobs' hour collisions), everything else OK.
    driver->dialogs().setAnswerer([this](const ui::MessageRequest& m) {
      if (aoMostrar) aoMostrar(m);
      return m.buttons == ui::MessageButtons::ok() ? ui::ModalResult::OK : ui::ModalResult::Yes;
    });
    mostra();
  }

  // What a refused save must leave as it was: every parameter row and the clients' Safe Trace
  // flags.
  std::string banco() {
    return linhas("SELECT * FROM korva_ven.parametros ORDER BY CODIGO_EMPRESA") +
           linhas("SELECT CODIGO_CLIENTE, ATIVO_SAFE_TRACE FROM korva_fin.cliente ORDER BY 1");
  }
  std::string linhas(const std::string& sql) {
    db::Query query(session->connection());
    query.setSql(sql);
    query.open();
    std::string texto;
    for (query.first(); !query.eof(); query.next()) {
      for (int i = 0; i < query.fieldCount(); ++i) {
        const Value v = query.field(i).value();
        texto += (v.isNull() ? std::string("<null>") : v.asText()) + "|";
      }
      texto += "\n";
    }
    return texto;
  }

  using Altera = std::function<void(db::Dataset& registro)>;
  struct Gravacao {
    bool gravou = false;
    db::DatasetState estado = db::DatasetState::Inactive;  // after a refused save
  };
  // Opens company `empresa`'s record in the editor (0: a new, complete record of company 5),
  // applies `altera` to the row and saves. A refused save is left without writing.
  Gravacao grava(int empresa, const Altera& altera, const Altera& depois = {}) {
    Gravacao g;
    driver->inModal([&](ui::Form&) {
      if (empresa == 0) {
        ASSERT_TRUE(ui::input::type(*editor->empresa, "5"));
        completaNovoRegistro();
      }
      altera(*lista->MainTable);
      g.gravou = ui::input::click(*editor->B_Grava);
      if (g.gravou) return;
      g.estado = lista->MainTable->state();
      if (depois) depois(*lista->MainTable);
      // Left without saving: the change and whatever the failed save kept in the log go.
      lista->MainTable->cancel();
      editor->Cancela();
      ASSERT_TRUE(ui::input::click(*editor->B_Sair));
    });
    if (empresa == 0) {
      EXPECT_TRUE(ui::input::click(*lista->btnNovo));
    } else {
      EXPECT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa)));
      EXPECT_TRUE(ui::input::click(*lista->btnAltera));
    }
    return g;
  }

  static void poe(db::Dataset& registro, const char* coluna, const Value& valor) {
    registro.fieldByName(coluna).setValue(valor);
  }

  // The messages shown but the questions (a job's hour collision is asked and answered Sim).
  std::vector<std::string> avisos() const {
    std::vector<std::string> textos;
    for (const auto& m : driver->messages()) {
      if (m.buttons == ui::MessageButtons::ok()) textos.push_back(m.text);
    }
    return textos;
  }

  // Runs while a message is on screen (before its answer).
  std::function<void(const ui::MessageRequest&)> aoMostrar;
};

}  // namespace korva::parameters::testing
