#pragma once

#include <string_view>

namespace korva::ui {
class Component;
class Form;
}  // namespace korva::ui

namespace korva::library {

// The windows the exports create, owned by `owner` (the application object).
ui::Form* createParametrosVendaWindow(ui::Component* owner);

}  // namespace korva::library
