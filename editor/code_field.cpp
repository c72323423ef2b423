#include "editor/code_field.h"

#include "library/server_queries.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"

namespace korva::editor {

std::function<void(CodeField&, const Value&)> entidadeAtiva(std::string message) {
  return [message = std::move(message)](CodeField& field, const Value& description) {
    if (description.isNull()) return;
    const CodeFieldSpec& spec = field.spec();
    const Value entidade = BuscaCampo(spec.lookupTable, "ID_ENTIDADE", spec.lookupKey,
                                      spec.lookupCondition, Value(field.code().asFloat()));
    if (EntidadeAtiva(entidade.asFloat()) == 0) {
      ui::messageDlg(message, ui::MessageIcon::Error, ui::MessageButtons::ok());
      throw Abort();
    }
  };
}

CodeField::CodeField(ui::Control& container, db::DataSource& source, CodeFieldSpec spec)
    : CodeField(ui::FieldRow(container, spec.caption, spec.labelName), source, std::move(spec)) {}

CodeField::CodeField(ui::FieldRow row, db::DataSource& source, CodeFieldSpec&& spec)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(spec.editName, {.widthChars = 10})),
      button(row.addSearchButton(spec.buttonName)),
      description(row.add<ui::DBText>(spec.descriptionName, {.stretch = true})),
      source_(source),
      spec_(std::move(spec)) {
  edit.setDataSource(&source_);
  edit.setDataField(spec_.codeColumn);
  description.setDataSource(&source_);
  description.setDataField(spec_.descriptionColumn);
  button.onClick = [this](ui::Component&) { SearchClick(); };
  edit.onExit = [this](ui::Component&) { Exit(); };
  edit.onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) { KeyDown(key); };
}

Value CodeField::code() const {
  return field(spec_.codeColumn).value();
}

db::Field& CodeField::field(const std::string& column) const {
  db::Dataset* dataset = source_.dataset();
  if (!dataset) throw Error("O campo " + spec_.caption + " não tem registro.");
  return dataset->fieldByName(column);
}

void CodeField::SearchClick() {
  edit.setFocus();
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const Value chosen =
      framework::F_PesquisaGlobalXE->Open(spec_.searchSql(), spec_.resultField, spec_.defaultField,
                                          spec_.defaultOperator, framework::pgWordSearch);
  if (chosen.isNull()) return;
  if (!source_.edit()) return;
  field(spec_.codeColumn).setValue(chosen);
  Exit();
}

void CodeField::Exit() {
  const Value codigo = code();
  Value descricao;
  if (!(codigo.isNull() && spec_.clearWhenEmpty)) {
    descricao = BuscaCampo(spec_.lookupTable, spec_.lookupColumn, spec_.lookupKey,
                           spec_.lookupCondition, Value(codigo.asFloat()));
  }
  db::Field& destino = field(spec_.descriptionColumn);
  if (destino.value() != descricao && source_.edit()) destino.setValue(descricao);
  if (spec_.check) spec_.check(*this, descricao);
}

void CodeField::KeyDown(ui::KeyCode& key) {
  if (key == ui::keys::F3) button.click();
}

}  // namespace korva::editor
