#pragma once

// The code field of the editor: an edit holding a code of another table, its search button and
// the description label beside them. A tab declares the field (CodeFieldDefinition) and gets the
// whole behaviour; every variant is an option of the definition, never a handler of the tab:
//   - the search button (and F3) opens the lookup dialog with the field's statement and its
//     bound values, writes the chosen value into the record and runs the exit check;
//   - leaving the edit runs the exit check: the code's row is read once (description and any
//     other columns), the checks on that row follow, and a refusal shows its message, clears
//     what it says and ends the action silently unless it says otherwise.
// The exit check runs for the user only (leaving the edit, a search result, the save); showing
// a record never runs it, so opening a record never changes it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/pesquisa_global.h"
#include "platform/core/value.h"
#include "platform/db/datasource.h"
#include "platform/db/params.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_link.h"
#include "platform/ui/layout.h"
#include "platform/ui/services.h"

namespace korva::editor {

class CodeField;

// How the code is compared with the key column of its table.
enum class CodeKey {
  Number,    // the code read as a number
  Text,      // the code's text, trimmed
  UserName,  // a user name: trimmed, compared without case; the found spelling is stored
};

// What an empty code does (a null code or blank text; a zero too with `zeroIsEmpty`).
enum class EmptyCode {
  Query,  // the read runs with 0 (or the empty text), finds nothing and clears the description
  Clear,  // the description, the other read columns and `clearWhenEmpty` are cleared, no query
  Keep,   // nothing happens: no query, the description is kept
  Text,   // the description shows `emptyDescription`, no query
};

// A refusal of the exit check: its message box and what it does to the record.
struct Refusal {
  // "{codigo}" stands for the typed code, "{descricao}" for the description that was read.
  // An empty message shows no box.
  std::string message{};
  ui::MessageIcon icon = ui::MessageIcon::Warning;
  ui::MessageKind kind = ui::MessageKind::Dialog;
  std::string title{};  // the application's message box only
  // The description and the other read columns: cleared, else they show what was read.
  bool clearDescription = true;
  bool clearCode = false;
  std::vector<std::string> clearColumns{};
  // Ends the action (the focus stays in the edit); false lets the focus move on.
  bool abort = true;
  // With `abort` false: the save (or close) that ran the check still ends after the message,
  // so that what the refusal cleared is seen before it is stored.
  bool abortOnSave = false;
  // With `abort` false: the focus stays in the edit when the user leaves it, while the save or
  // search that ran the check goes on (a check of the save decides there).
  bool keepFocus = false;
};

// A value the search or the exit check needs first (a service type before its items).
struct Requirement {
  std::string column{};  // of the field's record; null, blank or 0 is missing
  std::string message{};
  ui::Control* focus = nullptr;  // where the focus goes; nullptr: stays in the edit
  bool onSearch = true;
  bool onExit = true;
};

// A parameter of the search or the read bound to a column of the field's record (the record's
// company as :EMPRESA, say): the value never enters the statement text.
struct BoundColumn {
  std::string name{};
  std::string column{};
};

// Another column of the code's row written into the record by the same read.
struct ReadColumn {
  std::string expression{};  // in the table's statement ("SEQUENCIAL_TIPO_DESPESA")
  std::string column{};      // of the record
};

enum class F3Key { Always, WhileButtonEnabled, Never };

struct CodeFieldDefinition {
  std::string caption{};
  std::string codeColumn{};  // the record's column holding the code
  // The record's column showing the description; empty: the description label is a plain label
  // that the exit check fills (nothing of it is stored).
  std::string descriptionColumn{};
  // Designed names of the caption label, the edit, the search button and the description.
  std::string labelName{}, editName{}, buttonName{}, descriptionName{};

  CodeKey key = CodeKey::Number;
  bool zeroIsEmpty = false;

  // ---- search
  // The lookup statement, built when the button is clicked: the code first and the description
  // second as a rule, captions as aliases ("Código", "Descrição").
  std::function<std::string()> searchSql{};
  int resultField = 1;
  int defaultField = 2;
  int defaultOperator = 1;
  std::string orderField{};
  // The button acts only while it is enabled (a disabled one is still clicked by F3).
  bool searchOnlyWhileEnabled = false;
  F3Key f3 = F3Key::Always;
  bool focusEditOnSearch = true;
  // A step before the search (an account rule); it may refuse by throwing korva::Abort.
  std::function<void(CodeField&)> beforeSearch{};
  // The search returns another column of the row: it goes into `resultColumn`, then the code
  // column takes `resultCodeExpression` of `lookupTable` where `resultKeyColumn` equals it
  // (only when found), and the exit check runs on that code.
  std::string resultColumn{}, resultCodeExpression{}, resultKeyColumn{};

  // ---- exit check
  // False: leaving the edit checks nothing, and the search only stores the chosen code (the
  // description stays as the record last read it).
  bool exitCheck = true;
  // The read: `lookupColumn` of `lookupTable` where `lookupKey` equals the code, with an
  // optional extra condition. The condition's own parameters come from `boundColumns` and
  // `boundValues`, which the search statement receives too.
  std::string lookupTable{}, lookupColumn{}, lookupKey{}, lookupCondition{};
  std::vector<ReadColumn> alsoRead{};
  std::vector<BoundColumn> boundColumns{};
  std::function<db::BoundValues()> boundValues{};

  EmptyCode emptyCode = EmptyCode::Query;
  std::string emptyDescription{};
  std::vector<std::string> clearWhenEmpty{};

  // The exit check does nothing while the record is neither being edited nor inserted.
  bool onlyWhileEditing = false;
  // No query while the code equals the last one read successfully, its own checks passed (at
  // first, the record's code when it was shown).
  bool skipWhenUnchanged = false;
  std::vector<Requirement> requirements{};

  // Refusals, in the order they are checked; absent ones never refuse. Not found without a
  // refusal: the description is cleared, no message.
  std::optional<Refusal> notFound{};
  // The row's entity (`entityColumn` of the row) is inactive (EntidadeAtiva).
  std::string entityColumn{};
  std::optional<Refusal> entityInactive{};
  // The code is a label layout that is inactive (LayoutExpedicaoAtivo).
  std::optional<Refusal> layoutInactive{};
  // `activeColumn` of the row is 0 (null counts as 0).
  std::string activeColumn{};
  std::optional<Refusal> inactive{};
  // `typeColumn` of the row is not `typeLetter`.
  std::string typeColumn{}, typeLetter{};
  std::optional<Refusal> wrongType{};

  // Checks of the field's own, after a successful read; `description` is Null when no row
  // matched. A check refuses by showing its message and throwing korva::Abort.
  std::function<void(CodeField& field, const Value& description)> check{};

  // Disabled look: the edit's colour while switched off (a few fields use the menu colour).
  ui::Color disabledColor = ui::Color::ButtonFace;
};

// The entity check as a field check, for fields that need it outside the read: when a
// description was found and the row's entity is inactive, an error box shows `message` and the
// check aborts.
std::function<void(CodeField&, const Value&)> entidadeAtiva(std::string message);

class CodeField {
 public:
  // The controls go on a new line of `container`, owned by its window, bound to `source`.
  CodeField(ui::Control& container, db::DataSource& source, CodeFieldDefinition definition);
  ~CodeField();
  CodeField(const CodeField&) = delete;
  CodeField& operator=(const CodeField&) = delete;

  // The code field whose code edit `edit` is; nullptr for any other control.
  static CodeField* doEdit(const ui::Control& edit);

  const CodeFieldDefinition& definition() const { return definition_; }
  // The description that the exit check's read gives `codigo` for the record now shown (its
  // company and the other bound values), without touching the record or showing anything;
  // nullopt when no row matches. A field without a read finds every code (Null description).
  std::optional<Value> descricaoDe(const Value& codigo) const;
  // The code as the read takes it: a number or a trimmed text, Null when empty.
  Value code() const;
  // The values bound into the search and the read.
  db::BoundValues bound() const;

  // Handlers of the controls (designed names: <button>Click, <edit>Exit, <edit>KeyDown).
  void SearchClick();
  void Exit();
  void KeyDown(ui::KeyCode& key);

  // Fills the description label from the code without touching the record and without any
  // message (a page shown again).
  void MostraDescricao();
  // Another edit sharing this field's exit check and F3 handler.
  void compartilhaCom(ui::Edit& other);
  // Exit checks that run after this one succeeded or emptied the code.
  void seguidoDe(std::vector<CodeField*> fields) { followers_ = std::move(fields); }
  // Edit, button and caption switched together; the edit's colour follows.
  void setEnabled(bool on);
  // The edit writable or read-only, the button enabled with it.
  void setReadOnly(bool on);

  ui::Label& label;
  ui::DBEdit& edit;
  ui::SpeedButton& button;
  ui::DBText& description;

 private:
  struct Row;
  CodeField(ui::FieldRow row, db::DataSource& source, CodeFieldDefinition&& definition);
  db::Dataset* dataset() const;
  db::Field& field(const std::string& column) const;
  bool editing() const;
  bool vazio(const Value& codigo) const;
  std::optional<Row> le(const Value& codigo) const;
  void escreve(const std::string& column, const Value& value);
  void mostra(const Row* row);
  void recusa(const Refusal& refusal, const Row* row);
  // The exit check runs for the window's save (ExecutaOnExit), not for the user leaving.
  bool runBySave() const;
  void requer(bool onSearch);
  void lembraDoRegistro();
  void segue();

  db::DataSource& source_;
  CodeFieldDefinition definition_;
  ui::SourceLink link_;
  Value lembrado_;
  std::vector<CodeField*> followers_;
};

}  // namespace korva::editor
