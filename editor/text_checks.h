#pragma once

// Texts that leave the module for files, mail and requests: folder paths, e-mail addresses and
// web addresses (URLs and hosts). The column stores what was typed or chosen; a changed text is
// refused with a warning when it could change what the file, the mail header or the request
// does:
//   - a path:     a control character ("Caminho inválido. Por favor verifique.");
//   - an e-mail:  each address (separated by ";" or ",") must be name@domain without blanks or
//                 control characters ("E-mail inválido. Por favor verifique.");
//   - an address: a blank or a control character ("Endereço inválido. Por favor verifique.").
// An empty text is accepted (the field is cleared), and so is the value the record holds from
// the database: only what the user changes is checked.
//
// Declarations for the tabs:
//   - CheckedTextField: a data-bound edit with its caption, checked when it is left;
//   - FolderField: a path edit with a folder button that opens the system's folder dialog;
//   - checkedTextRow: a text row of a property grid.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

enum class TextKind { Path, Email, Address };

inline constexpr const char* kCaminhoInvalido = "Caminho inválido. Por favor verifique.";
inline constexpr const char* kEmailInvalido = "E-mail inválido. Por favor verifique.";
inline constexpr const char* kEnderecoInvalido = "Endereço inválido. Por favor verifique.";

// Whether a text of `kind` is acceptable.
bool textAccepted(TextKind kind, std::string_view text);
// The warning that refuses a text of `kind`.
const char* textRefusal(TextKind kind);

// A record text of `kind` about to become `text`, while the database holds `stored`: accepted,
// or the warning is shown and korva::Abort thrown.
void checkText(TextKind kind, const Value& text, const Value& stored);

struct CheckedTextDefinition {
  std::string caption{};
  std::string column{};
  TextKind kind = TextKind::Path;
  std::string labelName{}, editName{};
};

class CheckedTextField {
 public:
  // The caption and the edit go on a new line of `container`, owned by its window.
  CheckedTextField(ui::Control& container, db::DataSource& source,
                   CheckedTextDefinition definition);

  const CheckedTextDefinition& definition() const { return definition_; }
  // <edit>Exit: a changed text that is refused takes the focus back and aborts.
  void Exit();

  ui::Label& label;
  ui::DBEdit& edit;

 private:
  CheckedTextField(ui::FieldRow row, db::DataSource& source, CheckedTextDefinition&& definition);
  db::DataSource& source_;
  CheckedTextDefinition definition_;
};

struct FolderFieldDefinition {
  std::string caption{};
  std::string column{};
  std::string labelName{}, editName{}, buttonName{};
  // The edit cannot be typed into: only the dialog changes the folder.
  bool readOnly = false;
};

class FolderField {
 public:
  FolderField(ui::Control& container, db::DataSource& source, FolderFieldDefinition definition);

  const FolderFieldDefinition& definition() const { return definition_; }
  // <button>Click: while the record is edited or inserted, opens the folder dialog at the
  // trimmed text of the edit (or the program's folder when it is empty); a chosen folder is
  // checked and written into the column.
  void FolderClick();
  // <edit>Exit: a typed path is checked as CheckedTextField does.
  void Exit();

  ui::Label& label;
  ui::DBEdit& edit;
  ui::SpeedButton& button;

 private:
  FolderField(ui::FieldRow row, db::DataSource& source, FolderFieldDefinition&& definition);
  db::DataSource& source_;
  FolderFieldDefinition definition_;
};

// A text row of a property grid holding a `kind` text: a refused change is not written.
void checkedTextRow(ui::EditorRow& row, TextKind kind);

// The folder of the running program.
std::string programFolder();

}  // namespace korva::editor
