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

}  // namespace quarry
