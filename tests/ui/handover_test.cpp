// A second start with a file name hands the file to the running editor.
// Runs the built program itself, twice, on the test's display.
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

// Runs two processes of the built program on the same temporary folders and checks that the second
// passes its file on and exits with 0. Editor owns one child process, from the spawn in its
// constructor to the reaping. The test cannot look into a child, so it watches the profile file
// for the archive's path. The first path must appear there before the second start, or the two
// would race.
extern char** environ;

namespace quarry::test {
namespace {

class Editor {
 public:
  Editor(const std::vector<std::string>& environment, const std::string& archive) {
    // The test's entries come before the inherited ones because getenv finds the first match, so
    // the temporary HOME wins.
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, since growing it could move the strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = QUARRY_EXECUTABLE;
    std::string argument = archive;
    char* argv[] = {program.data(), argument.data(), nullptr};
    if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) m_pid = -1;
  }
  ~Editor() {
    // A reaped process ID may be given to another process, so it must not be signalled.
    if (m_pid > 0 && !m_exited) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  // The exit status once the program ended within `seconds`, else -1.
  int WaitForExit(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exited = true;
        // An end by signal gives 128, which cannot pass for exit status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
  bool m_exited = false;
};

// Waits for the editor to list `path` among its recent files.
bool WaitForRecentFile(const std::string& profile, const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (ReadFileText(profile).find(path) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(HandOverTest, SecondStartOpensItsFileInTheRunningEditor) {
  TempDir home;
  ::mkdir((home / "run").c_str(), 0700);
  // Both starts share these folders, and the user's own profile stays untouched.
  const std::vector<std::string> environment{"XDG_CONFIG_HOME=" + (home / "config"),
                                             "XDG_DATA_HOME=" + (home / "data"), "XDG_RUNTIME_DIR=" + (home / "run"),
                                             "HOME=" + home.path()};
  const std::string first = home / "first.rez";
  const std::string second = home / "second.rez";
  WriteFileBytes(first, BuildRez(TestFolder{}));
  WriteFileBytes(second, BuildRez(TestFolder{}));
  const std::string profile = home / "config/Velmora/Quarry.conf";

  // Declared after home, so the process is ended before home is destroyed.
  Editor running(environment, first);
  ASSERT_TRUE(running.Started());
  ASSERT_TRUE(WaitForRecentFile(profile, first, 30));

  Editor handing(environment, second);
  ASSERT_TRUE(handing.Started());
  EXPECT_EQ(handing.WaitForExit(30), 0);
  EXPECT_TRUE(WaitForRecentFile(profile, second, 30));
  EXPECT_EQ(running.WaitForExit(0), -1);
}

}  // namespace
}  // namespace quarry::test
