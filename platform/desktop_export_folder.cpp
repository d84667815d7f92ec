#include "platform/desktop_export_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/disk_path.h"
#include "platform/file_system.h"

namespace quarry {

namespace {

// The user's own runtime folder when the session has one: it is private
// and goes at log-out, so nothing lingers after a crash.
std::string BaseFolder() {
  const char* runtime = ::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsFolder(runtime)) return runtime;
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : temporary.string();
}

}  // namespace

CDesktopExportFolder::~CDesktopExportFolder() { Remove(); }

const std::string& CDesktopExportFolder::Path() {
  if (!m_path.empty()) return m_path;
  std::string pattern = JoinPath(BaseFolder(), "quarry-XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes it with mode 0700 under a name no one else has.
  if (::mkdtemp(name.data())) m_path = name.data();
  return m_path;
}

void CDesktopExportFolder::Remove() noexcept {
  if (m_path.empty()) return;
  std::error_code error;
  // remove_all takes links away as links; it never follows one out of the folder.
  std::filesystem::remove_all(m_path, error);
  m_path.clear();
}

}  // namespace quarry
