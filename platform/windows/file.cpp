#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/disk_path.h"
#include "platform/fault_injection.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/windows/win32.h"

namespace quarry {

using fault::FileOp;
using fault::InjectedError;
using win32::FromHandle;
using win32::LastErrno;
using win32::ToHandle;

namespace {
// One byte far past any contents: locking it keeps other writers out without
// stopping anyone reading, as Windows locks are not advisory.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;
constexpr DWORD kLockOffsetLow = 0xfffffffe;
// One call reads or writes at most this much.
constexpr size_t kMaxPiece = 1u << 30;
}  // namespace

bool CFile::Open(const std::string& path, unsigned flags, unsigned createMode) {
  return OpenRelative(-1, path, path, flags, createMode);
}

bool CFile::OpenRelative(int folderFd, const std::string& name, const std::string& shownPath, unsigned flags,
                         unsigned createMode) {
  Abort();
  m_path = shownPath;
  m_openError = InjectedError(FileOp::Open);
  if (m_openError) return false;
  std::string path = name;
  if (folderFd >= 0) {
    // The folder is held open without sharing deletion, so the path the
    // system has for it now stays its path while the name is opened.
    const std::string folder = win32::PathOf(ToHandle(folderFd));
    if (folder.empty()) {
      m_openError = LastErrno();
      return false;
    }
    path = JoinPath(folder, name);
  }
  DWORD access = GENERIC_READ;
  if (flags & modeReadWrite) {
    access = GENERIC_READ | GENERIC_WRITE;
  } else if (flags & modeWrite) {
    access = GENERIC_WRITE;
  }
  DWORD disposition = OPEN_EXISTING;
  if (flags & modeCreate) disposition = CREATE_ALWAYS;
  // CREATE_NEW fails on anything at the path, a link too.
  if (flags & modeCreateNew) disposition = CREATE_NEW;
  DWORD attributes = (createMode & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  if (flags & modeNoFollow) attributes |= FILE_FLAG_OPEN_REPARSE_POINT;
  const std::wstring systemPath = win32::SystemPath(path);
  HANDLE handle = disposition == OPEN_EXISTING
                      ? win32::OpenExisting(path, access, attributes)
                      : ::CreateFileW(systemPath.c_str(), access, win32::kShareAll, nullptr, disposition, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const DWORD found = ::GetFileAttributesW(systemPath.c_str());
    // A folder cannot be opened as a file; say so as the POSIX layer does.
    const bool folder = found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY);
    m_openError = error == ERROR_ACCESS_DENIED && folder ? EISDIR : win32::ErrnoFrom(error);
    return false;
  }
  FileStatus status;
  // Unknown counts as a link: nothing opened without following links is ever one.
  if ((flags & modeNoFollow) && !(win32::StatusOf(handle, status) && (status.isRegular || status.isFolder))) {
    ::CloseHandle(handle);
    m_openError = ELOOP;
    return false;
  }
  m_fd = FromHandle(handle);
  return true;
}

// The copies that would use it go through the cache here.
bool CFile::OpenUncached(const CFile& file) {
  Abort();
  m_path = file.m_path;
  m_openError = EINVAL;
  return false;
}

bool CFile::GetStatus(FileStatus& status) const { return m_fd >= 0 && win32::StatusOf(ToHandle(m_fd), status); }

bool CFile::TryLock() {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  return m_fd >= 0 &&
         ::LockFileEx(ToHandle(m_fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

bool CFile::SetOwner(uint32_t, uint32_t) { return true; }

void CFile::SetModifiedTime(int64_t seconds) {
  const FILETIME time = win32::FileTimeFrom(seconds);
  if (!::SetFileTime(ToHandle(m_fd), nullptr, &time, &time)) Fail(N_("set the time of"), LastErrno());
}

namespace {
// Reads until `count` bytes or the end of the file; at `position` when one is given.
size_t ReadFully(HANDLE handle, void* buffer, size_t count, const uint64_t* position, int& error) {
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(count - done, kMaxPiece));
    OVERLAPPED at{};
    if (position) {
      const uint64_t offset = *position + done;
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    }
    if (!::ReadFile(handle, out + done, want, &got, position ? &at : nullptr)) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_HANDLE_EOF || e == ERROR_BROKEN_PIPE) break;
      error = win32::ErrnoFrom(e);
      return done;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool MoveTo(HANDLE handle, int64_t offset, DWORD method, uint64_t* result) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER now;
  if (!::SetFilePointerEx(handle, distance, &now, method)) return false;
  if (result) *result = static_cast<uint64_t>(now.QuadPart);
  return true;
}
}  // namespace

size_t CFile::Read(void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Read)) Fail(N_("read"), e);
  int error = 0;
  const size_t done = ReadFully(ToHandle(m_fd), buffer, count, nullptr, error);
  if (error) Fail(N_("read"), error);
  return done;
}

size_t CFile::ReadAt(uint64_t position, void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Read)) Fail(N_("read"), e);
  // A positioned read on Windows moves the file position too; it is put back.
  uint64_t before = 0;
  const bool known = MoveTo(ToHandle(m_fd), 0, FILE_CURRENT, &before);
  int error = 0;
  const size_t done = ReadFully(ToHandle(m_fd), buffer, count, &position, error);
  if (known) MoveTo(ToHandle(m_fd), static_cast<int64_t>(before), FILE_BEGIN, nullptr);
  if (error) Fail(N_("read"), error);
  return done;
}

void CFile::Written(uint64_t) {
  // Windows has no hint to start writing back; Sync does it all.
}

void CFile::WriteFrom(const uint64_t* position, const void* buffer, size_t count) {
  if (int e = InjectedError(FileOp::Write)) Fail(N_("write"), e);
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min(count - done, kMaxPiece));
    OVERLAPPED at{};
    if (position) {
      const uint64_t offset = *position + done;
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    }
    if (!::WriteFile(ToHandle(m_fd), in + done, want, &put, position ? &at : nullptr)) Fail(N_("write"), LastErrno());
    if (put == 0) Fail(N_("write"), ENOSPC);
    done += put;
  }
  Written(count);
}

uint64_t CFile::Seek(int64_t offset, SeekFrom from) {
  if (int e = InjectedError(FileOp::Seek)) Fail(N_("seek"), e);
  const DWORD method = from == SeekFrom::begin ? FILE_BEGIN : from == SeekFrom::current ? FILE_CURRENT : FILE_END;
  uint64_t result = 0;
  if (!MoveTo(ToHandle(m_fd), offset, method, &result)) Fail(N_("seek"), LastErrno());
  return result;
}

uint64_t CFile::GetLength() {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(ToHandle(m_fd), &size)) Fail(N_("read the status of"), LastErrno());
  return static_cast<uint64_t>(size.QuadPart);
}

void CFile::SetLength(uint64_t length) {
  if (int e = InjectedError(FileOp::Write)) Fail(N_("truncate"), e);
  // The end of the file is set at the file position, which stays where it was.
  uint64_t before = 0;
  if (!MoveTo(ToHandle(m_fd), 0, FILE_CURRENT, &before) ||
      !MoveTo(ToHandle(m_fd), static_cast<int64_t>(length), FILE_BEGIN, nullptr) ||
      !::SetEndOfFile(ToHandle(m_fd))) {
    Fail(N_("truncate"), LastErrno());
  }
  if (!MoveTo(ToHandle(m_fd), static_cast<int64_t>(before), FILE_BEGIN, nullptr)) Fail(N_("truncate"), LastErrno());
}

void CFile::Flush() {
  // Writes go straight to the system; a flush is where buffered data would fail.
  if (int e = InjectedError(FileOp::Flush)) Fail(N_("flush"), e);
}

void CFile::Sync() {
  if (int e = InjectedError(FileOp::Sync)) Fail(N_("sync"), e);
  if (!::FlushFileBuffers(ToHandle(m_fd))) Fail(N_("sync"), LastErrno());
}

void CFile::Close() {
  if (m_fd < 0) return;
  const HANDLE handle = ToHandle(m_fd);
  m_fd = -1;
  if (int e = InjectedError(FileOp::Close)) {
    ::CloseHandle(handle);
    Fail(N_("close"), e);
  }
  if (!::CloseHandle(handle)) Fail(N_("close"), LastErrno());
}

void CFile::Abort() noexcept {
  if (m_fd >= 0) ::CloseHandle(ToHandle(m_fd));
  m_fd = -1;
}

uint64_t CFile::CopyFrom(CFile& source, uint64_t position, uint64_t count, const uint64_t* at,
                         CByteProgress* progress) {
  return CopyInPieces(source, position, count, 0, at, progress);
}

}  // namespace quarry
