/*
 * Wraps the POSIX calls on paths: status queries, link resolving, renaming, removing, permissions,
 * syncing and listing. Queries and the Try forms answer with a bool, while operations that must
 * succeed throw CFileException with the path and errno. Several operations ask InjectedError
 * first, and a nonzero result is handled as the system's own failure before anything on disk is
 * touched. FillStatus is the one place where a stat result becomes a FileStatus, and the open
 * folder's queries use it too.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file_error.h"
#include "platform/posix_status.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;

void FillStatus(const struct stat& st, FileStatus& status) {
  status.size = static_cast<uint64_t>(st.st_size);
  status.modifiedSeconds = st.st_mtim.tv_sec;
  status.modifiedNanoseconds = st.st_mtim.tv_nsec;
  status.device = st.st_dev;
  status.inode = st.st_ino;
  // Keeps the permission bits with setuid, setgid and sticky, and drops the file type: 0100644
  // becomes 0644.
  status.mode = st.st_mode & 07777;
  status.owner = st.st_uid;
  status.group = st.st_gid;
  status.linkCount = st.st_nlink;
  status.isFolder = S_ISDIR(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
}

// On failure `status` keeps what it held before.
bool GetFileStatus(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Links are followed, so a link whose target is gone counts as not existing.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows one link per round until the path is no link, which includes a path where nothing
// exists. Only the last component is looked at; links among the parent folders stay in the result.
std::string ResolveSymbolicLinks(const std::string& path) {
  std::string current = path;
  // The bound ends a cycle of links, such as two that point at each other; the path reached by
  // then is returned.
  for (int hops = 0; hops < 40 && IsSymbolicLink(current); ++hops) {
    char target[PATH_MAX];
    // readlink does not terminate the text, so one byte is kept for the terminator set below.
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n < 0) break;
    target[n] = '\0';
    std::string next(target);
    if (!next.empty() && next[0] != '/') {
      // A relative target counts from the link's folder: /a/b pointing to c goes on as /a/c. With
      // no folder in the link's path, the target is already relative to the current folder.
      const std::string folder = ParentPath(current);
      next = folder.empty() ? next : JoinPath(folder, next);
    }
    current = next;
  }
  return current;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  // With an error code passed, a failure in the system call is reported there, and the path is
  // returned as given.
  const auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

void RenameFile(const std::string& from, const std::string& to) {
  if (int e = InjectedError(FileOp::Rename)) throw CFileException(N_("rename"), from, e);
  if (::rename(from.c_str(), to.c_str()) != 0) throw CFileException(N_("rename"), from, errno);
}

void RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (int e = InjectedError(FileOp::Rename)) throw CFileException(N_("rename"), from, e);
  // The system checks for an existing target and renames in one step, failing with EEXIST. A
  // separate check beforehand would leave a gap in which a file could appear and be replaced.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    throw CFileException(N_("rename"), from, errno);
  }
}

void RemoveFile(const std::string& path) {
  if (int e = InjectedError(FileOp::Remove)) throw CFileException(N_("remove"), path, e);
  if (::unlink(path.c_str()) != 0) throw CFileException(N_("remove"), path, errno);
}

bool TryRemoveFile(const std::string& path) noexcept {
  if (InjectedError(FileOp::Remove)) return false;
  return ::unlink(path.c_str()) == 0;
}

void SetPermissions(const std::string& path, unsigned mode) {
  // Changing the mode writes the file's metadata; it fails and is counted as a write.
  if (int e = InjectedError(FileOp::Write)) throw CFileException(N_("set the permissions of"), path, e);
  if (::chmod(path.c_str(), mode) != 0) throw CFileException(N_("set the permissions of"), path, errno);
}

bool IsReadOnly(const std::string& path) {
  // Judged as the system judges the write itself: root may write a file of mode 0444.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
  // Only a refusal counts as read-only; other errors, such as ENOENT for a missing file, give
  // false.
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

void SyncFolder(const std::string& folder) {
  // A bare file name has an empty folder part, which here means the current folder.
  const std::string path = folder.empty() ? std::string(".") : folder;
  if (int e = InjectedError(FileOp::Sync)) throw CFileException(N_("sync"), path, e);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw CFileException(N_("sync"), path, errno);
  const int result = ::fsync(fd);
  // Saved before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename is still in place.
  if (result != 0 && error != EINVAL && error != EROFS) throw CFileException(N_("sync"), path, error);
}

// The process's umask takes bits away from this mode, so 0777 under umask 022 makes a folder of
// mode 0755.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool MakePrivateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

bool TryRemoveFolder(const std::string& path) noexcept { return ::rmdir(path.c_str()) == 0; }

// The list is emptied before the folder is opened, so after a failure it holds no earlier entries.
bool ListFolder(const std::string& path, std::vector<FolderEntryInfo>& entries) {
  entries.clear();
  DIR* dir = ::opendir(path.empty() ? "/" : path.c_str());
  if (!dir) return false;
  // This descriptor belongs to `dir` and is closed with it; it must not be closed on its own.
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntryInfo info;
    info.name = name;
    // The type readdir gives saves a status call per entry; some file
    // systems leave it unknown, and a link is looked at again itself.
    if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
      info.isFolder = e->d_type == DT_DIR;
    } else if (struct stat st {}; ::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      // When the status call fails, for instance because the entry has just gone, both flags stay
      // false and the name is still listed.
      info.isSymlink = S_ISLNK(st.st_mode);
      info.isFolder = S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(info));
  }
  ::closedir(dir);
  // readdir promises no order, so sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntryInfo& a, const FolderEntryInfo& b) { return a.name < b.name; });
  return true;
}

}  // namespace quarry
