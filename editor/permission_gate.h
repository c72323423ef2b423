#pragma once

// What a user without update permission may not do through the editor. The framework's lock
// disables speed buttons and menu entries and makes classic grids read-only; everything else
// that writes is declared here once, where it is made, and the gate does the rest:
//
//   - a control whose action writes (a button of any class, also one whose dialog writes; a
//     switch that writes rows), a pop-up entry, a property-grid button cell or switch row:
//     disabled (rows read-only) while locked, and kept so whatever a rule sets later;
//   - a child grid: read-only while locked;
//   - a write point (a child post or delete, an immediate block, another table's flag, a save
//     of the record): calls exigeEscrita() first, or is wrapped with protege(); locked, it
//     stops silently (korva::Abort), with no message.
//
// Locked means: the editor's user has no update permission (NO_Update) and the record is a
// stored one, as the framework locks only the change of a stored record.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/control.h"

namespace korva::framework {
class TCF_DetailGridXE;
}

namespace korva::ui {
class EditorRow;
class MenuItem;
}  // namespace korva::ui

namespace korva::editor {

class PermissionGate {
 public:
  explicit PermissionGate(framework::TCF_DetailGridXE& window);
  ~PermissionGate();
  PermissionGate(const PermissionGate&) = delete;
  PermissionGate& operator=(const PermissionGate&) = delete;

  // ---- declarations, once per control
  void registraEscrita(ui::Control& control);
  void registraEscrita(ui::MenuItem& item);
  void registraEscrita(ui::EditorRow& row);
  void registraGradeFilha(ui::Control& grid);
  // The action, run only while writing is allowed (silently nothing otherwise).
  ui::NotifyEvent protege(ui::NotifyEvent action) const;

  // ---- write points
  bool permiteEscrita() const;
  // Throws korva::Abort (a silent stop) when the editor is locked.
  void exigeEscrita() const;

  // Takes the lock from the window and applies it to every declared control, or gives them
  // back what they had. The editor runs it on show and on every page change; between those the
  // gate keeps locked controls locked whatever enables them.
  void aplica();
  bool travado() const { return travado_; }

 private:
  struct Ponto;
  void adiciona(ui::Component& component, std::function<std::vector<bool>()> le,
                std::function<void(const std::vector<bool>&)> restaura,
                std::function<void()> trava);
  void ouve(Ponto& ponto, ui::Property property);

  framework::TCF_DetailGridXE& window_;
  std::vector<std::unique_ptr<Ponto>> pontos_;
  bool travado_ = false;
  bool aplicando_ = false;
};

}  // namespace korva::editor
