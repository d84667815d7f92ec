// Import of disk files and disk folder trees as pending entries: file status
// only, the contents stay on disk until the next save.
#include <algorithm>
#include <limits>

#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/text_format.h"
#include "transfer/import_names.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

constexpr int32_t kFirstId = 10000000;

int32_t NextId(int32_t largest) {
  // The largest ID has no successor; such a folder starts again at the first.
  if (largest <= 0 || largest == std::numeric_limits<int32_t>::max()) return kFirstId;
  return largest + 1;
}

int32_t ArchiveTime(int64_t seconds) {
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A stored setting outside 0 to 2 means "ask".
bool IncludeSubFolders(const TransferSettings& settings, IUiServices& ui) {
  if (settings.AddSubFolders == 0) return true;
  if (settings.AddSubFolders == 2) return false;
  return ui.MessageBox(msg::kIncludeSubFolders, MB_YESNO) == IDYES;
}

bool StartInNewFolder(const TransferSettings& settings, IUiServices& ui) {
  if (settings.CreateRootFolder == 1) return true;
  if (settings.CreateRootFolder == 2) return false;
  return ui.MessageBox(msg::kStartInSelectedFolder, MB_YESNO) != IDYES;
}

// "data/" names the folder "data"; the file system's root stays "/".
void TrimTrailingSeparators(std::string& path) {
  while (path.size() > 1 && IsPathSeparator(path.back())) path.pop_back();
}

std::string ChildPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && IsPathSeparator(folder.back()) ? folder + name : JoinPath(folder, name);
}

}  // namespace

bool CQuarryDoc::AddFiles(const std::vector<std::string>& paths, int folder) {
  if (RecreateTopFolder() || folder < 0 || folder >= m_folderCount) folder = 0;

  int32_t largestId = 0;
  for (int i = 0; i < m_fileCount; ++i) {
    if (m_files[i].folder == folder) largestId = std::max(largestId, m_files[i].id);
  }

  bool completed = true;
  for (const std::string& path : paths) {
    m_ui.StepProgress(path);
    if (m_fileCount >= kMaxFiles) {
      m_ui.MessageBox(Format(msg::kFileLimit, path.c_str()), MB_OK | MB_ICONERROR);
      completed = false;
      break;
    }
    if (const std::string problem = ImportNameProblem(path); !problem.empty()) {
      m_ui.MessageBox(problem, MB_OK | MB_ICONWARNING);
      continue;
    }
    FileStatus status;
    if (!GetFileStatus(path, status) || !status.isRegular) {
      m_ui.MessageBox(Format(msg::kNotAFile, path.c_str()), MB_OK | MB_ICONWARNING);
      continue;
    }
    if (status.size > std::numeric_limits<uint32_t>::max()) {
      m_ui.MessageBox(Format(msg::kFileTooLarge, path.c_str()), MB_OK | MB_ICONWARNING);
      continue;
    }
    FileEntry& entry = m_files[m_fileCount];
    entry.folder = folder;
    entry.size = static_cast<uint32_t>(status.size);
    entry.time = ArchiveTime(status.modifiedSeconds);
    entry.id = NextId(largestId);
    entry.offset = 0;
    entry.name = path;
    entry.diskPath = path;
    entry.type = ImportTypeCode(path);
    largestId = entry.id;
    ++m_fileCount;
  }

  if (IFileListView* list = FileList()) list->ShowFolderFiles(m_folders[folder].treeItem);
  return completed;
}

bool CQuarryDoc::AddFolderTree(std::string path, int parent, bool includeSubFolders, bool topLevel) {
  if (topLevel && (RecreateTopFolder() || parent < 0 || parent >= m_folderCount)) parent = 0;
  TrimTrailingSeparators(path);

  std::vector<FolderEntryInfo> entries;
  if (!ListFolder(path, entries)) {
    m_ui.MessageBox(Format(msg::kCannotReadFolder, path.c_str()), MB_OK | MB_ICONWARNING);
    return true;
  }

  int start = parent;
  if (!topLevel || StartInNewFolder(m_settings, m_ui)) {
    start = InsertFolder(LastPathComponent(path), parent);
    if (start < 0) return false;
  }

  // Sub-folders go in as they are met; the folder's own files after all of them.
  std::vector<std::string> files;
  for (const FolderEntryInfo& entry : entries) {
    const std::string child = ChildPath(path, entry.name);
    if (entry.isFolder) {
      if (includeSubFolders && !AddFolderTree(child, start, true, false)) return false;
      continue;
    }
    // Links to folders are not followed, so a loop in the tree cannot recur.
    if (entry.isSymlink && IsFolder(child)) continue;
    files.push_back(child);
  }
  return AddFiles(files, start);
}

bool CQuarryDoc::InsertDiskFolder(const std::string& path, int target) {
  const bool include = IncludeSubFolders(m_settings, m_ui);
  ProgressScope progress(m_ui, "Inserting files");
  return AddFolderTree(path, target, include, true);
}

}  // namespace quarry
