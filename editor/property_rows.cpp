/*
 * Builds the rows of a data-bound property grid from a list of declarations and wires each editor
 * row's events. These are a button action, a display text, validation (write check, text check,
 * numeric yes/no, typed search) and the locking of child rows by their parent's value. Rows are
 * found by declared name in estados_, whose entries point back at their declaration and their row.
 * A parent row whose integer value is 0 locks its children declared travadaPeloPai, and
 * AplicaTravas re-derives all such locks at once. The tab opens and closes the lookup lists marked
 * listaSoNaAba through AbreListas and FechaListas.
 */
#include "editor/property_rows.h"

#include <charconv>

#include "editor/write_point.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"

namespace korva::editor {

namespace {

// Null when the grid has no data source.
db::Dataset* registroDa(const ui::DBPropertyGrid& grade) {
  return grade.dataSource() ? grade.dataSource()->dataset() : nullptr;
}

bool emEdicao(const ui::DBPropertyGrid& grade) {
  const db::Dataset* registro = registroDa(grade);
  return registro && (registro->state() == db::DatasetState::Edit ||
                      registro->state() == db::DatasetState::Insert);
}

}  // namespace

// Null gives 0, and a number is cast to int from asInteger. Text is trimmed and must parse whole:
// " 12 " gives 12, while "12a", "" and an out-of-range number all give 0.
int ValorInteiro(const Value& valor) {
  if (valor.isNull()) return 0;
  if (valor.isNumber()) return static_cast<int>(valor.asInteger());
  const std::string texto = trim(valor.asText());
  int resultado = 0;
  const char* fim = texto.data() + texto.size();
  const auto [ptr, erro] = std::from_chars(texto.data(), fim, resultado);
  return erro == std::errc() && ptr == fim && !texto.empty() ? resultado : 0;
}

LinhasPropriedade::LinhasPropriedade(ui::DBPropertyGrid& grade, ui::Component& janela,
                                     std::vector<LinhaPropriedade> linhas)
    : grade_(grade), janela_(janela), declaracoes_(std::move(linhas)) {
  for (const LinhaPropriedade& d : declaracoes_) {
    // Names must be unique. A parent is found through linha, which throws unless the parent was
    // declared earlier in the list.
    if (estados_.contains(d.nome)) throw Error("Linha repetida: " + d.nome);
    ui::PropertyRow* pai = d.pai.empty() ? nullptr : &linha(d.pai);
    ui::PropertyRow* row = nullptr;
    // Category rows get no editor and no events, and only group their children.
    if (d.tipo == TipoLinha::Categoria) {
      row = &ui::create<ui::CategoryRow>(&janela_, d.nome);
    } else {
      auto& editor = ui::create<ui::EditorRow>(&janela_, d.nome);
      editor.setFieldName(d.coluna);
      editor.setEditor(editorDa(d));
      if (d.travadaInicial) Trava(editor, true);
      row = &editor;
    }
    row->setCaption(d.legenda);
    grade_.addRow(*row, pai);
    row->setExpanded(d.expandida);
    Estado& estado = estados_[d.nome];
    // The state points at the declaration inside declaracoes_, which the lambdas wired by liga
    // also reference.
    estado.declaracao = &d;
    estado.linha = row;
    if (d.tipo != TipoLinha::Categoria) liga(estado);
  }
}

ui::PropertyRow& LinhasPropriedade::linha(const std::string& nome) const {
  const auto it = estados_.find(nome);
  if (it == estados_.end()) throw Error("Linha não declarada: " + nome);
  return *it->second.linha;
}

ui::EditorRow& LinhasPropriedade::editor(const std::string& nome) const {
  auto* row = dynamic_cast<ui::EditorRow*>(&linha(nome));
  if (!row) throw Error("Linha sem editor: " + nome);
  return *row;
}

ui::CellEditor LinhasPropriedade::editorDa(const LinhaPropriedade& d) const {
  ui::CellEditor e;
  // The kind's own settings come from the switch. Minimum, maximum, decimals, format and mask are
  // copied afterwards for every kind.
  switch (d.tipo) {
    case TipoLinha::SimNao:
      e.kind = ui::EditorKind::Check;
      break;
    case TipoLinha::Radio:
      e.kind = ui::EditorKind::RadioGroup;
      e.items = d.itens;
      break;
    case TipoLinha::Lista:
      e.kind = ui::EditorKind::Combo;
      e.items = d.itens;
      break;
    case TipoLinha::ListaConsulta:
      e.kind = ui::EditorKind::Lookup;
      e.listSource = d.lista;
      e.keyField = d.chaveLista;
      e.listFields = d.camposLista;
      break;
    case TipoLinha::Spin:
      e.kind = ui::EditorKind::Spin;
      break;
    case TipoLinha::Numero:
      e.kind = ui::EditorKind::Number;
      break;
    case TipoLinha::Data:
      e.kind = ui::EditorKind::Date;
      break;
    case TipoLinha::Hora:
      e.kind = ui::EditorKind::Time;
      break;
    case TipoLinha::Texto:
    case TipoLinha::Categoria:
      e.kind = ui::EditorKind::Text;
      break;
    case TipoLinha::TextoPesquisa:
      // Editable text with one button, captioned "..." unless the declaration names a caption, and
      // F3 clicks it as the mouse does.
      e.kind = ui::EditorKind::Button;
      e.textReadOnly = false;
      e.buttons = {d.botao.empty() ? std::string("...") : d.botao};
      e.clickKey = {ui::keys::F3, ui::ShiftState::None};
      break;
    case TipoLinha::BotaoSomente:
      e.kind = ui::EditorKind::Button;
      // Same button, but the text itself cannot be typed.
      e.textReadOnly = true;
      e.buttons = {d.botao.empty() ? std::string("...") : d.botao};
      break;
  }
  e.minValue = d.minimo;
  e.maxValue = d.maximo;
  e.decimals = d.casas;
  e.displayFormat = d.formato;
  e.editMask = d.mascara;
  return e;
}

void LinhasPropriedade::liga(Estado& estado) {
  auto& row = static_cast<ui::EditorRow&>(*estado.linha);
  const LinhaPropriedade& d = *estado.declaracao;
  // Every button index runs the same action.
  if (d.aoClicar) row.onButtonClick = [&d](ui::EditorRow&, int) { d.aoClicar(); };
  if (d.texto) row.onGetDisplayText = [&d](ui::EditorRow&, std::string& t) { t = d.texto(); };
  row.onValidate = [this, &estado](ui::EditorRow&, Value& valor, std::string&, bool&) {
    const LinhaPropriedade& decl = *estado.declaracao;
    // A row written immediately and bound to a column goes through VerificaEscrita before any
    // other check.
    if (decl.gravaNaHora && !decl.coluna.empty()) VerificaEscrita(grade_);
    if (decl.textoVerificado) {
      const db::Dataset* registro = registroDa(grade_);
      const db::Field* campo =
          registro && registro->active() ? registro->findField(decl.coluna) : nullptr;
      // The new value is checked against the field's old value, or against null when the record is
      // not open or has no such column.
      checkText(*decl.textoVerificado, valor, campo ? campo->oldValue() : Value());
    }
    if (decl.tipo == TipoLinha::SimNao && decl.numeros && !valor.isNull()) {
      // A yes/no row declared numeric stores its value as an integer through ValorInteiro.
      valor = Value(static_cast<std::int64_t>(ValorInteiro(valor)));
    }
    if (decl.pesquisa) validaPesquisa(estado, valor);
  };
  row.onEditValueChanged = [this, &estado](ui::EditorRow& r) {
    // The children are re-locked from the new value before aoMudar receives that value as an
    // integer.
    travaFilhos(estado);
    if (estado.declaracao->aoMudar) estado.declaracao->aoMudar(ValorInteiro(r.value()));
  };
}

void LinhasPropriedade::validaPesquisa(Estado& estado, Value& valor) {
  const PesquisaDigitada& p = *estado.declaracao->pesquisa;
  const std::string texto = valor.isNull() ? std::string() : valor.asText();
  // marca goes back to 'N' only when the text changes. After a failed lookup it stays 'S', so
  // validating the same text again neither queries nor warns.
  if (texto != estado.ultimoTexto) {
    estado.ultimoTexto = texto;
    estado.marca = 'N';
  }
  // Outside edit or insert state nothing is looked up or written.
  if (estado.marca != 'N' || !emEdicao(grade_)) return;
  db::Dataset& registro = *registroDa(grade_);
  // Blank text clears both the cell and the record's related column.
  if (trim(texto).empty()) {
    valor = Value();
    registro.fieldByName(p.colunaRegistro).setValue(Value());
    return;
  }
  db::Query consulta(registro.connection());
  // Matches the search column ignoring case, with the text bound as a parameter: typing "abc"
  // finds a row holding "ABC".
  consulta.setSqlLines({"SELECT " + p.colunaValor + ", " + p.colunaOutra, "  FROM " + p.tabela,
                        " WHERE UPPER(" + p.colunaBusca + ") = UPPER(:TEXTO)"});
  consulta.paramByName("TEXTO").setAsText(texto);
  consulta.open();
  if (consulta.isEmpty()) {
    ui::messageDlg(p.mensagem, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    estado.marca = 'S';
    registro.fieldByName(p.colunaRegistro).setValue(Value());
    // After the warning, Abort stops the validation silently, leaving the related column empty.
    throw Abort();
  }
  // The first row's first column becomes the cell's value, and its second column goes to the
  // related column.
  valor = consulta.field(0).value();
  registro.fieldByName(p.colunaRegistro).setValue(consulta.field(1).value());
}

void LinhasPropriedade::travaFilhos(const Estado& pai) {
  const auto* paiRow = dynamic_cast<const ui::EditorRow*>(pai.linha);
  if (!paiRow) return;
  // A parent value of 0, or text that is not an integer, locks; any other integer unlocks. Only
  // direct children declared travadaPeloPai follow it.
  const bool travada = ValorInteiro(paiRow->value()) == 0;
  for (ui::PropertyRow* filho : pai.linha->children()) {
    const auto it = estados_.find(filho->name());
    if (it == estados_.end() || !it->second.declaracao->travadaPeloPai) continue;
    auto& row = static_cast<ui::EditorRow&>(*filho);
    Trava(row, travada);
    const LinhaPropriedade& d = *it->second.declaracao;
    // Locking clears the child's column only while the record is being edited.
    if (travada && d.limpaAoTravar && !d.coluna.empty() && emEdicao(grade_)) {
      registroDa(grade_)->fieldByName(d.coluna).setValue(Value());
    }
  }
}

void LinhasPropriedade::Trava(ui::EditorRow& linha, bool travada) {
  // A locked row is both not editing and read-only, which is exactly what Travada tests, and it is
  // shown in grey.
  linha.setEditing(!travada);
  linha.setReadOnly(travada);
  linha.setFontColor(travada ? ui::Color::MedGray : ui::Color::Default);
  linha.setHeaderFontColor(travada ? ui::Color::MedGray : ui::Color::Default);
}

bool LinhasPropriedade::Travada(const ui::EditorRow& linha) {
  return !linha.editing() && linha.readOnly();
}

void LinhasPropriedade::AplicaTravas() {
  for (const auto& [nome, estado] : estados_) {
    const LinhaPropriedade& d = *estado.declaracao;
    // Unlike travaFilhos, this never clears columns, so it can re-derive every lock after the
    // record changes without altering the record.
    if (!d.travadaPeloPai || d.pai.empty()) continue;
    const auto* pai = dynamic_cast<const ui::EditorRow*>(&linha(d.pai));
    if (!pai) continue;
    Trava(static_cast<ui::EditorRow&>(*estado.linha), ValorInteiro(pai->value()) == 0);
  }
}

void LinhasPropriedade::AbreListas() {
  for (const LinhaPropriedade& d : declaracoes_) {
    // Only lists declared listaSoNaAba are opened and closed here.
    if (d.listaSoNaAba && d.lista && d.lista->dataset()) d.lista->dataset()->open();
  }
}

void LinhasPropriedade::FechaListas() {
  for (const LinhaPropriedade& d : declaracoes_) {
    if (d.listaSoNaAba && d.lista && d.lista->dataset()) d.lista->dataset()->close();
  }
}

void LinhasPropriedade::RenovaPesquisas() {
  for (auto& [nome, estado] : estados_) {
    // Every row's search memory is dropped, so the next validation queries again, even for text
    // that failed before.
    estado.marca = 'N';
    estado.ultimoTexto.clear();
  }
}

}  // namespace korva::editor
