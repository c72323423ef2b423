#pragma once

#include <memory>

#include "session/global_library.h"
#include "session/library_settings.h"

#include "platform/ui/component.h"

namespace korva::ui {
class Form;
}

namespace korva::library {

// What the start-up block creates and LibExit frees.
struct LibraryState {
  session::LibrarySettings settings;
  std::unique_ptr<session::TGlobal_Library> session;
  // The library's own application object: owner of its windows, freed when the library is
  // unloaded, so that no window outlives the code that made it.
  std::unique_ptr<ui::Component> application;
  ui::Form* parametrosVenda = nullptr;  // the newest TF_ParametrosVenda
  bool released = false;                // LibExit ran: every later call does nothing
};

LibraryState& libraryState();

// The modal clock rule: true when the server clock differs from the local one by more than
// 3 hours. Both are taken in whole seconds, so that exactly 3 hours still passes.
bool clocksTooFarApart(DateTime server, DateTime local);

}  // namespace korva::library
