#pragma once

#include "session/library_settings.h"

namespace korva::library {

// Puts the chosen presentation's services into the application object. Headless leaves the
// services a script runner installs (or the defaults, which show nothing).
void installPresentation(session::Presentation presentation);
// Makes sure the toolkit's application exists before windows are shown (DBSyncXE, step 1).
void ensurePresentationWindow();
void uninstallPresentation();

}  // namespace korva::library
