#pragma once
// Included ahead of every test source in the Windows build: the few POSIX
// calls the tests use to set up disk trees, on Win32 (posix_shim.cpp).
// Links need the right to make them; a fork or a FIFO is refused (ENOSYS).
#ifdef __cplusplus
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

int symlink(const char* target, const char* path);
int link(const char* existing, const char* path);
int mkfifo(const char* path, int mode);
pid_t fork();
char* mkdtemp(char* pattern);
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);

// The entries of a folder, as opendir and readdir give them (the C
// runtime's take no path past MAX_PATH): each name, and whether it is a
// folder rather than a link or a file. Empty when it cannot be read.
struct ShimFolderEntry {
  std::string name;
  bool isFolder;
};
std::vector<ShimFolderEntry> ShimListFolder(const std::string& path);
// An absolute path with the \\?\ prefix, made as the system makes a path
// (a trailing dot or space dropped), so that no length limit applies.
std::wstring ShimLongPath(const std::string& path);
// Removes a tree of any depth, read-only files too; links go, not what they lead to.
void ShimRemoveTree(const std::string& path);

// The folder of the running program.
std::string ExecutableFolder();

// Runs args[0] with the rest as its arguments, standard output and error
// into the two files; its exit status, or -1 when it could not be started.
int RunAndWait(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath);
#endif
