#pragma once
#include <cstdint>
#include <string>
#include <vector>

// File-system operations outside an open file. Those that end a command on
// failure raise CFileException; the Try forms are for clean-up and checks.
namespace quarry {

struct FileStatus {
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;  // last modification, seconds since 1970 UTC
  int64_t modifiedNanoseconds = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  unsigned mode = 0;  // permission bits
  uint32_t owner = 0;  // user and group ids; 0 where the system has none
  uint32_t group = 0;
  uint64_t linkCount = 1;  // names the file has (hard links)
  bool isFolder = false;
  bool isRegular = false;
};

// Status of the file a path names, following symbolic links.
bool GetFileStatus(const std::string& path, FileStatus& status);
// True when the path itself is a symbolic link.
bool IsSymbolicLink(const std::string& path);
bool FileExists(const std::string& path);
// True when the path itself is a regular file (a link to one is not).
bool IsPlainFile(const std::string& path);
bool IsFolder(const std::string& path);

// The path that a chain of symbolic links ends at (the path itself when it is
// no link); relative link targets are taken from the link's folder.
std::string ResolveSymbolicLinks(const std::string& path);

// The path made absolute against the current folder; nothing is resolved.
std::string AbsolutePath(const std::string& path);

void RenameFile(const std::string& from, const std::string& to);
// Renames only when nothing is at `to`: a file that appeared there meanwhile
// is not ours to replace.
void RenameWithoutReplacing(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
bool TryRemoveFile(const std::string& path) noexcept;
void SetPermissions(const std::string& path, unsigned mode);
// True when the system would refuse this process a write into the file at
// `path` in place (its permissions for the effective user, a read-only
// volume); false when it would allow it or nothing is there.
bool IsReadOnly(const std::string& path);
// Makes the folder's entries (a rename into it) durable.
void SyncFolder(const std::string& folder);

// Makes one folder; an existing folder or a failure is not reported.
bool MakeFolder(const std::string& path);
// A folder only its owner can enter.
bool MakePrivateFolder(const std::string& path);
// Removes an empty folder; false when it is not there, not empty or kept.
bool TryRemoveFolder(const std::string& path) noexcept;

struct FolderEntryInfo {
  std::string name;
  bool isFolder = false;   // a real folder, not a link to one
  bool isSymlink = false;  // the entry itself is a symbolic link
};
// The entries of a disk folder but "." and "..", in byte order of their names.
// False when the folder cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntryInfo>& entries);

}  // namespace quarry
