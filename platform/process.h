#pragma once
#include <cstddef>
#include <string>
#include <vector>

// This program's process and others: numbers, whether one has ended, and
// what runs when this one is interrupted.
namespace quarry {

long CurrentProcessId();

// The program's arguments in UTF-8, as Windows hands them over in UTF-16.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Standard output and error take the bytes as they are: Windows adds no
// "\r" before each "\n", so that output is the same on every system.
void UseBinaryStandardStreams();
// True when no running process has the number `pid` any more.
bool ProcessHasEnded(long pid);

// Runs `handler` with the signal's number when the program is interrupted:
// SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break (as SIGINT) and
// the console's closing (as SIGHUP) on Windows. The handler ends the
// program; on POSIX it runs as a signal handler, so it uses only the two
// calls below and memory it does not allocate.
void CallOnInterrupt(void (*handler)(int signal));
// Removes a file from inside the handler.
void RemoveFromHandler(const char* path) noexcept;
// Writes `message` to standard error and ends the program with `status`.
[[noreturn]] void ExitFromHandler(const char* message, size_t length, int status) noexcept;

}  // namespace quarry
