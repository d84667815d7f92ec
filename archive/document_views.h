#pragma once
#include <vector>

namespace quarry {

// What the document tells each of its views as its tables change. Every
// table change is told once, right after it is made, whether an operation,
// Undo, Redo or a load made it; after the last change of a step comes
// OnChangesDone. Folders and files are named by table index, as the tables
// stand once the change is made.
class ITableView {
 public:
  virtual ~ITableView() = default;
  // The tables were replaced as a whole (a load, a new archive); a notice
  // complete in itself.
  virtual void OnTablesReplaced() {}
  // Folders at these ascending indexes are new; the folders that stood there
  // and after moved up. Each new folder's parent stands before it.
  virtual void OnFoldersInserted(const std::vector<int>& /*folders*/) {}
  // The folders at these ascending indexes are gone, each with everything
  // below it; the folders after them moved down.
  virtual void OnFoldersRemoved(const std::vector<int>& /*folders*/) {}
  // A folder's name or time changed.
  virtual void OnFolderRenamed(int /*folder*/) {}
  // Files at these ascending indexes are new, each in its folder.
  virtual void OnFilesInserted(const std::vector<int>& /*files*/) {}
  // The files at these ascending indexes are gone from `folders` (ascending,
  // each once); the files after them moved down.
  virtual void OnFilesRemoved(const std::vector<int>& /*files*/, const std::vector<int>& /*folders*/) {}
  // A file changed in place: renamed, new contents or time, or moved from
  // `oldFolder` to the folder it names now.
  virtual void OnFileChanged(int /*file*/, int /*oldFolder*/) {}
  // A save gave the entries new offsets, and pending ones their stored
  // names, in place.
  virtual void OnEntriesStored() {}
  // The step, load or save the notices before belonged to is complete.
  virtual void OnChangesDone() {}
};

// Where an index goes when entries are inserted at the ascending final
// `inserted` indexes, or when those at `removed` go (-1 for one of them).
int IndexAfterInsert(const std::vector<int>& inserted, int index);
int IndexAfterRemove(const std::vector<int>& removed, int index);

}  // namespace quarry
