/*
 * Keeps a folder open by its descriptor and resolves entry names against that, so the work stays
 * in the same folder even if its path is renamed or replaced. The path is carried along as text,
 * and is set before each open is tried, so that it can be named after a failure too. Failures come
 * back as false or an errno value, not as exceptions.
 */
#include "platform/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/posix_status.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;

// Resetting to -1 makes a second call harmless; the system may give the old number to another file
// at once.
void CFolderHandle::Close() noexcept {
  if (m_fd >= 0) ::close(m_fd);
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
  m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return m_fd >= 0;
}

bool CFolderHandle::EnterOrMake(const std::string& name, CFolderHandle& child, int* error) const {
  child.Close();
  child.m_path = m_path.Child(name);
  int made = m_fd < 0 ? EBADF : InjectedError(FileOp::Open);
  if (made == 0) {
    // An existing folder is fine; anything else at the name makes the open fail.
    made = ::mkdirat(m_fd, name.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
    // O_NOFOLLOW and O_DIRECTORY turn down a link or a plain file at the name, which mkdirat
    // reported only as EEXIST.
    child.m_fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child.m_fd >= 0) return true;
    // An error from the making takes precedence. A plain file at the name gives EEXIST, counted as
    // 0, and then the open's ENOTDIR is reported.
    if (made == 0) made = errno;
  }
  if (error) *error = made;
  return false;
}

bool CFolderHandle::OpenParent(CFolderHandle& parent) const {
  parent.Close();
  parent.m_path = m_path.Parent();
  if (m_fd < 0 || InjectedError(FileOp::Open)) return false;
  // The system resolves `..` from the open folder, so after a move this is the new parent, while
  // the path kept is still the old one's.
  parent.m_fd = ::openat(m_fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return parent.m_fd >= 0;
}

bool CFolderHandle::Status(const std::string& name, FileStatus& status) const {
  struct stat st {};
  if (m_fd < 0 || ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  FillStatus(st, status);
  return true;
}

bool CFolderHandle::GetStatus(FileStatus& status) const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

bool CFolderHandle::SetModifiedTime(int64_t seconds) const {
  // futimens takes the access time first, then the modification time.
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  return m_fd >= 0 && ::futimens(m_fd, times) == 0;
}

int CFolderHandle::Rename(const std::string& from, const std::string& to) const {
  if (int e = InjectedError(FileOp::Rename)) return e;
  return ::renameat(m_fd, from.c_str(), m_fd, to.c_str()) == 0 ? 0 : errno;
}

bool CFolderHandle::Remove(const std::string& name) const noexcept {
  if (InjectedError(FileOp::Remove)) return false;
  // Without AT_REMOVEDIR the call refuses to remove a folder.
  return ::unlinkat(m_fd, name.c_str(), 0) == 0;
}

}  // namespace quarry
