/*
 * Wraps the process-level parts of Win32 for the rest of the program: arguments as UTF-8,
 * untranslated output streams, a check whether a process has ended, and interruption.
 * CallOnInterrupt keeps one handler in a global, and OnConsoleEvent later calls it with a
 * POSIX-style signal number.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <csignal>
#include <cstdio>

#include "platform/windows/win32.h"

namespace quarry {

namespace {
void (*g_handler)(int) = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (!g_handler) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: g_handler(SIGINT); return TRUE;
    // After these three events Windows ends the process once this function returns, even with
    // TRUE, so the handler must finish its work before it returns.
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: g_handler(1); return TRUE;  // as SIGHUP
    default: return FALSE;
  }
}
}  // namespace

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  // The command line is parsed again as UTF-16 because argv may already have lost characters
  // outside the ANSI code page; argv is only the fallback.
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Narrow(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool ProcessHasEnded(long pid) {
  if (pid <= 0) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // OpenProcess gives this error for an id that no process has. Another failure, such as denied
  // access, may mean a live process, so it counts as not ended.
  if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  // A timeout of 0 makes this a poll: the handle is signalled only once the process has ended.
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

void CallOnInterrupt(void (*handler)(int signal)) {
  g_handler = handler;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RemoveFromHandler(const char* path) noexcept { ::DeleteFileW(win32::SystemPath(path).c_str()); }

void ExitFromHandler(const char* message, size_t length, int status) noexcept {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), message, static_cast<DWORD>(length), &written, nullptr);
  ::ExitProcess(static_cast<UINT>(status));
}

}  // namespace quarry
