// The parts of the open folder that every system shares.
#include <cerrno>
#include <utility>

#include "platform/file.h"
#include "platform/folder_handle.h"
#include "platform/temporary_files.h"

namespace quarry {

CFolderHandle::~CFolderHandle() { Close(); }

CFolderHandle::CFolderHandle(CFolderHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

CFolderHandle& CFolderHandle::operator=(CFolderHandle&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
  }
  return *this;
}

bool CFolderHandle::CreateTemporary(const std::string& name, CFile& file, std::string& temporaryName) const {
  // Another name is tried only when the random one was taken.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string candidate = TemporaryNameFor(name);
    if (file.OpenIn(*this, candidate, CFile::modeWrite | CFile::modeCreateNew)) {
      // Held while it runs, so that a clean-up of abandoned files leaves it alone.
      file.TryLock();
      temporaryName = candidate;
      return true;
    }
    if (file.LastOpenError() != EEXIST) return false;
  }
  return false;
}

}  // namespace quarry
