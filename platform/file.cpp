#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/interaction/byte_progress.h"
#include "platform/fault_injection.h"
#include "platform/file_error.h"
#include "platform/posix_status.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;

bool CFile::Open(const std::string& path, unsigned flags, unsigned createMode) {
  return OpenRelative(AT_FDCWD, path, path, flags, createMode);
}

bool CFile::OpenRelative(int folderFd, const std::string& name, const std::string& shownPath, unsigned flags,
                         unsigned createMode) {
  // An object can be opened again: the file it held is closed first, and a lock taken on it
  // through TryLock goes with it.
  Abort();
  m_path = shownPath;
  m_openError = InjectedError(FileOp::Open);
  if (m_openError) return false;
  int oflags = O_CLOEXEC;
  // modeRead is 0 and cannot be tested, so reading is what remains. modeReadWrite wins when both
  // write flags are given.
  if (flags & modeReadWrite) {
    oflags |= O_RDWR;
  } else if (flags & modeWrite) {
    oflags |= O_WRONLY;
  } else {
    oflags |= O_RDONLY;
  }
  if (flags & modeCreate) oflags |= O_CREAT | O_TRUNC;
  // With O_CREAT, O_EXCL also refuses a symbolic link, so a planted link cannot redirect the write.
  if (flags & modeCreateNew) oflags |= O_CREAT | O_EXCL;
  if (flags & modeNoFollow) oflags |= O_NOFOLLOW;
  if (flags & modeNonBlocking) oflags |= O_NONBLOCK;
  do {
    m_fd = ::openat(folderFd, name.c_str(), oflags, createMode);
  } while (m_fd < 0 && errno == EINTR);
  if (m_fd < 0) {
    m_openError = errno;
    return false;
  }
  // Only regular files are archives or contents; a folder opens on Linux but cannot be read.
  // A file this call created is neither.
  struct stat st {};
  if (!(flags & modeCreateNew) && ::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    m_openError = EISDIR;
    return false;
  }
  // Non-blocking was for the open alone; reads and writes wait as usual.
  if (flags & modeNonBlocking) ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

bool CFile::OpenUncached(const CFile& file) {
  Abort();
  m_path = file.m_path;
  m_openError = InjectedError(FileOp::Open);
  if (m_openError) return false;
#ifdef STATX_DIOALIGN
  // The file system tells whether it writes past the cache, and at what alignment.
  struct statx sx {};
  if (::statx(file.m_fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &sx) != 0 || !(sx.stx_mask & STATX_DIOALIGN) ||
      sx.stx_dio_offset_align == 0 || kUncachedAlignment % sx.stx_dio_offset_align != 0 ||
      sx.stx_dio_mem_align == 0 || kUncachedAlignment % sx.stx_dio_mem_align != 0) {
    m_openError = EINVAL;
    return false;
  }
  // The link in /proc names the open file itself, not whatever its path names by now.
  const std::string self = "/proc/self/fd/" + std::to_string(file.m_fd);
  m_fd = ::open(self.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC);
  if (m_fd < 0) {
    m_openError = errno;
    return false;
  }
  return true;
#else
  m_openError = EINVAL;
  return false;
#endif
}

bool CFile::GetStatus(FileStatus& status) const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

// flock ties the lock to this opening of the file, so a second CFile on the same file is refused
// even within one process. False also covers a closed file and other errors.
bool CFile::TryLock() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

bool CFile::SetOwner(uint32_t owner, uint32_t group) {
  // Writes the file's metadata, as a change of its mode does: counted as a write.
  if (int e = InjectedError(FileOp::Write)) Fail(N_("set the owner of"), e);
  if (::fchown(m_fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0) return true;
  if (errno == EPERM) return false;
  Fail(N_("set the owner of"), errno);
}

void CFile::SetModifiedTime(int64_t seconds) {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  if (::futimens(m_fd, times) != 0) Fail(N_("set the time of"), errno);
}

namespace {
// Reads until `count` bytes or the end of the file; `readSome` is one system call.
template <typename ReadSome>
size_t ReadFully(void* buffer, size_t count, ReadSome readSome, int& error) {
  // One call may return less than asked before the end of the file, so the loop stops early on 0
  // bytes or an error, not on a short read. Asked for 100, with 60 and then 0 coming back, it
  // returns 60.
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = readSome(out + done, count - done, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return done;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}
}  // namespace

size_t CFile::Read(void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Read)) Fail(N_("read"), e);
  int error = 0;
  const size_t done = ReadFully(
      buffer, count, [this](char* at, size_t n, size_t) { return ::read(m_fd, at, n); }, error);
  if (error) Fail(N_("read"), error);
  return done;
}

size_t CFile::ReadAt(uint64_t position, void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Read)) Fail(N_("read"), e);
  int error = 0;
  const size_t done = ReadFully(
      buffer, count,
      [this, position](char* at, size_t n, size_t done) {
        return ::pread(m_fd, at, n, static_cast<off_t>(position + done));
      },
      error);
  if (error) Fail(N_("read"), error);
  return done;
}

void CFile::Written(uint64_t count) {
  if (m_writeBackStep == 0) return;
  if (m_unsubmitted.fetch_add(count) + count < m_writeBackStep) return;
  m_unsubmitted = 0;
#ifdef __linux__
  // Only a hint: it starts the writing and never waits, and a failure here
  // shows again where it counts, in Sync.
  ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void CFile::WriteFrom(const uint64_t* position, const void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Write)) Fail(N_("write"), e);
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = position ? ::pwrite(m_fd, in + done, count - done, static_cast<off_t>(*position + done))
                               : ::write(m_fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(N_("write"), errno);
    }
    done += static_cast<size_t>(n);
  }
  Written(count);
}

uint64_t CFile::Seek(int64_t offset, SeekFrom from) {
  if (int e = InjectedError(FileOp::Seek)) Fail(N_("seek"), e);
  const int whence = from == SeekFrom::begin ? SEEK_SET : from == SeekFrom::current ? SEEK_CUR : SEEK_END;
  const off_t result = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (result < 0) Fail(N_("seek"), errno);
  return static_cast<uint64_t>(result);
}

uint64_t CFile::GetLength() {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) Fail(N_("read the status of"), errno);
  return static_cast<uint64_t>(st.st_size);
}

void CFile::SetLength(uint64_t length) {
  if (int e = InjectedError(FileOp::Write)) Fail(N_("truncate"), e);
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) Fail(N_("truncate"), errno);
}

void CFile::Flush() {
  // Writes go straight to the system; a flush is where buffered data would fail.
  if (int e = InjectedError(FileOp::Flush)) Fail(N_("flush"), e);
}

void CFile::Sync() {
  if (int e = InjectedError(FileOp::Sync)) Fail(N_("sync"), e);
  if (::fsync(m_fd) != 0) Fail(N_("sync"), errno);
}

void CFile::Close() {
  if (m_fd < 0) return;
  const int fd = m_fd;
  m_fd = -1;
  if (int e = InjectedError(FileOp::Close)) {
    ::close(fd);
    Fail(N_("close"), e);
  }
  if (::close(fd) != 0 && errno != EINTR) Fail(N_("close"), errno);
}

// Asks for no injected error and ignores the result of close, so it can run during clean-up
// without throwing, also when nothing is open.
void CFile::Abort() noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

uint64_t CFile::CopyFrom(CFile& source, uint64_t position, uint64_t count, const uint64_t* at,
                         CByteProgress* progress) {
  uint64_t done = 0;
#ifdef __linux__
  // The kernel copies without passing the bytes through this process.
  bool kernelCopy = true;
  while (kernelCopy && done < count) {
    if (int e = InjectedError(FileOp::Read)) source.Fail(N_("read"), e);
    if (int e = InjectedError(FileOp::Write)) Fail(N_("write"), e);
    auto offset = static_cast<off_t>(position + done);
    // Counted, the pieces are small enough for the progress to advance within a large file.
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count - done, progress ? CByteProgress::kStep : 1u << 30));
    off_t target = at ? static_cast<off_t>(*at + done) : 0;
    const ssize_t n = ::copy_file_range(source.m_fd, &offset, m_fd, at ? &target : nullptr, piece, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
        kernelCopy = false;
        break;
      }
      Fail(N_("write"), errno);
    }
    if (n == 0) return done;
    done += static_cast<uint64_t>(n);
    Written(static_cast<uint64_t>(n));
    if (progress && !progress->Add(static_cast<uint64_t>(n))) return done;
  }
#endif
  return CopyInPieces(source, position, count, done, at, progress);
}

}  // namespace quarry
