/*
 * Builds a masked edit for a password, bound to one record column. The public constructor makes
 * the caption-and-edit line and passes it to the private one, which masks the edit, links the
 * caption and binds the column.
 */
#include "editor/secret_field.h"

namespace korva::editor {

void hideText(ui::Edit& edit) {
  edit.setPasswordChar(kCaractereSenha);
}

SecretField::SecretField(ui::Control& container, db::DataSource& source,
                         SecretFieldDefinition definition)
    : SecretField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                  std::move(definition)) {}

// Members initialize in declaration order, so the edit reads editName from the parameter before
// definition_ takes it by move; the body then uses definition_.
SecretField::SecretField(ui::FieldRow row, db::DataSource& source,
                         SecretFieldDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(definition.editName, {.widthChars = 20})),
      definition_(std::move(definition)) {
  hideText(edit);
  label.setFocusControl(&edit);
  edit.setDataSource(&source);
  edit.setDataField(definition_.column);
}

}  // namespace korva::editor
