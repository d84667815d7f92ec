#pragma once
#include <cstdint>
#include <string>

#include "platform/disk_path.h"

namespace quarry {

// One slot of the folder table. Folders are known by their index; every
// folder's parent stands before it.
struct FolderEntry {
  int32_t parent = 0;
  uint32_t dirSize = 0;
  int32_t time = 0;
  uint32_t dirPos = 0;
  std::string name;

  bool operator==(const FolderEntry&) const = default;
};

// The top folder's slot: it has no parent.
inline FolderEntry RootFolderEntry(std::string name) {
  FolderEntry root;
  root.parent = -1;
  root.name = std::move(name);
  return root;
}

// One slot of the file table. An entry with offset 0 is pending: imported
// and not yet saved, its contents still in the disk file at diskPath.
struct FileEntry {
  int32_t folder = 0;
  uint32_t size = 0;
  int32_t time = 0;
  int32_t id = 0;
  uint32_t offset = 0;
  // The name a save stores and an extraction writes, pending or not.
  std::string name;
  std::string type;
  // Where a pending entry's contents are; empty once saved.
  std::string diskPath;
  // A copy made in the archive of a stored entry: it reads the original's
  // bytes until a save gives it bytes of its own.
  bool copied = false;

  bool IsPending() const { return offset == 0; }
  bool operator==(const FileEntry&) const = default;
};

}  // namespace quarry
