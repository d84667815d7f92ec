#include "platform/folder_handle.h"

#include <cerrno>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/windows/win32.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;
using win32::FromHandle;
using win32::ToHandle;

namespace {
// Without FILE_SHARE_DELETE nobody can rename or remove the folder while it
// is open, so its path keeps naming it: names are opened by that path, as
// Win32 has no call that opens a name relative to a folder.
HANDLE OpenFolder(const std::string& path, bool followLink) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = ::CreateFileW(win32::SystemPath(path).c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE |
                                      FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, flags, nullptr);
  FileStatus status;
  if (handle != INVALID_HANDLE_VALUE && !(win32::StatusOf(handle, status) && status.isFolder)) {
    ::CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}
}  // namespace

void CFolderHandle::Close() noexcept {
  if (m_fd >= 0) ::CloseHandle(ToHandle(m_fd));
  m_fd = -1;
}

bool CFolderHandle::Open(const std::string& path) {
  Close();
  m_path = CChainedPath(path);
  // errno tells the caller why, as after a failed open.
  if (const int injected = InjectedError(FileOp::Open)) {
    errno = injected;
    return false;
  }
  m_fd = FromHandle(OpenFolder(path, true));
  if (m_fd < 0) errno = win32::LastErrno();
  return m_fd >= 0;
}

namespace {
std::string Inside(int fd, const std::string& name) {
  const std::string folder = win32::PathOf(ToHandle(fd));
  return folder.empty() ? std::string() : JoinPath(folder, name);
}
}  // namespace

bool CFolderHandle::EnterOrMake(const std::string& name, CFolderHandle& child, int* error) const {
  child.Close();
  child.m_path = m_path.Child(name);
  int made = m_fd < 0 ? EBADF : InjectedError(FileOp::Open);
  const std::string path = made ? std::string() : Inside(m_fd, name);
  if (made == 0 && path.empty()) made = win32::LastErrno();
  if (made == 0) {
    // An existing folder is fine; anything else at the name makes the open fail.
    made = ::CreateDirectoryW(win32::SystemPath(path).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS
               ? 0
               : win32::LastErrno();
    child.m_fd = FromHandle(OpenFolder(path, false));
    if (child.m_fd >= 0) return true;
    if (made == 0) made = ::GetLastError() == ERROR_SUCCESS ? ENOTDIR : win32::LastErrno();
  }
  if (error) *error = made;
  return false;
}

bool CFolderHandle::OpenParent(CFolderHandle& parent) const {
  parent.Close();
  parent.m_path = m_path.Parent();
  if (m_fd < 0 || InjectedError(FileOp::Open)) return false;
  const std::string here = win32::PathOf(ToHandle(m_fd));
  const std::string above = ParentPath(here);
  if (here.empty() || above.empty()) return false;
  parent.m_fd = FromHandle(OpenFolder(above, true));
  return parent.m_fd >= 0;
}

bool CFolderHandle::Status(const std::string& name, FileStatus& status) const {
  if (m_fd < 0) return false;
  const std::string path = Inside(m_fd, name);
  if (path.empty()) return false;
  const HANDLE handle = win32::OpenForStatus(path, false);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = win32::StatusOf(handle, status);
  ::CloseHandle(handle);
  return known;
}

bool CFolderHandle::GetStatus(FileStatus& status) const {
  return m_fd >= 0 && win32::StatusOf(ToHandle(m_fd), status);
}

bool CFolderHandle::SetModifiedTime(int64_t seconds) const {
  if (m_fd < 0) return false;
  // The open handle may only read; the time is set through one that may write attributes.
  const HANDLE handle = ::CreateFileW(win32::SystemPath(win32::PathOf(ToHandle(m_fd))).c_str(), FILE_WRITE_ATTRIBUTES,
                                      win32::kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const FILETIME time = win32::FileTimeFrom(seconds);
  const bool set = ::SetFileTime(handle, nullptr, &time, &time);
  ::CloseHandle(handle);
  return set;
}

int CFolderHandle::Rename(const std::string& from, const std::string& to) const {
  if (int e = InjectedError(FileOp::Rename)) return e;
  const std::string source = Inside(m_fd, from);
  const std::string target = Inside(m_fd, to);
  if (source.empty() || target.empty()) return EBADF;
  DWORD error = 0;
  return win32::ReplaceByRename(source, target, error) ? 0 : win32::ErrnoFrom(error);
}

bool CFolderHandle::Remove(const std::string& name) const noexcept {
  if (InjectedError(FileOp::Remove)) return false;
  const std::string path = Inside(m_fd, name);
  // Only a plain file goes; a link or folder put at the name stays.
  return !path.empty() && win32::RemovePlainFile(path);
}

}  // namespace quarry
