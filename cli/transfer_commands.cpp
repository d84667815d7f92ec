// The commands that move content between disk and archive: create, add,
// extract, and repack, which copies an archive through the store.
#include <filesystem>
#include <map>

#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/file_system.h"

namespace quarry::cli {

namespace {

// A disk path as the import wants it: absolute, and without the trailing
// separator or "." that would leave the inserted folder without its name.
std::string InsertablePath(const std::string& path) {
  std::error_code error;
  std::string normal = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) normal = path;
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Every disk path must exist before anything is inserted.
bool GatherDiskPaths(const Invocation& inv, std::vector<std::string>& paths) {
  for (const std::string& path : inv.paths) {
    FileStatus status;
    if (!GetFileStatus(path, status)) {
      PrintError(path + ": no such file or folder");
      return false;
    }
    paths.push_back(InsertablePath(path));
  }
  return true;
}

// Inserts as Insert does: a disk file by the file branch, a disk folder by
// the folder branch. Stops where an archive limit stopped the import.
void InsertDiskPaths(CQuarryDoc& doc, const std::vector<std::string>& paths, int target) {
  for (const std::string& path : paths) {
    const bool going = IsFolder(path) ? doc.InsertDiskFolder(path, target) : doc.AddFiles({path}, target);
    if (!going) return;
  }
}

}  // namespace

int RunCreate(const Invocation& inv) {
  std::vector<std::string> paths;
  if (!GatherDiskPaths(inv, paths)) return kExitNothingDone;
  CCommandSession session(SettingsFor(inv));
  session.New();
  InsertDiskPaths(session.Doc(), paths, 0);
  if (!session.MarkAndSave(inv.archive)) return kExitNothingDone;
  return session.Status();
}

int RunAdd(const Invocation& inv) {
  std::vector<std::string> paths;
  if (!GatherDiskPaths(inv, paths)) return kExitNothingDone;
  CCommandSession session(SettingsFor(inv));
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  doc.RecreateTopFolder();
  const int target = ResolveFolderPath(doc, inv.folder);
  if (target < 0) {
    PrintError(inv.folder + ": no such folder in the archive");
    return kExitNothingDone;
  }
  InsertDiskPaths(doc, paths, target);
  if (!session.MarkAndSave()) return kExitNothingDone;
  return session.Status();
}

int RunExtract(const Invocation& inv) {
  CCommandSession session(SettingsFor(inv));
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();

  std::vector<ArchiveTarget> targets;
  if (!ResolveArchivePaths(doc, inv.paths, targets)) return kExitNothingDone;
  if (inv.paths.empty()) {
    if (doc.m_folderCount == 0) return kExitDone;
    targets.push_back({true, 0});
  }
  std::error_code error;
  std::filesystem::create_directories(inv.destination, error);
  if (!IsFolder(inv.destination)) {
    PrintError(inv.destination + ": cannot make the destination folder");
    return kExitNothingDone;
  }

  // Files are extracted as a selection of their folder, all files named in
  // one folder together, at the place of the first of them.
  std::map<int, std::vector<int>> selections;
  for (const ArchiveTarget& t : targets) {
    if (!t.isFolder) selections[doc.m_files[t.index].folder].push_back(t.index);
  }
  for (const ArchiveTarget& t : targets) {
    if (t.isFolder) {
      doc.ExtractFolderItem(doc.m_folders[t.index].treeItem);
      continue;
    }
    auto selection = selections.find(doc.m_files[t.index].folder);
    if (selection == selections.end()) continue;
    doc.ExtractFiles(selection->second);
    selections.erase(selection);
  }
  return session.Status();
}

int RunRepack(const Invocation& inv) {
  CCommandSession session;
  if (!session.Open(inv.archive)) return kExitNothingDone;
  if (!session.MarkAndSave(inv.output)) return kExitNothingDone;
  return session.Status();
}

}  // namespace quarry::cli
