#pragma once

// The system's folder dialog as a service of the presentation: the person picks (or creates) a
// folder. The Qt presentation installs the real dialog, automation scripts a scripted one;
// without either, every dialog counts as cancelled.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korva::ui {

struct FolderRequest {
  std::string title;  // the dialog's caption (empty: the platform's)
  std::string start;  // the folder it opens at
};

class FolderDialogService {
 public:
  virtual ~FolderDialogService() = default;
  // The chosen folder; nullopt when the dialog was cancelled.
  virtual std::optional<std::string> chooseFolder(const FolderRequest& request) = 0;
};

// The installed service; nullptr installs the default (nothing is ever chosen).
std::shared_ptr<FolderDialogService> sharedFolderDialogs();
void installFolderDialogs(std::shared_ptr<FolderDialogService> service);

// Opens the folder dialog at `start`; nullopt when cancelled.
std::optional<std::string> chooseFolder(std::string_view start, std::string_view title = {});

}  // namespace korva::ui
