/*
 * Spawns the built editor as a child process and polls for its end; a child not yet reaped by
 * WaitForExit is terminated and reaped by the destructor.
 */
#include "ui/editor_process.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quarry::test {

EditorProcess::EditorProcess(const std::vector<std::string>& environment, const std::string& archive,
                             const std::string& folder, const std::string& errors) {
  std::vector<std::string> env = environment;
  // The given entries go first because getenv takes the first match, so they win over inherited
  // ones.
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since growing it could move the strings.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = QUARRY_EXECUTABLE;
  std::string argument = archive;
  std::vector<char*> argv{program.data()};
  if (!argument.empty()) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // File actions run in the order added, so a relative path here is resolved inside folder.
  if (!errors.empty()) ::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
  ::posix_spawn_file_actions_destroy(&actions);
}

EditorProcess::~EditorProcess() {
  // A reaped pid may belong to another process, hence the m_exited check.
  if (m_pid > 0 && !m_exited) {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
}

int EditorProcess::WaitForExit(int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_exited = true;
      // A child ended by a signal has no exit status and gives 128.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

}  // namespace quarry::test
