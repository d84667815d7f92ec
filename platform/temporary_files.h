#pragma once
#include <string>

// Temporary files: names no other process can take, and their removal when
// the program is interrupted.
namespace quarry {

// SIGINT, SIGTERM and SIGHUP remove the registered files, print
// "PROGRAM: Interrupted." and end the program with 128 + the signal's number.
void InstallInterruptCleanup(const std::string& program);

// A temporary file to remove when interrupted; Forget once it is renamed or removed.
void RegisterTemporaryFile(const std::string& path);
void ForgetTemporaryFile(const std::string& path);

// Spans making a temporary file and registering it: an interruption in
// between, on any thread, ends the program only once the file is registered
// (when this goes), so that the file is removed too.
class CTemporaryFileCreation {
 public:
  CTemporaryFileCreation();
  ~CTemporaryFileCreation();
  CTemporaryFileCreation(const CTemporaryFileCreation&) = delete;
  CTemporaryFileCreation& operator=(const CTemporaryFileCreation&) = delete;
};

// A name for a temporary file beside `name` that no other process can take:
// ".NAME.quarry-PID-RANDOM", short enough for any file system.
std::string TemporaryNameFor(const std::string& name);
// The wildcard pattern of every name TemporaryNameFor gives for `name`, of
// any process: ".NAME.quarry-*".
std::string TemporaryNamePattern(const std::string& name);
// True for names that TemporaryNameFor gives.
bool IsTemporaryName(const std::string& name);
// The process number in such a name; 0 for another name.
long TemporaryFileOwner(const std::string& name);

}  // namespace quarry
