// Undo and Redo: the steps of the history taken back and made again.
#include <algorithm>
#include <utility>

#include "archive/quarry_doc.h"

namespace quarry {

// Plays recorded table changes forward and backward and keeps the views in step with them. Make
// applies a change at once and stores it in a step under construction; Commit hands the finished
// step to the history. Undo and Redo send stored changes through the same Apply, then set the
// title and the modified flag from the history's saved state. Views hear of a change as it is
// applied, and of the end of the whole operation through OnChangesDone.
void CQuarryDoc::Apply(TableChange& change, bool forward) {
  // An operation may record a change of no entries; no view hears of it.
  if (change.indexes.empty()) return;
  const std::vector<int>& indexes = change.indexes;
  switch (change.kind) {
    case TableChange::kInsertFolders:
    case TableChange::kEraseFolders:
      // An insertion made and an erasure taken back both put entries in: for kEraseFolders with
      // `forward` false, both sides are false and this branch runs.
      if (forward == (change.kind == TableChange::kInsertFolders)) {
        InsertFolderSlots(change.indexes, change.folders);
        Tell([&indexes](ITableView& view) { view.OnFoldersInserted(indexes); });
      } else {
        // The erased entries are kept in the change, since taking it back inserts them from there.
        change.folders = EraseFolderSlots(change.indexes);
        Tell([&indexes](ITableView& view) { view.OnFoldersRemoved(indexes); });
      }
      break;
    case TableChange::kInsertFiles:
    case TableChange::kEraseFiles:
      if (forward == (change.kind == TableChange::kInsertFiles)) {
        InsertFileSlots(change.indexes, change.files);
        Tell([&indexes](ITableView& view) { view.OnFilesInserted(indexes); });
      } else {
        change.files = EraseFileSlots(change.indexes);
        std::vector<int> folders;
        for (const FileEntry& file : change.files) folders.push_back(file.folder);
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        Tell([&](ITableView& view) { view.OnFilesRemoved(indexes, folders); });
      }
      break;
    // A replacement swaps the entry in the table with the one kept, either way.
    case TableChange::kReplaceFolder:
      std::swap(m_folders[indexes.front()], change.folders.front());
      Tell([&indexes](ITableView& view) { view.OnFolderRenamed(indexes.front()); });
      break;
    case TableChange::kReplaceFile: {
      std::swap(m_files[indexes.front()], change.files.front());
      // After the swap the change holds the entry that was in the table, so this is the folder the
      // file leaves, forward or back.
      const int oldFolder = change.files.front().folder;
      Tell([&](ITableView& view) { view.OnFileChanged(indexes.front(), oldFolder); });
      break;
    }
  }
}

void CQuarryDoc::Make(EditStep& step, TableChange change) {
  Apply(change, true);
  // Stored after Apply, which fills in the entries an erasure took out.
  step.changes.push_back(std::move(change));
}

void CQuarryDoc::Commit(EditStep step) {
  m_history.Push(std::move(step));
  MarkModified();
  TellChangesDone();
}

void CQuarryDoc::TellChangesDone() const {
  Tell([](ITableView& view) { view.OnChangesDone(); });
}

void CQuarryDoc::ClearHistory() { m_history.Clear(); }

void CQuarryDoc::ShowHistoryState() {
  if (!m_history.AtSavedState()) {
    MarkModified();
    return;
  }
  SetTitle(RootFolderName());
  SetModifiedFlag(false);
}

EditStep& CQuarryDoc::TakeBackStep() {
  EditStep& step = m_history.StepToUndo();
  // Last change first: the indexes of a change count in the table as the changes before it left
  // it.
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) Apply(*change, false);
  return step;
}

EditStep& CQuarryDoc::MakeStepAgain() {
  EditStep& step = m_history.StepToRedo();
  for (TableChange& change : step.changes) Apply(change, true);
  return step;
}

int CQuarryDoc::Undo() {
  if (!CanUndo()) return -1;
  const int folder = TakeBackStep().folderBefore;
  ShowHistoryState();
  TellChangesDone();
  return folder;
}

int CQuarryDoc::Redo() {
  if (!CanRedo()) return -1;
  const int folder = MakeStepAgain().folderAfter;
  ShowHistoryState();
  TellChangesDone();
  return folder;
}

void CQuarryDoc::UndoAllChanges() {
  if (!CanUndoAllChanges()) return;
  // Step by step, so that every step can still be made again; past a save
  // taken back, the way to it is forward.
  for (long steps = m_history.StepsToSave(); steps < 0; ++steps) TakeBackStep();
  // A count of -3 takes back three steps in the loop above; a count of 2 skips that loop and makes
  // two steps again here.
  for (long steps = m_history.StepsToSave(); steps > 0; --steps) MakeStepAgain();
  ShowHistoryState();
  TellChangesDone();
}

}  // namespace quarry
