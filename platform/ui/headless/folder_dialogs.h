#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/folder_dialog.h"

namespace korva::ui::headless {

// The folder dialog without a display: records each request and takes the folder (or nullopt
// for a cancelled dialog) from a callback, or else from a queue of answers.
class ScriptedFolders : public FolderDialogService {
 public:
  using Answerer = std::function<std::optional<std::string>(const FolderRequest& request)>;
  explicit ScriptedFolders(Answerer answerer = {}) : answerer_(std::move(answerer)) {}

  // The answer of the next dialog when there is no callback.
  void answer(std::optional<std::string> folder) { answers_.push_back(std::move(folder)); }
  bool idle() const { return answers_.empty(); }

  std::optional<std::string> chooseFolder(const FolderRequest& request) override;

  // Every request, oldest first.
  const std::vector<FolderRequest>& shown() const { return shown_; }

 private:
  Answerer answerer_;
  std::deque<std::optional<std::string>> answers_;
  std::vector<FolderRequest> shown_;
};

}  // namespace korva::ui::headless
