#include "platform/windows/win32.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <iterator>
#include <vector>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/text/name_text.h"
#include "platform/temporary_files.h"

namespace quarry::win32 {

namespace {
constexpr int64_t kTicksPerSecond = 10000000;
// 1601-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name from an archive may be Windows-1252 rather than UTF-8: each part of
// a path is given the name it is shown by, not U+FFFD for each odd byte.
std::string NamesAsShown(std::string_view path) {
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    out += DecodeNameForDisplay(path.substr(start, end - start));
    if (end < path.size()) out += path[end];
    start = end + 1;
  }
  return out;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  if (!IsValidUtf8(utf8)) return Widen(NamesAsShown(utf8));
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring SystemPath(const std::string& path) {
  std::wstring wide = Widen(path.empty() ? std::string(".") : path);
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // The full path resolves "." and "..", the current folder and drive, and
  // doubled separators, none of which a \\?\ path may hold.
  std::vector<wchar_t> full(wide.size() + MAX_PATH + 1);
  DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n + 1);
    n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return wide;
  std::wstring absolute(full.data(), n);
  if (absolute.size() > 2 && IsSlash(absolute[0]) && IsSlash(absolute[1])) {
    // \\.\device paths stay as they are; \\server\share becomes \\?\UNC\server\share.
    if (absolute[2] == L'.' || absolute[2] == L'?') return absolute;
    return L"\\\\?\\UNC\\" + absolute.substr(2);
  }
  return L"\\\\?\\" + absolute;
}

std::string ProgramPath(std::wstring_view path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return "\\\\" + Narrow(path.substr(8));
  if (path.rfind(L"\\\\?\\", 0) == 0) return Narrow(path.substr(4));
  return Narrow(path);
}

int ErrnoFrom(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DELETE_PENDING: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CANNOT_MAKE: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return ENOSYS;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    default: return EIO;
  }
}

int64_t UnixSecondsFrom(const FILETIME& time, int64_t& nanoseconds) {
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) -
                        kUnixEpochTicks;
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  nanoseconds = rest * 100;
  return seconds;
}

FILETIME FileTimeFrom(int64_t unixSeconds) {
  const uint64_t ticks = static_cast<uint64_t>(unixSeconds * kTicksPerSecond + kUnixEpochTicks);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

namespace {
// Wine tells no volume for a handle whose file was renamed while open; the
// volume its path lies on is the same one.
DWORD VolumeSerialByPath(HANDLE handle) {
  const std::wstring path = SystemPath(PathOf(handle));
  std::vector<wchar_t> root(path.size() + 2);
  DWORD serial = 0;
  if (::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    ::GetVolumeInformationW(root.data(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
  }
  return serial;
}
}  // namespace

bool StatusOf(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info)) return false;
  const bool link = info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
  const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  status.size = folder ? 0 : (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  status.modifiedSeconds = UnixSecondsFrom(info.ftLastWriteTime, status.modifiedNanoseconds);
  // The volume and the file's index name one file as a device and an inode do.
  status.device = info.dwVolumeSerialNumber ? info.dwVolumeSerialNumber : VolumeSerialByPath(handle);
  status.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  const unsigned write = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0 : 0222;
  status.mode = (folder ? 0555 : 0444) | (folder ? 0222 : write);
  status.linkCount = info.nNumberOfLinks;
  status.isFolder = folder && !link;
  status.isRegular = !folder && !link;
  return true;
}

namespace {
// The name an old file steps aside under while its replacement moves in:
// a temporary name that no clean-up takes for one of its own.
constexpr const char* kAsideSuffix = "-replaced";
std::string AsideNameFor(const std::string& name) { return TemporaryNameFor(name) + kAsideSuffix; }

// True while a file of `path` is stepped aside for its replacement, by this
// program or another of ours: ".NAME.quarry-PID-RANDOM-replaced" is there.
bool ReplacementUnderWay(const std::string& path) {
  const std::string pattern = TemporaryNamePattern(LastPathComponent(path)) + kAsideSuffix;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(SystemPath(JoinPath(ParentPath(path), pattern)).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}
}  // namespace

HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags) {
  const std::wstring systemPath = SystemPath(path);
  // A replacement takes two moves there: wait that moment out (at most 2 s).
  for (int attempt = 0;; ++attempt) {
    const HANDLE handle = ::CreateFileW(systemPath.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    const DWORD error = ::GetLastError();
    if (handle != INVALID_HANDLE_VALUE || error != ERROR_FILE_NOT_FOUND || attempt == 200 ||
        !ReplacementUnderWay(path)) {
      ::SetLastError(error);
      return handle;
    }
    ::Sleep(10);
  }
}

HANDLE OpenForStatus(const std::string& path, bool follow) {
  // No access asked: the status is readable even where the contents are not.
  return OpenExisting(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT));
}

namespace {
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION one, other;
  if (!::GetFileInformationByHandle(a, &one) || !::GetFileInformationByHandle(b, &other)) return false;
  // Wine may tell no volume for a file renamed while open (see VolumeSerialByPath).
  const bool sameVolume = one.dwVolumeSerialNumber == 0 || one.dwVolumeSerialNumber == other.dwVolumeSerialNumber;
  return sameVolume && one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

// Wine gives no final path beyond MAX_PATH, only the path inside the
// volume. Of the drives, the one whose path opens this very file (volume
// and index) is taken; no other path is trusted.
std::string PathThroughDrive(HANDLE handle) {
  std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!::GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) return {};
  const std::wstring inVolume(info->FileName, info->FileNameLength / sizeof(wchar_t));
  if (inVolume.empty() || inVolume[0] != L'\\') return {};
  wchar_t drives[26 * 4 + 1];
  const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
  if (length == 0 || length >= std::size(drives)) return {};
  // A drive without a disk in it fails quietly instead of asking for one.
  DWORD oldMode = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  std::wstring found;
  for (const wchar_t* drive = drives; *drive && found.empty(); drive += std::wcslen(drive) + 1) {
    const std::wstring candidate = L"\\\\?\\" + std::wstring(drive, 2) + inVolume;
    const HANDLE other = ::CreateFileW(candidate.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (other == INVALID_HANDLE_VALUE) continue;
    if (SameFile(handle, other)) found = candidate;
    ::CloseHandle(other);
  }
  ::SetThreadErrorMode(oldMode, nullptr);
  return found.empty() ? std::string() : ProgramPath(found);
}
}  // namespace

std::string PathOf(HANDLE handle) {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
  // Too small a buffer gives the size needed.
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
  }
  if (n == 0 || n >= buffer.size()) {
    const DWORD error = ::GetLastError();
    std::string path = PathThroughDrive(handle);
    // When no path is found, the caller reports why the system gave none.
    if (path.empty()) ::SetLastError(error ? error : ERROR_PATH_NOT_FOUND);
    return path;
  }
  return ProgramPath(std::wstring_view(buffer.data(), n));
}

namespace {
// FILE_RENAME_INFO with the flags of FileRenameInfoEx (Windows 10 1709 on).
struct RenameInfoEx {
  DWORD flags;
  HANDLE root;
  DWORD nameBytes;
  wchar_t name[1];
};
constexpr DWORD kReplaceIfExists = 0x1;
constexpr DWORD kPosixSemantics = 0x2;
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The rename that replaces a file even while it is open, as on POSIX.
bool PosixRename(const std::wstring& from, const std::wstring& to) {
  const HANDLE handle = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::vector<char> buffer(sizeof(RenameInfoEx) + to.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
  info->flags = kReplaceIfExists | kPosixSemantics;
  info->root = nullptr;
  info->nameBytes = static_cast<DWORD>(to.size() * sizeof(wchar_t));
  std::copy(to.begin(), to.end(), info->name);
  const bool renamed = ::SetFileInformationByHandle(handle, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size()));
  if (renamed) ::FlushFileBuffers(handle);
  ::CloseHandle(handle);
  return renamed;
}
}  // namespace

bool RemovePlainFile(const std::string& path) {
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FileStatus status;
  const bool known = StatusOf(handle, status);
  // As POSIX refuses to follow a link it may not.
  if (known && !status.isRegular) ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool removed = known && status.isRegular &&
                       ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  ::SetLastError(removed ? ERROR_SUCCESS : error);
  return removed;
}

bool ReplaceByRename(const std::string& from, const std::string& to, DWORD& error) {
  const std::wstring source = SystemPath(from);
  const std::wstring target = SystemPath(to);
  if (PosixRename(source, target)) return true;
  if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  error = ::GetLastError();
  if (error != ERROR_ACCESS_DENIED) return false;
  // Only a file steps aside: a folder or link put there stays where it is.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return false;
  // Older systems (and Wine) replace no file that is open, even shared for
  // deletion: the old file steps aside under a name of its own, which no
  // clean-up removes, until the new one is in place; opens of the path in
  // that moment wait for it (OpenExisting).
  const std::wstring aside = SystemPath(JoinPath(ParentPath(to), AsideNameFor(LastPathComponent(to))));
  if (!::MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
  if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
    ::MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
  }
  ::DeleteFileW(aside.c_str());
  return true;
}

}  // namespace quarry::win32
