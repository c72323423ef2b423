#pragma once

// The one place every write point of the shared patterns passes before it writes: a child row
// posted or deleted, a flag of another table switched, a property row posted at once. A user
// who may not write is stopped here, silently.

#include "platform/ui/component.h"

namespace korva::editor {

// Throws korva::Abort when the window that `origem` belongs to (the editor or one of its
// sub-dialogs) may not write.
void VerificaEscrita(const ui::Component& origem);

}  // namespace korva::editor
