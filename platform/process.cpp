/*
 * Gives the POSIX forms of the process calls; the two handler functions use just unlink, write and
 * _exit, which are allowed inside a signal handler.
 */
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace quarry {

long CurrentProcessId() { return static_cast<long>(::getpid()); }

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void UseBinaryStandardStreams() {}

// Signal 0 only tests for existence. EPERM means the process exists, so it does not count as
// ended.
bool ProcessHasEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void CallOnInterrupt(void (*handler)(int signal)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Blocks all three signals while the handler runs, so none interrupts it.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void RemoveFromHandler(const char* path) noexcept { ::unlink(path); }

void ExitFromHandler(const char* message, size_t length, int status) noexcept {
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message, length);
  ::_exit(status);
}

}  // namespace quarry
