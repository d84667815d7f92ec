#include "platform/desktop_export_folder.h"

#include "platform/disk_path.h"
#include "platform/file_system.h"

namespace quarry {

// One sub-folder a hand-over, so that copies of entries with one name never meet.
std::string CDesktopExportFolder::NewSubFolder() {
  const std::string& base = Path();
  if (base.empty()) return std::string();
  for (int tries = 0; tries < 100; ++tries) {
    const std::string folder = JoinPath(base, std::to_string(++m_subFolders));
    if (MakePrivateFolder(folder)) return folder;
  }
  return std::string();
}

}  // namespace quarry
