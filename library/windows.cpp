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

class LookupDialog : public ui::Form {
 public:
  LookupDialog(ui::Component* owner, std::string_view className)
      : ui::Form(owner, std::string(className).substr(1)) {
    setClassName(std::string(className));
    setCaption("Pesquisa ");
    setVisible(false);
  }
};

}  // namespace

ui::Form* createParametrosVendaWindow(ui::Component* owner) {
  return new TF_ParametrosVenda(owner);
}

ui::Form* createLookupDialog(ui::Component* owner, std::string_view className) {
  return new LookupDialog(owner, className);
}

}  // namespace korva::library
