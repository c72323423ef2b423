#pragma once

// A top-level tab of the parameter editor. Its controls belong to the editor window, as every
// designed control does (the permission lock and the scripts find them there), and are bound to
// the record being edited. The shell runs the tab's rules at the points of its show, save and
// renew procedures; a rule whose controls the tab does not hold yet does nothing.

#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/controls.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

class EditorTab : public ui::TabSheet {
 public:
  EditorTab(TF_ParametrosVendaDetalhe& editor, std::string name, std::string caption);

 protected:
  TF_ParametrosVendaDetalhe& editor() const { return editor_; }
  // The record: the list window's data source over its MainTable.
  db::DataSource& registro() const;

 private:
  TF_ParametrosVendaDetalhe& editor_;
};

}  // namespace korva::editor
