#pragma once
#include <cstdint>
#include <string>

#include "platform/disk_path.h"
#include "platform/folder_handle.h"

namespace quarry {

// A disk folder that extraction writes into, held open: its sub-folders and
// files are made against the open folder, never by path, so that whatever
// takes its path later (a symbolic link, another folder) cannot lead output
// out of the destination. It is not usable when it could not be made or
// opened, or was no folder of its own; nothing is written through it then.
struct OutputFolder {
  CChainedPath path;  // for messages
  CFolderHandle handle;
  // The folder's identity, to know it again once its handle was let go.
  uint64_t device = 0;
  uint64_t inode = 0;
  // Why it is not usable: the system's error.
  int error = 0;

  bool Usable() const { return handle.IsOpen(); }
};

// The folder the user chose; links in its path are followed.
OutputFolder OpenDestination(const std::string& path);
// The sub-folder `name` of `parent`, made on disk when missing; `name` must
// be one this system can store (IsStorableDiskName). A parent that nothing can be made in raises CFileException: every
// later file there would fail the same way.
OutputFolder EnterOutputFolder(const OutputFolder& parent, const std::string& name);

// Closes the folder's handle while only folders below it are written to.
void ReleaseOutputFolder(OutputFolder& folder);
// Opens a released folder again as the folder that holds `child` now; it
// stays unusable when that is no longer the same folder.
void ReturnToOutputFolder(OutputFolder& folder, const OutputFolder& child);

}  // namespace quarry
