#include "editor/code_field.h"

#include "session/server_queries.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"

namespace korva::editor {

std::function<void(CodeField&, const Value&)> entidadeAtiva(std::string message) {
  return [message = std::move(message)](CodeField& field, const Value& description) {
    if (description.isNull()) return;
    const CodeFieldDefinition& definition = field.definition();
    const Value entidade = BuscaCampo(definition.lookupTable, "ID_ENTIDADE", definition.lookupKey,
                                      definition.lookupCondition, Value(field.code().asFloat()));
    if (EntidadeAtiva(entidade.asFloat()) == 0) {
      ui::messageDlg(message, ui::MessageIcon::Error, ui::MessageButtons::ok());
      throw Abort();
    }
  };
}

CodeField::CodeField(ui::Control& container, db::DataSource& source, CodeFieldDefinition definition)
    : CodeField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                std::move(definition)) {}

CodeField::CodeField(ui::FieldRow row, db::DataSource& source, CodeFieldDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(definition.editName, {.widthChars = 10})),
      button(row.addSearchButton(definition.buttonName)),
      description(row.add<ui::DBText>(definition.descriptionName, {.stretch = true})),
      source_(source),
      definition_(std::move(definition)) {
  edit.setDataSource(&source_);
  edit.setDataField(definition_.codeColumn);
  description.setDataSource(&source_);
  description.setDataField(definition_.descriptionColumn);
  button.onClick = [this](ui::Component&) { SearchClick(); };
  edit.onExit = [this](ui::Component&) { Exit(); };
  edit.onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) { KeyDown(key); };
}

Value CodeField::code() const {
  return field(definition_.codeColumn).value();
}

db::Field& CodeField::field(const std::string& column) const {
  db::Dataset* dataset = source_.dataset();
  if (!dataset) throw Error("O campo " + definition_.caption + " não tem registro.");
  return dataset->fieldByName(column);
}

void CodeField::SearchClick() {
  edit.setFocus();
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const Value chosen = framework::F_PesquisaGlobalXE->Open(
      definition_.searchSql(), definition_.resultField, definition_.defaultField,
      definition_.defaultOperator, framework::pgWordSearch);
  if (chosen.isNull()) return;
  if (!source_.edit()) return;
  field(definition_.codeColumn).setValue(chosen);
  Exit();
}

void CodeField::Exit() {
  const Value codigo = code();
  Value descricao;
  if (!(codigo.isNull() && definition_.clearWhenEmpty)) {
    descricao = BuscaCampo(definition_.lookupTable, definition_.lookupColumn, definition_.lookupKey,
                           definition_.lookupCondition, Value(codigo.asFloat()));
  }
  db::Field& destino = field(definition_.descriptionColumn);
  if (destino.value() != descricao && source_.edit()) destino.setValue(descricao);
  if (definition_.check) definition_.check(*this, descricao);
}

void CodeField::KeyDown(ui::KeyCode& key) {
  if (key == ui::keys::F3) button.click();
}

}  // namespace korva::editor
