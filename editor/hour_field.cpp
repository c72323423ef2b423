/*
 * Binds an "HH:MM" mask edit, grid column or property row to a record's hour, converting between
 * the typed text and the stored value. Reading goes through minutosArmazenados, which turns a
 * stored day fraction or date-time into whole minutes, and textoDaHora, which formats those
 * minutes. Writing goes through horaDigitada, which completes and checks the typed text, and
 * valorDaHora, which builds the value to store. HourField does this on its link's data change and
 * its edit's exit. hourTextCell and timeCell install the same editor and validation on cells.
 * Minutes are compared before any write so that an unchanged hour keeps its stored value exactly.
 */
#include "editor/hour_field.h"

#include <cmath>
#include <optional>

#include "parameters/horas.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/type_mapping.h"
#include "platform/ui/application.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grids.h"
#include "platform/ui/utf8.h"

namespace korva::editor {

namespace horas = parameters::horas;

namespace {

// True either when the column is declared as a date type or when its current value is a date-time,
// so a column holding a date-time is treated as one whatever its declared type.
bool ehData(const db::Field& field) {
  return db::isDateType(field.type()) || field.value().type() == ValueType::DateTime;
}

// Whole minutes of a stored hour (the time of day of a date-time); nullopt for Null.
std::optional<int> minutosArmazenados(const Value& valor) {
  // A stored Null has no minutes; callers compare this nullopt with typed minutes, so any typed
  // hour counts as a change.
  if (valor.isNull()) return std::nullopt;
  double dias = valor.type() == ValueType::DateTime ? valor.asDateTime().days : valor.asFloat();
  // Only a date-time drops its whole days: 45000.75 keeps 0.75, its time of day, while a plain
  // fraction is used as stored.
  if (valor.type() == ValueType::DateTime) dias -= std::floor(dias);
  return horas::minutosDaFracao(dias);
}

// The value to store for `minutos` in a column holding `atual`: a date-time keeps its date.
Value valorDaHora(int minutos, const Value& atual, bool data) {
  // A non-date column stores the bare day fraction; a date-time keeps the floor of its current
  // days and adds the fraction, so its date survives an edited hour.
  const double fracao = horas::fracaoDeMinutos(minutos);
  if (!data) return Value(fracao);
  // With no current value the day is 0, so a Null date-time column gets the hour on day zero.
  const double dia = atual.isNull() ? 0.0 : std::floor(atual.asDateTime().days);
  return Value(DateTime(dia + fracao));
}

std::string textoDaHora(const Value& valor) {
  // A Null value shows as an empty text rather than "00:00".
  const auto minutos = minutosArmazenados(valor);
  return minutos ? horas::textoDeMinutos(*minutos) : std::string();
}

// A typed cell text as the mask completes it, blanks read as "0"; nullopt when it is not a
// valid hour (the error is set then).
std::optional<std::string> horaDigitada(const Value& valor, std::string& errorText, bool& error) {
  // The cell value is read as text and decoded before the mask is applied, so a typed Null is
  // handled as an empty text.
  const std::string digitado = valor.isNull() ? std::string() : valor.asText();
  const std::string completo =
      horas::preencheBrancos(ui::EditMask(kMascaraHora).apply(ui::utf8::decode(digitado)));
  // On failure the caller's error flag and text are set and the cell value is left untouched.
  if (!horas::horaValida(completo)) {
    error = true;
    errorText = kHoraInvalida;
    return std::nullopt;
  }
  return completo;
}

// The cell editor shared by every cell variant: a plain text editor carrying the same hour mask as
// HourField.
ui::CellEditor editorDeHora() {
  ui::CellEditor editor;
  editor.kind = ui::EditorKind::Text;
  editor.editMask = kMascaraHora;
  return editor;
}

// The validation of a time cell over `field` whose stored value is `atual`.
void validaHora(db::Field* field, const Value& atual, Value& valor, std::string& errorText,
                bool& error) {
  // Leaving valor Null makes the cell store Null, so clearing the cell removes the hour.
  if (valor.isNull()) return;  // an emptied cell stores no hour
  const auto texto = horaDigitada(valor, errorText, error);
  if (!texto) return;
  const int minutos = horas::minutosDoTexto(*texto);
  // An unchanged minute puts the stored value back as it was, so a fraction read from the database
  // is not replaced by a recomputed one.
  if (minutosArmazenados(atual) == minutos) {
    valor = atual;
    return;
  }
  // With no field found (no data source, or an inactive dataset) the column is treated as a day
  // fraction.
  valor = valorDaHora(minutos, atual, field && ehData(*field));
}

// Returns null when there is no data source, no dataset or an inactive dataset, so validaHora can
// run on a grid that is not yet open.
db::Field* campo(const db::DataSource* source, const std::string& nome) {
  db::Dataset* ds = source ? source->dataset() : nullptr;
  return ds && ds->active() ? ds->findField(nome) : nullptr;
}

}  // namespace

// The public constructor builds the caption row first and delegates, so the label and edit
// references are taken from that row.
HourField::HourField(ui::Control& container, db::DataSource& source, HourFieldDefinition definition)
    : HourField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                std::move(definition)) {}

HourField::HourField(ui::FieldRow row, db::DataSource& source, HourFieldDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::MaskEdit>(definition.editName, {.widthChars = 6})),
      source_(source),
      definition_(std::move(definition)) {
  edit.setEditMask(kMascaraHora);
  label.setFocusControl(&edit);
  // Leaving the edit runs Exit, which is where the typed hour reaches the record.
  edit.onExit = [this](ui::Component&) { Exit(); };
  link_.onDataChange = [this] { show(); };
  link_.setDataSource(&source_);
  // The link watches the text column when there is one and the hour column otherwise, so show runs
  // whenever the shown column changes.
  link_.setFieldName(definition_.textColumn.empty() ? definition_.hourColumn
                                                    : definition_.textColumn);
  link_.refresh();
}

HourField::~HourField() {
  // The edit may already be gone with its window.
  link_.onDataChange = nullptr;
}

void HourField::show() {
  const db::Field* field = link_.field();
  std::string texto;
  if (field && !field->isNull()) {
    // An hour-text column is shown exactly as stored; a time edit formats the stored hour.
    texto = definition_.textColumn.empty() ? textoDaHora(field->value()) : field->asText();
  }
  edit.setText(texto);
  // What the record shows is not a change of the user's.
  edit.setModified(false);
}

void HourField::Exit() {
  // An unchanged edit writes nothing, which also skips the check for a record only being browsed.
  if (!edit.modified()) return;
  const std::string texto = horas::preencheBrancos(edit.text());
  if (!horas::horaValida(texto)) {
    ui::messageDlg(kHoraInvalida, ui::MessageIcon::Error, ui::MessageButtons::ok());
    throw Abort();
  }
  // The completed text goes back into the edit before the record is touched, so "08:3_" reads
  // "08:30" even when the dataset cannot enter edit state.
  edit.setText(texto);
  // If the data source cannot start editing, no column is written and the edit stays marked as
  // changed.
  if (!source_.edit()) return;
  db::Dataset& registro = *source_.dataset();
  if (!definition_.textColumn.empty()) {
    db::Field& textoColuna = registro.fieldByName(definition_.textColumn);
    // The text column is written only when Null or different, which avoids a needless field
    // change.
    if (textoColuna.isNull() || textoColuna.asText() != texto) textoColuna.setValue(Value(texto));
  }
  db::Field& hora = registro.fieldByName(definition_.hourColumn);
  const int minutos = horas::minutosDoTexto(texto);
  if (minutosArmazenados(hora.value()) != minutos)
    hora.setValue(valorDaHora(minutos, hora.value(), ehData(hora)));
  // Cleared last, so only a fully written hour counts as stored for the next exit.
  edit.setModified(false);
}

void hourTextCell(ui::TableColumn& column) {
  column.setEditor(editorDeHora());
  column.onValidate = [](ui::TableColumn&, Value& valor, std::string& errorText, bool& error) {
    if (valor.isNull()) return;
    // An hour-text cell stores the completed text itself, not a fraction; an invalid text keeps
    // the cell's value and raises the error.
    if (auto texto = horaDigitada(valor, errorText, error)) valor = Value(*texto);
  };
}

void hourTextCell(ui::EditorRow& row) {
  row.setEditor(editorDeHora());
  row.onValidate = [](ui::EditorRow&, Value& valor, std::string& errorText, bool& error) {
    if (valor.isNull()) return;
    if (auto texto = horaDigitada(valor, errorText, error)) valor = Value(*texto);
  };
}

void timeCell(ui::TableColumn& column) {
  column.setEditor(editorDeHora());
  column.onValidate = [](ui::TableColumn& sender, Value& valor, std::string& errorText,
                         bool& error) {
    // The stored value is read from the view's current row, which is the row being edited.
    const db::DataSource* source = sender.view() ? sender.view()->dataSource() : nullptr;
    const int linha = ui::currentRow(source);
    validaHora(campo(source, sender.fieldName()), ui::rowValue(source, linha, sender.fieldName()),
               valor, errorText, error);
  };
  // Every row is displayed through textoDaHora, so the grid shows "HH:MM" instead of the raw
  // fraction or date-time.
  column.onGetDisplayText = [](ui::TableColumn& sender, int linha, std::string& texto) {
    const db::DataSource* source = sender.view() ? sender.view()->dataSource() : nullptr;
    texto = textoDaHora(ui::rowValue(source, linha, sender.fieldName()));
  };
}

void timeCell(ui::EditorRow& row) {
  row.setEditor(editorDeHora());
  row.onValidate = [](ui::EditorRow& sender, Value& valor, std::string& errorText, bool& error) {
    // A property row's own value is the stored one to compare with and to keep the date of.
    const db::DataSource* source = sender.grid() ? sender.grid()->dataSource() : nullptr;
    validaHora(campo(source, sender.fieldName()), sender.value(), valor, errorText, error);
  };
  row.onGetDisplayText = [](ui::EditorRow& sender, std::string& texto) {
    texto = textoDaHora(sender.value());
  };
}

}  // namespace korva::editor
