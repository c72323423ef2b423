#include "library/windows.h"

#include <string>

#include "platform/ui/form.h"

namespace korva::library {

namespace {

// The list window as far as the library boundary needs it; the parameters module gives it its
// grid, toolbar and editor.
class TF_ParametrosVenda : public ui::Form {
 public:
  explicit TF_ParametrosVenda(ui::Component* owner) : ui::Form(owner, "F_ParametrosVenda") {
    setClassName("TF_ParametrosVenda");
    setCaption("Parâmetros Módulo de Vendas");
    setPosition(ui::FormPosition::ScreenCenter);
  }
};

}  // namespace

ui::Form* createParametrosVendaWindow(ui::Component* owner) {
  return new TF_ParametrosVenda(owner);
}

}  // namespace korva::library
