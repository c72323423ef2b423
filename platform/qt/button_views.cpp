#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "platform/qt/form_window.h"
#include "platform/qt/views.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"

namespace korva::qt {

namespace {

// Tool-bar images by the words their names use; a glyph we do not know shows no image.
QIcon glyphIcon(const std::string& glyph) {
  if (glyph.empty()) return {};
  const QString name = toQt(glyph).toLower();
  struct Entry {
    const char* word;
    QStyle::StandardPixmap pixmap;
  };
  static const Entry kEntries[] = {
      {"novo", QStyle::SP_FileIcon},
      {"new", QStyle::SP_FileIcon},
      {"inclui", QStyle::SP_FileIcon},
      {"altera", QStyle::SP_FileDialogDetailedView},
      {"edit", QStyle::SP_FileDialogDetailedView},
      {"exclui", QStyle::SP_TrashIcon},
      {"delete", QStyle::SP_TrashIcon},
      {"grava", QStyle::SP_DialogSaveButton},
      {"salva", QStyle::SP_DialogSaveButton},
      {"save", QStyle::SP_DialogSaveButton},
      {"cancela", QStyle::SP_DialogCancelButton},
      {"cancel", QStyle::SP_DialogCancelButton},
      {"sair", QStyle::SP_DialogCloseButton},
      {"fecha", QStyle::SP_DialogCloseButton},
      {"close", QStyle::SP_DialogCloseButton},
      {"exit", QStyle::SP_DialogCloseButton},
      {"consulta", QStyle::SP_FileDialogContentsView},
      {"pesquisa", QStyle::SP_FileDialogContentsView},
      {"search", QStyle::SP_FileDialogContentsView},
      {"find", QStyle::SP_FileDialogContentsView},
      {"atualiza", QStyle::SP_BrowserReload},
      {"refresh", QStyle::SP_BrowserReload},
      {"imprime", QStyle::SP_FileDialogListView},
      {"print", QStyle::SP_FileDialogListView},
      {"ok", QStyle::SP_DialogOkButton},
      {"confirma", QStyle::SP_DialogOkButton},
      {"pasta", QStyle::SP_DirOpenIcon},
      {"folder", QStyle::SP_DirOpenIcon},
      {"ajuda", QStyle::SP_DialogHelpButton},
      {"help", QStyle::SP_DialogHelpButton},
      {"primeiro", QStyle::SP_MediaSkipBackward},
      {"anterior", QStyle::SP_MediaSeekBackward},
      {"proximo", QStyle::SP_MediaSeekForward},
      {"ultimo", QStyle::SP_MediaSkipForward},
  };
  for (const Entry& entry : kEntries) {
    if (name.contains(QLatin1String(entry.word))) {
      return QApplication::style()->standardIcon(entry.pixmap);
    }
  }
  return {};
}

}  // namespace

ButtonView::ButtonView(FormWindow& window, ui::Control& control) : ControlView(window, control) {
  auto* button = new QPushButton;
  button->setFocusPolicy(Qt::ClickFocus);
  // Enter and Esc are the model's dialog keys; the button only shows which one is default.
  button->setAutoDefault(false);
  setWidget(button);
  QObject::connect(button, &QPushButton::clicked, this, [this] {
    if (control_ && !pressRefused()) userAction([&] { return ui::input::click(*control_); });
  });
  refreshAll();
}

void ButtonView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto* button = static_cast<QPushButton*>(widget_.data());
  auto& model = static_cast<ui::Button&>(*control_);
  if (property == P::Name || property == P::Caption) {
    button->setText(toQt(model.caption()));
    button->setDefault(model.isDefault());
  }
}

SpeedButtonView::SpeedButtonView(FormWindow& window, ui::Control& control)
    : ControlView(window, control) {
  auto* button = new QToolButton;
  // A speed button never takes the focus: the focused edit keeps it (its exit does not run).
  button->setFocusPolicy(Qt::NoFocus);
  setWidget(button);
  QObject::connect(button, &QToolButton::clicked, this, [this] {
    if (control_) userAction([&] { return ui::input::click(*control_); });
  });
  refreshAll();
}

void SpeedButtonView::refresh(ui::Property property) {
  using P = ui::Property;
  refreshCommon(property);
  auto* button = static_cast<QToolButton*>(widget_.data());
  auto& model = static_cast<ui::SpeedButton&>(*control_);
  if (property == P::Name || property == P::Caption || property == P::Layout) {
    const QIcon icon = glyphIcon(model.glyph());
    button->setIcon(icon);
    button->setText(toQt(model.caption()));
    // Flat on a tool bar; beside an edit (a search button) it keeps its frame, so it reads as
    // a button next to the field.
    const bool onToolBar = dynamic_cast<ui::ToolBar*>(model.parent()) != nullptr;
    button->setAutoRaise(model.flat() && onToolBar);
    if (icon.isNull()) {
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else if (model.caption().empty()) {
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
      button->setToolButtonStyle(onToolBar ? Qt::ToolButtonTextUnderIcon
                                           : Qt::ToolButtonTextBesideIcon);
    }
  }
}

}  // namespace korva::qt
