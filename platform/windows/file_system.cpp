#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file_error.h"
#include "platform/windows/win32.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;
using win32::LastErrno;
using win32::SystemPath;

namespace {
// No Windows file system holds a name of more than 255 UTF-16 units; the
// systems say "not found" or "invalid name" for one, Linux says what it is.
bool HasOverlongName(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  size_t start = 0;
  for (size_t end; (end = wide.find(L'\\', start)) != std::wstring::npos; start = end + 1) {
    if (end - start > 255) return true;
  }
  return wide.size() - start > 255;
}

// errno says why it failed, as after stat.
bool StatusAt(const std::string& path, bool follow, FileStatus& status) {
  const HANDLE handle = win32::OpenForStatus(path, follow);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    if (errno == ENOENT || errno == EINVAL) errno = HasOverlongName(path) ? ENAMETOOLONG : errno;
    return false;
  }
  const bool known = win32::StatusOf(handle, status);
  if (!known) errno = LastErrno();
  ::CloseHandle(handle);
  return known;
}

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(SystemPath(path).c_str()); }
}  // namespace

bool GetFileStatus(const std::string& path, FileStatus& status) { return StatusAt(path, true, status); }

bool IsSymbolicLink(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool FileExists(const std::string& path) {
  FileStatus status;
  return GetFileStatus(path, status);
}

bool IsPlainFile(const std::string& path) {
  FileStatus status;
  return StatusAt(path, false, status) && status.isRegular;
}

bool IsFolder(const std::string& path) {
  FileStatus status;
  return GetFileStatus(path, status) && status.isFolder;
}

std::string ResolveSymbolicLinks(const std::string& path) {
  if (!IsSymbolicLink(path)) return path;
  // The system follows the whole chain; a broken one stays as it was given.
  const HANDLE handle = win32::OpenForStatus(path, true);
  if (handle == INVALID_HANDLE_VALUE) return path;
  const std::string target = win32::PathOf(handle);
  ::CloseHandle(handle);
  return target.empty() ? path : target;
}

std::string AbsolutePath(const std::string& path) { return win32::ProgramPath(SystemPath(path)); }

void RenameFile(const std::string& from, const std::string& to) {
  if (int e = InjectedError(FileOp::Rename)) throw CFileException(N_("rename"), from, e);
  // Written through: the move is on disk when the call returns, as a synced folder is on Linux.
  DWORD error = 0;
  if (!win32::ReplaceByRename(from, to, error)) throw CFileException(N_("rename"), from, win32::ErrnoFrom(error));
}

void RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (int e = InjectedError(FileOp::Rename)) throw CFileException(N_("rename"), from, e);
  if (!::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    throw CFileException(N_("rename"), from, LastErrno());
  }
}

void RemoveFile(const std::string& path) {
  if (int e = InjectedError(FileOp::Remove)) throw CFileException(N_("remove"), path, e);
  if (!win32::RemovePlainFile(path)) throw CFileException(N_("remove"), path, LastErrno());
}

bool TryRemoveFile(const std::string& path) noexcept {
  if (InjectedError(FileOp::Remove)) return false;
  return win32::RemovePlainFile(path);
}

void SetPermissions(const std::string& path, unsigned mode) {
  // Changing the mode writes the file's metadata; it fails and is counted as a write.
  if (int e = InjectedError(FileOp::Write)) throw CFileException(N_("set the permissions of"), path, e);
  // Of the permission bits, Windows keeps only whether the owner may write.
  const std::wstring systemPath = SystemPath(path);
  DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw CFileException(N_("set the permissions of"), path, LastErrno());
  attributes = (mode & 0200) ? attributes & ~FILE_ATTRIBUTE_READONLY : attributes | FILE_ATTRIBUTE_READONLY;
  if (!::SetFileAttributesW(systemPath.c_str(), attributes)) {
    throw CFileException(N_("set the permissions of"), path, LastErrno());
  }
}

bool IsReadOnly(const std::string& path) {
  // The read-only attribute is the one write permission Windows keeps in a file's mode.
  FileStatus status;
  return GetFileStatus(path, status) && !(status.mode & 0200);
}

void SyncFolder(const std::string& folder) {
  const std::string path = folder.empty() ? std::string(".") : folder;
  if (int e = InjectedError(FileOp::Sync)) throw CFileException(N_("sync"), path, e);
  // Folders cannot be flushed on Windows; the renames into them are written through.
}

bool MakeFolder(const std::string& path) { return ::CreateDirectoryW(SystemPath(path).c_str(), nullptr); }

// Inside the user's temporary folder, which the profile keeps to the user.
bool MakePrivateFolder(const std::string& path) { return MakeFolder(path); }

bool TryRemoveFolder(const std::string& path) noexcept { return ::RemoveDirectoryW(SystemPath(path).c_str()) != 0; }

bool ListFolder(const std::string& path, std::vector<FolderEntryInfo>& entries) {
  entries.clear();
  std::wstring pattern = SystemPath(path.empty() ? std::string("\\") : path);
  if (pattern.back() != L'\\') pattern.push_back(L'\\');
  pattern.push_back(L'*');
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty folder has no match; anything else is a failure the caller reports by errno.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    errno = LastErrno();
    return false;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntryInfo info;
    info.name = win32::Narrow(name);
    info.isSymlink = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    info.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !info.isSymlink;
    entries.push_back(std::move(info));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntryInfo& a, const FolderEntryInfo& b) { return a.name < b.name; });
  return true;
}

}  // namespace quarry
