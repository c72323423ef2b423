#pragma once

// The sales parameter record: the dataset `MainTable` over korva_ven.parametros that the list
// window reads and the parameter editor edits in place, usable without any window.
//
// The statement reads every column of parametrosColumns() in order. Descriptions from other
// tables are correlated scalar subqueries (the engine joins at most 64 tables); the company is
// an inner join and the job catalogue an outer join (see parametros_columns.cpp).
//
// PERMISSAO_ESTACAO_EXPEDICAO is selected twice. The dataset names the second one
// PERMISSAO_ESTACAO_EXPEDICAO_1; it is a read-only copy with no write flags, so that the writes
// carry the column once, from the first one, which is the one the editor binds.
//
// OBSERVACAO of the table is not part of the record: the return-blocking note has a query of its
// own, which writes it alone.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"

namespace korva::parameters {

class ParametrosRecord {
 public:
  static constexpr std::string_view kTable = "korva_ven.parametros";
  static constexpr std::string_view kKeyColumn = "CODIGO_EMPRESA";

  // The list statement, one select item or clause per line: the records of the companies that
  // the session user may see, whose company exists and whose multi-CT-e account (if any) is
  // the company's own or of a company that has it as a branch, by company code.
  // Only the columns the list shows are read (parametrosColumns(): readInList); every other one
  // keeps its place, name and type and reads as null (a parameter column read with a default
  // reads as that default), so that listing many rows costs only what is shown. The editor
  // reads the record whole before a change (readWholeRecord).
  static const std::vector<std::string>& listSql();
  // The same columns, every one read, for the one record of the bound :CODIGO_EMPRESA (if the
  // session user may still see it).
  static const std::vector<std::string>& recordSql();

  // Reads the current record of `dataset` (the record, open in browse state) whole and afresh
  // with recordSql(): what another workstation changed since the list was read, and every
  // description. Runs before each edit (configure), so the editor always works on the record
  // as stored. False when nothing was read: no current record, a record with a change not
  // yet written, or a record no longer found.
  static bool readWholeRecord(db::Dataset& dataset);

  // Makes `dataset` the record: the list statement, cached writes to korva_ven.parametros keyed
  // by CODIGO_EMPRESA, no required checks (the editor and the save validation check), afterOpen
  // and afterInsert below and readWholeRecord (before edit) as its events. The caller gives the
  // connection. A window that needs more after an open (the list window's button states) wraps the
  // afterOpen event.
  static void configure(db::Dataset& dataset);

  // After open: the write flags, then the display formats.
  static void afterOpen(db::Dataset& dataset);
  // CODIGO_EMPRESA alone finds the row; every other parameter column is written; the joined
  // and computed columns and the second copy of a column are never written and never required.
  static void setWriteFlags(db::Dataset& dataset);
  static void setDisplayFormats(db::Dataset& dataset);

  // After insert: the values of a new row, in the order of the column table; two columns are
  // cleared, the others (CODIGO_EMPRESA too: the editor asks for the company) stay null.
  static void assignInsertDefaults(db::Dataset& dataset);

  // Names in the dataset of the columns that are read but never written.
  static std::vector<std::string> readOnlyColumns();
};

}  // namespace korva::parameters
