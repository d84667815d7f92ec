#include "platform/desktop_export_folder.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/windows/win32.h"

namespace quarry {

namespace {

// The user's temporary folder, inside the profile and readable by the user alone.
std::string BaseFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, path);
  std::string folder = n > 0 && n <= MAX_PATH ? win32::Narrow(std::wstring_view(path, n)) : std::string(".");
  while (folder.size() > 3 && IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

CDesktopExportFolder::~CDesktopExportFolder() { Remove(); }

const std::string& CDesktopExportFolder::Path() {
  if (!m_path.empty()) return m_path;
  static std::mt19937_64 random{std::random_device{}()};
  const std::string base = BaseFolder();
  // CreateDirectoryW fails on a name that is taken: a fresh one is tried.
  for (int tries = 0; tries < 100 && m_path.empty(); ++tries) {
    const std::string folder = JoinPath(base, "quarry-" + std::to_string(random() % 1000000000));
    if (MakeFolder(folder)) m_path = folder;
  }
  return m_path;
}

void CDesktopExportFolder::Remove() noexcept {
  if (m_path.empty()) return;
  std::error_code error;
  // remove_all takes links away as links; it never follows one out of the folder.
  std::filesystem::remove_all(std::filesystem::path(win32::Widen(m_path)), error);
  m_path.clear();
}

}  // namespace quarry
