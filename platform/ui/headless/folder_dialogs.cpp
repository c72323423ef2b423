/*
 * Records each request, then answers it through the callback if one is set, or else by popping the
 * oldest queued answer; an empty queue reads as a cancelled dialog.
 */
#include "platform/ui/headless/folder_dialogs.h"

namespace korva::ui::headless {

std::optional<std::string> ScriptedFolders::chooseFolder(const FolderRequest& request) {
  shown_.push_back(request);
  if (answerer_) return answerer_(request);
  if (answers_.empty()) return std::nullopt;  // as if closed
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace korva::ui::headless
