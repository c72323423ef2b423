#include "editor/write_point.h"

#include "editor/parametros_venda_detalhe.h"
#include "framework/detail_grid.h"
#include "platform/core/errors.h"

namespace korva::editor {

void VerificaEscrita(const ui::Component& origem) {
  // The nearest record editor owning the control answers for it: the parameter editor through
  // its permission gate (the same answer its locked controls show), a sub-dialog by its own
  // lock.
  for (const ui::Component* c = &origem; c; c = c->owner()) {
    if (const auto* editor = dynamic_cast<const TF_ParametrosVendaDetalhe*>(c)) {
      editor->portao().exigeEscrita();
      return;
    }
    if (const auto* janela = dynamic_cast<const framework::TCF_DetailGridXE*>(c)) {
      if (janela->NO_Update) throw Abort();
      return;
    }
  }
}

}  // namespace korva::editor
