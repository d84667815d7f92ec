// The commands that change the directory alone: mkdir, rm, rename.
#include <algorithm>

#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/name_text.h"

namespace quarry::cli {

namespace {

constexpr size_t kMaxNameBytes = 255;

// A name given on the command line becomes one archive name. A "/" would make
// it unreachable by archive paths, so it is refused with the others that the
// format or the paths cannot hold.
bool AcceptableName(const std::string& name, std::string& stored) {
  stored = EncodeTypedName(name);
  if (stored.empty() || name.find('/') != std::string::npos) {
    PrintError("'" + name + "': a name must be one non-empty name without '/'");
    return false;
  }
  if (stored.size() > kMaxNameBytes) {
    PrintError("'" + name + "': a name holds at most 255 bytes");
    return false;
  }
  return true;
}

bool NameTakenInFolder(const CQuarryDoc& doc, bool isFolder, int folder, const std::string& name) {
  return isFolder ? FindChildFolder(doc, folder, name) >= 0 : doc.FindFile(folder, name) >= 0;
}

}  // namespace

int RunMkdir(const Invocation& inv) {
  std::string path = inv.folder;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  const std::string parentPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string stored;
  if (!AcceptableName(name, stored)) return kExitNothingDone;

  CCommandSession session;
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  doc.RecreateTopFolder();
  const int parent = ResolveFolderPath(doc, parentPath);
  if (parent < 0) {
    PrintError(parentPath + ": no such folder in the archive");
    return kExitNothingDone;
  }
  if (NameTakenInFolder(doc, true, parent, stored)) {
    PrintError(inv.folder + ": a folder of that name exists");
    return kExitNothingDone;
  }
  if (doc.InsertFolder(stored, parent) < 0) return kExitNothingDone;
  if (!session.MarkAndSave()) return kExitNothingDone;
  return session.Status();
}

int RunRm(const Invocation& inv) {
  CCommandSession session;
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  std::vector<ArchiveTarget> targets;
  if (!ResolveArchivePaths(doc, inv.paths, targets)) return kExitNothingDone;
  std::vector<int> files;
  std::vector<HTREEITEM> folders;
  for (const ArchiveTarget& target : targets) {
    if (target.isFolder) {
      folders.push_back(doc.m_folders[target.index].treeItem);
    } else if (std::find(files.begin(), files.end(), target.index) == files.end()) {
      files.push_back(target.index);
    }
  }
  // As Delete does: the files in one call, while their indexes are valid;
  // then the folders by tree item, which compaction does not change.
  doc.DeleteFiles(files.data(), static_cast<int>(files.size()));
  for (HTREEITEM folder : folders) doc.DeleteFolder(folder);
  if (!session.MarkAndSave()) return kExitNothingDone;
  return session.Status();
}

int RunRename(const Invocation& inv) {
  std::string stored;
  if (!AcceptableName(inv.newName, stored)) return kExitNothingDone;
  CCommandSession session;
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  const auto target = ResolveArchivePath(doc, inv.entry);
  if (!target) {
    PrintError(inv.entry + ": no such file or folder in the archive");
    return kExitNothingDone;
  }
  if (target->isFolder && target->index == 0) {
    PrintError("the top folder is named after the archive file; rename the file instead");
    return kExitNothingDone;
  }
  const int folder = target->isFolder ? doc.m_folders[target->index].parent : doc.m_files[target->index].folder;
  if (NameTakenInFolder(doc, target->isFolder, folder, stored)) {
    PrintError(inv.newName + ": that name is taken in its folder");
    return kExitNothingDone;
  }
  // What the in-place rename commits: the name alone; a file keeps its type.
  if (target->isFolder) {
    doc.m_folders[target->index].name = stored;
  } else {
    doc.m_files[target->index].name = stored;
  }
  if (!session.MarkAndSave()) return kExitNothingDone;
  return session.Status();
}

}  // namespace quarry::cli
