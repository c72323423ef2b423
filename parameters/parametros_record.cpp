#include "parameters/parametros_record.h"

#include <cmath>
#include <cstdint>

#include "framework/global_form.h"
#include "parameters/parametros_columns.h"
#include "platform/core/errors.h"

namespace korva::parameters {

namespace {

std::string str(std::string_view text) {
  return std::string(text);
}

// The row that the list reads its unshown parameter columns from: it never exists, so they
// read as null (or as their literal for a null), with the type the table declares.
constexpr std::string_view kNoRow = "PN";

// The select item of one column, with its name in the dataset as the alias where they differ.
// `row` is the alias of the parameter row a plain column is read from.
std::string selectItem(const RecordColumn& c, std::string_view row = "P") {
  const std::string name = str(c.name);
  const std::string from = str(row) + "." + str(c.from);
  switch (c.reading) {
    case Reading::Column:
      if (!c.nullReadsAs.empty()) return "NVL(" + from + ", " + str(c.nullReadsAs) + ") " + name;
      // A second copy keeps the column's own name: the dataset gives it a name of its own.
      return from;
    case Reading::Company:
      return "E." + str(c.read) + (c.read == c.name ? "" : " " + name);
    case Reading::Lookup: {
      // Most codes are not set: skipping the subquery for them makes the list open faster.
      const std::string alias = str(c.alias);
      return "CASE WHEN " + from + " IS NULL THEN NULL ELSE (SELECT " + alias + "." + str(c.read) +
             " FROM " + str(c.table) + " " + alias + " WHERE " + alias + "." + str(c.key) + " = " +
             from + ") END " + name;
    }
    case Reading::JobCatalogue:
      return str(c.alias) + "." + str(c.read) + " " + name;
    case Reading::DbLink: {
      // The warehouse's company has no unit with a link: say so, but only for a warehouse set.
      const std::string warehouse = "ALPD" + str(c.alias);
      const std::string unit = "DBLINK" + str(c.alias);
      return "CASE WHEN " + from + " IS NULL THEN NULL ELSE NVL((SELECT " + unit +
             ".DBLINK FROM korva_mat.almoxarifado " + warehouse + ", korva.unidade " + unit +
             " WHERE " + warehouse + ".CODIGO_ALMOXARIFADO = " + from + " AND " + unit +
             ".CODIGO_EMPRESA = " + warehouse + ".CODIGO_EMPRESA), 'DBLink não cadastrado!') END " +
             name;
    }
    case Reading::TimeText:
      return "SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(" + from + "), 1, 10) " + name;
    case Reading::Expression:
      return str(c.expression) + " " + name;
  }
  throw Error("Coluna sem leitura definida: " + name);
}

// Which rows and which columns a statement of the record reads.
enum class Extent {
  List,    // every row the user may see; only the columns the list shows are read
  Record,  // the one row of :CODIGO_EMPRESA, every column read
};

bool reads(const RecordColumn& c, Extent extent) {
  return extent == Extent::Record || c.readInList();
}

// A column the statement does not read keeps its place, name and type: a parameter column
// comes from the row that never exists, a derived one is a plain null.
std::string unreadItem(const RecordColumn& c) {
  if (c.isDerived() || c.reading != Reading::Column) return "NULL " + str(c.name);
  return selectItem(c, kNoRow);
}

std::vector<std::string> buildSql(Extent extent) {
  const auto columns = parametrosColumns();
  std::vector<std::string> lines;
  lines.reserve(columns.size() + 16);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const bool last = i + 1 == columns.size();
    // Every column keeps its place and name, so that both statements fill the same fields.
    const std::string item =
        reads(columns[i], extent) ? selectItem(columns[i]) : unreadItem(columns[i]);
    lines.push_back((i == 0 ? "SELECT " : "       ") + item + (last ? "" : ","));
  }
  lines.push_back("  FROM korva_ven.parametros P");
  lines.push_back(" INNER JOIN korva_fis.empresa E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
  if (extent == Extent::List) {
    // Joined on the key and never matching: the engine looks the row up by index, once a row.
    const std::string none = str(kNoRow);
    lines.push_back("  LEFT JOIN korva_ven.parametros " + none + " ON " + none +
                    ".CODIGO_EMPRESA = P.CODIGO_EMPRESA AND 1 = 0");
  }
  std::vector<std::string_view> joined;
  for (const auto& c : columns) {
    if (c.reading != Reading::JobCatalogue || !reads(c, extent)) continue;
    bool seen = false;
    for (auto alias : joined) seen = seen || alias == c.alias;
    if (seen) continue;
    joined.push_back(c.alias);
    lines.push_back("  LEFT JOIN DBA_JOBS " + str(c.alias) + " ON " + str(c.alias) + ".JOB = P." +
                    str(c.from));
  }
  lines.push_back(
      " WHERE P.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS X)");
  // The account must belong to the company or to a company that has it as a branch. Written
  // as EXISTS: an account number repeated across companies must not repeat the record.
  lines.push_back("   AND (NVL(P.MULTICTE_CONTA_CONTABIL, 0) = 0");
  lines.push_back("        OR EXISTS (SELECT 1 FROM korva_fis.conta_contabil CC_MC");
  lines.push_back("                    WHERE CC_MC.CONTA = P.MULTICTE_CONTA_CONTABIL");
  lines.push_back("                      AND (CC_MC.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
  lines.push_back("                           OR CC_MC.CODIGO_EMPRESA IN");
  lines.push_back("                              (SELECT F.CODIGO_EMPRESA FROM korva_fis.filial F");
  lines.push_back(
      "                                WHERE F.CODIGO_EMPRESA_FILIAL = P.CODIGO_EMPRESA))))");
  if (extent == Extent::Record) lines.push_back("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
  lines.push_back(" ORDER BY P.CODIGO_EMPRESA");
  return lines;
}

Value insertValue(const InsertDefault& d) {
  switch (d.kind) {
    case InsertDefault::Kind::Number: {
      // Whole numbers go in as integers, as the program assigns them.
      double whole = 0;
      if (std::modf(d.number, &whole) == 0.0) return Value(static_cast<std::int64_t>(whole));
      return Value(d.number);
    }
    case InsertDefault::Kind::Text:
      return Value(d.text);
    case InsertDefault::Kind::None:
    case InsertDefault::Kind::Clear:
      break;
  }
  return Value();
}

}  // namespace

const std::vector<std::string>& ParametrosRecord::listSql() {
  static const std::vector<std::string> lines = buildSql(Extent::List);
  return lines;
}

const std::vector<std::string>& ParametrosRecord::recordSql() {
  static const std::vector<std::string> lines = buildSql(Extent::Record);
  return lines;
}

bool ParametrosRecord::readWholeRecord(db::Dataset& dataset) {
  if (dataset.state() != db::DatasetState::Browse || dataset.isEmpty()) return false;
  const Value empresa = dataset.fieldByName(kKeyColumn).value();
  if (empresa.isNull()) return false;
  db::Query registro(dataset.connection());
  registro.setSqlLines(recordSql());
  registro.paramByName("CODIGO_EMPRESA").setValue(empresa);
  registro.open();
  // A row that left the list since (deleted elsewhere) stays as listed: its save says so.
  return dataset.replaceCurrentFrom(registro);
}

void ParametrosRecord::configure(db::Dataset& dataset) {
  dataset.setSqlLines(listSql());
  dataset.setCachedUpdates(true);
  dataset.setUpdateTable(str(kTable));
  // Several workstations edit the same company: a save that would overwrite a column another
  // one changed since it was read is refused instead.
  dataset.setUpdateWhere(db::UpdateWhere::KeyAndChanged);
  dataset.setRequiredChecks(false);
  dataset.afterOpen = [](db::Dataset& d) { afterOpen(d); };
  dataset.afterInsert = [](db::Dataset& d) { assignInsertDefaults(d); };
  // Whoever changes the record sees it whole and as stored now, not as it was listed.
  dataset.beforeEdit = [](db::Dataset& d) { readWholeRecord(d); };
}

void ParametrosRecord::afterOpen(db::Dataset& dataset) {
  setWriteFlags(dataset);
  setDisplayFormats(dataset);
}

void ParametrosRecord::setWriteFlags(db::Dataset& dataset) {
  framework::TCF_Global_FormXE::SetFlagKey(dataset, {std::string(kKeyColumn)});
  framework::TCF_Global_FormXE::SetFlagField(dataset, readOnlyColumns(), db::ProviderFlags::none());
}

void ParametrosRecord::setDisplayFormats(db::Dataset& dataset) {
  for (const auto& c : parametrosColumns()) {
    if (!c.displayFormat.empty())
      dataset.fieldByName(c.name).setDisplayFormat(str(c.displayFormat));
  }
}

void ParametrosRecord::assignInsertDefaults(db::Dataset& dataset) {
  for (const auto& c : parametrosColumns()) {
    if (c.onInsertValue.kind == InsertDefault::Kind::None) continue;
    dataset.fieldByName(c.name).setValue(insertValue(c.onInsertValue));
  }
}

std::vector<std::string> ParametrosRecord::readOnlyColumns() {
  std::vector<std::string> names;
  for (const auto& c : parametrosColumns()) {
    if (!c.isWritten()) names.push_back(str(c.name));
  }
  return names;
}

}  // namespace korva::parameters
