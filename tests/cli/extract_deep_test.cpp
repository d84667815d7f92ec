// A deep archive comes out whole in little memory. Its output paths run far
// past PATH_MAX: extraction writes through folder handles, and so does this
// test when it reads the output and clears it away.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

#ifndef _WIN32
// The exit status of a quarry-cli run in a child held to `bytes` of address space.
int RunCliWithin(rlim_t bytes, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit limit{bytes, bytes};
    // The run's own child inherits the limit.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    ::_exit(RunCli(args).status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The text of `file` at the end of the chain of folders `names` below `root`; "" when missing.
std::string ReadAtDepth(const std::string& root, const std::vector<std::string>& names, const std::string& file) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (const std::string& name : names) {
    const int next = fd < 0 ? -1 : ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) ::close(fd);
    fd = next;
  }
  const int in = fd < 0 ? -1 : ::openat(fd, file.c_str(), O_RDONLY);
  std::string text;
  char buffer[256];
  for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  if (in >= 0) ::close(in);
  if (fd >= 0) ::close(fd);
  return text;
}

// Removes the chain from the bottom up, one folder handle at a time.
void RemoveChain(const std::string& root, const std::vector<std::string>& names, const std::string& file) {
  std::vector<int> fds{::open(root.c_str(), O_RDONLY | O_DIRECTORY)};
  for (const std::string& name : names) {
    const int next = ::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY);
    if (next < 0) break;
    fds.push_back(next);
  }
  ::unlinkat(fds.back(), file.c_str(), 0);
  for (size_t level = fds.size() - 1; level > 0; --level) {
    ::close(fds[level]);
    ::unlinkat(fds[level - 1], names[level - 1].c_str(), AT_REMOVEDIR);
  }
  ::close(fds.front());
}
#endif

using ExtractDeep = CliTest;

TEST_F(ExtractDeep, FourThousandLevelsOfLongNamesComeOutWithinAQuarterOfAGigabyte) {
  QUARRY_SKIP_ON_WINDOWS("fork");
#ifndef _WIN32
  constexpr int kDepth = 4000;
  std::vector<std::string> names;
  TestFolder root;
  root.files.push_back({"top", "TXT", "at the top", 0, 1});
  TestFolder* at = &root;
  for (int depth = 1; depth <= kDepth; ++depth) {
    std::string name = std::to_string(depth);
    name.resize(255, 'n');
    names.push_back(name);
    at->folders.push_back({name, 0, {}, {}});
    at = &at->folders.back();
  }
  at->files.push_back({"deepest", "TXT", "at the bottom", 0, 2});
  const std::string archive = Archive(BuildRez(root));
  const std::string out = dir / "out";

  EXPECT_EQ(RunCliWithin(rlim_t{256} << 20, {"extract", archive, out}), 0);
  EXPECT_EQ(ReadAtDepth(out, {}, "top.TXT"), "at the top");
  EXPECT_EQ(ReadAtDepth(out, names, "deepest.TXT"), "at the bottom");
  RemoveChain(out, names, "deepest.TXT");
#endif
}

}  // namespace
}  // namespace quarry::test
