#pragma once
#include <string>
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
};

}  // namespace quarry
