#pragma once

// The two kinds of child-table grid of the editor, each a grid over a child dataset with the
// buttons beside it.
//   - User list: "add" picks, in the lookup dialog, a user name that has no row yet for the
//     record's company and stores a row for it; "delete" asks, removes the current row and
//     stores the deletion. The dataset is reopened after each change.
//   - Detail dialog: add, modify and delete run the record editor protocol of a sub-dialog on
//     the child dataset. A new record is saved first (without the editor's own checks) so that
//     its child rows refer to a stored record.

#include <string>

#include "editor/child_dataset.h"
#include "framework/detail_grid.h"
#include "platform/ui/controls.h"

namespace korva::editor {

class UserListGrid {
 public:
  UserListGrid(ChildDataset& dataset, ui::Control& addButton, ui::Control& deleteButton);

  // The lookup statement of the users that may still be added.
  std::string candidatos() const;
  void Adiciona();
  void Exclui();

 private:
  ChildDataset& dataset_;
};

class DetailDialogGrid {
 public:
  // `editor` edits the parameter record; `dialog` edits one row of `dataset`.
  DetailDialogGrid(framework::TCF_DetailGridXE& editor, ChildDataset& dataset,
                   framework::TCF_DetailGridXE& dialog);

  void Adiciona();
  void Modifica();
  void Exclui();

 private:
  // Runs a protocol operation and reopens the dataset afterwards, also when it failed.
  template <class Operation>
  void comReabertura(Operation operation);

  framework::TCF_DetailGridXE& editor_;
  ChildDataset& dataset_;
  framework::TCF_DetailGridXE& dialog_;
};

}  // namespace korva::editor
