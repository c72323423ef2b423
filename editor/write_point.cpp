#include "editor/write_point.h"

#include "framework/detail_grid.h"
#include "platform/core/errors.h"

namespace korva::editor {

void VerificaEscrita(const ui::Component& origem) {
  // The nearest record editor owning the control answers for it (a sub-dialog for its own
  // controls, the parameter editor for the tabs).
  for (const ui::Component* c = &origem; c; c = c->owner()) {
    if (const auto* janela = dynamic_cast<const framework::TCF_DetailGridXE*>(c)) {
      if (janela->NO_Update) throw Abort();
      return;
    }
  }
}

}  // namespace korva::editor
