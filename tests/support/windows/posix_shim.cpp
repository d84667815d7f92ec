/*
 * Carries out a handful of POSIX calls and folder helpers for the tests through the wide Win32
 * API. Paths come in as UTF-8 and pass through WidePath; listing and removing a tree go on through
 * ShimLongPath, then walk folders with WideEntries. The link calls turn a Win32 failure into errno
 * with Failed, while fork and mkfifo refuse outright. RunAndWait builds one command line out of
 * its arguments, since Windows starts a program from a single string.
 */
#include "posix_shim.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

std::wstring Wide(const char* text) {
  // The length -1 makes the count include the terminating null: "abc" gives 4, so the string gets
  // 3 characters. A failed conversion gives 0 and an empty string.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) ::MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  return out;
}

std::wstring WidePath(const char* path) {
  std::wstring out = Wide(path);
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

int Failed() {
  // Must run before another Win32 call replaces the last error. A missing file also comes out as
  // EACCES.
  errno = ::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
  return -1;
}

// One argument as the C runtime's parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them. One backslash before a quote becomes
    // three: two for itself and one to escape the quote. In C:\my dir the backslash stays single.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::string Narrow(const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

struct WideEntry {
  std::wstring name;
  DWORD attributes;
};

std::vector<WideEntry> WideEntries(const std::wstring& folder) {
  std::vector<WideEntry> entries;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  // A folder that cannot be read looks the same to callers as an empty one.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back({name, found.dwFileAttributes});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

bool IsRealFolder(DWORD attributes) {
  // Links to folders and junctions carry both attributes. Counting them as folders would send
  // RemoveWide into their targets.
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void RemoveWide(const std::wstring& path, DWORD attributes) {
  // Windows refuses to delete an entry while it is read-only.
  if (attributes & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (IsRealFolder(attributes)) {
    // Children go first, because RemoveDirectoryW takes an empty folder only. The list is complete
    // and its search handle closed before anything is deleted.
    for (const WideEntry& entry : WideEntries(path)) RemoveWide(path + L"\\" + entry.name, entry.attributes);
  }
  // A link to a folder is a folder entry of its own; removing it leaves its target.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    ::RemoveDirectoryW(path.c_str());
  } else {
    ::DeleteFileW(path.c_str());
  }
}

HANDLE Inheritable(const std::string& path) {
  // TRUE makes the handle inheritable, without which the child could not write to it. The caller
  // closes it.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(WidePath(path.c_str()).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring ShimLongPath(const std::string& path) {
  const std::wstring wide = WidePath(path.c_str());
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  // The first call counts the terminating null and the second does not: for C:\a they give 5 and
  // 4, so this trims the spare character.
  full.resize(::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr));
  return full.rfind(L"\\\\", 0) == 0 ? full : L"\\\\?\\" + full;
}

std::vector<ShimFolderEntry> ShimListFolder(const std::string& path) {
  std::vector<ShimFolderEntry> entries;
  for (const WideEntry& entry : WideEntries(ShimLongPath(path))) {
    entries.push_back({Narrow(entry.name), IsRealFolder(entry.attributes)});
  }
  return entries;
}

void ShimRemoveTree(const std::string& path) {
  const std::wstring root = ShimLongPath(path);
  // These are the attributes of a link itself, so a root that is a link is removed without being
  // entered. A missing path is left at that.
  const DWORD attributes = ::GetFileAttributesW(root.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) RemoveWide(root, attributes);
}

std::string ExecutableFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  folder.resize(folder.find_last_of(L'\\') == std::wstring::npos ? 0 : folder.find_last_of(L'\\'));
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), out.data(), size, nullptr, nullptr);
  return out;
}

int RunAndWait(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
  std::wstring line;
  // Quoted never returns an empty string, so the line is empty before the first argument only, and
  // each later one gets its space.
  for (const std::string& a : args) line += (line.empty() ? L"" : L" ") + Quoted(Wide(a.c_str()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = Inheritable(outPath);
  startup.hStdError = Inheritable(errPath);
  PROCESS_INFORMATION process{};
  // Under Wine a start now and then fails for no reason of the test's: a few tries, then the reason.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    // CreateProcessW may write to the command line, hence the mutable buffer. With no application
    // name given, the program is taken from the line's first argument.
    started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    if (!started) std::fprintf(stderr, "CreateProcessW failed (error %lu)\n", ::GetLastError());
  }
  ::CloseHandle(startup.hStdOutput);
  ::CloseHandle(startup.hStdError);
  if (!started) return -1;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  // Stays as the result if the exit code cannot be read.
  DWORD status = 127;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

int symlink(const char* target, const char* path) {
  // Relative targets are taken from the link's folder, as on POSIX.
  std::wstring resolved = WidePath(target);
  const bool relative = resolved.size() < 2 || (resolved[1] != L':' && resolved[0] != L'\\');
  std::wstring folder = WidePath(path);
  // Keeps the trailing backslash so that the target can be appended: link d/l to ../x is looked up
  // as d\..\x. A link path without a folder gives an empty prefix.
  folder = folder.substr(0, folder.find_last_of(L'\\') == std::wstring::npos ? 0 : folder.find_last_of(L'\\') + 1);
  const DWORD attributes = ::GetFileAttributesW(relative ? (folder + resolved).c_str() : resolved.c_str());
  // Windows fixes at creation whether a link leads to a folder, so the target is looked up first.
  // A target that does not exist yet gets a file link.
  const DWORD kind = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                         ? SYMBOLIC_LINK_FLAG_DIRECTORY
                         : 0;
  // The link stores the target as given, not the joined path used for the lookup, so a relative
  // link stays relative.
  if (::CreateSymbolicLinkW(WidePath(path).c_str(), resolved.c_str(), kind | 0x2 /* unprivileged */)) return 0;
  return Failed();
}

int link(const char* existing, const char* path) {
  // Win32 takes the new name first, the reverse of link.
  return ::CreateHardLinkW(WidePath(path).c_str(), WidePath(existing).c_str(), nullptr) ? 0 : Failed();
}

int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}

pid_t fork() {
  errno = ENOSYS;
  return -1;
}

char* mkdtemp(char* pattern) {
  const size_t length = std::strlen(pattern);
  if (length < 6) return nullptr;
  // Seeded once per process, so later calls carry on the sequence.
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Overwrites the last six characters in the caller's buffer, whatever they were.
    for (size_t i = length - 6; i < length; ++i) pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
    if (::CreateDirectoryW(WidePath(pattern).c_str(), nullptr)) return pattern;
    // Creating the folder is itself the test for a free name. Only a name already taken is worth
    // another try.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return ::_putenv_s(name, value) == 0 ? 0 : -1;
}

int unsetenv(const char* name) { return ::_putenv_s(name, "") == 0 ? 0 : -1; }

namespace quarry::test {
// Wine's ntdll alone exports its version.
bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // GetModuleHandleW adds no reference, so there is nothing to release.
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}
}  // namespace quarry::test
