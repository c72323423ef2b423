#pragma once

// The code field of the editor: a data-bound edit holding a code of another table, its search
// button and the description label beside them. A tab declares the field (caption, columns,
// search query, exit check) and gets the whole behaviour:
//   - the search button focuses the edit, opens the lookup dialog with the field's query and,
//     when a value comes back, writes it into the code column and runs the exit check;
//   - F3 in the edit clicks the search button (no other key is handled);
//   - leaving the edit runs the exit check: the description is looked up and written into the
//     record, then the field's own checks follow; a check that refuses shows its message and
//     ends the action silently, with the focus back in the edit and the typed value kept.

#include <functional>
#include <string>

#include "framework/pesquisa_global.h"
#include "platform/core/value.h"
#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/layout.h"

namespace korva::editor {

class CodeField;

struct CodeFieldDefinition {
  std::string caption{};
  std::string codeColumn{};         // the record's column holding the code
  std::string descriptionColumn{};  // the record's column showing its description
  // Designed names of the caption label, the edit, the search button and the description.
  std::string labelName{}, editName{}, buttonName{}, descriptionName{};

  // The search: code first, description second, captions as aliases ("Código", "Descrição").
  // Built when the button is clicked, so it may use the record (its company, for example).
  std::function<std::string()> searchSql{};
  int resultField = 1;
  int defaultField = 2;
  int defaultOperator = 1;

  // The description: `lookupColumn` of `lookupTable` where `lookupKey` equals the code (as a
  // number), with an optional extra condition.
  std::string lookupTable{}, lookupColumn{}, lookupKey{}, lookupCondition{};
  // An empty code clears the description without a query (else the query runs with 0).
  bool clearWhenEmpty = false;

  // Checks after the description was written; `description` is Null when no row matched. A
  // check refuses by showing its message and throwing korva::Abort.
  std::function<void(CodeField& field, const Value& description)> check{};
};

// The entity check of a code field: when a description was found, the entity of the same source
// row (`ID_ENTIDADE`) must be active, else an error box shows `message` and the check aborts.
std::function<void(CodeField&, const Value&)> entidadeAtiva(std::string message);

class CodeField {
 public:
  // The controls go on a new line of `container`, owned by its window, bound to `source`.
  CodeField(ui::Control& container, db::DataSource& source, CodeFieldDefinition definition);

  const CodeFieldDefinition& definition() const { return definition_; }
  // The code as the exit check reads it: a number, or Null when the edit is empty.
  Value code() const;

  // Handlers of the controls (designed names: <button>Click, <edit>Exit, <edit>KeyDown).
  void SearchClick();
  void Exit();
  void KeyDown(ui::KeyCode& key);

  ui::Label& label;
  ui::DBEdit& edit;
  ui::SpeedButton& button;
  ui::DBText& description;

 private:
  CodeField(ui::FieldRow row, db::DataSource& source, CodeFieldDefinition&& definition);
  db::Field& field(const std::string& column) const;
  db::DataSource& source_;
  CodeFieldDefinition definition_;
};

}  // namespace korva::editor
