/*
 * Implements the code field's behaviour. Exit() normalises the code, reads its row once through
 * le() and checks the refusals in order; mostra() writes the description and the other read
 * columns, and recusa() clears, shows a message and usually throws Abort. lembrado_ holds the last
 * code read successfully: the record link sets it whenever another record is shown, and any
 * refusal or empty code resets it. SearchClick() writes the value chosen in the lookup dialog and
 * then runs Exit(), which finishes by running the follower fields. A static map from each code
 * edit to its field lets other tools reach a field's read.
 */
#include "editor/code_field.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "framework/detail_grid.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "session/global_library.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

void replaceAll(std::string& text, std::string_view find, std::string_view by) {
  text = SubstituiTexto(text, find, by);
}

// Null, or text that is only spaces; a numeric 0 is not blank here, and vazio() and requer() add
// that case themselves.
bool blank(const Value& value) {
  return value.isNull() || (value.isText() && trim(value.textValue()).empty());
}

// An empty message shows nothing, so a refusal can clear the record without any box.
void show(const std::string& message, const Refusal& refusal) {
  if (message.empty()) return;
  ui::Application::instance().dialogs().showMessage(
      {refusal.kind, message, refusal.title, refusal.icon, ui::MessageButtons::ok()});
}

}  // namespace

// One row of the read: the description, the other read columns and what the checks look at.
struct CodeField::Row {
  Value description;
  std::vector<Value> others;
  Value key, entity, active, type;
};

// Reads ID_ENTIDADE of the code's row with the same key, condition and bound values as the field's
// read. A Null description (no row) skips the check; an inactive entity shows the error and throws
// Abort.
std::function<void(CodeField&, const Value&)> entidadeAtiva(std::string message) {
  return [message = std::move(message)](CodeField& field, const Value& description) {
    if (description.isNull()) return;
    const CodeFieldDefinition& definition = field.definition();
    const Value entidade = BuscaCampo(definition.lookupTable, "ID_ENTIDADE", definition.lookupKey,
                                      definition.lookupCondition, field.code(), field.bound());
    if (EntidadeAtiva(entidade.asFloat()) == 0) {
      ui::messageDlg(message, ui::MessageIcon::Error, ui::MessageButtons::ok());
      throw Abort();
    }
  };
}

CodeField::CodeField(ui::Control& container, db::DataSource& source, CodeFieldDefinition definition)
    : CodeField(ui::FieldRow(container, definition.caption, definition.labelName), source,
                std::move(definition)) {}

namespace {
// The code fields of every open window by their code edit, so that tools over the settings
// (the comparison of companies) read codes as each field does.
std::unordered_map<const ui::Control*, CodeField*>& camposPorEdit() {
  // Filled by the constructor and emptied by the destructor, so doEdit() only returns fields that
  // still exist.
  static std::unordered_map<const ui::Control*, CodeField*> campos;
  return campos;
}
}  // namespace

CodeField::~CodeField() {
  camposPorEdit().erase(&edit);
}

CodeField* CodeField::doEdit(const ui::Control& edit) {
  const auto it = camposPorEdit().find(&edit);
  return it == camposPorEdit().end() ? nullptr : it->second;
}

// Normalises the code as code() does, for example " 12 " becomes 12.0 for a Number key and "12"
// for a Text key. A blank code is passed to le() unchanged.
std::optional<Value> CodeField::descricaoDe(const Value& codigo) const {
  if (definition_.lookupTable.empty() || definition_.lookupColumn.empty()) return Value();
  Value chave = codigo;
  if (!blank(codigo) && definition_.key == CodeKey::Number) chave = Value(codigo.asFloat());
  if (!blank(codigo) && definition_.key != CodeKey::Number) chave = Value(trim(codigo.asText()));
  const std::optional<Row> row = le(chave);
  if (!row) return std::nullopt;
  return row->description;
}

CodeField::CodeField(ui::FieldRow row, db::DataSource& source, CodeFieldDefinition&& definition)
    : label(row.label()),
      edit(row.add<ui::DBEdit>(definition.editName, {.widthChars = 10})),
      button(row.addSearchButton(definition.buttonName)),
      description(row.add<ui::DBText>(definition.descriptionName, {.stretch = true})),
      source_(source),
      definition_(std::move(definition)) {
  // Registered first, keyed by the edit's address; label, edit, button and description were
  // already built from the FieldRow in the initialiser list.
  camposPorEdit()[&edit] = this;
  edit.setDataSource(&source_);
  edit.setDataField(definition_.codeColumn);
  if (!definition_.descriptionColumn.empty()) {
    description.setDataSource(&source_);
    description.setDataField(definition_.descriptionColumn);
  } else {
    // A plain label shows nothing stale once the code is blanked.
    edit.onChange = [this](ui::Component&) {
      if (trim(edit.text()).empty()) description.setCaption("");
    };
  }
  button.onClick = [this](ui::Component&) { SearchClick(); };
  edit.onExit = [this](ui::Component&) { Exit(); };
  edit.onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) { KeyDown(key); };

  // The code to skip is the record's own while it is the record the user sees.
  link_.onActiveChange = [this] { lembraDoRegistro(); };
  link_.onDataSetChange = [this] { lembraDoRegistro(); };
  // Only a record change with no field (a whole new record) remembers the code again; a single
  // field change, such as the user typing, keeps lembrado_ at the shown record's code.
  link_.onRecordChange = [this](db::Field* changed) {
    if (!changed) lembraDoRegistro();
  };
  link_.setDataSource(&source_);
  // Remembers the code of whatever record the source already shows.
  lembraDoRegistro();
}

// Null both without a dataset and with a closed one, so lembraDoRegistro() then remembers Null.
db::Dataset* CodeField::dataset() const {
  db::Dataset* dataset = source_.dataset();
  return dataset && dataset->active() ? dataset : nullptr;
}

// Throws only when the source has no dataset at all; a closed dataset goes on to fieldByName.
db::Field& CodeField::field(const std::string& column) const {
  db::Dataset* dataset = source_.dataset();
  if (!dataset) throw Error("O campo " + definition_.caption + " não tem registro.");
  return dataset->fieldByName(column);
}

bool CodeField::editing() const {
  const db::DatasetState state = source_.state();
  return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

// " 0042 " gives 42.0 with a Number key and "0042" with a Text or UserName key; blank text gives
// Null.
Value CodeField::code() const {
  const Value value = field(definition_.codeColumn).value();
  if (blank(value)) return Value();
  if (definition_.key == CodeKey::Number) return Value(value.asFloat());
  return Value(trim(value.asText()));
}

// Null is always empty; with zeroIsEmpty, so is a number 0 or the trimmed text "0". Blank text has
// already become Null in code().
bool CodeField::vazio(const Value& codigo) const {
  if (codigo.isNull()) return true;
  if (!definition_.zeroIsEmpty) return false;
  if (codigo.isNumber()) return codigo.asFloat() == 0;
  return trim(codigo.asText()) == "0";
}

// Record columns come first, then the definition's own values; names are not de-duplicated.
db::BoundValues CodeField::bound() const {
  db::BoundValues values;
  for (const BoundColumn& b : definition_.boundColumns) {
    values.push_back({b.name, field(b.column).value()});
  }
  if (definition_.boundValues) {
    for (db::BoundValue& value : definition_.boundValues()) values.push_back(std::move(value));
  }
  return values;
}

void CodeField::lembraDoRegistro() {
  lembrado_ = dataset() ? code() : Value();
}

// The select list is lookupColumn, alsoRead, key (user names only), entity, NVL(active, 0), type.
// The read-back below advances one index in the same order, so both must change together. For
// example, one alsoRead plus an activeColumn gives indexes 0, 1 and 2.
std::optional<CodeField::Row> CodeField::le(const Value& codigo) const {
  const CodeFieldDefinition& d = definition_;
  std::string columns = d.lookupColumn;
  for (const ReadColumn& other : d.alsoRead) columns += ", " + other.expression;
  const auto add = [&](const std::string& expression) {
    if (!expression.empty()) columns += ", " + expression;
  };
  const bool userName = d.key == CodeKey::UserName;
  if (userName) add(d.lookupKey);
  add(d.entityColumn);
  if (!d.activeColumn.empty()) add("NVL(" + d.activeColumn + ", 0)");
  add(d.typeColumn);

  // A user name is compared in upper case on both sides, so "ana" finds "Ana".
  const std::string key = userName ? "UPPER(" + d.lookupKey + ")" : d.lookupKey;
  db::Query query(session::mainConnection());
  query.setSqlLines(BuscaCampoSql(d.lookupTable, columns, key, d.lookupCondition));
  Value chave = codigo;
  // The key parameter is never Null: 0 for numeric keys, "" otherwise.
  if (codigo.isNull()) chave = d.key == CodeKey::Number ? Value(0.0) : Value("");
  if (userName) chave = Value(upperCase(chave.asText()));
  query.paramByName("1") = chave;
  for (const db::BoundValue& value : bound()) {
    // Only parameters that the built statement names are set; extra bound values are ignored.
    if (db::Param* param = query.params().findParam(value.name)) *param = value.value;
  }
  query.open();
  if (query.isEmpty()) return std::nullopt;

  Row row;
  int index = 0;
  // As the one-column read gives it: a null description of a found row is an empty text.
  row.description = Value(query.field(index++).asText());
  for (std::size_t i = 0; i < d.alsoRead.size(); ++i) {
    row.others.push_back(query.field(index++).value());
  }
  if (userName) row.key = query.field(index++).value();
  if (!d.entityColumn.empty()) row.entity = query.field(index++).value();
  if (!d.activeColumn.empty()) row.active = query.field(index++).value();
  if (!d.typeColumn.empty()) row.type = query.field(index++).value();
  return row;
}

// No column is a no-op. The dataset is put into edit only when the value differs, so an unchanged
// value leaves the record's state alone.
void CodeField::escreve(const std::string& column, const Value& value) {
  if (column.empty()) return;
  db::Field& destino = field(column);
  if (destino.value() != value && source_.edit()) destino.setValue(value);
}

// A null row clears the description and every alsoRead column.
void CodeField::mostra(const Row* row) {
  const Value text = row ? row->description : Value();
  if (definition_.descriptionColumn.empty()) {
    description.setCaption(text.isNull() ? std::string() : text.asText());
  } else {
    escreve(definition_.descriptionColumn, text);
  }
  for (std::size_t i = 0; i < definition_.alsoRead.size(); ++i) {
    escreve(definition_.alsoRead[i].column, row ? row->others[i] : Value());
  }
}

void CodeField::recusa(const Refusal& refusal, const Row* row) {
  // What the record shows no longer follows a successful read.
  lembrado_ = Value();
  // Taken before the code column may be cleared below, so {codigo} still shows what the user
  // typed.
  const std::string typed = trim(edit.text());
  if (refusal.clearDescription) {
    mostra(nullptr);
  } else if (row) {
    mostra(row);
  }
  if (refusal.clearCode) escreve(definition_.codeColumn, Value());
  for (const std::string& column : refusal.clearColumns) escreve(column, Value());
  std::string message = refusal.message;
  replaceAll(message, "{codigo}", typed);
  replaceAll(message, "{descricao}", row ? row->description.asText() : std::string());
  show(message, refusal);
  // abort always throws; abortOnSave throws only under the save's check; keepFocus throws only
  // when the user leaves the edit. Without a throw, Exit() returns and neither the field's check
  // nor its followers run.
  if (refusal.abort || (refusal.abortOnSave && runBySave()) ||
      (refusal.keepFocus && !runBySave())) {
    throw Abort();
  }
}

bool CodeField::runBySave() const {
  const auto* janela = dynamic_cast<const framework::TCF_DetailGridXE*>(edit.form());
  return janela && janela->ExecutandoOnExit();
}

// Stops at the first requirement that is missing; onSearch picks which flag applies. Missing means
// Null, blank text or numeric 0.
void CodeField::requer(bool onSearch) {
  for (const Requirement& requirement : definition_.requirements) {
    if (onSearch ? !requirement.onSearch : !requirement.onExit) continue;
    const Value value = field(requirement.column).value();
    const bool missing = blank(value) || (value.isNumber() && value.asFloat() == 0);
    if (!missing) continue;
    ui::messageDlg(requirement.message, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    if (requirement.focus && requirement.focus->canFocus()) requirement.focus->setFocus();
    throw Abort();
  }
}

// Followers run in list order, and an Abort from one stops the rest.
void CodeField::segue() {
  for (CodeField* follower : followers_) follower->Exit();
}

void CodeField::Exit() {
  const CodeFieldDefinition& d = definition_;
  if (!d.exitCheck) return;
  if (d.onlyWhileEditing && !editing()) return;
  Value codigo = code();
  if (vazio(codigo)) {
    // Forgetting the code means the same code typed again is read again.
    lembrado_ = Value();
    switch (d.emptyCode) {
      case EmptyCode::Keep:
        return;
      case EmptyCode::Clear:
      case EmptyCode::Text:
        mostra(nullptr);
        if (d.emptyCode == EmptyCode::Text) {
          if (d.descriptionColumn.empty()) {
            description.setCaption(d.emptyDescription);
          } else {
            escreve(d.descriptionColumn, Value(d.emptyDescription));
          }
        }
        for (const std::string& column : d.clearWhenEmpty) escreve(column, Value());
        segue();
        return;
      // Falls through to the read with a Null code, which le() turns into 0 or "".
      case EmptyCode::Query:
        codigo = Value();
        break;
    }
  }
  requer(false);
  // A record shown with code 5 and left unchanged runs no query, no check and no followers.
  if (d.skipWhenUnchanged && !codigo.isNull() && codigo == lembrado_) return;

  const std::optional<Row> row = le(codigo);
  if (!row) {
    if (d.notFound) {
      recusa(*d.notFound, nullptr);
      return;
    }
    lembrado_ = Value();
    mostra(nullptr);
  } else {
    // Checked in this order; the first refusal that applies wins. The layout check uses the code
    // itself rather than the row, and a null active column counts as 0 and refuses.
    for (const auto& [refusal, refuses] : {
             std::pair{&d.entityInactive, !d.entityColumn.empty() && d.entityInactive &&
                                              EntidadeAtiva(row->entity.asFloat()) == 0},
             std::pair{&d.layoutInactive,
                       d.layoutInactive && LayoutExpedicaoAtivo(codigo.asFloat()) == 0},
             std::pair{&d.inactive,
                       !d.activeColumn.empty() && d.inactive && row->active.asFloat() == 0},
             std::pair{&d.wrongType,
                       !d.typeColumn.empty() && d.wrongType && row->type.asText() != d.typeLetter},
         }) {
      if (!refuses) continue;
      recusa(**refusal, &*row);
      return;
    }
    mostra(&*row);
    // Stored as the user table spells it.
    if (d.key == CodeKey::UserName) escreve(d.codeColumn, row->key);
    lembrado_ = codigo;
  }
  // Runs after a found or a silently missing row (Null description), never after a refusal.
  if (d.check) {
    try {
      d.check(*this, row ? row->description : Value());
    } catch (...) {
      // A code its own checks refused was not processed: leaving it again checks it again.
      lembrado_ = Value();
      throw;
    }
  }
  segue();
}

void CodeField::SearchClick() {
  const CodeFieldDefinition& d = definition_;
  if (d.searchOnlyWhileEnabled && !button.enabled()) return;
  if (d.focusEditOnSearch && edit.canFocus()) edit.setFocus();
  requer(true);
  if (d.beforeSearch) d.beforeSearch(*this);
  // Throws when no lookup dialog instance exists, after requirements and beforeSearch have run.
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const std::string sql = d.searchSql();
  // The search binds what its own statement names; the rest serves the read.
  db::BoundValues values;
  const std::vector<std::string> names = db::parseParameterNames(sql);
  // Names are matched without case, so a statement's :empresa takes a value bound as EMPRESA.
  for (db::BoundValue& value : bound()) {
    const auto named = [&](const std::string& name) {
      return upperCase(name) == upperCase(value.name);
    };
    if (std::any_of(names.begin(), names.end(), named)) values.push_back(std::move(value));
  }
  const Value chosen =
      framework::F_PesquisaGlobalXE->Open(sql, d.resultField, d.defaultField, d.defaultOperator,
                                          framework::pgWordSearch, d.orderField, values);
  // A cancelled lookup returns Null and writes nothing; a record that cannot enter edit is left
  // alone too.
  if (chosen.isNull()) return;
  if (!source_.edit()) return;
  // The chosen value goes into resultColumn. When no code row matches it, the code column keeps
  // its old value, yet Exit() still checks that code.
  if (!d.resultColumn.empty()) {
    field(d.resultColumn).setValue(chosen);
    const Value codigo =
        BuscaCampo(d.lookupTable, d.resultCodeExpression, d.resultKeyColumn, {}, chosen);
    if (!codigo.isNull()) field(d.codeColumn).setValue(codigo);
  } else {
    field(d.codeColumn).setValue(d.key == CodeKey::Number ? chosen : Value(chosen.asText()));
  }
  Exit();
}

// F3 only clicks the button, so SearchClick() still applies searchOnlyWhileEnabled afterwards.
void CodeField::KeyDown(ui::KeyCode& key) {
  if (key != ui::keys::F3) return;
  switch (definition_.f3) {
    case F3Key::Never:
      return;
    case F3Key::WhileButtonEnabled:
      if (!button.enabled()) return;
      break;
    case F3Key::Always:
      break;
  }
  button.click();
}

// Sets only a plain label; with a description column nothing is written.
void CodeField::MostraDescricao() {
  if (!dataset()) return;
  const Value codigo = code();
  std::string text;
  if (vazio(codigo)) {
    if (definition_.emptyCode == EmptyCode::Text) text = definition_.emptyDescription;
  } else if (const std::optional<Row> row = le(codigo)) {
    text = row->description.asText();
  }
  if (definition_.descriptionColumn.empty()) description.setCaption(text);
}

// Replaces the other edit's own exit and key handlers.
void CodeField::compartilhaCom(ui::Edit& other) {
  other.onExit = [this](ui::Component&) { Exit(); };
  other.onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) { KeyDown(key); };
}

void CodeField::setEnabled(bool on) {
  label.setEnabled(on);
  edit.setEnabled(on);
  button.setEnabled(on);
  edit.setColor(on ? ui::Color::Window : definition_.disabledColor);
}

// Unlike setEnabled(), the caption stays enabled and the colour logic is inverted.
void CodeField::setReadOnly(bool on) {
  edit.setReadOnly(on);
  button.setEnabled(!on);
  edit.setColor(on ? definition_.disabledColor : ui::Color::Window);
}

}  // namespace korva::editor
