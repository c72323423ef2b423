/*
 * Checks text typed into record fields of three kinds: paths, e-mail lists and addresses.
 * `checkText` lets a value through when it is null, when it equals what the database holds, or
 * when it is accepted. Otherwise it shows a warning and throws `Abort`, which stops the caller.
 * `CheckedTextField` and `FolderField` run that check when their edit is left. `FolderField` also
 * opens a folder chooser, which starts at the typed folder or at `programFolder()`.
 * `checkedTextRow` attaches the same check to a property-grid row.
 */
#include "editor/text_checks.h"

#include <filesystem>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/folder_dialog.h"

namespace korva::editor {

namespace {

// Bytes below 0x20 and DEL count as control characters. Bytes from 0x80 upwards, such as UTF-8
// accents, pass.
bool controle(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

bool temControle(std::string_view texto) {
  for (unsigned char c : texto) {
    if (controle(c)) return true;
  }
  return false;
}

bool temBrancoOuControle(std::string_view texto) {
  for (unsigned char c : texto) {
    if (c == ' ' || controle(c)) return true;
  }
  return false;
}

// Strips only spaces; a tab left at either end later fails the control check.
std::string_view semBrancos(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  return texto;
}

// name@domain: one "@" with something on both sides, no blank or control character.
bool enderecoEmail(std::string_view endereco) {
  // For example, "a@b" passes, while "@b", "a@", "a@b@c" and "a @b" are refused.
  if (temBrancoOuControle(endereco)) return false;
  const auto arroba = endereco.find('@');
  if (arroba == std::string_view::npos || arroba == 0 || arroba + 1 == endereco.size())
    return false;
  return endereco.find('@', arroba + 1) == std::string_view::npos;
}

// Splits on ';' or ','. For example, "a@b; c@d," gives "a@b", "c@d" and a final empty part, and is
// accepted. Empty text is accepted too.
bool emails(std::string_view texto) {
  // Blanks around the separators are how people write lists; empty entries add nothing.
  std::size_t inicio = 0;
  // The `<=` lets the loop see the empty part after a trailing separator, which is then skipped.
  while (inicio <= texto.size()) {
    const auto fim = texto.find_first_of(";,", inicio);
    const std::string_view parte =
        semBrancos(texto.substr(inicio, fim == std::string_view::npos ? texto.npos : fim - inicio));
    if (!parte.empty() && !enderecoEmail(parte)) return false;
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return true;
}

// An empty string becomes null, which `checkText` lets through and which clears the field.
Value valorTexto(const std::string& texto) {
  return texto.empty() ? Value() : Value(texto);
}

}  // namespace

// Paths may contain blanks but no control characters. E-mail lists must also parse. Addresses may
// contain neither blanks nor control characters. A kind outside the switch is refused.
bool textAccepted(TextKind kind, std::string_view text) {
  switch (kind) {
    case TextKind::Path:
      return !temControle(text);
    case TextKind::Email:
      return !temControle(text) && emails(text);
    case TextKind::Address:
      return !temBrancoOuControle(text);
  }
  return false;
}

// A kind outside the switch gets the path message.
const char* textRefusal(TextKind kind) {
  switch (kind) {
    case TextKind::Path:
      return kCaminhoInvalido;
    case TextKind::Email:
      return kEmailInvalido;
    case TextKind::Address:
      return kEnderecoInvalido;
  }
  return kCaminhoInvalido;
}

void checkText(TextKind kind, const Value& text, const Value& stored) {
  if (text.isNull()) return;
  const std::string texto = text.asText();
  // A value equal to the stored one passes even if it would fail today's rules, so an old record
  // can still be saved.
  if (!stored.isNull() && stored.asText() == texto) return;  // what the database holds stays
  if (textAccepted(kind, texto)) return;
  ui::messageDlg(textRefusal(kind), ui::MessageIcon::Warning, ui::MessageButtons::ok());
  // Thrown after the dialog, so the exit, the folder choice or the row edit does not go on.
  throw Abort();
}

// ---- the edit ---------------------------------------------------------------------------------

CheckedTextField::CheckedTextField(ui::Control& container, db::DataSource& source,
                                   CheckedTextDefinition definition)
    : CheckedTextField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                       std::move(definition)) {}

CheckedTextField::CheckedTextField(ui::FieldRow row, db::DataSource& source,
                                   CheckedTextDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(definition.editName, {.stretch = true})),
      source_(source),
      definition_(std::move(definition)) {
  label.setFocusControl(&edit);
  edit.setDataSource(&source_);
  edit.setDataField(definition_.column);
  edit.onExit = [this](ui::Component&) { Exit(); };
}

void CheckedTextField::Exit() {
  db::Dataset* registro = source_.dataset();
  if (!registro || !registro->active()) return;
  const db::Field& campo = registro->fieldByName(definition_.column);
  checkText(definition_.kind, campo.value(), campo.oldValue());
}

// ---- the folder -------------------------------------------------------------------------------

FolderField::FolderField(ui::Control& container, db::DataSource& source,
                         FolderFieldDefinition definition)
    : FolderField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                  std::move(definition)) {}

FolderField::FolderField(ui::FieldRow row, db::DataSource& source,
                         FolderFieldDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(definition.editName, {.stretch = true})),
      button(row.addSearchButton(definition.buttonName)),
      source_(source),
      definition_(std::move(definition)) {
  label.setFocusControl(&edit);
  edit.setDataSource(&source_);
  edit.setDataField(definition_.column);
  edit.setReadOnly(definition_.readOnly);
  edit.onExit = [this](ui::Component&) { Exit(); };
  button.onClick = [this](ui::Component&) { FolderClick(); };
}

// Does nothing unless the record is being edited or inserted. The chosen folder is checked before
// it is written, so a refused folder never reaches the field, and a cancelled dialog leaves the
// field as it was.
void FolderField::FolderClick() {
  db::Dataset* registro = source_.dataset();
  if (!registro || !registro->active()) return;
  const db::DatasetState estado = registro->state();
  if (estado != db::DatasetState::Edit && estado != db::DatasetState::Insert) return;
  std::string inicio = trim(edit.text());
  if (inicio.empty()) inicio = programFolder();
  const auto escolhida = ui::chooseFolder(inicio);
  if (!escolhida) return;
  db::Field& campo = registro->fieldByName(definition_.column);
  checkText(TextKind::Path, valorTexto(*escolhida), campo.oldValue());
  campo.setValue(valorTexto(*escolhida));
}

void FolderField::Exit() {
  db::Dataset* registro = source_.dataset();
  if (!registro || !registro->active()) return;
  const db::Field& campo = registro->fieldByName(definition_.column);
  checkText(TextKind::Path, campo.value(), campo.oldValue());
}

// ---- the property row ---------------------------------------------------------------------------

void checkedTextRow(ui::EditorRow& row, TextKind kind) {
  // The stored value comes from the grid's dataset when the field exists there. Otherwise it is
  // null, so every typed value gets the full check.
  row.onValidate = [kind](ui::EditorRow& sender, Value& valor, std::string&, bool&) {
    const ui::DBPropertyGrid* grid = sender.grid();
    db::Dataset* registro = grid && grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
    const db::Field* campo =
        registro && registro->active() ? registro->findField(sender.fieldName()) : nullptr;
    checkText(kind, valor, campo ? campo->oldValue() : Value());
  };
}

// Uses the folder of `/proc/self/exe`, falls back to the current directory, and returns an empty
// string if both fail.
std::string programFolder() {
  std::error_code erro;
  const auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (!erro && programa.has_parent_path()) return programa.parent_path().string();
  const auto atual = std::filesystem::current_path(erro);
  return erro ? std::string() : atual.string();
}

}  // namespace korva::editor
