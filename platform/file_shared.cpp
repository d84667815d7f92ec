// The parts of the file object that every system shares.
#include <algorithm>
#include <vector>

#include "platform/interaction/byte_progress.h"
#include "platform/disk_path.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/folder_handle.h"

namespace quarry {

namespace {
constexpr size_t kCopyPiece = 1 << 20;
}

CFile::~CFile() { Abort(); }

void CFile::Swap(CFile& other) noexcept {
  std::swap(m_fd, other.m_fd);
  std::swap(m_openError, other.m_openError);
  m_path.swap(other.m_path);
  std::swap(m_writeBackStep, other.m_writeBackStep);
  // An atomic cannot go through std::swap: this side's value is loaded, exchanged into the other,
  // and what comes back is stored here. The swap as a whole is not atomic.
  m_unsubmitted = other.m_unsubmitted.exchange(m_unsubmitted.load());
}

bool CFile::OpenIn(const CFolderHandle& folder, const std::string& name, unsigned flags, unsigned createMode) {
  return OpenRelative(folder.Descriptor(), name, JoinPath(folder.Path(), name), flags | modeNoFollow, createMode);
}

void CFile::Fail(const char* operation, int error) const { throw CFileException(operation, m_path, error); }

void CFile::Write(const void* buffer, size_t count) { WriteFrom(nullptr, buffer, count); }

void CFile::WriteAt(uint64_t position, const void* buffer, size_t count) { WriteFrom(&position, buffer, count); }

// Copies on from `done` bytes and returns the new total, not just what this call added. With `at`
// null the pieces go to the current position through Write; otherwise each goes to *at + done. A
// result below `count` means that the source ended early or the progress asked to stop.
uint64_t CFile::CopyInPieces(CFile& source, uint64_t position, uint64_t count, uint64_t done, const uint64_t* at,
                             CByteProgress* progress) {
  // Never larger than what is left: 10 bytes to go allocate 10 bytes, 3 MiB take three rounds of 1
  // MiB.
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(count - done, kCopyPiece)));
  while (done < count) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count - done, buffer.size()));
    const size_t got = source.ReadAt(position + done, buffer.data(), want);
    if (got == 0) break;
    if (at) {
      WriteAt(*at + done, buffer.data(), got);
    } else {
      Write(buffer.data(), got);
    }
    done += got;
    // Asked only after the piece is written and added to `done`, so a stopped copy still returns
    // exactly what it wrote.
    if (progress && !progress->Add(got)) break;
  }
  return done;
}

}  // namespace quarry
