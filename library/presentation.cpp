/*
 * Records whether the Qt presentation was installed at start-up, so the later calls touch Qt only
 * in that case.
 */
#include "library/presentation.h"

#include "platform/qt/presentation.h"

namespace korva::library {

using namespace korva::session;

namespace {
bool qtInstalled = false;
}

void installPresentation(Presentation presentation) {
  if (presentation == Presentation::Qt) {
    korva::qt::installPresentation();
    qtInstalled = true;
  }
}

void ensurePresentationWindow() {
  // Each DBSyncXE calls Qt's install again, but only when Qt was chosen at start-up.
  if (qtInstalled) korva::qt::installPresentation();
}

void uninstallPresentation() {
  if (qtInstalled) korva::qt::uninstallPresentation();
  // The flag is reset so a later installPresentation decides again.
  qtInstalled = false;
}

}  // namespace korva::library
