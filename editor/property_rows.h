#pragma once

// Rows of the editor's vertical property grids, declared as data like the code fields: each
// row names its kind, caption, column and options; the grid is built from the list and the
// rows' shared rules (child rows locked by their parent, the typed-text search, immediate
// posting) live here once.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/text_checks.h"
#include "platform/core/value.h"
#include "platform/db/datasource.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

enum class TipoLinha {
  Categoria,
  SimNao,         // "Sim"/"Não", stored "1"/"0" (or the numbers 1/0)
  Radio,          // items with stored values
  Lista,          // drop-down of fixed items
  ListaConsulta,  // drop-down over the rows of a list dataset
  Spin,           // integer
  Numero,         // formatted number
  Data,
  Hora,
  Texto,
  TextoPesquisa,  // typed text looked up, or a search button
  BotaoSomente,   // read-only cell with a button; its text comes from `texto`
};

// The typed text of a search row, looked up without case in a table (the text bound, never
// written into the statement). Found: the row's column takes `colunaValor` of the found row and
// the record's `colunaRegistro` takes its `colunaOutra`. Not found: `mensagem`, the other
// column emptied, and the same text is not checked again until it changes.
struct PesquisaDigitada {
  std::string tabela{};
  std::string colunaBusca{};
  std::string colunaValor{};
  std::string colunaRegistro{};
  std::string colunaOutra{};
  std::string mensagem{};
};

struct LinhaPropriedade {
  std::string nome{};  // designed name of the row ("cxDBVerticalGrid1TIPO_EXPEDICAO")
  TipoLinha tipo = TipoLinha::Texto;
  std::string legenda{};
  std::string coluna{};  // the record's column; empty: a row of its own
  std::string pai{};     // the row (or category) above it; empty: top level
  bool expandida = true;

  // SimNao: stores the numbers 1/0 instead of the texts "1"/"0".
  bool numeros = false;
  // Radio, Lista: items with stored values.
  std::vector<ui::EditorItem> itens{};
  // ListaConsulta: the list rows, their stored column and the shown columns (';'-separated).
  db::DataSource* lista = nullptr;
  std::string chaveLista = "Código";
  std::string camposLista = "Descrição";
  // ListaConsulta: the list is read only while the row's tab is the active one.
  bool listaSoNaAba = false;
  // Spin, Numero: bounds, decimals and display format; Hora: edit mask.
  std::optional<double> minimo{};
  std::optional<double> maximo{};
  int casas = 0;
  std::string formato{};
  std::string mascara{};

  // The value goes to the record at once (and the row's rule runs then).
  bool gravaNaHora = true;
  // Locked (not editable, grey) while the parent row's value reads as 0.
  bool travadaPeloPai = false;
  // A row locked by the user's change of its parent loses its value (record being edited).
  bool limpaAoTravar = false;
  // Locked (grey) by the form's design until a rule unlocks it.
  bool travadaInicial = false;

  // TextoPesquisa, BotaoSomente: the button's caption and action (F3 clicks it as well on a
  // search row).
  std::string botao{};
  std::function<void()> aoClicar{};
  // BotaoSomente: the text shown in the cell.
  std::function<std::string()> texto{};
  // TextoPesquisa: the typed-text lookup.
  std::optional<PesquisaDigitada> pesquisa{};

  // The row's rule after the user's change, with the value read as an integer.
  std::function<void(int valor)> aoMudar{};

  // Texto: a text that leaves the module (a path, e-mail addresses); a refused change is not
  // written.
  std::optional<TextKind> textoVerificado{};
};

// A value read as an integer: anything that is not a number (Null, a text that is not one)
// counts as 0.
int ValorInteiro(const Value& valor);

class LinhasPropriedade {
 public:
  // Builds the rows on `grade`, owned by `janela` (the editor: the permission lock and the
  // scripts find them there).
  LinhasPropriedade(ui::DBPropertyGrid& grade, ui::Component& janela,
                    std::vector<LinhaPropriedade> linhas);

  ui::PropertyRow& linha(const std::string& nome) const;
  ui::EditorRow& editor(const std::string& nome) const;

  // Locked: not editable, read-only, grey text; unlocked: the normal look.
  static void Trava(ui::EditorRow& linha, bool travada);
  static bool Travada(const ui::EditorRow& linha);
  // The lock of every child row from its parent's value (looks only: no column changes).
  void AplicaTravas();
  // Opens and closes the list datasets read only while their tab is active.
  void AbreListas();
  void FechaListas();
  // The typed text of every search row is checked again (the editor's show).
  void RenovaPesquisas();

 private:
  struct Estado {
    const LinhaPropriedade* declaracao = nullptr;
    ui::PropertyRow* linha = nullptr;
    // Search rows: the text last seen and whether it still has to be checked ("N") or failed
    // its check already ("S").
    std::string ultimoTexto{};
    char marca = 'N';
  };

  ui::CellEditor editorDa(const LinhaPropriedade& declaracao) const;
  void liga(Estado& estado);
  void validaPesquisa(Estado& estado, Value& valor);
  void travaFilhos(const Estado& pai);

  ui::DBPropertyGrid& grade_;
  ui::Component& janela_;
  std::vector<LinhaPropriedade> declaracoes_;
  std::map<std::string, Estado> estados_;
};

}  // namespace korva::editor
