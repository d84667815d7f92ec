#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

namespace quarry::test {

// The built editor run as a program of its own, ended when the object goes.
class EditorProcess {
 public:
  // Runs the editor on `archive` (none when empty) with `environment` added
  // to the test's, in the working folder `folder` when one is given, its
  // standard error in the file `errors` when one is given.
  EditorProcess(const std::vector<std::string>& environment, const std::string& archive,
                const std::string& folder = "", const std::string& errors = "");
  ~EditorProcess();
  EditorProcess(const EditorProcess&) = delete;
  EditorProcess& operator=(const EditorProcess&) = delete;

  // The exit status once the program ended within `seconds`, else -1.
  int WaitForExit(int seconds);
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
  bool m_exited = false;
};

}  // namespace quarry::test
