#pragma once
#include <string>
#include <vector>

#include "platform/desktop_export_folder.h"

namespace quarry {

class CMainFrame;
struct FrameServices;

// Whether a disk file is named as an archive is: "*.rez" in any letter case.
bool IsArchiveFileName(const std::string& path);

// Entries of the archive taken along by a drag or the clipboard: files and
// folders with their trees, with the paths of their copies for the desktop.
struct DraggedEntries {
  std::vector<int> files;
  std::vector<int> folders;
  std::vector<std::string> paths;
  bool IsEmpty() const { return files.empty() && folders.empty(); }
};

// What drags, drops and the clipboard do to the archive: copies of entries
// for the desktop, disk files and folders taken in as Insert takes them,
// and entries moved or copied from one folder to another.
class CEntryTransfers {
 public:
  CEntryTransfers(CMainFrame& frame, const FrameServices& services);

  // The private folder of copies handed to the desktop.
  CDesktopExportFolder& ExportFolder() { return m_exports; }

  // Copies of the entries in a new folder of their own; false after the
  // problems were shown, when none could be made.
  bool Export(DraggedEntries& entries);

  // Disk files and folders dropped or pasted: into `folder`, with the
  // questions and settings of Insert. Archives dropped on a window that
  // has none open are opened instead, when `mayOpen`.
  void TakeDiskPaths(const std::vector<std::string>& paths, int folder, bool mayOpen);

  // The entries, or copies of them, into another folder, as one step.
  void MoveEntries(const DraggedEntries& entries, int folder);
  void CopyEntries(const DraggedEntries& entries, int folder);
  // Whether the entries may go into `folder`: some not from there already,
  // and no folder into its own tree.
  bool CanReceive(const DraggedEntries& entries, int folder) const;

  // No archive is open and nothing was made in the new one.
  bool NothingOpen() const;

 private:
  // Whether one of the folders would go into its own tree.
  bool IntoOwnTree(const DraggedEntries& entries, int folder) const;
  // Shows the folder that received something.
  void ShowFolder(int folder);

  CMainFrame& m_frame;
  const FrameServices& m_services;
  CDesktopExportFolder m_exports;
};

}  // namespace quarry
