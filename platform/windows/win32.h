#pragma once
// Inside the Windows platform layer: text, paths, handles and errors as the
// Win32 calls want them.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quarry {

struct FileStatus;

namespace win32 {

// The program's text is UTF-8; the system's is UTF-16. A path that is not
// UTF-8 holds archive names, widened as they are shown (Windows-1252).
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The path as the file calls take it: absolute, "/" turned into "\", and
// with the \\?\ prefix (\\?\UNC\ for a share) so that no length limit applies.
std::wstring SystemPath(const std::string& path);
// A path from the system (\\?\ taken off) as the program shows it.
std::string ProgramPath(std::wstring_view path);

// The errno value closest to a Win32 error, so that messages and the
// callers' checks stay the ones the POSIX layer gives.
int ErrnoFrom(DWORD error);
inline int LastErrno() { return ErrnoFrom(::GetLastError()); }

// Handles live in the int the portable classes keep for a descriptor: the
// system only ever gives handles whose value fits in 32 bits.
inline HANDLE ToHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }
inline int FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

// Every open shares reading, writing and deleting: the save renames a new
// archive over one that is still open for reading.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The status of an open handle; `isLink` is true for a reparse point opened as itself.
bool StatusOf(HANDLE handle, FileStatus& status);
// CreateFileW of a file that must exist; while one of ours is being replaced
// by the two moves of ReplaceByRename, it waits for the new file.
HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags);
// Opens a path for its status only; `follow` false opens a link itself.
HANDLE OpenForStatus(const std::string& path, bool follow);
// The path the system has for an open file or folder now.
std::string PathOf(HANDLE handle);

// Removes the plain file at `path`, never a link or folder put there: the
// file checked is the one removed. False with the system's error.
bool RemovePlainFile(const std::string& path);

// Moves `from` over `to` in one step, also while the program itself still
// holds `to` open; false with the system's error, `to` as it was.
bool ReplaceByRename(const std::string& from, const std::string& to, DWORD& error);

int64_t UnixSecondsFrom(const FILETIME& time, int64_t& nanoseconds);
FILETIME FileTimeFrom(int64_t unixSeconds);

}  // namespace win32
}  // namespace quarry
