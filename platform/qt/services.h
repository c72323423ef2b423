#pragma once

// The Qt implementations of the model's services.

#include "platform/ui/folder_dialog.h"
#include "platform/ui/services.h"

namespace korva::qt {

// Message dialogs: the icon, the text and the buttons in Portuguese ("Sim", "Não", "OK",
// "Cancelar"...). Titles: the icon's ("Erro", "Aviso", "Informação", "Confirmação") for the
// dialog, the caller's ("Atenção") for the application's box.
class QtDialogs : public ui::DialogService {
 public:
  ui::ModalResult showMessage(const ui::MessageRequest& request) override;
};

// Windows of forms and the nested event loop of a modal form.
class QtWindows : public ui::WindowService {
 public:
  void runModalLoop(ui::Form& form) override;
  void formShown(ui::Form& form) override;
  void formHidden(ui::Form& form) override;
  void processPaint() override;
};

// The system's folder dialog (a new folder can be made in it).
class QtFolders : public ui::FolderDialogService {
 public:
  std::optional<std::string> chooseFolder(const ui::FolderRequest& request) override;
};

// The hourglass as the application's override cursor.
class QtCursor : public ui::CursorService {
 public:
  ~QtCursor() override;
  void setCursor(ui::Cursor cursor) override;

 private:
  bool busy_ = false;
};

class QtClock : public ui::Clock {
 public:
  DateTime now() const override;
};

class QtEnvironment : public ui::Environment {
 public:
  std::optional<std::string> variable(std::string_view name) const override;
  std::string computerName() const override;
};

// The title of a message dialog with this icon ("Erro", "Aviso", "Informação",
// "Confirmação"); the application's title for none.
std::string dialogTitle(ui::MessageIcon icon);

}  // namespace korva::qt
