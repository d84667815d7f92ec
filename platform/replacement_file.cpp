#include "platform/replacement_file.h"

#include <sys/stat.h>

#include "platform/disk_path.h"
#include "platform/file_system.h"

namespace quarry {

namespace {
constexpr uint64_t kWriteBackStep = 8u << 20;

std::string FolderOf(const std::string& path) {
  const std::string folder = ParentPath(path);
  if (folder.empty() && !path.empty() && IsPathSeparator(path.front())) return path.substr(0, 1);
  return folder;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

CReplacementFile::CReplacementFile(const std::string& path, const std::string& tempName)
    : m_target(ResolveSymbolicLinks(path)) {
  FileStatus status;
  // Only a regular file is replaced; anything else makes the exclusive create fail on it.
  m_replaces = GetFileStatus(m_target, status) && status.isRegular;
  m_mode = status.mode;
  if (m_replaces) {
    const std::string folder = FolderOf(m_target);
    m_writePath = folder.empty() ? tempName : JoinPath(folder == "/" ? "" : folder, tempName);
  } else {
    m_writePath = m_target;
  }
}

CReplacementFile::~CReplacementFile() { Discard(); }

bool CReplacementFile::Open() {
  if (m_replaces && EntryExists(m_writePath)) TryRemoveFile(m_writePath);
  m_created = m_file.Open(m_writePath, CFile::modeWrite | CFile::modeCreateNew);
  // The file is synced before it replaces the archive; writing it out as it
  // grows overlaps that wait with the copying.
  m_file.WriteBackEvery(kWriteBackStep);
  return m_created;
}

std::optional<CFileException> CReplacementFile::Commit() {
  m_file.Flush();
  if (m_replaces) SetPermissions(m_writePath, m_mode);
  m_file.Sync();
  m_file.Close();
  const std::string folder = FolderOf(m_target);
  if (!m_replaces) {
    // A new file counts as written only once its folder entry is durable too.
    SyncFolder(folder);
    m_committed = true;
    return std::nullopt;
  }
  RenameFile(m_writePath, m_target);
  m_committed = true;
  try {
    SyncFolder(folder);
  } catch (const CFileException& error) {
    return error;
  }
  return std::nullopt;
}

void CReplacementFile::Discard() noexcept {
  m_file.Abort();
  if (m_created && !m_committed) TryRemoveFile(m_writePath);
  m_created = false;
}

}  // namespace quarry
