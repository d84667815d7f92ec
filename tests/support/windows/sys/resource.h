#pragma once
// The Windows build of the tests: there is no limit on open handles to lower.
#include <cerrno>
typedef unsigned long long rlim_t;
struct rlimit {
  rlim_t rlim_cur;
  rlim_t rlim_max;
};
#define RLIMIT_NOFILE 7
inline int getrlimit(int, struct rlimit* limit) {
  limit->rlim_cur = limit->rlim_max = 1u << 24;
  return 0;
}
inline int setrlimit(int, const struct rlimit*) {
  errno = ENOSYS;
  return -1;
}
