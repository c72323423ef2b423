/*
 * Sets up a dataset from a ChildTable declaration. The constructor loads the statement and types
 * the company parameter; for a writable table it turns on cached updates and hooks insert, post
 * and delete, so each change is applied and committed at once. reabre binds the company again from
 * the callback on every reopen, and doAfterOpen marks the key and read-only columns after each
 * open.
 */
#include "editor/child_dataset.h"

#include "framework/global_form.h"
#include "session/server_queries.h"

namespace korva::editor {

ChildDataset::ChildDataset(db::Connection& connection, ChildTable table,
                           std::function<Value()> company)
    : db::Dataset(connection), table_(std::move(table)), company_(std::move(company)) {
  setSqlLines(table_.sql);
  if (!table_.companyParam.empty()) {
    paramByName(table_.companyParam)
        .setDataType(table_.companyAsInteger ? ValueType::Integer : ValueType::Float);
  }
  if (!table_.updateTable.empty()) {
    // Only a writable table gets cached updates and the hooks below; a read-only table has
    // neither.
    setCachedUpdates(true);
    setUpdateTable(table_.updateTable);
    setRequiredChecks(false);
    afterInsert = [this](db::Dataset&) { aoInserir(); };
    afterPost = [this](db::Dataset&) { grava(); };
    afterDelete = [this](db::Dataset&) { grava(); };
  }
}

void ChildDataset::reabre() {
  close();
  if (!table_.companyParam.empty()) paramByName(table_.companyParam).setValue(company_());
  open();
}

Value ChildDataset::chaveAtual() const {
  if (!active() || isEmpty() || table_.keys.empty()) return Value();
  // Only the first key column is returned, even when the key has several columns.
  return fieldByName(table_.keys.front()).value();
}

void ChildDataset::doAfterOpen() {
  if (!table_.updateTable.empty()) {
    if (table_.keys.size() == 1) {
      framework::TCF_Global_FormXE::SetFlagKey(*this, table_.keys);
    } else {
      // Every column of a composite key finds the row (SetFlagKey keeps only the last one).
      for (const auto& field : fields()) field->setInWhere(false);
      framework::TCF_Global_FormXE::SetFlagField(*this, table_.keys, db::ProviderFlags::all());
    }
    if (!table_.readOnly.empty()) {
      framework::TCF_Global_FormXE::SetFlagField(*this, table_.readOnly, db::ProviderFlags::none());
    }
  }
  db::Dataset::doAfterOpen();
}

void ChildDataset::aoInserir() {
  if (!table_.sequence.empty() && !table_.keys.empty()) {
    fieldByName(table_.keys.front()).setValue(Value(ProximaSequencia(table_.sequence)));
  }
  if (!table_.companyColumn.empty()) fieldByName(table_.companyColumn).setValue(company_());
  // Defaults are set after the key and the company, so a default that names either column
  // overrides it.
  for (const auto& [column, value] : table_.defaults) fieldByName(column).setValue(value);
}

void ChildDataset::grava() {
  // Pending changes are applied, then marked as written.
  applyUpdates();
  commitUpdates();
}

}  // namespace korva::editor
