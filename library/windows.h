#pragma once

#include <string_view>

namespace korva::ui {
class Component;
class Form;
}  // namespace korva::ui

namespace korva::library {

// The windows the exports create, owned by `owner` (the application object).
ui::Form* createParametrosVendaWindow(ui::Component* owner);
// The two lookup dialogs kept from load to LibExit: "TF_PesquisaGlobal7", "TF_PesquisaGlobalXE".
ui::Form* createLookupDialog(ui::Component* owner, std::string_view className);

}  // namespace korva::library
