/*
 * Keeps one process-wide folder dialog service in a function-local static, replaced by
 * installFolderDialogs and used by chooseFolder. The fallback service answers every request with
 * nullopt.
 */
#include "platform/ui/folder_dialog.h"

namespace korva::ui {

namespace {

class NoFolderDialog : public FolderDialogService {
 public:
  std::optional<std::string> chooseFolder(const FolderRequest&) override { return std::nullopt; }
};

std::shared_ptr<FolderDialogService>& installed() {
  static std::shared_ptr<FolderDialogService> service = std::make_shared<NoFolderDialog>();
  return service;
}

}  // namespace

std::shared_ptr<FolderDialogService> sharedFolderDialogs() {
  return installed();
}

void installFolderDialogs(std::shared_ptr<FolderDialogService> service) {
  // Installing nullptr puts the fallback back, so installed() never holds an empty pointer.
  installed() = service ? std::move(service) : std::make_shared<NoFolderDialog>();
}

std::optional<std::string> chooseFolder(std::string_view start, std::string_view title) {
  // A copy: the dialog may install another service while it runs (a nested script).
  const std::shared_ptr<FolderDialogService> service = installed();
  // The request is built in FolderRequest's order: title first, then start.
  return service->chooseFolder({std::string(title), std::string(start)});
}

}  // namespace korva::ui
