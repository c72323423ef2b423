/*
 * Implements the session reads: most build a local db::Query on mainConnection, which throws
 * korva::Error without a session, then set a statement, open it and read one field; the Query ends
 * with the function, on return or throw. SubstituiTexto and NomeEstacao run no statement, and
 * CategoriaPedidoAtiva reports refusals through a message box.
 */
#include "session/server_queries.h"

#include "session/global_library.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace korva {

using session::mainConnection;

std::string UsuarioAtual() {
  db::Query query(mainConnection());
  // The quoted alias fixes the field name as USER for fieldByName.
  query.setSql("SELECT USER \"USER\" FROM DUAL");
  query.open();
  return query.fieldByName("USER").asText();
}

std::vector<std::string> BuscaCampoSql(std::string_view table, std::string_view column,
                                       std::string_view keyColumn,
                                       std::string_view extraCondition) {
  std::vector<std::string> lines;
  // Example: ("T", "C", "K", "X = 1 OR Y = 2") gives "SELECT C FROM T WHERE K = :1" and "AND (X =
  // 1 OR Y = 2)"; the parentheses keep an OR from widening the key match.
  lines.push_back("SELECT " + std::string(column) + " FROM " + std::string(table) + " WHERE " +
                  std::string(keyColumn) + " = :1");
  if (!extraCondition.empty()) lines.push_back("AND (" + std::string(extraCondition) + ")");
  return lines;
}

Value BuscaCampo(std::string_view table, std::string_view column, std::string_view keyColumn,
                 std::string_view extraCondition, const Value& key,
                 const db::BoundValues& bound) {
  db::Query query(mainConnection());
  query.setSqlLines(BuscaCampoSql(table, column, keyColumn, extraCondition));
  query.paramByName("1") = key;
  // Each condition parameter is bound by its own name after the key.
  for (const auto& value : bound) query.paramByName(value.name) = value.value;
  query.open();
  if (query.isEmpty()) return Value();
  // Only the first column of the first row is read, as text.
  return Value(query.field(0).asText());
}

Value ValorConfiguracao(std::string_view column) {
  db::Query query(mainConnection());
  query.setSql("SELECT " + std::string(column) + " FROM KORVA.CONFIG_KORVA");
  query.open();
  if (query.isEmpty()) return Value();
  // value() keeps the field's type, where BuscaCampo gives text.
  return query.fieldByName(column).value();
}

Value EmpresaAtual() {
  db::Query query(mainConnection());
  query.setSql("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
  query.open();
  return Value(static_cast<std::int32_t>(query.fieldByName("EMPRESA").asInteger()));
}

double ProximaSequencia(std::string_view name) {
  // Trimmed once, so the statement and the error name the same text.
  const std::string trimmed = trim(name);
  try {
    db::Query query(mainConnection());
    query.setSql("SELECT " + trimmed + ".NEXTVAL SEQUENCIAL FROM DUAL");
    query.open();
    return query.fieldByName("SEQUENCIAL").asFloat();
  } catch (const std::exception&) {
    // Any std::exception is rewritten here, so a missing session also reports the sequence as
    // missing.
    throw Error("Sequence " + trimmed + " não existe!");
  }
}

DateTime DataHoraServidor() {
  db::Query query(mainConnection());
  query.setSql("SELECT SYSDATE Data FROM DUAL");
  query.open();
  DateTime result = query.fieldByName("Data").asDateTime();
  query.close();
  return result;
}

bool RegistroModificado(const db::Dataset* dataset) {
  if (dataset == nullptr || !dataset->active()) return false;
  const db::DatasetState state = dataset->state();
  // Outside Insert, record number 0 means there is no current record, as on an empty dataset in
  // Browse.
  if (state != db::DatasetState::Insert && dataset->recNo() == 0) return false;
  for (const auto& field : dataset->fields()) {
    // Blob fields count by their modified flag alone, in any state.
    if (field->isBlob()) {
      if (field->blobModified()) return true;
      continue;
    }
    if (state == db::DatasetState::Edit) {
      // Compared as text, so a value changed and changed back counts as unchanged.
      if (field->value().asText() != field->oldValue().asText()) return true;
    } else if (state == db::DatasetState::Insert) {
      if (!field->isNull()) return true;
    }
  }
  return false;
}

std::string SubstituiTexto(std::string_view text, std::string_view find,
                           std::string_view replacement) {
  return replaceAll(text, find, replacement);
}

namespace {

bool clientNameUsable(const std::string& name) {
  const std::string trimmed = trim(name);
  if (trimmed.empty() || trimmed == "Console" || trimmed == "MS Sans Serif") return false;
  // A name of fewer than four code points, such as "PC1", is refused.
  if (utf8Length(trimmed) < 4) return false;
  // "ÿ" (code 255) is what an unreadable name turns into.
  if (name.find('?') != std::string::npos || name.find("\xC3\xBF") != std::string::npos)
    return false;
  return true;
}

}  // namespace

std::string NomeEstacao() {
  std::string name = ui::environmentVariable("ClientName");
  // The fallback is the first 15 code points of the computer name; either name is upper-cased.
  if (!clientNameUsable(name)) name = utf8Left(ui::computerName(), 15);
  return upperCase(name);
}

bool CategoriaPedidoAtiva(double key) {
  if (key == 0) return true;
  db::Query query(mainConnection());
  query.setSql(
      "select Ativa from korva_ven.categoria_pedido "
      "where sequencial_categoria_pedido = :sequencial_categoria_pedido");
  query.paramByName("sequencial_categoria_pedido").setAsFloat(key);
  query.open();
  if (query.isEmpty()) {
    query.close();
    ui::messageBox("Categoria não cadastrada!", "Atenção", ui::MessageIcon::Warning);
    return false;
  }
  const Value ativa = query.fieldByName("Ativa").value();
  query.close();
  // A null flag counts as active; only a stored 0 refuses, with the Error icon rather than the
  // Warning shown for a missing row.
  if (!ativa.isNull() && ativa.asFloat() == 0) {
    ui::messageBox("Atenção! Esta categoria está desativada!", "Atenção", ui::MessageIcon::Error);
    return false;
  }
  return true;
}

int EntidadeAtiva(double key) {
  db::Query query(mainConnection());
  query.setSql("select ativa from korva_ven.entidade where id_entidade = :id_entidade");
  query.paramByName("id_entidade").setAsFloat(key);
  query.open();
  if (query.isEmpty()) return 0;
  const Value ativa = query.fieldByName("ativa").value();
  // No row and a null flag both give 0, the same as an inactive entity.
  return ativa.isNull() ? 0 : static_cast<int>(ativa.asInteger());
}

double LayoutExpedicaoAtivo(double key) {
  db::Query query(mainConnection());
  query.setSql("SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp");
  query.paramByName("id_layout_exp").setAsFloat(key);
  query.open();
  if (query.isEmpty()) return 0;
  return query.fieldByName("ativo").asFloat();
}

}  // namespace korva
