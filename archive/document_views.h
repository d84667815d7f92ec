#pragma once
#include <string>
#include <vector>

namespace quarry {

// What the document tells its first view, the folder tree, as the folder
// table changes. Folders are named by table index.
class IFolderTreeView {
 public:
  virtual ~IFolderTreeView() = default;
  // Folders first to first + count - 1 are new; the folders that stood at
  // those indexes and after have moved up by count. Each new folder's
  // parent stands before it.
  virtual void OnFoldersInserted(int first, int count) = 0;
  // The folders at these ascending indexes are gone, each with everything
  // below it; the folders after them have moved down.
  virtual void OnFoldersRemoved(const std::vector<int>& folders) = 0;
  virtual void OnFolderRenamed(int folder) = 0;
};

// What the document asks of its second view, the file list.
class IFileListView {
 public:
  virtual ~IFileListView() = default;
  // Shows the files of a folder; -1 shows none.
  virtual void ShowFolderFiles(int folder) = 0;
  // A save gave the entries new offsets, and pending ones their stored
  // names, in place: the rows shown must say so.
  virtual void OnEntriesStored() = 0;
};

}  // namespace quarry
