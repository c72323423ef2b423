#pragma once

#include <memory>

#include "library/global_library.h"
#include "library/library_settings.h"

namespace korva::ui {
class Form;
}

namespace korva::library {

// What the start-up block creates and LibExit frees.
struct LibraryState {
  LibrarySettings settings;
  std::unique_ptr<TGlobal_Library> session;
  ui::Form* pesquisaGlobal7 = nullptr;   // TF_PesquisaGlobal7
  ui::Form* pesquisaGlobalXE = nullptr;  // TF_PesquisaGlobalXE
  ui::Form* parametrosVenda = nullptr;   // the newest TF_ParametrosVenda
  bool released = false;                 // LibExit ran: every later call does nothing
};

LibraryState& libraryState();

// The modal clock rule: true when the server clock differs from the local one by more than
// 3 hours. Compared in whole seconds, so that exactly 3 hours still passes.
bool clocksTooFarApart(DateTime server, DateTime local);

}  // namespace korva::library
