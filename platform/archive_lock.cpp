#include "platform/archive_lock.h"

#include <chrono>
#include <thread>

#include "platform/file_system.h"

namespace quarry {

namespace {

bool SameFile(const FileStatus& a, const FileStatus& b) { return a.device == b.device && a.inode == b.inode; }

}  // namespace

CArchiveLock::Result CArchiveLock::Acquire(const std::string& path, double seconds) {
  Release();
  const std::string target = ResolveSymbolicLinks(AbsolutePath(path));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    FileStatus atPath;
    if (!GetFileStatus(target, atPath) || !atPath.isRegular) return kLocked;
    if (!m_file.Open(target, CFile::modeRead | CFile::modeNonBlocking)) return kCannotOpen;
    if (m_file.TryLock()) {
      // A writer that held the lock may have renamed a new file over the
      // path meanwhile: the lock counts only on the file the path names now.
      FileStatus locked;
      if (m_file.GetStatus(locked) && GetFileStatus(target, atPath) && SameFile(locked, atPath)) {
        m_target = target;
        return kLocked;
      }
    }
    m_file.Abort();
    if (std::chrono::steady_clock::now() >= deadline) return kBusy;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool CArchiveLock::Holds(const std::string& path) const {
  return m_file.IsOpen() && m_target == ResolveSymbolicLinks(AbsolutePath(path));
}

void CArchiveLock::TakeOver(CFile& file, const std::string& path) {
  Release();
  m_file.Swap(file);
  m_target = ResolveSymbolicLinks(AbsolutePath(path));
}

void CArchiveLock::Release() noexcept {
  m_file.Abort();
  m_target.clear();
}

}  // namespace quarry
