#pragma once

// A password of an outside service (a web-service login, for example). The edit shows one "*"
// per character, on screen and to automation scripts, which also never write out what is typed
// into it. The column keeps the text exactly as typed: the ERP's other modules read it so.

#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/layout.h"

namespace korva::editor {

inline constexpr char32_t kCaractereSenha = U'*';

struct SecretFieldDefinition {
  std::string caption{};
  std::string column{};
  std::string labelName{}, editName{};
};

class SecretField {
 public:
  // The caption and the edit go on a new line of `container`, owned by its window.
  SecretField(ui::Control& container, db::DataSource& source, SecretFieldDefinition definition);

  const SecretFieldDefinition& definition() const { return definition_; }

  ui::Label& label;
  ui::DBEdit& edit;

 private:
  SecretField(ui::FieldRow row, db::DataSource& source, SecretFieldDefinition&& definition);
  SecretFieldDefinition definition_;
};

// Makes an edit a password edit (for one built elsewhere, a grid's in-place editor excluded).
void hideText(ui::Edit& edit);

}  // namespace korva::editor
