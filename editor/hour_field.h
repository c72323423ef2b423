#pragma once

// Hour fields of the editor: a time of day typed as "HH:MM" through the mask "!90:00;1;_".
//
//   - HourField, a mask edit with its caption. Bound either to an hour-text column and its hour
//     column (the job hours: the text is what the record shows and the save reads, the hour is
//     the stored day fraction), or, as a time edit, to the hour column alone (a day fraction or
//     a date-time whose time of day is the hour).
//   - hourTextCell, a grid cell or property row on an hour-text column.
//   - timeCell, a grid cell or property row on a day fraction or date-time column.
//
// Every variant reads the mask's blanks as "0" ("08:3_" is 08:30) and refuses hours over 23 or
// minutes over 59 with the error "Atenção! Hora Inválida. Por favor verifique.", leaving every
// column as it was. An hour column is written only when the typed time is another minute than
// the stored one, so a fraction read back from the database is never rewritten by itself.

#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/field_link.h"
#include "platform/ui/layout.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

inline constexpr const char* kMascaraHora = "!90:00;1;_";
inline constexpr const char* kHoraInvalida = "Atenção! Hora Inválida. Por favor verifique.";

struct HourFieldDefinition {
  std::string caption{};
  std::string labelName{}, editName{};
  // The record's hour text ("DESC_HR_EXECUCAO_MAC"); empty for a time edit on the hour column.
  std::string textColumn{};
  // The record's hour: a day fraction, or a date-time.
  std::string hourColumn{};
};

class HourField {
 public:
  // The caption and the edit go on a new line of `container`, owned by its window.
  HourField(ui::Control& container, db::DataSource& source, HourFieldDefinition definition);
  ~HourField();
  HourField(const HourField&) = delete;
  HourField& operator=(const HourField&) = delete;

  const HourFieldDefinition& definition() const { return definition_; }

  // <edit>Exit: the blanks become "0" and the text is written back; an invalid hour shows the
  // error and aborts (the focus stays); otherwise the columns take the hour. A text the user
  // did not change is left alone.
  void Exit();

  ui::Label& label;
  ui::MaskEdit& edit;

 private:
  HourField(ui::FieldRow row, db::DataSource& source, HourFieldDefinition&& definition);
  void show();

  db::DataSource& source_;
  HourFieldDefinition definition_;
  ui::FieldLink link_;
};

// A cell on an hour-text column: the mask, and the typed text checked and completed.
void hourTextCell(ui::TableColumn& column);
void hourTextCell(ui::EditorRow& row);

// A cell on a day fraction or date-time column shown as "HH:MM": the typed text is checked and
// stored as the hour (an empty text stores Null).
void timeCell(ui::TableColumn& column);
void timeCell(ui::EditorRow& row);

}  // namespace korva::editor
