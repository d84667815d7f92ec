#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/table_entries.h"

namespace quarry {

// A folder with everything below it, made outside the document (from a disk
// folder) and inserted by one operation.
struct NewFolderTree {
  std::string name;
  // Sub-folders and files in the order they were met.
  std::vector<NewFolderTree> folders;
  // Pending entries; the insert gives them their folder and ID.
  std::vector<FileEntry> files;
  // New contents, from pending entries, for files the folder holds already,
  // by file index; they keep their IDs.
  std::vector<std::pair<int, FileEntry>> replacements{};
  // The document's folder that this one goes into instead of a new folder;
  // -1 for a new one. A new folder holds only new folders.
  int existing = -1;
  // A new folder's time: its disk folder's; none for one made now.
  std::optional<int32_t> time{};
};

// Where an insert puts a tree's new folders: each block of new folders takes
// the slots right after the existing folder it hangs below, which moves up by
// the blocks before it. The tree's `existing` fields are settled already.
struct FolderTreeLayout {
  // The new folders in table order, their parents at their final indexes.
  std::vector<FolderEntry> folders;
  // Each block's first slot and folder count, in table order.
  std::vector<std::pair<int, int>> blocks;
  // Every folder of the tree, new or existing, and its final index, by node.
  std::vector<std::pair<const NewFolderTree*, int>> placed;

  // Where an existing folder's slot ends up.
  int FinalIndex(int existing) const;
  int IndexOf(const NewFolderTree* node) const;
};
// `parent` takes a tree that is all new; without a top folder (`noTop`) every
// folder below the top is new.
FolderTreeLayout LayOutFolderTree(const NewFolderTree& tree, int parent, bool noTop);

}  // namespace quarry
