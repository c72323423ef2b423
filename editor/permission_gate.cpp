/*
 * Keeps the controls declared as writing locked while the editor's user may not change the stored
 * record, and gives them back the states they had. This includes any state a rule set while they
 * were locked. Each declaration becomes a Ponto with three callbacks (read its states, restore
 * them, lock it) and a subscription to the component's property changes. aplica moves every Ponto
 * between locked and unlocked, and ouve locks a locked one again whenever its Enabled or ReadOnly
 * changes. The aplicando_ flag marks the gate's own changes so that they do not come back through
 * ouve.
 */
#include "editor/permission_gate.h"

#include <algorithm>

#include "framework/detail_grid.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

struct PermissionGate::Ponto {
  ui::Component* component = nullptr;
  // The states the lock changes, as read; given back as read when the lock goes.
  std::function<std::vector<bool>()> le;
  std::function<void(const std::vector<bool>&)> restaura;
  std::function<void()> trava;
  std::vector<bool> antes;
  // The states as the lock leaves them: a state read otherwise was set by a rule meanwhile.
  std::vector<bool> travados;
  ui::Subscription inscricao;

  void travaAgora() {
    trava();
    // The states are read back after locking so that ouve can tell a later change by a rule from
    // the values the lock itself set.
    travados = le();
  }
};

PermissionGate::PermissionGate(framework::TCF_DetailGridXE& window) : window_(window) {}

PermissionGate::~PermissionGate() = default;

void PermissionGate::adiciona(ui::Component& component, std::function<std::vector<bool>()> le,
                              std::function<void(const std::vector<bool>&)> restaura,
                              std::function<void()> trava) {
  auto ponto = std::make_unique<Ponto>();
  ponto->component = &component;
  ponto->le = std::move(le);
  ponto->restaura = std::move(restaura);
  ponto->trava = std::move(trava);
  Ponto& p = *ponto;
  // The lambda holds a reference to the Ponto on the heap, which does not move when pontos_ grows,
  // because the vector stores unique_ptrs.
  p.inscricao =
      component.subscribe([this, &p](ui::Component&, ui::Property property) { ouve(p, property); });
  pontos_.push_back(std::move(ponto));
  // A control declared while the lock is already on is locked at once, and its current states
  // become what it gets back later.
  if (travado_) {
    p.antes = p.le();
    aplicando_ = true;
    p.travaAgora();
    aplicando_ = false;
  }
}

void PermissionGate::ouve(Ponto& ponto, ui::Property property) {
  // A destroyed component is only marked, so aplica and later notifications skip it without
  // touching it.
  if (property == ui::Property::Destroyed) {
    ponto.component = nullptr;
    return;
  }
  if (!travado_ || aplicando_ || !ponto.component) return;
  if (property != ui::Property::Enabled && property != ui::Property::ReadOnly) return;
  // A rule changed it while locked: that is what it gets back later; locked it stays.
  const std::vector<bool> agora = ponto.le();
  // Only states that differ from the locked values are taken over. For example, a button locked to
  // disabled that a rule enables reads true against travados false, so antes becomes true and the
  // button comes back enabled on unlock.
  for (std::size_t i = 0; i < agora.size() && i < ponto.antes.size(); ++i) {
    if (i >= ponto.travados.size() || agora[i] != ponto.travados[i]) ponto.antes[i] = agora[i];
  }
  aplicando_ = true;
  ponto.travaAgora();
  aplicando_ = false;
}

void PermissionGate::registraEscrita(ui::Control& control) {
  adiciona(
      control, [&control] { return std::vector<bool>{control.enabled()}; },
      [&control](const std::vector<bool>& s) { control.setEnabled(s[0]); },
      [&control] { control.setEnabled(false); });
}

void PermissionGate::registraEscrita(ui::MenuItem& item) {
  adiciona(
      item, [&item] { return std::vector<bool>{item.enabled()}; },
      [&item](const std::vector<bool>& s) { item.setEnabled(s[0]); },
      [&item] { item.setEnabled(false); });
}

void PermissionGate::registraEscrita(ui::EditorRow& row) {
  // A button cell's buttons and a switch row's value: both go.
  adiciona(
      row,
      [&row] {
        std::vector<bool> s{row.readOnly()};
        // At least one button slot is kept even when the editor has no buttons. The vector is
        // readOnly followed by one flag per button, and restaura unpacks the flags from index 1.
        const std::size_t botoes = std::max<std::size_t>(1, row.editor().buttons.size());
        for (std::size_t i = 0; i < botoes; ++i) {
          s.push_back(row.buttonEnabled(static_cast<int>(i)));
        }
        return s;
      },
      [&row](const std::vector<bool>& s) {
        row.setReadOnly(s[0]);
        for (std::size_t i = 1; i < s.size(); ++i) {
          row.setButtonEnabled(static_cast<int>(i - 1), s[i]);
        }
      },
      [&row] {
        row.setReadOnly(true);
        row.setButtonsEnabled(false);
      });
}

void PermissionGate::registraGradeFilha(ui::Control& grid) {
  adiciona(
      grid, [&grid] { return std::vector<bool>{grid.readOnly()}; },
      [&grid](const std::vector<bool>& s) { grid.setReadOnly(s[0]); },
      [&grid] { grid.setReadOnly(true); });
}

ui::NotifyEvent PermissionGate::protege(ui::NotifyEvent action) const {
  return [this, action = std::move(action)](ui::Component& sender) {
    // exigeEscrita throws before the action, so a locked editor never runs it. The closure keeps
    // this, so the gate must outlive the event.
    exigeEscrita();
    if (action) action(sender);
  };
}

bool PermissionGate::permiteEscrita() const {
  // Without the update restriction, or without a table, writing is always allowed; otherwise only
  // a record in insert state may be written.
  if (!window_.NO_Update || !window_.MainTable) return true;
  // A new record is never locked (the framework's lock is the change of a stored one).
  return window_.MainTable->state() == db::DatasetState::Insert;
}

void PermissionGate::exigeEscrita() const {
  if (!permiteEscrita()) throw Abort();
}

void PermissionGate::aplica() {
  const bool travar = !permiteEscrita();
  aplicando_ = true;
  // Clears aplicando_ on every exit, also when a callback throws.
  struct Fim {
    bool& aplicando;
    ~Fim() { aplicando = false; }
  } fim{aplicando_};
  for (auto& ponto : pontos_) {
    if (!ponto->component) continue;
    // Turning the lock on saves the states first. Turning it off restores them and skips the
    // relock. Staying locked relocks each control and keeps its saved states. Staying unlocked
    // does nothing.
    if (travar && !travado_) {
      ponto->antes = ponto->le();
    } else if (!travar && travado_) {
      ponto->restaura(ponto->antes);
      continue;
    }
    if (travar) ponto->travaAgora();
  }
  travado_ = travar;
}

}  // namespace korva::editor
