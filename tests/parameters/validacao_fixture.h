#pragma once

// Saving a parameter record through the list window and the plain test editor, with the
// controls the save validation focuses and the pages it shows, to see what a save says, where
// it leaves the focus, what it wrote into the row and what reached the database.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "parameters/validacao_gravacao.h"
#include "platform/db/dataset.h"
#include "platform/ui/input.h"
#include "tests/parameters/window_fixture.h"

namespace korva::parameters::testing {

// What one click on "Grava" did.
struct Tentativa {
  std::vector<ui::MessageRequest> mensagens;  // shown by the save (not by closing afterwards)
  std::string foco;                           // the editor's focused control afterwards
  bool gravou = false;                        // the editor closed with the row stored
  std::map<std::string, Value> linha;         // the columns asked for, as the save left them
  std::string paginaPrincipal;                // PageControl1's active page afterwards
  std::string paginaInterna;                  // the active page inside that page
  std::vector<double> empenhosVerificados;    // the guide's account rule ran for these
};

// Changes the row and the editor before the save.
using Prepara = std::function<void(db::Dataset& registro, EditorSimples& editor)>;

inline void poe(db::Dataset& registro, const char* coluna, const Value& valor) {
  registro.fieldByName(coluna).setValue(valor);
}

class ValidacaoTest : public ListaTest {
 protected:
  void SetUp() override {
    ListaTest::SetUp();
    // Every message of these saves has the OK button alone; the closing question gets "Não".
    driver->dialogs().setAnswerer([](const ui::MessageRequest& request) {
      return request.buttons == ui::MessageButtons::ok() ? ui::ModalResult::OK
                                                         : ui::ModalResult::No;
    });
  }

  // Opens the stored record of `empresa` (0: a new record of company 5, with the columns every
  // new record must fill), runs `prepara` in the open editor and saves. A refused save is
  // closed without saving.
  Tentativa grava(int empresa, const Prepara& prepara,
                  const std::vector<std::string>& colunas = {}) {
    Tentativa t;
    mostra();
    if (empresa != 0) {
      EXPECT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(empresa)));
    }
    driver->inModal([&](ui::Form&) {
      montaControles(*editor);
      editor->planoContasUnificado = 1;  // as the demo configuration
      db::Dataset& registro = *lista->MainTable;
      if (empresa == 0) {
        ASSERT_TRUE(ui::input::type(*editor->empresa, "5"));
        registro.fieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL").setValue(Value("920"));
        registro.fieldByName("SERIE_NFE_SAI_PRODUTOR_RURAL").setValue(Value("921"));
        registro.fieldByName("CODIGO_BAIXA_CANCELAMENTO_NOTA").setValue(Value(1));
        registro.fieldByName("CODIGO_INSTRUCAO_CANCELAMENTO").setValue(Value(1));
      }
      prepara(registro, *editor);
      const std::size_t antes = driver->messages().size();
      ui::input::click(*editor->B_Grava);
      t.mensagens.assign(driver->messages().begin() + static_cast<std::ptrdiff_t>(antes),
                         driver->messages().end());
      t.foco = editor->activeControl() ? editor->activeControl()->name() : "";
      t.gravou = editor->modalResult() != ui::ModalResult::None;
      t.empenhosVerificados = editor->empenhosVerificados;
      for (const std::string& coluna : colunas) {
        t.linha[coluna] = registro.fieldByName(coluna).value();
      }
      t.paginaPrincipal = nomeDaPagina("PageControl1");
      if (t.paginaPrincipal == "TabSheet6") t.paginaInterna = nomeDaPagina("PageControl10");
      if (t.paginaPrincipal == "TabSheet15") t.paginaInterna = nomeDaPagina("PageControl7");
      if (!t.gravou) {
        ASSERT_TRUE(ui::input::click(*editor->B_Sair));
      }
    });
    EXPECT_TRUE(ui::input::click(empresa == 0 ? *lista->btnNovo : *lista->btnAltera));
    return t;
  }

  // The save was refused with `esperada` alone, leaving the focus on `foco` when one is given.
  static void confereRecusa(const Tentativa& t, const Mensagem& esperada,
                            const std::string& foco = {}) {
    EXPECT_FALSE(t.gravou);
    ASSERT_EQ(t.mensagens.size(), 1u) << (t.mensagens.empty() ? "" : t.mensagens.back().text);
    const ui::MessageRequest& m = t.mensagens.front();
    EXPECT_EQ(m.text, esperada.texto);
    EXPECT_EQ(m.kind, esperada.kind);
    EXPECT_EQ(m.icon, esperada.icon);
    EXPECT_EQ(m.title, esperada.titulo);
    if (!foco.empty()) {
      EXPECT_EQ(t.foco, foco);
    }
  }

  static void confereGravou(const Tentativa& t) {
    EXPECT_TRUE(t.gravou);
    for (const ui::MessageRequest& m : t.mensagens) ADD_FAILURE() << "message: " << m.text;
  }

  // Every stored parameter row, to see that a refused save wrote nothing.
  std::string parametrosArmazenados() {
    db::Query query(session->connection());
    query.setSql("SELECT * FROM korva_ven.parametros ORDER BY CODIGO_EMPRESA");
    query.open();
    std::string text;
    for (; !query.eof(); query.next()) {
      for (int i = 0; i < query.fieldCount(); ++i) text += query.field(i).asText() + "|";
      text += "\n";
    }
    return text;
  }

  Value chaveConta(int conta, int empresa) {
    return scalar("SELECT CODIGO_CONTA_CONTABIL FROM korva_fis.conta_contabil WHERE CONTA = " +
                  std::to_string(conta) + " AND CODIGO_EMPRESA = " + std::to_string(empresa));
  }

 private:
  // The editor's controls that the validation names: focus targets on the pages it shows, and
  // the registration-type edit whose text it reads.
  void montaControles(EditorSimples& e) {
    auto& principal = ui::create<ui::PageControl>(&e, "PageControl1");
    principal.setParent(&e);
    auto pagina = [&](ui::PageControl& paginas, const char* nome) -> ui::TabSheet& {
      auto& sheet = ui::create<ui::TabSheet>(&e, nome);
      sheet.setCaption(nome);
      sheet.setParent(&paginas);
      return sheet;
    };
    auto edit = [&](ui::Control& pai, const char* nome) {
      auto& control = ui::create<ui::Edit>(&e, nome);
      control.setParent(&pai);
    };
    ui::TabSheet& geral = pagina(principal, "TabSheetGeral");
    for (const char* nome : {"DBEdit58", "DBEdit57", "DBEdit23", "DBEdit88"}) edit(geral, nome);
    auto& tipo = ui::create<ui::DBEdit>(&e, "DBEdittipocadastro");
    tipo.setParent(&geral);
    tipo.setDataSource(lista->dsMainTable.get());
    tipo.setDataField("CODIGO_TIPO_CADASTRO");

    ui::TabSheet& frete = pagina(principal, "TabSheet6");
    auto& paginasFrete = ui::create<ui::PageControl>(&e, "PageControl10");
    paginasFrete.setParent(&frete);
    pagina(paginasFrete, "tabOutrosFrete");
    edit(pagina(paginasFrete, "tabFechamentoFreteVenda"), "edtAutoTextoEmail");

    ui::TabSheet& recepcao = pagina(principal, "TabSheet15");
    auto& paginasRecepcao = ui::create<ui::PageControl>(&e, "PageControl7");
    paginasRecepcao.setParent(&recepcao);
    pagina(paginasRecepcao, "tabOutrosRecepcao");
    ui::TabSheet& devolucao = pagina(paginasRecepcao, "tabRecProdutoDevEntradaFisica");
    for (const char* nome :
         {"Edit_CodigoSetor", "Edt_CodigoMotivoBloqueio", "Memo_ObservacaoBloqueioEtiquetas"}) {
      edit(devolucao, nome);
    }
    principal.setActivePage(&geral);
    paginasFrete.setActivePageIndex(0);
    paginasRecepcao.setActivePageIndex(0);
  }

  std::string nomeDaPagina(const char* paginas) {
    auto* control = dynamic_cast<ui::PageControl*>(editor->findComponentDeep(paginas));
    return control && control->activePage() ? control->activePage()->name() : "";
  }
};

}  // namespace korva::parameters::testing
