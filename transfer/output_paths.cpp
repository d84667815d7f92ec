#include "transfer/output_paths.h"

#include <cerrno>
#include <utility>

#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"

namespace quarry {

namespace {

// Also clears what killed extractions left in the folder, before this one writes there.
void ReadyForOutput(OutputFolder& folder) {
  FileStatus status;
  if (!folder.handle.GetStatus(status)) {
    folder.error = errno;
    folder.handle = CFolderHandle();
    return;
  }
  folder.device = status.device;
  folder.inode = status.inode;
  RemoveAbandonedTemporaryFiles(folder.handle);
}

}  // namespace

OutputFolder OpenDestination(const std::string& path) {
  OutputFolder folder;
  folder.path = CChainedPath(path);
  if (folder.handle.Open(path)) {
    ReadyForOutput(folder);
  } else {
    folder.error = errno;
  }
  return folder;
}

OutputFolder EnterOutputFolder(const OutputFolder& parent, const std::string& name) {
  OutputFolder folder;
  folder.path = parent.path.Child(name);
  if (!parent.Usable()) {
    folder.error = parent.error;
  } else if (parent.handle.EnterOrMake(name, folder.handle, &folder.error)) {
    ReadyForOutput(folder);
  } else if (FolderRefusesWrites(folder.error)) {
    throw CFileException(N_("create a folder in"), parent.path.Text(), folder.error);
  }
  return folder;
}

void ReleaseOutputFolder(OutputFolder& folder) { folder.handle = CFolderHandle(); }

void ReturnToOutputFolder(OutputFolder& folder, const OutputFolder& child) {
  CFolderHandle parent;
  FileStatus status;
  // The child may have been moved elsewhere since: its parent now is then another folder.
  if (!child.handle.OpenParent(parent) || !parent.GetStatus(status) || status.device != folder.device ||
      status.inode != folder.inode) {
    // Gone from where it was: nothing more is written there.
    folder.error = ENOENT;
    return;
  }
  folder.handle = std::move(parent);
}

}  // namespace quarry
