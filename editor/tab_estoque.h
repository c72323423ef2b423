#pragma once

// The stock tab: the stock quota of the record.

#include "editor/editor_tab.h"

namespace korva::editor {

class TabEstoque : public EditorTab {
 public:
  explicit TabEstoque(TF_ParametrosVendaDetalhe& editor);
};

}  // namespace korva::editor
