#pragma once
#include <string>

namespace quarry {

// The private folder for copies handed to the desktop (a drag, the
// clipboard, a file opened with another program): made on first use under
// $XDG_RUNTIME_DIR, else the system's temporary folder, readable by this
// user alone, and removed with everything in it when the object goes.
class CDesktopExportFolder {
 public:
  CDesktopExportFolder() = default;
  ~CDesktopExportFolder();
  CDesktopExportFolder(const CDesktopExportFolder&) = delete;
  CDesktopExportFolder& operator=(const CDesktopExportFolder&) = delete;

  // The folder's path, made when needed; empty when it could not be made.
  const std::string& Path();
  // A new empty folder inside it for one hand-over, so that copies of two
  // entries of one name never meet; empty when none could be made.
  std::string NewSubFolder();
  // Removes the folder and everything in it; the next use makes a new one.
  void Remove() noexcept;

 private:
  std::string m_path;
  unsigned m_subFolders = 0;
};

}  // namespace quarry
