#include "platform/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"

namespace quarry {

namespace {

constexpr uint64_t kWriteBackStep = 8u << 20;

std::string FolderOf(const std::string& path) {
  const std::string folder = ParentPath(path);
  if (folder.empty() && !path.empty() && IsPathSeparator(path.front())) return path.substr(0, 1);
  return folder;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : JoinPath(folder == "/" ? "" : folder, name);
}

// Moves `from` to `to` only when nothing is at `to`: a file that appeared
// there since the save began is not ours to replace.
void RenameIntoEmptyPlace(const std::string& from, const std::string& to) {
  if (int e = fault::InjectedError(fault::FileOp::Rename)) throw CFileException("rename", from, e);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    throw CFileException("rename", from, errno);
  }
}

}  // namespace

namespace {
bool ProgramHasEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }
}  // namespace

void RemoveAbandonedTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    // Its creator holds the lock, and its number names a running program, for as long as it runs.
    CFile file;
    const std::string path = InFolder(folder, name);
    if (!ProgramHasEnded(TemporaryFileOwner(name))) continue;
    if (file.Open(path, CFile::modeRead | CFile::modeNoFollow | CFile::modeNonBlocking) && file.TryLock()) {
      TryRemoveFile(path);
    }
  }
  ::closedir(dir);
}

CReplacementFile::CReplacementFile(const std::string& path) : m_target(ResolveSymbolicLinks(path)) {
  FileStatus status;
  // Only a regular file is replaced; anything else stays and makes the rename fail.
  m_occupied = GetFileStatus(m_target, status) || IsSymbolicLink(m_target);
  m_replaces = m_occupied && status.isRegular;
  m_mode = status.mode;
  m_folder = FolderOf(m_target);
  m_writePath = InFolder(m_folder, TemporaryNameFor(LastPathComponent(m_target)));
}

CReplacementFile::~CReplacementFile() { Discard(); }

bool CReplacementFile::Open() {
  RemoveAbandonedTemporaryFiles(m_folder);
  m_created = m_file.Open(m_writePath, CFile::modeWrite | CFile::modeCreateNew, m_replaces ? 0600 : 0666);
  if (!m_created) return false;
  RegisterTemporaryFile(m_writePath);
  m_file.TryLock();
  // The file is synced before it replaces the archive; writing it out as it
  // grows overlaps that wait with the copying.
  m_file.WriteBackEvery(kWriteBackStep);
  return true;
}

std::optional<CFileException> CReplacementFile::Commit() {
  m_file.Flush();
  if (m_replaces) SetPermissions(m_writePath, m_mode);
  m_file.Sync();
  if (m_replaces) {
    RenameFile(m_writePath, m_target);
  } else {
    RenameIntoEmptyPlace(m_writePath, m_target);
  }
  m_committed = true;
  ForgetTemporaryFile(m_writePath);
  try {
    SyncFolder(m_folder);
  } catch (const CFileException& error) {
    return error;
  }
  return std::nullopt;
}

void CReplacementFile::Discard() noexcept {
  m_file.Abort();
  if (m_created && !m_committed) {
    TryRemoveFile(m_writePath);
    ForgetTemporaryFile(m_writePath);
  }
  m_created = false;
}

}  // namespace quarry
