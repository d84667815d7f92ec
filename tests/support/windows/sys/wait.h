#pragma once
// The Windows build of the tests: no child processes are waited for this way.
#include <sys/types.h>
#define WIFEXITED(status) 1
#define WEXITSTATUS(status) (status)
#define WTERMSIG(status) 0
inline int waitpid(int, int*, int) { return -1; }
