#include "platform/replacement_file.h"

#include <vector>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"
#include "platform/process.h"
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

}  // namespace

namespace {

constexpr unsigned kOpenAbandoned = CFile::modeRead | CFile::modeNoFollow | CFile::modeNonBlocking;

// The temporary files in `folder` whose programs have ended. Their creator
// holds the lock, and its number names a running program, for as long as
// it runs: the lock is tried once a file is open.
std::vector<std::string> AbandonedTemporaryNames(const std::string& folder) {
  std::vector<FolderEntryInfo> entries;
  std::vector<std::string> names;
  if (!ListFolder(folder.empty() ? "." : folder, entries)) return names;
  for (const FolderEntryInfo& entry : entries) {
    if (IsTemporaryName(entry.name) && ProcessHasEnded(TemporaryFileOwner(entry.name))) names.push_back(entry.name);
  }
  return names;
}

}  // namespace

void RemoveAbandonedTemporaryFiles(const std::string& folder) {
  for (const std::string& name : AbandonedTemporaryNames(folder)) {
    CFile file;
    const std::string path = InFolder(folder, name);
    if (file.Open(path, kOpenAbandoned) && file.TryLock()) TryRemoveFile(path);
  }
}

void RemoveAbandonedTemporaryFiles(const CFolderHandle& folder) {
  // Found by the folder's path, but opened and removed through its handle:
  // only files of this very folder go.
  for (const std::string& name : AbandonedTemporaryNames(folder.Path())) {
    CFile file;
    if (file.OpenIn(folder, name, kOpenAbandoned) && file.TryLock()) folder.Remove(name);
  }
}

CReplacementFile::CReplacementFile(const std::string& path) : m_target(ResolveSymbolicLinks(path)) {
  FileStatus status;
  // Only a regular file is replaced; anything else stays and makes the rename fail.
  m_occupied = GetFileStatus(m_target, status) || IsSymbolicLink(m_target);
  m_replaces = m_occupied && status.isRegular;
  m_mode = status.mode;
  m_owner = status.owner;
  m_group = status.group;
  m_linkCount = status.linkCount;
  m_folder = FolderOf(m_target);
  m_writePath = InFolder(m_folder, TemporaryNameFor(LastPathComponent(m_target)));
}

CReplacementFile::~CReplacementFile() { Discard(); }

bool CReplacementFile::TargetIsReadOnly() const { return m_replaces && IsReadOnly(m_target); }

bool CReplacementFile::Open() {
  RemoveAbandonedTemporaryFiles(m_folder);
  {
    CTemporaryFileCreation creation;
    m_created = m_file.Open(m_writePath, CFile::modeWrite | CFile::modeCreateNew, m_replaces ? 0600 : 0666);
    if (!m_created) return false;
    RegisterTemporaryFile(m_writePath);
  }
  m_file.TryLock();
  // The file is synced before it replaces the archive; writing it out as it
  // grows overlaps that wait with the copying.
  m_file.WriteBackEvery(kWriteBackStep);
  return true;
}

std::optional<CFileException> CReplacementFile::Commit() {
  m_file.Flush();
  if (m_replaces) {
    // The owner first: a change of owner clears the set-id bits that the mode then restores.
    KeepOwner();
    SetPermissions(m_writePath, m_mode);
  }
  m_file.Sync();
  if (m_replaces) {
    RenameFile(m_writePath, m_target);
  } else {
    RenameWithoutReplacing(m_writePath, m_target);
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

void CReplacementFile::KeepOwner() {
  FileStatus written;
  if (!m_file.GetStatus(written) || (written.owner == m_owner && written.group == m_group)) return;
  // Only root may give a file away; anyone may give it the old group if that
  // is one of theirs. Otherwise it stays the saver's, as any save by rename leaves it.
  if (!m_file.SetOwner(m_owner, m_group)) m_file.SetOwner(written.owner, m_group);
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
