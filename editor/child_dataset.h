#pragma once

// A child table of the parameter record shown by the editor: its rows of the record's company,
// reopened on every show, each posted or deleted row written to the database at once (whether
// or not the record is saved afterwards). A table is declared once, as data; the dataset does
// the rest.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/db/dataset.h"

namespace korva::editor {

struct ChildTable {
  std::string name{};              // the dataset's designed name ("Q_AnaliseCredito")
  std::vector<std::string> sql{};  // the statement, one line per item
  // The parameter bound to the record's company, and whether it is bound as an integer (else
  // as a floating-point number).
  std::string companyParam = "codigo_empresa";
  bool companyAsInteger = false;
  // Written table; empty: the dataset only reads.
  std::string updateTable{};
  // The row's key: these columns alone find a row to update or delete.
  std::vector<std::string> keys{};
  // A new row's key comes from this sequence; empty: the user gives it.
  std::string sequence{};
  // The column of a new row that takes the record's company.
  std::string companyColumn = "CODIGO_EMPRESA";
  // Columns read from other tables or computed: never written.
  std::vector<std::string> readOnly{};
  // Values of a new row beyond its key and company.
  std::vector<std::pair<std::string, Value>> defaults{};
};

class ChildDataset : public db::Dataset {
 public:
  // `company` gives the record's company when the dataset opens and when a row is inserted.
  ChildDataset(db::Connection& connection, ChildTable table, std::function<Value()> company);

  const ChildTable& table() const { return table_; }
  // Closes, binds the record's company and opens again.
  void reabre();
  // The key of the current row (Null without one).
  Value chaveAtual() const;
  // The record's company.
  Value empresa() const { return company_(); }

 protected:
  void doAfterOpen() override;

 private:
  void aoInserir();
  void grava();

  ChildTable table_;
  std::function<Value()> company_;
};

}  // namespace korva::editor
