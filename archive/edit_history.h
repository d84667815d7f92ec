#pragma once
#include <functional>
#include <string>
#include <vector>

#include "archive/table_entries.h"

namespace quarry {

// One change to one table, with what it takes to make it or take it back.
// Entries are kept here only while they are not in the table: an insert's
// entries move into the table when it is made and back out when it is
// taken back, so the history costs what the steps changed.
struct TableChange {
  enum Kind { kInsertFolders, kEraseFolders, kInsertFiles, kEraseFiles, kReplaceFolder, kReplaceFile };
  Kind kind = kInsertFiles;
  // Ascending slot indexes, as they are while the entries are in the table.
  std::vector<int> indexes;
  // The entries out of the table; for a replacement the one not in it.
  std::vector<FolderEntry> folders;
  std::vector<FileEntry> files;
};

// One operation as the user sees it: "Rename", "Insert 12 Files".
struct EditStep {
  explicit EditStep(std::string stepName = std::string()) : name(std::move(stepName)) {}

  std::string name;
  std::vector<TableChange> changes;
  // The folder to show once the step is made, and once it is taken back; -1 for none.
  int folderAfter = -1;
  int folderBefore = -1;
};

// The steps since the document was new or loaded, a save among them: those
// before the position can be taken back, those after it made again.
class CEditHistory {
 public:
  // Empties the history; the saved state is where it starts.
  void Clear();
  // The tables as they are now are the saved ones.
  void MarkSaved();
  // Gives every file entry the history holds to `rebase`, after a save moved
  // contents. A step with an entry it refuses cannot be made any more: it
  // goes, and with it the steps it depends on (the earlier ones for a step
  // to take back, the later ones for a step to make again).
  void RebaseFiles(const std::function<bool(FileEntry&)>& rebase);
  // A new step drops the steps that could have been made again.
  void Push(EditStep step);
  // Where the next step goes; the steps made since `position` can be joined.
  size_t Position() const { return m_position; }
  // The steps from `position` on become one step named `name` (the one
  // step's own name when there is only one); a user's action that took
  // several operations is then taken back at once.
  void JoinSince(size_t position, const std::string& name);
  // The last step made; only while CanUndo().
  const EditStep& LastStep() const { return m_steps[m_position - 1]; }

  bool CanUndo() const { return m_position > 0; }
  bool CanRedo() const { return m_position < m_steps.size(); }
  const std::string& UndoName() const;
  const std::string& RedoName() const;
  // The step to take back or to make again; moves the position past it.
  EditStep& StepToUndo();
  EditStep& StepToRedo();

  // True when the steps made are exactly those of the saved state.
  bool AtSavedState() const { return m_savedMatches && static_cast<long>(m_position) == m_savedPosition; }
  // Steps to take back (negative) or make again (positive) to reach the
  // tables of the last save; 0 there, or when the history no longer reaches it.
  long StepsToSave() const;
  // The archive on disk differs from the tables of the last save (a save
  // that left an entry out), though Undo All still goes back to them.
  void ForgetSavedState() { m_savedMatches = false; }

 private:
  std::vector<EditStep> m_steps;
  size_t m_position = 0;
  // -1 once the steps leading to the saved tables went.
  long m_savedPosition = 0;
  bool m_savedMatches = true;
};

}  // namespace quarry
