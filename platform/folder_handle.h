#pragma once
#include <cstdint>
#include <string>

#include "platform/disk_path.h"

namespace quarry {

class CFile;
struct FileStatus;

// An open folder that names inside it are made and opened against, so that
// whatever takes the folder's path afterwards (a symbolic link, another
// folder) cannot lead what is written there anywhere else.
class CFolderHandle {
 public:
  CFolderHandle() = default;
  ~CFolderHandle();
  CFolderHandle(CFolderHandle&& other) noexcept;
  CFolderHandle& operator=(CFolderHandle&& other) noexcept;
  CFolderHandle(const CFolderHandle&) = delete;
  CFolderHandle& operator=(const CFolderHandle&) = delete;

  // Opens a folder by its path, links in the path followed (the user chose
  // it); errno says why it failed.
  bool Open(const std::string& path);
  // The sub-folder `name`, made first when missing. False when it cannot be
  // made or opened, or when `name` is a symbolic link or no folder; `error`
  // then holds the system's reason (of the making when that failed).
  bool EnterOrMake(const std::string& name, CFolderHandle& child, int* error = nullptr) const;
  // The folder that holds this one now, wherever that is; its path is taken
  // to be this one's parent path.
  bool OpenParent(CFolderHandle& parent) const;

  bool IsOpen() const { return m_fd >= 0; }
  // The path the folder was reached by, for messages.
  std::string Path() const { return m_path.Text(); }
  // The status of the entry `name` itself (a link is not followed); false when there is none.
  bool Status(const std::string& name, FileStatus& status) const;
  // The status of the open folder itself, whatever its path names by now.
  bool GetStatus(FileStatus& status) const;
  // Sets the time the folder was last modified (and accessed); false when it could not be set.
  bool SetModifiedTime(int64_t seconds) const;
  // Creates a new file for writing beside `name`, under a temporary name no
  // other file has (TemporaryNameFor), and locks it. False when none could be
  // made; otherwise `temporaryName` is the name it has in this folder.
  bool CreateTemporary(const std::string& name, CFile& file, std::string& temporaryName) const;
  // Renames an entry of this folder over another; 0, or the system's error.
  int Rename(const std::string& from, const std::string& to) const;
  // Removes a file of this folder; false when it could not be removed.
  bool Remove(const std::string& name) const noexcept;

  // For the platform layer: the descriptor that names are resolved against.
  int Descriptor() const { return m_fd; }

 private:
  void Close() noexcept;

  int m_fd = -1;
  CChainedPath m_path;
};

}  // namespace quarry
